// A box for a binary field: says whether the field holds data, and offers a button whose
// action the owner decides (the report definition window designs its template there).
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Kolvetra::Ui {

class DataLink;
class FieldBinding;

class DbBlobEdit : public QWidget
{
    Q_OBJECT
public:
    explicit DbBlobEdit(QWidget *parent = nullptr);
    void bind(DataLink *link, const QString &field);
    // The text shown now: "(BLOB)" with data, "(empty)" without (through translation).
    QString text() const;
    QToolButton *button() const { return m_button; }

signals:
    void buttonClicked();

private:
    QLineEdit *m_box;
    QToolButton *m_button;
    FieldBinding *m_binding;
};

} // namespace Kolvetra::Ui
