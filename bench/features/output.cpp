// Output timings: the map picture report with a 1280 x 800 picture until the preview has
// painted its page (without the browser; bench_output_app measures the command on a real
// map), and the region point list with 10,000 rows until the preview has painted its
// first page and as a whole PDF export. Each is shown beside a floor measured in the same
// run: the preview of the empty map frame and of a one-row region list.
#include "bench/support/Figures.h"
#include "features/CiktiIslemleri.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>

using Kolvetra::CiktiIslemleri;

namespace {

MemoryTable regionPoints(int rows)
{
    MemoryTable t({{QStringLiteral("id"), QMetaType::Int, 0},
                   {QStringLiteral("caption"), QMetaType::QString, 100},
                   {QStringLiteral("la"), QMetaType::Double, 0},
                   {QStringLiteral("lo"), QMetaType::Double, 0}});
    for (int i = 0; i < rows; ++i)
        t.appendRow(
            {i, QStringLiteral("Nokta %1 Meram").arg(i), 37.87 + i * 1e-5, 32.48 + i * 1e-5});
    return t;
}

// A picture with the detail of a map (gradients and lines), so that scaling costs what it
// would.
QImage mapPicture()
{
    QImage image(1280, 800, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1280, 800);
    g.setColorAt(0, QColor(170, 211, 223));
    g.setColorAt(1, QColor(242, 239, 233));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(200, 120, 80), 3));
    for (int i = 0; i < 200; ++i)
        p.drawLine((i * 37) % 1280, (i * 91) % 800, (i * 53) % 1280, (i * 17) % 800);
    return image;
}

// Milliseconds from the call until the preview of what `prepare` gives has painted its page.
double previewMs(const std::function<PreparedReport()> &prepare)
{
    QElapsedTimer timer;
    timer.start();
    ReportPreview window(prepare());
    window.show();
    while (window.paintCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QImage map = mapPicture();
    const MemoryTable rows10k = regionPoints(10000);
    const MemoryTable oneRow = regionPoints(1);
    const QString title = QStringLiteral("MERAM BöLGESININ İçERDIğI NOKTALAR");

    // Measured in turns, so that each figure and its floor see the same load.
    std::vector<double> picture, emptyFrame, list, listFloor, pdf;
    for (int i = 0; i < 7; ++i) {
        picture.push_back(previewMs([&] { return CiktiIslemleri::EkranHazirla(map); }));
        emptyFrame.push_back(previewMs([] { return CiktiIslemleri::EkranHazirla(QImage()); }));
        list.push_back(previewMs([&] { return CiktiIslemleri::BolgeRaporu(title, rows10k); }));
        listFloor.push_back(previewMs([&] { return CiktiIslemleri::BolgeRaporu(title, oneRow); }));
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!ReportExport::write(CiktiIslemleri::BolgeRaporu(title, rows10k),
                                 ReportExport::Format::Pdf, dir.filePath(QStringLiteral("b.pdf")),
                                 &error))
            qFatal("%s", qPrintable(error));
        pdf.push_back(timer.nsecsElapsed() / 1e9);
    }
    const double pictureMs = Figures::median(picture);
    const double frameMs = Figures::median(emptyFrame);
    const double listMs = Figures::median(list);
    const double floorMs = Figures::median(listFloor);
    Figures::print("map_picture_report_preview_ms", pictureMs, "ms");
    Figures::print("map_picture_report_preview_empty_frame_ms", frameMs, "ms");
    Figures::print("map_picture_report_preview_ratio", pictureMs / frameMs, "x");
    Figures::print("region_list_preview_10k_ms", listMs, "ms");
    Figures::print("region_list_preview_1_row_ms", floorMs, "ms");
    Figures::print("region_list_preview_ratio", listMs / floorMs, "x");
    Figures::print("region_list_pdf_10k_s", Figures::median(pdf), "s");
    return 0;
}
