// Designer opening time: from construction until the design surface is first painted, for
// a 20-page template (each page a title, header, data band and footer with 40 objects in
// all) beside the same designer on a one-page template as the floor.
#include "bench/support/Figures.h"
#include "bench/support/ManyPages.h"
#include "platform/report/ReportDesigner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsView>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

ReportTemplate pages(int count)
{
    return manyPageTemplate(count, [](int i) { return QStringLiteral("Alan%1").arg(i); });
}

double openMs(const ReportTemplate &tpl)
{
    QElapsedTimer timer;
    timer.start();
    ReportDesigner designer(tpl);
    PaintCounter counter;
    designer.findChild<QGraphicsView *>()->viewport()->installEventFilter(&counter);
    designer.show();
    while (counter.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ReportTemplate twenty = pages(20);
    const ReportTemplate one = pages(1);
    openMs(one); // fonts and styles loaded once, outside the figures
    std::vector<double> big, small;
    for (int i = 0; i < 7; ++i) {
        big.push_back(openMs(twenty));
        small.push_back(openMs(one));
    }
    const double b = Figures::median(big);
    const double s = Figures::median(small);
    Figures::print("designer_open_20_pages_ms", b, "ms");
    Figures::print("designer_open_1_page_ms", s, "ms");
    Figures::print("designer_open_20_to_1_ratio", b / s, "x");
    return 0;
}
