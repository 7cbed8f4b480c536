// The navigator bar: only the buttons asked for, each enabled as the dataset's state
// allows, each doing its action, and the filter button showing the grid's filter row.
#include "platform/ui/Grid.h"
#include "platform/ui/MemoryDataLink.h"
#include "platform/ui/NavigatorBar.h"

#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kolvetra::Ui;
using B = NavigatorBar;

namespace {

// Row i holds i and "p<i>", so a test can tell from the text alone which row became current.
std::unique_ptr<MemoryDataLink> links(int rows)
{
    auto link = std::make_unique<MemoryDataLink>(QList<MemoryDataLink::Field>{
        {"raporid", FieldKind::Integer, 0}, {"parametre", FieldKind::Text, 50}});
    for (int i = 0; i < rows; ++i)
        link->appendRow({i, QString("p%1").arg(i)});
    return link;
}

// The buttons enabled now, as flags.
B::Buttons enabledOf(const NavigatorBar &bar)
{
    // button() is null for a button that was not asked for, so such buttons are skipped instead of
    // being counted as disabled.
    B::Buttons on;
    for (B::Button b : {B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Edit,
                        B::Post, B::Cancel, B::Refresh, B::Filter}) {
        if (bar.button(b) && bar.button(b)->isEnabled())
            on |= b;
    }
    return on;
}

} // namespace

// Buttons outside the requested set are never created, so button() returns null for them, and
// exactly five tool buttons are visible once the bar is shown.
TEST(NavigatorBar, ShowsOnlyTheButtonsAskedFor)
{
    NavigatorBar bar;
    bar.setButtons(B::Insert | B::Delete | B::Edit | B::Post | B::Cancel);
    bar.show();
    EXPECT_NE(bar.button(B::Insert), nullptr);
    EXPECT_TRUE(bar.button(B::Insert)->isVisible());
    EXPECT_EQ(bar.button(B::First), nullptr);
    EXPECT_EQ(bar.button(B::Filter), nullptr);
    int visible = 0;
    for (const QToolButton *b : bar.findChildren<QToolButton *>())
        visible += b->isVisible();
    EXPECT_EQ(visible, 5);
}

// Each case connects a new bar and only then applies its step, so the bar must follow state
// changes made after setDataLink. While browsing, Post and Cancel are off, and the movement
// buttons depend on position: First and Prior are off on row 0, Next and Last on the last row. An
// empty table allows only Insert. While editing or inserting, only Delete, Post and Cancel are on.
TEST(NavigatorBar, ButtonsFollowTheDatasetState)
{
    const B::Buttons editing = B::Insert | B::Delete | B::Edit | B::Post | B::Cancel;
    const B::Buttons moving = B::First | B::Prior | B::Next | B::Last;
    struct Case
    {
        const char *name;
        int rows;
        std::function<void(MemoryDataLink &)> prepare;
        B::Buttons enabled;
    };
    const QList<Case> cases = {
        {"empty table", 0, [](MemoryDataLink &) {}, B::Insert},
        {"first of three", 3, [](MemoryDataLink &) {},
         B::Insert | B::Delete | B::Edit | B::Next | B::Last},
        {"middle of three", 3, [](MemoryDataLink &l) { l.setCurrentRow(1); },
         B::Insert | B::Delete | B::Edit | moving},
        {"last of three", 3, [](MemoryDataLink &l) { l.setCurrentRow(2); },
         B::Insert | B::Delete | B::Edit | B::First | B::Prior},
        {"editing", 3, [](MemoryDataLink &l) { l.edit(); }, B::Delete | B::Post | B::Cancel},
        {"inserting", 3, [](MemoryDataLink &l) { l.insert(); }, B::Delete | B::Post | B::Cancel},
    };
    for (const Case &c : cases) {
        auto link = links(c.rows);
        NavigatorBar bar;
        bar.setButtons(editing | moving);
        bar.setDataLink(link.get());
        c.prepare(*link);
        EXPECT_EQ(enabledOf(bar), c.enabled) << c.name;
    }
}

// Each click drives the link. Last goes to row 2, and Cancel restores "p2". Insert followed by
// Post adds a fourth row. First followed by Delete removes row 0, so "p1" becomes current.
TEST(NavigatorBar, ButtonsDoTheirActions)
{
    auto link = links(3);
    NavigatorBar bar;
    bar.setButtons(B::Insert | B::Delete | B::Edit | B::Post | B::Cancel | B::Last | B::First);
    bar.setDataLink(link.get());
    bar.button(B::Last)->click();
    EXPECT_EQ(link->currentRow(), 2);
    bar.button(B::Edit)->click();
    EXPECT_EQ(link->state(), DataState::Edit);
    link->setFieldValue("parametre", "yeni");
    bar.button(B::Cancel)->click();
    EXPECT_EQ(link->fieldValue("parametre").toString(), "p2");
    bar.button(B::Insert)->click();
    link->setFieldValue("parametre", "eklenen");
    bar.button(B::Post)->click();
    EXPECT_EQ(link->state(), DataState::Browse);
    EXPECT_EQ(link->rowCount(), 4);
    bar.button(B::First)->click();
    bar.button(B::Delete)->click();
    EXPECT_EQ(link->rowCount(), 3);
    EXPECT_EQ(link->fieldValue("parametre").toString(), "p1");
}

// Filter acts on the grid given through setGrid and is checked while the filter row shows. The
// filter text "p2" narrows the grid to one row. Hiding the row again brings back all three rows,
// so hiding the row also drops its filter.
TEST(NavigatorBar, FilterButtonShowsAndHidesTheGridsFilterRow)
{
    auto link = links(3);
    Grid grid;
    grid.setColumns({GridColumn("parametre", "Parametre Değeri", 100)});
    grid.setDataLink(link.get());
    NavigatorBar bar;
    bar.setButtons(B::Insert | B::Filter);
    bar.setDataLink(link.get());
    bar.setGrid(&grid);
    ASSERT_TRUE(bar.button(B::Filter)->isEnabled());
    bar.button(B::Filter)->click();
    EXPECT_TRUE(grid.isFilterRowVisible());
    EXPECT_TRUE(bar.button(B::Filter)->isChecked());
    grid.setFilterText(0, "p2");
    EXPECT_EQ(grid.visibleRowCount(), 1);
    bar.button(B::Filter)->click();
    EXPECT_FALSE(grid.isFilterRowVisible());
    EXPECT_EQ(grid.visibleRowCount(), 3);
}
