// Route plans as the user works with them, on the real main window (offscreen) with the
// recording script host and a real database file: the directions put on the map at start,
// adding, restyling, editing and deleting from the ribbon, the route rebuilt from the stops,
// the step list of the route report with its distance texts, the list and record windows,
// and the stop-order optimiser with its question, its cancel button and its one-transaction
// write.
#include "app/TF_Kolvetra.h"
#include "features/NoktaIslemleri.h"
#include "features/TF_Kayit_Tarifler.h"
#include "features/TF_YolPlanlari.h"
#include "features/TarifIslemleri.h"
#include "features/TarifSiralamaPenceresi.h"
#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/directions/TDirections.h"
#include "map/overlays/TMarkers.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbColorEdit.h"
#include "platform/ui/DbImageComboBox.h"
#include "platform/ui/DbNumberEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Kolvetra;

namespace {

// Ribbon commands that act on the current plan; the tests expect every one enabled while at least
// one plan row exists and every one disabled when the plan table is empty, including after its
// last row is deleted.
const QStringList TarifOgeleri = {"A_TarifBicimlendirme", "A_TarifDuzenle",   "A_TarifSil",
                                  "A_RootYazdir",         "A_RootMailGonder", "A_TarifIyilestir"};

// Builds the insert for one visible point with indexm 0; latitude and longitude are written with
// 'g' and 15 significant digits, so values such as 32.25 or 36.125 reach the database exactly as
// given and come back unchanged in the route texts.
QString nokta(int id, double lat, double lon, const QString &caption)
{
    return QStringLiteral("insert into noktalar (id, latitude, longitude, show, caption, indexm) "
                          "values (%1, %2, %3, 1, '%4', 0)")
        .arg(id)
        .arg(lat, 0, 'g', 15)
        .arg(lon, 0, 'g', 15)
        .arg(caption);
}

// Builds the insert for one plan; with the defaults it is a visible driving plan (tipi 1, where 0
// is walking) without markers, colour 255, opacity 0.75 and width 5.7; indexm is always stored as
// 42 so a test can see the application overwrite it with the plan's position.
QString plan(int id, const QString &tanimi, int tipi = 1, bool gorunur = true, bool isaret = false,
             int renk = 255, double saydam = 0.75, double kalinlik = 5.7)
{
    return QStringLiteral("insert into yolplanlari (id, tanimi, cizgirengi, cizgikalinligi, "
                          "isaretgoster, gorunurluk, tipi, indexm, cizgisaydamlik) values (%1, "
                          "'%2', %3, %4, %5, %6, %7, 42, %8)")
        .arg(id)
        .arg(tanimi)
        .arg(renk)
        .arg(kalinlik)
        .arg(isaret ? 1 : 0)
        .arg(gorunur ? 1 : 0)
        .arg(tipi)
        .arg(saydam);
}

// Builds the insert for one stop; id is left to the database, so stops get ids in insertion order,
// and that order breaks ties between equal sira values in the sira() query.
QString durak(int planid, int noktaid, int sira)
{
    return QStringLiteral("insert into yolplaninokta (planid, noktaid, sira) values (%1, %2, %3)")
        .arg(planid)
        .arg(noktaid)
        .arg(sira);
}

class TariflerTest : public ::testing::Test
{
protected:
    // Each test starts with its own settings folder, short waits, no plan selected, a freshly
    // created database and hooks that record errors and dialogs instead of showing them.
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        // User-scope settings are read and written in the temporary folder for the length of the
        // test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // A page that never answers ends its wait after 200 ms; the last test relies on this
        // bound, and TearDown restores 30000.
        TGMWaits::SetMaxWaitMs(200);
        // These are globals that outlive a test, so each test resets them before the window is
        // built.
        KayitlarYuklendi = false;
        SeciliTarif = 0;
        Platform::ErrorHandler::setPresenter([this](const QString &m) { errors << m; });
        // Every task dialog is recorded as "instruction|content"; only when a test sets cevap is a
        // button pressed, otherwise the answerer just records.
        Ui::TaskDialog::setAnswerer([this](Ui::TaskDialog &d) {
            dialogs << d.instruction() + QLatin1Char('|') + d.content();
            if (cevap)
                cevap(d);
        });
        ASSERT_TRUE(kurulum.olustur());
    }
    void TearDown() override
    {
        // The data module is detached from the map bridge first, so it holds no pointer to the
        // bridge while the objects below are released.
        if (veri)
            veri->SetHarita(nullptr);
        // The record and list windows are bound to the data module, so they are released before
        // it.
        kayit.reset();
        liste.reset();
        veri.reset();
        kopru.reset();
        w.reset();
        // The map-ready flag and the loaded flag are globals; clearing them keeps the next test
        // from starting with a map that looks ready.
        TGoMaps::MapReady = false;
        KayitlarYuklendi = false;
        TGMWaits::SetMaxWaitMs(30000);
        Ui::TaskDialog::setAnswerer({});
        Platform::ErrorHandler::setPresenter({});
        QLocale::setDefault(QLocale::c());
    }

    // The application as after its first activation: the stored rows on the map, the page
    // built (the recording host stands for it).
    void ac(const QStringList &satirlar = {})
    {
        // The rows go into the database before any window or query opens, so the data module reads
        // them on creation.
        kurulum.calistir(satirlar);
        host = new FakeScriptHost;
        w = std::make_unique<TF_Kolvetra>(kurulum.klasor(), nullptr, TGoMaps::RunTime, host);
        // A data module of its own on the same database folder, joined to the window's overlays
        // and directions through the bridge so posted records reach the map.
        veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
        kopru = std::make_unique<HaritaKoprusuOverlays>(w->Harita->Overlays(),
                                                        w->Harita->Directions(), *veri);
        veri->SetHarita(kopru.get());
        // Opens the queries; the windows are bound only after this, and the markers and plans are
        // built from the bound data.
        veri->DataModuleCreate();
        w->Noktalar->VeriBagla(veri.get());
        w->Tarifler->VeriBagla(veri.get());
        w->Noktalar->NoktalariOlustur();
        w->YolPlanlariniOlustur();
        KayitlarYuklendi = true;
        TGoMaps::MapReady = true;
        w->DurumDegisiklik(w->Harita, 1, 4);
        // Whatever the start sent is dropped, so sent() sees only what the test's own actions
        // send.
        host->statements.clear();
        host->onStatement = [this](const QString &s) { sayfa(s); };
    }

    // The page's route optimiser: stops are added by their coordinates and the matrices are
    // the distances between them along the latitude (1 m per 0.00001°) and a tenth of that in
    // seconds.
    void sayfa(const QString &s)
    {
        // Delivers a report from the "tsp" page object to the map, as the page would through its
        // callback.
        const auto rapor = [this](const char *a, const QString &p1, const QString &p2 = {},
                                  const QString &p3 = {}, const QString &p4 = {}) {
            w->Harita->DecodeJScript("tsp", a, p1, p2, p3, p4);
        };
        if (s == QLatin1String("resetTSPWayPoints();")) {
            enlemler.clear();
        } else if (s.startsWith(QLatin1String("TSPAddWayPoint("))) {
            // Skips the 15 characters of "TSPAddWayPoint(" and keeps the first comma-separated
            // field, so "TSPAddWayPoint(37.03,32" adds 37.03 as the next stop.
            enlemler << s.mid(15).section(QLatin1Char(','), 0, 0).toDouble();
        } else if (s == QLatin1String("TPSGetDataFromGoogle();")) {
            // A test can set sayfaIptal to act while the optimiser waits here; without it the
            // Google step finishes at once.
            if (sayfaIptal)
                sayfaIptal();
            else
                rapor("load", "finishgoogle");
        } else if (s == QLatin1String("TPSGetDataFromWB();")) {
            // Reports a full n by n matrix indexed in the order the stops were added; for 37 and
            // 37.03 the distance is lround(0.03 * 100000) = 3000 m and the duration 3000 / 10 =
            // 300 s, and the diagonal is 0.
            for (int i = 0; i < enlemler.size(); ++i)
                for (int j = 0; j < enlemler.size(); ++j) {
                    const int m = int(std::lround(std::abs(enlemler[i] - enlemler[j]) * 100000));
                    rapor("load", "distance", QString::number(m), QString::number(i),
                          QString::number(j));
                    rapor("load", "duration", QString::number(m / 10), QString::number(i),
                          QString::number(j));
                }
            rapor("load", "finishwb");
        }
    }

    // The map keeps one direction per plan; in these tests index i is the plan with the i-th
    // smallest id.
    TDirection *yon(int i) const { return w->Harita->Directions()->Items(i); }
    Platform::RibbonItem *A(const char *n) const { return w->Serit->item(QString::fromUtf8(n)); }
    // Statements sent since the last clear that contain the given text.
    QStringList sent(const QString &part) const { return host->statements.filter(part); }
    // The points of plan 1 in the order the database gives its stops.
    QString sira(int planid = 1)
    {
        // Ties in sira fall back to the stop's id, and a stop whose point no longer exists drops
        // out of the join, so it is missing from the list.
        return kurulum
            .deger(QStringLiteral("select group_concat(n.caption, ',') from (select noktaid, sira "
                                  "from yolplaninokta where planid = %1 order by sira, id) y join "
                                  "noktalar n on n.id = y.noktaid")
                       .arg(planid))
            .toString();
    }

    QTemporaryDir settingsDir;
    // The test database; ac() fills it and deger() reads single values straight from the file.
    KurulumVeritabani kurulum;
    FakeScriptHost *host = nullptr;
    std::unique_ptr<TF_Kolvetra> w;
    std::unique_ptr<TD_Kolvetra_Veri> veri;
    std::unique_ptr<HaritaKoprusuOverlays> kopru;
    std::unique_ptr<TF_YolPlanlari> liste;
    std::unique_ptr<TF_Kayit_Tarifler> kayit;
    QStringList errors;
    QStringList dialogs;
    // Optional answer for the next task dialogs; empty means they are only recorded.
    std::function<void(Ui::TaskDialog &)> cevap;
    // Optional step run when the optimiser asks the page for distances, used to cancel from the
    // progress window.
    std::function<void()> sayfaIptal;
    // Latitudes of the stops the page has been given since the last reset, in order.
    QList<double> enlemler;
};

TEST_F(TariflerTest, StartDrawsEveryPlanThroughItsStopsInSiraOrder)
{
    // Plan 1 gets four stops and shows all four kinds of stop at once; plan 3 has none.
    ac({nokta(1, 37.5, 32.25, "A"), nokta(2, 38, 33, "B"), nokta(3, 36.125, 30.5, "C"),
        plan(1, "Araçla", 1, true, true, 255, 0.75, 5.7),
        plan(2, "Yürüyerek", 0, false, false, 65280, 0.5, 3), plan(3, "Tuhaf tip", 7),
        // Stops of plan 1 stored out of order; two share sira 2 and keep the database's
        // order; one visits a point that was deleted.
        durak(1, 3, 3), durak(1, 2, 2), durak(1, 1, 1), durak(1, 999, 2), durak(2, 1, 1),
        durak(2, 2, 2)});
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // Every plan row gets a direction, the one with an unknown tipi and the one without stops
    // included.
    ASSERT_EQ(w->Harita->Directions()->Count(), 3);
    // Sira 1 is A; the two sira 2 stops are B (inserted second) and the deleted point 999
    // (inserted fourth), which is drawn at "0,0"; sira 3 is C.
    EXPECT_EQ(yon(0)->Routes(), (QStringList{"37.5,32.25", "38,33", "0,0", "36.125,30.5"}));
    EXPECT_EQ(yon(1)->Routes(), (QStringList{"37.5,32.25", "38,33"}));
    EXPECT_TRUE(yon(2)->Routes().isEmpty());
    // Settings copied from the records.
    EXPECT_EQ(yon(0)->TravelMode(), tmDriving);
    EXPECT_EQ(yon(1)->TravelMode(), tmWalking);
    EXPECT_EQ(yon(2)->TravelMode(), tmDriving) << "an unknown tipi keeps the default";
    EXPECT_TRUE(yon(0)->ShowMarkers());
    EXPECT_FALSE(yon(1)->ShowMarkers());
    EXPECT_TRUE(yon(0)->Show());
    EXPECT_FALSE(yon(1)->Show());
    EXPECT_EQ(yon(0)->DirectionPolyline().StrokeColor(), 255);
    EXPECT_DOUBLE_EQ(yon(0)->DirectionPolyline().StrokeOpacity(), 0.75);
    // 5.7 is stored but the polyline takes 5.
    EXPECT_EQ(yon(0)->DirectionPolyline().StrokeWeight(), 5) << "the width is truncated";
    EXPECT_EQ(yon(1)->DirectionPolyline().StrokeColor(), 65280);
    EXPECT_FALSE(yon(0)->DraggableDrivingDirections());
    EXPECT_FALSE(yon(0)->AvoidHighways());
    // A stored indexm of an earlier run means nothing: each plan gets its position.
    EXPECT_EQ(kurulum.deger("select group_concat(indexm) from yolplanlari order by id").toString(),
              QStringLiteral("0,1,2"));
    // The first plan is the current one after the start.
    EXPECT_EQ(SeciliTarif, 0);
    for (const QString &n : TarifOgeleri)
        EXPECT_TRUE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_FALSE(A("A_Yuruyerek")->isEnabled());

    // The page built now requests the shown routes; a walking plan is requested on foot
    // once it is shown.
    const QString sayfa = w->Harita->Directions()->CreationStatements().join('\n');
    EXPECT_TRUE(
        sayfa.contains(QStringLiteral("from: 37.5,32.25 to: 38,33 to: 0,0 to: 36.125,30.5")))
        << sayfa.toStdString();
    // Posting gorunurluk on the hidden walking plan makes the map request its route exactly once,
    // and on foot.
    veri->Q_YolPlanlari->Locate("id", 2);
    veri->Q_YolPlanlari->Edit();
    veri->Q_YolPlanlari->FieldByName("gorunurluk").SetValue(true);
    veri->Q_YolPlanlari->Post();
    const QStringList yuruyus = sent(yon(1)->Name() + QStringLiteral(".load("));
    ASSERT_EQ(yuruyus.size(), 1);
    EXPECT_TRUE(yuruyus[0].contains(QLatin1String("G_TRAVEL_MODE_WALKING")));
}

TEST_F(TariflerTest, AnEmptyPlanTableKeepsTheCommandsDisabledUntilAPlanIsAdded)
{
    ac({nokta(1, 37.5, 32.25, "A")});
    for (const QString &n : TarifOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_FALSE(A("A_Yuruyerek")->isEnabled());
    // A_Yuruyerek is disabled here as in the start test, and clicking it leaves the table empty.
    A("A_Yuruyerek")->click();
    EXPECT_EQ(kurulum.deger("select count(*) from yolplanlari").toInt(), 0)
        << "a disabled button adds nothing";

    // The plan added from the ribbon gets the default row checked below: the name "Yeni Yol
    // Planı", colour 16711680, opacity 1.0, width 5.0, visible, driving, no marker value and
    // position 0.
    A("A_AraclaEkle")->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(kurulum
                  .deger("select tanimi || '|' || cizgirengi || '|' || cizgisaydamlik || '|' || "
                         "cizgikalinligi || '|' || gorunurluk || '|' || tipi || '|' || "
                         "ifnull(isaretgoster, 'boş') || '|' || indexm from yolplanlari")
                  .toString(),
              QStringLiteral("Yeni Yol Planı|16711680|1.0|5.0|1|1|boş|0"));
    ASSERT_EQ(w->Harita->Directions()->Count(), 1);
    EXPECT_EQ(SeciliTarif, 0);
    EXPECT_TRUE(yon(0)->Show());
    EXPECT_EQ(yon(0)->TravelMode(), tmDriving);
    EXPECT_FALSE(yon(0)->ShowMarkers());
    EXPECT_EQ(yon(0)->DirectionPolyline().StrokeWeight(), 5);
    // A plan without stops is shown but requests nothing.
    EXPECT_TRUE(sent(QStringLiteral(".load(")).isEmpty()) << "no stops, no route";
    for (const QString &n : TarifOgeleri)
        EXPECT_TRUE(w->Serit->item(n)->isEnabled()) << n.toStdString();

    // Its first stop carries the new plan's key; the second draws the route.
    for (int sira : {1, 2}) {
        // Stops are appended without a planid; the detail query supplies the current plan's key,
        // as the planid check after the loop shows.
        veri->Q_YolPlaniNokta->Append();
        veri->Q_YolPlaniNokta->FieldByName("noktaid").SetValue(1);
        veri->Q_YolPlaniNokta->FieldByName("sira").SetValue(sira);
        veri->Q_YolPlaniNokta->Post();
    }
    EXPECT_EQ(kurulum.deger("select group_concat(planid) from yolplaninokta").toString(),
              QStringLiteral("1,1"));
    EXPECT_FALSE(sent(yon(0)->Name() + QStringLiteral(".load(")).isEmpty());

    // Deleting the last plan hides its route, keeps its stops and disables the commands.
    A("A_TarifSil")->click();
    EXPECT_FALSE(yon(0)->Show());
    // The route is cleared on the page exactly once.
    EXPECT_EQ(sent(yon(0)->Name() + QStringLiteral(".clear();")).size(), 1);
    EXPECT_EQ(kurulum.deger("select count(*) from yolplanlari").toInt(), 0);
    EXPECT_EQ(kurulum.deger("select count(*) from yolplaninokta").toInt(), 2);
    for (const QString &n : TarifOgeleri)
        EXPECT_FALSE(w->Serit->item(n)->isEnabled()) << n.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TariflerTest, RestylingSetsColourAndOpacityOfTheCurrentPlanOnly)
{
    struct Case
    {
        int tag;
        int r, g, b;
        double opacity;
    };
    // Tag is the image index clicked in the restyle gallery; tags 0 to 4 set full opacity and tags
    // 5 to 9 set half.
    const Case cases[] = {{0, 221, 163, 3, 1},   {1, 206, 70, 0, 1},    {2, 134, 178, 208, 1},
                          {3, 180, 200, 26, 1},  {4, 131, 54, 146, 1},  {5, 142, 7, 7, 0.5},
                          {6, 7, 58, 142, 0.5},  {7, 114, 7, 142, 0.5}, {8, 31, 154, 54, 0.5},
                          {9, 31, 154, 132, 0.5}};
    ac({plan(1, "Bir"), plan(2, "İki", 1, true, false, 255, 0.75, 8)});
    // Moving the plan query to id 2 makes it current, so SeciliTarif becomes its position, 1.
    veri->Q_YolPlanlari->Locate("id", 2);
    ASSERT_EQ(SeciliTarif, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        host->statements.clear();
        A("A_TarifBicimlendirme")->clickImage(c.tag);
        // The colour is packed as r + 256 g + 65536 b; tag 0 gives 221 + 41728 + 196608 = 238557.
        const int renk = c.r + 256 * c.g + 65536 * c.b;
        EXPECT_EQ(kurulum
                      .deger("select cizgirengi || '|' || cizgisaydamlik || '|' || "
                             "cizgikalinligi from yolplanlari where id = 2")
                      .toString(),
                  QStringLiteral("%1|%2|8.0").arg(renk).arg(c.opacity == 1 ? "1.0" : "0.5"));
        EXPECT_EQ(yon(1)->DirectionPolyline().StrokeColor(), renk);
        EXPECT_DOUBLE_EQ(yon(1)->DirectionPolyline().StrokeOpacity(), c.opacity);
        EXPECT_EQ(yon(1)->DirectionPolyline().StrokeWeight(), 8) << "the width is kept";
    }
    // Plan 1 keeps its colour after all ten clicks on plan 2.
    EXPECT_EQ(kurulum.deger("select cizgirengi from yolplanlari where id = 1").toInt(), 255);
    // A selection that no plan stands for restyles nothing.
    SeciliTarif = 5;
    A("A_TarifBicimlendirme")->clickImage(0);
    EXPECT_EQ(kurulum.deger("select cizgirengi from yolplanlari where id = 2").toInt(),
              31 + 256 * 154 + 65536 * 132);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TariflerTest, TheRecordWindowEditsThePlanAndEachPostedStopRedrawsTheRoute)
{
    ac({nokta(1, 37.5, 32.25, "Konya"), nokta(2, 38, 33, "Aksaray"), nokta(3, 39, 34, "Kırşehir"),
        plan(1, "Tur"), durak(1, 1, 1), durak(1, 2, 2)});
    kayit = std::make_unique<TF_Kayit_Tarifler>(w.get());
    kayit->VeriBagla(veri.get());
    EXPECT_EQ(kayit->windowTitle(), QStringLiteral("Yol Tarifleri Kayıt"));
    // The travel-mode box is read-only in the record window and shows the stored tipi 1 as
    // "Araçla".
    EXPECT_FALSE(kayit->Yurume->isEnabled());
    EXPECT_EQ(kayit->Yurume->currentText(), QStringLiteral("Araçla"));
    for (QWidget *e :
         QList<QWidget *>{kayit->Baslik, kayit->Renk, kayit->Saydamlik, kayit->Yurume,
                          kayit->Gorunurluk, kayit->Isaretler, kayit->Gr_Guzergah, kayit->Tamam})
        EXPECT_FALSE(e->accessibleName().isEmpty()) << e->objectName().toStdString();
    // The grid shows the plan's two stops; row 1, column 1 is the caption of the sira 2 stop.
    ASSERT_EQ(kayit->Gr_Guzergah->visibleRowCount(), 2);
    EXPECT_EQ(kayit->Gr_Guzergah->cellText(1, 1), QStringLiteral("Aksaray"));

    // A_TarifDuzenle runs this hook while the record window is bound; the edits inside it stand
    // for the user's work in the window.
    w->Tarifler->KayitPenceresi = [this] {
        kayit->Baslik->selectAll();
        // The quotes and tags check that the title is stored exactly as typed.
        QTest::keyClicks(kayit->Baslik, QStringLiteral("Kapadokya \"turu\" <b>"));
        // A stop added in the grid: posted at once, the route redrawn at once.
        Ui::DataLink *s = kayit->S_YolPlaniNokta;
        ASSERT_TRUE(s->insert());
        ASSERT_TRUE(s->setFieldValue("noktaid", 3));
        ASSERT_TRUE(s->setFieldValue("sira", 3));
        host->statements.clear();
        ASSERT_TRUE(s->post());
        EXPECT_EQ(yon(0)->Routes(), (QStringList{"37.5,32.25", "38,33", "39,34"}));
        EXPECT_TRUE(sent(yon(0)->Name() + QStringLiteral(".load("))
                        .last()
                        .contains(QLatin1String("from: 37.5,32.25 to: 38,33 to: 39,34")));
        EXPECT_EQ(kayit->Gr_Guzergah->visibleRowCount(), 3) << "the list is read again";
        // A deleted stop redraws it too.
        s->setCurrentRow(0);
        ASSERT_TRUE(s->remove());
        EXPECT_EQ(yon(0)->Routes(), (QStringList{"38,33", "39,34"}));
        QTest::mouseClick(kayit->Tamam, Qt::LeftButton);
    };
    A("A_TarifDuzenle")->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(kurulum.deger("select tanimi from yolplanlari").toString(),
              QStringLiteral("Kapadokya \"turu\" <b>"));
    // After the window closes, the database holds the remaining two stops in order.
    EXPECT_EQ(sira(), QStringLiteral("Aksaray,Kırşehir"));
    EXPECT_EQ(kurulum.deger("select planid from yolplaninokta where noktaid = 3").toInt(), 1);

    // "Sıra" is edited with a spin box: a new value reorders the route once it is posted.
    QTableView *v = kayit->Gr_Guzergah->view();
    // Row 0 is now Aksaray with sira 2; its sira cell is edited in place.
    const QModelIndex hucre = v->model()->index(0, kayit->Gr_Guzergah->columnOf("sira"));
    v->setCurrentIndex(hucre);
    v->edit(hucre);
    QSpinBox *spin = v->viewport()->findChild<QSpinBox *>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 2);
    EXPECT_EQ(spin->accessibleName(), QStringLiteral("Sıra"));
    spin->selectAll();
    // Sira 5 puts Aksaray after Kırşehir's 3, so the route and the stop list flip.
    QTest::keyClicks(spin, QStringLiteral("5"));
    QTest::keyClick(spin, Qt::Key_Return); // the view takes the value from the event loop
    // The value reaches the data link only after the event loop runs, hence the wait of up to 5 s.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kayit->S_YolPlaniNokta->fieldValue("sira").toInt() == 5; }, 5000));
    // The grid posts the row itself when the editor commits, or leaves it to the navigator.
    if (kayit->S_YolPlaniNokta->state() != Ui::DataState::Browse)
        ASSERT_TRUE(kayit->S_YolPlaniNokta->post());
    EXPECT_EQ(sira(), QStringLiteral("Kırşehir,Aksaray"));
    EXPECT_EQ(yon(0)->Routes(), (QStringList{"39,34", "38,33"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TariflerTest, AStopTypedButNotPostedWhenTheWindowClosesIsKeptAndDrawn)
{
    ac({nokta(1, 37.5, 32.25, "Konya"), nokta(2, 38, 33, "Aksaray"), nokta(3, 39, 34, "Kırşehir"),
        plan(1, "Tur"), durak(1, 1, 1), durak(1, 2, 2)});
    w->Tarifler->KayitPenceresi = [this] {
        // The stop is typed straight into the detail query and left in insert state, as a window
        // closed before posting would leave it.
        Db::Query &duraklar = *veri->Q_YolPlaniNokta;
        duraklar.Append();
        duraklar.FieldByName("noktaid").SetValue(3);
        duraklar.FieldByName("sira").SetValue(3);
        // The window closes (Return on "Tamam", or its close box) with the row still open.
    };
    A("A_TarifDuzenle")->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // After the command returns, the query is back in Browse, and the row is both stored and
    // drawn.
    EXPECT_EQ(veri->Q_YolPlaniNokta->State(), Db::DatasetState::Browse);
    EXPECT_EQ(sira(), QStringLiteral("Konya,Aksaray,Kırşehir"));
    EXPECT_EQ(yon(0)->Routes(), (QStringList{"37.5,32.25", "38,33", "39,34"}));
}

TEST_F(TariflerTest, TheListWindowSelectsAPlanAndADoubleClickTogglesItsRoute)
{
    ac({plan(1, "Bir", 1, true, true), plan(2, "İki", 0, false, false)});
    liste = std::make_unique<TF_YolPlanlari>(w.get());
    liste->VeriBagla(veri.get());
    // Ties the A_YolTarifleri toggle and its ribbon tab to this list window.
    w->ListePenceresiBagla(QStringLiteral("A_YolTarifleri"), liste.get());
    EXPECT_EQ(liste->windowTitle(), QStringLiteral("Yol Planları"));
    Ui::Grid *g = liste->Gr_YolPlanlari;
    // The list is read-only; plans are changed through the ribbon and the record window.
    EXPECT_FALSE(g->allowInsert() || g->allowEdit() || g->allowDelete());
    ASSERT_EQ(g->visibleRowCount(), 2);
    // Column 3 is the plan name.
    EXPECT_EQ(g->cellText(1, 3), QStringLiteral("İki"));
    // The tipi column shows a walking image for 0 and a driving image for 1, with these hints.
    const Ui::GridColumn &tipi = g->columns().at(g->columnOf("tipi"));
    EXPECT_EQ(tipi.imageFor(0)->hint, QStringLiteral("Yürüyerek"));
    EXPECT_EQ(tipi.imageFor(1)->hint, QStringLiteral("Araçla"));
    EXPECT_TRUE(g->columns().at(0).imageFor(QVariant())->image.isNull()) << "empty shows nothing";

    // The tab shows the window; hiding it releases the toggle and returns to "Harita".
    w->Serit->setActiveTab(w->Serit->tab("rt_yoltarifleri"));
    EXPECT_TRUE(liste->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste.get()));

    // Selecting the second row makes it the current plan.
    g->view()->setCurrentIndex(g->view()->model()->index(1, 3));
    EXPECT_EQ(veri->Q_YolPlanlari->FieldByName("tanimi").AsString(), QStringLiteral("İki"));
    EXPECT_EQ(SeciliTarif, 1);
    // A double-click shows its route; another hides it again.
    const QPoint hucre = g->view()->visualRect(g->view()->model()->index(1, 3)).center();
    const QPoint ilk = g->view()->visualRect(g->view()->model()->index(0, 3)).center();
    QWidget *alan = g->view()->viewport();
    // The row is clicked before each double-click, and the first row is clicked in between, so
    // every double-click lands on the selected second row.
    QTest::mouseClick(alan, Qt::LeftButton, {}, hucre);
    QTest::mouseDClick(alan, Qt::LeftButton, {}, hucre);
    // A double-click flips gorunurluk of the row it lands on and leaves plan 1 as it was.
    EXPECT_EQ(kurulum.deger("select gorunurluk from yolplanlari where id = 2").toInt(), 1);
    EXPECT_TRUE(yon(1)->Show());
    EXPECT_EQ(kurulum.deger("select gorunurluk from yolplanlari where id = 1").toInt(), 1);
    QTest::mouseClick(alan, Qt::LeftButton, {}, ilk);
    QTest::mouseClick(alan, Qt::LeftButton, {}, hucre);
    QTest::mouseDClick(alan, Qt::LeftButton, {}, hucre);
    EXPECT_EQ(kurulum.deger("select gorunurluk from yolplanlari where id = 2").toInt(), 0);
    EXPECT_FALSE(yon(1)->Show());

    liste->hide();
    // Hiding the list window releases the toggle and brings back the main tab.
    EXPECT_FALSE(A("A_YolTarifleri")->isDown());
    EXPECT_EQ(w->Serit->activeTab()->objectName(), QStringLiteral("rt_kolvetra"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TariflerTest, ASecondActivationWhileTheMapLoadsPutsNothingOnTheMapTwice)
{
    // The set-up of ac() is done by hand up to the loading, so FormAktif below has to load the
    // markers and plans itself.
    kurulum.calistir({nokta(1, 37.5, 32.25, "A"), nokta(2, 38, 33, "B"), plan(1, "Bir"),
                      durak(1, 1, 1), durak(1, 2, 2)});
    host = new FakeScriptHost;
    w = std::make_unique<TF_Kolvetra>(kurulum.klasor(), nullptr, TGoMaps::RunTime, host);
    veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
    kopru = std::make_unique<HaritaKoprusuOverlays>(w->Harita->Overlays(), w->Harita->Directions(),
                                                    *veri);
    veri->SetHarita(kopru.get());
    veri->DataModuleCreate();
    w->Noktalar->VeriBagla(veri.get());
    w->Tarifler->VeriBagla(veri.get());
    // The window is activated again while the page loads (its waits run the event loop).
    int icIce = 0;
    // The first statement the page gets runs a second FormAktif while the first is still loading;
    // icIce counts every statement.
    host->onStatement = [&](const QString &) {
        if (icIce++ == 0)
            w->FormAktif();
    };
    // Errors thrown by the activation go to the fixture's error hook.
    Platform::ErrorHandler::run([&] { w->FormAktif(); });
    EXPECT_GT(icIce, 0);
    EXPECT_TRUE(KayitlarYuklendi);
    // Two points and one plan, each put on the map only once despite the nested activation.
    EXPECT_EQ(w->Harita->Markers()->Count(), 2);
    ASSERT_EQ(w->Harita->Directions()->Count(), 1);
    EXPECT_EQ(yon(0)->Routes(), (QStringList{"37.5,32.25", "38,33"}));
    EXPECT_EQ(kurulum.deger("select indexm from yolplanlari").toInt(), 0);
}

// Distance texts under the Turkish and an English number format: the directions service
// writes them in the Turkish format whatever the user's format, so both read the same.
class MesafeTest : public ::testing::TestWithParam<const char *>
{
protected:
    // Each run sets the process-wide default locale to the parameter; TearDown puts back C.
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(MesafeTest, DistanceTextsReadAsKilometres)
{
    struct Case
    {
        const char *text;
        double km;
    };
    // A dot groups thousands and a comma marks decimals, so "1.250 m" is 1250 m = 1.25 km; a bare
    // number counts as metres, the unit ignores case, and a negative, non-finite, missing or
    // unreadable number, an unknown unit or trailing words give 0.
    const Case cases[] = {
        {"", 0},           {"1.250 m", 1.25}, {"3,4 km", 3.4},
        {"3,4 KM", 3.4},   {"12 km", 12},     {"1.234,5 km", 1234.5},
        {"850 m", 0.85},   {"0 m", 0},        {"1250", 1.25},
        {"-5 m", 0},       {"abc", 0},        {"12 mil", 0},
        {"3,4 km yol", 0}, {"inf m", 0},      {"nan km", 0},
        {" m", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(TarifIslemleri::Mesafe(QString::fromUtf8(c.text)), c.km) << c.text;
}

INSTANTIATE_TEST_SUITE_P(SayiBicimleri, MesafeTest, ::testing::Values("tr_TR", "en_US"));

TEST_F(TariflerTest, TheStepListTakesTheStepsOfEveryLegOrReportsThatThereIsNoRoute)
{
    ac({nokta(1, 37.5, 32.25, "A"), nokta(2, 38, 33, "B"), plan(1, "Ev \"iş\" <b>yolu</b>"),
        durak(1, 1, 1), durak(1, 2, 2)});
    // No route delivered yet: the error, and an empty list.
    w->Tarifler->Q_Guzergah.appendRow({"eski", 1, 1});
    w->Tarifler->YolPlaniHazirla();
    EXPECT_EQ(dialogs, QStringList{"Gidilecek Yol Bulunamadı|Araçla gidiş seçeneğini deneyiniz"});
    EXPECT_EQ(w->Tarifler->Q_Guzergah.rowCount(), 0);
    // The title is the plan name kept as stored, quotes and tags included, followed by the fixed
    // suffix.
    EXPECT_EQ(w->Tarifler->YolPlaniBasligi,
              QStringLiteral("Ev \"iş\" <b>yolu</b> Yol Planı İçin Güzergah Bilgisi"));

    // A delivered route of two legs: the steps of both legs, in order.
    const QString ad = yon(0)->Name();
    // Delivers a report from plan 1's direction on the page.
    auto teslim
        = [&](const char *a, const QString &p1 = {}, const QString &p2 = {}, const QString &p3 = {},
              const QString &p4 = {}) { w->Harita->DecodeJScript(ad, a, p1, p2, p3, p4); };
    // The page brackets a delivery with upgradingdirection 1 and 0; each addwaypoint starts a leg
    // and the addstep reports after it belong to that leg.
    teslim("upgradingdirection", "1");
    teslim("addwaypoint", "37.5,32.25", "A", "1,3 km", "2 dk");
    // Tags are stripped and &nbsp; becomes a space in both the text and the distance, so
    // "1.250&nbsp;m" reads as 1.25 km.
    teslim("addstep", "37.5,32.25", "<b>Kuzeye</b>&nbsp;gidin", "1.250&nbsp;m");
    teslim("addstep", "37.6,32.3", "Sağa dönün", "<span>50 m</span>");
    teslim("addwaypoint", "38,33", "B", "2 km", "3 dk");
    teslim("addstep", "38,33", "Varış", "2 km");
    teslim("upgradingdirection", "0");
    dialogs.clear();
    w->Tarifler->YolPlaniHazirla();
    EXPECT_TRUE(dialogs.isEmpty());
    const MemoryTable &t = w->Tarifler->Q_Guzergah;
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.value(0, 0).toString(), QStringLiteral("Kuzeye gidin"));
    EXPECT_DOUBLE_EQ(t.value(0, 1).toDouble(), 1.25);
    // Column 2 numbers the steps 1, 2, 3 across both legs.
    EXPECT_EQ(t.value(0, 2).toInt(), 1);
    EXPECT_EQ(t.value(1, 0).toString(), QStringLiteral("Sağa dönün"));
    EXPECT_DOUBLE_EQ(t.value(1, 1).toDouble(), 0.05);
    EXPECT_EQ(t.value(1, 2).toInt(), 2);
    EXPECT_EQ(t.value(2, 0).toString(), QStringLiteral("Varış"));
    EXPECT_DOUBLE_EQ(t.value(2, 1).toDouble(), 2);
    EXPECT_EQ(t.value(2, 2).toInt(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Points on one meridian at 37 + position / 100 degrees; the plan visits them in a bad
// order: positions 0, 3, 1, 2, 4 (8 km from the first to the last, 4 km in order).
class TarifSiralama : public TariflerTest
{
protected:
    void kur(const QStringList &ek = {})
    {
        QStringList satirlar;
        // Point i+1 lies at latitude 37 + konum[i] / 100 with caption P<konum>, and its stop has
        // sira 10 (i+1); at 1000 m per 0.01°, the stored order 0,3,1,2,4 is 3000 + 2000 + 1000 +
        // 2000 = 8000 m, while 0 to 4 in order is 4 × 1000 = 4000 m.
        const int konum[] = {0, 3, 1, 2, 4};
        for (int i = 0; i < 5; ++i) {
            satirlar << nokta(i + 1, 37 + konum[i] / 100.0, 32,
                              QStringLiteral("P%1").arg(konum[i]));
            satirlar << durak(1, i + 1, (i + 1) * 10);
        }
        // Extra statements run after the plan and its stops are inserted.
        satirlar << plan(1, "Tur") << ek;
        ac(satirlar);
        ASSERT_EQ(sira(), QStringLiteral("P0,P3,P1,P2,P4"));
    }
};

TEST_F(TarifSiralama, AcceptingWritesTheShorterOrderAndRedrawsTheRoute)
{
    kur();
    cevap = [](Ui::TaskDialog &d) {
        EXPECT_TRUE(d.okButton()->isEnabled());
        d.okButton()->click();
    };
    A("A_TarifIyilestir")->click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(dialogs.size(), 1);
    // The question shows the current 8000 m and the proposed 4000 m, and the current 800 s, which
    // is 8000 / 10.
    EXPECT_TRUE(dialogs[0].contains(TarifSiralamaPenceresi::MesafeYazisi(8000)));
    EXPECT_TRUE(dialogs[0].contains(TarifSiralamaPenceresi::MesafeYazisi(4000)));
    EXPECT_TRUE(dialogs[0].contains(TarifSiralamaPenceresi::SureYazisi(800)));
    EXPECT_EQ(sira(), QStringLiteral("P0,P1,P2,P3,P4"));
    // The new order is written as sira 1 to 5, not by reusing the old values 10 to 50.
    EXPECT_EQ(kurulum
                  .deger("select group_concat(sira) from (select sira from yolplaninokta "
                         "order by sira)")
                  .toString(),
              QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(yon(0)->Routes(),
              (QStringList{"37,32", "37.01,32", "37.02,32", "37.03,32", "37.04,32"}));
    EXPECT_FALSE(sent(yon(0)->Name() + QStringLiteral(".load(")).isEmpty());
    EXPECT_EQ(TarifSiralamaIlerleme::Acik(), nullptr) << "the progress window is closed";
}

TEST_F(TarifSiralama, DecliningOrCancellingChangesNothing)
{
    kur();
    cevap = [](Ui::TaskDialog &d) { d.reject(); };
    A("A_TarifIyilestir")->click();
    // The question is asked once, and a rejected answer leaves both the order and the stored sira
    // values as they were.
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(sira(), QStringLiteral("P0,P3,P1,P2,P4"));
    EXPECT_EQ(kurulum.deger("select group_concat(sira) from yolplaninokta order by id").toString(),
              QStringLiteral("10,20,30,40,50"));

    // Cancelled while the distances are collected: no question, no message, no change.
    dialogs.clear();
    bool gosterildi = false;
    // Runs when the optimiser asks for the Google data, which is while the progress window is
    // open.
    sayfaIptal = [&] {
        QProgressDialog *p = TarifSiralamaIlerleme::Acik();
        ASSERT_NE(p, nullptr);
        gosterildi = p->isVisible();
        EXPECT_EQ(p->accessibleName(), QStringLiteral("Sırayı İyileştir"));
        // The user presses its button.
        QPushButton *iptal = nullptr;
        for (QPushButton *b : p->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("İptal"))
                iptal = b;
        ASSERT_NE(iptal, nullptr);
        QTest::mouseClick(iptal, Qt::LeftButton);
    };
    A("A_TarifIyilestir")->click();
    EXPECT_TRUE(gosterildi) << "progress is shown while it runs";
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(kurulum.deger("select group_concat(sira) from yolplaninokta order by id").toString(),
              QStringLiteral("10,20,30,40,50"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TarifSiralama, AWriteThatFailsHalfWayLeavesEveryStopAsItWas)
{
    // The fourth update is refused by the file: the three before it are rolled back.
    kur({"create trigger kilit before update on yolplaninokta when new.id = 2 begin "
         "select raise(abort, 'durak kilitli'); end"});
    cevap = [](Ui::TaskDialog &d) { d.okButton()->click(); };
    A("A_TarifIyilestir")->click();
    // The trigger's message reaches the error hook once, and all five sira values stay as they
    // were.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String("durak kilitli"))) << errors[0].toStdString();
    EXPECT_EQ(kurulum.deger("select group_concat(sira) from yolplaninokta order by id").toString(),
              QStringLiteral("10,20,30,40,50"));
}

TEST_F(TariflerTest, APlanWithFewerThanThreeStopsOrNoAnswerIsNotReordered)
{
    ac({nokta(1, 37.5, 32.25, "A"), nokta(2, 38, 33, "B"), plan(1, "Kısa"), durak(1, 1, 1),
        durak(1, 2, 2)});
    // Two stops are too few to reorder, so the message comes without any page round trip.
    A("A_TarifIyilestir")->click();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].startsWith(QStringLiteral("Sıra İyileştirilemedi|")));

    // A page that never answers: the bounded wait ends with the message.
    kurulum.calistir({durak(1, 1, 3)});
    dialogs.clear();
    host->onStatement = {};
    A("A_TarifIyilestir")->click();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0], QStringLiteral("Sıra İyileştirilemedi|Duraklar arasındaki mesafeler "
                                         "alınamadı."));
    EXPECT_EQ(kurulum.deger("select group_concat(sira) from yolplaninokta order by id").toString(),
              QStringLiteral("1,2,3"));
}

} // namespace
