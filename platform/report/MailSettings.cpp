// Reading and writing the mail settings.
#include "platform/report/MailSettings.h"

#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"
#include "platform/settings/PropertyStore.h"

// The two lambdas capture only this pointer, so every copy of these settings, including the one
// loadForCurrentUser returns by value, calls the same store, and the store must outlive all of
// those copies.
void MailSettings::useSecretStore(const Kolvetra::Secret::SecretStore &store)
{
    const Kolvetra::Secret::SecretStore *keys = &store;
    // The store's messages name no password, and its errors reach load and save.
    protect = [keys](const QString &plain) { return keys->protect(plain); };
    unprotect = [keys](const QString &stored) { return keys->unprotect(stored); };
}

// The secret store is attached before load so that load can open the stored password; without it,
// load would take the stored text exactly as it is.
MailSettings MailSettings::loadForCurrentUser()
{
    MailSettings m;
    m.useSecretStore(Kolvetra::Secret::SecretStore::forCurrentUser());
    QSettings s(Platform::PropertyStore::organisation(), Platform::PropertyStore::application());
    m.load(s);
    return m;
}

void MailSettings::saveForCurrentUser() const
{
    QSettings s(Platform::PropertyStore::organisation(), Platform::PropertyStore::application());
    save(s);
}

// Each key falls back to the field's current value, so a key missing from storage leaves the
// default (or whatever was set before) untouched; beginGroup and endGroup must stay paired around
// all reads.
void MailSettings::load(QSettings &s)
{
    s.beginGroup(Group);
    address = s.value(QStringLiteral("Address"), address).toString();
    // The key "ConfurmReading" is read and written under this exact name, so changing it here
    // alone would lose the stored value.
    confirmReading = s.value(QStringLiteral("ConfurmReading"), confirmReading).toBool();
    defaultPath = s.value(QStringLiteral("DefaultPath"), defaultPath).toString();
    exportNotPrintable = s.value(QStringLiteral("ExportNotPrintable"), exportNotPrintable).toBool();
    fileName = s.value(QStringLiteral("FileName"), fileName).toString();
    fromCompany = s.value(QStringLiteral("FromCompany"), fromCompany).toString();
    fromMail = s.value(QStringLiteral("FromMail"), fromMail).toString();
    fromName = s.value(QStringLiteral("FromName"), fromName).toString();
    lines = s.value(QStringLiteral("Lines"), lines).toString();
    logFile = s.value(QStringLiteral("LogFile"), logFile).toString();
    login = s.value(QStringLiteral("Login"), login).toString();
    name = s.value(QStringLiteral("Name"), name).toString();
    overwritePrompt = s.value(QStringLiteral("OverwritePrompt"), overwritePrompt).toBool();
    // The password key has no fallback: a missing key gives an empty string, which is passed
    // through unprotect like any other stored value.
    const QString stored = s.value(QStringLiteral("Password")).toString();
    // Both are cleared on every load, so a problem from an earlier load does not linger after a
    // load that opens the password.
    passwordProblem.clear();
    unreadPassword.clear();
    try {
        // Without unprotect the stored text becomes the password unchanged.
        password = unprotect ? unprotect(stored) : stored;
    } catch (const Kolvetra::Secret::SecretError &e) {
        // On failure the password loads empty and the unreadable stored form is kept, so that save
        // can write it back instead of deleting it.
        password.clear();
        unreadPassword = stored;
        passwordProblem = QStringLiteral("Kayıtlı e-posta şifresi okunamadı; silinmedi, yeni "
                                         "bir şifre girilene kadar saklanıyor. %1")
                              .arg(e.message());
        Kolvetra::Secret::reportOnce(passwordProblem);
    }
    showDialog = s.value(QStringLiteral("ShowDialog"), showDialog).toBool();
    showExportDialog = s.value(QStringLiteral("ShowExportDialog"), showExportDialog).toBool();
    showProgress = s.value(QStringLiteral("ShowProgress"), showProgress).toBool();
    signature = s.value(QStringLiteral("Signature"), signature).toString();
    smtpHost = s.value(QStringLiteral("SmtpHost"), smtpHost).toString();
    smtpPort = s.value(QStringLiteral("SmtpPort"), smtpPort).toInt();
    subject = s.value(QStringLiteral("Subject"), subject).toString();
    tag = s.value(QStringLiteral("Tag"), tag).toInt();
    timeOut = s.value(QStringLiteral("TimeOut"), timeOut).toInt();
    useFileCache = s.value(QStringLiteral("UseFileCache"), useFileCache).toBool();
    useIniFile = s.value(QStringLiteral("UseIniFile"), useIniFile).toBool();
    // The connection security is stored as an int; any value outside None..Smtps, for example from
    // a damaged file, falls back to None.
    const int sec = s.value(QStringLiteral("Security"), int(security)).toInt();
    security = sec >= SmtpAccount::None && sec <= SmtpAccount::Smtps ? SmtpAccount::Security(sec)
                                                                     : SmtpAccount::None;
    exportFormat = s.value(QStringLiteral("ExportFormat"), exportFormat).toString();
    s.endGroup();
}

// Writes the same keys under the same group as load, so a save followed by a load gives back the
// same values.
void MailSettings::save(QSettings &s) const
{
    s.beginGroup(Group);
    s.setValue(QStringLiteral("Address"), address);
    s.setValue(QStringLiteral("ConfurmReading"), confirmReading);
    s.setValue(QStringLiteral("DefaultPath"), defaultPath);
    s.setValue(QStringLiteral("ExportNotPrintable"), exportNotPrintable);
    s.setValue(QStringLiteral("FileName"), fileName);
    s.setValue(QStringLiteral("FromCompany"), fromCompany);
    s.setValue(QStringLiteral("FromMail"), fromMail);
    s.setValue(QStringLiteral("FromName"), fromName);
    s.setValue(QStringLiteral("Lines"), lines);
    s.setValue(QStringLiteral("LogFile"), logFile);
    s.setValue(QStringLiteral("Login"), login);
    s.setValue(QStringLiteral("Name"), name);
    s.setValue(QStringLiteral("OverwritePrompt"), overwritePrompt);
    // This branch applies only while the password is still empty after a failed read; as soon as a
    // new password is typed, the else branch replaces the stored value.
    if (password.isEmpty() && !unreadPassword.isEmpty()) {
        // A password this session cannot read is kept for the session that can.
        s.setValue(QStringLiteral("Password"), unreadPassword);
    } else {
        QString stored;
        bool keep = false;
        try {
            // Without protect the result is empty, so the key is removed below rather than written
            // in plain text.
            stored = protect ? protect(password) : QString();
        } catch (const Kolvetra::Secret::SecretError &e) {
            // When protect fails, the key is neither set nor removed, so whatever was stored
            // before survives.
            keep = true; // the stored value stays as it was
            Kolvetra::Secret::reportOnce(
                QStringLiteral("E-posta şifresi korunamadığı için kaydedilmedi. %1")
                    .arg(e.message()));
        }
        // An empty result removes the key unless protection failed; a non-empty protected form
        // overwrites it.
        if (!stored.isEmpty())
            s.setValue(QStringLiteral("Password"), stored);
        else if (!keep)
            s.remove(QStringLiteral("Password")); // never in clear text
    }
    s.setValue(QStringLiteral("ShowDialog"), showDialog);
    s.setValue(QStringLiteral("ShowExportDialog"), showExportDialog);
    s.setValue(QStringLiteral("ShowProgress"), showProgress);
    s.setValue(QStringLiteral("Signature"), signature);
    s.setValue(QStringLiteral("SmtpHost"), smtpHost);
    s.setValue(QStringLiteral("SmtpPort"), smtpPort);
    s.setValue(QStringLiteral("Subject"), subject);
    s.setValue(QStringLiteral("Tag"), tag);
    s.setValue(QStringLiteral("TimeOut"), timeOut);
    s.setValue(QStringLiteral("UseFileCache"), useFileCache);
    s.setValue(QStringLiteral("UseIniFile"), useIniFile);
    s.setValue(QStringLiteral("Security"), int(security));
    s.setValue(QStringLiteral("ExportFormat"), exportFormat);
    s.endGroup();
}

// Copies the connection fields into an SmtpAccount; a timeout of zero or below becomes 60, so
// timeOut = -5 gives timeoutSeconds = 60.
SmtpAccount MailSettings::account() const
{
    SmtpAccount a;
    a.host = smtpHost;
    a.port = smtpPort;
    a.login = login;
    a.password = password;
    a.security = security;
    a.timeoutSeconds = timeOut > 0 ? timeOut : 60;
    return a;
}
