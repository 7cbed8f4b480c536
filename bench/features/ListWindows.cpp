/*
 * Gives the list window benchmarks their shared timers, fixture and figure printing. Data first
 * points native user settings at its scratch folder, then installs the database filled by the
 * caller under Kolvetra/kolvetra.db3. It then builds the data module over that folder and times
 * only DataModuleCreate. printOpens reports that time next to the window opening medians.
 */
#include "bench/features/ListWindows.h"

#include "bench/support/InstalledDatabase.h"

#include <QSettings>
#include <ctime>

namespace ListWindows {

double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

double cpuMs()
{
    timespec c;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
    // Seconds and nanoseconds are folded into milliseconds, e.g. 2 s and 500,000 ns give 2000.5.
    return c.tv_sec * 1e3 + c.tv_nsec / 1e6;
}

Data::Data(const std::function<void(QSqlDatabase &)> &fill)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fDir.path());
    InstalledDatabase::install(fDir.filePath(QStringLiteral("Kolvetra/kolvetra.db3")), fill);
    fVeri = std::make_unique<Kolvetra::TD_Kolvetra_Veri>(fDir.path());
    QElapsedTimer t;
    t.start();
    fVeri->DataModuleCreate();
    fTableOpenMs = msSince(t);
}

void printOpens(const QString &what, const QString &size, const OpenTimes &opens, const Data &data)
{
    const auto name = [&](const char *pattern) {
        return QString::fromLatin1(pattern).arg(what, size).toUtf8();
    };
    Figures::print(name("%1_list_open_%2_ms").constData(), opens.ms, "ms");
    Figures::print(name("%1_list_open_%2_cpu_ms").constData(), opens.cpuMs, "ms");
    Figures::print(name("%1_table_open_%2_ms").constData(), data.tableOpenMs(), "ms");
}

} // namespace ListWindows
