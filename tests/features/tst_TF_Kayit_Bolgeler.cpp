// The region record window over a real database file, offscreen: its editors show and
// write the current region (colours as red + 256 × green + 65536 × blue, opacities at most
// 1), "İptal" and Escape cancel the edit while "Tamam", Enter and the close box keep it (as
// the main window's region edit sees it through the program entry's lambda), report link
// rows belong to the region, and every editor has its label's name in the form's order.
#include "BolgePenceresiOrtami.h"
#include "PencereTesti.h"

#include "features/RaporBaglantiGrubu.h"
#include "features/TF_Kayit_Bolgeler.h"
#include "platform/db/Query.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbColorEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbNumberEdit.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigatorBar.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace Kolvetra;

namespace {

// Fixture over the region record window; the base supplies ac, pencereKur, modalCalistir, dosyada,
// harita, kurulum and the window's lifetime.
class BolgeKaydi : public KayitTesti<BolgePenceresiOrtami, TF_Kayit_Bolgeler>
{
protected:
    // Konya is visible and Ereğli has a null visibility; the report names, when given, fill the
    // link choices. The window is built over these rows.
    void hazirla(const QStringList &raporlar = {})
    {
        ac({{"Konya", true}, {"Ereğli", QVariant()}}, raporlar);
        pencereKur();
    }
    // What the main window's region edit does, with the program entry's lambda: the record
    // in edit state, the window modal, then a post, or a cancel when the window says
    // "İptal". During the modal run, kullanici acts as the user in the active window and
    // closes it.
    void cagiranGibi(const std::function<void()> &kullanici)
    {
        // The edit starts before the modal run, as the caller's does, so the editors write into an
        // open edit.
        veri->Q_Bolge->Edit();
        // kullanici is captured by reference; it outlives the modal run because this call waits
        // for it.
        modalCalistir([&] {
            // The window is made active first so the simulated keys and clicks reach it offscreen.
            QApplication::setActiveWindow(pencere.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(pencere.get()));
            kullanici();
            EXPECT_FALSE(pencere->isVisible()) << "the window closed";
        });
        // The choice is read after the window closes. If the window already left the dataset
        // browsing, the caller does nothing more. Otherwise it posts unless İptal was chosen, and
        // cancels if it was.
        const bool sakla = !pencere->IptalSecildi();
        if (veri->Q_Bolge->State() == Db::DatasetState::Browse)
            return;
        if (sakla)
            veri->Q_Bolge->Post();
        else
            veri->Q_Bolge->Cancel();
    }
    // Chooses the entry of a colour drop-down by keyboard, as the user does.
    static void renkSec(Ui::DbColorEdit *kutu, int r, int g, int b)
    {
        // The code is red + 256 × green + 65536 × blue. For example, teal (0, 128, 128) gives
        // 32768 + 8388608 = 8421376, and red (255, 0, 0) gives 255. findData gives -1 when no
        // entry holds the code, which stops the test.
        const int hedef = kutu->findData(qint64(r) + 256 * g + 65536 * b);
        ASSERT_GE(hedef, 0);
        kutu->setFocus();
        // Home and then hedef presses of Down walk from the first entry to the target, as a
        // keyboard user would.
        QTest::keyClick(kutu, Qt::Key_Home);
        for (int i = 0; i < hedef; ++i)
            QTest::keyClick(kutu, Qt::Key_Down);
    }
    // Types a number in the user's format into a number box.
    static void sayiYaz(Ui::DbNumberEdit *kutu, double sayi)
    {
        kutu->setFocus();
        kutu->selectAll();
        // Six significant digits in the editor's own locale, with the group separators removed so
        // the typed text is one plain number. For example, 0.25 is typed as 0,25 where the decimal
        // point is a comma.
        TestInput::typeText(
            kutu, kutu->locale().toString(sayi, 'g', 6).remove(kutu->locale().groupSeparator()));
    }
};

TEST_F(BolgeKaydi, EditorsShowAndWriteTheCurrentRegion)
{
    hazirla();
    // The decimal point is taken from the editor's locale, so the expected texts hold in any
    // locale.
    const QString nokta = pencere->Saydamlik->locale().decimalPoint();
    EXPECT_EQ(pencere->Baslik->text(), "Konya");
    // 238557 is red 221, green 163, blue 3: not in the list, shown by its code.
    EXPECT_EQ(pencere->Renk->currentText(), "#DDA303");
    EXPECT_EQ(pencere->CizgiRengi->currentText(), "#DDA303");
    // Shown with four decimals, as the display format checked below requires.
    EXPECT_EQ(pencere->Saydamlik->text(), "0" + nokta + "5000");
    EXPECT_EQ(pencere->CizgiSaydamlik->text(), "0" + nokta + "8000");
    EXPECT_EQ(pencere->CizgiKalinligi->value(), 3);
    EXPECT_TRUE(pencere->Gorunurluk->isChecked());
    EXPECT_EQ(pencere->Saydamlik->displayFormat(), ",0.0000;-,0.0000");
    EXPECT_EQ(pencere->CizgiSaydamlik->displayFormat(), ",0.0000;-,0.0000");
    // Last moves to Ereğli, and the editors follow the current record.
    veri->Q_Bolge->Last();
    EXPECT_EQ(pencere->Baslik->text(), "Ereğli");
    EXPECT_FALSE(pencere->Gorunurluk->isChecked()) << "empty shows unchecked";

    cagiranGibi([&] {
        pencere->Baslik->selectAll();
        TestInput::typeText(pencere->Baslik, "Ereğli <b>\"Ovası\"</b>");
        renkSec(pencere->Renk, 0, 128, 128);     // Teal
        renkSec(pencere->CizgiRengi, 255, 0, 0); // Red
        sayiYaz(pencere->Saydamlik, 0.25);
        // The 7 is typed as is; the stored and shown values must come back as 1.
        sayiYaz(pencere->CizgiSaydamlik, 7); // more than 1
        pencere->CizgiKalinligi->setFocus();
        pencere->CizgiKalinligi->selectAll();
        QTest::keyClicks(pencere->CizgiKalinligi, "5");
        pencere->Gorunurluk->setFocus();
        // Space turns the empty visibility to checked, which is stored as 1.
        QTest::keyClick(pencere->Gorunurluk, Qt::Key_Space);
        QTest::mouseClick(pencere->Tamam, Qt::LeftButton);
    });
    EXPECT_EQ(pencere->result(), QDialog::Accepted);
    EXPECT_EQ(dosyada("tanimi").toString(), "Ereğli <b>\"Ovası\"</b>");
    // 8421376 is the teal code worked out in renkSec.
    EXPECT_EQ(dosyada("renk").toLongLong(), 8421376);
    EXPECT_EQ(dosyada("cizgirengi").toLongLong(), 255);
    EXPECT_DOUBLE_EQ(dosyada("saydamlik").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(dosyada("cizgisaydamlik").toDouble(), 1.0) << "capped at 1";
    EXPECT_DOUBLE_EQ(dosyada("cizgikalinligi").toDouble(), 5);
    EXPECT_EQ(dosyada("gorunurluk").toInt(), 1);
    // After the post, the editor shows the capped value rather than the typed 7.
    EXPECT_EQ(pencere->CizgiSaydamlik->text(), "1" + nokta + "0000");
    // Row 1 is Ereğli, the edited region; its polygon is restyled by the post.
    EXPECT_TRUE(harita.kayit.contains("BolgeKayittanGuncelle(1)")) << "the polygon is restyled";
}

TEST_F(BolgeKaydi, CancelAndEscapeDropTheEditTamamEnterAndTheCloseBoxKeepIt)
{
    // One way of closing the window. iptal says whether the edit must be dropped and IptalSecildi
    // report true; sonuc is the expected dialog result. The close box is rejected yet keeps the
    // edit, so the two differ.
    struct Kapanis
    {
        const char *ad;
        std::function<void(TF_Kayit_Bolgeler &)> kapat;
        bool iptal;
        int sonuc;
    };
    const QList<Kapanis> kapanislar = {
        {"İptal", [](auto &p) { QTest::mouseClick(p.Iptal, Qt::LeftButton); }, true,
         QDialog::Rejected},
        {"Tamam", [](auto &p) { QTest::mouseClick(p.Tamam, Qt::LeftButton); }, false,
         QDialog::Accepted},
        {"Escape", [](auto &p) { QTest::keyClick(p.Baslik, Qt::Key_Escape); }, true,
         QDialog::Rejected},
        // The close box, with the number box still holding the focus and its new value.
        {"kapatma kutusu", [](auto &p) { p.close(); }, false, QDialog::Rejected},
        {"Enter", [](auto &p) { QTest::keyClick(p.Baslik, Qt::Key_Return); }, false,
         QDialog::Accepted},
        {"İptal klavyeyle",
         [](auto &p) {
             p.Iptal->setFocus();
             QTest::keyClick(p.Iptal, Qt::Key_Space);
         },
         true, QDialog::Rejected},
    };
    // One window serves every pass, so each pass starts from what the last one left in the file.
    hazirla();
    for (int i = 0; i < kapanislar.size(); ++i) {
        const Kapanis &k = kapanislar.at(i);
        SCOPED_TRACE(k.ad);
        // The stored values before this pass's edit; they must remain when the edit is dropped.
        const QString onceki = dosyada("tanimi").toString();
        const double oncekiSaydamlik = dosyada("saydamlik").toDouble();
        // Every pass has its own name and opacity, e.g. i = 2 gives "Bölge 2" and 0.375, so a kept
        // value can never equal an earlier one.
        const QString yeni = QStringLiteral("Bölge %1").arg(i);
        const double saydamlik = 0.125 * (i + 1);
        harita.kayit.clear();
        cagiranGibi([&] {
            pencere->Baslik->selectAll();
            TestInput::typeText(pencere->Baslik, yeni);
            sayiYaz(pencere->Saydamlik, saydamlik);
            // Every closing but the close box first moves the focus to the name field, which takes
            // it off the number box.
            if (QByteArray(k.ad) != "kapatma kutusu")
                pencere->Baslik->setFocus();
            k.kapat(*pencere);
        });
        EXPECT_EQ(pencere->IptalSecildi(), k.iptal);
        EXPECT_EQ(pencere->result(), k.sonuc);
        // Whatever the closing, the dataset ends browsing, whether the window or the caller ended
        // the edit.
        EXPECT_EQ(veri->Q_Bolge->State(), Db::DatasetState::Browse);
        EXPECT_EQ(dosyada("tanimi").toString(), k.iptal ? onceki : yeni);
        EXPECT_DOUBLE_EQ(dosyada("saydamlik").toDouble(), k.iptal ? oncekiSaydamlik : saydamlik);
        EXPECT_EQ(pencere->Baslik->text(), k.iptal ? onceki : yeni) << "the editor follows";
        // Row 0 is Konya, the current region; its polygon is restyled only when the edit is kept.
        EXPECT_EQ(harita.kayit.contains("BolgeKayittanGuncelle(0)"), !k.iptal);
    }
}

TEST_F(BolgeKaydi, AReportLinkRowBelongsToTheRegion)
{
    // Two report names to choose from; the link added below names the second, "Stok", as the query
    // shows.
    hazirla({"Satışlar", "Stok"});
    veri->Q_Bolge->Last();
    const int bolge = veri->Q_Bolge->FieldByName("id").AsInteger();
    // Ereğli is the second region and has id 2.
    ASSERT_EQ(bolge, 2);
    RaporBaglantiGrubu &g = *pencere->RaporBaglantilari;
    pencere->show();
    EXPECT_EQ(g.Izgara->visibleRowCount(), 0);
    baglantiEkle(g, 2, "42-\"A\"");
    // Joins every link to its report name. Exactly one link must exist: region 2, its parameter
    // kept with the quotes, report Stok.
    EXPECT_EQ(kurulum.deger("select group_concat(r.bolgeid || '|' || r.parametre || '|' || "
                            "b.tanimi, ';') from bolgerapor r left join baglanti b on b.id = "
                            "r.raporid"),
              "2|42-\"A\"|Stok");
    ASSERT_EQ(g.Izgara->visibleRowCount(), 1);
    EXPECT_EQ(g.Izgara->cellText(0, 0), "Stok");
    EXPECT_EQ(g.Izgara->cellText(0, 1), "42-\"A\"");
    pencere->hide();

    // Konya is current again and has no links, so the link grid follows the current region.
    veri->Q_Bolge->First();
    EXPECT_EQ(g.Izgara->visibleRowCount(), 0) << "the other region has none";

    // A link row still being written when the window closes: kept by "Tamam", dropped by
    // "İptal".
    for (const bool iptal : {true, false}) {
        SCOPED_TRACE(iptal);
        // Each pass inserts a row from the navigator, picks a report with Down and types a
        // parameter, then closes. İptal runs first, so the count stays 0; Tamam then leaves 1. The
        // other order would leave 1 after İptal as well.
        cagiranGibi([&] {
            QTest::mouseClick(g.Gezgin->button(Ui::NavigatorBar::Insert), Qt::LeftButton);
            g.RaporAdi->setFocus();
            QTest::keyClick(g.RaporAdi, Qt::Key_Down);
            TestInput::typeText(g.ParametreDegeri, "7");
            QTest::mouseClick(iptal ? pencere->Iptal : pencere->Tamam, Qt::LeftButton);
        });
        EXPECT_EQ(veri->Q_BolgeRapor->State(), Db::DatasetState::Browse);
        EXPECT_EQ(kurulum
                      .deger(QStringLiteral("select count(*) from bolgerapor where bolgeid = %1")
                                 .arg(veri->Q_Bolge->FieldByName("id").AsInteger()))
                      .toInt(),
                  iptal ? 0 : 1);
    }
}

TEST_F(BolgeKaydi, EditorsAreNamedByTheirLabelsInTheFormsOrder)
{
    hazirla();
    // The title and the accessible name are the same text.
    EXPECT_EQ(pencere->windowTitle(), "Bölge Düzenleme");
    EXPECT_EQ(pencere->accessibleName(), "Bölge Düzenleme");
    RaporBaglantiGrubu &g = *pencere->RaporBaglantilari;
    struct Editor
    {
        QWidget *w;
        QString ad, etiket; // etiket: the text of its buddy label, empty for none
    };
    // The list order is also the tab order checked below. The line group's editors reuse the
    // labels "Renk" and "Saydamlık", so their accessible names differ from their label texts.
    const QList<Editor> sira = {
        {pencere->Baslik, "Başlık", "Başlık"},
        {pencere->Renk, "Renk", "Renk"},
        {pencere->Saydamlik, "Saydamlık", "Saydamlık"},
        {pencere->Gorunurluk, "Görünürlük", ""},
        {g.Izgara->view(), "Rapor Bağlantıları", ""},
        {g.RaporAdi, "Rapor Adı", "Rapor Adı"},
        {g.ParametreDegeri, "Rapor Parametre Değeri", "Rapor Parametre Değeri"},
        {pencere->CizgiRengi, "Çizgi Rengi", "Renk"},
        {pencere->CizgiSaydamlik, "Çizgi Saydamlığı", "Saydamlık"},
        {pencere->CizgiKalinligi, "Çizgi Kalınlığı", "Kalınlık"},
        {pencere->Iptal, "İptal", ""},
        {pencere->Tamam, "Tamam", ""},
    };
    // Labels are matched by buddy, not by text, because "Renk" and "Saydamlık" each appear twice.
    const QList<QLabel *> etiketler = pencere->findChildren<QLabel *>();
    for (const Editor &e : sira) {
        SCOPED_TRACE(e.ad.toStdString());
        EXPECT_EQ(e.w->accessibleName(), e.ad);
        if (e.etiket.isEmpty())
            continue;
        const auto l = std::find_if(etiketler.begin(), etiketler.end(),
                                    [&](QLabel *l) { return l->buddy() == e.w; });
        ASSERT_NE(l, etiketler.end()) << "has a buddy label";
        EXPECT_EQ((*l)->text(), e.etiket);
    }
    EXPECT_EQ(pencere->Cizgi->title(), "Çizgi");
    EXPECT_EQ(pencere->CizgiRengi->parentWidget(), pencere->Cizgi);
    EXPECT_EQ(g.title(), "Rapor Bağlantıları");

    QList<QWidget *> editorler;
    for (const Editor &e : sira)
        editorler << e.w;
    // Tab from Baslik must visit the editors in exactly the list's order.
    sekmeSirasiDenetle(pencere->Baslik, editorler);
    // The window keeps its fixed size; the test expects every editor to fit inside it.
    EXPECT_EQ(pencere->size(), QSize(548, 770)) << "everything fits the window's own size";
    EXPECT_LT(pencere->Iptal->x(), pencere->Tamam->x()) << "İptal on the left";
}

} // namespace
