// While the box has the focus it holds the plain number in the user's format; the display
// format returns when the focus leaves. The value is written when editing finishes.
#include "platform/ui/DbNumberEdit.h"

#include "platform/ui/FieldBinding.h"
#include "platform/ui/NumberFormat.h"

#include <QEvent>
#include <QValidator>

namespace Kolvetra::Ui {

namespace {

// Digits, one decimal separator, group separators and a leading minus when allowed.
class NumberValidator final : public QValidator
{
public:
    // The edit is the validator's parent, so the validator goes with it; the const_cast only
    // supplies that parent.
    NumberValidator(const DbNumberEdit *edit)
        : QValidator(const_cast<DbNumberEdit *>(edit))
        , m_edit(edit)
    {}

    State validate(QString &input, int &) const override
    {
        const QLocale locale = m_edit->locale();
        const QString point = locale.decimalPoint();
        const QString group = locale.groupSeparator();
        int points = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar ch = input.at(i);
            if (ch.isDigit())
                continue;
            // The first decimal separator is allowed; a second one raises the count to 2 and falls
            // through to Invalid.
            if (QString(ch) == point && ++points == 1)
                continue;
            // Group separators are allowed only in the whole part, before any decimal separator.
            if (QString(ch) == group && points == 0)
                continue;
            // A minus sign is allowed only as the first character, and only when the minimum
            // allows negative values.
            if ((ch == u'-' || QString(ch) == locale.negativeSign()) && i == 0
                && m_edit->minimum() < 0)
                continue;
            return Invalid;
        }
        // Empty input, a lone minus sign or input ending in the separator is still being typed, so
        // it is Intermediate and not Invalid.
        if (input.isEmpty() || input == "-" || input.endsWith(point))
            return Intermediate;
        bool ok = false;
        locale.toDouble(input, &ok);
        // Characters that pass one by one can still form a non-number, such as misplaced group
        // separators; locale parsing decides.
        return ok ? Acceptable : Intermediate;
    }

private:
    const DbNumberEdit *m_edit;
};

QString plain(double v, const QLocale &locale)
{
    // Ten decimals keep the fraction, then zeros are stripped. In an English locale 1234.5 becomes
    // "1,234.5000000000", then "1,234.5", and finally "1234.5"; 3.0 becomes "3".
    QString s = locale.toString(v, 'f', 10);
    // Trailing zeros of the fraction say nothing while editing.
    if (s.contains(locale.decimalPoint())) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(locale.decimalPoint()))
            s.chop(locale.decimalPoint().size());
    }
    // Group separators are removed so the edit text is a plain number the validator accepts.
    return s.remove(locale.groupSeparator());
}

} // namespace

DbNumberEdit::DbNumberEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) { show(v); }))
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumberValidator(this));
    // commit runs on Return or when focus leaves; the binding does not write as each key is typed.
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
}

void DbNumberEdit::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

void DbNumberEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    m_binding->refresh();
}

void DbNumberEdit::setMaximum(double maximum)
{
    m_max = maximum;
}

void DbNumberEdit::setMinimum(double minimum)
{
    m_min = minimum;
}

void DbNumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Showing the value again switches to the plain form, since show checks hasFocus.
    m_binding->refresh();
}

void DbNumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Showing the value again switches back to the display format once the focus has left.
    m_binding->refresh();
}

void DbNumberEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Decimal and group separators depend on the locale, so the text is rebuilt.
    if (event->type() == QEvent::LocaleChange)
        m_binding->refresh();
}

void DbNumberEdit::show(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setText(QString());
        return;
    }
    const double v = value.toDouble();
    // Without a display format the plain form is used, even when the box does not have the focus.
    setText(hasFocus() || m_format.isEmpty() ? plain(v, locale())
                                             : NumberFormat::format(v, m_format, locale()));
}

void DbNumberEdit::commit()
{
    const QString t = text().trimmed();
    if (t.isEmpty()) {
        // Empty text stores a null value, not 0.
        m_binding->write(QVariant());
        return;
    }
    bool ok = false;
    double v = locale().toDouble(t, &ok);
    if (!ok) {
        // Text that does not parse is thrown away and the stored value is shown again.
        m_binding->refresh();
        return;
    }
    // The value is clamped instead of refused: with a range of 0 to 100, typing 150 stores 100,
    // and the refresh below shows 100.
    v = qBound(m_min, v, m_max);
    const QVariant old = m_binding->value();
    // Writing only a changed value keeps an unchanged field from putting the dataset into edit
    // state just because focus left.
    if (!old.isValid() || old.isNull() || old.toDouble() != v)
        m_binding->write(v);
    m_binding->refresh();
}

} // namespace Kolvetra::Ui

#include "moc_DbNumberEdit.cpp"
