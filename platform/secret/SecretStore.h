// Protects short secrets (database and mail passwords) under a per-user key with
// libsodium's secretbox: a random nonce per value, stored with the ciphertext as text
// that begins with a marker. Text without the marker is an old plain value and reads as is.
#pragma once

#include "platform/secret/KeySource.h"

#include <QString>
#include <memory>

namespace Kolvetra::Secret {

class SecretStore
{
public:
    explicit SecretStore(std::shared_ptr<KeySource> keys);

    // The store of the current user: the desktop keyring when it answers, otherwise the
    // key file "<data folder>/Dunel Software/Kolvetra/anahtar" (mode 0600).
    static SecretStore &forCurrentUser();

    // The protected form of plain; an empty text stays empty. A 100-character password
    // gives at most 200 characters.
    QString protect(const QString &plain) const;
    // The plain text of a stored value: unprotected when it has the marker, as is when not.
    // Raises SecretError for a damaged value or one protected under another key.
    QString unprotect(const QString &stored) const;
    static bool isProtected(const QString &stored);

    static QString marker() { return QStringLiteral("KVS1:"); }

private:
    std::shared_ptr<KeySource> m_keys;
};

} // namespace Kolvetra::Secret
