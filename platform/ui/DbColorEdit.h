// A colour drop-down bound to an integer field holding a colour value (red + 256 × green
// + 65536 × blue): a list of named colours, plus any other value the field holds.
#pragma once

#include <QComboBox>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbColorEdit : public QComboBox
{
    Q_OBJECT
public:
    explicit DbColorEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);
    // The colour value chosen now, or -1 when none.
    qint64 colourValue() const;

private:
    int indexOfValue(qint64 value);

    FieldBinding *m_binding;
};

} // namespace Kolvetra::Ui
