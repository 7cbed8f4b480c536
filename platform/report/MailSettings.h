// The settings of the mail export, kept under "Ana Sayfa/Mail Ayarları" of the
// application's settings with the names the earlier program used. The password is written
// only through `protect` (the secret store, see useSecretStore); without it the password is
// kept out of storage altogether.
#pragma once

#include "platform/report/SmtpMailer.h"

#include <QSettings>
#include <functional>

namespace Kolvetra::Secret {
class SecretStore;
}

struct MailSettings
{
    static inline const QString Group = QStringLiteral("Ana Sayfa/Mail Ayarları");

    QString address; // recipient
    bool confirmReading = false;
    QString defaultPath;
    bool exportNotPrintable = false;
    QString fileName;
    QString fromCompany;
    QString fromMail;
    QString fromName;
    QString lines; // message text
    QString logFile;
    QString login;
    QString name = QStringLiteral("Mail");
    bool overwritePrompt = false;
    QString password;
    bool showDialog = true;
    bool showExportDialog = true;
    bool showProgress = true;
    QString signature;
    QString smtpHost;
    int smtpPort = 25;
    QString subject;
    int tag = 0;
    int timeOut = 60;
    bool useFileCache = true;
    bool useIniFile = false;
    // Not among the earlier names: how the connection is secured and the attachment format.
    SmtpAccount::Security security = SmtpAccount::None;
    QString exportFormat = QStringLiteral("pdf");

    // Turns the password into its stored form and back; `unprotect` also accepts a value
    // that is not in the protected form and returns it unchanged. Either may raise
    // Kolvetra::Secret::SecretError: the stored value is then kept as it is.
    std::function<QString(const QString &)> protect;
    std::function<QString(const QString &)> unprotect;

    // Protects the password with `store`, which must outlive these settings. A stored value
    // that does not open (damaged, or under a key this session lacks) loads as an empty
    // password, is reported once and kept in storage until a new password is typed; a
    // password that cannot be protected is not stored, and the stored one stays.
    void useSecretStore(const Kolvetra::Secret::SecretStore &store);

    // Why the stored password could not be read at the last load (empty when it could).
    QString passwordProblem;
    // The stored form that could not be read, written back unchanged while the password
    // stays empty.
    QString unreadPassword;

    void load(QSettings &settings);
    void save(QSettings &settings) const;
    // The user's own settings ("Dunel Software/Kolvetra"), the password through the user's
    // secret store.
    static MailSettings loadForCurrentUser();
    void saveForCurrentUser() const;
    SmtpAccount account() const;
};
