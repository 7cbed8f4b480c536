// The grid in a window, offscreen, driven by mouse and keyboard: the filter row, images
// by value (with or without their captions), header images, vertical placing in tall rows,
// the selection colours, callbacks with their record, the current record both ways, the
// grid's own insert/edit/delete switches, the lookup editor storing keys and the saved
// layout.
#include "platform/ui/ColourValue.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MemoryDataLink.h"

#include "tests/support/TypeText.h"
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Kolvetra::Ui;

namespace {

using TestInput::typeText;

// A one-colour 16×16 icon, so sampling a single pixel of a cell tells which image was drawn there.
QIcon solid(QColor colour)
{
    QPixmap pm(16, 16);
    pm.fill(colour);
    return QIcon(pm);
}

class GridWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        link = std::make_unique<MemoryDataLink>(QList<MemoryDataLink::Field>{
            {"id", FieldKind::Integer, 0},
            {"show", FieldKind::Boolean, 0},
            {"caption", FieldKind::Text, 12},
            {"raporid", FieldKind::Integer, 0},
        });
        // Record 2's boolean is null and its report key 99 has no lookup entry. The captions
        // "istanbul" and "İstanbul" differ only in the Turkish capital İ, which the case-folding
        // test relies on.
        link->setRows({{1, true, "istanbul", 10},
                       {2, false, "Konya", 20},
                       {3, QVariant(), "İstanbul", 99},
                       {4, true, "Ankara", 20}});
        GridColumn picture{"show", "", 42, GridColumn::Kind::Image};
        picture.images = {{true, solid(Qt::red), "Görünür"}, {false, solid(Qt::blue), "Görünmez"}};
        picture.filterable = false;
        GridColumn caption{"caption", "Nokta Tanımı", 178};
        GridColumn report{"raporid", "Rapor Adı", 120, GridColumn::Kind::Lookup};
        // The lookup keys are given as text while the field holds integers. The tests still expect
        // key 10 to show "Satışlar", so values are matched across the two types.
        report.lookup = {{"10", "Satışlar"}, {"20", "İadeler"}};
        grid.setColumns({picture, caption, report});
        grid.setDataLink(link.get());
        grid.setRowHeight(32);
        grid.setFilterRowVisible(true);
        grid.setFilterPrompt("Filitre yapmak için buraya tıklayınız");
        grid.resize(500, 300);
        grid.show();
        grid.activateWindow();
        // Processing events lets show and layout finish before the tests read geometry or grab
        // pixels.
        QApplication::processEvents();
    }

    // Takes a row of the view, which after filtering is not the record's row, and returns a point
    // in viewport coordinates, ready for mouse events and pixel grabs.
    QPoint cellCentre(int visibleRow, int column) const
    {
        return grid.view()->visualRect(grid.view()->model()->index(visibleRow, column)).center();
    }
    // Grabs the whole viewport again on every call, so each sample sees the current painting.
    QColor pixelAt(QPoint viewportPos)
    {
        return grid.view()->viewport()->grab().toImage().pixelColor(viewportPos);
    }
    // Clicks into the filter row over a column and types there, as a user does.
    void typeFilter(int column, const QString &text)
    {
        auto *row = static_cast<Internal::GridView *>(grid.view())->filterRow();
        // Five pixels into the column's section, so the click lands on that column's part of the
        // filter row and opens that column's editor.
        const int x = grid.view()->horizontalHeader()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(x, row->height() / 2));
        QLineEdit *edit = row->editor(column);
        ASSERT_TRUE(edit && edit->isVisible());
        edit->selectAll();
        // Selecting all and deleting empties the editor first, so each call replaces the previous
        // filter instead of adding to it.
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    std::unique_ptr<MemoryDataLink> link;
    Grid grid;
};

} // namespace

TEST_F(GridWindow, FilterRowFindsTurkishTextInAnyCase)
{
    auto *row = static_cast<Internal::GridView *>(grid.view())->filterRow();
    EXPECT_TRUE(row->isPrompting());
    // The capitals are matched with Turkish case rules: "İSTANBUL" finds both "istanbul" (record
    // 0) and "İstanbul" (record 2).
    typeFilter(1, "İSTANBUL");
    ASSERT_EQ(grid.visibleRowCount(), 2);
    EXPECT_EQ(grid.sourceRow(0), 0);
    EXPECT_EQ(grid.sourceRow(1), 2);
    EXPECT_EQ(grid.filterText(1), "İSTANBUL");
    EXPECT_FALSE(row->isPrompting());

    // Lookup columns filter by the text they show, not by the key.
    grid.setFilterText(1, "");
    // "iade" matches the shown text "İadeler" of records 1 and 3, whose key is 20. Typing the key
    // "20" itself then finds nothing.
    typeFilter(2, "iade");
    EXPECT_EQ(grid.visibleRowCount(), 2);
    EXPECT_EQ(grid.cellText(grid.sourceRow(0), 2), "İadeler");
    typeFilter(2, "20");
    EXPECT_EQ(grid.visibleRowCount(), 0);

    // Image columns have no filter editor.
    EXPECT_EQ(row->editor(0), nullptr);
    grid.setFilterRowVisible(false);
    // Hiding the filter row makes all four records visible again.
    EXPECT_EQ(grid.visibleRowCount(), 4) << "hiding the filter row drops its filters";
}

TEST_F(GridWindow, FilteringMovesTheRecordOnlyWhenItIsFilteredOut)
{
    // Record 2 survives the "istanbul" filter and stays current, shown as visible row 1 because
    // records 0 and 2 are shown.
    link->setCurrentRow(2);
    typeFilter(1, "istanbul");
    EXPECT_EQ(link->currentRow(), 2);
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
    // "konya" hides record 2, so the current record moves to record 1, the only one left.
    typeFilter(1, "konya");
    EXPECT_EQ(link->currentRow(), 1);
    typeFilter(1, "yok");
    EXPECT_EQ(link->currentRow(), 1) << "with nothing shown the record stays";
    EXPECT_FALSE(grid.view()->currentIndex().isValid());
}

TEST_F(GridWindow, ImageColumnsDrawTheImageOfTheValue)
{
    struct Case
    {
        int row;
        QColor expected;
    };
    // Record 3 becomes current, so rows 0 to 2 are painted without the selection colour and their
    // image pixels can be compared exactly.
    link->setCurrentRow(3); // keep the rows under test unselected
    grid.view()->clearFocus();
    const QColor background = grid.view()->palette().color(QPalette::Base);
    // Record 2's value is null and matches no image, so its cell centre shows only the background.
    for (const Case &c : {Case{0, Qt::red}, Case{1, Qt::blue}, Case{2, background}})
        EXPECT_EQ(pixelAt(cellCentre(c.row, 0)), c.expected) << "row " << c.row;
    GridColumn column = grid.columns().at(0);
    // Image lookup compares by value: the integer 1 finds the true entry and the text "0" finds
    // the false entry. A null or an unlisted 7 finds nothing.
    EXPECT_EQ(column.imageFor(1LL)->hint, "Görünür");
    EXPECT_EQ(column.imageFor(QString("0"))->hint, "Görünmez");
    EXPECT_EQ(column.imageFor(QVariant()), nullptr);
    EXPECT_EQ(column.imageFor(7), nullptr);
}

TEST_F(GridWindow, SelectedRowIsWhiteOnTheSelectionColourBoldOnlyWithFocus)
{
    link->setCurrentRow(1);
    // The selection colour keeps red in the low byte, like the colour editor, so the stored value
    // yields 0x31, 0x6A, 0xC5.
    const QColor selection = colourFromValue(Grid::SelectionColourValue);
    EXPECT_EQ(selection, QColor(0x31, 0x6A, 0xC5));
    const QRect cell = grid.view()->visualRect(grid.view()->model()->index(1, 1));

    grid.view()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid.view()->hasFocus());
    const QImage focused = grid.view()->viewport()->grab(cell).toImage();
    grid.view()->clearFocus();
    QApplication::processEvents();
    const QImage unfocused = grid.view()->viewport()->grab(cell).toImage();

    auto count = [&](const QImage &img, QColor colour) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == colour;
        return n;
    };
    // Pixel (2,2) lies inside the cell but off the text, so it shows the selection background with
    // and without focus.
    EXPECT_EQ(focused.pixelColor(2, 2), selection);
    EXPECT_EQ(unfocused.pixelColor(2, 2), selection);
    const int whiteFocused = count(focused, Qt::white);
    const int whiteUnfocused = count(unfocused, Qt::white);
    EXPECT_GT(whiteUnfocused, 0) << "the text is white";
    // The same white text drawn bold fills more pixels, which is how the test tells focus apart
    // without reading glyphs.
    EXPECT_GT(whiteFocused, whiteUnfocused) << "bold text covers more pixels";
    // An unselected row keeps the normal colours.
    EXPECT_NE(pixelAt(cellCentre(0, 1) - QPoint(80, 0)), selection);
}

TEST_F(GridWindow, DoubleAndRightClicksCarryTheRecordUnderTheMouse)
{
    QSignalSpy doubles(&grid, &Grid::cellDoubleClicked);
    QSignalSpy rights(&grid, &Grid::cellRightClicked);
    typeFilter(1, "k"); // Konya, Ankara: shown rows 0 and 1 are records 1 and 3
    ASSERT_EQ(grid.visibleRowCount(), 2);

    // The single click first makes the row current, then the double click emits the record and the
    // field under the mouse.
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    ASSERT_EQ(doubles.size(), 1);
    // The signal carries the record's row in the dataset (3), not the view row (1), and the
    // column's field name.
    EXPECT_EQ(doubles.at(0).at(0).toInt(), 3);
    EXPECT_EQ(doubles.at(0).at(1).toString(), "caption");
    EXPECT_EQ(link->fieldValue("caption").toString(), "Ankara");

    // A context menu event over view row 0, column 2, which is record 1 and the raporid field.
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, cellCentre(0, 2),
                            grid.view()->viewport()->mapToGlobal(cellCentre(0, 2)));
    QApplication::sendEvent(grid.view()->viewport(), &onRow);
    ASSERT_EQ(rights.size(), 1);
    EXPECT_EQ(rights.at(0).at(0).toInt(), 1);
    EXPECT_EQ(rights.at(0).at(1).toString(), "raporid");
    EXPECT_EQ(link->currentRow(), 1);

    // The point (50, 250) lies below the two shown rows, so the signal carries -1 and the current
    // record is left alone.
    QContextMenuEvent below(QContextMenuEvent::Mouse, QPoint(50, 250),
                            grid.view()->viewport()->mapToGlobal(QPoint(50, 250)));
    QApplication::sendEvent(grid.view()->viewport(), &below);
    ASSERT_EQ(rights.size(), 2);
    EXPECT_EQ(rights.at(1).at(0).toInt(), -1);
    EXPECT_EQ(link->currentRow(), 1);
}

// Without a mouse: Return on a cell of a grid that edits nothing in place is a double-click
// on it; a grid that edits in place keeps Return for its editor.
TEST_F(GridWindow, ReturnIsTheDoubleClickOfAGridThatDoesNotEditInPlace)
{
    QSignalSpy doubles(&grid, &Grid::cellDoubleClicked);
    grid.view()->setFocus();
    typeFilter(1, "k"); // Konya, Ankara: shown rows 0 and 1 are records 1 and 3
    grid.view()->setFocus();
    // View row 1, column 0 is record 3 and its field "show".
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, 0));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    ASSERT_EQ(doubles.size(), 1);
    EXPECT_EQ(doubles.at(0).at(0).toInt(), 3);
    EXPECT_EQ(doubles.at(0).at(1).toString(), "show");
    EXPECT_EQ(link->currentRow(), 3);
    QTest::keyClick(grid.view(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(doubles.size(), 2) << "the keypad's Enter as well";
    // Return with Shift is a different command and emits nothing.
    QTest::keyClick(grid.view(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(doubles.size(), 2) << "with a modifier it is another command";

    // Once the grid edits in place, Return goes to the editor and no double-click is emitted.
    grid.setAllowEdit(true);
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, 1));
    QTest::keyClick(grid.view(), Qt::Key_Return);
    EXPECT_EQ(doubles.size(), 2) << "an editing grid keeps Return";
}

// Tab leaves the grid for the next control (a keyboard user is never held in it); the arrows
// move between cells, and Tab in a cell's editor goes on to the next cell's editor.
TEST_F(GridWindow, TabLeavesTheGridAndGoesFromEditorToEditor)
{
    QWidget window;
    auto *inner = new Grid(&window);
    auto *next = new QPushButton(QStringLiteral("Kaydet"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(inner);
    layout->addWidget(next);
    inner->setColumns(
        {GridColumn{"caption", "Nokta Tanımı", 178}, GridColumn{"raporid", "Rapor", 120}});
    inner->setDataLink(link.get());
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    // Focus moves only inside an active window, so the test waits for activation before it checks
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    inner->view()->setFocus();
    inner->view()->setCurrentIndex(inner->view()->model()->index(0, 0));
    QTest::keyClick(inner->view(), Qt::Key_Right);
    EXPECT_EQ(inner->view()->currentIndex().column(), 1) << "the arrows move in the grid";
    // Tab leaves the grid for the button instead of moving between cells.
    QTest::keyClick(inner->view(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Backtab);
    // After Backtab, focus is inside the grid, whether on the view itself or on one of its
    // children.
    EXPECT_TRUE(inner->isAncestorOf(QApplication::focusWidget()));

    inner->setAllowEdit(true);
    inner->view()->setCurrentIndex(inner->view()->model()->index(1, 0));
    QTest::keyClick(inner->view(), Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && inner->view()->viewport()->isAncestorOf(editor));
    // Tab in the open editor moves the current cell to (1,1) and opens a new editor there.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(inner->view()->currentIndex(), inner->view()->model()->index(1, 1));
    QWidget *second = QApplication::focusWidget();
    EXPECT_TRUE(second && second != editor && inner->view()->viewport()->isAncestorOf(second))
        << "the next cell's editor is open";
}

TEST_F(GridWindow, CurrentRecordFollowsBothWays)
{
    link->setCurrentRow(3);
    // No filter is set here, so view rows equal dataset rows and setting the record moves the view
    // to row 3.
    EXPECT_EQ(grid.view()->currentIndex().row(), 3);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_EQ(link->currentRow(), 1);
    QTest::keyClick(grid.view(), Qt::Key_Down);
    EXPECT_EQ(link->currentRow(), 2);
}

TEST_F(GridWindow, InsertEditAndDeleteOnlyWhenAllowed)
{
    grid.view()->setFocus();
    link->setCurrentRow(0);
    // Nothing is allowed yet, so Insert, Ctrl+Delete and a double click change no rows, keep the
    // dataset browsing and open no editor.
    QTest::keyClick(grid.view(), Qt::Key_Insert);
    QTest::keyClick(grid.view(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    EXPECT_EQ(link->rowCount(), 4);
    EXPECT_EQ(link->state(), DataState::Browse);
    EXPECT_TRUE(grid.view()->viewport()->findChildren<QLineEdit *>().isEmpty())
        << "no editor opened";

    grid.setAllowEdit(true);
    grid.view()->setCurrentIndex(grid.view()->model()->index(1, 1));
    QTest::keyClick(grid.view(), Qt::Key_F2);
    QLineEdit *cellEditor = grid.view()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(cellEditor, nullptr);
    EXPECT_EQ(cellEditor->maxLength(), 12) << "the field's width";
    cellEditor->selectAll();
    // The editor's maximum length is the field's 12, so the 20 typed characters are cut to
    // "Kahramanmara".
    typeText(cellEditor, "Kahramanmaraş Merkez");
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits the editor's text when it closes it
    EXPECT_EQ(link->state(), DataState::Edit);
    EXPECT_EQ(link->fieldValue("caption").toString(), "Kahramanmara");

    grid.setAllowInsert(true);
    grid.setAllowDelete(true);
    // Insert adds a fifth row, puts the dataset in Insert state and makes the new row the view's
    // last row.
    QTest::keyClick(grid.view(), Qt::Key_Insert);
    EXPECT_EQ(link->state(), DataState::Insert);
    EXPECT_EQ(link->rowCount(), 5);
    EXPECT_EQ(grid.view()->currentIndex().row(), 4);
    // Escape cancels the insert and the new row goes away; Ctrl+Delete then removes the current
    // record.
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    EXPECT_EQ(link->rowCount(), 4);
    QTest::keyClick(grid.view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(link->rowCount(), 3);
}

TEST_F(GridWindow, StretchedColumnsShareTheWidthInProportion)
{
    grid.setStretchColumns(true);
    grid.resize(700, 300);
    QApplication::processEvents();
    const QHeaderView *h = grid.view()->horizontalHeader();
    const int total = h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2);
    EXPECT_EQ(total, grid.view()->viewport()->width());
    // The declared widths 42, 178 and 120 are scaled to fill the viewport. Their ratios stay the
    // same, so column 1 stays about 4.24 times column 0.
    EXPECT_NEAR(double(h->sectionSize(1)) / h->sectionSize(0), 178.0 / 42.0, 0.1);
}

TEST_F(GridWindow, LayoutRoundTripsAndBadBytesChangeNothing)
{
    QList<GridColumn> cols = grid.columns();
    // Widening column 1 and moving the lookup column to the front gives the saved layout two
    // changes the other grid lacks.
    cols[1].width = 250;
    grid.setColumns(cols);
    grid.view()->horizontalHeader()->moveSection(2, 0); // lookup column first
    const QByteArray saved = grid.saveLayout();

    Grid other;
    other.setColumns(grid.columns().mid(0, 3));
    other.setDataLink(link.get());
    // A new grid starts without the filter row. Seeing it after the restore shows that the layout
    // also stores the filter row's visibility.
    EXPECT_FALSE(other.isFilterRowVisible());
    ASSERT_TRUE(other.restoreLayout(saved));
    const QHeaderView *oh = other.view()->horizontalHeader();
    EXPECT_EQ(oh->logicalIndex(0), 2);
    // sectionSize takes a logical index, so this reads the widened caption column wherever it now
    // sits.
    EXPECT_EQ(oh->sectionSize(1), 250);
    EXPECT_TRUE(other.isFilterRowVisible());

    const QByteArray before = other.saveLayout();
    // Empty bytes, text that is not a layout and the first 20 bytes of a real layout are each
    // refused and leave the layout as it was.
    for (const QByteArray &bad : {QByteArray(), QByteArray("not a layout"), saved.left(20)})
        EXPECT_FALSE(other.restoreLayout(bad));
    EXPECT_EQ(other.saveLayout(), before);
}

TEST_F(GridWindow, EmptyGridShowsItsText)
{
    grid.setEmptyText("Gösterilecek Data Yok");
    const QImage withRows = grid.view()->viewport()->grab().toImage();
    link->setRows({});
    EXPECT_EQ(grid.visibleRowCount(), 0);
    const QImage empty = grid.view()->viewport()->grab().toImage();
    // Some text pixels appear near the top centre where no row is drawn.
    const QColor base = grid.view()->palette().color(QPalette::Base);
    int inked = 0;
    // The grid is 500 pixels wide, so this band near the top middle is where the empty text is
    // drawn while no rows are.
    for (int y = 10; y < 40; ++y)
        for (int x = 150; x < 350; ++x)
            inked += empty.pixelColor(x, y) != base;
    EXPECT_GT(inked, 20);
    EXPECT_NE(withRows, empty);
}

TEST_F(GridWindow, HeaderFilterRowAndRowsStackWithoutOverlapping)
{
    QTableView *view = grid.view();
    const QRect header = view->horizontalHeader()->geometry();
    const QRect filter = static_cast<Internal::GridView *>(view)->filterRow()->geometry();
    const QRect rows = view->viewport()->geometry();
    EXPECT_GT(header.height(), 0);
    // A QRect's bottom is top + height − 1, so bottom + 1 equal to the next top means the parts
    // touch with no gap and no overlap.
    EXPECT_EQ(header.bottom() + 1, filter.top());
    EXPECT_EQ(filter.bottom() + 1, rows.top());
    EXPECT_EQ(view->rowHeight(0), 32);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Nokta Tanımı");

    grid.setFilterRowVisible(false);
    QApplication::processEvents();
    // With the filter row hidden, the rows start right under the header.
    EXPECT_EQ(view->horizontalHeader()->geometry().bottom() + 1,
              view->viewport()->geometry().top());
}

TEST(GridLookup, TextsFollowTheLookupDatasetAndFilterByIt)
{
    MemoryDataLink links({{"raporid", FieldKind::Integer, 0}});
    // Records 0 and 2 hold key 1 and record 1 holds key 2.
    links.setRows({{1}, {2}, {1}});
    MemoryDataLink reports({{"id", FieldKind::Integer, 0}, {"tanimi", FieldKind::Text, 150}});
    reports.setRows({{1, "Satışlar"}, {2, "İadeler"}});
    GridColumn column("raporid", "Rapor Adı", 120, GridColumn::Kind::Lookup);
    column.lookupSource = &reports;
    column.lookupKeyField = "id";
    column.lookupTextField = "tanimi";
    Grid grid;
    grid.setColumns({column});
    grid.setDataLink(&links);
    int rebuilt = 0;
    QObject::connect(grid.view()->model(), &QAbstractItemModel::modelReset, [&] { ++rebuilt; });
    EXPECT_EQ(grid.cellText(1, 0), "İadeler");
    grid.setFilterRowVisible(true);
    // Under Turkish case rules "SATIŞ" matches "Satışlar", which records 0 and 2 show.
    grid.setFilterText(0, "SATIŞ");
    EXPECT_EQ(grid.visibleRowCount(), 2);

    // Renaming a definition renames every link showing it, and the filter follows.
    reports.setCurrentRow(1);
    // Key 2's text now contains "Satış" as well, so the same filter shows all three records.
    reports.setFieldValue("tanimi", "Satış İadeleri");
    EXPECT_EQ(grid.cellText(1, 0), "Satış İadeleri");
    EXPECT_EQ(grid.visibleRowCount(), 3);
    // One change of the lookup dataset costs one refilter, however often it changed before.
    for (int i = 0; i < 12; ++i)
        reports.setFieldValue("tanimi", QString("Ad %1").arg(i));
    // The counter is zeroed after the twelve renames, so only the model resets caused by the last
    // rename are counted.
    rebuilt = 0;
    reports.setFieldValue("tanimi", "Son");
    EXPECT_EQ(rebuilt, 1);
}

namespace {

// A lookup dataset (a memory one underneath) that counts how often its field names are asked
// for: once per reading of its texts.
class CountingLink : public DataLink
{
public:
    // Forwards every call to a memory dataset. It also passes on that dataset's change signal,
    // without which the grid would never hear of the renames.
    explicit CountingLink(const QList<MemoryDataLink::Field> &fields)
        : inner(fields)
    {
        connect(&inner, &DataLink::dataChanged, this, &DataLink::dataChanged);
    }
    QAbstractItemModel *model() const override { return inner.model(); }
    QStringList fieldNames() const override
    {
        // fieldNames is const, so the counter is mutable.
        ++asked;
        return inner.fieldNames();
    }
    int currentRow() const override { return inner.currentRow(); }
    bool setCurrentRow(int row) override { return inner.setCurrentRow(row); }
    QVariant fieldValue(const QString &f) const override { return inner.fieldValue(f); }
    int fieldSize(const QString &f) const override { return inner.fieldSize(f); }
    FieldKind fieldKind(const QString &f) const override { return inner.fieldKind(f); }
    bool setFieldValue(const QString &f, const QVariant &v) override
    {
        return inner.setFieldValue(f, v);
    }
    DataState state() const override { return inner.state(); }
    bool edit() override { return inner.edit(); }
    bool insert() override { return inner.insert(); }
    bool post() override { return inner.post(); }
    bool cancel() override { return inner.cancel(); }
    bool remove() override { return inner.remove(); }

    MemoryDataLink inner;
    mutable int asked = 0;
};

} // namespace

TEST(GridLookup, ADatasetChangedRowByRowIsReadOnceWhenItsTextsAreNextShown)
{
    MemoryDataLink links({{"noktaid", FieldKind::Integer, 0}});
    links.setRows({{1}, {3}});
    CountingLink points({{"id", FieldKind::Integer, 0}, {"caption", FieldKind::Text, 100}});
    QList<QVariantList> rows;
    // Ids 1 to 200, so the record at row i has id i + 1.
    for (int i = 1; i <= 200; ++i)
        rows.append({i, QStringLiteral("Nokta %1").arg(i)});
    points.inner.setRows(rows);
    GridColumn column("noktaid", "Nokta", 120, GridColumn::Kind::Lookup);
    column.lookupSource = &points;
    column.lookupKeyField = "id";
    column.lookupTextField = "caption";
    Grid grid;
    grid.setColumns({column});
    grid.setDataLink(&links);
    EXPECT_EQ(grid.cellText(1, 0), "Nokta 3");
    // Every row of the lookup dataset changed, as the points are when the map is filled.
    points.asked = 0;
    for (int i = 0; i < 200; ++i) {
        points.setCurrentRow(i);
        // "Yer i+1" goes to the record with id i+1, so key 3 ends up as "Yer 3".
        points.setFieldValue("caption", QStringLiteral("Yer %1").arg(i + 1));
    }
    EXPECT_EQ(points.asked, 0) << "nothing reads the texts before they are shown";
    EXPECT_EQ(grid.cellText(0, 0), "Yer 1");
    EXPECT_EQ(grid.cellText(1, 0), "Yer 3");
    EXPECT_LE(points.asked, 2) << "one reading of the key and text columns";
}

namespace {

// The rows of a cell that hold anything else than the background.
std::pair<int, int> inkedRows(const QImage &image, const QRect &cell, const QColor &background)
{
    int top = -1, bottom = -1;
    // Scans inside the cell, skipping one pixel at the top and bottom and two at each side. A row
    // counts once it has a single non-background pixel; the break moves on to the next row, and −1
    // remains when nothing is drawn.
    for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
        for (int x = cell.left() + 2; x < cell.right() - 1; ++x) {
            if (image.pixelColor(x, y) != background) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

} // namespace

TEST(GridPlacing, CellsSitInTheMiddleOfTallRowsOrAtTheirTop)
{
    MemoryDataLink link({{"caption", FieldKind::Text, 0}, {"show", FieldKind::Boolean, 0}});
    link.setRows({{"Konya", true}, {"Ankara", true}});
    QList<GridColumn> columns;
    // Builds four columns: text and image centred (0 and 1), then text and image kept to the top
    // (2 and 3).
    for (const bool centre : {true, false}) {
        GridColumn text("caption", "Tanımı", 120);
        text.verticalCentre = centre;
        GridColumn image("show", "", 60, GridColumn::Kind::Image);
        image.images = {{true, solid(Qt::red), "Görünür"}};
        image.verticalCentre = centre;
        columns << text << image;
    }
    Grid grid;
    grid.setColumns(columns);
    grid.setDataLink(&link);
    grid.setRowHeight(64);
    grid.resize(420, 200);
    grid.show();
    QApplication::processEvents();
    const QImage image = grid.view()->viewport()->grab().toImage();
    const QColor background = grid.view()->palette().color(QPalette::Base);
    // Row 1 is not the current row, so it is drawn on the plain background.
    for (int column = 0; column < 4; ++column) {
        const bool centre = column < 2;
        const QRect cell = grid.view()->visualRect(grid.view()->model()->index(1, column));
        const auto [top, bottom] = inkedRows(image, cell, background);
        ASSERT_GE(top, 0) << "column " << column << " draws nothing";
        // Centred content must have the middle of its ink within 4 pixels of the cell's centre,
        // and top-placed content must start within 6 pixels of the cell's top.
        const int middle = (top + bottom) / 2;
        if (centre)
            EXPECT_NEAR(middle, cell.center().y(), 4) << "column " << column;
        else
            EXPECT_LE(top - cell.top(), 6) << "column " << column;
    }
}

TEST(GridHeader, ShowsTheColumnsHeaderImage)
{
    MemoryDataLink link({{"show", FieldKind::Boolean, 0}, {"caption", FieldKind::Text, 0}});
    link.setRows({{true, "Konya"}});
    GridColumn show("show", "", 48, GridColumn::Kind::Image);
    // A green used nowhere else, so exact matches can only come from the header image.
    show.headerImage = solid(QColor(0, 200, 0));
    Grid grid;
    grid.setColumns({show, GridColumn("caption", "Tanımı", 200)});
    grid.setDataLink(&link);
    grid.resize(300, 150);
    grid.show();
    QApplication::processEvents();
    QHeaderView *header = grid.view()->horizontalHeader();
    const QImage image = header->grab().toImage();
    auto greenIn = [&](int section) {
        int n = 0;
        // Counts exact green pixels over one header section's width in viewport coordinates.
        const int x0 = header->sectionViewportPosition(section);
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x0 + header->sectionSize(section); ++x)
                n += image.pixelColor(x, y) == QColor(0, 200, 0);
        return n;
    };
    EXPECT_GT(greenIn(0), 20);
    EXPECT_EQ(greenIn(1), 0);
}

TEST_F(GridWindow, LookupEditorOffersTheTextsAndStoresTheKey)
{
    grid.setAllowEdit(true);
    grid.view()->setFocus();
    link->setCurrentRow(0);
    // Column 2 is the lookup column, and record 0's key 10 shows "Satışlar".
    grid.view()->setCurrentIndex(grid.view()->model()->index(0, 2));
    QTest::keyClick(grid.view(), Qt::Key_F2);
    auto *combo = grid.view()->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Satışlar");
    const int returns = combo->findText("İadeler");
    ASSERT_GE(returns, 0);
    // Picking "İadeler" and pressing Return commits the pick, and key 20 is written to the field.
    combo->setCurrentIndex(returns);
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(link->state(), DataState::Edit);
    EXPECT_EQ(link->fieldValue("raporid").toInt(), 20) << "the key is stored, not the text";
    EXPECT_EQ(grid.cellText(0, 2), "İadeler");
}

TEST(GridImageCaptions, ImageColumnWritesTheEntryBesideItsImageAndFiltersByIt)
{
    MemoryDataLink link(
        {{"prg_servertipi", FieldKind::Integer, 0}, {"tanimi", FieldKind::Text, 0}});
    // Record 3's type is null, so it gets no image and an empty caption; record 1's value 5 is the
    // green entry.
    link.setRows({{4, "Muhasebe"}, {5, "Yerel"}, {7, QVariant()}, {QVariant(), "Boş"}});
    GridColumn type("prg_servertipi", "Server Tipi", 200, GridColumn::Kind::Image);
    type.images = {{4, solid(Qt::blue), "POSTGRESQL"},
                   {5, solid(Qt::green), "SQLITE"},
                   {7, solid(Qt::red), "MICROSOFT ACCESS"}};
    type.imageCaptions = true;
    Grid grid;
    grid.setColumns({type, GridColumn("tanimi", "Tanımı", 200)});
    grid.setDataLink(&link);
    grid.setRowHeight(35);
    grid.setFilterRowVisible(true);
    grid.resize(450, 250);
    grid.show();
    QApplication::processEvents();

    EXPECT_EQ(grid.cellText(0, 0), "POSTGRESQL");
    EXPECT_EQ(grid.cellText(3, 0), "");
    // The caption is drawn to the right of the image, which keeps to the cell's left.
    const QImage image = grid.view()->viewport()->grab().toImage();
    const QRect cell = grid.view()->visualRect(grid.view()->model()->index(1, 0));
    const QColor background = grid.view()->palette().color(QPalette::Base);
    int imageRight = -1, textPixels = 0;
    // On the cell's middle row of pixels, finds the rightmost green pixel, which is the right edge
    // of the image.
    for (int x = cell.left(); x < cell.right(); ++x) {
        const QColor c = image.pixelColor(x, cell.center().y());
        if (c == QColor(Qt::green))
            imageRight = x;
    }
    ASSERT_GE(imageRight, 0);
    EXPECT_LT(imageRight, cell.left() + 30);
    // Counts drawn pixels from 4 pixels past the image to the cell's right edge, where the caption
    // should be.
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        for (int x = imageRight + 4; x < cell.right(); ++x)
            textPixels += image.pixelColor(x, y) != background;
    EXPECT_GT(textPixels, 30);

    // Filtering goes by the caption text without regard to case: "sql" finds records 0 and 1, and
    // "access" finds record 2.
    grid.setFilterText(0, "sql");
    ASSERT_EQ(grid.visibleRowCount(), 2);
    EXPECT_EQ(grid.sourceRow(0), 0);
    EXPECT_EQ(grid.sourceRow(1), 1);
    grid.setFilterText(0, "access");
    ASSERT_EQ(grid.visibleRowCount(), 1);
    EXPECT_EQ(grid.sourceRow(0), 2);
}

TEST_F(GridWindow, RowIndicatorMarksTheCurrentRecordAndItsState)
{
    grid.setRowIndicatorVisible(true);
    link->setCurrentRow(1);
    QApplication::processEvents();
    QHeaderView *indicator = grid.view()->verticalHeader();
    ASSERT_TRUE(indicator->isVisible());
    // The indicator draws its mark in the ButtonText colour, so exact matches with it count the
    // mark's pixels.
    const QColor mark = indicator->palette().color(QPalette::ButtonText);
    // Grabs the indicator strip for one row, at that row's position and height.
    auto section = [&](int row) {
        return indicator
            ->grab(QRect(0, indicator->sectionViewportPosition(row), indicator->width(),
                         indicator->sectionSize(row)))
            .toImage();
    };
    auto marked = [&](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == mark;
        return n;
    };
    const QImage browsing = section(1);
    EXPECT_GT(marked(browsing), 5) << "no arrow at the current record";
    EXPECT_EQ(marked(section(0)), 0);
    EXPECT_EQ(marked(section(2)), 0);

    // Editing and inserting change the mark.
    ASSERT_TRUE(link->edit());
    QApplication::processEvents();
    const QImage editing = section(1);
    EXPECT_GT(marked(editing), 0);
    EXPECT_NE(editing, browsing);
    link->cancel();
    ASSERT_TRUE(link->insert());
    QApplication::processEvents();
    // An insert adds a row, so the row to check is taken from the view's current index.
    const int inserted = grid.view()->currentIndex().row();
    ASSERT_GE(inserted, 0);
    const QImage inserting = section(inserted);
    EXPECT_GT(marked(inserting), 0);
    EXPECT_NE(inserting, browsing);
    EXPECT_NE(inserting, editing);
    link->cancel();
}

// Screen readers get the texts the grid draws: the picture's hint, the lookup's name
// instead of the key; check boxes read as yes or no; filter boxes carry their column.
TEST_F(GridWindow, ScreenReadersReadTheDrawnTextsAndNamedFilterBoxes)
{
    // Adds a check column bound to the same boolean field, at index 3.
    GridColumn check{"show", "Seçili", 40, GridColumn::Kind::Check};
    QList<GridColumn> columns = grid.columns();
    columns << check;
    grid.setColumns(columns);
    QApplication::processEvents();
    // Record 2's null boolean gives an empty image hint but reads "Hayır" in the check column,
    // like record 1's false. Record 3's key 20 reads as its lookup text.
    const struct
    {
        int row;
        int column;
        const char *text;
    } cases[] = {
        {0, 0, "Görünür"},  {1, 0, "Görünmez"}, {2, 0, ""},
        {0, 1, "istanbul"}, {0, 2, "Satışlar"}, {3, 2, "İadeler"},
        {0, 3, "Evet"},     {1, 3, "Hayır"},    {2, 3, "Hayır"},
    };
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid.view());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        // The model's accessible text and the name the accessible cell reports must both give the
        // drawn text.
        EXPECT_EQ(grid.view()->model()->index(c.row, c.column).data(Qt::AccessibleTextRole),
                  QString::fromUtf8(c.text));
        QAccessibleInterface *cell = table->tableInterface()->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.text));
    }
    auto *row = static_cast<Internal::GridView *>(grid.view())->filterRow();
    EXPECT_EQ(row->editor(0), nullptr); // the picture column does not filter
    ASSERT_NE(row->editor(1), nullptr);
    // A filter box's accessible name is its column's title followed by "filtresi".
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row->editor(1))->text(QAccessible::Name),
              QStringLiteral("Nokta Tanımı filtresi"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row->editor(2))->text(QAccessible::Name),
              QStringLiteral("Rapor Adı filtresi"));
}
