// Printing goes through QPrinter exactly as after the print dialog; a printer writing PDF
// shows what reached it: the pages of the chosen range, their paper and their texts.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/RowListDataset.h"
#include "platform/report/TemplateXml.h"
#include "tests/support/TestPaths.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the program and waits up to 30 s. Failures are only recorded through EXPECT, and standard
// output is still returned, so the caller's checks go on and report against whatever output
// arrived.
QString checkedProgramOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// 14 rows of the paging fixture: three pages, "Sayfa n / 3" in each footer.
PreparedReport threePages()
{
    QString error;
    // readFile yields a value testable as bool and fills error when it fails.
    auto tpl
        = TemplateXml::readFile(TestPaths::fixture(QStringLiteral("report/paging.xml")), &error);
    EXPECT_TRUE(tpl) << error.toStdString();
    QList<QVariantList> rows;
    for (int i = 1; i <= 14; ++i)
        rows.append({QStringLiteral("Nokta %1").arg(i), i});
    // The dataset is passed to the engine by pointer. It is local here, and prepare runs before
    // the function returns.
    const RowListDataset data({QStringLiteral("ad"), QStringLiteral("deger")}, rows);
    ReportEngine engine;
    engine.setTemplate(*tpl);
    engine.setDataset(QStringLiteral("Satirlar"), &data);
    EXPECT_TRUE(engine.prepare(&error)) << error.toStdString();
    return engine.prepared();
}

// from set to 0 means no range is set on the printer, so every page is printed. The present and
// absent lists are matched against the text pdftotext extracts.
struct PrintCase
{
    const char *what;
    int from; // 0: every page
    int to;
    QStringList present;
    QStringList absent;
};

} // namespace

TEST(ReportPrinter, PrintsTheChosenPagesWithTheirTexts)
{
    // Both poppler tools are looked up on PATH; without either one there is no way to inspect the
    // PDF.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed (scripts/setup installs them)";
    const PreparedReport report = threePages();
    ASSERT_EQ(report.pages.size(), 3);
    const PrintCase cases[] = {
        {"every page",
         0,
         0,
         {"Başlık 1", "Sayfa 1 / 3", "Sayfa 2 / 3", "Sayfa 3 / 3", "Nokta 1", "Nokta 14"},
         {}},
        {"pages 2 to 3",
         2,
         3,
         {"Sayfa 2 / 3", "Sayfa 3 / 3", "Nokta 14"},
         {"Başlık", "Sayfa 1 / 3"}},
        {"a range past the end stops at the last page", 3, 9, {"Sayfa 3 / 3"}, {"Sayfa 2 / 3"}},
    };
    QTemporaryDir dir;
    for (const PrintCase &c : cases) {
        // The same file name is reused for every case. Removing it first keeps a file from an
        // earlier case from being read if this print writes nothing.
        const QString path = dir.filePath(QStringLiteral("baski.pdf"));
        QFile::remove(path);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The range is set only for partial cases; otherwise the printer keeps its default range.
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        QString error;
        ASSERT_TRUE(ReportPrinter::print(printer, report, &error))
            << c.what << ": " << error.toStdString();
        // The expected page count clamps the end of the range to the 3 pages. From 2 to 3 gives 3
        // - 2 + 1 = 2, from 3 to 9 gives min(9, 3) - 3 + 1 = 1, and no range gives 3.
        const int expected = c.from > 0 ? qMin(c.to, 3) - c.from + 1 : 3;
        const QString info = checkedProgramOutput(pdfinfo, {path});
        // The "Pages:" line of pdfinfo must show exactly the expected count.
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(expected))))
            << c.what << "\n"
            << info.toStdString();
        // The fixture's pages are 100 mm square.
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Page size:\\s+28[34](\\.\\d+)? x 28[34]"))))
            << c.what << "\n"
            << info.toStdString();
        // The "-" argument makes pdftotext write the text to standard output.
        const QString text = checkedProgramOutput(pdftotext, {path, QStringLiteral("-")});
        for (const QString &s : c.present)
            EXPECT_TRUE(text.contains(s)) << c.what << ": missing " << s.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << c.what << ": unexpected " << s.toStdString();
    }
}

TEST(ReportPrinter, LandscapePagesReachThePrinterTurned)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    ReportEngine engine;
    // This built-in template is prepared without any dataset.
    auto tpl = BuiltinTemplates::load(QStringLiteral("Ekran"));
    ASSERT_TRUE(tpl);
    engine.setTemplate(*tpl);
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ekran.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(ReportPrinter::print(printer, engine.prepared(), &error)) << error.toStdString();
    // print() sets the printer's layout from the prepared pages, so after printing it reports
    // landscape A4.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    const QString info = checkedProgramOutput(pdfinfo, {path});
    // Landscape A4 is about 841.89 by 595.28 points, so the regex accepts a width of 841 or 842
    // and a height starting with 595.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595"))))
        << info.toStdString();
}

TEST(ReportPrinter, NothingToPrintIsAnError)
{
    QTemporaryDir dir;
    // The default resolution is enough here, since only the errors are checked.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("bos.pdf")));
    QString error;
    // An empty report fails with its own message before anything is printed.
    EXPECT_FALSE(ReportPrinter::print(printer, PreparedReport(), &error));
    EXPECT_EQ(error, QStringLiteral("Yazdırılacak sayfa yok."));
    const PreparedReport report = threePages();
    printer.setPrintRange(QPrinter::PageRange);
    // Pages 5 to 6 lie wholly past the three pages, so this gives the "chosen pages not in the
    // report" error. The range 3 to 9, which overlaps the report, instead prints the last page.
    printer.setFromTo(5, 6);
    EXPECT_FALSE(ReportPrinter::print(printer, report, &error));
    EXPECT_EQ(error, QStringLiteral("Seçilen sayfalar raporda yok."));
}
