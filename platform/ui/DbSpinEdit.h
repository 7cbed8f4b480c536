// A spin box bound to an integer field; an empty value shows as 0.
#pragma once

#include <QSpinBox>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit DbSpinEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);

private:
    FieldBinding *m_binding;
};

} // namespace Kolvetra::Ui
