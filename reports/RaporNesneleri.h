// The objects that the design step of a report definition and every report run share: the
// external connection, the query on it, the "Kolvetra" dataset over that query and the
// report with its work file. They keep the state of their last use until the next one.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <exception>

class ReportEngine;

namespace Kolvetra {

class QueryReportDataset;
namespace Db {
class Connection;
class Query;
} // namespace Db

// A failure of the report objects, with a readable Turkish message.
class RaporHatasi : public std::exception
{
public:
    explicit RaporHatasi(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class RaporNesneleri : public QObject
{
    Q_OBJECT
public:
    // exeDir holds the work folder "Kolvetra/Temp": the executable's folder, or the user's
    // copy of the records when the program is installed where the user may not write.
    explicit RaporNesneleri(const QString &exeDir, QObject *parent = nullptr);
    ~RaporNesneleri() override;

    // The name under which templates know the query's result.
    static QString DatasetAdi() { return QStringLiteral("Kolvetra"); }

    // exeDir + "/Kolvetra/Temp/gecici.fr3". The folder is part of the installed layout (or
    // made with the user's copy); it is never created here.
    QString CalismaDosyasi() const;

    // Closes Sanal, clears its text and sets it to sql; returns the number of parameters
    // the query declares.
    int SorguyuHazirla(const QString &sql);

    // Clears Rapor to its empty state, writes the template's bytes to the work file (or
    // saves the empty report there when sablon is empty), sets Rapor's file name to the
    // work file and loads Rapor from it. Raises RaporHatasi on any failure (work folder
    // missing or not writable, template not loadable); Rapor is then left empty.
    void SablonuYukle(const QByteArray &sablon);

    // Saves Rapor's template to its file and returns the file's bytes, as they are to be
    // stored. Raises RaporHatasi when the file cannot be written or read back.
    QByteArray RaporuKaydet();

    // Veri: the external connection; every setting is made by Baglantikontrol before each
    // use. Sanal: the query on Veri. Dataset: the report engine's adapter over Sanal under
    // the name "Kolvetra" (it never closes Sanal). Rapor: the report, with RaporDosyaAdi
    // as its file name.
    Db::Connection *const Veri;
    Db::Query *const Sanal;
    QueryReportDataset *const Dataset;
    ReportEngine *const Rapor;
    QString RaporDosyaAdi;

private:
    // The empty state: no pages, no datasets or variables, the empty script; the "Kolvetra"
    // dataset is made known again.
    void RaporuTemizle();

    QString fExeDir;
};

// The plain text of a stored srv_password: unprotected when it is in the protected form,
// as it is otherwise (an older file's plain password). Raises Secret::SecretError when a
// protected value does not open with the user's key.
QString SifreCoz(const QVariant &stored);
// The form srv_password is stored in: protected with the user's key (empty stays empty).
QString SifreKoru(const QString &plain);

} // namespace Kolvetra
