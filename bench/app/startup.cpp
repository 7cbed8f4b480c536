// Whole-program start-up time: from starting the kolvetra executable to its main window
// being shown (the executable prints a marker when asked to through the environment).
#include "bench/support/Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString exe = QStringLiteral(KOLVETRA_STAGE_DIR "/kolvetra");
    std::vector<double> samples;
    for (int run = 0; run < 11; ++run) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOLVETRA_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(exe, {});
        if (!process.waitForStarted(10000))
            qFatal("bench startup: %s could not be started", qPrintable(exe));
        double shownAt = -1;
        while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
            process.waitForReadyRead(100);
            while (process.canReadLine()) {
                if (process.readLine().startsWith("kolvetra: window shown") && shownAt < 0)
                    shownAt = timer.nsecsElapsed() / 1e6;
            }
            if (timer.elapsed() > 30000)
                process.kill();
        }
        if (shownAt < 0)
            qFatal("bench startup: the main window was never reported shown");
        if (run > 0) // the first run warms the file cache
            samples.push_back(shownAt);
    }
    Figures::print("startup_to_window_ms", Figures::median(samples), "ms");
    return 0;
}
