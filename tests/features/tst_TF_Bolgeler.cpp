// The region list window over a real database file, offscreen: the visibility mark by
// value, names as they are stored, the filter row, the visibility toggle of a double-click
// and of the space bar (written to the file and to the polygon), and the grid's layout kept
// under the window's key from one run to the next.
#include "BolgePenceresiOrtami.h"
#include "PencereTesti.h"

#include "features/NoktaResimleri.h"
#include "features/TF_Bolgeler.h"
#include "platform/db/Query.h"
#include "platform/ui/Grid.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QtTest/QTest>

using namespace Kolvetra;

namespace {

enum BolgeSutunu { GorunurSutunu, TanimSutunu };

// Fixture over the region list window; the base gets the environment, the window type and its grid
// member, and supplies grid(), view(), ciftTikla, renkler, dosyada, harita and the window's
// lifetime.
class BolgeListesi : public ListeTesti<BolgePenceresiOrtami, TF_Bolgeler, &TF_Bolgeler::Gr_Bolgeler>
{
protected:
    // Loads the rows first and only then opens the window. Later tests call pencereAc alone to
    // reopen a window over the same rows.
    void goster(const QList<Bolge> &bolgeler)
    {
        ac(bolgeler);
        pencereAc();
    }
};

TEST_F(BolgeListesi, RowsShowTheVisibilityMarkAndTheName)
{
    // Three regions whose stored visibility is true, false and null, one for each value the mark
    // column maps.
    goster({{"Konya", true}, {"Ereğli", false}, {"Batıkent", QVariant()}});
    ASSERT_EQ(grid().visibleRowCount(), 3);
    // Each row expects whether a picture is shown and its hint text; null has a hint of its own
    // but, like false, no picture.
    const QList<std::pair<bool, QString>> beklenen
        = {{true, "Görünür"}, {false, "Görünmez"}, {false, "Değer Girilmemiş"}};
    for (int r = 0; r < beklenen.size(); ++r) {
        SCOPED_TRACE(r);
        // The entry is looked up in the column's own image map with the raw EditRole value. This
        // checks the value-to-mark mapping, not only what is painted.
        const auto *girdi
            = grid()
                  .columns()
                  .at(GorunurSutunu)
                  .imageFor(view().model()->index(r, GorunurSutunu).data(Qt::EditRole));
        ASSERT_NE(girdi, nullptr);
        EXPECT_EQ(girdi->hint, beklenen.at(r).second);
        EXPECT_EQ(!girdi->image.isNull(), beklenen.at(r).first);
        // renkler gives the distinct colours in the cell. More than one means something is drawn
        // over the background, so only the true row may have it.
        EXPECT_EQ(renkler(r, GorunurSutunu).size() > 1, beklenen.at(r).first)
            << "the mark is drawn";
    }
    // The column's first image must match the shared visible picture pixel for pixel at 16 pixels.
    EXPECT_EQ(grid().columns().at(GorunurSutunu).images.first().image.pixmap(16).toImage(),
              NoktaResimleri::Gorunur().pixmap(16).toImage());
    EXPECT_EQ(grid().cellText(0, TanimSutunu), "Konya");
    EXPECT_EQ(grid().cellText(1, TanimSutunu), "Ereğli");

    QAbstractItemModel *m = view().model();
    // The visibility column has no header text; its header carries only the image checked next.
    EXPECT_EQ(m->headerData(GorunurSutunu, Qt::Horizontal).toString(), "");
    EXPECT_FALSE(m->headerData(GorunurSutunu, Qt::Horizontal, Qt::DecorationRole).isNull())
        << "the visibility column has a header image";
    EXPECT_EQ(m->headerData(TanimSutunu, Qt::Horizontal).toString(), "Tanımı");
    // Columns share the width as 48 to 488.
    const double oran = double(view().columnWidth(GorunurSutunu)) / view().columnWidth(TanimSutunu);
    EXPECT_NEAR(oran, 48.0 / 488, 0.01);
    EXPECT_EQ(view().columnWidth(GorunurSutunu) + view().columnWidth(TanimSutunu),
              view().viewport()->width());
    EXPECT_EQ(grid().rowHeight(), 32);
    EXPECT_FALSE(view().verticalHeader()->isVisible()) << "no row indicator";
    // The list is read-only: no in-place edit, insert or delete.
    EXPECT_FALSE(grid().allowEdit() || grid().allowInsert() || grid().allowDelete());
}

TEST_F(BolgeListesi, NamesThatLookLikeCodeShowAsTyped)
{
    // Quotes, HTML tags, entities, script tags and a newline. Each must come back exactly as typed
    // in both the cell text and the accessible name, never read as markup.
    const QStringList adlar = {"Ali'nin \"bölgesi\"", "<b>kalın</b> &amp; <img src=x onerror=1>",
                               "</script><script>alert('x')</script>", "iki\nsatır"};
    QList<Bolge> bolgeler;
    for (const QString &a : adlar)
        bolgeler.append({a, true});
    goster(bolgeler);
    QAccessibleInterface *tablo = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(tablo, nullptr);
    ASSERT_NE(tablo->tableInterface(), nullptr);
    for (int r = 0; r < adlar.size(); ++r) {
        SCOPED_TRACE(r);
        // The cell text goes through sourceRow because the view's row order may differ from the
        // data's. The accessible cell is asked by view row.
        EXPECT_EQ(grid().cellText(grid().sourceRow(r), TanimSutunu), adlar.at(r));
        QAccessibleInterface *h = tablo->tableInterface()->cellAt(r, TanimSutunu);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->text(QAccessible::Name), adlar.at(r));
    }
}

TEST_F(BolgeListesi, TheFilterRowFiltersByNameOnly)
{
    // Two names contain "konya" in different case, and one of them has a null visibility, so the
    // filter result cannot depend on visibility.
    goster({{"Konya Ovası", true}, {"Ereğli", true}, {"konya merkez", QVariant()}});
    EXPECT_TRUE(grid().isFilterRowVisible());
    EXPECT_EQ(grid().filterPrompt(), "Filitre yapmak için buraya tıklayınız");
    // "KONYA" matches both "Konya Ovası" and "konya merkez", so the name filter ignores case.
    // "konya merkez" is the second row left.
    grid().setFilterText(TanimSutunu, "KONYA");
    ASSERT_EQ(grid().visibleRowCount(), 2);
    EXPECT_EQ(grid().cellText(grid().sourceRow(1), TanimSutunu), "konya merkez");
    // The name filter is cleared first, so the next check sees only the visibility column's
    // filter.
    grid().setFilterText(TanimSutunu, QString());
    grid().setFilterText(GorunurSutunu, "1");
    EXPECT_EQ(grid().visibleRowCount(), 3) << "the visibility column does not filter";
}

TEST_F(BolgeListesi, DoubleClickTogglesVisibilityInTheFileAndOnThePolygon)
{
    // The stored value, and the one a double-click leaves: an empty value counts as false.
    const QList<std::pair<QVariant, int>> gecisler = {{QVariant(), 1}, {true, 0}, {false, 1}};
    // Row r holds gecisler[r].first, because the rows are Boş, Açık and Kapalı in that order.
    goster(
        {{"Boş", gecisler[0].first}, {"Açık", gecisler[1].first}, {"Kapalı", gecisler[2].first}});
    for (int r = 0; r < gecisler.size(); ++r) {
        SCOPED_TRACE(r);
        // Cleared each pass so the polygon check sees only this row's update.
        harita.kayit.clear();
        // Odd rows are double-clicked on the mark and even rows on the name, so a double-click in
        // either column toggles.
        ciftTikla(r, r % 2 ? GorunurSutunu : TanimSutunu);
        // indexm must equal the row, which shows the double-click moved the dataset to that row
        // first.
        EXPECT_EQ(veri->Q_Bolge->FieldByName("indexm").AsInteger(), r) << "the clicked row";
        EXPECT_EQ(dosyada("gorunurluk").toInt(), gecisler[r].second);
        // The toggle is posted at once, leaving the dataset browsing.
        EXPECT_EQ(veri->Q_Bolge->State(), Db::DatasetState::Browse);
        EXPECT_TRUE(harita.kayit.contains(QStringLiteral("BolgeKayittanGuncelle(%1)").arg(r)))
            << "the polygon follows: " << harita.kayit.join('\n').toStdString();
    }
    // The space bar does the same for the current row; a second press turns it back.
    view().setFocus();
    // After the loop the first row holds 1 (its null became 1), so the two presses give 0 and then
    // 1.
    veri->Q_Bolge->First();
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_EQ(dosyada("gorunurluk").toInt(), 0);
    QTest::keyClick(&view(), Qt::Key_Space);
    EXPECT_EQ(dosyada("gorunurluk").toInt(), 1);
}

TEST_F(BolgeListesi, TheGridsLayoutIsKeptUnderTheWindowsKey)
{
    goster({{"Konya", true}});
    QHeaderView *baslik = view().horizontalHeader();
    // Moves the name column to visual position 0 and hides the filter row, two pieces of layout
    // that must survive a reopen.
    baslik->moveSection(baslik->visualIndex(TanimSutunu), 0);
    grid().setFilterRowVisible(false);
    pencere.reset(); // the application ends: the store saves

    // The keys are the window's name followed by the grid's or form's name; the window's width is
    // kept next to the grid layout.
    QSettings ayar(Platform::PropertyStore::organisation(), Platform::PropertyStore::application());
    EXPECT_TRUE(ayar.contains("Bölgeler/Gr_Bolgeler/Layout"));
    EXPECT_TRUE(ayar.contains("Bölgeler/F_Bolgeler/Width"));

    // Reopened over the same rows: the moved column and the hidden filter row come back.
    pencereAc();
    EXPECT_EQ(view().horizontalHeader()->visualIndex(TanimSutunu), 0);
    EXPECT_FALSE(grid().isFilterRowVisible());
    EXPECT_EQ(grid().cellText(0, TanimSutunu), "Konya");

    // A value that is no layout leaves the grid as it is made.
    pencere.reset();
    // Bytes that are not a layout are stored under the grid's key.
    QSettings(Platform::PropertyStore::organisation(), Platform::PropertyStore::application())
        .setValue("Bölgeler/Gr_Bolgeler/Layout", QByteArray("bozuk"));
    pencereAc();
    // The default layout comes back: name column at 1 and filter row shown.
    EXPECT_EQ(view().horizontalHeader()->visualIndex(TanimSutunu), 1);
    EXPECT_TRUE(grid().isFilterRowVisible());
}

TEST_F(BolgeListesi, WindowAndGridHaveNamesAndTheGridTakesTheKeyboard)
{
    goster({{"Bir", true}, {"İki", false}});
    EXPECT_EQ(grid().objectName(), "Gr_Bolgeler");
    // After the keyboard check the current record must be the second region, "İki".
    adVeKlavyeDenetle("Bölgeler", veri->Q_Bolge);
    EXPECT_EQ(veri->Q_Bolge->FieldByName("tanimi").AsString(), "İki");
}

} // namespace
