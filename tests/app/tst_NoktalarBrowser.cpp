// The whole path of a point in the real page (Chromium, offscreen), driven with real mouse
// input as a user would: click the map, add a point from a gallery, see its picture drawn
// there, drag it, find the new place in the database file, click it and see the ring.
#include "app/TF_Kolvetra.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaIslemleri.h"
#include "map/TGMWaits.h"
#include "map/TScriptHost.h"
#include "map/overlays/TCircle.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkers.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"

#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Kolvetra;

namespace {

class NoktalarBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // A map service of this process alone, on a port nobody else uses now: the page and
        // the pictures come from this build, not from another program on the usual port.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
            .setValue(QStringLiteral("Harita/ServisPortu"), probe.serverPort());
        probe.close();
        KayitlarYuklendi = false;
        SonEnlem = SonBoylam = 0;
        Platform::ErrorHandler::setPresenter([this](const QString &m) { errors << m; });
        ASSERT_TRUE(kurulum.olustur());
    }
    void TearDown() override
    {
        if (veri)
            veri->SetHarita(nullptr);
        veri.reset();
        kopru.reset();
        w.reset();
        KayitlarYuklendi = false;
        Platform::ErrorHandler::setPresenter({});
    }

    // Evaluates an expression in the page; its text comes back as a script error report.
    QString evaluate(const QString &expression)
    {
        QString answer;
        auto c = QObject::connect(
            w->Harita, &TGoMaps::OnJavascriptError, w->Harita,
            [&](QObject *, const QString &e, const QString &, const QString &) { answer = e; });
        w->Harita->ExecJScript(QStringLiteral("external.DecodeJScript('javascript', 'error', "
                                              "String(")
                               + expression + QStringLiteral("), '', '', '');"));
        QObject::disconnect(c);
        return answer;
    }

    // The widget that takes the page's mouse input, and a place of the map in its pixels.
    QWidget *input() const
    {
        QWidget *view = w->Harita->ScriptHost()->Widget();
        return view->focusProxy() ? view->focusProxy() : view;
    }
    QPoint pixel(double lat, double lng)
    {
        const QStringList xy
            = evaluate(QStringLiteral("(function(){var p = map.fromLatLngToContainerPixel(new "
                                      "GLatLng(%1, %2)); return Math.round(p.x) + ',' + "
                                      "Math.round(p.y);})()")
                           .arg(lat, 0, 'g', 15)
                           .arg(lng, 0, 'g', 15))
                  .split(u',');
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
    }
    QImage view() { return w->Harita->GetMapScreenshot(); }

    QTemporaryDir settingsDir;
    KurulumVeritabani kurulum;
    std::unique_ptr<TF_Kolvetra> w;
    std::unique_ptr<TD_Kolvetra_Veri> veri;
    std::unique_ptr<HaritaKoprusuOverlays> kopru;
    QStringList errors;
};

// Pixels whose colour is clearly red (the "Kırmızı Yuvarlak" pin) in a rectangle.
int reds(const QImage &image, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 170 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

TEST_F(NoktalarBrowser, AddDragAndSelectAPointInThePage)
{
    w = std::make_unique<TF_Kolvetra>(kurulum.klasor());
    w->Harita->OnFlySettleMs = 0;
    veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
    kopru = std::make_unique<HaritaKoprusuOverlays>(w->Harita->Overlays(), w->Harita->Directions(),
                                                    *veri);
    veri->SetHarita(kopru.get());
    veri->DataModuleCreate();
    w->Noktalar->VeriBagla(veri.get());
    w->resize(1000, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Platform::ErrorHandler::run([&] { w->FormAktif(); });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(TGoMaps::IsMapReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Harita->width() > 100; }, 5000));
    QTest::qWait(300); // the first basemap frame

    // A click on the map remembers the place.
    const QPoint tik(w->Harita->width() / 2 + 40, w->Harita->height() / 2 + 60);
    QTest::mouseClick(input(), Qt::LeftButton, {}, tik);
    ASSERT_TRUE(QTest::qWaitFor([] { return SonEnlem != 0; }, 5000)) << "the click arrived";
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
    QTest::mousePress(input(), Qt::LeftButton, {}, tut);
    for (int i = 1; i <= 6; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(tut + QPoint(10 * i, 5 * i)),
                         input()->mapToGlobal(QPointF(tut + QPoint(10 * i, 5 * i))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input(), &move);
        QTest::qWait(20);
    }
    QTest::mouseRelease(input(), Qt::LeftButton, {}, tut + QPoint(60, 30));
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
    QTest::mouseClick(input(), Qt::LeftButton, {}, QPoint(yeni.x(), yeni.y() - 15));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->Serit->item(QStringLiteral("A_NoktaSil"))->isEnabled(); }, 5000))
        << "the marker click selected the point";
    EXPECT_EQ(w->Serit->activeTab()->objectName(), QStringLiteral("rt_noktalar"));
    ASSERT_EQ(w->Harita->Circles()->Count(), 1);
    const QString ring = w->Harita->Circles()->Items(0)->Name();
    EXPECT_EQ(evaluate(ring + QStringLiteral(".isHidden()")), QStringLiteral("false"));
    EXPECT_EQ(evaluate(QStringLiteral("%1.getVertexCount()").arg(ring)).toInt() >= 48, true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
