/*
 * Chooses the folder that holds the program's database for a run. The program's own folder is used
 * when its data folder (and the database, if present) can be written. Otherwise the program
 * creates a per-user folder with a Temp subfolder, and the database is copied there once from the
 * program's copy or, lacking one, from the empty database. Writability comes from the caller's
 * predicate or, when none is given, from access(2). Any failure on the per-user path falls back to
 * the program folder.
 */
#include "store/VeriKlasoru.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace Kolvetra {

namespace {

bool yazilabilirMi(const QString &yol)
{
    // access checks against the process's real user and group IDs; on a folder, W_OK asks whether
    // entries may be created in it.
    return ::access(QFile::encodeName(yol).constData(), W_OK) == 0;
}

// Copies `kaynak` to `hedef` through a temporary name, so that a copy cut short never
// passes for the database.
bool kopyala(const QString &kaynak, const QString &hedef)
{
    const QString gecici = hedef + QStringLiteral(".yeni");
    // A leftover from an earlier cut-short copy is removed first, since QFile::copy does not
    // overwrite an existing file.
    QFile::remove(gecici);
    if (!QFile::copy(kaynak, gecici))
        return false;
    // The copy is the user's own: writable whatever the installed file's mode was.
    QFile::setPermissions(gecici, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(gecici, hedef)) {
        QFile::remove(gecici);
        return false;
    }
    return true;
}

} // namespace

QString VeriKlasoru(const QString &programKlasoru, const QString &kullaniciKlasoru,
                    const std::function<bool(const QString &)> &yazilabilir)
{
    const auto yazilir = yazilabilir ? yazilabilir : yazilabilirMi;
    const QString programVeri = QDir(programKlasoru).filePath(QStringLiteral("Kolvetra"));
    const QString programDb = QDir(programVeri).filePath(QStringLiteral("kolvetra.db3"));
    // A missing database counts as writable here, because the folder it would be created in is.
    if (yazilir(programVeri) && (!QFileInfo::exists(programDb) || yazilir(programDb)))
        return programKlasoru;

    const QString kullaniciVeri = QDir(kullaniciKlasoru).filePath(QStringLiteral("Kolvetra"));
    const QString kullaniciDb = QDir(kullaniciVeri).filePath(QStringLiteral("kolvetra.db3"));
    if (!QDir().mkpath(QDir(kullaniciVeri).filePath(QStringLiteral("Temp"))))
        return programKlasoru;
    // An existing user copy is returned as it is and never overwritten from the program folder.
    if (QFileInfo::exists(kullaniciDb))
        return kullaniciKlasoru;
    const QString kaynak = QFileInfo::exists(programDb)
                               ? programDb
                               : QDir(programVeri).filePath(QStringLiteral("bos.db3"));
    if (!QFileInfo::exists(kaynak) || !kopyala(kaynak, kullaniciDb))
        return programKlasoru;
    return kullaniciKlasoru;
}

QString KullaniciVeriKlasoru()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Dunel Software/Kolvetra"));
}

} // namespace Kolvetra
