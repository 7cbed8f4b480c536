// Export filters write files that other programs read back: the PDF holds the texts, the
// pictures decode at the page size, the text formats hold the rows.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFileExport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The route steps report with three rows, prepared under a Turkish number format.
PreparedReport routeReport(int rows = 3)
{
    auto tpl = BuiltinTemplates::load(QStringLiteral("YolPlani"));
    EXPECT_TRUE(tpl);
    tpl->findObject(QStringLiteral("baslik"))->text = QStringLiteral("Ankara İzmir Yolu");
    // The table is static and so outlives each call; it is shared by every call, so the clear()
    // below is what keeps the rows of an earlier call from piling up.
    static MemoryTable steps({{QStringLiteral("Adres"), QMetaType::QString, 500},
                              {QStringLiteral("Mesafe"), QMetaType::Double, 0},
                              {QStringLiteral("Index"), QMetaType::Int, 0}});
    steps.clear();
    // Row i has a distance of 1000.5 × i: with three rows that is 1000.5, 2001 and 3001.5, shown
    // in the Turkish format as "1.000,50 Km", "2.001,00 Km" and "3.001,50 Km", and the total is
    // 6003, or "6.003,00 Km".
    for (int i = 1; i <= rows; ++i)
        steps.appendRow({QStringLiteral("Adım %1; Çankaya").arg(i), 1000.5 * i, i});
    ReportEngine engine;
    engine.setTemplate(*tpl);
    engine.setDataset(QStringLiteral("Güzergah"), &steps);
    engine.setLocale(QLocale(QLocale::Turkish));
    QString error;
    // EXPECT rather than ASSERT, since an ASSERT cannot return a value; a failed prepare is
    // reported and whatever the engine holds is returned.
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.prepared();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file yields an empty array, so the checks that follow fail instead
    // of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString programOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 60 seconds; the exit code is not checked, and only standard output is returned,
    // so a failed run shows up as missing text.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportExport, PdfHoldsTitleHeadersRowsAndTotal)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("yol.pdf"));
    QString error;
    QStringList written;
    ASSERT_TRUE(
        ReportExport::write(routeReport(), ReportExport::Format::Pdf, pdf, &error, {}, &written))
        << error.toStdString();
    // A PDF is one file, whatever the page count, unlike the picture formats.
    EXPECT_EQ(written, QStringList{pdf});
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF-"));
    // KOLVETRA_REPORT_SAMPLE=<file.pdf> keeps a copy for the documentation's screenshot.
    if (const QString keep = qEnvironmentVariable("KOLVETRA_REPORT_SAMPLE"); !keep.isEmpty()) {
        // QFile::copy does not replace an existing file, so the old copy is removed first.
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The write and signature checks above have already run; only the checks that need the poppler
    // tools are skipped.
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    // "-layout" keeps the columns on their lines and "-" sends the text to standard output.
    const QString text
        = programOutput(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char *expected : {"Ankara İzmir Yolu", "Index", "Adres", "Mesafe", "Adım 2; Çankaya",
                                 "2.001,00 Km", "Toplam Mesafe", "6.003,00 Km", "Page 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();

    // Rendered by another program, the page is A4 and the title bar is black.
    const QString png = dir.filePath(QStringLiteral("sayfa"));
    // With -singlefile, pdftoppm adds ".png" to the given name without a page number, so the
    // picture is read from "sayfa.png".
    programOutput(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                             QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // A4 at 50 dpi: 210 / 25.4 × 50 ≈ 413.4 and 297 / 25.4 × 50 ≈ 584.6, with two pixels of slack
    // for rounding.
    EXPECT_NEAR(page.width(), 413, 2);
    EXPECT_NEAR(page.height(), 585, 2);
    // 10 mm margin, title 7 mm high: (12 mm, 11 mm) is inside the black title box.
    EXPECT_EQ(page.pixelColor(int(12 * 50 / 25.4), int(11 * 50 / 25.4)), QColor(Qt::black));
    // 5 mm is about pixel 9 at 50 dpi, inside the 10 mm margin, so it stays white.
    EXPECT_EQ(page.pixelColor(int(5 * 50 / 25.4), int(5 * 50 / 25.4)), QColor(Qt::white));
}

TEST(ReportExport, PicturesDecodeAtThePageSizeOneFilePerPage)
{
    // Sixty rows overflow the first page, giving exactly two pages and so two picture files.
    const PreparedReport twoPages = routeReport(60);
    ASSERT_EQ(twoPages.pages.size(), 2);
    const struct
    {
        ReportExport::Format format;
        const char *suffix;
        const char *readerFormat;
    } cases[] = {
        {ReportExport::Format::Png, "png", "png"}, {ReportExport::Format::Jpeg, "jpg", "jpeg"},
        {ReportExport::Format::Bmp, "bmp", "bmp"}, {ReportExport::Format::Tiff, "tif", "tiff"},
        {ReportExport::Format::Gif, "gif", "gif"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ReportExport::Options options;
        options.dpi = 72;
        QList<int> progress;
        // The callback is called once per page with (done, total); returning true lets the export
        // go on, so two pages record 1, 2 and then 2, 2.
        options.progress = [&](int done, int total) {
            progress << done << total;
            return true;
        };
        QStringList written;
        QString error;
        // The name is given once; with more than one page the writer adds "_1", "_2" before the
        // suffix, as the expected list below shows.
        const QString path = dir.filePath(QStringLiteral("rapor.") + QLatin1String(c.suffix));
        ASSERT_TRUE(ReportExport::write(twoPages, c.format, path, &error, options, &written))
            << error.toStdString();
        EXPECT_EQ(written, (QStringList{dir.filePath(QStringLiteral("rapor_1.%1").arg(c.suffix)),
                                        dir.filePath(QStringLiteral("rapor_2.%1").arg(c.suffix))}));
        EXPECT_EQ(progress, (QList<int>{1, 2, 2, 2}));
        for (const QString &file : written) {
            QImageReader reader(file);
            // The reader must recognise the file as the expected format, not just as a file
            // carrying that suffix.
            EXPECT_EQ(reader.format(), QByteArray(c.readerFormat));
            const QImage image = reader.read();
            // 210 mm and 297 mm at 72 dpi are 595.3 and 841.9 pixels.
            EXPECT_EQ(image.size(), QSize(595, 842)) << file.toStdString(); // A4 at 72 dpi
            // The black title bar 10 mm down, the white margin above it.
            const double px = 72 / 25.4;
            // At about 2.83 pixels per mm, (20 mm, 13 mm) is pixel (56, 36), inside the title bar;
            // the gray limits of 40 and 215 leave room for the lossy JPEG and GIF codecs.
            EXPECT_LT(qGray(image.pixel(int(20 * px), int(13 * px))), 40) << file.toStdString();
            EXPECT_GT(qGray(image.pixel(int(20 * px), int(5 * px))), 215) << file.toStdString();
            // (100 mm, 200 mm) is pixel (283, 566), a spot the test expects to stay blank.
            EXPECT_GT(qGray(image.pixel(int(100 * px), int(200 * px))), 215) << file.toStdString();
        }
    }
}

TEST(ReportExport, OnePagePictureKeepsTheGivenName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("harita.jpg"));
    // The old file holds "eski", which is not an image, so a non-null QImage afterwards proves the
    // file was replaced under the same name.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    QString error;
    ReportExport::Options options;
    options.dpi = 30;
    ASSERT_TRUE(
        ReportExport::write(routeReport(), ReportExport::Format::Jpeg, path, &error, options));
    EXPECT_FALSE(QImage(path).isNull());
}

TEST(ReportExport, TextFormatsHoldTheRows)
{
    QTemporaryDir dir;
    const PreparedReport report = routeReport();
    QString error;
    const QString csv = dir.filePath(QStringLiteral("yol.csv"));
    ASSERT_TRUE(ReportExport::write(report, ReportExport::Format::Csv, csv, &error));
    // CSV lines end in CR LF; the title comes first, then the header, three rows and the total.
    const QStringList lines = QString::fromUtf8(readAll(csv)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("Ankara İzmir Yolu"));
    // The header follows the template's column order, Index first, not the dataset's.
    EXPECT_EQ(lines.value(1), QStringLiteral("Index;Adres;Mesafe"));
    // No forced quoting: only the cell holding the separator is quoted.
    EXPECT_EQ(lines.value(2), QStringLiteral("1;\"Adım 1; Çankaya\";1.000,50 Km"));
    EXPECT_EQ(lines.value(5), QStringLiteral("Toplam Mesafe;6.003,00 Km"));

    const QString txt = dir.filePath(QStringLiteral("yol.txt"));
    ASSERT_TRUE(ReportExport::write(report, ReportExport::Format::Text, txt, &error));
    // The plain text format separates cells with tabs and ends lines with a bare LF.
    EXPECT_TRUE(QString::fromUtf8(readAll(txt))
                    .contains(QStringLiteral("3\tAdım 3; Çankaya\t3.001,50 Km\n")));

    const QString html = dir.filePath(QStringLiteral("yol.html"));
    ASSERT_TRUE(ReportExport::write(report, ReportExport::Format::Html, html, &error));
    const QString page = QString::fromUtf8(readAll(html));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(page.contains(QStringLiteral(">Adım 2; Çankaya</div>")));
    // The page box is written in millimetres with two decimals: A4 is 210 × 297.
    EXPECT_TRUE(page.contains(QStringLiteral("width:210.00mm;height:297.00mm")));

    const QString odt = dir.filePath(QStringLiteral("yol.odt"));
    ASSERT_TRUE(ReportExport::write(report, ReportExport::Format::Odt, odt, &error));
    const QByteArray zip = readAll(odt);
    // An ODT file is a ZIP archive, which starts with "PK", and it names its OpenDocument text
    // type inside.
    EXPECT_TRUE(zip.startsWith("PK"));
    EXPECT_TRUE(zip.contains("application/vnd.oasis.opendocument.text"));
}

TEST(ReportExport, HugePageIsDrawnSmallerInsteadOfExhaustingMemory)
{
    PreparedReport huge;
    PreparedItem box;
    box.kind = PreparedItem::Box;
    // The black box covers the top-left quarter of the square page.
    box.rect = QRectF(0, 0, 5000, 5000);
    box.fill = QColor(Qt::black);
    huge.pages.append(PreparedPage{QSizeF(10000, 10000), {box}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dev.png"));
    QString error;
    ASSERT_TRUE(ReportExport::write(huge, ReportExport::Format::Png, path, &error))
        << error.toStdString();
    QImageReader reader(path);
    const QSize size = reader.size();
    // The pixel count must stay at or below 25 × 1024 × 1024 = 26,214,400, which a page this size
    // at the default resolution would exceed.
    EXPECT_LE(qint64(size.width()) * size.height(), 25LL * 1024 * 1024);
    // The page is square, so scaling it down must keep the image square.
    EXPECT_EQ(size.width(), size.height());
    const QImage image = reader.read();
    // A quarter of the way in lies inside the box; three quarters lies outside it.
    EXPECT_EQ(image.pixelColor(size.width() / 4, size.height() / 4), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(size.width() * 3 / 4, size.height() * 3 / 4), QColor(Qt::white));
}

TEST(ReportExport, FailuresAreReportedInTurkish)
{
    QString error;
    // A report with no pages is refused before any file is opened.
    EXPECT_FALSE(ReportExport::write(PreparedReport(), ReportExport::Format::Pdf,
                                     QStringLiteral("/tmp/x.pdf"), &error));
    EXPECT_EQ(error, QStringLiteral("Dışa aktarılacak hazır rapor yok."));
    // The path lies under a folder in /proc that does not exist, so every format's write fails.
    const QString unwritable = QStringLiteral("/proc/kolvetra-yok/rapor.%1");
    for (ReportExport::Format f : ReportExport::allFormats()) {
        error.clear();
        EXPECT_FALSE(
            ReportExport::write(routeReport(), f, unwritable.arg(ReportExport::suffix(f)), &error))
            << ReportExport::suffix(f).toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("yazılamadı"))) << error.toStdString();
    }
    bool cancelled = false;
    ReportExport::Options options;
    // Returning false cancels; the flag proves the callback was reached before the export gave up.
    options.progress = [&](int, int) {
        cancelled = true;
        return false;
    };
    QTemporaryDir dir;
    EXPECT_FALSE(ReportExport::write(routeReport(), ReportExport::Format::Pdf,
                                     dir.filePath(QStringLiteral("a.pdf")), &error, options));
    EXPECT_TRUE(cancelled);
    // error still held the last format's message, so this checks that the cancel message replaced
    // it.
    EXPECT_EQ(error, QStringLiteral("Dışa aktarma iptal edildi."));
}

TEST(ReportExport, SuffixesMapToFormats)
{
    for (ReportExport::Format f : ReportExport::allFormats())
        EXPECT_EQ(ReportExport::formatForSuffix(ReportExport::suffix(f)), f);
    // Suffix lookup ignores case and also accepts "JPEG" as well as the format's own suffix.
    EXPECT_EQ(ReportExport::formatForSuffix(QStringLiteral("JPEG")), ReportExport::Format::Jpeg);
    // An unknown suffix gives a result that tests false.
    EXPECT_FALSE(ReportExport::formatForSuffix(QStringLiteral("exe")));
}

TEST(ReportFileExport, AsksBeforeOverwritingOnlyWhenWanted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("harita.jpg"));
    const PreparedReport report = routeReport();
    ReportExport::Options small;
    small.dpi = 20;
    const struct
    {
        const char *what;
        bool exists;
        bool ask;
        bool answer;
        bool written;
        int questions;
    } cases[] = {
        {"new file, asking", false, true, false, true, 0},
        {"existing file, user says no", true, true, false, false, 1},
        {"existing file, user says yes", true, true, true, true, 1},
        {"existing file, filter that does not ask", true, false, false, true, 0},
    };
    for (const auto &c : cases) {
        // The same path serves every case, so it is removed first; an existing file is then
        // recreated only where the case asks for one.
        QFile::remove(path);
        if (c.exists) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            // The file is closed when old goes out of scope at the end of this block, before the
            // export opens the path.
            old.write("eski");
        }
        int questions = 0;
        // The question hook is static; it counts the calls and checks that the asked path is the
        // target.
        ReportFileExport::setOverwriteQuestion([&](const QString &asked) {
            ++questions;
            EXPECT_EQ(asked, path);
            return c.answer;
        });
        const bool ok = ReportFileExport::exportTo(report, ReportExport::Format::Jpeg, path, c.ask,
                                                   nullptr, small);
        // Reset before the checks, so a failed check cannot leave a hook that refers to this
        // loop's locals.
        ReportFileExport::setOverwriteQuestion(nullptr);
        EXPECT_EQ(ok, c.written) << c.what;
        EXPECT_EQ(questions, c.questions) << c.what;
        // When the user says no, the file still holds "eski", so it does not load as an image.
        EXPECT_EQ(!QImage(path).isNull(), c.written) << c.what;
    }
}

TEST(ReportFileExport, WriteFailureGoesToTheErrorDialog)
{
    QStringList shown;
    ReportErrorDialog::setHandler([&](const QString &m) { shown << m; });
    EXPECT_FALSE(ReportFileExport::exportTo(routeReport(), ReportExport::Format::Pdf,
                                            QStringLiteral("/proc/kolvetra-yok/a.pdf"), false));
    // Cleared before the ASSERT, which would return early and leave the handler capturing a
    // destroyed list.
    ReportErrorDialog::setHandler(nullptr);
    ASSERT_EQ(shown.size(), 1);
    // Exactly one message reaches the dialog, and its text starts with the name of the format that
    // failed.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("PDF dosyası yazılamadı")));
}
