// Report files as saved on disk: the template's XML, optionally gzip-compressed and
// optionally encrypted with a password (libsodium: Argon2id derives the key, XChaCha20-
// Poly1305 seals the data). Reading recognises the form by its first bytes, so a plain
// template file still opens as before.
#pragma once

#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <optional>

namespace ReportFile {

struct SaveOptions
{
    bool compress = false;
    QString password; // empty: not encrypted
};

enum class Kind { Plain, Compressed, Encrypted };

// The form of saved bytes.
Kind kindOf(const QByteArray &bytes);

// The template's bytes in the form asked for; nullopt with a Turkish message on failure.
std::optional<QByteArray> seal(const QByteArray &xml, const SaveOptions &options, QString *error);
// The template's XML from saved bytes. An encrypted file needs its password: a wrong one,
// a missing one and a damaged or cut file each give their own Turkish message.
std::optional<QByteArray> open(const QByteArray &bytes, const QString &password, QString *error);

bool writeFile(const ReportTemplate &tpl, const QString &path, const SaveOptions &options,
               QString *error);
std::optional<ReportTemplate> readFile(const QString &path, const QString &password,
                                       QString *error);

} // namespace ReportFile
