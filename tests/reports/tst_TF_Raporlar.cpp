// The report definition list window over a real database file, offscreen: the server type by
// picture and name, the right-click menu from the mouse and the keyboard, and its commands
// with the real record window (posted however it is closed, deleted without a question).
#include "tests/features/PencereTesti.h"
#include "tests/reports/RaporPenceresiOrtami.h"

#include "platform/db/Query.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "reports/ServerTipleri.h"
#include "reports/TF_Raporlar.h"
#include "reports/TF_Raporlar_Kayit.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QtTest/QTest>

using namespace Kolvetra;

namespace {

// Grid column indexes: the server type picture first, the definition's name second.
enum Sutun { ServerTipiSutunu, TanimiSutunu };

// A real TF_Raporlar_Kayit stands behind the list's KayitPenceresi hook, and kullanici scripts
// what the user does in it while it runs modally.
class RaporListesi : public ListeTesti<RaporPenceresiOrtami, TF_Raporlar, &TF_Raporlar::Db_Raporlar>
{
protected:
    void goster(const QList<QVariantMap> &tanimlar)
    {
        tanimlarlaAc(tanimlar);
        pencereAc();
        // The record window is bound to the same veri as the list, so its edits and posts land in
        // the list's dataset.
        kayit = std::make_unique<TF_Raporlar_Kayit>(nullptr, kurulum.klasor());
        kayit->VeriBagla(veri.get());
        // The zero-delay timer fires inside exec's event loop: it runs kullanici, then closes the
        // window if kullanici left it open, so exec always returns and a test never hangs on a
        // modal window.
        pencere->KayitPenceresi = [this] {
            QTimer::singleShot(0, kayit.get(), [this] {
                if (kullanici)
                    kullanici();
                if (kayit->isVisible())
                    kayit->close();
            });
            kayit->exec();
        };
    }
    void TearDown() override
    {
        // The record window is released ahead of the base teardown, since it is bound to veri.
        kayit.reset();
        ListeTesti::TearDown();
    }
    // Opens the menu by a right click at yer of the grid's viewport.
    void sagTikla(const QPoint &yer)
    {
        // The event carries both the viewport point and its global position, as a real right click
        // does; it is sent straight to the viewport, with no mouse press before it.
        QContextMenuEvent sag(QContextMenuEvent::Mouse, yer, view().viewport()->mapToGlobal(yer));
        QApplication::sendEvent(view().viewport(), &sag);
    }
    int tanimSayisi() { return kurulum.deger("select count(*) from baglanti").toInt(); }

    std::unique_ptr<TF_Raporlar_Kayit> kayit;
    std::function<void()> kullanici; // what the user does in the record window
};

TEST_F(RaporListesi, RowsShowTheServerTypeByPictureAndNameAndTheDefinitionsName)
{
    // Type 10 shows as ODBC, a null type as ORACLE with picture 0, and 12 lies outside the known
    // types so its row shows no picture at all.
    goster({{{"tanimi", "Satışlar"}, {"prg_servertipi", 4}},
            {{"tanimi", "Müşteriler"}, {"prg_servertipi", 10}},
            {{"tanimi", "Eski"}, {"prg_servertipi", QVariant()}},
            {{"tanimi", "Bozuk"}, {"prg_servertipi", 12}}});
    ASSERT_EQ(grid().visibleRowCount(), 4);
    const struct
    {
        const char *tip; // empty: nothing shown
        int resim;
    } beklenen[] = {{"POSTGRESQL", 4}, {"ODBC", 10}, {"ORACLE", 0}, {"", -1}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const auto *g = resimGirdisi(r, ServerTipiSutunu);
        if (beklenen[r].resim < 0) {
            EXPECT_TRUE(!g);
            continue;
        }
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->hint, QString::fromUtf8(beklenen[r].tip));
        // Icons are compared as images rendered at 32 by 32, since QIcon itself has no equality.
        EXPECT_EQ(g->image.pixmap(32, 32).toImage(),
                  ServerTipleri::Resim(beklenen[r].resim).pixmap(32, 32).toImage());
        // The accessible text of the picture cell is the same type name as its hint.
        EXPECT_EQ(grid().accessibleText(r, ServerTipiSutunu), QString::fromUtf8(beklenen[r].tip));
    }
    EXPECT_EQ(grid().cellText(0, TanimiSutunu), "Satışlar");
    EXPECT_EQ(grid().columns().at(ServerTipiSutunu).caption, "Server Tipi");
    EXPECT_EQ(grid().columns().at(TanimiSutunu).caption, "Tanımı");
    EXPECT_EQ(grid().rowHeight(), 35);
    EXPECT_TRUE(grid().stretchColumns());
    EXPECT_FALSE(grid().allowInsert() || grid().allowEdit() || grid().allowDelete());
    // The eleven types are all different pictures with their names.
    QSet<QString> adlar;
    // The set counts distinct names, so two types sharing a name would give fewer than 11.
    for (int k = 0; k < ServerTipleri::Sayi; ++k)
        adlar << ServerTipleri::Ad(k);
    EXPECT_EQ(adlar.size(), 11);
    EXPECT_TRUE(ServerTipleri::Ad(11).isEmpty());
}

TEST_F(RaporListesi, NewAndEditPostTheRecordHoweverTheRecordWindowIsClosed)
{
    // One definition to begin with, hence beklenenSayi starts at 1 and each way of closing adds
    // one.
    goster({{{"tanimi", "Birinci"}, {"prg_servertipi", 5}}});
    // The three ways a user leaves the record window; every one of them must post the record, not
    // cancel it.
    const struct
    {
        const char *nasil;
        std::function<void(TF_Raporlar_Kayit &)> kapat;
    } kapanislar[] = {
        {"Tamam", [](TF_Raporlar_Kayit &k) { QTest::mouseClick(k.Tamam, Qt::LeftButton); }},
        {"close box", [](TF_Raporlar_Kayit &k) { k.close(); }},
        {"Escape", [](TF_Raporlar_Kayit &k) { QTest::keyClick(k.Tanimi, Qt::Key_Escape); }},
    };
    int beklenenSayi = 1;
    for (const auto &k : kapanislar) {
        SCOPED_TRACE(k.nasil);
        const QString yeni = QStringLiteral("Yeni ") + QString::fromUtf8(k.nasil);
        // kullanici captures k and yeni by reference; it runs inside exec during trigger, while
        // both are still alive.
        kullanici = [&] {
            EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Insert);
            kayit->Tanimi->setFocus();
            TestInput::typeText(kayit->Tanimi, yeni);
            k.kapat(*kayit);
        };
        // trigger returns only after exec ends, so the checks below see the state after the window
        // closed.
        pencere->A_YeniRapor->trigger();
        EXPECT_FALSE(kayit->isVisible());
        EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Browse);
        EXPECT_EQ(tanimSayisi(), ++beklenenSayi);
        EXPECT_EQ(
            kurulum
                .deger(
                    QStringLiteral("select count(*) from baglanti where tanimi = '%1'").arg(yeni))
                .toInt(),
            1);

        // Editing the row made current by a right click.
        int satir = -1;
        // cellText is given the source row of each visible row, while satir keeps the visible
        // index that hucre needs.
        for (int r = 0; r < grid().visibleRowCount(); ++r)
            if (grid().cellText(grid().sourceRow(r), TanimiSutunu) == yeni)
                satir = r;
        ASSERT_GE(satir, 0);
        // Moving to the first record before the right click shows that the click itself makes the
        // edited row current.
        veri->Q_Baglanti->First();
        sagTikla(hucre(satir, TanimiSutunu).center());
        ASSERT_TRUE(pencere->PopupMenu->isVisible());
        // The menu is only hidden; the edit command is then triggered directly on the row the
        // click made current.
        pencere->PopupMenu->hide();
        kullanici = [&] {
            EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Edit);
            EXPECT_EQ(kayit->Tanimi->text(), yeni);
            kayit->Tanimi->setFocus();
            QTest::keyClick(kayit->Tanimi, Qt::Key_End);
            TestInput::typeText(kayit->Tanimi, QStringLiteral(" düzeltildi"));
            k.kapat(*kayit);
        };
        pencere->A_RaporDuzenle->trigger();
        EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Browse);
        EXPECT_EQ(kurulum
                      .deger(QStringLiteral("select count(*) from baglanti where tanimi = '%1'")
                                 .arg(yeni + QStringLiteral(" düzeltildi")))
                      .toInt(),
                  1);
        // Editing must not add a row, so the count stays what the insert left.
        EXPECT_EQ(tanimSayisi(), beklenenSayi);
    }
    EXPECT_TRUE(diyaloglar.isEmpty()) << diyaloglar.join('\n').toStdString();
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(RaporListesi, DeleteRemovesTheCurrentDefinitionAtOnceAndLeavesItsLinks)
{
    goster({{{"tanimi", "Bir"}}, {{"tanimi", "İki"}}, {{"tanimi", "Üç"}}});
    // A noktarapor row is linked to İki; after İki is deleted it is still there, showing the
    // delete leaves links alone.
    kurulum.calistir({"insert into noktalar (caption) values ('Nokta')",
                      "insert into noktarapor (raporid, parametredegeri, noktaid) "
                      "select id, 'x', 1 from baglanti where tanimi = 'İki'"});
    // The right click makes row 1 current, and the delete acts on that row.
    sagTikla(hucre(1, TanimiSutunu).center());
    ASSERT_TRUE(pencere->PopupMenu->isVisible());
    pencere->A_RaporSil->trigger();
    pencere->PopupMenu->hide();
    EXPECT_EQ(tanimSayisi(), 2);
    EXPECT_EQ(kurulum.deger("select count(*) from baglanti where tanimi = 'İki'").toInt(), 0);
    EXPECT_EQ(kurulum.deger("select count(*) from noktarapor").toInt(), 1);
    // The delete asks no question, so no dialog is collected.
    EXPECT_TRUE(diyaloglar.isEmpty()) << "nothing is asked";
    EXPECT_FALSE(kayit->isVisible());
}

TEST_F(RaporListesi, TheMenuOpensFromTheMouseAndTheKeyboardAlsoOnAnEmptyGrid)
{
    goster({});
    EXPECT_EQ(pencere->PopupMenu->accessibleName(), "Rapor İşlemleri");
    QStringList adlar;
    for (QAction *a : pencere->PopupMenu->actions())
        adlar << a->text();
    EXPECT_EQ(adlar, QStringList({"Yeni Rapor", "Rapor Düzenle", "Rapor Sil"}));

    // On the empty grid only a new definition can be made.
    sagTikla(QPoint(40, 40));
    ASSERT_TRUE(pencere->PopupMenu->isVisible());
    EXPECT_TRUE(pencere->A_YeniRapor->isEnabled());
    EXPECT_FALSE(pencere->A_RaporDuzenle->isEnabled());
    EXPECT_FALSE(pencere->A_RaporSil->isEnabled());
    pencere->PopupMenu->hide();
    // Enabling delete by hand checks that running it with no current record raises no error.
    pencere->A_RaporSil->setEnabled(true);
    pencere->A_RaporSil->trigger(); // still nothing to delete, nothing fails
    EXPECT_TRUE(hatalar.isEmpty());

    // The menu key and Shift+F10 open it; Return runs the chosen command.
    view().setFocus();
    for (const QKeyCombination tus :
         {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
        QTest::keyClick(&view(), tus.key(), tus.keyboardModifiers());
        EXPECT_TRUE(pencere->PopupMenu->isVisible());
        pencere->PopupMenu->hide();
    }
    // Return in Tanimi presses the default button, so the new record is posted without a click.
    kullanici = [&] {
        TestInput::typeText(kayit->Tanimi, QStringLiteral("Klavyeden"));
        QTest::keyClick(kayit->Tanimi, Qt::Key_Return); // the default button "Tamam"
    };
    // One Down reaches the first command, Yeni Rapor, and Return runs it.
    QTest::keyClick(&view(), Qt::Key_Menu);
    ASSERT_TRUE(pencere->PopupMenu->isVisible());
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Down);
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Return);
    EXPECT_EQ(kurulum.deger("select tanimi from baglanti").toString(), "Klavyeden");

    // With a record, the menu key acts on the current row.
    kullanici = [&] {
        QTest::keyClick(kayit->Tanimi, Qt::Key_End);
        TestInput::typeText(kayit->Tanimi, QStringLiteral(" 2"));
        QTest::keyClick(kayit->Tanimi, Qt::Key_Return);
    };
    QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(pencere->A_RaporDuzenle->isEnabled());
    // Two Downs reach the second command, Rapor Düzenle, which edits the only definition.
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Down);
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Down);
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Return);
    EXPECT_EQ(kurulum.deger("select tanimi from baglanti").toString(), "Klavyeden 2");
}

TEST_F(RaporListesi, WindowAndGridHaveNamesAndTheGridTakesTheKeyboard)
{
    goster({{{"tanimi", "Bir"}}, {{"tanimi", "İki"}}});
    adVeKlavyeDenetle("Dış Bağlantılar", veri->Q_Baglanti);
    // The check leaves the second of the two definitions current.
    EXPECT_EQ(veri->Q_Baglanti->FieldByName("tanimi").AsString(), "İki");
}

} // namespace
