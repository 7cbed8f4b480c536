// Export filters. PDF and pictures are painted by PageRenderer; the text formats read the
// prepared texts row by row. Every filter reads the pages one at a time, from memory or
// from the page cache, and streams what it writes.
#include "platform/report/ReportExport.h"

#include "platform/report/ExportFilters.h"

#include "platform/image/GifWriter.h"
#include "platform/report/PageCache.h"
#include "platform/report/PageRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>

namespace {

// Stores the message only when the caller passed an error pointer, and always returns false, so a
// caller can end with return fail(...).
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// With no progress callback the export always goes on; otherwise a false result from the callback
// means the user cancelled. For example, after page 3 of 10 it is called as progress(3, 10).
bool progress(const ReportExport::Options &o, int done, int total)
{
    return !o.progress || o.progress(done, total);
}

// A single page keeps the given path. With several pages, each page gets a one-based number before
// the suffix. For example, /tmp/r.png with 3 pages gives /tmp/r_1.png, /tmp/r_2.png and
// /tmp/r_3.png. completeBaseName keeps inner dots, so a.b.png becomes a.b_1.png.
QString pagePath(const QString &path, int page, int pages)
{
    if (pages <= 1)
        return path;
    const QFileInfo fi(path);
    const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    return QStringLiteral("%1_%2.%3").arg(base).arg(page + 1).arg(fi.suffix());
}

using ExportFilters::Pages;

bool writePdf(const Pages &report, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written)
{
    QPdfWriter pdf(path);
    // At 600 dpi one millimetre is 600/25.4 ≈ 23.62 device dots. dotsPerMm passes this scale to
    // PageRenderer, since page sizes here are given in millimetres.
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Kolvetra"));
    pdf.setTitle(o.title);
    // Zero margins make page coordinates start at the paper edge rather than inside a printable
    // area.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    const double dotsPerMm = pdf.resolution() / 25.4;
    QPainter painter;
    for (int i = 0; i < report.count; ++i) {
        const PreparedPage page = report.page(i);
        // Each page sets its own size before it starts, so one PDF can mix page sizes. For the
        // first page this happens before painter.begin, so that page already opens with its size.
        pdf.setPageSize(QPageSize(page.size, QPageSize::Millimeter));
        if (i == 0) {
            // The painter begins only once, on the first page, which opens the PDF; later pages
            // are started with newPage instead.
            if (!painter.begin(&pdf))
                return fail(error, QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
        } else {
            pdf.newPage();
        }
        PageRenderer::paint(painter, page, dotsPerMm);
        // On cancel the painter is ended, so the partial PDF is closed rather than left open.
        if (!progress(o, i + 1, report.count)) {
            painter.end();
            return fail(error, QStringLiteral("Dışa aktarma iptal edildi."));
        }
    }
    // end() finishes the PDF and can still fail here. A painter that never began cannot reach this
    // point, because writePages refuses zero pages.
    if (!painter.end())
        return fail(error, QStringLiteral("PDF dosyası yazılamadı: %1").arg(path));
    if (written)
        *written << path;
    return true;
}

bool writeImages(const Pages &report, const char *format, const QString &path, QString *error,
                 const ReportExport::Options &o, QStringList *written)
{
    const int pages = report.count;
    for (int i = 0; i < pages; ++i) {
        const QString file = pagePath(path, i, pages);
        // Each page is rendered to its own image at the requested dpi, so only one page image is
        // held at a time.
        const QImage image = PageRenderer::toImage(report.page(i), o.dpi);
        // GIF goes through GifWriter and QSaveFile, which replaces the target only on commit. An
        // empty encoding counts as a failure.
        if (qstrcmp(format, "gif") == 0) {
            const QByteArray gif = GifWriter::encode(image);
            QSaveFile out(file);
            if (gif.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(gif) != gif.size()
                || !out.commit())
                return fail(error, QStringLiteral("Resim dosyası yazılamadı: %1").arg(file));
        } else {
            QImageWriter writer(file, format);
            // Only JPEG takes the quality option; the other formats ignore it.
            if (qstrcmp(format, "jpeg") == 0)
                writer.setQuality(o.jpegQuality);
            if (!writer.write(image))
                return fail(error, QStringLiteral("Resim dosyası yazılamadı: %1").arg(file));
        }
        // Each file is recorded as soon as it is written, so after a later failure or cancel,
        // written lists the files already produced.
        if (written)
            *written << file;
        if (!progress(o, i + 1, pages))
            return fail(error, QStringLiteral("Dışa aktarma iptal edildi."));
    }
    return true;
}

// For example, a;b becomes "a;b", and say "hi" becomes "say ""hi""", with inner quotes doubled.
QString csvCell(const QString &text)
{
    // Quoted only where the separator, a quote or a line break would break the row.
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString cssColor(const QColor &c)
{
    // HexRgb gives #rrggbb and drops any alpha, so a transparent fill still comes out as a solid
    // colour.
    return c.name(QColor::HexRgb);
}

QString htmlHead(const QString &title)
{
    // Every page is a positioned white sheet and every div inside it is absolutely placed, so each
    // item rectangle maps straight to CSS left, top, width and height. The title is HTML-escaped.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n<style>\n"
                          ".page{position:relative;background:#fff;margin:8px auto;"
                          "box-shadow:0 0 4px #888;overflow:hidden}\n"
                          ".page div{position:absolute;overflow:hidden;box-sizing:border-box}\n"
                          "body{background:#ddd}\n</style>\n</head>\n<body>\n")
        .arg(title.toHtmlEscaped());
}

QString htmlPage(const PreparedPage &page)
{
    QString out;
    // Turns a millimetre value into a CSS length with two decimals, for example 210 becomes
    // 210.00mm.
    const auto mm = [](double v) { return QString::number(v, 'f', 2) + QLatin1String("mm"); };
    {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(mm(page.size.width()), mm(page.size.height()));
        // Items are written in list order, so later items are painted above earlier ones in the
        // browser.
        for (const PreparedItem &item : page.items) {
            QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                .arg(mm(item.rect.x()), mm(item.rect.y()), mm(item.rect.width()),
                                     mm(item.rect.height()));
            if (item.fill.isValid())
                style += QStringLiteral("background:%1;").arg(cssColor(item.fill));
            const ReportFrame &f = item.frame;
            // A Box item draws all four sides whatever its frame mask says. Other kinds use the
            // mask bits 0 to 3, which mean left, top, right and bottom in sideNames order. For
            // example, sides 5 (bits 0 and 2) gives a left and a right border.
            const int sides = item.kind == PreparedItem::Box ? int(ReportFrame::All) : f.sides;
            // Dash and Dot map to dashed and dotted; every other style becomes solid.
            const auto line = [&f](int side) {
                const ReportFrame::LineStyle s = f.styleOf(side);
                return QLatin1String(s == ReportFrame::Dash  ? "dashed"
                                     : s == ReportFrame::Dot ? "dotted"
                                                             : "solid");
            };
            static const char *const sideNames[] = {"left", "top", "right", "bottom"};
            for (int side = 0; side < 4; ++side)
                if (sides & (1 << side))
                    style += QStringLiteral("border-%1:%2px %3 %4;")
                                 .arg(QLatin1String(sideNames[side]))
                                 .arg(f.widthOf(side))
                                 .arg(line(side))
                                 .arg(cssColor(f.colorOf(side)));
            // A Line item is drawn as a top border with the frame's overall width and colour. It
            // comes after the side borders, so it overrides any border-top set above.
            if (item.kind == PreparedItem::Line) {
                style += QStringLiteral("border-top:%1px solid %2;")
                             .arg(f.width)
                             .arg(cssColor(f.color));
            }
            QString body;
            if (item.kind == PreparedItem::Text) {
                // The table is indexed by hAlign, so hAlign must lie in 0 to 3.
                static const char *const h[] = {"left", "center", "right", "justify"};
                // Single quotes are removed from the family name so it cannot end the quoted CSS
                // string early. The font size is written in px from pixelSize.
                style += QStringLiteral("font-family:'%1';font-size:%2px;color:%3;text-align:%4;")
                             .arg(QString(item.font.family).remove(QLatin1Char('\'')))
                             .arg(item.font.pixelSize)
                             .arg(cssColor(item.font.color))
                             .arg(QLatin1String(h[item.hAlign]));
                if (item.font.bold)
                    style += QStringLiteral("font-weight:bold;");
                if (item.font.italic)
                    style += QStringLiteral("font-style:italic;");
                if (!item.wordWrap)
                    style += QStringLiteral("white-space:nowrap;");
                // The text is escaped before line breaks become <br>, so the inserted tags stay as
                // markup.
                body = item.text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
            } else if (item.kind == PreparedItem::RichText) {
                // Qt's own HTML of the rich text: only what its document understands, so a
                // template cannot bring scripts into the page.
                QTextDocument doc;
                doc.setHtml(item.html);
                const QString full = doc.toHtml();
                // Only the inner part of Qt's body element is kept. start is the '>' that closes
                // the opening body tag and end is the last </body>; if either is missing, the item
                // body stays empty.
                const qsizetype open = full.indexOf(QLatin1String("<body"));
                const qsizetype start = open < 0 ? -1 : full.indexOf(QLatin1Char('>'), open);
                const qsizetype end = full.lastIndexOf(QLatin1String("</body>"));
                if (start >= 0 && end > start)
                    body = full.mid(start + 1, end - start - 1);
            } else if (item.kind == PreparedItem::Picture && !item.picture.isNull()) {
                // The picture is embedded as a base64 PNG data URI, so the HTML file needs no side
                // files.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.picture.save(&buffer, "PNG");
                // An unstretched picture keeps its natural size (none). A stretched one with kept
                // aspect fits inside the box (contain); otherwise it fills the box.
                const char *fit = !item.stretch ? "none" : item.keepAspect ? "contain" : "fill";
                body = QStringLiteral("<img src=\"data:image/png;base64,%1\" "
                                      "style=\"width:100%;height:100%;object-fit:%2\" alt=\"\">")
                           .arg(QString::fromLatin1(png.toBase64()), QLatin1String(fit));
            }
            // Style and body go in as they are; the body was escaped or rebuilt above.
            out += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, body);
        }
        out += QStringLiteral("</div>\n");
    }
    return out;
}

QString plainTextPage(const Pages &report, int p)
{
    QString out;
    // Every page but the first starts with a form feed, so page breaks survive in the text.
    if (p > 0)
        out += QLatin1Char('\f');
    // Cells are joined with tabs, one row per line. Line breaks inside a cell become spaces so
    // that a cell never splits a row.
    for (const QStringList &row : report.rows(p)) {
        QStringList cells;
        for (const QString &c : row)
            cells << QString(c).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QString csvPage(const Pages &report, int p)
{
    QString out;
    // Cells are separated by semicolons and rows end with CRLF. Pages follow one another with no
    // separator, so the file reads as one table.
    for (const QStringList &row : report.rows(p)) {
        QStringList cells;
        for (const QString &c : row)
            cells << csvCell(c);
        out += cells.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return out;
}

// A text file written page by page: `head`, each page's text, `tail`, all in UTF-8.
bool writeTextPages(const Pages &report, const QString &path, QString *error,
                    const ReportExport::Options &o, QStringList *written, const QString &head,
                    const std::function<QString(int)> &pageText, const QString &tail)
{
    return ExportFilters::streamTo(path, error, written, [&](QIODevice &file) {
        // put turns a short write into a failure naming the path; fail runs only when the written
        // byte count differs.
        const auto put = [&](const QString &text) {
            const QByteArray bytes = text.toUtf8();
            return file.write(bytes) == bytes.size()
                   || fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
        };
        if (!put(head))
            return false;
        // Progress is reported after each page is written, so a cancel keeps whole pages only.
        for (int p = 0; p < report.count; ++p) {
            if (!put(pageText(p)))
                return false;
            if (!progress(o, p + 1, report.count))
                return fail(error, QStringLiteral("Dışa aktarma iptal edildi."));
        }
        return put(tail);
    });
}

bool writePages(const Pages &report, ReportExport::Format format, const QString &path,
                QString *error, const ReportExport::Options &options, QStringList *written)
{
    using ReportExport::Format;
    // An empty report is refused before any filter runs, so no filter has to handle zero pages.
    if (report.count == 0)
        return fail(error, QStringLiteral("Dışa aktarılacak hazır rapor yok."));
    switch (format) {
    case Format::Pdf:
        return writePdf(report, path, error, options, written);
    case Format::Png:
        return writeImages(report, "png", path, error, options, written);
    case Format::Jpeg:
        return writeImages(report, "jpeg", path, error, options, written);
    case Format::Bmp:
        return writeImages(report, "bmp", path, error, options, written);
    case Format::Tiff:
        return writeImages(report, "tiff", path, error, options, written);
    case Format::Gif:
        return writeImages(report, "gif", path, error, options, written);
    case Format::Html:
        // HTML wraps all pages in one document: the head with its styles, each page as a sheet,
        // then the closing tags.
        return writeTextPages(
            report, path, error, options, written, htmlHead(options.title),
            [&](int p) { return htmlPage(report.page(p)); }, QStringLiteral("</body>\n</html>\n"));
    case Format::Csv:
        return writeTextPages(
            report, path, error, options, written, QString(),
            [&](int p) { return csvPage(report, p); }, QString());
    case Format::Text:
        return writeTextPages(
            report, path, error, options, written, QString(),
            [&](int p) { return plainTextPage(report, p); }, QString());
    // The remaining formats get the same Pages accessor, so they also read one page at a time.
    case Format::Odt:
        return ExportFilters::writeOdt(report, path, error, options, written);
    case Format::Xlsx:
        return ExportFilters::writeXlsx(report, path, error, options, written);
    case Format::Ods:
        return ExportFilters::writeOds(report, path, error, options, written);
    case Format::ExcelXml:
        return ExportFilters::writeExcelXml(report, path, error, options, written);
    case Format::Rtf:
        return ExportFilters::writeRtf(report, path, error, options, written);
    case Format::Dbf:
        return ExportFilters::writeDbf(report, path, error, options, written);
    case Format::DotMatrix:
        return ExportFilters::writeDotMatrix(report, path, error, options, written);
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    return fail(error, QStringLiteral("Bilinmeyen dışa aktarma biçimi."));
}

} // namespace

namespace ReportExport {

QList<QStringList> rows(const PreparedPage &page)
{
    // Only Text and RichText items with non-empty text count; a RichText item is judged by its
    // text, not its html.
    QList<const PreparedItem *> texts;
    for (const PreparedItem &item : page.items)
        if ((item.kind == PreparedItem::Text || item.kind == PreparedItem::RichText)
            && !item.text.isEmpty())
            texts.append(&item);
    // Items are ordered top to bottom; tops within 0.5 of each other are then ordered left to
    // right.
    std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem *a, const PreparedItem *b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QList<QStringList> out;
    // rowTop is the top of the item that opened the current row, so the tolerance is measured from
    // that first item. For example, tops 10.3, 10.0 and 12.0 give two rows: the first two items
    // share a row and 12.0 starts a new one.
    double rowTop = -1e9;
    for (const PreparedItem *item : texts) {
        if (out.isEmpty() || std::abs(item->rect.top() - rowTop) > 0.5) {
            out.append(QStringList());
            rowTop = item->rect.top();
        }
        out.last().append(item->text);
    }
    return out;
}

bool write(const PreparedReport &report, Format format, const QString &path, QString *error,
           const Options &options, QStringList *written)
{
    // The in-memory pages are read through the same accessor shape as the cache, so every filter
    // has one interface.
    const Pages pages{int(report.pages.size()), [&report](int i) { return report.pages.at(i); }};
    return writePages(pages, format, path, error, options, written);
}

bool write(const PageCache &cache, Format format, const QString &path, QString *error,
           const Options &options, QStringList *written)
{
    // A page the cache cannot give back (its file damaged or cut short) reads as a page of
    // no size: the export then fails and what it wrote is removed, rather than a file with
    // empty pages passing for the report.
    bool unreadable = false;
    // The accessor notes a bad page while the filters read it. The check can only come after
    // writing, because pages are read one by one.
    const Pages pages{cache.count(), [&cache, &unreadable](int i) {
                          PreparedPage page = cache.page(i);
                          unreadable = unreadable || page.size.isEmpty();
                          return page;
                      }};
    // Files are first collected here so that a damaged cache can remove exactly what this call
    // wrote. On any other failure the files are still passed on to the caller.
    QStringList files;
    const bool ok = writePages(pages, format, path, error, options, &files);
    // A successful write from a damaged cache is turned into a failure after its files are
    // deleted.
    if (ok && unreadable) {
        for (const QString &file : std::as_const(files))
            QFile::remove(file);
        return fail(
            error,
            QStringLiteral("Sayfa önbelleği okunamadı; dosya yazılmadı: %1").arg(cache.fileName()));
    }
    if (written)
        *written << files;
    return ok;
}

QString suffix(Format format)
{
    // Default suffix for each format. Jpeg and Tiff use the short forms jpg and tif, ExcelXml uses
    // xml, and DotMatrix uses prn.
    switch (format) {
    case Format::Pdf:
        return QStringLiteral("pdf");
    case Format::Png:
        return QStringLiteral("png");
    case Format::Jpeg:
        return QStringLiteral("jpg");
    case Format::Bmp:
        return QStringLiteral("bmp");
    case Format::Tiff:
        return QStringLiteral("tif");
    case Format::Gif:
        return QStringLiteral("gif");
    case Format::Html:
        return QStringLiteral("html");
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Text:
        return QStringLiteral("txt");
    case Format::Odt:
        return QStringLiteral("odt");
    case Format::Xlsx:
        return QStringLiteral("xlsx");
    case Format::Ods:
        return QStringLiteral("ods");
    case Format::ExcelXml:
        return QStringLiteral("xml");
    case Format::Rtf:
        return QStringLiteral("rtf");
    case Format::Dbf:
        return QStringLiteral("dbf");
    case Format::DotMatrix:
        return QStringLiteral("prn");
    }
    return QString();
}

QString filterText(Format format)
{
    // Save-dialog filter lines with Turkish labels. Jpeg and Tiff list both spellings of their
    // suffix.
    switch (format) {
    case Format::Pdf:
        return QStringLiteral("PDF dosyası (*.pdf)");
    case Format::Png:
        return QStringLiteral("PNG resmi (*.png)");
    case Format::Jpeg:
        return QStringLiteral("JPEG resmi (*.jpg *.jpeg)");
    case Format::Bmp:
        return QStringLiteral("BMP resmi (*.bmp)");
    case Format::Tiff:
        return QStringLiteral("TIFF resmi (*.tif *.tiff)");
    case Format::Gif:
        return QStringLiteral("GIF resmi (*.gif)");
    case Format::Html:
        return QStringLiteral("HTML dosyası (*.html)");
    case Format::Csv:
        return QStringLiteral("CSV dosyası (*.csv)");
    case Format::Text:
        return QStringLiteral("Düz metin (*.txt)");
    case Format::Odt:
        return QStringLiteral("OpenDocument metni (*.odt)");
    case Format::Xlsx:
        return QStringLiteral("Excel çalışma kitabı (*.xlsx)");
    case Format::Ods:
        return QStringLiteral("OpenDocument hesap tablosu (*.ods)");
    case Format::ExcelXml:
        return QStringLiteral("Excel XML tablosu (*.xml)");
    case Format::Rtf:
        return QStringLiteral("Zengin metin (*.rtf)");
    case Format::Dbf:
        return QStringLiteral("DBF tablosu (*.dbf)");
    case Format::DotMatrix:
        return QStringLiteral("Nokta vuruşlu yazıcı metni (*.prn)");
    }
    return QString();
}

std::optional<Format> formatForSuffix(const QString &s)
{
    // Matching ignores case. The long forms jpeg, tiff and htm are checked first, then each
    // format's suffix(). For example, JPG gives Jpeg, xml gives ExcelXml, and an unknown suffix
    // gives nullopt.
    const QString lower = s.toLower();
    if (lower == QLatin1String("jpeg"))
        return Format::Jpeg;
    if (lower == QLatin1String("tiff"))
        return Format::Tiff;
    if (lower == QLatin1String("htm"))
        return Format::Html;
    for (Format f : allFormats())
        if (suffix(f) == lower)
            return f;
    return std::nullopt;
}

QList<Format> allFormats()
{
    // Each of the sixteen formats handled in suffix() appears here once, which formatForSuffix
    // relies on to reach every suffix.
    return {Format::Pdf,  Format::Png,      Format::Jpeg, Format::Bmp,
            Format::Tiff, Format::Gif,      Format::Html, Format::Csv,
            Format::Text, Format::Odt,      Format::Xlsx, Format::Ods,
            Format::Rtf,  Format::ExcelXml, Format::Dbf,  Format::DotMatrix};
}

} // namespace ReportExport
