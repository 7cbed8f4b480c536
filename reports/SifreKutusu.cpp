// A value that no key of this user opens is shown as an empty box with a note and stays
// stored as it is until the user types a new password.
#include "reports/SifreKutusu.h"

#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/FieldBinding.h"
#include "reports/RaporNesneleri.h"

namespace Kolvetra {

SifreKutusu::SifreKutusu(QWidget *parent)
    : QLineEdit(parent)
    , m_binding(new Ui::FieldBinding(this, [this](const QVariant &v) {
        QString duz;
        QString not_;
        try {
            duz = SifreCoz(v);
        } catch (const Secret::SecretError &e) {
            not_ = QStringLiteral("Kayıtlı şifre okunamadı");
            Secret::reportOnce(
                QStringLiteral("Rapor tanımının kayıtlı şifresi okunamadı; yeni bir şifre "
                               "girilene kadar olduğu gibi saklanıyor. %1")
                    .arg(e.message()));
        }
        if (text() != duz)
            setText(duz);
        setPlaceholderText(not_);
        setEnabled(m_binding->link() && m_binding->link()->currentRow() >= 0);
    }))
{
    setEchoMode(QLineEdit::Password);
    setMaxLength(EnUzun);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        try {
            m_binding->write(SifreKoru(t));
        } catch (const Secret::SecretError &e) {
            Secret::reportOnce(
                QStringLiteral("Şifre korunamadığı için kayda yazılmadı. %1").arg(e.message()));
            m_binding->refresh();
        }
    });
}

void SifreKutusu::bind(Ui::DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

} // namespace Kolvetra

#include "moc_SifreKutusu.cpp"
