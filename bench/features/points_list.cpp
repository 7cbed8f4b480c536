// The point list window over 100,000 points of a real database file: opening it (window
// built, grid bound to the point table, shown and first painted; the table itself is read
// when the data module opens, given beside it), and the filter row as the user types a
// caption, keystroke by keystroke (filter plus repaint), after the moment a user needs to
// click into the row and at once.
#include "bench/features/ListWindows.h"
#include "bench/support/Figures.h"
#include "features/NoktaAdresleri.h"
#include "features/TF_Noktalar.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTableView>

using namespace Kolvetra;
using ListWindows::cpuMs;
using ListWindows::msSince;

namespace {

constexpr int Points = 100000;
constexpr int CaptionColumn = 3;

const QStringList Cities = {"İstanbul", "Ankara",  "İzmir", "Konya",     "Ereğli",
                            "Batıkent", "Isparta", "Iğdır", "Şanlıurfa", "Çorum"};

void fill(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into noktalar (iconheight, iconwidth, latitude, "
                             "longitude, show, drag, hint, iconcustomimage, caption, indexm) "
                             "values (35, 22, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < Points; ++i) {
        q.addBindValue(36 + (i % 1000) / 100.0);
        q.addBindValue(26 + (i / 1000) / 10.0);
        q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(i % 3 != 0));
        q.addBindValue(i % 2 == 0);
        q.addBindValue(QStringLiteral("%1 merkez, kayıt %2").arg(Cities[(i / 10) % 10]).arg(i));
        q.addBindValue(i % 16 == 15 ? LogoAdresi() : HazirIkonAdresi(i % 16));
        q.addBindValue(QStringLiteral("Nokta %1 %2").arg(i).arg(Cities[i % 10]));
        q.addBindValue(i);
        q.exec();
    }
}

std::unique_ptr<TF_Noktalar> openWindow(TD_Kolvetra_Veri &veri)
{
    return ListWindows::openShown<TF_Noktalar, &TF_Noktalar::Db_Noktalar>(veri);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ListWindows::Data data(fill);
    TD_Kolvetra_Veri &veri = data.veri();

    // The first opening also warms up the icon server's address.
    const ListWindows::OpenTimes opens = ListWindows::timeOpens([&] { return openWindow(veri); });
    ListWindows::printOpens("points", "100k", opens, data);

    // Typing "istanbul" and deleting it again, in a fresh window each round; every other
    // round types at once, without the idle moment in which the grid prepares the texts.
    QElapsedTimer t;
    std::vector<double> keys, worst, worstCpu, cold, coldCpu;
    for (int round = 0; round < 6; ++round) {
        auto window = openWindow(veri);
        Ui::Grid &grid = *window->Db_Noktalar;
        if (round % 2) {
            t.restart();
            const double c0 = cpuMs();
            grid.setFilterText(CaptionColumn, QStringLiteral("i"));
            grid.view()->viewport()->grab();
            cold.push_back(msSince(t));
            coldCpu.push_back(cpuMs() - c0);
            continue;
        }
        while (!grid.isFilterReady())
            QCoreApplication::processEvents();
        const QString word = QStringLiteral("istanbul");
        double roundWorst = 0, roundWorstCpu = 0;
        auto keystroke = [&](const QString &text) {
            t.restart();
            const double c0 = cpuMs();
            grid.setFilterText(CaptionColumn, text);
            grid.view()->viewport()->grab();
            const double ms = msSince(t);
            keys.push_back(ms);
            roundWorst = std::max(roundWorst, ms);
            roundWorstCpu = std::max(roundWorstCpu, cpuMs() - c0);
        };
        for (int i = 1; i <= word.size(); ++i)
            keystroke(word.left(i));
        for (int i = word.size() - 1; i >= 0; --i)
            keystroke(word.left(i));
        worst.push_back(roundWorst);
        worstCpu.push_back(roundWorstCpu);
        if (grid.visibleRowCount() != Points)
            qFatal("bench features: the filter did not come back to every point");
    }
    Figures::print("points_filter_keystroke_100k_ms", Figures::median(keys), "ms");
    Figures::print("points_filter_keystroke_worst_100k_ms", Figures::median(worst), "ms");
    Figures::print("points_filter_keystroke_worst_100k_cpu_ms", Figures::median(worstCpu), "ms");
    Figures::print("points_filter_first_key_at_once_100k_ms", Figures::median(cold), "ms");
    Figures::print("points_filter_first_key_at_once_100k_cpu_ms", Figures::median(coldCpu), "ms");
    return 0;
}
