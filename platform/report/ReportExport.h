// Export filters of prepared reports: PDF, pictures (one file per page), HTML, CSV,
// plain text, OpenDocument text and spreadsheet, XLSX, Excel XML, RTF, DBF and dot-matrix
// printer text. Existing files are overwritten; asking first is the caller's choice. A file
// is written whole or not at all.
#pragma once

#include "platform/report/PreparedReport.h"

#include <QStringList>
#include <functional>
#include <optional>

class PageCache;

namespace ReportExport {

enum class Format {
    Pdf,
    Png,
    Jpeg,
    Bmp,
    Tiff,
    Gif,
    Html,
    Csv,
    Text,
    Odt,
    Xlsx,      // Excel workbook
    Ods,       // OpenDocument spreadsheet
    ExcelXml,  // XML spreadsheet of Excel 2002/2003
    Rtf,       // a table per page
    Dbf,       // dBASE table, text fields ALAN1…ALANn, with a .cpg naming UTF-8
    DotMatrix, // texts on a character grid for line printers, pages parted by form feeds
};

struct Options
{
    double dpi = 150;     // pictures
    int jpegQuality = 90; // 0..100
    QString title;        // document title (PDF, HTML)
    // Dot-matrix printer: characters per inch, lines per inch and the printer's code page.
    int charactersPerInch = 10;
    int linesPerInch = 6;
    QByteArray textEncoding = "IBM857";
    // Called after each page with (pages done, pages in all); false cancels the export.
    std::function<bool(int, int)> progress;
};

// Writes the report to `path`. Formats with one picture per page write `path` itself for a
// one-page report and "<name>_<n>.<suffix>" for each page n otherwise. The files written
// are added to *written. On failure *error holds a Turkish message.
bool write(const PreparedReport &report, Format format, const QString &path, QString *error,
           const Options &options = {}, QStringList *written = nullptr);
// The same from the pages of a file cache, read one at a time: a long report is exported
// without holding its pages in memory.
bool write(const PageCache &cache, Format format, const QString &path, QString *error,
           const Options &options = {}, QStringList *written = nullptr);

// File suffix without the dot ("pdf"), the Turkish filter text of the file dialog, and the
// format of a suffix.
QString suffix(Format format);
QString filterText(Format format);
std::optional<Format> formatForSuffix(const QString &suffix);
QList<Format> allFormats();

// The texts of one page in reading order, a list of cells per row (shared by the CSV, text,
// OpenDocument, spreadsheet, RTF and DBF exports). Rich texts give their plain text.
QList<QStringList> rows(const PreparedPage &page);

} // namespace ReportExport
