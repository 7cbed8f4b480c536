// Waiting in the application benchmarks as the running program waits: in its event loop.
#pragma once

#include <functional>

class TGoMaps;

namespace AppWaits {

// Runs the event loop as the application's own loop does (blocking until something comes)
// until `done` holds or `ms` have passed; whether `done` holds. QTest::qWaitFor naps 10 ms
// between its passes, which the application's loop never does: the web engine's work for
// the page, which runs in this loop, then waits behind those naps.
bool waitFor(const std::function<bool()> &done, int ms);

// Waits until the page has drawn the next frame after everything sent so far (a timer set
// in the frame's callback runs once that frame is painted).
bool frameDrawn(TGoMaps *map);

} // namespace AppWaits
