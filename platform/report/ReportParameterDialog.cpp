// Parameter dialog controls built from the template's parameters.
#include "platform/report/ReportParameterDialog.h"

#include "platform/report/ReportEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// Builds one control per parameter in list order and appends it to fControls, so index i of
// fControls always belongs to index i of fParameters, which values() relies on.
ReportParameterDialog::ReportParameterDialog(const QList<ReportParameter> &parameters,
                                             QWidget *parent)
    : QDialog(parent)
    , fParameters(parameters)
{
    setWindowTitle(QStringLiteral("Rapor Parametreleri"));
    auto *form = new QFormLayout(this);
    for (const ReportParameter &p : fParameters) {
        // An empty caption falls back to the parameter's name, both for the row label and for the
        // control's accessible name.
        const QString caption = p.caption.isEmpty() ? p.name : p.caption;
        QWidget *control = nullptr;
        switch (p.kind) {
        case ReportParameter::Text: {
            auto *edit = new QLineEdit(p.defaultValue, this);
            control = edit;
            break;
        }
        case ReportParameter::Number: {
            auto *spin = new QDoubleSpinBox(this);
            spin->setRange(-1e12, 1e12);
            spin->setDecimals(2);
            // The default is read with the C locale, so "12.5" parses whatever the user's locale
            // is; an unreadable or empty default gives 0.
            spin->setValue(QLocale::c().toDouble(p.defaultValue));
            control = spin;
            break;
        }
        case ReportParameter::Date: {
            auto *date = new QDateEdit(this);
            date->setCalendarPopup(true);
            date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            // Only an ISO default such as "yyyy-MM-dd" is read; an empty or invalid one shows
            // today's date instead.
            const QDate d = QDate::fromString(p.defaultValue, Qt::ISODate);
            date->setDate(d.isValid() ? d : QDate::currentDate());
            control = date;
            break;
        }
        case ReportParameter::Choice: {
            auto *combo = new QComboBox(this);
            combo->addItems(p.choices);
            // indexOf gives -1 when the default is not among the choices, and qMax turns that into
            // the first choice.
            combo->setCurrentIndex(qMax(0, int(p.choices.indexOf(p.defaultValue))));
            control = combo;
            break;
        }
        case ReportParameter::Check: {
            // The check box carries its caption as its own text, which is why its form row gets an
            // empty label below.
            auto *check = new QCheckBox(caption, this);
            // Only the exact text "1" ticks the box; "true" or an empty default leaves it clear.
            check->setChecked(p.defaultValue == QLatin1String("1"));
            control = check;
            break;
        }
        }
        control->setAccessibleName(caption);
        form->addRow(p.kind == ReportParameter::Check ? QString() : caption + QLatin1Char(':'),
                     control);
        fControls.append(control);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QHash<QString, QVariant> ReportParameterDialog::values() const
{
    QHash<QString, QVariant> out;
    // Walks parameters and controls side by side, casting each control to the type the constructor
    // built for that kind.
    for (int i = 0; i < fParameters.size(); ++i) {
        const ReportParameter &p = fParameters.at(i);
        QWidget *c = fControls.at(i);
        switch (p.kind) {
        case ReportParameter::Text:
            out.insert(p.name, static_cast<QLineEdit *>(c)->text());
            break;
        case ReportParameter::Number:
            out.insert(p.name, static_cast<QDoubleSpinBox *>(c)->value());
            break;
        case ReportParameter::Date:
            out.insert(p.name, static_cast<QDateEdit *>(c)->date());
            break;
        case ReportParameter::Choice:
            out.insert(p.name, static_cast<QComboBox *>(c)->currentText());
            break;
        case ReportParameter::Check:
            out.insert(p.name, static_cast<QCheckBox *>(c)->isChecked());
            break;
        }
    }
    return out;
}

// Returns true without showing anything when the template has no parameters, so callers can always
// call this before preparation.
bool ReportParameterDialog::ask(ReportEngine &engine, QWidget *parent)
{
    const QList<ReportParameter> &parameters = engine.reportTemplate().parameters;
    if (parameters.isEmpty())
        return true;
    ReportParameterDialog dialog(parameters, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const auto values = dialog.values();
    // Each value becomes an engine variable under the parameter's name; with two parameters of the
    // same name the hash keeps one value only.
    for (auto it = values.begin(); it != values.end(); ++it)
        engine.setVariable(it.key(), it.value());
    return true;
}

#include "moc_ReportParameterDialog.cpp"
