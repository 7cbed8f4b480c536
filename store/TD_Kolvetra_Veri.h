// The local data module: the connection LocalVeri to Kolvetra/kolvetra.db3 beside the
// executable, the eight datasets with their data sources, the detail binding of the four
// detail lists, and the callbacks that keep each record's map overlay in step with it.
// It also opens external report connections (Baglantikontrol) and shows the shared error
// dialog (HataGoster).
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QObject>
#include <QString>
#include <functional>

namespace Kolvetra {

class HaritaKoprusu;
namespace Db {
class BackgroundOpening;
}

class TD_Kolvetra_Veri : public QObject
{
    Q_OBJECT
public:
    // Builds the connection, datasets and data sources; opens nothing. exeDir is the folder
    // that holds "Kolvetra/kolvetra.db3" (the executable's, or the user's copy: see
    // VeriKlasoru); harita may be given later with SetHarita.
    explicit TD_Kolvetra_Veri(const QString &exeDir, HaritaKoprusu *harita = nullptr,
                              QObject *parent = nullptr);
    ~TD_Kolvetra_Veri() override;

    // Opens the database and the masters (in the order Q_Baglanti, Q_Noktalar,
    // Q_YolPlanlari, Q_Bolge). A failure raises Db::DbError with the layer's message for
    // the general error handler; the datasets not opened stay closed, nothing is written.
    void DataModuleCreate();
    // Runs when LocalVeri has opened.
    void LocalVeriAfterConnect();

    // The shared error dialog: title "Ostrala Rapor Yönetim Sistemi", Hata as instruction,
    // Aciklama as content, one OK button and a question icon. Never fails.
    void HataGoster(const QString &Hata, const QString &Aciklama);

    // Configures Ver for one report definition and opens it. On failure shows the error
    // through HataGoster, leaves Ver closed and returns false. A type outside 0 to 10
    // keeps the provider Ver had. The window is drawn while a server is waited for.
    bool Baglantikontrol(Db::Connection &Ver, const QString &XServer, const QString &XDatabase,
                         const QString &XUser, const QString &XPassword, const QString &XSpesifik,
                         int ServerTipi, int XPort);

    // The wait while Baglantikontrol's connection is tried on a worker thread: by default a
    // progress dialog that comes up when the server is slow, with "İptal". Tests replace it.
    std::function<void(Db::BackgroundOpening &)> BaglantiBekle;

    void SetHarita(HaritaKoprusu *harita) { m_harita = harita; }
    HaritaKoprusu *Harita() const { return m_harita; }
    // Folder + "/Kolvetra/kolvetra.db3".
    QString VeritabaniYolu() const { return m_dbPath; }

    // Latitude and longitude as one text: "." as separator, "0" for an empty value.
    static QString KonumYazisi(const QVariant &a, const QVariant &b);

    Db::Connection *LocalVeri;
    Db::Query *Q_Baglanti;
    Db::Query *Q_Noktalar;
    Db::Query *Q_Bolge;
    Db::Query *Q_BolgelerNoktalar;
    Db::Query *Q_YolPlanlari;
    Db::Query *Q_YolPlaniNokta;
    Db::Query *Q_NoktaRapor;
    Db::Query *Q_BolgeRapor;
    Db::DataSource *S_Baglanti;
    Db::DataSource *S_Noktalar;
    Db::DataSource *S_Bolge;
    Db::DataSource *S_BolgelerNoktalar;
    Db::DataSource *S_YolPlanlari;
    Db::DataSource *S_YolPlaniNokta;
    Db::DataSource *S_NoktaRapor;
    Db::DataSource *S_BolgeRapor;

    // The dataset callbacks.
    void Q_NoktalarAfterInsert(Db::Query &DataSet);
    void Q_NoktalarAfterPost(Db::Query &DataSet);
    void Q_NoktalarBeforeDelete(Db::Query &DataSet);
    void Q_NoktalarAfterScroll(Db::Query &DataSet);
    void Q_BolgeAfterInsert(Db::Query &DataSet);
    void Q_BolgeAfterPost(Db::Query &DataSet);
    void Q_BolgeBeforeDelete(Db::Query &DataSet);
    void Q_BolgeAfterScroll(Db::Query &DataSet);
    void Q_YolPlanlariAfterInsert(Db::Query &DataSet);
    void Q_YolPlanlariAfterPost(Db::Query &DataSet);
    void Q_YolPlanlariBeforeDelete(Db::Query &DataSet);
    void Q_YolPlanlariAfterScroll(Db::Query &DataSet);
    void Q_YolPlaniNoktaAfterPost(Db::Query &DataSet);
    void Q_BolgelerNoktalarBeforePost(Db::Query &DataSet);
    void Q_YolPlaniNoktaBeforePost(Db::Query &DataSet);
    void Q_NoktaRaporBeforePost(Db::Query &DataSet);
    void Q_BolgeRaporBeforePost(Db::Query &DataSet);

private:
    void declareFields();
    // Closes detail, sets its parameter to the master's current id (0 without one), opens.
    void DetayBagla(Db::Query &detail, const QString &param, Db::Query &master);
    bool DetayBagli(Db::Query &detail, const QString &param, Db::Query &master);

    QString m_dbPath;
    HaritaKoprusu *m_harita;
};

// The instance the program entry creates (set by the constructor).
inline TD_Kolvetra_Veri *D_Kolvetra_Veri = nullptr;

} // namespace Kolvetra
