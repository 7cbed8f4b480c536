// The whole path of a point and of a region in the real page (Chromium, offscreen), driven
// with real mouse input as a user would: click the map, add a point from a gallery, see its
// picture drawn there, drag it, find the new place in the database file, click it and see
// the ring; add a square region, select it with a click, drag a corner handle.
#include "app/TF_Kolvetra.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaIslemleri.h"
#include "map/TGMWaits.h"
#include "map/TScriptHost.h"
#include "map/overlays/TCircle.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkers.h"
#include "map/overlays/TPoly.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/app/TarayiciTest.h"

#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Kolvetra;

namespace {

class NoktalarBrowser : public TarayiciTest
{
};

TEST_F(NoktalarBrowser, AddDragAndSelectAPointInThePage)
{
    ac();

    // A click on the map remembers the place.
    const QPoint tik(w->Harita->width() / 2 + 40, w->Harita->height() / 2 + 60);
    ASSERT_TRUE(tikla(tik, [] { return SonEnlem != 0; })) << "the click arrived";
    const QPoint yer = pixel(SonEnlem, SonBoylam);
    EXPECT_LE((yer - tik).manhattanLength(), 2);
    const QRect pin(yer.x() - 11, yer.y() - 35, 22, 35); // anchored at its bottom centre
    const int once = reds(view(), pin);

    // "Kırmızı Yuvarlak" of the gallery "Yuvarlak Ekleme".
    w->Serit->item(QStringLiteral("A_YuvarlakKareEkleme"))->clickImage(1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(w->Harita->Markers()->Count(), 1);
    TMarker *m = w->Harita->Markers()->Items(0);
    const bool drawn = QTest::qWaitFor([&] { return reds(view(), pin) > once + 40; }, 5000);
    if (!qEnvironmentVariableIsEmpty("KOLVETRA_TEST_SHOTS"))
        view().save(qEnvironmentVariable("KOLVETRA_TEST_SHOTS") + "/after_add.png");
    EXPECT_TRUE(drawn) << "the red pin is drawn above the clicked place " << yer.x() << ","
                       << yer.y() << " reds " << reds(view(), pin) << " before " << once;
    EXPECT_EQ(kurulum.deger("select iconcustomimage from noktalar").toString(), HazirIkonAdresi(1));

    // Dragged by its picture 60 pixels to the right and 30 down.
    const QPoint tut(yer.x(), yer.y() - 15);
    surukle(tut, QPoint(60, 30));
    const double eskiEnlem = SonEnlem;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kurulum.deger("select latitude from noktalar").toDouble() != eskiEnlem; },
        5000))
        << "the drop reached the database";
    EXPECT_LE((pixel(m->Latitude(), m->Longitude()) - (yer + QPoint(60, 30))).manhattanLength(), 3);
    EXPECT_DOUBLE_EQ(kurulum.deger("select latitude from noktalar").toDouble(), m->Latitude());
    EXPECT_DOUBLE_EQ(kurulum.deger("select longitude from noktalar").toDouble(), m->Longitude());

    // A click on it selects it: the ribbon follows and the ring is drawn in the page.
    QTest::qWait(400);
    w->HaritaSec(w->Harita, 0, 0); // nothing selected
    const QPoint yeni = pixel(m->Latitude(), m->Longitude());
    ASSERT_TRUE(tikla(QPoint(yeni.x(), yeni.y() - 15), [&] {
        return w->Serit->item(QStringLiteral("A_NoktaSil"))->isEnabled();
    })) << "the marker click selected the point";
    EXPECT_EQ(w->Serit->activeTab()->objectName(), QStringLiteral("rt_noktalar"));
    ASSERT_EQ(w->Harita->Circles()->Count(), 1);
    const QString ring = w->Harita->Circles()->Items(0)->Name();
    EXPECT_EQ(evaluate(ring + QStringLiteral(".isHidden()")), QStringLiteral("false"));
    EXPECT_EQ(evaluate(QStringLiteral("%1.getVertexCount()").arg(ring)).toInt() >= 48, true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A region in the page: a "Kare" after a map click, a click on it selects it (and is no map
// click, which would clear the selection), a corner handle dragged with the mouse moves the
// corner in the database file and in the page.
TEST_F(NoktalarBrowser, CreateSelectAndReshapeARegionInThePage)
{
    ac();
    const QPoint tik(w->Harita->width() / 2, w->Harita->height() / 2 - 60);
    ASSERT_TRUE(tikla(tik, [] { return SonEnlem != 0; })) << "the click arrived";
    w->Serit->item(QStringLiteral("A_Kare"))->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(w->Harita->Polygons()->Count(), 1);
    const QString kare = w->Harita->Polygons()->Items(0)->Name();
    // Four corners, the ring closed by the first one again.
    EXPECT_EQ(evaluate(kare + QStringLiteral(".getVertexCount()")), QStringLiteral("5"));

    // Inside the square (its corners run west and south of the click).
    const QPoint ic = (pixel(SonEnlem - 0.005, SonBoylam - 0.005));
    QTest::qWait(400);
    auto sil = w->Serit->item(QStringLiteral("A_BolgeSil"));
    ASSERT_TRUE(tikla(ic, [&] { return sil->isEnabled(); })) << "selected";
    QTest::qWait(500);
    EXPECT_TRUE(sil->isEnabled()) << "the click on the region was no click on the map";
    EXPECT_EQ(w->Serit->activeTab()->objectName(), QStringLiteral("rt_bolgeler"));

    // The handle of the first corner (the clicked place): its post's ball is above the foot.
    const QPoint kose = pixel(SonEnlem, SonBoylam);
    surukle(kose - QPoint(0, 32), QPoint(40, -30));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return kurulum.deger("select enlem from bolgenoktalar order by id limit 1").toDouble()
                   > SonEnlem;
        },
        5000))
        << "the moved corner reached the database";
    const double enlem
        = kurulum.deger("select enlem from bolgenoktalar order by id limit 1").toDouble();
    const double boylam
        = kurulum.deger("select boylam from bolgenoktalar order by id limit 1").toDouble();
    EXPECT_LE((pixel(enlem, boylam) - (kose + QPoint(40, -30))).manhattanLength(), 3);
    const QStringList tepe = evaluate(kare + QStringLiteral(".getVertex(0).lat() + ',' + ") + kare
                                      + QStringLiteral(".getVertex(0).lng()"))
                                 .split(u',');
    ASSERT_EQ(tepe.size(), 2);
    EXPECT_NEAR(tepe[0].toDouble(), enlem, 1e-9);
    EXPECT_NEAR(tepe[1].toDouble(), boylam, 1e-9);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
