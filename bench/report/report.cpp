// Report engine timings: preparing and exporting the 10,000-row region list to PDF, and
// opening the preview of a 50-page report until its first page is painted.
#include "bench/support/Figures.h"
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

MemoryTable regionPoints(int rows)
{
    MemoryTable t({{QStringLiteral("id"), QMetaType::Int, 0},
                   {QStringLiteral("caption"), QMetaType::QString, 100},
                   {QStringLiteral("la"), QMetaType::Double, 0},
                   {QStringLiteral("lo"), QMetaType::Double, 0}});
    for (int i = 0; i < rows; ++i)
        t.appendRow(
            {i, QStringLiteral("Nokta %1 Çankaya").arg(i), 39.9 + i * 1e-5, 32.85 + i * 1e-5});
    return t;
}

double pdfSeconds(const ReportTemplate &tpl, const MemoryTable &table, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    ReportEngine engine;
    engine.setTemplate(tpl);
    engine.setDataset(QStringLiteral("İçeren Bölgeler"), &table);
    QString error;
    if (!engine.prepare(&error)
        || !ReportExport::write(engine.prepared(), ReportExport::Format::Pdf, path, &error)) {
        qFatal("%s", qPrintable(error));
    }
    return timer.nsecsElapsed() / 1e9;
}

// The same rows drawn straight with QPainter into QPdfWriter, no engine: the floor that
// the engine's figure is compared with on the same machine and load.
double baselineSeconds(const MemoryTable &table, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(81); // 13 px at 96 dpi on a 600 dpi page
    p.setFont(font);
    const double mm = 600 / 25.4;
    double y = 26 * mm;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (y > 275 * mm) {
            pdf.newPage();
            y = 26 * mm;
        }
        p.drawText(QPointF(10 * mm, y), table.value(r, 1).toString());
        p.drawText(QPointF(133.1 * mm, y), QString::number(table.value(r, 2).toDouble(), 'g', 15));
        p.drawText(QPointF(165.5 * mm, y), QString::number(table.value(r, 3).toDouble(), 'g', 15));
        y += 5 * mm;
    }
    p.end();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto tpl = BuiltinTemplates::load(QStringLiteral("Bolge"));
    if (!tpl)
        qFatal("Bolge template missing");

    const MemoryTable rows10k = regionPoints(10000);
    // Engine and floor alternate so that both see the same load on a shared machine.
    std::vector<double> pdf;
    std::vector<double> baseline;
    for (int i = 0; i < 7; ++i) {
        pdf.push_back(pdfSeconds(*tpl, rows10k, dir.filePath(QStringLiteral("bolge.pdf"))));
        baseline.push_back(baselineSeconds(rows10k, dir.filePath(QStringLiteral("plain.pdf"))));
    }
    const double engineMedian = Figures::median(pdf);
    const double floorMedian = Figures::median(baseline);
    Figures::print("report_10k_rows_pdf_s", engineMedian, "s");
    Figures::print("report_10k_rows_pdf_baseline_s", floorMedian, "s");
    Figures::print("report_10k_rows_pdf_ratio", engineMedian / floorMedian, "x");
    {
        // The share of preparation alone, for comparison.
        std::vector<double> prep;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            ReportEngine engine;
            engine.setTemplate(*tpl);
            engine.setDataset(QStringLiteral("İçeren Bölgeler"), &rows10k);
            engine.prepare();
            prep.push_back(timer.nsecsElapsed() / 1e9);
        }
        Figures::print("report_10k_rows_prepare_s", Figures::median(prep), "s");
    }

    // 50 pages of the same report: 52 rows fit on a page.
    const MemoryTable rows50 = regionPoints(50 * 52);
    ReportEngine engine;
    engine.setTemplate(*tpl);
    engine.setDataset(QStringLiteral("İçeren Bölgeler"), &rows50);
    if (!engine.prepare())
        qFatal("prepare failed");
    std::vector<double> preview;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        ReportPreview window(engine.prepared());
        window.show();
        while (window.paintCount() == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        preview.push_back(timer.nsecsElapsed() / 1e6);
    }
    Figures::print("preview_pages", engine.prepared().pages.size(), "pages");
    Figures::print("preview_first_page_ms", Figures::median(preview), "ms");
    return 0;
}
