// The two windows of the stop-order optimiser: the progress shown while the distances
// between the stops are collected (with a cancel button), and the task dialog that shows the
// old and new total distance and time and asks whether to keep the new order.
#pragma once

#include "platform/ui/TaskDialog.h"

#include <QPointer>
#include <QProgressDialog>

class QPushButton;

namespace Kolvetra {

class TarifSiralamaIlerleme : public QObject
{
    Q_OBJECT
public:
    explicit TarifSiralamaIlerleme(QWidget *pencere);
    ~TarifSiralamaIlerleme() override;

    void Baslat(const QString &metin);
    void Asama(const QString &metin);
    void Bitir();
    // The progress window open now (for tests and the benchmark), or nullptr.
    static QProgressDialog *Acik();

signals:
    // The user asked to stop.
    void Iptal();

private:
    QPointer<QProgressDialog> fPencere;
};

class TarifSiralamaPenceresi : public Ui::TaskDialog
{
    Q_OBJECT
public:
    explicit TarifSiralamaPenceresi(QWidget *parent = nullptr);

    // Distances in metres, times in seconds; degisti false when the order found is the same.
    void Doldur(qint64 eskiMesafe, qint64 eskiSure, qint64 yeniMesafe, qint64 yeniSure,
                bool degisti);
    QPushButton *VazgecDugmesi() const { return fVazgec; }

    // "12,5 km" and "1 sa 05 dk" as the dialog writes them.
    static QString MesafeYazisi(qint64 metre);
    static QString SureYazisi(qint64 saniye);

protected:
    void changeEvent(QEvent *event) override;

private:
    void Yazilar();
    QPushButton *fVazgec;
};

} // namespace Kolvetra
