// The spreadsheet filters. Every page's rows follow each other on one sheet "Rapor" (a page
// break between pages where the format has one); every cell holds the text as the report
// shows it, so the sheet reads the same as the printed page.
//   XLSX: libxlsxwriter (kept up, streams rows in its constant-memory mode);
//   OpenDocument spreadsheet and text: our own content.xml, streamed to a temporary file
//   beside the target, then put into a libzip container;
//   Excel XML: the XML spreadsheet of Excel 2002/2003, streamed to the file.
#include "platform/report/ExportFilters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>
#include <zip.h>

namespace ExportFilters {

namespace {

// A file beside the target that is renamed over it once complete.
QString partPath(const QString &path)
{
    // The part file sits in the target's own directory under a hidden name, so the final rename
    // stays inside one directory; for "out/r.xlsx" it is "out/.r.xlsx.kolvetra-part".
    const QFileInfo fi(path);
    return fi.dir().filePath(QStringLiteral(".%1.kolvetra-part").arg(fi.fileName()));
}

bool commitPart(const QString &part, const QString &path)
{
    // QFile::rename does not replace an existing file, so the old target is removed first; if the
    // rename still fails, the part file is deleted too and false is returned.
    QFile::remove(path);
    if (QFile::rename(part, path))
        return true;
    QFile::remove(part);
    return false;
}

// Writes an ODF paragraph per line. Readers collapse white space in plain text, so only a
// single space between two other characters stays text; other spaces and tabs are elements.
void writeOdfText(QXmlStreamWriter &w, const QString &text)
{
    // Each line, split at '\n', becomes one text:p; an empty cell still yields one empty
    // paragraph, because splitting an empty string gives one empty part.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        w.writeStartElement(QStringLiteral("text:p"));
        QString run;
        int spaces = 0;
        auto flushRun = [&] {
            if (!run.isEmpty())
                w.writeCharacters(run);
            run.clear();
        };
        // Pending spaces become one text:s element, with a text:c count only when there is more
        // than one; the text gathered so far is written first so the order is kept.
        auto flushSpaces = [&] {
            if (spaces == 0)
                return;
            flushRun();
            w.writeEmptyElement(QStringLiteral("text:s"));
            if (spaces > 1)
                w.writeAttribute(QStringLiteral("text:c"), QString::number(spaces));
            spaces = 0;
        };
        for (const QChar c : line) {
            if (c == QLatin1Char(' ')) {
                ++spaces;
            } else if (c == QLatin1Char('\t')) {
                flushSpaces();
                flushRun();
                w.writeEmptyElement(QStringLiteral("text:tab"));
            } else {
                // Worked case: "a b" gives the run "a b" as plain text, while "a  b" writes "a",
                // then <text:s text:c="2"/>, then "b"; a single space at the start, or right after
                // a tab, has no run before it and becomes <text:s/>.
                if (spaces == 1 && !run.isEmpty()) {
                    run += QLatin1Char(' ');
                    spaces = 0;
                }
                flushSpaces();
                run += c;
            }
        }
        // Spaces at the end of the line have no following character, so they are written as
        // elements here before the paragraph closes.
        flushSpaces();
        flushRun();
        w.writeEndElement();
    }
}

// One archive member; zipTo takes its bytes from data when file is empty, and otherwise has libzip
// read the named file.
struct ZipEntry
{
    const char *name;
    QByteArray data; // or, when empty,
    QString file;    // the file that holds the entry
    bool store;      // the mimetype entry comes first and uncompressed
};

// Writes the archive to `path`; false (and no file) on failure.
bool zipTo(const QString &path, const QList<ZipEntry> &entries)
{
    int code = 0;
    // ZIP_TRUNCATE discards anything an earlier failed run left at this path.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    bool ok = true;
    for (const ZipEntry &e : entries) {
        // The buffer source is made with freep 0, so libzip does not free it; both the buffer and
        // the named file are read when zip_close writes the archive, so they must still exist
        // then, as entries and the temporary file in writeOdf do.
        zip_source_t *s
            = e.file.isEmpty()
                  ? zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0)
                  : zip_source_file(za, QFile::encodeName(e.file).constData(), 0, -1);
        // A source that zip_file_add rejects stays with the caller, so it is freed here before the
        // loop stops.
        const zip_int64_t index = s ? zip_file_add(za, e.name, s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
        // Stored entries get level 0; all others are deflated at level 1, the fastest setting.
        zip_set_file_compression(za, zip_uint64_t(index), e.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 e.store ? 0 : 1);
    }
    // A failed zip_close leaves the archive open, so zip_discard releases it; the file at path is
    // removed so no half-written archive remains.
    if (!ok || zip_close(za) != 0) {
        zip_discard(za);
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace

bool writeXlsx(const Pages &pages, const QString &path, QString *error,
               const ReportExport::Options &o, QStringList *written)
{
    // One message serves every failure below; fail passes it to error.
    const QString failed = QStringLiteral("Excel dosyası yazılamadı: %1").arg(path);
    // The target's directory must already exist; nothing here creates it.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        return fail(error, failed);
    const QString part = partPath(path);
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook_options options = {};
    // In constant-memory mode libxlsxwriter flushes a row once a later row is started, so cells
    // must arrive row by row in increasing order, as the loops below write them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(partName.constData(), &options);
    if (!book)
        return fail(error, failed);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Rapor");
    // Rows where a new page starts; at most 1000 are kept, so pages past that point follow without
    // a break.
    QList<lxw_row_t> breaks;
    lxw_row_t row = 0;
    bool ok = sheet != nullptr;
    for (int p = 0; ok && p < pages.count; ++p) {
        // For pages of 3 and 2 rows the second page starts at row 3, so breaks becomes {3}.
        if (p > 0 && breaks.size() < 1000)
            breaks.append(row);
        for (const QStringList &cells : pages.rows(p)) {
            // Cells past the sheet's 16,384 columns are dropped.
            for (int c = 0; c < cells.size() && c < 16384; ++c) {
                // A cell holds at most 32,767 characters.
                const QByteArray text = cells.at(c).left(32767).toUtf8();
                // A rejected cell clears ok; the current page still finishes its rows, and the
                // page loop stops before the next page.
                if (worksheet_write_string(sheet, row, lxw_col_t(c), text.constData(), nullptr)
                    != LXW_NO_ERROR)
                    ok = false;
            }
            // Rows stop at the sheet's limit of 1,048,576.
            if (++row >= 1048576)
                break;
        }
        // Progress is reported after each page as p + 1 of pages.count; on cancel the workbook is
        // still closed so the library releases it, and then the part is deleted.
        if (ok && cancelled(o, p + 1, pages.count, error)) {
            workbook_close(book);
            QFile::remove(part);
            return false;
        }
    }
    if (ok && !breaks.isEmpty()) {
        // worksheet_set_h_pagebreaks reads the list up to a terminating 0.
        breaks.append(0);
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
    // workbook_close runs even when ok is false, since it is what frees the book; after a failed
    // close the part is incomplete and is deleted.
    if (workbook_close(book) != LXW_NO_ERROR || !ok) {
        QFile::remove(part);
        return fail(error, failed);
    }
    // The path is added to written only after the part has replaced the target.
    if (!commitPart(part, path))
        return fail(error, failed);
    if (written)
        *written << path;
    return true;
}

namespace {

// An OpenDocument file of the rows: one sheet "Rapor" for the spreadsheet; a table per
// page, each after a page break, for the text document.
bool writeOdf(const Pages &pages, bool spreadsheet, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written)
{
    const QString failed = QStringLiteral("OpenDocument dosyası yazılamadı: %1").arg(path);
    // As in writeXlsx, a missing target directory fails at once.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        return fail(error, failed);
    // content.xml goes to a file beside the target while the pages are read, one at a time.
    QTemporaryFile content(QFileInfo(path).dir().filePath(QStringLiteral(".kolvetra-XXXXXX")));
    if (!content.open())
        return fail(error, failed);
    // The column count must be known before the first row, because table:table-column comes first.
    // It is the widest row over all pages and at least 1: rows of 2 and 5 cells give 5. This first
    // pass reads every page's rows one extra time.
    qsizetype columns = 1;
    for (int p = 0; p < pages.count; ++p)
        for (const QStringList &cells : pages.rows(p))
            columns = qMax(columns, cells.size());
    {
        // The writer lives only in this block; the flush at its end puts all of content.xml into
        // the file before libzip reads it by name.
        QXmlStreamWriter w(&content);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("office:document-content"));
        w.writeAttribute(QStringLiteral("xmlns:office"),
                         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
        w.writeAttribute(QStringLiteral("xmlns:style"),
                         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0"));
        w.writeAttribute(QStringLiteral("xmlns:fo"),
                         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:"
                                        "xsl-fo-compatible:1.0"));
        w.writeAttribute(QStringLiteral("xmlns:table"),
                         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"));
        w.writeAttribute(QStringLiteral("xmlns:text"),
                         QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"));
        w.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
        // The text document needs one automatic paragraph style, SayfaBasi, whose break-before
        // puts what follows on a new page.
        if (!spreadsheet) {
            w.writeStartElement(QStringLiteral("office:automatic-styles"));
            w.writeStartElement(QStringLiteral("style:style"));
            w.writeAttribute(QStringLiteral("style:name"), QStringLiteral("SayfaBasi"));
            w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("paragraph"));
            w.writeEmptyElement(QStringLiteral("style:paragraph-properties"));
            w.writeAttribute(QStringLiteral("fo:break-before"), QStringLiteral("page"));
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeStartElement(QStringLiteral("office:body"));
        w.writeStartElement(spreadsheet ? QStringLiteral("office:spreadsheet")
                                        : QStringLiteral("office:text"));
        // Each table declares its width once, through a single repeated table:table-column.
        auto startTable = [&](const QString &name) {
            w.writeStartElement(QStringLiteral("table:table"));
            w.writeAttribute(QStringLiteral("table:name"), name);
            w.writeEmptyElement(QStringLiteral("table:table-column"));
            w.writeAttribute(QStringLiteral("table:number-columns-repeated"),
                             QString::number(columns));
        };
        // The spreadsheet keeps one table for all pages; it is not closed by hand, because
        // writeEndDocument closes it along with the body.
        if (spreadsheet)
            startTable(QStringLiteral("Rapor"));
        for (int p = 0; p < pages.count; ++p) {
            if (!spreadsheet) {
                if (p > 0) {
                    // An empty SayfaBasi paragraph before every table except the first starts each
                    // page on a new printed page.
                    w.writeEmptyElement(QStringLiteral("text:p"));
                    w.writeAttribute(QStringLiteral("text:style-name"),
                                     QStringLiteral("SayfaBasi"));
                }
                startTable(QStringLiteral("Sayfa %1").arg(p + 1));
            }
            for (const QStringList &cells : pages.rows(p)) {
                w.writeStartElement(QStringLiteral("table:table-row"));
                for (const QString &cell : cells) {
                    w.writeStartElement(QStringLiteral("table:table-cell"));
                    // Every cell is typed as a string, so the text stays exactly as the report
                    // shows it.
                    w.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
                    writeOdfText(w, cell);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            // In the text document, each page's table closes here.
            if (!spreadsheet)
                w.writeEndElement();
            // Write errors are checked after each page, not after each cell.
            if (w.hasError())
                return fail(error, failed);
            // On cancel the temporary content file is removed by its destructor and no part file
            // exists yet, so nothing is left beside the target.
            if (cancelled(o, p + 1, pages.count, error))
                return false;
        }
        w.writeEndDocument();
        if (w.hasError() || !content.flush())
            return fail(error, failed);
    }
    // The same media type serves as the mimetype entry and as the manifest's root media-type.
    const QByteArray mime = spreadsheet ? "application/vnd.oasis.opendocument.spreadsheet"
                                        : "application/vnd.oasis.opendocument.text";
    const QByteArray manifest
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
          " manifest:version=\"1.2\">\n"
          " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\""
          " manifest:media-type=\""
          + mime
          + "\"/>\n"
            " <manifest:file-entry manifest:full-path=\"content.xml\" "
            "manifest:media-type=\"text/xml\"/>\n"
            " <manifest:file-entry manifest:full-path=\"styles.xml\" "
            "manifest:media-type=\"text/xml\"/>\n"
            "</manifest:manifest>\n";
    // styles.xml holds no styles; it is present because the manifest lists it.
    const QByteArray styles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<office:document-styles "
                              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                              " office:version=\"1.2\"/>\n";
    const QString part = partPath(path);
    // mimetype comes first and stored; content.xml is read from the temporary file, which still
    // exists here because content goes out of scope only when the function returns.
    if (!zipTo(part, {{"mimetype", mime, {}, true},
                      {"META-INF/manifest.xml", manifest, {}, false},
                      {"styles.xml", styles, {}, false},
                      {"content.xml", {}, content.fileName(), false}})
        || !commitPart(part, path))
        return fail(error, failed);
    if (written)
        *written << path;
    return true;
}

} // namespace

bool writeOds(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written)
{
    // The spreadsheet form puts all rows in one sheet named Rapor.
    return writeOdf(pages, true, path, error, o, written);
}

bool writeOdt(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written)
{
    // The text form writes one table per page, separated by page breaks.
    return writeOdf(pages, false, path, error, o, written);
}

bool writeExcelXml(const Pages &pages, const QString &path, QString *error,
                   const ReportExport::Options &o, QStringList *written)
{
    // The lambda writes the whole document to the device streamTo supplies and returns false on a
    // write error or on cancel.
    return streamTo(path, error, written, [&](QIODevice &file) {
        QXmlStreamWriter w(&file);
        w.writeStartDocument();
        // This processing instruction marks the file as an Excel spreadsheet to programs that look
        // for it.
        w.writeProcessingInstruction(QStringLiteral("mso-application"),
                                     QStringLiteral("progid=\"Excel.Sheet\""));
        w.writeStartElement(QStringLiteral("Workbook"));
        // The spreadsheet namespace is both the default and the ss prefix, so the plain element
        // names and the ss:Name and ss:Type attributes all resolve to it.
        w.writeDefaultNamespace(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
        w.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"),
                         QStringLiteral("ss"));
        w.writeStartElement(QStringLiteral("Worksheet"));
        w.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("Rapor"));
        w.writeStartElement(QStringLiteral("Table"));
        // Unlike XLSX, this format gets no page breaks; the rows of all pages simply follow each
        // other.
        for (int p = 0; p < pages.count; ++p) {
            for (const QStringList &cells : pages.rows(p)) {
                w.writeStartElement(QStringLiteral("Row"));
                for (const QString &cell : cells) {
                    w.writeStartElement(QStringLiteral("Cell"));
                    w.writeStartElement(QStringLiteral("Data"));
                    // Every cell is String typed, so numbers and dates keep their displayed text.
                    w.writeAttribute(QStringLiteral("ss:Type"), QStringLiteral("String"));
                    w.writeCharacters(cell);
                    w.writeEndElement();
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            if (w.hasError())
                return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
            if (cancelled(o, p + 1, pages.count, error))
                return false;
        }
        w.writeEndDocument();
        // fail is reached only when the writer has an error, and its result then becomes the
        // lambda's.
        return !w.hasError() || fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    });
}

} // namespace ExportFilters
