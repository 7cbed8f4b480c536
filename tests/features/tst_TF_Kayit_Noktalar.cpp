// The point record window over a real database file, offscreen: its editors write the
// current point, a preset picture chosen from the menu survives a close by the close box
// when the caller posts after the modal run, the report link grid adds rows that belong to
// the point, and every editor has its label's name in the form's order.
#include "NoktaPenceresiOrtami.h"
#include "PencereTesti.h"

#include "features/NoktaResimleri.h"
#include "features/TF_Kayit_Noktalar.h"
#include "platform/db/Query.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigatorBar.h"
#include "tests/support/TypeText.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace Kolvetra;

namespace {

// Fixture over the point record window; the base supplies ac, pencereKur, modalCalistir, harita,
// kurulum and the window's lifetime.
class KayitPenceresi : public KayitTesti<NoktaPenceresiOrtami, TF_Kayit_Noktalar>
{
protected:
    void hazirla(const QStringList &raporlar = {})
    {
        // Okul has preset picture 0, is visible and not draggable. Depo has the logo, and both of
        // its flags are null.
        ac({{"Okul", "Merkez", HazirIkonAdresi(0), true, false},
            {"Depo", "Sanayi", LogoAdresi(), QVariant(), QVariant()}},
           raporlar);
        pencereKur();
    }
    // What the caller does: the record in edit state, the window modal, then a post
    // whatever the window's result; during the modal run, kullanici acts as the user.
    void cagiranGibi(const std::function<void()> &kullanici)
    {
        veri->Q_Noktalar->Edit();
        modalCalistir(kullanici);
        // The post comes after the modal run whatever the window's result, so a value written
        // during the run is kept even when the window is not closed by Tamam.
        veri->Q_Noktalar->Post();
    }
    // Reads one column of the current point's stored row by its id. alan goes into the SQL as is,
    // so it may only be a column name.
    QVariant dosyada(const QString &alan)
    {
        return kurulum.deger(QStringLiteral("select %1 from noktalar where id = %2")
                                 .arg(alan)
                                 .arg(veri->Q_Noktalar->FieldByName("id").AsInteger()));
    }
};

TEST_F(KayitPenceresi, EditorsShowAndWriteTheCurrentPoint)
{
    hazirla();
    // Last moves to Depo, whose null flags show unchecked.
    veri->Q_Noktalar->Last();
    EXPECT_EQ(pencere->Baslik->text(), "Depo");
    EXPECT_FALSE(pencere->Gorunurluk->isChecked()) << "empty shows unchecked";
    EXPECT_FALSE(pencere->Kaydirilabilirlik->isChecked());

    cagiranGibi([&] {
        pencere->Baslik->selectAll();
        TestInput::typeText(pencere->Baslik, "Ana Depo");
        pencere->YardimTanimi->selectAll();
        TestInput::typeText(pencere->YardimTanimi, "<b>\"Sanayi\" 'de</b>");
        pencere->Genislik->setValue(40);
        pencere->Yukseklik->setValue(48);
        pencere->IconUrl->selectAll();
        TestInput::typeText(pencere->IconUrl, "http://example.invalid/i.png");
        // The click turns the empty visibility to checked, which is stored as 1.
        QTest::mouseClick(pencere->Gorunurluk, Qt::LeftButton, {},
                          QPoint(5, pencere->Gorunurluk->height() / 2));
        pencere->Kaydirilabilirlik->setFocus();
        // Space turns the empty drag flag to checked, which is stored as 1.
        QTest::keyClick(pencere->Kaydirilabilirlik, Qt::Key_Space);
        QTest::mouseClick(pencere->Tamam, Qt::LeftButton);
    });
    EXPECT_EQ(pencere->result(), QDialog::Accepted) << "Tamam closes with OK";
    EXPECT_EQ(dosyada("caption").toString(), "Ana Depo");
    EXPECT_EQ(dosyada("hint").toString(), "<b>\"Sanayi\" 'de</b>");
    EXPECT_EQ(dosyada("iconwidth").toInt(), 40);
    EXPECT_EQ(dosyada("iconheight").toInt(), 48);
    EXPECT_EQ(dosyada("iconcustomimage").toString(), "http://example.invalid/i.png");
    EXPECT_EQ(dosyada("show").toInt(), 1);
    EXPECT_EQ(dosyada("drag").toInt(), 1);
    // The map's call record is joined into one text, and the new caption must appear in it.
    EXPECT_TRUE(harita.kayit.join('\n').contains("caption=Ana Depo"))
        << "the post reached the marker";
}

TEST_F(KayitPenceresi, APictureFromTheMenuIsPostedAfterTheCloseBox)
{
    hazirla();
    pencere->show();
    // The button opens the menu of preset pictures.
    QTest::mouseClick(pencere->cxButton1, Qt::LeftButton);
    ASSERT_TRUE(pencere->ResimMenusu->isVisible());
    const QList<QAction *> girdiler = pencere->ResimMenusu->actions();
    // Fifteen presets, 0 to 14, each with the name and the 32-pixel picture of its number.
    ASSERT_EQ(girdiler.size(), 15);
    for (int n = 0; n < 15; ++n) {
        EXPECT_EQ(girdiler.at(n)->text(), NoktaResimleri::Ad(n));
        EXPECT_EQ(girdiler.at(n)->icon().pixmap(32).toImage(),
                  NoktaResimleri::Nokta(n).pixmap(32).toImage());
    }
    EXPECT_EQ(girdiler.at(1)->text(), "Kırmızı Yuvarlak");
    EXPECT_EQ(girdiler.at(14)->text(), "Uçak");
    pencere->ResimMenusu->hide();
    pencere->hide();

    // Chosen while the caller's edit is under way, and with the record browsing.
    for (const bool duzenlemede : {true, false}) {
        SCOPED_TRACE(duzenlemede);
        veri->Q_Noktalar->First();
        cagiranGibi([&] {
            if (!duzenlemede)
                veri->Q_Noktalar->Cancel();
            // Entry 7 in the first pass and entry 12 in the second, so the two passes store
            // different addresses.
            girdiler.at(duzenlemede ? 7 : 12)->trigger();
            // Choosing a picture puts the record back in edit even from browsing, and does not
            // post it.
            EXPECT_EQ(veri->Q_Noktalar->State(), Db::DatasetState::Edit) << "not posted yet";
            EXPECT_EQ(pencere->IconUrl->text(), HazirIkonAdresi(duzenlemede ? 7 : 12));
        });
        // The window is not accepted, yet the caller's post stores the choice.
        EXPECT_EQ(pencere->result(), QDialog::Rejected) << "the close box";
        EXPECT_EQ(dosyada("iconcustomimage").toString(), HazirIkonAdresi(duzenlemede ? 7 : 12));
        // Choosing a preset also leaves the size stored as 22 × 35 in both passes.
        EXPECT_EQ(dosyada("iconwidth").toInt(), 22);
        EXPECT_EQ(dosyada("iconheight").toInt(), 35);
    }
}

TEST_F(KayitPenceresi, ANewReportLinkBelongsToThePoint)
{
    hazirla({"Satışlar", "Stok"});
    veri->Q_Noktalar->Last();
    const int nokta = veri->Q_Noktalar->FieldByName("id").AsInteger();
    // Depo is the second point and has id 2.
    ASSERT_EQ(nokta, 2);
    pencere->show();
    EXPECT_EQ(pencere->Db_NoktaRapor->visibleRowCount(), 0);
    // The empty grid's text names the shortcut that is checked at the end.
    EXPECT_EQ(pencere->Db_NoktaRapor->emptyText(),
              "Gösterilecek Data Yok Eklemek İçin (CTRL + F1) 'e basınız");
    // The navigator has no First, Next or Refresh button.
    for (auto b : {Ui::NavigatorBar::First, Ui::NavigatorBar::Next, Ui::NavigatorBar::Refresh})
        EXPECT_EQ(pencere->Gezgin->button(b), nullptr);

    // The link is added with the second report, "Stok", and the parameter "34-ABC", as the queries
    // below check.
    baglantiEkle(*pencere->RaporBaglantilari, 2, "34-ABC");
    ASSERT_EQ(veri->Q_NoktaRapor->State(), Db::DatasetState::Browse);

    EXPECT_EQ(kurulum.deger("select count(*) from noktarapor").toInt(), 1);
    EXPECT_EQ(kurulum.deger("select noktaid from noktarapor").toInt(), nokta);
    EXPECT_EQ(kurulum.deger("select parametredegeri from noktarapor").toString(), "34-ABC");
    EXPECT_EQ(kurulum.deger("select b.tanimi from noktarapor r join baglanti b on b.id = r.raporid")
                  .toString(),
              "Stok");
    ASSERT_EQ(pencere->Db_NoktaRapor->visibleRowCount(), 1);
    EXPECT_EQ(pencere->Db_NoktaRapor->cellText(0, 0), "Stok");
    EXPECT_EQ(pencere->Db_NoktaRapor->cellText(0, 1), "34-ABC");

    // Okul is current again and has no links, so the grid follows the current point.
    veri->Q_Noktalar->First();
    EXPECT_EQ(pencere->Db_NoktaRapor->visibleRowCount(), 0) << "the other point has none";

    // Ctrl+F1 in the grid, as its empty text says, starts a new link.
    QApplication::setActiveWindow(pencere.get());
    pencere->Db_NoktaRapor->view()->setFocus();
    QTest::keyClick(pencere->Db_NoktaRapor->view(), Qt::Key_F1, Qt::ControlModifier);
    // The key press opens a new link row, leaving the dataset inserting.
    EXPECT_EQ(veri->Q_NoktaRapor->State(), Db::DatasetState::Insert);
}

TEST_F(KayitPenceresi, EditorsAreNamedByTheirLabelsInTheFormsOrder)
{
    hazirla();
    EXPECT_EQ(pencere->windowTitle(), "Nokta Kayıt Kontrol");
    // The list order is also the tab order checked below; each pair is an editor and its expected
    // accessible name.
    const QList<std::pair<QWidget *, QString>> sira = {
        {pencere->Baslik, "Başlık"},
        {pencere->YardimTanimi, "Yardım Tanımı"},
        {pencere->Genislik, "Genişlik"},
        {pencere->Yukseklik, "Yükseklik"},
        {pencere->IconUrl, "Icon Url"},
        {pencere->cxButton1, "Hazır Resim Seç"},
        {pencere->Gorunurluk, "Nokta Görünürlüğü"},
        {pencere->Kaydirilabilirlik, "Nokta Kaydırılabilirliği"},
        {pencere->Db_NoktaRapor->view(), "Rapor Bağlantıları"},
        {pencere->RaporAdi, "Rapor Adı"},
        {pencere->ParametreDegeri, "Rapor Parametre Değeri"},
        {pencere->Tamam, "Tamam"},
    };
    for (const auto &[w, ad] : sira) {
        EXPECT_EQ(w->accessibleName(), ad);
        // Editors with a label of their own have it as buddy.
        for (QLabel *l : pencere->findChildren<QLabel *>()) {
            if (l->text() == ad) {
                EXPECT_EQ(l->buddy(), w) << ad.toStdString();
            }
        }
    }
    QList<QWidget *> editorler;
    for (const auto &e : sira)
        editorler << e.first;
    // Tab from Baslik must visit the editors in exactly the list's order.
    sekmeSirasiDenetle(pencere->Baslik, editorler);
    // The window keeps its fixed size; the test expects every editor to fit inside it.
    EXPECT_EQ(pencere->size(), QSize(548, 744)) << "everything fits the window's own size";
}

} // namespace
