/*
 * Two waits built on the application's blocking event loop: waitFor runs that loop until a
 * predicate holds or a deadline passes. frameDrawn asks the page to call back through the map's
 * script-error signal after its next frame, then waits for that call with waitFor.
 */
#include "bench/app/AppWaits.h"

#include "map/TGoMaps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace AppWaits {

bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // A timer is an event too: it wakes the blocking pass when nothing else comes.
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() >= ms)
            return done();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return true;
}

bool frameDrawn(TGoMaps *map)
{
    bool drawn = false;
    auto c = QObject::connect(map, &TGoMaps::OnJavascriptError, map,
                              [&](QObject *, const QString &e, const QString &, const QString &) {
                                  // Only the message "kare" marks the frame; any other script
                                  // error reaching this handler leaves drawn unchanged.
                                  drawn |= e == QLatin1String("kare");
                              });
    map->ExecJScript(
        QStringLiteral("requestAnimationFrame(function(){setTimeout(function(){"
                       "external.DecodeJScript('javascript','error','kare','','','');}, 0);});"));
    const bool ok = waitFor([&] { return drawn; }, 60000);
    QObject::disconnect(c);
    return ok;
}

} // namespace AppWaits
