// Data-bound editors on an in-memory dataset: each shows the current record's field,
// follows the record as it moves, writes the user's input (putting the dataset in edit
// state) and refuses what the field cannot hold.
#include "platform/ui/DbBlobEdit.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbCodeEdit.h"
#include "platform/ui/DbColorEdit.h"
#include "platform/ui/DbImageComboBox.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemoEdit.h"
#include "platform/ui/DbNumberEdit.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/MemoryDataLink.h"
#include "platform/ui/NumberFormat.h"

#include "tests/support/TypeText.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Kolvetra::Ui;

namespace {

using TestInput::typeText;

// The two locales differ in the decimal separator and the grouping separator, so each number case
// has one expected text per locale.
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);
const QLocale English(QLocale::English, QLocale::UnitedStates);

std::unique_ptr<MemoryDataLink> regions()
{
    // The size 10 given to the first field is what the text and memo editors later take as their
    // maximum length. A size of 0 is used for the other fields.
    auto link = std::make_unique<MemoryDataLink>(QList<MemoryDataLink::Field>{
        {"tanimi", FieldKind::Text, 10},
        {"saydamlik", FieldKind::Float, 0},
        {"gorunurluk", FieldKind::Boolean, 0},
        {"cizgikalinligi", FieldKind::Integer, 0},
        {"renk", FieldKind::Integer, 0},
        {"raporid", FieldKind::Integer, 0},
        {"srg_sql", FieldKind::Text, 0},
        {"rapor", FieldKind::Blob, 0},
    });
    // Row 0 fills every field. Row 1 leaves the boolean, report key, SQL text and blob null, and
    // the tests read those nulls as unchecked, no lookup entry, empty text and the empty blob
    // caption.
    link->setRows(
        {{"Konya", 0.5, true, 3, 16777215, 2, "select 1", QByteArray("<xml/>")},
         {"Ankara", 1234.5, QVariant(), 5, 12937777, QVariant(), QVariant(), QVariant()}});
    return link;
}

} // namespace

TEST(NumberFormat, FormatsUnderBothDecimalSeparators)
{
    struct Case
    {
        double value;
        const char *pattern;
        const char *turkish;
        const char *english;
    };
    // As the cases show, ';' separates the positive, negative and zero sections, and a ',' before
    // the digits turns on grouping. '0' is a digit always shown, '#' is one shown only when
    // needed, and other text is copied as it stands. For example, 0.123456 rounded to four places
    // gives 0,1235, and 0 takes the third section verbatim in both locales.
    const QList<Case> cases = {
        {0.5, ",0.0000;-,0.0000", "0,5000", "0.5000"},
        {1, ",0.0000;-,0.0000", "1,0000", "1.0000"},
        {1234.5, ",0.0000;-,0.0000", "1.234,5000", "1,234.5000"},
        {-0.25, ",0.0000;-,0.0000", "-0,2500", "-0.2500"},
        {0.123456, ",0.0000;-,0.0000", "0,1235", "0.1235"},
        {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
        {-3, "0.00", "-3,00", "-3.00"},
        {1.5, "0.##", "1,5", "1.5"},
        {0, "0.00;-0.00;sıfır", "sıfır", "sıfır"},
        {12, "0 km", "12 km", "12 km"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NumberFormat::format(c.value, c.pattern, Turkish), c.turkish) << c.pattern;
        EXPECT_EQ(NumberFormat::format(c.value, c.pattern, English), c.english) << c.pattern;
    }
}

TEST(DataEditors, TextBoxFollowsTheRecordAndTakesNoMoreThanTheFieldHolds)
{
    auto link = regions();
    DbTextEdit edit;
    edit.bind(link.get(), "tanimi");
    EXPECT_EQ(edit.text(), "Konya");
    EXPECT_EQ(edit.maxLength(), 10);
    link->setCurrentRow(1);
    EXPECT_EQ(edit.text(), "Ankara");
    EXPECT_EQ(link->state(), DataState::Browse) << "showing a value must not edit it";

    edit.selectAll();
    // Thirteen characters are typed into a field that holds ten, so only "Kahramanma" gets in.
    // That first keystroke also moves the dataset from Browse to Edit.
    typeText(&edit, "Kahramanmaraş");
    EXPECT_EQ(edit.text(), "Kahramanma");
    EXPECT_EQ(link->state(), DataState::Edit);
    EXPECT_EQ(link->fieldValue("tanimi").toString(), "Kahramanma");
    EXPECT_EQ(edit.cursorPosition(), 10) << "writing must not move the caret";
    // Cancelling drops the edit, and the box reads the stored value again.
    link->cancel();
    EXPECT_EQ(edit.text(), "Ankara");
}

TEST(DataEditors, NumberBoxShowsItsFormatInTheUsersNumbersAndRefusesOtherText)
{
    for (const QLocale &locale : {Turkish, English}) {
        // One loop covers both locales; the flag only picks which of each pair of expected texts
        // applies.
        const bool comma = locale.decimalPoint() == ",";
        auto link = regions();
        QWidget window;
        auto *box = new DbNumberEdit(&window);
        auto *other = new DbTextEdit(&window);
        box->setLocale(locale);
        box->setDisplayFormat(",0.0000;-,0.0000");
        box->setMaximum(1);
        box->setMinimum(0);
        box->bind(link.get(), "saydamlik");
        window.show();
        EXPECT_EQ(box->text(), comma ? "0,5000" : "0.5000");
        link->setCurrentRow(1);
        EXPECT_EQ(box->text(), comma ? "1.234,5000" : "1,234.5000");
        link->setCurrentRow(0);

        box->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->text(), comma ? "0,5" : "0.5") << "editing shows the plain number";
        box->selectAll();
        // Of "x1e;" only the digit passes: the letter, the exponent sign and the semicolon are all
        // refused.
        typeText(box, "x1e;");
        EXPECT_EQ(box->text(), "1") << "only the digit gets in";
        box->selectAll();
        typeText(box, comma ? "0,25" : "0.25");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(link->fieldValue("saydamlik").toDouble(), 0.25);
        EXPECT_EQ(link->state(), DataState::Edit);

        box->selectAll();
        typeText(box, "5");
        // The typed 5 is above the maximum of 1, so the commit stores 1.0. Once focus has left,
        // the box shows the display format again.
        other->setFocus(); // leaving the box commits it
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(link->fieldValue("saydamlik").toDouble(), 1.0) << "held to its maximum";
        EXPECT_EQ(box->text(), comma ? "1,0000" : "1.0000");
    }
}

TEST(DataEditors, CheckAndSpinBoxesWriteTheirValues)
{
    auto link = regions();
    DbCheckBox check("Görünürlük");
    check.bind(link.get(), "gorunurluk");
    DbSpinEdit spin;
    spin.bind(link.get(), "cizgikalinligi");
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(spin.value(), 3);
    link->setCurrentRow(1);
    // Row 1's boolean is null, and a null shows as unchecked without putting the dataset in edit
    // state.
    EXPECT_FALSE(check.isChecked()) << "empty shows unchecked";
    EXPECT_EQ(spin.value(), 5);
    EXPECT_EQ(link->state(), DataState::Browse);
    check.click();
    EXPECT_EQ(link->fieldValue("gorunurluk"), QVariant(true));
    spin.stepUp();
    EXPECT_EQ(link->fieldValue("cizgikalinligi").toInt(), 6);
    EXPECT_EQ(link->state(), DataState::Edit);
}

TEST(DataEditors, ColourDropDownKeepsColourValues)
{
    auto link = regions();
    DbColorEdit colour;
    colour.bind(link.get(), "renk");
    // The colour value keeps red in its low byte. 16777215 is 0xFFFFFF, which is named White.
    // 12937777 is 0xC56A31, which splits into red 0x31, green 0x6A and blue 0xC5, and with no name
    // it is written as #316AC5.
    EXPECT_EQ(colour.colourValue(), 16777215);
    EXPECT_EQ(colour.currentText(), "White");
    link->setCurrentRow(1);
    EXPECT_EQ(colour.colourValue(), 12937777);
    EXPECT_EQ(colour.currentText(), "#316AC5") << "red 0x31, green 0x6A, blue 0xC5";
    const int red = colour.findText("Red");
    ASSERT_GE(red, 0);
    // Emitting activated directly stands for the user picking an entry. Red is stored as 255,
    // which is 0x0000FF: red in the low byte again.
    emit colour.activated(red);
    EXPECT_EQ(link->fieldValue("renk").toLongLong(), 255);
}

TEST(DataEditors, LookupAndImageDropDownsStoreKeys)
{
    auto link = regions();
    MemoryDataLink reports({{"id", FieldKind::Integer, 0}, {"tanimi", FieldKind::Text, 150}});
    reports.setRows({{1, "Satışlar"}, {2, "İadeler"}});
    DbLookupComboBox lookup;
    lookup.setListSource(&reports, "id", "tanimi");
    // Row 0's report key is 2, and in the list source key 2 maps to "İadeler".
    lookup.bind(link.get(), "raporid");
    EXPECT_EQ(lookup.currentText(), "İadeler");
    link->setCurrentRow(1);
    EXPECT_EQ(lookup.currentIndex(), -1) << "no key, no text";
    emit lookup.activated(lookup.findText("Satışlar"));
    EXPECT_EQ(link->fieldValue("raporid").toInt(), 1);
    // The new list row shows up without rebinding. The selection stays put because key 1 still
    // maps to the same text.
    reports.appendRow({3, "Stok"});
    EXPECT_GE(lookup.findText("Stok"), 0) << "the list follows its dataset";
    EXPECT_EQ(lookup.currentText(), "Satışlar");

    DbImageComboBox travel;
    travel.addEntry(QIcon(), "Yürüyerek", 0);
    travel.addEntry(QIcon(), "Araçla", 1);
    travel.bind(link.get(), "cizgikalinligi"); // any integer field will do
    // The image combo is keyed by the entries' values, so storing 1 selects the entry added with
    // value 1.
    link->setFieldValue("cizgikalinligi", 1);
    EXPECT_EQ(travel.currentText(), "Araçla");
    emit travel.activated(0);
    EXPECT_EQ(link->fieldValue("cizgikalinligi").toInt(), 0);
}

TEST(DataEditors, CodeEditorLooksLikeOneAndKeepsAHundredUndoSteps)
{
    auto link = regions();
    DbCodeEdit code;
    code.bind(link.get(), "srg_sql");
    code.resize(400, 300);
    code.show();
    EXPECT_EQ(code.toPlainText(), "select 1");
    EXPECT_TRUE(QFontInfo(code.font()).fixedPitch());
    EXPECT_EQ(code.font().pixelSize(), 13);
    EXPECT_EQ(code.lineWrapMode(), QPlainTextEdit::NoWrap);
    const QFontMetrics fm(code.font());
    // A tab stop is four space widths; with a fixed-pitch font this is four columns.
    EXPECT_EQ(code.tabStopDistance(), fm.horizontalAdvance(' ') * 4);
    EXPECT_GE(code.gutterWidth(), fm.horizontalAdvance("9999"));
    // The viewport starts one gutter width to the right of the contents rectangle, which leaves
    // room for the line numbers.
    EXPECT_EQ(code.viewport()->x() - code.contentsRect().x(), code.gutterWidth());

    code.moveCursor(QTextCursor::End);
    typeText(&code, " from");
    EXPECT_EQ(link->fieldValue("srg_sql").toString(), "select 1 from");
    EXPECT_EQ(link->state(), DataState::Edit);
    // Ctrl+Z removes " from" in one step, and the field follows the undone text.
    QTest::keyClick(&code, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(code.toPlainText(), "select 1") << "a blank and the word typed after it are one step";
    EXPECT_EQ(link->fieldValue("srg_sql").toString(), "select 1");
    QTest::keyClick(&code, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(code.toPlainText(), "select 1 from");

    // 150 separate steps (words broken by blanks): only the last 100 can be undone.
    for (int i = 0; i < 150; ++i)
        typeText(&code, " x");
    // Before this loop the text is "select 1 from" plus 150 " x" steps. Only the newest 100 are
    // kept, so undoing everything left on the stack leaves 50 " x" behind, and the loop runs at
    // most UndoLimit times.
    int undone = 0;
    while (code.undoStack()->canUndo()) {
        code.undoStep();
        ++undone;
    }
    EXPECT_LE(undone, DbCodeEdit::UndoLimit);
    EXPECT_EQ(code.toPlainText().count(" x"), 50) << "older steps are forgotten";

    // Another record brings its own text and an empty history.
    link->setCurrentRow(1);
    // Row 1's SQL is null, so the editor shows empty text and starts with a cleared undo stack.
    EXPECT_EQ(code.toPlainText(), "");
    EXPECT_FALSE(code.undoStack()->canUndo());
}

TEST(DataEditors, BinaryBoxSaysWhetherItHoldsDataAndOffersItsButton)
{
    auto link = regions();
    DbBlobEdit blob;
    blob.bind(link.get(), "rapor");
    // A filled blob shows the "(BLOB)" caption and a null one shows "(empty)"; the contents
    // themselves are never shown.
    EXPECT_EQ(blob.text(), "(BLOB)");
    link->setCurrentRow(1);
    EXPECT_EQ(blob.text(), "(empty)");
    QSignalSpy clicked(&blob, &DbBlobEdit::buttonClicked);
    blob.button()->click();
    EXPECT_EQ(clicked.size(), 1);
}

TEST(DataEditors, MemoBoxKeepsLinesWithinItsFieldAndTabLeavesIt)
{
    auto link = regions();
    DbMemoEdit memo;
    memo.bind(link.get(), "tanimi");
    EXPECT_EQ(memo.toPlainText(), "Konya");
    EXPECT_EQ(memo.maxLength(), 10);
    EXPECT_TRUE(memo.tabChangesFocus());
    link->setCurrentRow(1);
    EXPECT_EQ(memo.toPlainText(), "Ankara");
    EXPECT_EQ(link->state(), DataState::Browse) << "showing a value must not edit it";

    // Two lines are kept as they are; a paste beyond the field's size is cut to it.
    memo.selectAll();
    // The inserted text has 7 characters, and the newline inside it is kept.
    memo.insertPlainText("a=1\nb=2");
    EXPECT_EQ(link->fieldValue("tanimi").toString(), "a=1\nb=2");
    EXPECT_EQ(link->state(), DataState::Edit);
    memo.moveCursor(QTextCursor::End);
    // Appending would make 16 characters. The field holds 10, so only "\nc=" gets in, bringing the
    // text to exactly 10.
    memo.insertPlainText("\nc=333333");
    EXPECT_EQ(memo.toPlainText(), "a=1\nb=2\nc=");
    EXPECT_EQ(link->fieldValue("tanimi").toString(), "a=1\nb=2\nc=");
}

TEST(DataEditors, NumberAndSpinBoxesRefuseWhatTheirFieldsCannotHold)
{
    // Keys and pastes into a number box that allows 0 to 1 under the Turkish format.
    struct Case
    {
        const char *start;
        // Typed text goes in one key at a time, so each key is checked on its own.
        const char *typed; // typed at the end, key by key
        const char *pasted;
        const char *expected;
    };
    const QList<Case> cases = {
        {"", "-5", nullptr, "5"},         // no minus below a minimum of 0
        {"", "0,2,5", nullptr, "0,25"},   // one decimal comma only
        {"", "1a b", nullptr, "1"},       // letters and blanks
        {"0,5", nullptr, "12abc", "0,5"}, // a paste with text is refused whole
        {"0,5", nullptr, "7", "0,57"},    // a paste of digits is taken
    };
    for (const Case &c : cases) {
        auto link = regions();
        QWidget window;
        auto *box = new DbNumberEdit(&window);
        box->setLocale(Turkish);
        box->setMinimum(0);
        box->setMaximum(1);
        box->bind(link.get(), "saydamlik");
        window.show();
        box->setFocus();
        QApplication::processEvents();
        // end(false) puts the caret after the start text without selecting anything. The typed or
        // pasted text is therefore added to the start text instead of replacing it.
        box->setText(c.start);
        box->end(false);
        if (c.typed)
            typeText(box, c.typed);
        if (c.pasted) {
            QApplication::clipboard()->setText(c.pasted);
            box->paste();
        }
        EXPECT_EQ(box->text(), c.expected) << c.start << " + " << (c.typed ? c.typed : c.pasted);
    }

    auto link = regions();
    DbSpinEdit spin;
    spin.setRange(0, 10);
    spin.bind(link.get(), "cizgikalinligi");
    spin.show();
    spin.setFocus();
    spin.selectAll();
    // Typing "99" into a 0–10 spin box must not let a value above 10 reach the editor or the
    // field.
    typeText(&spin, "99");
    EXPECT_LE(spin.value(), 10);
    EXPECT_LE(link->fieldValue("cizgikalinligi").toInt(), 10)
        << "beyond the maximum reached the field";
    typeText(&spin, "x");
    EXPECT_FALSE(spin.text().contains('x'));
}

TEST(DataEditors, CodeEditorNumbersItsLinesAndMarksItsRightMargin)
{
    auto link = regions();
    link->setFieldValue("srg_sql", "select *\nfrom noktalar\nwhere id = :id");
    DbCodeEdit code;
    code.bind(link.get(), "srg_sql");
    code.setRightMargin(20);
    code.resize(600, 200);
    code.show();
    QApplication::processEvents();

    const QImage view = code.viewport()->grab().toImage();
    const QColor base = code.palette().color(QPalette::Base);
    // The font is fixed-pitch, so column 20 lies 20 advances of 'M' to the right of the document
    // margin.
    const int x = qRound(code.document()->documentMargin()
                         + QFontMetrics(code.font()).horizontalAdvance('M') * 20);
    int marked = 0;
    // A column of pixels counts as the margin line when more than a quarter of the viewport's
    // height differs from the base colour.
    for (int y = 0; y < view.height(); ++y)
        marked += view.pixelColor(x, y) != base;
    EXPECT_GT(marked, view.height() / 4) << "no margin line at column 20";
    int beyond = 0;
    for (int y = 0; y < view.height(); ++y)
        beyond += view.pixelColor(x + 30, y) != base;
    EXPECT_EQ(beyond, 0);

    // The gutter holds the numbers of the three lines and nothing below them.
    auto *gutter = code.findChild<QWidget *>("CodeGutter");
    ASSERT_NE(gutter, nullptr);
    const QImage numbers = gutter->grab().toImage();
    const QColor window = code.palette().color(QPalette::Window);
    const int lineHeight = QFontMetrics(code.font()).height();
    // Counts pixels in the gutter image that differ from the window colour, between two y values,
    // and stops at the bottom edge of the image.
    auto inkedBetween = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom && y < numbers.height(); ++y)
            for (int px = 0; px < numbers.width(); ++px)
                n += numbers.pixelColor(px, y) != window;
        return n;
    };
    // Three lines plus 4 pixels of slack must hold the numbers, and from the fourth line on
    // nothing may be drawn.
    EXPECT_GT(inkedBetween(0, lineHeight * 3 + 4), 20);
    EXPECT_EQ(inkedBetween(lineHeight * 4 + 4, numbers.height()), 0);
}
