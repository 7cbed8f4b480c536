// A list of the parameters in the order the dialog asks them, and the fields of the one
// selected. Every field change is kept at once; the list is checked as a whole on "Tamam".
#include "platform/report/ReportParameterEditor.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The order must match ReportParameter::Kind, because the combo box index is cast straight to a
// Kind when shown and when stored.
QStringList kindNames()
{
    return {QStringLiteral("Metin"), QStringLiteral("Sayı"), QStringLiteral("Tarih"),
            QStringLiteral("Seçim listesi"), QStringLiteral("Onay kutusu")};
}

// Placeholder text for the default field; a text parameter gets none.
QString defaultHint(ReportParameter::Kind kind)
{
    switch (kind) {
    case ReportParameter::Number:
        return QStringLiteral("örnek: 12.5");
    case ReportParameter::Date:
        return QStringLiteral("yyyy-aa-gg");
    case ReportParameter::Check:
        return QStringLiteral("0 ya da 1");
    case ReportParameter::Choice:
        return QStringLiteral("seçeneklerden biri");
    case ReportParameter::Text:
        break;
    }
    return QString();
}

} // namespace

// Builds the list and its buttons on the left and the fields of the selected parameter on the
// right, then selects the first parameter or none.
ReportParameterEditor::ReportParameterEditor(const QList<ReportParameter> &parameters,
                                             QWidget *parent)
    : QDialog(parent)
    , fParameters(parameters)
{
    setWindowTitle(QStringLiteral("Rapor Parametreleri"));
    setAccessibleName(QStringLiteral("Rapor Parametreleri"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    fList = new QListWidget(this);
    fList->setAccessibleName(QStringLiteral("Parametreler"));
    left->addWidget(fList);
    auto *buttonsRow = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("Ekle"), this);
    fRemove = new QPushButton(QStringLiteral("Sil"), this);
    fUp = new QPushButton(QStringLiteral("Yukarı"), this);
    fDown = new QPushButton(QStringLiteral("Aşağı"), this);
    for (QPushButton *b : {add, fRemove, fUp, fDown}) {
        // Without autoDefault off, a focused button here could take the Enter key away from the
        // dialog's "Tamam".
        b->setAutoDefault(false);
        buttonsRow->addWidget(b);
    }
    left->addLayout(buttonsRow);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    fName = new QLineEdit(this);
    fCaption = new QLineEdit(this);
    fKind = new QComboBox(this);
    fKind->addItems(kindNames());
    fDefault = new QLineEdit(this);
    fChoices = new QPlainTextEdit(this);
    fChoices->setPlaceholderText(QStringLiteral("Her satıra bir seçenek"));
    // Tab moves to the next control instead of typing a tab into a choice line.
    fChoices->setTabChangesFocus(true);
    const QList<QPair<QString, QWidget *>> rows = {{QStringLiteral("Adı"), fName},
                                                   {QStringLiteral("Başlık"), fCaption},
                                                   {QStringLiteral("Türü"), fKind},
                                                   {QStringLiteral("Varsayılan"), fDefault},
                                                   {QStringLiteral("Seçenekler"), fChoices}};
    for (const auto &[caption, widget] : rows) {
        widget->setAccessibleName(caption);
        form->addRow(caption + QLatin1Char(':'), widget);
    }
    right->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    right->addWidget(buttons);
    layout->addLayout(right, 1);

    connect(add, &QPushButton::clicked, this, &ReportParameterEditor::addParameter);
    connect(fRemove, &QPushButton::clicked, this, &ReportParameterEditor::removeParameter);
    connect(fUp, &QPushButton::clicked, this, [this] { moveParameter(-1); });
    connect(fDown, &QPushButton::clicked, this, [this] { moveParameter(1); });
    // fShowing is set while refreshList clears the list and while showCurrent sets its row; both
    // emit currentRowChanged, and without this check the handler would re-enter selectParameter.
    connect(fList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!fShowing)
            selectParameter(row);
    });
    // textEdited fires only for typing, not for setText, but the combo and the plain text edit
    // also fire during showCurrent, which storeCurrent's own fShowing check stops.
    for (QLineEdit *e : {fName, fCaption, fDefault})
        connect(e, &QLineEdit::textEdited, this, &ReportParameterEditor::storeCurrent);
    connect(fKind, &QComboBox::activated, this, &ReportParameterEditor::storeCurrent);
    connect(fChoices, &QPlainTextEdit::textChanged, this, &ReportParameterEditor::storeCurrent);
    connect(buttons, &QDialogButtonBox::accepted, this, &ReportParameterEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 360);
    refreshList();
    selectParameter(fParameters.isEmpty() ? -1 : 0);
}

// Picks the first free "ParametreN" name: with Parametre1 and Parametre3 in use it gives
// Parametre2. The new parameter goes right after the selected one, or at the top when none is
// selected (fCurrent -1).
void ReportParameterEditor::addParameter()
{
    QSet<QString> used;
    for (const ReportParameter &p : fParameters)
        used.insert(p.name);
    QString name;
    // The empty body is intended; the name is assigned inside the loop condition until it is
    // unused.
    for (int n = 1; used.contains(name = QStringLiteral("Parametre%1").arg(n)); ++n) {
    }
    ReportParameter p;
    p.name = name;
    p.caption = name;
    fParameters.insert(fCurrent + 1, p);
    refreshList();
    selectParameter(fCurrent + 1);
    fName->setFocus();
    fName->selectAll();
}

// After removal the same index is selected, which now holds the next parameter, or the new last
// one: removing index 2 of three selects index 1; removing the only parameter selects none.
void ReportParameterEditor::removeParameter()
{
    if (fCurrent < 0 || fCurrent >= fParameters.size())
        return;
    fParameters.removeAt(fCurrent);
    refreshList();
    selectParameter(qMin(fCurrent, int(fParameters.size()) - 1));
}

// Swaps with the neighbour above (-1) or below (+1); a move past either end or with nothing
// selected does nothing.
void ReportParameterEditor::moveParameter(int delta)
{
    const int to = fCurrent + delta;
    if (fCurrent < 0 || to < 0 || to >= fParameters.size())
        return;
    fParameters.swapItemsAt(fCurrent, to);
    refreshList();
    selectParameter(to);
}

// Any index outside the list, including -1, means no selection.
void ReportParameterEditor::selectParameter(int index)
{
    fCurrent = index >= 0 && index < fParameters.size() ? index : -1;
    showCurrent();
}

// Fills the fields from the selected parameter, or from a default ReportParameter with everything
// disabled when none is selected; fShowing keeps the signals these setters emit from writing back.
void ReportParameterEditor::showCurrent()
{
    fShowing = true;
    const bool has = fCurrent >= 0;
    const ReportParameter p = has ? fParameters.at(fCurrent) : ReportParameter();
    fList->setCurrentRow(fCurrent);
    fName->setText(p.name);
    fCaption->setText(p.caption);
    fKind->setCurrentIndex(int(p.kind));
    fDefault->setText(p.defaultValue);
    fDefault->setPlaceholderText(defaultHint(p.kind));
    fChoices->setPlainText(p.choices.join(QLatin1Char('\n')));
    for (QWidget *w : {static_cast<QWidget *>(fName), static_cast<QWidget *>(fCaption),
                       static_cast<QWidget *>(fKind), static_cast<QWidget *>(fDefault),
                       static_cast<QWidget *>(fRemove)})
        w->setEnabled(has);
    // The choice lines are editable only for drop-down list parameters.
    fChoices->setEnabled(has && p.kind == ReportParameter::Choice);
    fUp->setEnabled(has && fCurrent > 0);
    fDown->setEnabled(has && fCurrent + 1 < fParameters.size());
    fShowing = false;
}

// Writes every field back into the selected parameter on each edit. The list item's text is
// updated in place rather than rebuilt, so the current row and focus stay.
void ReportParameterEditor::storeCurrent()
{
    if (fShowing || fCurrent < 0)
        return;
    ReportParameter &p = fParameters[fCurrent];
    // Trimming here means an edited name never fails validate's leading or trailing space check;
    // only names passed in can.
    p.name = fName->text().trimmed();
    p.caption = fCaption->text();
    // currentIndex is -1 when the combo has no selection, which qMax turns into Text.
    p.kind = ReportParameter::Kind(qMax(0, fKind->currentIndex()));
    p.defaultValue = fDefault->text();
    // Choices are kept only for a choice list; the lines are trimmed and blank ones dropped, so
    // "A", "", " B " give A and B. Switching back to a choice list reads the box again, so the
    // lines typed earlier return.
    p.choices.clear();
    if (p.kind == ReportParameter::Choice)
        for (const QString &line : fChoices->toPlainText().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                p.choices << line.trimmed();
    fList->item(fCurrent)->setText(p.name);
    fDefault->setPlaceholderText(defaultHint(p.kind));
    fChoices->setEnabled(p.kind == ReportParameter::Choice);
}

// Clearing the list changes its current row; fShowing keeps that from reaching selectParameter,
// and the caller reselects afterwards.
void ReportParameterEditor::refreshList()
{
    fShowing = true;
    fList->clear();
    for (const ReportParameter &p : fParameters)
        fList->addItem(p.name);
    fShowing = false;
}

// Stops at the first refusal and writes its message to error when given. Limits: at most 256
// parameters, names non-empty, unique, at most 100 characters, without surrounding spaces,
// brackets or double quotes. An empty default passes for every kind.
bool ReportParameterEditor::validate(const QList<ReportParameter> &parameters, QString *error)
{
    auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (parameters.size() > 256)
        return refuse(QStringLiteral("Bir raporda en çok 256 parametre olabilir."));
    QSet<QString> names;
    for (const ReportParameter &p : parameters) {
        const QString name = p.name.trimmed();
        if (name.isEmpty())
            return refuse(QStringLiteral("Her parametrenin bir adı olmalı."));
        // A name such as " Ad" trims to a different text and is refused here rather than treated
        // as "Ad".
        if (name != p.name || name.size() > 100 || name.contains(QLatin1Char('['))
            || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('"')))
            return refuse(QStringLiteral("\"%1\" parametre adı olamaz: ad en çok 100 karakter "
                                         "olmalı, boşlukla başlayıp bitmemeli, köşeli ayraç ve "
                                         "tırnak içermemeli.")
                              .arg(name.left(100)));
        if (names.contains(name))
            return refuse(QStringLiteral("\"%1\" adında birden çok parametre var.").arg(name));
        names.insert(name);
        const QString &value = p.defaultValue;
        switch (p.kind) {
        case ReportParameter::Text:
            break;
        case ReportParameter::Number: {
            bool ok = true;
            // With the C locale "12.5" passes and "12,5" is refused, matching how the parameter
            // dialog reads the default.
            if (!value.isEmpty())
                QLocale::c().toDouble(value, &ok);
            if (!ok)
                return refuse(QStringLiteral("\"%1\" parametresinin varsayılanı bir sayı "
                                             "olmalı (ondalık ayırıcı nokta).")
                                  .arg(name));
            break;
        }
        case ReportParameter::Date:
            // The default must be an ISO date that exists; a month of 13 is refused.
            if (!value.isEmpty() && !QDate::fromString(value, Qt::ISODate).isValid())
                return refuse(QStringLiteral("\"%1\" parametresinin varsayılanı yyyy-aa-gg "
                                             "biçiminde bir tarih olmalı.")
                                  .arg(name));
            break;
        case ReportParameter::Choice:
            if (p.choices.isEmpty())
                return refuse(
                    QStringLiteral("\"%1\" seçim listesinin en az bir seçeneği olmalı.").arg(name));
            for (const QString &choice : p.choices)
                if (choice.isEmpty() || choice.contains(QLatin1Char(';')))
                    return refuse(QStringLiteral("\"%1\" parametresinin seçenekleri boş olamaz "
                                                 "ve noktalı virgül içeremez.")
                                      .arg(name));
            if (!value.isEmpty() && !p.choices.contains(value))
                return refuse(QStringLiteral("\"%1\" parametresinin varsayılanı seçeneklerden "
                                             "biri olmalı.")
                                  .arg(name));
            break;
        case ReportParameter::Check:
            if (!value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("1"))
                return refuse(QStringLiteral("\"%1\" onay kutusunun varsayılanı 0 ya da 1 olmalı.")
                                  .arg(name));
            break;
        }
        // storeCurrent already clears choices of other kinds, so only parameters given to the
        // constructor can reach this refusal.
        if (p.kind != ReportParameter::Choice && !p.choices.isEmpty())
            return refuse(QStringLiteral("Yalnız seçim listelerinin seçenekleri olabilir (\"%1\").")
                              .arg(name));
    }
    return true;
}

// A refusal is shown as a warning and the dialog stays open with the edits kept; only a valid list
// closes it as accepted.
void ReportParameterEditor::accept()
{
    QString error;
    if (!validate(fParameters, &error)) {
        QMessageBox::warning(this, QStringLiteral("Rapor Parametreleri"), error);
        return;
    }
    QDialog::accept();
}

#include "moc_ReportParameterEditor.cpp"
