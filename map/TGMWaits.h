// The waits of the map component: nested event loops that keep the window alive while
// an operation waits for the page. Every wait is bounded: a page that never answers
// ends the wait after at most MaxWaitMs() milliseconds (setting "Harita/AzamiBeklemeMs",
// 30 000 by default), so it can never hang the application.
#pragma once

#include <QElapsedTimer>
#include <functional>

namespace TGMWaits {

// Upper bound of every wait, in milliseconds.
int MaxWaitMs();
// Changes the bound for this process (tests use short bounds).
void SetMaxWaitMs(int ms);

// Waits for the next event of the thread and dispatches it; returns after at most
// 50 ms even when nothing arrives.
void ProcessNextMessage();
// Dispatches events for `ms` milliseconds.
void WaitWithMessages(int ms);
// Dispatches events until `done` is true or `limitMs` (bounded by MaxWaitMs; negative =
// MaxWaitMs) has passed. Returns `done()`.
bool WaitUntil(const std::function<bool()> &done, int limitMs = -1);

} // namespace TGMWaits

// Stopwatch of the time spent outside message processing: Pause before dispatching,
// Continue after.
class TPreciseTimer
{
public:
    void Start();
    void Pause();
    void Continue();
    void Stop() { Pause(); }
    quint32 ElapsedMS() const { return fElapsed; }

private:
    QElapsedTimer fClock;
    qint64 fStart = 0;
    quint32 fElapsed = 0;
};
