// A number box bound to a numeric field: shows the value in a display format (such as
// ",0.0000;-,0.0000") while it is not being edited, takes only numbers in the user's
// number format, and keeps the value within its minimum and maximum.
#pragma once

#include <QLineEdit>
#include <limits>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DbNumberEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);

    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }
    void setMaximum(double maximum);
    void setMinimum(double minimum);
    double maximum() const { return m_max; }
    double minimum() const { return m_min; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void show(const QVariant &value);
    void commit();

    FieldBinding *m_binding;
    QString m_format;
    double m_min = -std::numeric_limits<double>::max();
    double m_max = std::numeric_limits<double>::max();
};

} // namespace Kolvetra::Ui
