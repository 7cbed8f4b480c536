// Form layout of the mail dialog; every text is Turkish.
#include "platform/report/MailExportDialog.h"

#include "platform/report/ReportExport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// fSettings keeps a copy of the settings so that settings() can return the fields this dialog does
// not show unchanged.
MailExportDialog::MailExportDialog(const MailSettings &settings, const QStringList &formats,
                                   QWidget *parent)
    : QDialog(parent)
    , fSettings(settings)
{
    setWindowTitle(QStringLiteral("E-posta ile Gönder"));
    auto *mail = new QGroupBox(QStringLiteral("E-posta"), this);
    auto *mailForm = new QFormLayout(mail);
    fAddress = new QLineEdit(settings.address, mail);
    fSubject = new QLineEdit(settings.subject, mail);
    fLines = new QPlainTextEdit(settings.lines, mail);
    fFormat = new QComboBox(mail);
    // Each item shows the format's filter text when the suffix is known, and the raw suffix
    // otherwise; its data is always the suffix, which settings() writes back.
    for (const QString &suffix : formats) {
        const auto format = ReportExport::formatForSuffix(suffix);
        fFormat->addItem(format ? ReportExport::filterText(*format) : suffix, suffix);
    }
    // findData gives -1 when the saved format is not among those offered, and qMax then selects
    // the first item.
    fFormat->setCurrentIndex(qMax(0, fFormat->findData(settings.exportFormat)));
    mailForm->addRow(QStringLiteral("Alıcı:"), fAddress);
    mailForm->addRow(QStringLiteral("Konu:"), fSubject);
    mailForm->addRow(QStringLiteral("Mesaj:"), fLines);
    mailForm->addRow(QStringLiteral("Ek biçimi:"), fFormat);

    auto *account = new QGroupBox(QStringLiteral("Hesap"), this);
    auto *accountForm = new QFormLayout(account);
    fHost = new QLineEdit(settings.smtpHost, account);
    fPort = new QSpinBox(account);
    // The range is that of a TCP port.
    fPort->setRange(1, 65535);
    fPort->setValue(settings.smtpPort);
    fLogin = new QLineEdit(settings.login, account);
    fPassword = new QLineEdit(settings.password, account);
    fPassword->setEchoMode(QLineEdit::Password);
    // When the saved password could not be read, the empty field asks for it again, and the
    // tooltip gives the reason.
    if (!settings.passwordProblem.isEmpty()) {
        fPassword->setPlaceholderText(QStringLiteral("Kayıtlı şifre okunamadı; yeniden girin"));
        fPassword->setToolTip(settings.passwordProblem);
    }
    fFromName = new QLineEdit(settings.fromName, account);
    fFromMail = new QLineEdit(settings.fromMail, account);
    fFromCompany = new QLineEdit(settings.fromCompany, account);
    fSecurity = new QComboBox(account);
    // Each item's data is the Security value as an int, which settings() casts back.
    fSecurity->addItem(QStringLiteral("Yok"), int(SmtpAccount::None));
    fSecurity->addItem(QStringLiteral("STARTTLS"), int(SmtpAccount::StartTls));
    fSecurity->addItem(QStringLiteral("SMTPS (SSL/TLS)"), int(SmtpAccount::Smtps));
    // A security value with no matching item falls back to the first item, "Yok".
    fSecurity->setCurrentIndex(qMax(0, fSecurity->findData(int(settings.security))));
    accountForm->addRow(QStringLiteral("SMTP sunucusu:"), fHost);
    accountForm->addRow(QStringLiteral("Port:"), fPort);
    accountForm->addRow(QStringLiteral("Güvenlik:"), fSecurity);
    accountForm->addRow(QStringLiteral("Kullanıcı adı:"), fLogin);
    accountForm->addRow(QStringLiteral("Şifre:"), fPassword);
    accountForm->addRow(QStringLiteral("Gönderen adı:"), fFromName);
    accountForm->addRow(QStringLiteral("Gönderen adresi:"), fFromMail);
    accountForm->addRow(QStringLiteral("Firma:"), fFromCompany);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Gönder"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    // Accepting only closes the dialog; the caller reads settings() and does the sending.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mail);
    layout->addWidget(account);
    layout->addWidget(buttons);
}

MailSettings MailExportDialog::settings() const
{
    // Starting from the copy keeps every field the dialog does not edit.
    MailSettings s = fSettings;
    // Only the recipient, the host and the sender address are trimmed; the other texts, the
    // password among them, are kept exactly as typed.
    s.address = fAddress->text().trimmed();
    s.subject = fSubject->text();
    s.lines = fLines->toPlainText();
    s.exportFormat = fFormat->currentData().toString();
    s.smtpHost = fHost->text().trimmed();
    s.smtpPort = fPort->value();
    s.login = fLogin->text();
    s.password = fPassword->text();
    s.fromName = fFromName->text();
    s.fromMail = fFromMail->text().trimmed();
    s.fromCompany = fFromCompany->text();
    s.security = SmtpAccount::Security(fSecurity->currentData().toInt());
    return s;
}

#include "moc_MailExportDialog.cpp"
