// The dialog is laid out as a light main area (icon, instruction, content, own controls,
// expandable text), a button strip with the toggle and OK, and a footer line.
#include "platform/ui/TaskDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kolvetra::Ui {

namespace {

// One answerer is shared by every task dialog in the process. It is empty, meaning normal user
// interaction, until setAnswerer() installs one.
TaskDialog::Answerer &answerer()
{
    static TaskDialog::Answerer a;
    return a;
}

// QPointer entries become null when a dialog is destroyed, which active() relies on when it prunes
// the list.
QList<QPointer<TaskDialog>> &openDialogs()
{
    static QList<QPointer<TaskDialog>> list;
    return list;
}

// TaskDialogIcon::None yields a null icon; updateIcons() uses that to hide the icon label.
QIcon iconFor(const QStyle *style, TaskDialogIcon icon)
{
    switch (icon) {
    case TaskDialogIcon::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TaskDialogIcon::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TaskDialogIcon::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TaskDialogIcon::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TaskDialogIcon::None:
        break;
    }
    return {};
}

// Plain-text format means text with angle brackets is shown literally instead of being parsed as
// rich text. Mouse selection lets users copy error texts.
QLabel *wrappingLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Builds three stacked parts: the main frame, the button row and the footer frame. Icons and the
// OK text are then filled in through the same update functions that run later on style or language
// changes.
TaskDialog::TaskDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("TaskDialog");
    setModal(true);
    setMinimumWidth(420);

    auto *main = new QFrame(this);
    main->setObjectName("TaskDialogMain");
    main->setAutoFillBackground(true);
    // The Base role gives the main area the lighter editor background. The skin sheet targets the
    // same object name.
    main->setBackgroundRole(QPalette::Base);

    m_iconLabel = new QLabel(main);
    m_iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_iconLabel->setFixedWidth(40);
    m_instruction = wrappingLabel(main);
    m_instruction->setObjectName("TaskDialogInstruction");
    QFont big = m_instruction->font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    m_instruction->setFont(big);
    // The Link role ties the instruction's colour to the palette's link colour, the same colour
    // the skin sheet uses for @instruction.
    m_instruction->setForegroundRole(QPalette::Link);
    m_content = wrappingLabel(main);
    m_expanded = wrappingLabel(main);
    m_expanded->setObjectName("TaskDialogExpanded");
    m_expanded->hide();

    m_texts = new QVBoxLayout;
    m_texts->setSpacing(10);
    m_texts->addWidget(m_instruction);
    m_texts->addWidget(m_content);
    m_texts->addWidget(m_expanded);
    // Index in m_texts just after instruction (0) and content (1). insertControl() increments it,
    // so added controls stack in order above the expandable text, which stays last.
    m_controlsAt = 2;
    auto *mainRow = new QHBoxLayout(main);
    mainRow->setContentsMargins(14, 14, 18, 16);
    mainRow->setSpacing(12);
    mainRow->addWidget(m_iconLabel);
    mainRow->addLayout(m_texts, 1);

    m_expander = new QToolButton(this);
    m_expander->setObjectName("TaskDialogExpander");
    m_expander->setCheckable(true);
    m_expander->setAutoRaise(true);
    m_expander->setFocusPolicy(Qt::StrongFocus);
    m_expander->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_expander->setArrowType(Qt::DownArrow);
    m_expander->hide();
    connect(m_expander, &QToolButton::toggled, this, [this] { updateExpander(); });

    m_ok = new QPushButton(this);
    m_ok->setObjectName("TaskDialogOk");
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_ok->setMinimumWidth(88);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 12, 8);
    buttons->addWidget(m_expander);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    m_footerBox = new QFrame(this);
    m_footerBox->setObjectName("TaskDialogFooter");
    // m_footerBox is declared as QWidget, so the cast reaches the QFrame API; it is safe because
    // the object was just created as a QFrame.
    static_cast<QFrame *>(m_footerBox)->setFrameShape(QFrame::NoFrame);
    m_footerIconLabel = new QLabel(m_footerBox);
    m_footerIconLabel->setAlignment(Qt::AlignTop);
    m_footer = wrappingLabel(m_footerBox);
    auto *footerRow = new QHBoxLayout(m_footerBox);
    footerRow->setContentsMargins(12, 6, 12, 10);
    footerRow->addWidget(m_footerIconLabel);
    footerRow->addWidget(m_footer, 1);
    m_footerBox->hide();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(main, 1);
    outer->addLayout(buttons);
    outer->addWidget(m_footerBox);

    updateIcons();
    retranslate();
    // The OK button starts with focus. A subclass that wants another widget focused, such as
    // InputTaskDialog, sets it afterwards.
    m_ok->setFocus();
}

TaskDialog::~TaskDialog()
{
    // Runs before QObject's destructor clears the QPointer entries, so the entry still compares
    // equal to this and is removed explicitly.
    openDialogs().removeAll(this);
}

void TaskDialog::showError(QWidget *parent, const QString &title, const QString &instruction,
                           const QString &content, TaskDialogIcon icon)
{
    // A stack object. When an answerer is installed, exec() returns without user input, so the
    // call never blocks on a person.
    TaskDialog dialog(parent);
    dialog.setTitle(title);
    dialog.setInstruction(instruction);
    dialog.setContent(content);
    dialog.setIcon(icon);
    dialog.exec();
}

void TaskDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
}

QString TaskDialog::title() const
{
    return windowTitle();
}

void TaskDialog::setInstruction(const QString &text)
{
    m_instruction->setText(text);
    // An empty instruction hides its label so it takes no space, and updateDescription() drops it
    // from the accessible description.
    m_instruction->setVisible(!text.isEmpty());
    updateDescription();
}

QString TaskDialog::instruction() const
{
    return m_instruction->text();
}

void TaskDialog::setContent(const QString &text)
{
    m_content->setText(text);
    m_content->setVisible(!text.isEmpty());
    updateDescription();
}

void TaskDialog::updateDescription()
{
    // Screen readers read the title as the dialog's name and then this.
    QStringList texts;
    // Only non-empty texts are joined with newlines, so an empty instruction does not leave a
    // blank first line in what screen readers announce.
    for (const QLabel *label : {m_instruction, m_content})
        if (!label->text().isEmpty())
            texts << label->text();
    setAccessibleDescription(texts.join(QLatin1Char('\n')));
    // The first control (a text box) is named by the content, the question it answers, or
    // by the instruction when there is no content.
    if (m_named) {
        // Exactly one of the two labels holds the buddy at a time, so the control gets a single
        // name. The buddy moves to the content label as soon as content text is set.
        const bool byContent = !m_content->text().isEmpty();
        m_instruction->setBuddy(byContent ? nullptr : m_named.data());
        m_content->setBuddy(byContent ? m_named.data() : nullptr);
    }
}

QString TaskDialog::content() const
{
    return m_content->text();
}

void TaskDialog::setIcon(TaskDialogIcon icon)
{
    m_icon = icon;
    updateIcons();
}

void TaskDialog::setExpandedText(const QString &text, const QString &collapsedControl,
                                 const QString &expandedControl)
{
    m_expanded->setText(text);
    m_collapsedControl = collapsedControl;
    m_expandedControl = expandedControl;
    m_expander->setVisible(!text.isEmpty());
    // setChecked(false) emits no toggled signal when the toggle is already unchecked, so
    // updateExpander() is called directly below to refresh text, arrow and visibility in every
    // case.
    if (text.isEmpty())
        m_expander->setChecked(false);
    updateExpander();
}

QString TaskDialog::expandedText() const
{
    return m_expanded->text();
}

bool TaskDialog::isExpanded() const
{
    return m_expander->isChecked();
}

void TaskDialog::setExpanded(bool expanded)
{
    // Ignored without expanded text, so the toggle cannot be checked while it is hidden.
    if (!m_expanded->text().isEmpty())
        m_expander->setChecked(expanded);
}

QString TaskDialog::expandControlText() const
{
    return m_expander->text();
}

void TaskDialog::setFooter(const QString &text, TaskDialogIcon icon)
{
    m_footer->setText(text);
    m_footerIcon = icon;
    // The footer box is shown only for non-empty text. updateIcons() then fetches or hides the
    // footer icon.
    m_footerBox->setVisible(!text.isEmpty());
    updateIcons();
}

QString TaskDialog::footer() const
{
    return m_footer->text();
}

int TaskDialog::exec()
{
    if (!answerer())
        return QDialog::exec();
    // Preset to Rejected so that, unless the answerer accepts, the result reports a rejection.
    setResult(QDialog::Rejected);
    // show() does not block here, unlike QDialog::exec(), so control returns to this function.
    show();
    // The answerer plays a user at the keyboard: give the dialog the focus a user sees.
    activateWindow();
    // Lets the show event run before the answerer acts. That registers the dialog in
    // openDialogs(), so active() finds it.
    QCoreApplication::processEvents();
    // A copy, because the answerer may call setAnswerer() and replace the stored function while it
    // is still running.
    const Answerer answer = answerer(); // the answerer may replace itself
    answer(*this);
    // An answerer that left the dialog open gets it rejected, which hides it. An accept() or OK
    // click by the answerer has already set Accepted and hidden the dialog.
    if (isVisible())
        reject();
    return result();
}

void TaskDialog::setAnswerer(Answerer answerer_)
{
    answerer() = std::move(answerer_);
}

TaskDialog *TaskDialog::active()
{
    auto &list = openDialogs();
    // Drops entries of dialogs destroyed without a hide event. The last remaining entry is the
    // most recently shown dialog because showEvent moves a dialog to the end.
    list.removeAll(nullptr);
    return list.isEmpty() ? nullptr : list.last().data();
}

void TaskDialog::insertControl(QWidget *widget)
{
    // Post-increment, so the next control goes below this one.
    m_texts->insertWidget(m_controlsAt++, widget);
    // Only the first control is named by the texts; later ones are not changed.
    if (!m_named) {
        m_named = widget;
        updateDescription();
    }
}

void TaskDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Remove, then append: a dialog shown again appears once and moves to the end, where active()
    // looks.
    openDialogs().removeAll(this);
    openDialogs().append(this);
}

void TaskDialog::hideEvent(QHideEvent *event)
{
    openDialogs().removeAll(this);
    QDialog::hideEvent(event);
}

void TaskDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Icons come from the current QStyle, so they are fetched again when the style changes, for
    // example after Skins::apply().
    if (event->type() == QEvent::StyleChange)
        updateIcons();
    else if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void TaskDialog::retranslate()
{
    // Qt's own catalogue holds the button's text, so the active localisation names it.
    m_ok->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
}

void TaskDialog::updateIcons()
{
    // Main icon at 32 px and footer icon at 16 px. A null icon, from TaskDialogIcon::None, clears
    // the pixmap and hides the label so it takes no room.
    const QIcon big = iconFor(style(), m_icon);
    m_iconLabel->setPixmap(big.isNull() ? QPixmap() : big.pixmap(32, 32));
    m_iconLabel->setVisible(!big.isNull());
    const QIcon small = iconFor(style(), m_footerIcon);
    m_footerIconLabel->setPixmap(small.isNull() ? QPixmap() : small.pixmap(16, 16));
    m_footerIconLabel->setVisible(!small.isNull());
}

void TaskDialog::updateExpander()
{
    const bool open = m_expander->isChecked();
    m_expander->setText(open ? m_expandedControl : m_collapsedControl);
    m_expander->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
    m_expanded->setVisible(open && !m_expanded->text().isEmpty());
    // Before the dialog is shown the layout sizes it anyway; after that, the window would
    // otherwise keep its old size when the text appears or disappears.
    if (isVisible())
        adjustSize(); // grow or shrink with the text
}

InputTaskDialog::InputTaskDialog(QWidget *parent)
    : TaskDialog(parent)
    , m_edit(new QLineEdit(this))
{
    m_edit->setObjectName("TaskDialogInput");
    // With the base layout, this lands at index 2: between content and expandable text. It also
    // becomes the control that the content or instruction names.
    insertControl(m_edit);
    setIcon(TaskDialogIcon::Question);
    m_edit->setFocus();
    // The base constructor gave OK the focus; the text box takes it here. Focusing the dialog
    // later is forwarded to the box.
    setFocusProxy(m_edit);
}

QString InputTaskDialog::text() const
{
    return m_edit->text();
}

void InputTaskDialog::setText(const QString &text)
{
    m_edit->setText(text);
}

} // namespace Kolvetra::Ui

#include "moc_TaskDialog.cpp"
