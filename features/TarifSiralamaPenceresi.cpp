// The optimiser's progress window and its question. The progress window is not modal to
// the event loop: the optimiser waits for the page in nested loops, and the cancel button
// must reach it there.
#include "features/TarifSiralamaPenceresi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>

namespace Kolvetra {

namespace {
// This records the progress window currently shown, for Acik(). As a QPointer, it becomes null if
// the dialog is deleted.
QPointer<QProgressDialog> AcikPencere;
} // namespace

// Auto reset and auto close are off, so only Bitir hides the dialog. Range 0–0 shows a busy bar,
// and minimum duration 0 makes it appear as soon as it is shown. The dialog's canceled signal is
// passed on as Iptal.
TarifSiralamaIlerleme::TarifSiralamaIlerleme(QWidget *pencere)
{
    fPencere = new QProgressDialog(pencere);
    fPencere->setObjectName(QStringLiteral("F_TarifSiralama"));
    fPencere->setWindowTitle(QStringLiteral("Sırayı İyileştir"));
    fPencere->setAccessibleName(QStringLiteral("Sırayı İyileştir"));
    fPencere->setCancelButtonText(QStringLiteral("İptal"));
    fPencere->setWindowModality(Qt::WindowModal);
    fPencere->setAutoReset(false);
    fPencere->setAutoClose(false);
    fPencere->setMinimumDuration(0);
    fPencere->setRange(0, 0); // busy: the page does not say how far it is
    connect(fPencere, &QProgressDialog::canceled, this, &TarifSiralamaIlerleme::Iptal);
}

// fPencere is a QPointer, so if the owner has already deleted the dialog it is null and this
// delete does nothing.
TarifSiralamaIlerleme::~TarifSiralamaIlerleme()
{
    delete fPencere;
}

void TarifSiralamaIlerleme::Baslat(const QString &metin)
{
    fPencere->setLabelText(metin);
    fPencere->show();
    AcikPencere = fPencere;
}

void TarifSiralamaIlerleme::Asama(const QString &metin)
{
    if (fPencere)
        fPencere->setLabelText(metin);
}

// This clears the shared pointer, so Acik() returns nullptr once the optimiser has finished.
void TarifSiralamaIlerleme::Bitir()
{
    if (fPencere)
        fPencere->hide();
    AcikPencere = nullptr;
}

QProgressDialog *TarifSiralamaIlerleme::Acik()
{
    return AcikPencere;
}

// The cancel button goes right after the task dialog's OK button, in the layout row that holds it.
// It does not auto-default, so Enter does not trigger it by accident.
TarifSiralamaPenceresi::TarifSiralamaPenceresi(QWidget *parent)
    : Ui::TaskDialog(parent)
{
    setObjectName(QStringLiteral("TarifSiralamaSorusu"));
    setTitle(QStringLiteral("Kolvetra Harita Bazlı Rapor Sistemi"));
    setIcon(Ui::TaskDialogIcon::Question);
    fVazgec = new QPushButton(this);
    fVazgec->setObjectName(QStringLiteral("TarifSiralamaVazgec"));
    fVazgec->setAutoDefault(false);
    fVazgec->setMinimumWidth(88);
    connect(fVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // Beside the task dialog's own button.
    for (QHBoxLayout *satir : findChildren<QHBoxLayout *>()) {
        if (satir->indexOf(okButton()) >= 0) {
            satir->insertWidget(satir->indexOf(okButton()) + 1, fVazgec);
            break;
        }
    }
    Yazilar();
}

void TarifSiralamaPenceresi::Yazilar()
{
    okButton()->setText(QStringLiteral("Yeni Sırayı Kaydet"));
    okButton()->setAccessibleName(QStringLiteral("Yeni Sırayı Kaydet"));
    fVazgec->setText(QStringLiteral("Vazgeç"));
    fVazgec->setAccessibleName(QStringLiteral("Vazgeç"));
}

// On a language change the button texts are set again through Yazilar.
void TarifSiralamaPenceresi::changeEvent(QEvent *event)
{
    Ui::TaskDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Yazilar();
}

// Metres are shown as kilometres with one decimal in the current locale. For example, 12500
// becomes "12,5 km" under a Turkish locale.
QString TarifSiralamaPenceresi::MesafeYazisi(qint64 metre)
{
    return QLocale().toString(double(metre) / 1000.0, 'f', 1) + QStringLiteral(" km");
}

// Adding 30 before dividing rounds to the nearest minute. For example, 3899 s gives 3929 / 60 =
// 65, written "1 sa 05 dk"; 89 s gives "1 dk"; 29 s gives "0 dk".
QString TarifSiralamaPenceresi::SureYazisi(qint64 saniye)
{
    const qint64 dakika = (saniye + 30) / 60;
    if (dakika < 60)
        return QStringLiteral("%1 dk").arg(dakika);
    return QStringLiteral("%1 sa %2 dk").arg(dakika / 60).arg(dakika % 60, 2, 10, QLatin1Char('0'));
}

void TarifSiralamaPenceresi::Doldur(qint64 eskiMesafe, qint64 eskiSure, qint64 yeniMesafe,
                                    qint64 yeniSure, bool degisti)
{
    setInstruction(degisti ? QStringLiteral("Daha kısa bir durak sırası bulundu")
                           : QStringLiteral("Durakların sırası zaten en kısa sıra"));
    setContent(QStringLiteral("Şimdiki sıra: %1, %2\nYeni sıra: %3, %4\n\nİlk ve son durak "
                              "yerinde kalır. Yeni sıra ancak kaydederseniz yazılır.")
                   .arg(MesafeYazisi(eskiMesafe), SureYazisi(eskiSure), MesafeYazisi(yeniMesafe),
                        SureYazisi(yeniSure)));
    // With no new order, saving is disabled and Vazgeç becomes the default button, so Enter closes
    // the dialog without writing anything.
    okButton()->setEnabled(degisti);
    if (!degisti)
        fVazgec->setDefault(true);
}

} // namespace Kolvetra

#include "moc_TarifSiralamaPenceresi.cpp"
