// The spreadsheet, RTF, DBF, OpenDocument and dot-matrix filters: a three-page report is
// written and read back by readers of other programs (Python's openpyxl, odfpy, dbfread,
// the XML parser and a plain RTF parse in read_back.py) and compared cell by cell, from the
// pages in memory and from the file cache of pages.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/PageCache.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFileExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// The route steps report prepared over enough rows for three pages.
PreparedReport threePageReport()
{
    auto tpl = BuiltinTemplates::load(QStringLiteral("YolPlani"));
    EXPECT_TRUE(tpl);
    tpl->findObject(QStringLiteral("baslik"))->text = QStringLiteral("Ankara İzmir Yolu");
    static MemoryTable steps({{QStringLiteral("Adres"), QMetaType::QString, 500},
                              {QStringLiteral("Mesafe"), QMetaType::Double, 0},
                              {QStringLiteral("Index"), QMetaType::Int, 0}});
    steps.clear();
    for (int i = 1; i <= 120; ++i)
        steps.appendRow({i == 7 ? QStringLiteral("  iki  boşluk\tsekme {süslü} \\ ters")
                                : QStringLiteral("Adım %1; Çankaya ğüşİıöç").arg(i),
                         1000.5 * i, i});
    ReportEngine engine;
    engine.setTemplate(*tpl);
    engine.setDataset(QStringLiteral("Güzergah"), &steps);
    engine.setLocale(QLocale(QLocale::Turkish));
    engine.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
    QString error;
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.prepared();
}

QList<QStringList> expectedRows(const PreparedReport &report)
{
    QList<QStringList> all;
    for (const PreparedPage &page : report.pages)
        all += ReportExport::rows(page);
    return all;
}

QString readerScript()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("read_back.py"));
}

bool readersInstalled()
{
    QProcess p;
    p.start(Python, {QStringLiteral("-c"), QStringLiteral("import openpyxl, odf, dbfread")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct ReadBack
{
    int pages = -1; // -1: the format has no pages
    QList<QStringList> rows;
    QString failure;
};

ReadBack readBack(const QString &kind, const QString &path)
{
    ReadBack out;
    QProcess p;
    p.start(Python, {readerScript(), kind, path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        out.failure = QString::fromUtf8(p.readAllStandardError());
        return out;
    }
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    out.pages = doc.value(QStringLiteral("pages")).toInt(-1);
    for (const QJsonValue &row : doc.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cell.toString();
        out.rows << cells;
    }
    return out;
}

} // namespace

TEST(ReportFilters, TableFormatsReadBackCellByCell)
{
    if (!readersInstalled())
        GTEST_SKIP() << "python3-openpyxl, python3-odf or python3-dbfread is missing "
                        "(scripts/setup installs them)";
    const PreparedReport report = threePageReport();
    ASSERT_EQ(report.pages.size(), 3);
    const QList<QStringList> expected = expectedRows(report);
    // The rows hold what the pages show, whatever the reader.
    ASSERT_GE(expected.size(), 124);
    EXPECT_EQ(expected.at(0), QStringList{QStringLiteral("Ankara İzmir Yolu")});
    EXPECT_EQ(expected.at(1), (QStringList{QStringLiteral("Index"), QStringLiteral("Adres"),
                                           QStringLiteral("Mesafe")}));
    EXPECT_EQ(expected.at(3),
              (QStringList{QStringLiteral("2"), QStringLiteral("Adım 2; Çankaya ğüşİıöç"),
                           QStringLiteral("2.001,00 Km")}));
    const struct
    {
        ReportExport::Format format;
        const char *reader;
        int pages; // as the reader finds them; -1 where the format has none
    } cases[] = {
        {ReportExport::Format::Xlsx, "xlsx", 3}, {ReportExport::Format::Ods, "ods", -1},
        {ReportExport::Format::Odt, "odt", -1},  {ReportExport::Format::ExcelXml, "xml", -1},
        {ReportExport::Format::Dbf, "dbf", -1},  {ReportExport::Format::Rtf, "rtf", 3},
    };
    // The same from the pages in memory and from the file cache of pages.
    PageCache cache;
    ASSERT_TRUE(cache.append(report)) << cache.errorString().toStdString();
    for (const auto &c : cases)
        for (const bool fromCache : {false, true}) {
            SCOPED_TRACE(c.reader);
            SCOPED_TRACE(fromCache ? "from the cache" : "from memory");
            QTemporaryDir dir;
            const QString path
                = dir.filePath(QStringLiteral("yol.") + ReportExport::suffix(c.format));
            QList<int> progress;
            ReportExport::Options options;
            options.progress = [&](int done, int total) {
                progress << done << total;
                return true;
            };
            QString error;
            QStringList written;
            ASSERT_TRUE(
                fromCache ? ReportExport::write(cache, c.format, path, &error, options, &written)
                          : ReportExport::write(report, c.format, path, &error, options, &written))
                << error.toStdString();
            EXPECT_EQ(written.value(0), path);
            EXPECT_EQ(progress, (QList<int>{1, 3, 2, 3, 3, 3}));
            // Nothing but the file (and the DBF's code page file) is left in the folder.
            QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
            files.sort();
            EXPECT_EQ(files,
                      c.format == ReportExport::Format::Dbf
                          ? (QStringList{QStringLiteral("yol.cpg"), QStringLiteral("yol.dbf")})
                          : QStringList{QFileInfo(path).fileName()});
            const ReadBack back = readBack(QLatin1String(c.reader), path);
            ASSERT_TRUE(back.failure.isEmpty()) << back.failure.toStdString();
            EXPECT_EQ(back.pages, c.pages);
            ASSERT_EQ(back.rows.size(), expected.size());
            for (int r = 0; r < expected.size(); ++r)
                EXPECT_EQ(back.rows.at(r), expected.at(r)) << "row " << r;
        }
}

TEST(ReportFilters, DotMatrixPlacesTextsOnACharacterGrid)
{
    const PreparedReport report = threePageReport();
    ASSERT_EQ(report.pages.size(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yol.prn"));
    QString error;
    ASSERT_TRUE(ReportExport::write(report, ReportExport::Format::DotMatrix, path, &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The printer's Turkish code page (857): "ğ" is 0xA7, "İ" 0x98; no UTF-8 is left.
    EXPECT_TRUE(bytes.contains("\xA7\x81\x9F\x98\x8D\x94\x87"));
    EXPECT_FALSE(bytes.contains("\xC4\x9F"));
    // Decoded by Python's own code page table: pages part at form feeds, lines end in CR LF.
    QProcess p;
    p.start(Python, {QStringLiteral("-c"),
                     QStringLiteral("import sys; sys.stdout.buffer.write(open(sys.argv[1],'rb')"
                                    ".read().decode('cp857').encode('utf-8'))"),
                     path});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), 3);
    const QStringList first = pages.at(0).split(QStringLiteral("\r\n"));
    // 10 characters per inch, 6 lines per inch: the 10 mm margin is 4 columns and 2 lines;
    // the title is centred over the 190 mm (74 columns) of its memo.
    EXPECT_EQ(first.value(2).trimmed(), QStringLiteral("Ankara İzmir Yolu"));
    const int titleColumn = int(first.value(2).indexOf(QLatin1Char('A')));
    EXPECT_NEAR(titleColumn, 4 + (74 - 17) / 2, 1);
    // Header line: Index at the margin, Adres 12 mm further (one column more, as "Index" is
    // wider than its 12 mm and texts never run into each other), Mesafe at 175.8 mm.
    const QString header = first.value(4);
    EXPECT_EQ(header.indexOf(QStringLiteral("Index")), 4);
    EXPECT_EQ(header.indexOf(QStringLiteral("Adres")), 4 + 6);
    EXPECT_EQ(header.indexOf(QStringLiteral("Mesafe")), 4 + 69);
    // Rows on successive lines, their cells in their columns.
    EXPECT_TRUE(first.value(5).startsWith(QStringLiteral("    1    Adım 1;")));
    const QString row2 = first.value(6);
    EXPECT_TRUE(row2.startsWith(QStringLiteral("    2    Adım 2; Çankaya ğüşİıöç")))
        << row2.toStdString();
    EXPECT_EQ(row2.indexOf(QStringLiteral("2.001,00 Km")), 4 + 69);
    // Every page starts with the header; the last ends with the total.
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Index Adres")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Toplam Mesafe")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("7.263.630,00 Km")));

    ReportExport::Options unknown;
    unknown.textEncoding = "KOLVETRA-YOK";
    EXPECT_FALSE(ReportExport::write(report, ReportExport::Format::DotMatrix,
                                     dir.filePath(QStringLiteral("b.prn")), &error, unknown));
    EXPECT_TRUE(error.contains(QStringLiteral("yazılamadı")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.prn"))));
}

TEST(ReportFilters, CancelledOrFailedExportsLeaveNoFile)
{
    const PreparedReport report = threePageReport();
    for (ReportExport::Format f :
         {ReportExport::Format::Xlsx, ReportExport::Format::Ods, ReportExport::Format::ExcelXml,
          ReportExport::Format::Rtf, ReportExport::Format::Dbf, ReportExport::Format::DotMatrix}) {
        SCOPED_TRACE(ReportExport::suffix(f).toStdString());
        QTemporaryDir dir;
        ReportExport::Options options;
        options.progress = [](int done, int) { return done < 2; };
        QString error;
        EXPECT_FALSE(ReportExport::write(
            report, f, dir.filePath(QStringLiteral("a.") + ReportExport::suffix(f)), &error,
            options));
        EXPECT_EQ(error, QStringLiteral("Dışa aktarma iptal edildi."));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // A folder that cannot hold files, even for the superuser: a regular file's "folder".
        QFile plain(dir.filePath(QStringLiteral("dosya")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        error.clear();
        EXPECT_FALSE(ReportExport::write(
            report, f, dir.filePath(QStringLiteral("dosya/a.") + ReportExport::suffix(f)), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("yazılamadı"))) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("dosya")});
    }
}

// The picture export asks for format, quality and resolution, then for the file, and asks
// before overwriting.
TEST(ReportFilters, PictureExportAsksForOptionsAndBeforeOverwriting)
{
    PreparedReport onePage = threePageReport();
    onePage.pages.resize(1);
    QTemporaryDir dir;
    QString chosenFile;
    ReportFileExport::setFileQuestion([&](const QString &filter) {
        EXPECT_TRUE(filter.contains(QStringLiteral("*.jpg"))
                    || filter.contains(QStringLiteral("*.png")))
            << filter.toStdString();
        return chosenFile;
    });
    int overwriteQuestions = 0;
    ReportFileExport::setOverwriteQuestion([&](const QString &) {
        ++overwriteQuestions;
        return false;
    });
    auto exportWith
        = [&](std::optional<ReportFileExport::PictureOptions> answer, const QString &file) {
              chosenFile = file;
              ReportFileExport::setPictureOptionsQuestion(
                  [answer](const ReportFileExport::PictureOptions &) { return answer; });
              return ReportFileExport::exportPicture(onePage);
          };
    ReportFileExport::PictureOptions png;
    png.format = ReportExport::Format::Png;
    png.dpi = 30;
    // No suffix given: the format's is added.
    ASSERT_TRUE(exportWith(png, dir.filePath(QStringLiteral("sayfa"))));
    const QImage image(dir.filePath(QStringLiteral("sayfa.png")), "png");
    EXPECT_EQ(image.size(), QSize(248, 351)); // A4 at 30 dpi

    ReportFileExport::PictureOptions low;
    low.format = ReportExport::Format::Jpeg;
    low.quality = 5;
    low.dpi = 60;
    ReportFileExport::PictureOptions high = low;
    high.quality = 95;
    ASSERT_TRUE(exportWith(low, dir.filePath(QStringLiteral("dusuk.jpg"))));
    ASSERT_TRUE(exportWith(high, dir.filePath(QStringLiteral("yuksek.jpg"))));
    EXPECT_LT(QFileInfo(dir.filePath(QStringLiteral("dusuk.jpg"))).size() * 2,
              QFileInfo(dir.filePath(QStringLiteral("yuksek.jpg"))).size());
    EXPECT_EQ(overwriteQuestions, 0);

    // An existing file: the user is asked, and "no" keeps it.
    const qint64 before = QFileInfo(dir.filePath(QStringLiteral("dusuk.jpg"))).size();
    EXPECT_FALSE(exportWith(high, dir.filePath(QStringLiteral("dusuk.jpg"))));
    EXPECT_EQ(overwriteQuestions, 1);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("dusuk.jpg"))).size(), before);
    // "İptal" in the options dialog writes nothing.
    EXPECT_FALSE(exportWith(std::nullopt, dir.filePath(QStringLiteral("iptal.png"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("iptal.png"))));

    ReportFileExport::setFileQuestion(nullptr);
    ReportFileExport::setOverwriteQuestion(nullptr);
    ReportFileExport::setPictureOptionsQuestion(nullptr);
}
