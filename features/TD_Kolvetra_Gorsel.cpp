// The picture data module. The mail settings are read once at creation and written once at
// destruction, the password through the secret store (a plain stored value is read as it is
// and written back protected).
#include "features/TD_Kolvetra_Gorsel.h"

#include "platform/report/BuiltinTemplates.h"
#include "platform/report/TemplateXml.h"
#include "platform/secret/SecretStore.h"
#include "platform/ui/TaskDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

namespace {

// Created at the first call and shared by every static method; empty means the default folder is
// used.
QString &sablonKlasoru()
{
    static QString klasor;
    return klasor;
}

} // namespace

TD_Kolvetra_Gorsel::TD_Kolvetra_Gorsel(QObject *parent,
                                       const Kolvetra::Secret::SecretStore *anahtarlar)
    : QObject(parent)
    , Q_Secim({{QStringLiteral("id"), QMetaType::Int},
               {QStringLiteral("caption"), QMetaType::QString, 100},
               {QStringLiteral("la"), QMetaType::Double},
               {QStringLiteral("lo"), QMetaType::Double}})
    , MailAyarlari(MailSettings::Group)
{
    setObjectName(QStringLiteral("D_Kolvetra_Gorsel"));
    // A given store protects and reveals the password itself; otherwise the two functions below
    // open the current user's store on demand.
    if (anahtarlar) {
        Mail.useSecretStore(*anahtarlar);
    } else {
        // The user's store is opened only when there is a password to read or write: opening
        // it may ask the desktop keyring, which a start without a stored password need not.
        using Kolvetra::Secret::SecretStore;
        Mail.protect = [](const QString &duz) {
            return duz.isEmpty() ? QString() : SecretStore::forCurrentUser().protect(duz);
        };
        // isProtected looks only at the stored text, so a plain value comes back unchanged without
        // the store being opened.
        Mail.unprotect = [](const QString &saklanan) {
            return SecretStore::isProtected(saklanan)
                       ? SecretStore::forCurrentUser().unprotect(saklanan)
                       : saklanan;
        };
    }
    // The same organisation and application pair as MailAyarlariniYaz, so loading and saving meet
    // in one settings location.
    QSettings ayarlar(Platform::PropertyStore::organisation(),
                      Platform::PropertyStore::application());
    Mail.load(ayarlar);
    // The export always asks: the dialog is where the recipient and the account are typed.
    Mail.showDialog = true;
}

TD_Kolvetra_Gorsel::~TD_Kolvetra_Gorsel()
{
    MailAyarlariniYaz();
}

void TD_Kolvetra_Gorsel::MailAyarlariniYaz() const
{
    QSettings ayarlar(Platform::PropertyStore::organisation(),
                      Platform::PropertyStore::application());
    Mail.save(ayarlar);
}

QString TD_Kolvetra_Gorsel::SablonKlasoru()
{
    // Setting the folder back to an empty string returns to the default below.
    if (!sablonKlasoru().isEmpty())
        return sablonKlasoru();
    // For an executable in folder X this gives X/Kolvetra/Sablonlar.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Kolvetra/Sablonlar");
}

void TD_Kolvetra_Gorsel::SablonKlasoruAyarla(const QString &klasor)
{
    sablonKlasoru() = klasor;
}

QString TD_Kolvetra_Gorsel::SablonDosyasi(const QString &ad)
{
    // E.g. ad "Bolge" gives Bolge.fr3 inside SablonKlasoru, joined with one separator.
    return QDir(SablonKlasoru()).filePath(ad + QStringLiteral(".fr3"));
}

ReportTemplate TD_Kolvetra_Gorsel::Sablon(const QString &ad)
{
    // Only built-in names are accepted, so an unknown name fails before the disk is touched and a
    // file of another name is never read.
    if (!BuiltinTemplates::names().contains(ad))
        throw std::invalid_argument("No output template named " + ad.toStdString());
    QString hata;
    const QString dosya = SablonDosyasi(ad);
    // A present file wins and is never silently replaced: if it cannot be opened or parsed, the
    // error names it, with the file's error text or the parser's message, instead of falling back
    // to the built-in template.
    if (QFile::exists(dosya)) {
        QFile f(dosya);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("Rapor şablonu \"%1\" okunamadı: %2")
                                         .arg(QDir::toNativeSeparators(dosya), f.errorString())
                                         .toStdString());
        if (auto sablon = TemplateXml::read(f.readAll(), &hata))
            return *sablon;
        throw std::runtime_error(QStringLiteral("Rapor şablonu \"%1\" okunamadı: %2")
                                     .arg(QDir::toNativeSeparators(dosya), hata)
                                     .toStdString());
    }
    // With no file, the built-in template is used; if it fails, its loader's message in hata
    // becomes the error.
    if (auto sablon = BuiltinTemplates::load(ad, &hata))
        return *sablon;
    throw std::runtime_error(hata.toStdString());
}

// Sets up the dialog's texts and icons only; the caller shows it. The example text starts
// collapsed behind the two toggle labels.
void TD_Kolvetra_Gorsel::AraBulAyarla(Kolvetra::Ui::InputTaskDialog &AraBul)
{
    using Kolvetra::Ui::TaskDialogIcon;
    AraBul.setObjectName(QStringLiteral("AraBul"));
    AraBul.setTitle(QStringLiteral("Kolvetra Haritza Bazlı Rapor Sistemi"));
    AraBul.setInstruction(QStringLiteral("Adres Arama Sihirbazı"));
    AraBul.setContent(QStringLiteral("Aranılacak Adres Bilgisini Giriniz"));
    AraBul.setIcon(TaskDialogIcon::Question);
    AraBul.setExpandedText(QStringLiteral("Örn : Ereğli Konya Türkiye, Batıkent Ankara "),
                           QStringLiteral("Detaylı Bilgiyi Açınız"),
                           QStringLiteral("Detaylı Bilgiyi Kapatınız"));
    AraBul.setExpanded(false);
    AraBul.setFooter(
        QStringLiteral("Google'da böyle bir adres yoksa sistem en yakın aramaya sıçrayacaktır."),
        TaskDialogIcon::Information);
}

#include "moc_TD_Kolvetra_Gorsel.cpp"
