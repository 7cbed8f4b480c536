// The point list window over 100,000 points of a real database file: opening it (window
// built, grid bound to the point table, shown and first painted; the table itself is read
// when the data module opens, given beside it), and the filter row as the user types a
// caption, keystroke by keystroke (filter plus repaint), after the moment a user needs to
// click into the row and at once.
#include "bench/support/Figures.h"
#include "features/NoktaAdresleri.h"
#include "features/TF_Noktalar.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <ctime>

using namespace Kolvetra;

namespace {

constexpr int Points = 100000;
constexpr int CaptionColumn = 3;

const QStringList Cities = {"İstanbul", "Ankara",  "İzmir", "Konya",     "Ereğli",
                            "Batıkent", "Isparta", "Iğdır", "Şanlıurfa", "Çorum"};

void fill(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    sqlite.start(QStringLiteral("sqlite3"),
                 {path, QStringLiteral(".read " KOLVETRA_SOURCE_DIR "/store/schema.sql")});
    if (!sqlite.waitForFinished(60000) || sqlite.exitCode() != 0)
        qFatal("bench features: the schema could not be applied");
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        db.transaction();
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
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Processor time of this thread: the machine may be shared, and the map service draws
// and indexes on threads of its own.
double cpuMs()
{
    timespec c;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
    return c.tv_sec * 1e3 + c.tv_nsec / 1e6;
}

std::unique_ptr<TF_Noktalar> openWindow(TD_Kolvetra_Veri &veri)
{
    auto window = std::make_unique<TF_Noktalar>(nullptr);
    window->VeriBagla(&veri);
    window->show();
    window->Db_Noktalar->view()->viewport()->grab(); // the first paint
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    fill(dir.filePath(QStringLiteral("Kolvetra/kolvetra.db3")));

    TD_Kolvetra_Veri veri(dir.path());
    QElapsedTimer t;
    t.start();
    veri.DataModuleCreate();
    const double tableOpen = msSince(t);

    openWindow(veri); // warm up fonts, styles and the icon server's address
    std::vector<double> opens, opensCpu;
    for (int i = 0; i < 7; ++i) {
        t.restart();
        const double c0 = cpuMs();
        auto window = openWindow(veri);
        opens.push_back(msSince(t));
        opensCpu.push_back(cpuMs() - c0);
    }
    Figures::print("points_list_open_100k_ms", Figures::median(opens), "ms");
    Figures::print("points_list_open_100k_cpu_ms", Figures::median(opensCpu), "ms");
    Figures::print("points_table_open_100k_ms", tableOpen, "ms");

    // Typing "istanbul" and deleting it again, in a fresh window each round; every other
    // round types at once, without the idle moment in which the grid prepares the texts.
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
