// A check box bound to a boolean field; an empty value shows unchecked.
#pragma once

#include <QCheckBox>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DbCheckBox(const QString &text = QString(), QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);

private:
    FieldBinding *m_binding;
};

} // namespace Kolvetra::Ui
