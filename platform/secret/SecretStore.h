// Protects short secrets (database and mail passwords) under a per-user key with
// libsodium's secretbox: a random nonce per value, stored with the ciphertext as text
// that begins with a marker and the name of the key that protected it. Text without the
// marker is an old plain value and reads as is. The keyring's key and the key file's may
// both exist (a session with a keyring, another without): a value is read with the key it
// names, and one without a name with each available key in turn.
#pragma once

#include "platform/secret/KeySource.h"

#include <QString>
#include <memory>
#include <vector>

namespace Kolvetra::Secret {

using KeySources = std::vector<std::shared_ptr<KeySource>>;

class SecretStore
{
public:
    explicit SecretStore(std::shared_ptr<KeySource> keys);
    // The first source protects; every source that holds a key is tried when reading.
    explicit SecretStore(KeySources keys);

    // The store of the current user: the desktop keyring when it answers, otherwise the
    // key file "<data folder>/Dunel Software/Kolvetra/anahtar" (mode 0600); with a keyring,
    // values protected by an existing key file are still read.
    static SecretStore &forCurrentUser();

    // The protected form of plain; an empty text stays empty. A 100-character password
    // gives at most 200 characters.
    QString protect(const QString &plain) const;
    // The plain text of a stored value: unprotected when it has the marker, as is when not.
    // Raises SecretError for a damaged value or one that no available key opens.
    QString unprotect(const QString &stored) const;
    static bool isProtected(const QString &stored);

    static QString marker() { return QStringLiteral("KVS1:"); }

private:
    KeySources m_keys;
};

} // namespace Kolvetra::Secret
