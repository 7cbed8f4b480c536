// Host-side cost of the overlay collections: building the page-build statements for
// 10 000 custom-icon markers and 1 000 eight-vertex polygons, and EndUpdate re-creating
// 1 000 changed markers. The owner only counts the statement text, so these figures are
// the component's own share; the page's share is measured with the browser.
#include "bench/support/Figures.h"
#include "map/TGMFunctions.h"
#include "map/overlays/TMapOverlays.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

class CountingOwner : public TOverlayOwner
{
public:
    bool Ready = false;
    qint64 Characters = 0;
    int Next = 0;

    bool MapReady() const override { return Ready; }
    void ExecJScript(const QString &script) override { Characters += script.size(); }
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

// Draws names as the map component does: a random number after the prefix, drawn again
// while any item of any collection bears it.
class NamingOwner : public CountingOwner
{
public:
    TMapOverlays *Overlays = nullptr;
    QString NewItemName(const QString &prefix) override
    {
        return NewScriptName(
            prefix, [this](const QString &name) { return Overlays && Overlays->NameTaken(name); });
    }
};

void Fill(TMapOverlays &overlays, int markers, int polygons)
{
    for (int i = 0; i < markers; ++i) {
        TMarker *m = overlays.Markers().Add();
        m->SetLatitude(36 + (i % 100) * 0.05);
        m->SetLongitude(26 + (i / 100) * 0.15);
        m->SetHint(QStringLiteral("Nokta %1").arg(i));
        m->Icon().SetIconType(itCustom);
        m->Icon().SetImageURL(QStringLiteral("http://127.0.0.1:5000/icons/pin%1.png").arg(i % 20));
        m->SetShow(true);
    }
    for (int i = 0; i < polygons; ++i) {
        TPolygon *p = overlays.Polygons().Add();
        for (int k = 0; k < 8; ++k)
            p->Vertexs().Add(36 + (i % 40) * 0.1 + (k % 2) * 0.02, 26 + (i / 40) * 0.1 + k * 0.01);
        p->SetShow(true);
    }
}

} // namespace

int main()
{
    std::vector<double> build, endUpdate;
    qint64 characters = 0;
    for (int run = 0; run < 5; ++run) {
        CountingOwner owner;
        TMapOverlays overlays(&owner);
        Fill(overlays, 10000, 1000);
        QElapsedTimer t;
        t.start();
        const QStringList statements = overlays.CreationStatements();
        build.push_back(t.nsecsElapsed() / 1e6);
        characters = 0;
        for (const QString &s : statements)
            characters += s.size();

        CountingOwner readyOwner;
        TMapOverlays ready(&readyOwner);
        Fill(ready, 1000, 0);
        readyOwner.Ready = true;
        ready.Markers().BeginUpdate();
        for (int i = 0; i < 1000; ++i)
            ready.Markers().Items(i)->SetLatitude(40 + i * 0.001);
        t.restart();
        ready.Markers().EndUpdate();
        endUpdate.push_back(t.nsecsElapsed() / 1e6);
    }
    // Adding 10 000 markers whose names are checked against every item.
    std::vector<double> naming;
    for (int run = 0; run < 3; ++run) {
        NamingOwner owner;
        TMapOverlays overlays(&owner);
        owner.Overlays = &overlays;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 10000; ++i)
            overlays.Markers().Add();
        naming.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures::print("build_statements_10k_markers_host_ms", Figures::median(build), "ms");
    Figures::print("add_10k_named_markers_host_ms", Figures::median(naming), "ms");
    Figures::print("build_statements_10k_markers_size_mb", characters / 1e6, "MB");
    Figures::print("endupdate_1k_markers_host_ms", Figures::median(endUpdate), "ms");
    return 0;
}
