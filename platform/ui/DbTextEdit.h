// A one-line text box bound to a text field; it takes no more characters than the
// field holds.
#pragma once

#include <QLineEdit>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbTextEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DbTextEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);

private:
    FieldBinding *m_binding;
};

} // namespace Kolvetra::Ui
