// Program entry of Kolvetra.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolvetra"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kolvetra Harita Bazlı Rapor Sistemi"));
    window.resize(884, 612);
    window.show();
    // Start-up benchmark: report the shown window and leave.
    if (qEnvironmentVariableIsSet("KOLVETRA_EXIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, &app, [] {
            std::printf("kolvetra: window shown\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
