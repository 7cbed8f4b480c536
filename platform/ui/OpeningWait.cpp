// A window-modal progress dialog over the waiting window: the rest of the application stays
// drawn but takes no command that could reconfigure the connection being opened.
#include "platform/ui/OpeningWait.h"

#include "platform/db/BackgroundOpening.h"

#include <QEventLoop>
#include <QProgressDialog>

namespace Kolvetra::Ui {

void waitForOpening(Db::BackgroundOpening &opening, const QString &text, QWidget *parent)
{
    if (opening.isFinished())
        return;
    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AcilisBekleme"));
    dialog.setWindowTitle(QStringLiteral("Lütfen bekleyin"));
    dialog.setAccessibleName(text);
    dialog.setLabelText(text);
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    dialog.setRange(0, 0);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Shown only for work that lasts.
    dialog.setMinimumDuration(300);
    QEventLoop loop;
    QObject::connect(&opening, &Db::BackgroundOpening::finished, &loop, &QEventLoop::quit);
    QObject::connect(
        &opening, &Db::BackgroundOpening::progress, &dialog, [&dialog, text](int rows) {
            if (rows > 0)
                dialog.setLabelText(QStringLiteral("%1 %2 satır okundu.").arg(text).arg(rows));
        });
    QObject::connect(&dialog, &QProgressDialog::canceled, &opening, &Db::BackgroundOpening::cancel);
    if (!opening.isFinished())
        loop.exec();
}

} // namespace Kolvetra::Ui
