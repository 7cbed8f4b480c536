// A route plan through stored points in the real page (Chromium, offscreen) with the
// embedded service's offline estimate: the route is drawn at start, its step list fills the
// route report's table with distances that add up to the route's total, and a stop added in
// the record window redraws it through the new point.
#include "app/TF_Kolvetra.h"
#include "features/NoktaIslemleri.h"
#include "features/TF_Kayit_Tarifler.h"
#include "features/TarifIslemleri.h"
#include "features/TarifSiralamaPenceresi.h"
#include "map/TGMWaits.h"
#include "map/directions/TDirections.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Kolvetra;

namespace {

class TariflerBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        KayitlarYuklendi = false;
        SeciliTarif = 0;
        Platform::ErrorHandler::setPresenter([this](const QString &m) { errors << m; });
        Ui::TaskDialog::setAnswerer([this](Ui::TaskDialog &d) { errors << d.instruction(); });
        ASSERT_TRUE(kurulum.olustur());
    }
    void TearDown() override
    {
        if (veri)
            veri->SetHarita(nullptr);
        kayit.reset();
        veri.reset();
        kopru.reset();
        w.reset();
        KayitlarYuklendi = false;
        Ui::TaskDialog::setAnswerer({});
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

    QTemporaryDir settingsDir;
    KurulumVeritabani kurulum;
    std::unique_ptr<TF_Kolvetra> w;
    std::unique_ptr<TD_Kolvetra_Veri> veri;
    std::unique_ptr<HaritaKoprusuOverlays> kopru;
    std::unique_ptr<TF_Kayit_Tarifler> kayit;
    QStringList errors;
};

TEST_F(TariflerBrowser, APlanThroughStoredPointsIsDrawnListedAndRedrawnAfterANewStop)
{
    kurulum.calistir(
        {"insert into noktalar (id, latitude, longitude, show, caption) values "
         "(1, 37.87, 32.48, 1, 'Konya'), (2, 37.95, 32.60, 1, 'Kent'), "
         "(3, 37.80, 32.70, 1, 'Köy'), (4, 37.70, 32.55, 1, 'Ova')",
         "insert into yolplanlari (id, tanimi, cizgirengi, cizgikalinligi, gorunurluk, tipi, "
         "cizgisaydamlik) values (1, 'Tur', 255, 5, 1, 1, 1)",
         "insert into yolplaninokta (planid, noktaid, sira) values (1, 1, 1), (1, 2, 2), (1, 3, "
         "3)"});
    w = std::make_unique<TF_Kolvetra>(kurulum.klasor());
    w->Harita->OnFlySettleMs = 0;
    veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
    kopru = std::make_unique<HaritaKoprusuOverlays>(w->Harita->Overlays(), w->Harita->Directions(),
                                                    *veri);
    veri->SetHarita(kopru.get());
    veri->DataModuleCreate();
    w->Noktalar->VeriBagla(veri.get());
    w->Tarifler->VeriBagla(veri.get());
    w->resize(1000, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Platform::ErrorHandler::run([&] { w->FormAktif(); });
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(TGoMaps::IsMapReady());
    ASSERT_EQ(w->Harita->Directions()->Count(), 1);
    TDirection *d = w->Harita->Directions()->Items(0);
    const QString ad = d->Name();

    // Three stops: two legs, three waypoints, and the line drawn in the page.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return d->WaypointCount() == 3 && !d->RouteUpgrading(); }, 15000))
        << "the route was delivered";
    EXPECT_EQ(evaluate(ad + QStringLiteral(".getNumRoutes()")), QStringLiteral("2"));
    EXPECT_GT(evaluate(ad + QStringLiteral("pl.getVertexCount()")).toInt(), 2);

    // The step list: the distances of its rows add up to the route's total (each text is
    // rounded, to 1 m below a kilometre and to 100 m above).
    w->Tarifler->YolPlaniHazirla();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const MemoryTable &t = w->Tarifler->Q_Guzergah;
    ASSERT_GT(t.rowCount(), 1);
    double toplam = 0;
    for (int i = 0; i < t.rowCount(); ++i) {
        EXPECT_FALSE(t.value(i, 0).toString().isEmpty()) << i;
        EXPECT_EQ(t.value(i, 2).toInt(), i + 1);
        toplam += t.value(i, 1).toDouble();
    }
    const double rota = evaluate(ad + QStringLiteral(".getDistance().meters")).toDouble() / 1000;
    ASSERT_GT(rota, 5);
    EXPECT_NEAR(toplam, rota, 0.05 * t.rowCount() + 0.001);
    EXPECT_EQ(w->Tarifler->YolPlaniBasligi, QStringLiteral("Tur Yol Planı İçin Güzergah Bilgisi"));

    // A stop posted in the record window redraws the route through the new point.
    kayit = std::make_unique<TF_Kayit_Tarifler>(w.get());
    kayit->VeriBagla(veri.get());
    Ui::DataLink *s = kayit->S_YolPlaniNokta;
    ASSERT_TRUE(s->insert());
    ASSERT_TRUE(s->setFieldValue("noktaid", 4));
    ASSERT_TRUE(s->setFieldValue("sira", 4));
    ASSERT_TRUE(s->post());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return d->WaypointCount() == 4 && !d->RouteUpgrading(); }, 15000))
        << "the new route was delivered";
    EXPECT_EQ(evaluate(ad + QStringLiteral(".getNumRoutes()")), QStringLiteral("3"));
    const QStringList son
        = evaluate(ad + QStringLiteral(".getRoute(2).getEndLatLng().toUrlValue()"))
              .split(QLatin1Char(','));
    ASSERT_EQ(son.size(), 2);
    EXPECT_NEAR(son[0].toDouble(), 37.70, 1e-3);
    EXPECT_NEAR(son[1].toDouble(), 32.55, 1e-3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The optimiser's distances come from the page: its question shows the route's real
    // totals (the stops are in a good order already or not; either way they are not 0).
    QString soru;
    Ui::TaskDialog::setAnswerer([&](Ui::TaskDialog &dialog) {
        soru = dialog.content();
        dialog.reject();
    });
    Platform::ErrorHandler::run([&] { w->Tarifler->A_TarifIyilestirClick(); });
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_FALSE(soru.isEmpty()) << "the question was asked";
    EXPECT_FALSE(
        soru.contains(QStringLiteral("Şimdiki sıra: ") + TarifSiralamaPenceresi::MesafeYazisi(0)))
        << soru.toStdString();
    EXPECT_EQ(kurulum.deger("select group_concat(sira) from yolplaninokta order by id").toString(),
              QStringLiteral("1,2,3,4"));
}

} // namespace
