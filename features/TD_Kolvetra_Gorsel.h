// The picture data module: the task dialogs, the built-in report templates of the map
// output, their in-memory table and the mail export's settings. Created once at start-up,
// it restores the mail settings then and writes them back when it is destroyed at exit.
#pragma once

#include "platform/report/MailSettings.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/ReportTemplate.h"
#include "platform/settings/PropertyStore.h"

#include <QObject>

namespace Kolvetra::Ui {
class InputTaskDialog;
}
namespace Kolvetra::Secret {
class SecretStore;
}

class TD_Kolvetra_Gorsel : public QObject
{
    Q_OBJECT
public:
    // anahtarlar: the store that protects the mail password (null: the current user's).
    explicit TD_Kolvetra_Gorsel(QObject *parent = nullptr,
                                const Kolvetra::Secret::SecretStore *anahtarlar = nullptr);
    ~TD_Kolvetra_Gorsel() override;

    // The address-search dialog's texts, icons and box.
    static void AraBulAyarla(Kolvetra::Ui::InputTaskDialog &AraBul);

    // The output templates "Ekran", "NoktaBilgileri", "Bolge" and "YolPlani": the template
    // file of that name in SablonKlasoru when there is one (a user may have changed it in
    // the designer), the built-in one otherwise. A file that cannot be read raises an error
    // naming it.
    static ReportTemplate Sablon(const QString &ad);
    // "Kolvetra/Sablonlar" beside the executable, unless set (tests).
    static QString SablonKlasoru();
    static void SablonKlasoruAyarla(const QString &klasor);
    // The file a template is read from when present: "<klasör>/<ad>.fr3".
    static QString SablonDosyasi(const QString &ad);

    // The points inside the current region (the dataset "İçeren Bölgeler" of the region
    // point list): id, caption (100 characters), la, lo.
    MemoryTable Q_Secim;

    // The mail export's settings, offered again in its dialog at every use.
    MailSettings Mail;
    // Where the mail settings are kept: "Ana Sayfa/Mail Ayarları".
    Platform::PropertyStore MailAyarlari;

    // Writes the mail settings now (also done when the module is destroyed).
    void MailAyarlariniYaz() const;
};
