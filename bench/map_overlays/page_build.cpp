// The page's share of building many overlays, in Chromium: the statements of 10 000 shown
// custom-icon markers and 1 000 eight-vertex polygons, sent as the map host sends them, until
// the first frame drawn (and until the frame with the icons drawn), beside the same build
// with its parts sent as script string literals, and beside plain Leaflet adding the same
// markers (L.marker, image icons) and polygons in one script in the same engine, to its
// first frame; EndUpdate's
// statements for 1 000 changed markers; the frame rate while the map with all of them is
// panned; and one drawing of the 10 000 markers. The build figures are medians of several
// builds, each in a page of its own renderer process.
// The page modules are served from the source tree by a small loopback server.
#include "bench/support/Figures.h"
#include "bench/support/PageFiles.h"
#include "map/TScriptHostLibrary.h"
#include "map/TScriptLiteral.h"
#include "map/overlays/TMapOverlays.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

QVariant Eval(QWebEnginePage *page, const QString &script)
{
    return PageFiles::Eval(page, script, 120000, 20);
}

class NullOwner : public TOverlayOwner
{
public:
    bool Ready = false;
    QStringList Run;
    int Next = 0;
    bool MapReady() const override { return Ready; }
    void ExecJScript(const QString &script) override { Run << script; }
    QString NewItemName(const QString &prefix) override { return prefix + QString::number(Next++); }
    bool EarthView() const override { return false; }
    void WaitWithMessages(int) override {}
    void SetReturnStatus(int) override {}
    int ReturnStatus() const override { return 0; }
    double ReturnArea() const override { return 0; }
    TBounds ReturnBounds() const override { return {}; }
    void SetHoveredItem(const QString &) override {}
    void RaiseOverlayEvent(const TOverlayEvent &) override {}
};

// Milliseconds from the start of `body` to the first frame drawn after it.
QString Timed(const QString &body)
{
    return QStringLiteral("new Promise(done => { const t0 = performance.now(); ") + body
           + QStringLiteral(" requestAnimationFrame(() => requestAnimationFrame(() => "
                            "done(performance.now() - t0))); })");
}

// Processor seconds used so far by the web engine's processes started by this program
// (above all the renderer that runs the page): on a loaded machine the page's own work,
// where wall time also holds the waits for a processor.
double PageCpuSeconds()
{
    const auto statFields = [](qint64 pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return QList<QByteArray>();
        const QByteArray stat = f.readAll();
        // The fields after the parenthesised name: state, parent, …, utime (12), stime (13).
        return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    };
    const qint64 self = QCoreApplication::applicationPid();
    const double tick = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == self)
            continue;
        const QList<QByteArray> fields = statFields(pid);
        qint64 up = fields.value(1).toLongLong();
        for (int depth = 0; up > 1 && up != self && depth < 8; ++depth)
            up = statFields(up).value(1).toLongLong();
        if (up == self)
            total += (fields.value(11).toDouble() + fields.value(12).toDouble()) / tick;
    }
    return total;
}

// Milliseconds from the first statement run to the first frame drawn after the last, and
// to the first frame drawn with every marker icon loaded (and so drawn). The statements
// reach the page as the map host sends them: in numbered bundles of 1 000, one web
// channel message each, all but the last saying that more follow, run by the host's own
// page runner (the channel's published object is the benchmark's).
struct BuildTimes
{
    double FirstFrame = -1;
    double IconsDrawn = -1;
    double InRunner = -1;  // time spent in the page runner itself
    double AfterLast = -1; // from the end of the last part to the first frame
    double HostMs = -1;    // time the host spent writing and sending the parts
    int Recognised = 0;    // statements the runner carried out without reading them
};

// The map host's page side, as the host installs it in every document: the web channel
// script and the page runner, with this object published as `external`: it answers at
// once, keeps the first failed statement's error, and sends parts as the host does.
// KOLVETRA_BENCH_PAGE_RUNNER names another version of the runner file to compare with.
class BenchExternal : public QObject
{
    Q_OBJECT
public:
    QString Failed;
    bool Greeted = false;
    Q_INVOKABLE void DecodeJScript(const QVariant &, const QVariant &, const QVariant &,
                                   const QVariant &, const QVariant &, const QVariant &)
    {}
    Q_INVOKABLE void Hello(const QString &) { Greeted = true; }
    Q_INVOKABLE QVariant Invoke(const QString &, const QVariantList &) { return {}; }
    Q_INVOKABLE void Answer(int, const QString &, const QString &) {}
    Q_INVOKABLE void ScriptDone(int n, const QString &error)
    {
        if (Failed.isEmpty())
            Failed = QStringLiteral("%1: %2").arg(n).arg(error);
    }
signals:
    void Statements(int first, const QStringList &codes, bool more, int part);
};

void InstallRunner(QWebEnginePage *page, QWebChannel *channel)
{
    const QString path
        = qEnvironmentVariable("KOLVETRA_BENCH_PAGE_RUNNER",
                               QStringLiteral(KOLVETRA_SOURCE_DIR "/map/scripts/external.js"));
    QFile file(path);
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly) || !channelScript.open(QIODevice::ReadOnly))
        qFatal("the page runner %s or the web channel script is missing", qPrintable(path));
    QWebEngineScript runner;
    runner.setInjectionPoint(QWebEngineScript::DocumentCreation);
    runner.setWorldId(QWebEngineScript::MainWorld);
    runner.setRunsOnSubFrames(false);
    runner.setSourceCode(QString::fromUtf8(channelScript.readAll()) + QLatin1Char('\n')
                         + QString::fromUtf8(file.readAll()));
    page->scripts().insert(runner);
    page->setWebChannel(channel);
}

// With `literals` the parts go as the host sends them without the channel: as
// runJavaScript calls with the statements written as string literals.
BuildTimes RunStatements(QWebEnginePage *page, BenchExternal &external,
                         const QStringList &statements, bool literals = false)
{
    Eval(page,
         QStringLiteral(
             "window.__t = -1; window.__ti = -1; window.__t0 = -1;"
             "window.__inRunner = 0;"
             "if (!window.__run) { window.__run = window.__kolvetraRun;"
             "window.__kolvetraRun = (first, codes, sync, more, part) => { if (window.__t0 < 0) "
             "window.__t0 = performance.now(); const r0 = performance.now(); const r = "
             "window.__run(first, codes, sync, more, part); window.__inRunner += "
             "performance.now() - r0; if (!more) { window.__tEnd = performance.now() - window.__t0;"
             " window.__drawn(); } return r; }; }"
             "window.__icons = () => { const c = map._kvMarkers; const loading = c && "
             "Array.from(c._markers).some(m => !m._image.ready && !m._image.failed);"
             "if (loading) { requestAnimationFrame(window.__icons); return; }"
             "requestAnimationFrame(() => requestAnimationFrame(() => { window.__ti = "
             "performance.now() - window.__t0; })); };"
             "window.__drawn = () => requestAnimationFrame(() => requestAnimationFrame(() "
             "=> { window.__t = performance.now() - window.__t0; window.__icons(); }));"));
    external.Failed.clear();
    constexpr int bundle = 1000;
    // Parts are numbered on from one run to the next, as the host numbers them.
    static int part = 0;
    // The host's share: writing the parts and handing them to the engine.
    QElapsedTimer hostClock;
    qint64 hostNs = 0;
    for (qsizetype first = 0; first < statements.size(); first += bundle) {
        hostClock.start();
        const QStringList codes = statements.mid(first, bundle);
        // Every part but the last says that more follow, as the host's parts cut by size do.
        const bool last = first + bundle >= statements.size();
        ++part;
        if (literals) {
            page->runJavaScript(QStringLiteral("window.__kolvetraRun(%1, ").arg(first + 1)
                                + TScriptLiteral::Array(codes)
                                + QStringLiteral(", false, %1, %2);")
                                      .arg(last ? QStringLiteral("false") : QStringLiteral("true"))
                                      .arg(part));
        } else {
            emit external.Statements(int(first + 1), codes, !last, part);
        }
        hostNs += hostClock.nsecsElapsed();
    }
    QElapsedTimer t;
    t.start();
    BuildTimes times;
    times.HostMs = hostNs / 1e6;
    while (times.IconsDrawn < 0 && t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        times.IconsDrawn = Eval(page, QStringLiteral("window.__ti")).toDouble();
    }
    times.FirstFrame = Eval(page, QStringLiteral("window.__t")).toDouble();
    times.InRunner = Eval(page, QStringLiteral("window.__inRunner")).toDouble();
    times.AfterLast = times.FirstFrame - Eval(page, QStringLiteral("window.__tEnd")).toDouble();
    times.Recognised
        = Eval(page, QStringLiteral("window.__kolvetraRecognised ? __kolvetraRecognised() : 0"))
              .toInt();
    if (!external.Failed.isEmpty())
        qWarning("a statement failed: %s", qPrintable(external.Failed));
    return times;
}

double RunTimed(QWebEnginePage *page, const QString &body)
{
    Eval(page, QStringLiteral("window.__t = -1; ") + Timed(body)
                   + QStringLiteral(".then(v => { window.__t = v; });"));
    QElapsedTimer t;
    t.start();
    double v = -1;
    while (v < 0 && t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        v = Eval(page, QStringLiteral("window.__t")).toDouble();
    }
    return v;
}

// Frames per second while the map is dragged across 60 frames of 4 pixels, as the page's
// own frame clock sees them (mouse events through the map's drag handler), or, with
// `redraw`, while it is moved by 4 pixels each frame without animation, so that every
// frame ends a move and redraws the canvases.
double PanFps(QWebEnginePage *page, bool redraw)
{
    const QString body
        = redraw ? QStringLiteral(
              "const lf = map._leaflet; let n = 0; const t0 = performance.now();"
              "const step = () => { if (n++ < 60) { lf.panBy([4, 0], {animate: false});"
              " requestAnimationFrame(step); } else { window.__fps = 60000 / "
              "(performance.now() - t0); } }; requestAnimationFrame(step);")
                 : QStringLiteral(
                     "const box = map.getContainer(); const r = box.getBoundingClientRect();"
                     "const x0 = r.left + r.width / 2, y0 = r.top + r.height / 2;"
                     "const fire = (type, x) => (document.elementFromPoint(x, y0) || "
                     "box).dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: "
                     "true, clientX: x, clientY: y0, button: 0, buttons: 1, view: window}));"
                     "const c0 = map._leaflet.getCenter().lng;"
                     "fire('mousedown', x0); let n = 0, t0 = 0;"
                     "const step = () => { if (n === 0) t0 = performance.now();"
                     "if (n++ < 60) { fire('mousemove', x0 + 4 * n);"
                     " requestAnimationFrame(step); } else { const fps = 60000 / "
                     "(performance.now() - t0); fire('mouseup', x0 + 240); "
                     "window.__fps = map._leaflet.getCenter().lng < c0 ? fps : 0; } };"
                     "requestAnimationFrame(step);");
    Eval(page, QStringLiteral("window.__fps = -1; (() => { ") + body + QStringLiteral(" })();"));
    QElapsedTimer t;
    t.start();
    double v = -1;
    while (v < 0 && t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        v = Eval(page, QStringLiteral("window.__fps")).toDouble();
    }
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    // As the map host does before it makes its page.
    TScriptHostLibrary::ReuseLargeBlocks();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTcpServer server;
    PageFiles::Serve(server, QStringLiteral("tests/fixtures/overlays/page.html"));
    // Declared before the view: a profile outlives its pages.
    std::unique_ptr<QWebEngineProfile> profile;
    QWebEngineView view;
    view.resize(1000, 700);
    view.show();
    QElapsedTimer wait;
    BenchExternal external;
    QWebChannel channel;
    channel.registerObject(QStringLiteral("external"), &external);
    // The page in a new private profile, and so in a renderer process of its own: the
    // engine keeps what it compiled (page modules, evaluated statements) per process, and a
    // build must not reuse an earlier build's work.
    const auto freshPage = [&] {
        auto next = std::make_unique<QWebEngineProfile>();
        auto *page = new QWebEnginePage(next.get(), &view);
        InstallRunner(page, &channel);
        external.Greeted = false;
        view.setPage(page); // the view deletes its old page
        profile = std::move(next);
        view.load(QUrl(QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.serverPort())));
        wait.restart();
        // Ready with the basemap drawn, as the map is when the host builds its overlays.
        while (
            !(external.Greeted
              && Eval(view.page(),
                      QStringLiteral("window.pageReady === true && window.basemapDrawn === true"))
                     .toBool())
            && wait.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (wait.elapsed() >= 60000)
            qWarning("the page or its basemap did not get ready");
    };
    freshPage();

    NullOwner owner;
    TMapOverlays overlays(&owner);
    for (int i = 0; i < 10000; ++i) {
        TMarker *m = overlays.Markers().Add();
        m->SetLatitude(-4 + (i % 100) * 0.08);
        m->SetLongitude(-6 + (i / 100) * 0.12);
        m->Icon().SetIconType(itCustom);
        m->Icon().SetImageURL(QStringLiteral("/js/vendor/leaflet/images/marker-icon.png"));
        m->SetShow(true);
    }
    for (int i = 0; i < 1000; ++i) {
        TPolygon *p = overlays.Polygons().Add();
        for (int k = 0; k < 8; ++k)
            p->Vertexs().Add(-4 + (i % 40) * 0.2 + (k % 2) * 0.05, -6 + (i / 40) * 0.5 + k * 0.03);
        p->SetShow(true);
    }
    const QStringList ours = overlays.CreationStatements();
    const QString plainBody
        = QStringLiteral("const lf = map._leaflet; const icon = window.__plainIcon;"
                         "for (let i = 0; i < 10000; i++) window.__Lmarker([-4 + (i % 100) * 0.08, "
                         "-6 + Math.floor(i / 100) * 0.12], {icon}).addTo(lf);"
                         "const r = window.__Lcanvas; for (let i = 0; i < 1000; i++) { const pts = "
                         "[]; for (let k = 0; k < 8; k++) "
                         "pts.push([-4 + (i % 40) * 0.2 + (k % 2) * 0.05, -6 + Math.floor(i / 40) "
                         "* 0.5 + k * 0.03]); "
                         "window.__Lpolygon(pts, {renderer: r}).addTo(lf); }");
    const QString importLeaflet
        = QStringLiteral(
              "import('http://127.0.0.1:%1/js/vendor.js').then(m => { const L = m.default; "
              "window.__Lmarker = L.marker; "
              "window.__Lpolygon = L.polygon; window.__Lcanvas = L.canvas(); "
              "window.__plainIcon = L.icon({iconUrl: '/js/vendor/leaflet/images/marker-icon.png', "
              "iconSize: [20, 32], iconAnchor: [10, 32]}); window.__L = true; });")
              .arg(server.serverPort());
    const auto waitLeaflet = [&] {
        wait.restart();
        while (!Eval(view.page(), QStringLiteral("window.__L === true")).toBool()
               && wait.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    Eval(view.page(), importLeaflet);
    waitLeaflet();

    // Each build runs in a fresh page of a new renderer process; the figures are the
    // medians of KOLVETRA_BENCH_BUILDS builds of each (3 by default). The three kinds take
    // turns, so that a change in the machine's speed during the run weighs on all of them.
    const int asked = qEnvironmentVariableIntValue("KOLVETRA_BENCH_BUILDS");
    const int builds = asked > 0 ? asked : 3;
    std::vector<double> plainRuns, plainCpuRuns, literalFirstFrame;
    std::vector<double> firstFrame, inRunner, afterLast, hostSend, iconsDrawn, buildCpuRuns;
    double plainPan = 0;
    int recognised = 0;
    for (int run = 0; run < builds; ++run) {
        if (run > 0) {
            freshPage();
            Eval(view.page(), importLeaflet);
            waitLeaflet();
        }
        const double plainCpu0 = PageCpuSeconds();
        plainRuns.push_back(RunTimed(view.page(), plainBody));
        plainCpuRuns.push_back(PageCpuSeconds() - plainCpu0);
        if (run + 1 == builds)
            plainPan = PanFps(view.page(), false);

        // The same build with the parts sent as script string literals.
        freshPage();
        literalFirstFrame.push_back(RunStatements(view.page(), external, ours, true).FirstFrame);

        freshPage();
        const double cpu0 = PageCpuSeconds();
        const BuildTimes build = RunStatements(view.page(), external, ours);
        buildCpuRuns.push_back(PageCpuSeconds() - cpu0);
        firstFrame.push_back(build.FirstFrame);
        inRunner.push_back(build.InRunner);
        afterLast.push_back(build.AfterLast);
        hostSend.push_back(build.HostMs);
        iconsDrawn.push_back(build.IconsDrawn);
        recognised = build.Recognised;
    }
    const double plain = Figures::median(plainRuns);
    const double plainCpu = Figures::median(plainCpuRuns);
    const double buildFirstFrame = Figures::median(firstFrame);
    const double buildCpu = Figures::median(buildCpuRuns);
    const double pan = PanFps(view.page(), false);
    const double panRedraw = PanFps(view.page(), true);
    // One drawing of every marker (the middle of five), as after each move of the map.
    const double redraw
        = Eval(
              view.page(),
              QStringLiteral("(() => { const c = map._kvMarkers; const t = []; for (let i = 0; "
                             "i < 5; i++) { const t0 = performance.now(); c._draw(); "
                             "t.push(performance.now() - t0); } return t.sort((a, b) => a - b)[2]; "
                             "})()"))
              .toDouble();

    // EndUpdate re-creating 1 000 changed markers (the first thousand of those above).
    NullOwner readyOwner;
    TMapOverlays ready(&readyOwner);
    for (int i = 0; i < 1000; ++i) {
        TMarker *m = ready.Markers().Add();
        m->SetName(overlays.Markers().Items(i)->Name());
        m->Icon().SetIconType(itCustom);
        m->Icon().SetImageURL(QStringLiteral("/js/vendor/leaflet/images/marker-icon.png"));
        m->SetShow(true);
    }
    readyOwner.Ready = true;
    ready.Markers().BeginUpdate();
    for (int i = 0; i < 1000; ++i)
        ready.Markers().Items(i)->SetLatitude(1 + i * 0.001);
    QElapsedTimer host;
    host.start();
    ready.Markers().EndUpdate();
    const double hostMs = host.nsecsElapsed() / 1e6;
    const double endCpu0 = PageCpuSeconds();
    const double end = RunStatements(view.page(), external, readyOwner.Run).IconsDrawn;
    const double endCpu = PageCpuSeconds() - endCpu0;

    // The same statements joined into one script in a fresh page (the way this benchmark
    // ran them before it sent them as the host does), to compare with earlier figures.
    freshPage();
    const double oneScript = RunTimed(
        view.page(), QStringLiteral("(0, eval)(")
                         + QString::fromUtf8(QJsonDocument(QJsonArray{ours.join(QLatin1Char('\n'))})
                                                 .toJson(QJsonDocument::Compact))
                         + QStringLiteral("[0]);"));

    Figures::print("build_10k_markers_s", buildFirstFrame / 1000, "s");
    Figures::print("build_10k_markers_fastest_s",
                   *std::min_element(firstFrame.begin(), firstFrame.end()) / 1000, "s");
    Figures::print("build_10k_markers_slowest_s",
                   *std::max_element(firstFrame.begin(), firstFrame.end()) / 1000, "s");
    Figures::print("build_10k_markers_one_script_s", oneScript / 1000, "s");
    Figures::print("build_10k_markers_literal_parts_s", Figures::median(literalFirstFrame) / 1000,
                   "s");
    Figures::print("build_10k_markers_in_runner_s", Figures::median(inRunner) / 1000, "s");
    Figures::print("build_10k_markers_after_last_part_ms", Figures::median(afterLast), "ms");
    Figures::print("build_10k_markers_host_send_ms", Figures::median(hostSend), "ms");
    Figures::print("build_10k_markers_icons_drawn_s", Figures::median(iconsDrawn) / 1000, "s");
    Figures::print("build_10k_markers_page_cpu_s", buildCpu, "s");
    Figures::print("build_10k_markers_statements_recognised", recognised, "");
    Figures::print("plain_leaflet_10k_markers_s", plain / 1000, "s");
    Figures::print("plain_leaflet_10k_markers_page_cpu_s", plainCpu, "s");
    Figures::print("build_vs_plain_leaflet_ratio", buildFirstFrame / plain, "");
    Figures::print("endupdate_1k_markers_ms", end + hostMs, "ms");
    Figures::print("endupdate_1k_markers_page_cpu_ms", endCpu * 1000, "ms");
    Figures::print("endupdate_1k_markers_host_ms", hostMs, "ms");
    Figures::print("pan_fps_10k_markers", pan, "fps");
    Figures::print("plain_leaflet_pan_fps_10k_markers", plainPan, "fps");
    Figures::print("pan_redraw_fps_10k_markers", panRedraw, "fps");
    Figures::print("redraw_10k_markers_ms", redraw, "ms");
    return 0;
}

#include "page_build.moc"
