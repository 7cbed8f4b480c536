// Whole-program start-up times, from starting the kolvetra executable to its main window
// being shown, and to its map being ready (loaded, status 4, and its first basemap frame
// drawn) on an empty database. The executable prints a marker when asked to through the
// environment. The map runs from a copy of the staged tree with a database made from the
// schema and settings of its own (its own map service port).
#include "bench/support/Figures.h"
#include "bench/support/InstalledDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Milliseconds from start until the program prints a line beginning with marker; the
// program is then ended. The first run of a series warms the file cache.
double timeTo(const QString &exe, const QProcessEnvironment &env, const QByteArray &marker)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(exe, {});
    if (!process.waitForStarted(10000))
        qFatal("bench startup: %s could not be started", qPrintable(exe));
    double at = -1;
    while (at < 0 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        while (process.canReadLine()) {
            if (process.readLine().startsWith(marker) && at < 0)
                at = timer.nsecsElapsed() / 1e6;
        }
        if (timer.elapsed() > 60000)
            break;
    }
    process.kill();
    process.waitForFinished(10000);
    if (at < 0)
        qFatal("bench startup: \"%s\" was never reported", marker.constData());
    return at;
}

std::vector<double> series(int runs, const QString &exe, const QProcessEnvironment &env,
                           const QByteArray &marker)
{
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        const double ms = timeTo(exe, env, marker);
        if (run > 0)
            samples.push_back(ms);
    }
    return samples;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString stage = QStringLiteral(KOLVETRA_STAGE_DIR);

    // The program's own copy: executable, browser library, texts and places, an empty
    // database, settings and home of its own.
    QTemporaryDir work;
    const QString program = work.filePath(QStringLiteral("program"));
    QDir().mkpath(program + QStringLiteral("/Kolvetra/Temp"));
    QDir().mkpath(program + QStringLiteral("/Ortak"));
    for (const char *file : {"kolvetra", "libkolvetra_map_webengine.so", "Ortak/Turkce.ini"}) {
        const QString name = QString::fromUtf8(file);
        if (!QFile::copy(stage + QLatin1Char('/') + name, program + QLatin1Char('/') + name))
            qFatal("bench startup: %s/%s could not be copied", qPrintable(stage), file);
    }
    if (!QFile::link(stage + QStringLiteral("/Kolvetra/cities1000.txt"),
                     program + QStringLiteral("/Kolvetra/cities1000.txt")))
        qFatal("bench startup: the places file of %s could not be linked", qPrintable(stage));
    InstalledDatabase::install(program + QStringLiteral("/Kolvetra/kolvetra.db3"),
                               [](QSqlDatabase &) {});
    const QString config = work.filePath(QStringLiteral("home/.config"));
    QDir().mkpath(config + QStringLiteral("/Dunel Software"));
    QFile settings(config + QStringLiteral("/Dunel Software/Kolvetra.conf"));
    if (!settings.open(QIODevice::WriteOnly))
        qFatal("bench startup: the settings file could not be written");
    settings.write(QStringLiteral("[Harita]\nServisPortu=%1\n").arg(freePort()).toUtf8());
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), work.filePath(QStringLiteral("home/.cache")));
    const QString exe = program + QStringLiteral("/kolvetra");

    QProcessEnvironment shown = env;
    shown.insert(QStringLiteral("KOLVETRA_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    std::vector<double> window = series(11, exe, shown, "kolvetra: window shown");
    QProcessEnvironment ready = env;
    ready.insert(QStringLiteral("KOLVETRA_REPORT_READY"), QStringLiteral("exit"));
    std::vector<double> map = series(6, exe, ready, "kolvetra: map ready");

    Figures::print("startup_to_window_ms", Figures::median(window), "ms");
    Figures::print("startup_to_map_ready_ms", Figures::median(map), "ms");
    return 0;
}
