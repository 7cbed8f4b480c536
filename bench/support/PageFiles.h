// What the benchmarks that drive a real page share: running a script in the page and
// waiting for its result, and serving the page modules from the source tree on loopback.
#pragma once

#include <QString>
#include <QVariant>

class QTcpServer;
class QWebEnginePage;

namespace PageFiles {

// The result of `script` run in `page`, waited for in slices of `sliceMs` (an invalid
// value after `timeoutMs`).
QVariant Eval(QWebEnginePage *page, const QString &script, int timeoutMs, int sliceMs);

// Serves "/page.html" from `pageFile` (below the repository root), "/js/vendor/<package>/…"
// from the package's dist folder in node_modules, "/scripts/…" from map/scripts, the
// basemap's "/data/…" from the world atlas package and everything else from
// platform/mapservice (a missing file is "404 Not Found"); false when no loopback port can
// be had.
bool Serve(QTcpServer &server, const QString &pageFile);

} // namespace PageFiles
