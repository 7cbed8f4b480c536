// What the list window benchmarks share: the data module over an installed file filled by
// the benchmark (the time it takes to open is a figure of its own), and the median time of
// opening a window, after one opening that warms up fonts and styles.
#pragma once

#include "bench/support/Figures.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace ListWindows {

// Milliseconds since the timer started.
double msSince(const QElapsedTimer &t);
// Processor time of this thread in milliseconds: the machine may be shared, and the map
// service draws and indexes on threads of its own.
double cpuMs();

// Window settings and the database in a scratch folder; the data module opened over it.
class Data
{
public:
    explicit Data(const std::function<void(QSqlDatabase &)> &fill);
    Kolvetra::TD_Kolvetra_Veri &veri() { return *fVeri; }
    double tableOpenMs() const { return fTableOpenMs; }

private:
    QTemporaryDir fDir;
    std::unique_ptr<Kolvetra::TD_Kolvetra_Veri> fVeri;
    double fTableOpenMs = 0;
};

// Builds a list window over the data module, shows it and paints its grid once.
template <typename Window, Kolvetra::Ui::Grid *Window::*Grid>
std::unique_ptr<Window> openShown(Kolvetra::TD_Kolvetra_Veri &veri)
{
    auto window = std::make_unique<Window>(nullptr);
    window->VeriBagla(&veri);
    window->show();
    ((*window).*Grid)->view()->viewport()->grab();
    return window;
}

struct OpenTimes
{
    double ms, cpuMs;
};

// Median wall-clock and processor times of open() over rounds openings; each window is
// closed again outside the measured time.
template <typename Open> OpenTimes timeOpens(Open open, int rounds = 7)
{
    open();
    std::vector<double> wall, cpu;
    QElapsedTimer t;
    for (int i = 0; i < rounds; ++i) {
        t.start();
        const double c0 = cpuMs();
        auto window = open();
        wall.push_back(msSince(t));
        cpu.push_back(cpuMs() - c0);
    }
    return {Figures::median(wall), Figures::median(cpu)};
}

// Prints "<what>_list_open_<size>_ms", its processor time ("…_cpu_ms") and the time the
// data module took to open ("<what>_table_open_<size>_ms").
void printOpens(const QString &what, const QString &size, const OpenTimes &opens, const Data &data);

} // namespace ListWindows
