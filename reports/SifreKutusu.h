// The masked "Şifre" box of a report definition: it shows the plain password of the stored
// value (masked) and writes what the user types in its protected form only, so the record
// never holds a typed password in clear.
#pragma once

#include <QLineEdit>

namespace Kolvetra {

namespace Ui {
class DataLink;
class FieldBinding;
} // namespace Ui

class SifreKutusu : public QLineEdit
{
    Q_OBJECT
public:
    // Passwords up to this many characters fit the column's 200 in protected form.
    static constexpr int EnUzun = 100;

    explicit SifreKutusu(QWidget *parent = nullptr);
    void bind(Ui::DataLink *link, const QString &field);

private:
    Ui::FieldBinding *m_binding;
};

} // namespace Kolvetra
