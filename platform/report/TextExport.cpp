// The row filters that are not spreadsheets: RTF (written directly: a table per page),
// DBF (shapelib's writer; text fields ALAN1…ALANn in UTF-8, named by the .cpg beside it)
// and the dot-matrix filter (the page's texts placed on a character grid for line
// printers, pages parted by form feeds), and the helpers the filters share.
#include "platform/report/ExportFilters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <shapefil.h>

namespace ExportFilters {

// Stores message in *error when a pointer is given and always returns false, so a failing branch
// can end with return fail(...).
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Reports progress and returns true only when a progress callback exists and answers false; in
// that case it also sets the cancellation message. With no callback, export never stops.
bool cancelled(const ReportExport::Options &o, int done, int total, QString *error)
{
    if (!o.progress || o.progress(done, total))
        return false;
    fail(error, QStringLiteral("Dışa aktarma iptal edildi."));
    return true;
}

bool saveBytes(const QString &path, const QByteArray &bytes, QString *error, QStringList *written)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
    // write leaves any earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    if (written)
        *written << path;
    return true;
}

bool streamTo(const QString &path, QString *error, QStringList *written,
              const std::function<bool(QIODevice &)> &produce)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    // produce sets its own error. Cancelling the write discards the temporary file, so a stopped
    // or failed export never replaces the target.
    if (!produce(file)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    if (written)
        *written << path;
    return true;
}

namespace {

// Escapes the three RTF control characters and turns newlines and tabs into control words.
// Carriage returns and other code units below 0x20 are dropped.
void appendRtfText(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
            continue;
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue;
        } else {
            // \uN with a signed 16-bit N and "?" for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

} // namespace

bool writeRtf(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written)
{
    return streamTo(path, error, written, [&](QIODevice &file) {
        // Paper and margin sizes are in twips; 11906 less two 567 margins gives the 10772 used for
        // the cell layout below.
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\uc1"
                         "{\\fonttbl{\\f0\\fswiss\\fcharset162 Arial;}}\n"
                         "\\paperw11906\\paperh16838\\margl567\\margr567\\margt567\\margb567\n"
                         "\\f0\\fs20\n";
        constexpr int TextWidthTwips = 10772; // A4 less 1 cm margins
        for (int p = 0; p < pages.count; ++p) {
            if (p > 0)
                out += "\\page\n";
            for (const QStringList &cells : pages.rows(p)) {
                // A row with no cells still gets one column, so the cellx list is never empty.
                const int n = qMax<int>(1, int(cells.size()));
                out += "\\trowd\\trgaph70";
                for (int c = 1; c <= n; ++c)
                    out += "\\cellx" + QByteArray::number(TextWidthTwips * c / n);
                out += '\n';
                for (const QString &cell : cells) {
                    out += "\\pard\\intbl ";
                    appendRtfText(out, cell);
                    out += "\\cell\n";
                }
                out += "\\row\n";
            }
            out += "\\pard\\par\n";
            // Each page goes to the file as it is done.
            if (file.write(out) != out.size())
                return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
            out.clear();
            // Cancellation is checked only between pages, after the page is already in the
            // temporary file. streamTo then discards the whole file.
            if (cancelled(o, p + 1, pages.count, error))
                return false;
        }
        out += "}\n";
        return file.write(out) == out.size()
               || fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    });
}

bool writeDbf(const Pages &pages, const QString &path, QString *error,
              const ReportExport::Options &o, QStringList *written)
{
    const QString failed = QStringLiteral("DBF dosyası yazılamadı: %1").arg(path);
    const QFileInfo target(path);
    if (!QFileInfo(target.path()).isDir())
        return fail(error, failed);
    // Text fields hold at most 254 bytes; a cut never splits a character.
    auto cut = [](const QString &text) {
        QByteArray bytes = text.toUtf8();
        if (bytes.size() <= 254)
            return bytes;
        qsizetype end = 254;
        // UTF-8 continuation bytes look like 10xxxxxx. Stepping back past them lands on the lead
        // byte of the character that would be split, and truncating there drops the whole
        // character.
        while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
        return bytes;
    };
    // The field widths come from a first reading of the pages; the records from a second.
    QList<int> widths;
    for (int p = 0; p < pages.count; ++p)
        for (const QStringList &cells : pages.rows(p))
            for (int c = 0; c < cells.size(); ++c) {
                // Rows may have different cell counts. A column exists if any row reaches it, and
                // its width is the longest cut value seen, at least 1.
                if (widths.size() <= c)
                    widths.append(1);
                widths[c] = qMax(widths.at(c), int(cut(cells.at(c)).size()));
            }
    if (widths.isEmpty())
        widths.append(1);
    // Columns past 255 are dropped here and are never written, since the record loop goes only up
    // to widths.size().
    if (widths.size() > 255)
        widths.resize(255);
    const QString base
        = target.dir().filePath(QStringLiteral(".%1.kolvetra-part").arg(target.completeBaseName()));
    const QString partDbf = base + QStringLiteral(".dbf");
    // The rename below relies on DBFCreateEx having written this code-page file beside the part
    // .dbf.
    const QString partCpg = base + QStringLiteral(".cpg");
    auto discard = [&] {
        QFile::remove(partDbf);
        QFile::remove(partCpg);
    };
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(partDbf).constData(), "UTF-8");
    if (!dbf)
        return fail(error, failed);
    bool ok = true;
    for (int c = 0; ok && c < widths.size(); ++c)
        ok = DBFAddField(dbf, QByteArray("ALAN" + QByteArray::number(c + 1)).constData(), FTString,
                         widths.at(c), 0)
             >= 0;
    int record = 0;
    for (int p = 0; ok && p < pages.count; ++p) {
        for (const QStringList &cells : pages.rows(p)) {
            for (int c = 0; ok && c < widths.size(); ++c)
                ok = DBFWriteStringAttribute(dbf, record, c, cut(cells.value(c)).constData());
            ++record;
        }
        if (ok && cancelled(o, p + 1, pages.count, error)) {
            DBFClose(dbf);
            discard();
            return false;
        }
    }
    DBFClose(dbf);
    const QString cpg = target.dir().filePath(target.completeBaseName() + QStringLiteral(".cpg"));
    if (ok) {
        // QFile::rename does not overwrite, so the old target pair is removed first. If the
        // renames then fail, the old files are already gone.
        QFile::remove(path);
        QFile::remove(cpg);
        ok = QFile::rename(partDbf, path) && QFile::rename(partCpg, cpg);
    }
    if (!ok) {
        discard();
        return fail(error, failed);
    }
    if (written)
        *written << path << cpg;
    return true;
}

bool writeDotMatrix(const Pages &report, const QString &path, QString *error,
                    const ReportExport::Options &o, QStringList *written)
{
    QStringEncoder encoder(o.textEncoding.constData());
    if (!encoder.isValid())
        return fail(error,
                    QStringLiteral("Yazıcı kodlaması \"%1\" desteklenmiyor; dosya yazılamadı.")
                        .arg(QString::fromLatin1(o.textEncoding)));
    // Millimetres per character and per line. For example, 10 cpi gives 2.54 mm and 6 lpi gives
    // about 4.233 mm. qMax keeps a zero setting from dividing by zero.
    const double charMm = 25.4 / qMax(1, o.charactersPerInch);
    const double lineMm = 25.4 / qMax(1, o.linesPerInch);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    QString out;
    const int pages = report.count;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            out += QLatin1Char('\f');
        struct Placed
        {
            int line;
            int column;
            QString text;
        };
        // Rows of texts (tops within half a millimetre) take successive lines; a larger gap
        // keeps as many empty lines as it is tall, so the report's rows do not spread out
        // when the band height is not a whole number of printer lines.
        QList<const PreparedItem *> texts;
        const PreparedPage page = report.page(p);
        for (const PreparedItem &item : page.items)
            if ((item.kind == PreparedItem::Text || item.kind == PreparedItem::RichText)
                && !item.text.isEmpty())
                texts.append(&item);
        // stable_sort keeps the page's item order among texts with equal tops.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const PreparedItem *a, const PreparedItem *b) {
                             return a->rect.top() < b->rect.top();
                         });
        QList<Placed> placed;
        double rowTop = 0;
        int rowLine = -1;
        int lastLine = -1;
        for (const PreparedItem *item : texts) {
            // rowTop is the top of the row's first text, so a later text joins the row only while
            // it stays within 0.5 mm of that first top, not of its neighbour.
            if (rowLine < 0 || item->rect.top() - rowTop > 0.5) {
                const double gap = rowLine < 0 ? item->rect.top() : item->rect.top() - rowTop;
                rowLine = qMax(lastLine + 1,
                               (rowLine < 0 ? 0 : rowLine)
                                   + qMax(rowLine < 0 ? 0 : 1, int(std::lround(gap / lineMm))));
                rowTop = item->rect.top();
            }
            // Adding 0.25 before flooring lets a width just short of a whole column count. For
            // example, 24.9 mm at 10 cpi gives 9.80 + 0.25, which floors to 10 columns.
            const int width = qMax(1, int(std::floor(item->rect.width() / charMm + 0.25)));
            const QStringList lines = item->text.split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                QString text = lines.at(i);
                text.replace(QLatin1Char('\t'), QLatin1Char(' '));
                int column = int(std::lround(item->rect.left() / charMm));
                // Right and centred texts keep their side within the object's columns.
                const int room = width - int(text.size());
                if (room > 0 && item->hAlign == ReportObject::AlignRight)
                    column += room;
                else if (room > 0 && item->hAlign == ReportObject::AlignCenter)
                    column += room / 2;
                placed.append({rowLine + i, column, text});
                lastLine = qMax(lastLine, rowLine + i);
            }
        }
        std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        int currentLine = 0;
        QString row;
        auto endLine = [&] {
            while (row.endsWith(QLatin1Char(' ')))
                row.chop(1);
            out += row + QLatin1String("\r\n");
            row.clear();
        };
        for (const Placed &pl : placed) {
            while (currentLine < pl.line) {
                endLine();
                ++currentLine;
            }
            // Texts never overwrite each other: one that would is moved past its neighbour.
            int column = pl.column;
            if (!row.isEmpty() && column <= row.size())
                column = int(row.size()) + (row.endsWith(QLatin1Char(' ')) ? 0 : 1);
            while (row.size() < column)
                row += QLatin1Char(' ');
            row += pl.text;
        }
        if (!row.isEmpty())
            endLine();
        // Characters the printer's code page lacks come out as its substitute character.
        const QByteArray bytes = encoder.encode(out);
        out.clear();
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
        }
        if (cancelled(o, p + 1, pages, error)) {
            // Cancellation discards the whole file, including pages already written.
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit())
        return fail(error, QStringLiteral("Dosya yazılamadı: %1").arg(path));
    if (written)
        *written << path;
    return true;
}

} // namespace ExportFilters
