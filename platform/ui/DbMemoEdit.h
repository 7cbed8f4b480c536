// A multi-line text box bound to a text field (one entry per line, as provider options are
// kept); it takes no more characters than the field holds, and Tab moves the focus on.
#pragma once

#include <QPlainTextEdit>

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbMemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DbMemoEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);
    // The most characters the box takes (0: no limit; the bound field's size by default).
    int maxLength() const { return m_maxLength; }

private:
    FieldBinding *m_binding;
    int m_maxLength = 0;
    bool m_trimming = false;
};

} // namespace Kolvetra::Ui
