// The picture data module: the task dialogs, the built-in report templates of the map
// output and the mail export settings. This is its frame, created once at start-up.
#pragma once

#include "platform/settings/PropertyStore.h"

#include <QObject>

namespace Kolvetra::Ui {
class InputTaskDialog;
}

class TD_Kolvetra_Gorsel : public QObject
{
    Q_OBJECT
public:
    explicit TD_Kolvetra_Gorsel(QObject *parent = nullptr);
    ~TD_Kolvetra_Gorsel() override;

    // The address-search dialog's texts, icons and box.
    static void AraBulAyarla(Kolvetra::Ui::InputTaskDialog &AraBul);

    // Keeps the mail export settings under "Ana Sayfa/Mail Ayarları".
    Platform::PropertyStore MailAyarlari;
};
