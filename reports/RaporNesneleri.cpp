// The shared report objects: the work file beside the executable is the one place a template
// passes through on its way from the definition's record into the report and back.
#include "reports/RaporNesneleri.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TemplateXml.h"
#include "platform/secret/SecretStore.h"
#include "store/QueryReportDataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Kolvetra {

namespace {

// The message names what failed, the path with native separators, and Qt's error text for the
// file.
QString DosyaHatasi(const QString &ne, const QFile &f)
{
    return QStringLiteral("Rapor çalışma dosyası %1: %2 (%3)")
        .arg(ne, QDir::toNativeSeparators(f.fileName()), f.errorString());
}

void Yaz(const QString &yol, const QByteArray &baytlar)
{
    // The folder is checked first so that a missing work folder gets its own message instead of a
    // generic open error.
    if (!QFileInfo(yol).absoluteDir().exists())
        throw RaporHatasi(QStringLiteral("Rapor çalışma klasörü bulunamadı: %1")
                              .arg(QDir::toNativeSeparators(QFileInfo(yol).absolutePath())));
    QFile f(yol);
    // Truncate drops what is left of a longer earlier template; a short write or a failed flush is
    // raised as a write failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RaporHatasi(DosyaHatasi(QStringLiteral("yazılamadı"), f));
    if (f.write(baytlar) != baytlar.size() || !f.flush())
        throw RaporHatasi(DosyaHatasi(QStringLiteral("yazılamadı"), f));
}

QByteArray Oku(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        throw RaporHatasi(DosyaHatasi(QStringLiteral("okunamadı"), f));
    // The size is checked against TemplateXml::MaxBytes before readAll, so an oversized file is
    // not loaded into memory.
    if (f.size() > TemplateXml::MaxBytes)
        throw RaporHatasi(QStringLiteral("Rapor çalışma dosyası çok büyük: %1 (%2 bayt)")
                              .arg(QDir::toNativeSeparators(yol))
                              .arg(f.size()));
    return f.readAll();
}

} // namespace

// Veri and Sanal have this object as their parent and are deleted by QObject; Dataset and Rapor
// have no parent and are deleted in the destructor.
RaporNesneleri::RaporNesneleri(const QString &exeDir, QObject *parent)
    : QObject(parent)
    , Veri(new Db::Connection(this))
    , Sanal(new Db::Query(this))
    , Dataset(new QueryReportDataset(*Sanal))
    , Rapor(new ReportEngine)
    , fExeDir(exeDir)
{
    Veri->setObjectName(QStringLiteral("Veri"));
    Sanal->setObjectName(QStringLiteral("Sanal"));
    Sanal->SetConnection(Veri);
    // Calling RaporuTemizle here means a fresh object already knows the "Kolvetra" dataset and has
    // the empty script.
    RaporuTemizle();
}

RaporNesneleri::~RaporNesneleri()
{
    // Rapor is deleted first because it was given Dataset through setDataset.
    delete Rapor;
    delete Dataset;
}

QString RaporNesneleri::CalismaDosyasi() const
{
    return QDir(fExeDir).filePath(QStringLiteral("Kolvetra/Temp/gecici.fr3"));
}

int RaporNesneleri::SorguyuHazirla(const QString &sql)
{
    Sanal->Close();
    Sanal->SetSQL(QString());
    Sanal->SetSQL(sql);
    // Calistir accepts only a result of exactly 1.
    return Sanal->ParamCount();
}

void RaporNesneleri::RaporuTemizle()
{
    Rapor->clear();
    Rapor->reportTemplate().script = QStringLiteral("begin\n\nend.");
    Rapor->setDataset(DatasetAdi(), Dataset);
}

void RaporNesneleri::SablonuYukle(const QByteArray &sablon)
{
    RaporuTemizle();
    const QString yol = CalismaDosyasi();
    // With an empty sablon, the empty report's XML is written, so both cases go through the same
    // write-and-read path.
    Yaz(yol, sablon.isEmpty() ? TemplateXml::write(Rapor->reportTemplate()) : sablon);
    RaporDosyaAdi = yol;
    // A compressed or encrypted template opens as the report engine saves it.
    QString hata;
    std::optional<ReportTemplate> tpl;
    // If ReportFile::open or TemplateXml::read fails, hata holds the reason and tpl stays empty;
    // Rapor has already been cleared, so it stays empty after the throw.
    if (const std::optional<QByteArray> xml = ReportFile::open(Oku(yol), QString(), &hata))
        tpl = TemplateXml::read(*xml, &hata);
    if (!tpl)
        throw RaporHatasi(QStringLiteral("Rapor şablonu yüklenemedi: %1").arg(hata));
    Rapor->setTemplate(*tpl);
}

QByteArray RaporNesneleri::RaporuKaydet()
{
    // The work file is used when no template has been loaded yet.
    const QString yol = RaporDosyaAdi.isEmpty() ? CalismaDosyasi() : RaporDosyaAdi;
    Yaz(yol, TemplateXml::write(Rapor->reportTemplate()));
    // The bytes are read back from the file, so the returned value is exactly what was written to
    // disk.
    return Oku(yol);
}

QString SifreCoz(const QVariant &stored)
{
    // A null stored value becomes an empty string before unprotect.
    const QString s = stored.isNull() ? QString() : stored.toString();
    return Secret::SecretStore::forCurrentUser().unprotect(s);
}

QString SifreKoru(const QString &plain)
{
    return Secret::SecretStore::forCurrentUser().protect(plain);
}

} // namespace Kolvetra

#include "moc_RaporNesneleri.cpp"
