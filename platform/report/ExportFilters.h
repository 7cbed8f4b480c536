// Filters of ReportExport that write table-shaped files from the rows of each page: the
// spreadsheets (XLSX, OpenDocument spreadsheet, Excel XML), RTF, DBF and the dot-matrix
// text. Used by ReportExport::write only. Every filter reads one page at a time and streams
// what it writes to a file beside the target (its file cache), renamed over the target
// once complete, so neither the pages nor the output are held whole in memory.
#pragma once

#include "platform/report/ReportExport.h"

#include <functional>

class QIODevice;

namespace ExportFilters {

// The pages to export, read one at a time (from memory or from a page cache).
struct Pages
{
    int count = 0;
    std::function<PreparedPage(int)> page;

    QList<QStringList> rows(int index) const { return ReportExport::rows(page(index)); }
};

bool writeXlsx(const Pages &pages, const QString &path, QString *error,
               const ReportExport::Options &o, QStringList *written);
bool writeOds(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeOdt(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeExcelXml(const Pages &pages, const QString &path, QString *error,
                   const ReportExport::Options &o, QStringList *written);
bool writeRtf(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeDbf(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written);
bool writeDotMatrix(const Pages &pages, const QString &path, QString *error,
                    const ReportExport::Options &o, QStringList *written);

// Shared by the filters: the Turkish failure message, progress, and saving bytes whole
// (nothing is left behind when writing fails).
bool fail(QString *error, const QString &message);
bool cancelled(const ReportExport::Options &o, int done, int total, QString *error);
bool saveBytes(const QString &path, const QByteArray &bytes, QString *error, QStringList *written);
// Streams a file whole: `produce` writes to the device page by page and returns false on
// cancel or failure (having set *error); the target is replaced only when all went well.
bool streamTo(const QString &path, QString *error, QStringList *written,
              const std::function<bool(QIODevice &)> &produce);

} // namespace ExportFilters
