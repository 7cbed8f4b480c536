// Save and load of a map-state file holding 10 000 markers (every field and icon setting
// stored), each the best of five runs, with the XML document's writing and parsing of the
// same file measured side by side as the floor the state file builds on.
#include "bench/support/Figures.h"
#include "map/TGoMaps.h"
#include "map/TScriptHost.h"
#include "map/overlays/TMapOverlays.h"
#include "map/state/TGMMapStatus.h"
#include "map/xml/TGMXml.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A host without a page: the benchmark measures the host side only.
class NoPage : public TScriptHost
{
public:
    // Each override is a no-op or returns an empty value (null widget, ready state 0, no load
    // failure, empty URL), so TGoMaps runs with no page behind it and every script it sends is
    // dropped.
    QWidget *Widget() override { return nullptr; }
    void ExecuteScript(const QString &) override {}
    void PostScript(const QString &) override {}
    void Flush() override {}
    void LoadPageText(const QString &, const QUrl &) override {}
    void Navigate(const QUrl &) override {}
    void Stop() override {}
    int ReadyState() const override { return 0; }
    bool LoadFailed() const override { return false; }
    QUrl Location() const override { return {}; }
};

struct Component
{
    // Members initialise in declaration order, so `map` is built before `status` is constructed
    // from `*map`; if the two fields were swapped, `status` would be built from a map that does
    // not exist yet.
    Component()
        : map(std::make_unique<TGoMaps>(nullptr, new NoPage))
        , status(*map)
    {}
    std::unique_ptr<TGoMaps> map;
    TGMMapStatus status;
};

double bestSeconds(int runs, const std::function<void()> &body)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map10k.xml"));

    Component source;
    TMarkers &markers = source.map->Overlays().Markers();
    for (int i = 0; i < 10000; ++i) {
        TMarker *m = markers.Add();
        // Latitude cycles through 500 steps and longitude moves one step per 500 markers, so the
        // 10 000 markers form a 500 × 20 grid; marker 501 gets 36.01234567, 26.04567891.
        m->SetLatitude(36 + (i % 500) * 0.01234567);
        m->SetLongitude(26 + (i / 500) * 0.04567891);
        // The text mixes markup, non-ASCII letters, an ampersand and apostrophes, so saving has
        // escaping to do and loading has to restore it.
        m->SetInfoWindowText(QStringLiteral("<b>Nokta %1</b> Çarşı & 'Meydan'").arg(i));
        m->SetShow(true);
        m->SetzIndex(i % 7);
        m->Icon().SetIconType(TIconType(i % 5));
        m->Icon().SetCaption(QStringLiteral("N%1").arg(i));
        // The largest product, 9999 × 97 = 969903, fits an int, and the modulo keeps every colour
        // within 24 bits.
        m->Icon().SetColor(i * 97 % 0xFFFFFF);
    }

    const double save = bestSeconds(5, [&] {
        if (!source.status.Save(path))
            qFatal("bench statefile: save failed: %s", qPrintable(source.status.LastError()));
    });
    // Every run builds a fresh Component, so each load starts from an empty map, and the
    // construction time is part of the figure.
    const double load = bestSeconds(5, [&] {
        Component target;
        if (!target.status.Load(path))
            qFatal("bench statefile: load failed: %s", qPrintable(target.status.LastError()));
        if (target.map->Overlays().Markers().Count() != 10000)
            qFatal("bench statefile: the load did not give 10 000 markers");
    });
    // The document is filled once, outside the timings, so only the file write and the parse are
    // measured; both use the same path the state file used.
    TGMXml document;
    source.status.Write(document);
    const double xmlWrite = bestSeconds(5, [&] { document.SaveToFile(path); });
    const double xmlParse = bestSeconds(5, [&] {
        TGMXml parsed;
        parsed.LoadFromFile(path);
    });

    Figures::print("statefile_save_10k_s", save, "s");
    Figures::print("statefile_load_10k_s", load, "s");
    Figures::print("statefile_xml_write_10k_s", xmlWrite, "s");
    Figures::print("statefile_xml_parse_10k_s", xmlParse, "s");
    // Size of whatever was last written at `path` (the XML writes come after the saves), in units
    // of 1e6 bytes.
    Figures::print("statefile_10k_size_mb", double(QFileInfo(path).size()) / 1e6, "MB");
    return 0;
}
