// Grid over 100,000 rows: opening it (built, bound, shown and painted), filtering as the
// user types (each keystroke: filter plus repaint, in elapsed and in processor time), and a
// repaint after scrolling a page, side by side with 1,000 rows to show that repaints do not
// grow with the row count.
#include "platform/ui/Grid.h"
#include "bench/support/Figures.h"
#include "platform/ui/MemoryDataLink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <ctime>

using namespace Kolvetra::Ui;

namespace {

const QStringList Cities = {"İstanbul", "Ankara",  "İzmir", "Konya",     "Ereğli",
                            "Batıkent", "Isparta", "Iğdır", "Şanlıurfa", "Çorum"};

std::unique_ptr<MemoryDataLink> table(int rows)
{
    auto link = std::make_unique<MemoryDataLink>(
        QList<MemoryDataLink::Field>{{"id", FieldKind::Integer, 0},
                                     {"show", FieldKind::Boolean, 0},
                                     {"caption", FieldKind::Text, 100},
                                     {"hint", FieldKind::Text, 200}});
    QList<QVariantList> data;
    data.reserve(rows);
    for (int i = 0; i < rows; ++i)
        data.append({i, i % 3 != 0, QString("Nokta %1 %2").arg(i).arg(Cities[i % 10]),
                     QString("%1 merkez, kayıt %2").arg(Cities[(i / 10) % 10]).arg(i * 7)});
    link->setRows(data);
    return link;
}

QList<GridColumn> columns()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::darkGreen);
    GridColumn show("show", QString(), 42, GridColumn::Kind::Image);
    show.images = {{true, QIcon(pm), "Görünür"}};
    show.filterable = false;
    return {show, GridColumn("caption", "Nokta Tanımı", 178),
            GridColumn("hint", "Üzerine Geldiğinde Yazacak Yazı", 244)};
}

double openGrid(MemoryDataLink *link)
{
    QElapsedTimer t;
    t.start();
    Grid grid;
    grid.setColumns(columns());
    grid.setRowHeight(32);
    grid.setStretchColumns(true);
    grid.setFilterRowVisible(true);
    grid.setDataLink(link);
    grid.resize(548, 600);
    grid.show();
    grid.view()->viewport()->grab(); // the first paint
    return t.nsecsElapsed() / 1e6;
}

double scrollRepaint(MemoryDataLink *link)
{
    Grid grid;
    grid.setColumns(columns());
    grid.setRowHeight(32);
    grid.setDataLink(link);
    grid.resize(548, 600);
    grid.show();
    grid.view()->viewport()->grab();
    std::vector<double> samples;
    QScrollBar *bar = grid.view()->verticalScrollBar();
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer t;
        t.start();
        bar->setValue((bar->value() + bar->pageStep()) % qMax(1, bar->maximum()));
        grid.view()->viewport()->grab();
        samples.push_back(t.nsecsElapsed() / 1e6);
    }
    return Figures::median(samples);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto big = table(100000);
    auto small = table(1000);

    openGrid(big.get()); // warm up fonts and styles
    std::vector<double> opens;
    for (int i = 0; i < 7; ++i)
        opens.push_back(openGrid(big.get()));
    Figures::print("grid_open_100k_ms", Figures::median(opens), "ms");

    // Typing "istanbul" and then deleting it again, keystroke by keystroke, in a fresh
    // grid each round. A user needs a moment to click into the filter row: the grid uses
    // such idle time to prepare the column's texts; the cold figure types at once.
    std::vector<double> keys, worst, worstCpu, cold, coldCpu;
    for (int round = 0; round < 10; ++round) {
        const bool idleFirst = round % 2 == 0;
        Grid grid;
        grid.setColumns(columns());
        grid.setFilterRowVisible(true);
        grid.setDataLink(big.get());
        grid.resize(548, 600);
        grid.show();
        grid.view()->viewport()->grab();
        while (idleFirst && !grid.isFilterReady())
            QCoreApplication::processEvents();
        if (!idleFirst) {
            QElapsedTimer t;
            t.start();
            timespec c0, c1;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
            grid.setFilterText(1, "i");
            grid.view()->viewport()->grab();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
            cold.push_back(t.nsecsElapsed() / 1e6);
            coldCpu.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
            continue;
        }
        QString typed;
        double roundWorst = 0, roundWorstCpu = 0;
        const QString word = "istanbul";
        auto keystroke = [&](const QString &text) {
            QElapsedTimer t;
            t.start();
            timespec c0, c1, c2;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
            grid.setFilterText(1, text);
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
            const double filtered = t.nsecsElapsed() / 1e6;
            grid.view()->viewport()->grab();
            const double ms = t.nsecsElapsed() / 1e6;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c2);
            keys.push_back(ms);
            auto cpu = [](timespec a, timespec b) {
                return (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
            };
            roundWorstCpu = std::max(roundWorstCpu, cpu(c0, c2));
            if (qEnvironmentVariableIsSet("KOLVETRA_BENCH_VERBOSE"))
                fprintf(stderr, "key %s %.2f (filter %.2f) cpu filter %.2f paint %.2f\n",
                        qPrintable(text), ms, filtered, cpu(c0, c1), cpu(c1, c2));
            roundWorst = std::max(roundWorst, ms);
        };
        for (const QChar ch : word)
            keystroke(typed += ch);
        while (!typed.isEmpty()) {
            typed.chop(1);
            keystroke(typed);
        }
        worst.push_back(roundWorst);
        worstCpu.push_back(roundWorstCpu);
    }
    Figures::print("grid_filter_keystroke_ms", Figures::median(worst), "ms");
    Figures::print("grid_filter_keystroke_median_ms", Figures::median(keys), "ms");
    // The same worst keystroke in processor time of the window's thread: the work itself,
    // without the waits of a machine shared with other programs.
    Figures::print("grid_filter_keystroke_cpu_ms", Figures::median(worstCpu), "ms");
    Figures::print("grid_filter_first_keystroke_cold_ms", Figures::median(cold), "ms");
    Figures::print("grid_filter_first_keystroke_cold_cpu_ms", Figures::median(coldCpu), "ms");

    Figures::print("grid_scroll_repaint_100k_ms", scrollRepaint(big.get()), "ms");
    Figures::print("grid_scroll_repaint_1k_ms", scrollRepaint(small.get()), "ms");
    return 0;
}
