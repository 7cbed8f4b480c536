// Task dialogs, shown offscreen and driven with the keyboard: the texts the caller set,
// the expandable text's toggle, the input box's answer, and that no test ever waits.
#include "platform/ui/TaskDialog.h"

#include "tests/support/TypeText.h"
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Kolvetra::Ui;

namespace {

using TestInput::typeText;

// Removes the answerer whatever the test's outcome.
struct AnswererScope
{
    // While an answerer is set, a shown dialog is handed to it instead of waiting for a user. The
    // destructor clears it even when a failed ASSERT leaves the test early.
    explicit AnswererScope(TaskDialog::Answerer a) { TaskDialog::setAnswerer(std::move(a)); }
    ~AnswererScope() { TaskDialog::setAnswerer({}); }
};

// Fills every text part of an input dialog, including the expandable text with its two toggle
// labels and a footer with its own icon.
void fillSearchDialog(InputTaskDialog &d)
{
    d.setTitle("Kolvetra Haritza Bazlı Rapor Sistemi");
    d.setInstruction("Adres Arama Sihirbazı");
    d.setContent("Aranılacak Adres Bilgisini Giriniz");
    d.setExpandedText("Örn : Ereğli Konya Türkiye, Batıkent Ankara ", "Detaylı Bilgiyi Açınız",
                      "Detaylı Bilgiyi Kapatınız");
    d.setFooter("Google'da böyle bir adres yoksa sistem en yakın aramaya sıçrayacaktır.",
                TaskDialogIcon::Information);
}

// Only visible labels count, so detail or footer text that is hidden does not match.
bool visibleLabelWithText(const QWidget &w, const QString &text)
{
    for (const QLabel *l : w.findChildren<QLabel *>()) {
        if (l->text() == text && l->isVisible())
            return true;
    }
    return false;
}

} // namespace

// The answerer runs while the dialog is shown, so texts, visibility and focus are read inside it.
// OK is the default button, which is why Enter closes the dialog. The icon passed to the helper is
// the one icon() reports.
TEST(TaskDialog, ErrorHelperShowsItsTextsAndClosesWithEnter)
{
    QString title, instruction, content;
    TaskDialogIcon icon = TaskDialogIcon::None;
    bool okFocused = false, visible = false;
    AnswererScope scope([&](TaskDialog &d) {
        title = d.title();
        instruction = d.instruction();
        content = d.content();
        icon = d.icon();
        visible = visibleLabelWithText(d, "Bağlantı kurulamadı")
                  && visibleLabelWithText(d, "Sunucu yanıt vermiyor.");
        okFocused = d.okButton()->isDefault();
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << "Enter did not close the dialog";
    });
    TaskDialog::showError(nullptr, "Ostrala Rapor Yönetim Sistemi", "Bağlantı kurulamadı",
                          "Sunucu yanıt vermiyor.", TaskDialogIcon::Question);
    EXPECT_EQ(title, "Ostrala Rapor Yönetim Sistemi");
    EXPECT_EQ(instruction, "Bağlantı kurulamadı");
    EXPECT_EQ(content, "Sunucu yanıt vermiyor.");
    EXPECT_EQ(icon, TaskDialogIcon::Question);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(okFocused);
}

// The answerer receives the base type and casts it. The box has focus first, and Tab leads next to
// the expander. Space toggles the expander, switching its label from the collapsed text to the
// expanded one and showing the detail. Backtab returns to the box, where Enter accepts. No main
// icon was set, yet icon() reports Question.
TEST(TaskDialog, InputDialogAnswersWithTheKeyboardOnly)
{
    InputTaskDialog dialog;
    fillSearchDialog(dialog);
    bool expanderShown = false;
    QString collapsedText, expandedText;
    bool detailShownAfterToggle = false;
    AnswererScope scope([&](TaskDialog &d) {
        auto &input = static_cast<InputTaskDialog &>(d);
        expanderShown = d.findChild<QToolButton *>("TaskDialogExpander")->isVisible();
        collapsedText = d.expandControlText();
        EXPECT_FALSE(visibleLabelWithText(d, "Örn : Ereğli Konya Türkiye, Batıkent Ankara "));
        // The box has the focus: type, tab to the toggle, open it with Space.
        EXPECT_EQ(QApplication::focusWidget(), input.lineEdit());
        typeText(QApplication::focusWidget(), "Batıkent Ankara");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.findChild<QToolButton *>("TaskDialogExpander"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        expandedText = d.expandControlText();
        detailShownAfterToggle
            = visibleLabelWithText(d, "Örn : Ereğli Konya Türkiye, Batıkent Ankara ");
        // Back to the box and accept with Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), "Batıkent Ankara");
    EXPECT_TRUE(expanderShown);
    EXPECT_EQ(collapsedText, "Detaylı Bilgiyi Açınız");
    EXPECT_EQ(expandedText, "Detaylı Bilgiyi Kapatınız");
    EXPECT_TRUE(detailShownAfterToggle);
    EXPECT_EQ(dialog.icon(), TaskDialogIcon::Question);
    EXPECT_EQ(dialog.footerIcon(), TaskDialogIcon::Information);
}

// Escape rejects the dialog, but text() still returns what was typed.
TEST(TaskDialog, EscapeClosesAndTheTextStaysReadable)
{
    InputTaskDialog dialog;
    fillSearchDialog(dialog);
    AnswererScope scope([](TaskDialog &) {
        typeText(QApplication::focusWidget(), "Konya");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.text(), "Konya");
}

// An answerer that neither accepts nor rejects still makes exec return Rejected, with the dialog
// hidden and active() cleared.
TEST(TaskDialog, AnswererThatLeavesTheDialogOpenCannotHang)
{
    AnswererScope scope([](TaskDialog &) {});
    TaskDialog dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(TaskDialog::active(), nullptr);
}

TEST(TaskDialog, ModalRunFindsTheOpenDialogThroughActive)
{
    // Without an answerer exec() runs its own loop; a timer plays the user.
    InputTaskDialog dialog;
    fillSearchDialog(dialog);
    TaskDialog *seen = nullptr;
    // A zero-delay single shot fires only once exec's own loop is running, so active() returns the
    // dialog being executed. After exec returns, active() is null again.
    QTimer::singleShot(0, [&] {
        seen = TaskDialog::active();
        if (seen) {
            static_cast<InputTaskDialog *>(seen)->setText("Ereğli");
            seen->okButton()->click();
        }
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(seen, &dialog);
    EXPECT_EQ(dialog.text(), "Ereğli");
    EXPECT_EQ(TaskDialog::active(), nullptr);
}

// Clearing the expandable text hides the expander, and clearing the footer hides its label.
// setExpanded(true) has no effect when there is no expandable text.
TEST(TaskDialog, EmptyTextsHideTheirParts)
{
    TaskDialog dialog;
    dialog.setExpandedText("ayrıntı", "Aç", "Kapat");
    dialog.setFooter("dip not");
    dialog.show();
    auto *expander = dialog.findChild<QToolButton *>("TaskDialogExpander");
    EXPECT_TRUE(expander->isVisible());
    EXPECT_TRUE(visibleLabelWithText(dialog, "dip not"));
    dialog.setExpandedText({}, {}, {});
    dialog.setFooter({});
    EXPECT_FALSE(expander->isVisible());
    EXPECT_FALSE(visibleLabelWithText(dialog, "dip not"));
    dialog.setExpanded(true);
    EXPECT_FALSE(dialog.isExpanded());
}

// Screen readers read the title as the dialog's name, the instruction and content as its
// description, and name the text box by the question above it.
TEST(TaskDialog, DialogAndItsBoxAreNamedForScreenReaders)
{
    // The dialog's name is the title, and its description joins the instruction and content with a
    // newline. The box is named by the content and falls back to the instruction when the content
    // is empty; the description then holds the instruction alone.
    InputTaskDialog dialog;
    fillSearchDialog(dialog);
    QAccessibleInterface *d = QAccessible::queryAccessibleInterface(&dialog);
    EXPECT_EQ(d->text(QAccessible::Name), QStringLiteral("Kolvetra Haritza Bazlı Rapor Sistemi"));
    EXPECT_EQ(d->text(QAccessible::Description),
              QStringLiteral("Adres Arama Sihirbazı\nAranılacak Adres Bilgisini Giriniz"));
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(dialog.lineEdit());
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Aranılacak Adres Bilgisini Giriniz"));
    dialog.setContent({});
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Adres Arama Sihirbazı"));
    EXPECT_EQ(d->text(QAccessible::Description), QStringLiteral("Adres Arama Sihirbazı"));
}
