// Nested event loops with an upper bound.
#include "map/TGMWaits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <algorithm>

namespace TGMWaits {

namespace {

int &maxWait()
{
    static int value = [] {
        QSettings settings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
        bool ok = false;
        const int v = settings.value(QStringLiteral("Harita/AzamiBeklemeMs")).toInt(&ok);
        return ok && v > 0 ? v : 30000;
    }();
    return value;
}

void dispatchBlocking()
{
    // A wait inside the handler of a posted event (a page message) would not see the
    // events posted behind that one until something new is posted: the web engine posts
    // its pending work once and waits for it to run, so the page's answers would never
    // come. They are sent here before blocking.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
}

void dispatchFor(int ms)
{
    // A timer is an event too: it wakes the blocking wait when nothing else comes.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(std::max(0, ms));
    dispatchBlocking();
}

} // namespace

int MaxWaitMs()
{
    return maxWait();
}

void SetMaxWaitMs(int ms)
{
    maxWait() = std::max(1, ms);
}

void ProcessNextMessage()
{
    dispatchFor(50);
}

void WaitWithMessages(int ms)
{
    QElapsedTimer clock;
    clock.start();
    const int limit = std::min(ms, MaxWaitMs());
    while (clock.elapsed() < limit)
        dispatchFor(int(limit - clock.elapsed()));
}

bool WaitUntil(const std::function<bool()> &done, int limitMs)
{
    if (done())
        return true;
    const int limit = limitMs < 0 ? MaxWaitMs() : std::min(limitMs, MaxWaitMs());
    QElapsedTimer clock;
    clock.start();
    // One timer for the whole wait: it wakes the blocking dispatch when nothing comes.
    QTimer wake;
    wake.start(std::max(1, std::min(limit, 50)));
    while (!done()) {
        if (clock.elapsed() >= limit)
            return done();
        dispatchBlocking();
    }
    return true;
}

} // namespace TGMWaits

void TPreciseTimer::Start()
{
    fClock.start();
    fElapsed = 0;
    fStart = fClock.elapsed();
}

void TPreciseTimer::Pause()
{
    const qint64 now = fClock.isValid() ? fClock.elapsed() : 0;
    fElapsed += quint32(now - fStart);
    fStart = now;
}

void TPreciseTimer::Continue()
{
    fStart = fClock.isValid() ? fClock.elapsed() : 0;
}
