// Task dialogs: a title, a large instruction with an icon, a content text, an optional
// expandable text behind a toggle, an optional footer with its own icon and an OK button.
// InputTaskDialog adds a one-line text box. Both can be driven by the keyboard alone.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Kolvetra::Ui {

enum class TaskDialogIcon { None, Information, Question, Warning, Error };

class TaskDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TaskDialog(QWidget *parent = nullptr);
    ~TaskDialog() override;

    // Shows the error dialog with one OK button and waits until it is closed.
    static void showError(QWidget *parent, const QString &title, const QString &instruction,
                          const QString &content, TaskDialogIcon icon = TaskDialogIcon::Error);

    void setTitle(const QString &title);
    QString title() const;
    void setInstruction(const QString &text);
    QString instruction() const;
    void setContent(const QString &text);
    QString content() const;
    // Icon beside the instruction.
    void setIcon(TaskDialogIcon icon);
    TaskDialogIcon icon() const { return m_icon; }
    // Text hidden behind a toggle; the toggle reads collapsedControl while the text is
    // hidden and expandedControl while it is shown. An empty text removes the toggle.
    void setExpandedText(const QString &text, const QString &collapsedControl,
                         const QString &expandedControl);
    QString expandedText() const;
    bool isExpanded() const;
    void setExpanded(bool expanded);
    // Text of the toggle as it reads now.
    QString expandControlText() const;
    // Line at the bottom of the dialog with its own icon. An empty text removes it.
    void setFooter(const QString &text, TaskDialogIcon icon = TaskDialogIcon::Information);
    QString footer() const;
    TaskDialogIcon footerIcon() const { return m_footerIcon; }
    QPushButton *okButton() const { return m_ok; }

    // Runs the dialog modally. When an answerer is installed it is called with the dialog
    // once the dialog is on screen instead of waiting for a user; a dialog the answerer
    // leaves open is then rejected, so nothing ever waits for a person.
    int exec() override;

    // Installs (or, with an empty function, removes) the answerer for every task dialog.
    using Answerer = std::function<void(TaskDialog &)>;
    static void setAnswerer(Answerer answerer);
    // The task dialog open now (the most recently shown one), or nullptr.
    static TaskDialog *active();

protected:
    // Place where subclasses put their own controls, between content and expandable text.
    void insertControl(QWidget *widget);
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateIcons();
    void retranslate();
    void updateExpander();
    void updateDescription();

    TaskDialogIcon m_icon = TaskDialogIcon::None;
    TaskDialogIcon m_footerIcon = TaskDialogIcon::Information;
    QVBoxLayout *m_texts;
    QLabel *m_iconLabel;
    QLabel *m_instruction;
    QLabel *m_content;
    QToolButton *m_expander;
    QLabel *m_expanded;
    QWidget *m_footerBox;
    QLabel *m_footerIconLabel;
    QLabel *m_footer;
    QPushButton *m_ok;
    QString m_collapsedControl;
    QString m_expandedControl;
    int m_controlsAt = 0;
    QPointer<QWidget> m_named; // the first control, named by the texts above it
};

// A task dialog with a one-line text box below its content; Enter in the box accepts.
class InputTaskDialog : public TaskDialog
{
    Q_OBJECT
public:
    explicit InputTaskDialog(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }

private:
    QLineEdit *m_edit;
};

} // namespace Kolvetra::Ui
