// Where the per-user key of the secret store comes from: the desktop keyring when one
// answers, otherwise a key file only the user can read.
#pragma once

#include <QByteArray>
#include <QString>

namespace Kolvetra::Secret {

class KeySource
{
public:
    virtual ~KeySource() = default;
    // The 32-byte key, created on first use; raises SecretError when it cannot be had.
    virtual QByteArray key() = 0;
    // The short name a protected value carries of the key that protected it.
    virtual QString tag() const = 0;
    // False when reading with this source would only create a new key, which opens nothing.
    virtual bool holdsKey() const { return true; }
};

// A file holding the key, created with mode 0600: written whole to a temporary file first and
// then renamed, so that it is never seen empty or short. A file that others may read or
// write, or that another user owns, is refused rather than used; one of the wrong length
// (damaged) is reported, set aside beside it as "<name>.bozuk-<time>" and replaced.
class KeyFile : public KeySource
{
public:
    explicit KeyFile(QString path)
        : m_path(std::move(path))
    {}
    QByteArray key() override;
    QString tag() const override { return QStringLiteral("d"); }
    bool holdsKey() const override;
    const QString &path() const { return m_path; }

private:
    QString m_path;
    QByteArray m_key;
};

// The key kept in the desktop keyring (Secret Service, KWallet) through QtKeychain.
class KeyringKey : public KeySource
{
public:
    KeyringKey(QString service, QString account)
        : m_service(std::move(service))
        , m_account(std::move(account))
    {}
    QByteArray key() override;
    QString tag() const override { return QStringLiteral("z"); }
    // True when a keyring is reachable in this session (a D-Bus session bus exists).
    static bool sessionHasKeyring();

private:
    QString m_service;
    QString m_account;
    QByteArray m_key;
};

} // namespace Kolvetra::Secret
