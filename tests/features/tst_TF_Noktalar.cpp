// The point list window over a real database file, offscreen: pictures and marks by value,
// texts as they are stored, the filter row, the empty-grid text, the visibility toggle of
// a double-click (written to the file and to the marker), and the right-click menu acting
// on the clicked row.
#include "NoktaPenceresiOrtami.h"
#include "PencereTesti.h"

#include "features/NoktaResimleri.h"
#include "features/TF_Noktalar.h"
#include "platform/db/Query.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"
#include "platform/ui/shell/ErrorHandler.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QtTest/QTest>

using namespace Kolvetra;

namespace {

// Column indices in grid order, passed straight to the cell, picture and filter helpers; the first
// three columns hold pictures and have empty header captions.
enum Sutun { Resim, Gorunur, Tasinir, Baslik, Yardim };

// Fixture built on the shared list-test base with this window's environment and its grid dataset;
// each test fills the data through goster before it queries the grid.
class ListePenceresi
    : public ListeTesti<NoktaPenceresiOrtami, TF_Noktalar, &TF_Noktalar::Db_Noktalar>
{
protected:
    // Passes the points to ac and only then calls pencereAc, so the rows exist when the window
    // first opens.
    void goster(const QList<Nokta> &noktalar)
    {
        ac(noktalar);
        pencereAc();
    }
};

// Compares two icons by their pixels at 32 by 32 rather than by identity, so an icon built again
// from the same picture still counts as equal.
bool ayniResim(const QIcon &a, const QIcon &b)
{
    return a.pixmap(32, 32).toImage() == b.pixmap(32, 32).toImage();
}

// Five rows cover a stock picture, the logo, a stock file on another host, a row without help
// text, and a stock address with a trailing character; the third and fifth must show no picture at
// all.
TEST_F(ListePenceresi, RowsShowTheirPictureMarksAndTexts)
{
    // Expected look of one row: the picture's hint, which is empty when no picture is drawn, the
    // icon it must match, and whether the two check columns draw a mark.
    struct Beklenen
    {
        QString resimAdi; // empty: no picture
        QIcon resim;
        bool gorunur, tasinir;
    };
    // The third field of each point is the picture address; the third row also has null visibility
    // and movability values.
    goster({{"Okul", "Merkez okulu", HazirIkonAdresi(3), true, false},
            {"Fabrika", "Dunel", LogoAdresi(), false, true},
            {"Yabancı", "Başka sunucu", "http://example.invalid/kolvetra/haziriconlar/03.png",
             QVariant(), QVariant()},
            {"Uçak", "", HazirIkonAdresi(14), true, true},
            {"Eski", "", HazirIkonAdresi(3) + "?", false, false}});
    const QList<Beklenen> beklenen = {
        {"Yeşil Yuvarlak", NoktaResimleri::Nokta(3), true, false},
        {"Dunel Nokta", NoktaResimleri::Logo(), false, true},
        {"", {}, false, false},
        {"Uçak", NoktaResimleri::Nokta(14), true, true},
        {"", {}, false, false},
    };
    veri->Q_Noktalar->Last(); // no row under test is selected
    // Lets the grid repaint after the cursor move, before any cell's colours are counted.
    QApplication::processEvents();
    ASSERT_EQ(grid().visibleRowCount(), 5);
    for (int r = 0; r < beklenen.size(); ++r) {
        SCOPED_TRACE(r);
        const Beklenen &b = beklenen.at(r);
        const auto *resim = resimGirdisi(r, Resim);
        // A row without a picture may have no entry or a null image, and its cell must hold a
        // single colour, meaning nothing was painted over the background.
        if (b.resimAdi.isEmpty()) {
            EXPECT_TRUE(!resim || resim->image.isNull());
            EXPECT_EQ(renkler(r, Resim).size(), 1) << "nothing is drawn for another address";
        } else {
            ASSERT_NE(resim, nullptr);
            EXPECT_EQ(resim->hint, b.resimAdi);
            EXPECT_TRUE(ayniResim(resim->image, b.resim));
            // More than three distinct colours in the cell shows that a real picture was painted.
            EXPECT_GT(renkler(r, Resim).size(), 3);
        }
        // A check column counts as marked when its cell has more than one colour; the null values
        // of row 2 paint the same as false.
        EXPECT_EQ(renkler(r, Gorunur).size() > 1, b.gorunur);
        EXPECT_EQ(renkler(r, Tasinir).size() > 1, b.tasinir);
    }
    EXPECT_EQ(resimGirdisi(0, Gorunur)->hint, "Görünür");
    EXPECT_EQ(resimGirdisi(1, Gorunur)->hint, "Görünmez");
    // Row 2's null value gets its own hint, distinct from the false value in row 1.
    EXPECT_EQ(resimGirdisi(2, Gorunur)->hint, "Değer Girilmemiş");
    EXPECT_EQ(resimGirdisi(1, Tasinir)->hint, "Taşınabilir");
    EXPECT_EQ(resimGirdisi(0, Tasinir)->hint, "Taşınamaz");
    EXPECT_TRUE(ayniResim(resimGirdisi(0, Gorunur)->image, NoktaResimleri::Gorunur()));
    EXPECT_TRUE(ayniResim(resimGirdisi(1, Tasinir)->image, NoktaResimleri::Tasinabilir()));

    EXPECT_EQ(grid().cellText(0, Baslik), "Okul");
    EXPECT_EQ(grid().cellText(1, Yardim), "Dunel");
    QStringList basliklar;
    // Collects every horizontal header caption in column order.
    for (int c = 0; c < view().model()->columnCount(); ++c)
        basliklar << view().model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(basliklar,
              QStringList({"", "", "", "Nokta Tanımı", "Üzerine Geldiğinde Yazacak Yazı"}));
    EXPECT_EQ(grid().rowHeight(), 32);
    // The grid is read-only: editing, inserting and deleting are all off.
    EXPECT_FALSE(grid().allowEdit() || grid().allowInsert() || grid().allowDelete());
}

// Quotes, backslashes, a newline, HTML entities and script tags must reach both the grid text and
// the accessible name exactly as stored, with no escaping or rich-text rendering.
TEST_F(ListePenceresi, TextsThatLookLikeCodeShowAsTyped)
{
    const QStringList metinler = {"Ali'nin \"evi\"", "C:\\yol\\dosya", "iki\nsatır",
                                  "<b>kalın</b> &amp; <img src=x onerror=alert(1)>",
                                  "</script><script>alert('x')</script>"};
    QList<Nokta> noktalar;
    for (const QString &m : metinler)
        noktalar.append({m, m + " bilgi", HazirIkonAdresi(0), true, true});
    goster(noktalar);
    for (int r = 0; r < metinler.size(); ++r) {
        SCOPED_TRACE(r);
        // Grid text is read through sourceRow, while the accessible table below is asked by view
        // row r, so both paths must give the same string.
        EXPECT_EQ(grid().cellText(grid().sourceRow(r), Baslik), metinler.at(r));
        EXPECT_EQ(grid().cellText(grid().sourceRow(r), Yardim), metinler.at(r) + " bilgi");
        QAccessibleInterface *tablo = QAccessible::queryAccessibleInterface(&view());
        ASSERT_NE(tablo, nullptr);
        ASSERT_NE(tablo->tableInterface(), nullptr);
        QAccessibleInterface *h = tablo->tableInterface()->cellAt(r, Baslik);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->text(QAccessible::Name), metinler.at(r));
    }
}

// The caption filter ignores case with Turkish casing: İSTANBUL matches both İstanbul and
// istanbul, and ısp matches ISPARTA, while the istanbul in the second row's help text does not
// count.
TEST_F(ListePenceresi, TheFilterRowFiltersByCaption)
{
    goster({{"İstanbul Okulu", "Fatih", HazirIkonAdresi(0), true, true},
            {"Ankara Deposu", "istanbul yolu", HazirIkonAdresi(1), true, true},
            {"ISPARTA", "", HazirIkonAdresi(2), true, true},
            {"istanbul hastanesi", "", HazirIkonAdresi(3), true, true}});
    EXPECT_EQ(grid().filterPrompt(), "Filitre yapmak için buraya tıklayınız");
    grid().setFilterText(Baslik, "İSTANBUL");
    ASSERT_EQ(grid().visibleRowCount(), 2);
    EXPECT_EQ(grid().cellText(grid().sourceRow(0), Baslik), "İstanbul Okulu");
    EXPECT_EQ(grid().cellText(grid().sourceRow(1), Baslik), "istanbul hastanesi");
    grid().setFilterText(Baslik, "ısp");
    ASSERT_EQ(grid().visibleRowCount(), 1);
    EXPECT_EQ(grid().cellText(grid().sourceRow(0), Baslik), "ISPARTA");
    // An empty filter text clears the filter and brings all four rows back.
    grid().setFilterText(Baslik, QString());
    EXPECT_EQ(grid().visibleRowCount(), 4);
    grid().setFilterText(Resim, "a");
    EXPECT_EQ(grid().visibleRowCount(), 4) << "the picture column does not filter";
}

TEST_F(ListePenceresi, AnEmptyTableShowsItsText)
{
    goster({});
    EXPECT_EQ(grid().visibleRowCount(), 0);
    EXPECT_EQ(grid().emptyText(),
              "Gösterilecek Data Yok Yeni Kayıt Girmek İçin (CTRL + F1) 'e basınız");
    // Grabs the empty viewport as an image to check that the empty text is actually painted.
    const QImage bos = view().viewport()->grab().toImage();
    QSet<QRgb> set;
    for (int x = 0; x < bos.width(); ++x)
        set.insert(bos.pixel(x, 20));
    // Scans until some pixel differs from the top-left corner's colour; a blank viewport would
    // leave yazili false.
    bool yazili = false;
    for (int y = 0; y < bos.height() && !yazili; ++y)
        for (int x = 0; x < bos.width() && !yazili; ++x)
            yazili = bos.pixel(x, y) != bos.pixel(0, 0);
    EXPECT_TRUE(yazili) << "the text is drawn";

    // Ctrl+F1, as the text says, asks the main window for a new point.
    int eklenen = 0;
    // Ekle is replaced by a counter, so exactly one call must follow one key press.
    pencere->Ekle = [&] { ++eklenen; };
    // The key is sent to the view, so the view needs focus for the shortcut to reach the grid.
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(eklenen, 1);
}

TEST_F(ListePenceresi, DoubleClickTogglesVisibilityInTheFileAndOnTheMarker)
{
    struct Durum
    {
        QVariant once;
        int sonra;
    };
    // Starting values null, true and false must become 1, 0 and 1 in the file, so a null value is
    // treated like hidden and turns visible.
    const QList<Durum> durumlar = {{QVariant(), 1}, {true, 0}, {false, 1}};
    QList<Nokta> noktalar;
    for (const Durum &d : durumlar)
        noktalar.append({"Nokta", "", HazirIkonAdresi(0), d.once, true});
    goster(noktalar);
    for (int r = 0; r < durumlar.size(); ++r) {
        SCOPED_TRACE(r);
        harita.kayit.clear();
        // Odd rows are double-clicked on the visibility column and even rows on the caption, so
        // the toggle must not depend on which cell is hit.
        ciftTikla(r, r % 2 ? Gorunur : Baslik);
        // The dataset's current record after the click gives the id to read back from the file.
        const QVariant id = veri->Q_Noktalar->FieldByName("id").Value();
        EXPECT_EQ(
            kurulum.deger(QStringLiteral("select show from noktalar where id = %1").arg(id.toInt()))
                .toInt(),
            durumlar.at(r).sonra);
        // Browse state after the toggle shows the change was posted and not left pending in edit.
        EXPECT_EQ(veri->Q_Noktalar->State(), Db::DatasetState::Browse);
        ASSERT_FALSE(harita.kayit.isEmpty());
        // The first marker entry must name this row's index and carry the new value; for example,
        // row 0 goes from null to show=1.
        EXPECT_TRUE(harita.kayit.first().startsWith(QStringLiteral("Marker[%1] ").arg(r)));
        EXPECT_TRUE(
            harita.kayit.first().contains(QStringLiteral("show=%1").arg(durumlar.at(r).sonra)))
            << harita.kayit.first().toStdString();
    }
    // The space bar does the same for the current row.
    view().setFocus();
    // Row 0 was turned to 1 above, so the space bar on the first row must bring it back to 0.
    veri->Q_Noktalar->First();
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_EQ(kurulum.deger("select show from noktalar order by id limit 1").toInt(), 0);
}

// A trigger makes every update fail, so the double-click must show exactly one message, leave the
// record in edit with the file still at 1, and send nothing to the marker.
TEST_F(ListePenceresi, ARefusedToggleIsShownAndTheRecordStaysInEdit)
{
    QStringList mesajlar;
    // Captures error messages in a list; the presenter is reset to empty right after the clicks.
    Platform::ErrorHandler::setPresenter([&](const QString &m) { mesajlar << m; });
    goster({{"Kilitli", "", HazirIkonAdresi(0), true, true}});
    // The trigger is created after the window has loaded, so only the toggle's update fails.
    kurulum.calistir({"create trigger kilit before update on noktalar begin "
                      "select raise(abort, 'nokta kilitli'); end"});
    harita.kayit.clear();
    const QPoint yer = hucre(0, Baslik).center();
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, yer);
    Platform::ErrorHandler::setPresenter({});
    ASSERT_EQ(mesajlar.size(), 1);
    EXPECT_TRUE(mesajlar.first().contains("nokta kilitli")) << mesajlar.first().toStdString();
    EXPECT_EQ(veri->Q_Noktalar->State(), Db::DatasetState::Edit);
    EXPECT_EQ(kurulum.deger("select show from noktalar").toInt(), 1);
    EXPECT_TRUE(harita.kayit.isEmpty()) << "the marker keeps its state";
    // Cancel drops the pending edit that the refused post left behind.
    veri->Q_Noktalar->Cancel();
}

// The cursor stays on the first row while the right click hits the third, so each command must see
// the caption Üç, and the other command must not run at all.
TEST_F(ListePenceresi, TheRightClickMenuActsOnTheClickedRow)
{
    goster({{"Bir", "", HazirIkonAdresi(0), true, true},
            {"İki", "", HazirIkonAdresi(1), true, true},
            {"Üç", "", HazirIkonAdresi(2), true, true}});
    for (QAction *komut : {pencere->A_Duzenle, pencere->A_Sil}) {
        SCOPED_TRACE(komut->text().toStdString());
        veri->Q_Noktalar->First();
        QString duzenlenen, silinen;
        pencere->Duzenle
            = [&] { duzenlenen = veri->Q_Noktalar->FieldByName("caption").AsString(); };
        pencere->Sil = [&] { silinen = veri->Q_Noktalar->FieldByName("caption").AsString(); };

        const QPoint yer = hucre(2, Baslik).center();
        // A mouse-reason context menu event at the cell's centre, sent straight to the viewport,
        // stands in for a right click.
        QContextMenuEvent sag(QContextMenuEvent::Mouse, yer, view().viewport()->mapToGlobal(yer));
        QApplication::sendEvent(view().viewport(), &sag);
        ASSERT_TRUE(pencere->PopupMenu->isVisible());
        komut->trigger();
        // Hides the menu so the next round starts with it closed.
        pencere->PopupMenu->hide();
        EXPECT_EQ(komut == pencere->A_Duzenle ? duzenlenen : silinen, "Üç");
        EXPECT_TRUE((komut == pencere->A_Duzenle ? silinen : duzenlenen).isEmpty());
    }
    EXPECT_EQ(pencere->PopupMenu->actions().size(), 2);
    EXPECT_EQ(pencere->A_Duzenle->text(), "Düzenle");
    EXPECT_EQ(pencere->A_Sil->text(), "Sil");

    // The keyboard's menu key opens the menu on the current row.
    veri->Q_Noktalar->SetRecNo(2);
    view().setFocus();
    QString duzenlenen;
    pencere->Duzenle = [&] { duzenlenen = veri->Q_Noktalar->FieldByName("caption").AsString(); };
    // The menu key acts on the current record; SetRecNo(2) selects the second row, İki, so record
    // numbers count from 1.
    QTest::keyClick(&view(), Qt::Key_Menu);
    ASSERT_TRUE(pencere->PopupMenu->isVisible());
    // One Down and then Return must run Duzenle, the first of the menu's two actions.
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Down);
    QTest::keyClick(pencere->PopupMenu, Qt::Key_Return);
    EXPECT_EQ(duzenlenen, "İki");
    pencere->PopupMenu->hide();
    // Duzenle is cleared, so Shift+F10 is only checked for opening the menu.
    pencere->Duzenle = nullptr;
    QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(pencere->PopupMenu->isVisible());
    pencere->PopupMenu->hide();

    // A right click below the rows opens nothing.
    const QPoint bos(50, view().viewport()->height() - 5);
    // A point 5 pixels above the viewport's bottom lies below the three rows, so no row is hit and
    // the menu stays closed.
    QContextMenuEvent sag(QContextMenuEvent::Mouse, bos, view().viewport()->mapToGlobal(bos));
    QApplication::sendEvent(view().viewport(), &sag);
    EXPECT_FALSE(pencere->PopupMenu->isVisible());
}

TEST_F(ListePenceresi, WindowAndGridHaveNamesAndTheGridTakesTheKeyboard)
{
    goster({{"Bir", "", HazirIkonAdresi(0), true, true}, {"İki", "", "", true, true}});
    // The popup menu's accessible name is checked before the shared name and keyboard checks run.
    EXPECT_EQ(pencere->PopupMenu->accessibleName(), "Nokta İşlemleri");
    adVeKlavyeDenetle("Noktalar", veri->Q_Noktalar);
    // After the keyboard checks the cursor ends on the second row, İki, whose picture address is
    // empty.
    EXPECT_EQ(veri->Q_Noktalar->FieldByName("caption").AsString(), "İki");
}

} // namespace
