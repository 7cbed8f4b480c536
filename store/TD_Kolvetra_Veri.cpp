// Construction, opening, the shared dialogs and the external connection routine of the
// data module. The dataset callbacks live in TD_Kolvetra_Veri_Olaylar.cpp.
#include "store/TD_Kolvetra_Veri.h"

#include "platform/db/DbError.h"
#include "platform/ui/OpeningWait.h"
#include "platform/ui/TaskDialog.h"
#include "store/HaritaKoprusu.h"

#include <QApplication>
#include <QDir>

namespace Kolvetra {

using Db::FieldKind;
using Db::Query;

namespace {

// Builds one dataset owned by owner on the given connection; every table here is keyed by its "id"
// column, and the object name is what the data-source names are later derived from.
Query *makeQuery(QObject *owner, Db::Connection *connection, const char *name, const char *sql)
{
    auto *q = new Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->SetConnection(connection);
    q->SetSQL(QString::fromLatin1(sql));
    q->SetKeyField(QStringLiteral("id"));
    return q;
}

} // namespace

// The database path is fixed at construction: exeDir "/opt/k" gives
// "/opt/k/Kolvetra/kolvetra.db3", which DataModuleCreate opens later; nothing is opened here.
TD_Kolvetra_Veri::TD_Kolvetra_Veri(const QString &exeDir, HaritaKoprusu *harita, QObject *parent)
    : QObject(parent)
    , m_dbPath(QDir(exeDir).filePath(QStringLiteral("Kolvetra/kolvetra.db3")))
    , m_harita(harita)
{
    setObjectName(QStringLiteral("D_Kolvetra_Veri"));
    // Default wait for Baglantikontrol: a progress dialog with the waiting text over whichever
    // window is active when the wait starts.
    BaglantiBekle = [](Db::BackgroundOpening &deneme) {
        Ui::waitForOpening(deneme, QStringLiteral("Veritabanına bağlanılıyor…"),
                           QApplication::activeWindow());
    };
    LocalVeri = new Db::Connection(this);
    LocalVeri->setObjectName(QStringLiteral("LocalVeri"));
    LocalVeri->SetProviderName(QStringLiteral("SQLite"));
    // Opening LocalVeri runs LocalVeriAfterConnect through this hook, so DataModuleCreate's single
    // Open also opens the master datasets.
    LocalVeri->AfterConnect = [this](Db::Connection &) { LocalVeriAfterConnect(); };

    Q_Baglanti = makeQuery(this, LocalVeri, "Q_Baglanti", "select * from baglanti");
    Q_Noktalar = makeQuery(this, LocalVeri, "Q_Noktalar", "select * from noktalar");
    Q_Bolge = makeQuery(this, LocalVeri, "Q_Bolge", "select * from bolgeler");
    Q_YolPlanlari = makeQuery(this, LocalVeri, "Q_YolPlanlari", "select * from yolplanlari");
    // The detail queries filter by named parameters (:bolgeid, :plans, :rapor, :bolges);
    // DetayBagla, DetayBagli and the BeforePost callbacks use these same names, so a rename here
    // must be made there too.
    Q_BolgelerNoktalar = makeQuery(this, LocalVeri, "Q_BolgelerNoktalar",
                                   "select * from bolgenoktalar where bolgeid = :bolgeid");
    Q_YolPlaniNokta
        = makeQuery(this, LocalVeri, "Q_YolPlaniNokta",
                    "select * from yolplaninokta where planid = :plans order by sira asc");
    Q_NoktaRapor = makeQuery(this, LocalVeri, "Q_NoktaRapor",
                             "select * from noktarapor where noktaid = :rapor");
    Q_BolgeRapor = makeQuery(this, LocalVeri, "Q_BolgeRapor",
                             "select * from bolgerapor where bolgeid = :bolges");
    // Fields are declared only after every query exists, because the lookup fields refer to
    // Q_Noktalar and Q_Baglanti.
    declareFields();

    auto source = [this](Query *q) {
        auto *s = new Db::DataSource(q, this);
        // The name drops the two-character "Q_" prefix: "Q_Bolge" gives "S_Bolge".
        s->setObjectName(QStringLiteral("S_") + q->objectName().mid(2));
        return s;
    };
    S_Baglanti = source(Q_Baglanti);
    S_Noktalar = source(Q_Noktalar);
    S_Bolge = source(Q_Bolge);
    S_BolgelerNoktalar = source(Q_BolgelerNoktalar);
    S_YolPlanlari = source(Q_YolPlanlari);
    S_YolPlaniNokta = source(Q_YolPlaniNokta);
    S_NoktaRapor = source(Q_NoktaRapor);
    S_BolgeRapor = source(Q_BolgeRapor);

    // Each hook forwards to the callback of the same name; the three masters get insert, post,
    // delete and scroll hooks, the details only the BeforePost that fills their reference column,
    // and Q_YolPlaniNokta also rebuilds the route.
    Q_Noktalar->AfterInsert = [this](Query &q) { Q_NoktalarAfterInsert(q); };
    Q_Noktalar->AfterPost = [this](Query &q) { Q_NoktalarAfterPost(q); };
    Q_Noktalar->BeforeDelete = [this](Query &q) { Q_NoktalarBeforeDelete(q); };
    Q_Noktalar->AfterScroll = [this](Query &q) { Q_NoktalarAfterScroll(q); };
    Q_Bolge->AfterInsert = [this](Query &q) { Q_BolgeAfterInsert(q); };
    Q_Bolge->AfterPost = [this](Query &q) { Q_BolgeAfterPost(q); };
    Q_Bolge->BeforeDelete = [this](Query &q) { Q_BolgeBeforeDelete(q); };
    Q_Bolge->AfterScroll = [this](Query &q) { Q_BolgeAfterScroll(q); };
    Q_YolPlanlari->AfterInsert = [this](Query &q) { Q_YolPlanlariAfterInsert(q); };
    Q_YolPlanlari->AfterPost = [this](Query &q) { Q_YolPlanlariAfterPost(q); };
    Q_YolPlanlari->BeforeDelete = [this](Query &q) { Q_YolPlanlariBeforeDelete(q); };
    Q_YolPlanlari->AfterScroll = [this](Query &q) { Q_YolPlanlariAfterScroll(q); };
    Q_BolgelerNoktalar->BeforePost = [this](Query &q) { Q_BolgelerNoktalarBeforePost(q); };
    Q_YolPlaniNokta->BeforePost = [this](Query &q) { Q_YolPlaniNoktaBeforePost(q); };
    Q_YolPlaniNokta->AfterPost = [this](Query &q) { Q_YolPlaniNoktaAfterPost(q); };
    // A deleted stop rebuilds the route in the same way as a posted one, so one handler serves
    // both.
    Q_YolPlaniNokta->AfterDelete = [this](Query &q) { Q_YolPlaniNoktaAfterPost(q); };
    Q_NoktaRapor->BeforePost = [this](Query &q) { Q_NoktaRaporBeforePost(q); };
    Q_BolgeRapor->BeforePost = [this](Query &q) { Q_BolgeRaporBeforePost(q); };

    // The global points at the newest instance built.
    D_Kolvetra_Veri = this;
}

TD_Kolvetra_Veri::~TD_Kolvetra_Veri()
{
    // Cleared only while it still points here, so destroying an older instance leaves a newer one
    // reachable.
    if (D_Kolvetra_Veri == this)
        D_Kolvetra_Veri = nullptr;
    // Datasets are closed before the connection goes.
    for (Query *q : {Q_BolgeRapor, Q_NoktaRapor, Q_YolPlaniNokta, Q_BolgelerNoktalar, Q_YolPlanlari,
                     Q_Bolge, Q_Noktalar, Q_Baglanti})
        q->Close();
    // The connection closes only after all eight datasets above, details first and the masters
    // after them.
    LocalVeri->Close();
}

// Declares the fields the eight queries expose, with text sizes that QueryDataLink enforces as
// maximum character counts; lookup fields are computed from another dataset and are refused when
// written through the link.
void TD_Kolvetra_Veri::declareFields()
{
    Query &n = *Q_Noktalar;
    n.AddField(QStringLiteral("id"), FieldKind::Integer);
    n.AddField(QStringLiteral("iconheight"), FieldKind::Integer);
    n.AddField(QStringLiteral("iconwidth"), FieldKind::Integer);
    n.AddField(QStringLiteral("latitude"), FieldKind::Real);
    n.AddField(QStringLiteral("longitude"), FieldKind::Real);
    n.AddField(QStringLiteral("show"), FieldKind::Boolean);
    n.AddField(QStringLiteral("drag"), FieldKind::Boolean);
    n.AddField(QStringLiteral("hint"), FieldKind::Text, 200);
    n.AddField(QStringLiteral("iconcustomimage"), FieldKind::Text, 500);
    n.AddField(QStringLiteral("caption"), FieldKind::Text, 200);
    n.AddField(QStringLiteral("indexm"), FieldKind::Integer);

    Query &b = *Q_Bolge;
    b.AddField(QStringLiteral("id"), FieldKind::Integer);
    b.AddField(QStringLiteral("tanimi"), FieldKind::Text, 200);
    b.AddField(QStringLiteral("renk"), FieldKind::Integer);
    b.AddField(QStringLiteral("saydamlik"), FieldKind::Real);
    b.AddField(QStringLiteral("cizgirengi"), FieldKind::Integer);
    b.AddField(QStringLiteral("cizgisaydamlik"), FieldKind::Real);
    b.AddField(QStringLiteral("cizgikalinligi"), FieldKind::Real);
    b.AddField(QStringLiteral("gorunurluk"), FieldKind::Boolean);
    b.AddField(QStringLiteral("indexm"), FieldKind::Integer);

    Query &bn = *Q_BolgelerNoktalar;
    bn.AddField(QStringLiteral("id"), FieldKind::Integer);
    bn.AddField(QStringLiteral("bolgeid"), FieldKind::Integer);
    bn.AddField(QStringLiteral("enlem"), FieldKind::Real);
    bn.AddField(QStringLiteral("boylam"), FieldKind::Real);

    Query &y = *Q_YolPlanlari;
    y.AddField(QStringLiteral("id"), FieldKind::Integer);
    y.AddField(QStringLiteral("tanimi"), FieldKind::Text, 200);
    y.AddField(QStringLiteral("cizgirengi"), FieldKind::Integer);
    y.AddField(QStringLiteral("cizgikalinligi"), FieldKind::Real);
    y.AddField(QStringLiteral("isaretgoster"), FieldKind::Boolean);
    y.AddField(QStringLiteral("gorunurluk"), FieldKind::Boolean);
    y.AddField(QStringLiteral("tipi"), FieldKind::SmallInt);
    y.AddField(QStringLiteral("indexm"), FieldKind::Integer);
    y.AddField(QStringLiteral("cizgisaydamlik"), FieldKind::Real);

    Query &yn = *Q_YolPlaniNokta;
    yn.AddField(QStringLiteral("id"), FieldKind::Integer);
    yn.AddField(QStringLiteral("planid"), FieldKind::Integer);
    yn.AddField(QStringLiteral("noktaid"), FieldKind::Integer);
    yn.AddField(QStringLiteral("sira"), FieldKind::Integer);
    // The stop's coordinates are not stored in its row: they are read from Q_Noktalar by matching
    // this row's noktaid against a point's id, and KonumYazisi later turns them into route text.
    yn.AddLookupField(QStringLiteral("latitude"), FieldKind::Real, 0, QStringLiteral("noktaid"),
                      Q_Noktalar, QStringLiteral("id"), QStringLiteral("latitude"));
    yn.AddLookupField(QStringLiteral("longitude"), FieldKind::Real, 0, QStringLiteral("noktaid"),
                      Q_Noktalar, QStringLiteral("id"), QStringLiteral("longitude"));

    Query &g = *Q_Baglanti;
    g.AddField(QStringLiteral("id"), FieldKind::Integer);
    g.AddField(QStringLiteral("tanimi"), FieldKind::Text, 150);
    g.AddField(QStringLiteral("prg_firmaadi"), FieldKind::Text, 150);
    g.AddField(QStringLiteral("prg_servertipi"), FieldKind::Integer);
    g.AddField(QStringLiteral("srv_server"), FieldKind::Text, 200);
    g.AddField(QStringLiteral("srv_database"), FieldKind::Text, 200);
    g.AddField(QStringLiteral("srv_username"), FieldKind::Text, 200);
    g.AddField(QStringLiteral("srv_password"), FieldKind::Text, 200);
    g.AddField(QStringLiteral("srv_port"), FieldKind::Integer);
    g.AddField(QStringLiteral("srv_ozelayar"), FieldKind::Text, 255);
    // A memo has no size, so no length limit applies to it when written through QueryDataLink.
    g.AddField(QStringLiteral("srg_sql"), FieldKind::Memo);
    g.AddField(QStringLiteral("rapor"), FieldKind::Blob);
    g.AddField(QStringLiteral("prg_tanimi"), FieldKind::Text, 200);

    Query &nr = *Q_NoktaRapor;
    nr.AddField(QStringLiteral("id"), FieldKind::Integer);
    nr.AddField(QStringLiteral("raporid"), FieldKind::Integer);
    nr.AddField(QStringLiteral("parametredegeri"), FieldKind::Text, 200);
    nr.AddField(QStringLiteral("noktaid"), FieldKind::Integer);
    // The report name is looked up in Q_Baglanti by raporid, the same way as raporadi for region
    // reports below.
    nr.AddLookupField(QStringLiteral("raportanimi"), FieldKind::Text, 200,
                      QStringLiteral("raporid"), Q_Baglanti, QStringLiteral("id"),
                      QStringLiteral("tanimi"));

    Query &br = *Q_BolgeRapor;
    br.AddField(QStringLiteral("id"), FieldKind::Integer);
    br.AddField(QStringLiteral("bolgeid"), FieldKind::Integer);
    br.AddField(QStringLiteral("raporid"), FieldKind::Integer);
    br.AddField(QStringLiteral("parametre"), FieldKind::Text, 100);
    br.AddLookupField(QStringLiteral("raporadi"), FieldKind::Text, 200, QStringLiteral("raporid"),
                      Q_Baglanti, QStringLiteral("id"), QStringLiteral("tanimi"));
}

void TD_Kolvetra_Veri::DataModuleCreate()
{
    // A failure of Open, or of a master's Open inside the AfterConnect hook, leaves this function
    // as a Db::DbError.
    LocalVeri->SetDatabase(m_dbPath);
    LocalVeri->Open();
}

void TD_Kolvetra_Veri::LocalVeriAfterConnect()
{
    // Q_Baglanti and Q_Noktalar, the datasets the lookup fields read from, open before the two
    // masters Q_YolPlanlari and Q_Bolge.
    Q_Baglanti->Open();
    Q_Noktalar->Open();
    Q_YolPlanlari->Open();
    Q_Bolge->Open();
    // Every table has now been read, so this is the application's own file: only now may
    // it be switched to write-ahead logging (a commit then syncs once, still on disk when
    // the post returns). A missing, foreign or empty file has failed above, untouched.
    LocalVeri->UseWriteAheadLog();
}

void TD_Kolvetra_Veri::HataGoster(const QString &Hata, const QString &Aciklama)
{
    // The parent is the active window at the moment of the call, which is null when no window of
    // the application has focus.
    Ui::TaskDialog::showError(QApplication::activeWindow(),
                              QStringLiteral("Ostrala Rapor Yönetim Sistemi"), Hata, Aciklama,
                              Ui::TaskDialogIcon::Question);
}

bool TD_Kolvetra_Veri::Baglantikontrol(Db::Connection &Ver, const QString &XServer,
                                       const QString &XDatabase, const QString &XUser,
                                       const QString &XPassword, const QString &XSpesifik,
                                       int ServerTipi, int XPort)
{
    try {
        // Closed first so the provider and settings are changed on an idle connection; both
        // failure branches close it again, so Ver is not left half-open after a caught error.
        Ver.Close();
        const QStringList &providers = Db::Connection::providerNames();
        // ServerTipi indexes the provider list; a value below 0 or at or past its size keeps the
        // provider Ver had, while the other settings still apply.
        if (ServerTipi >= 0 && ServerTipi < providers.size())
            Ver.SetProviderName(providers.at(ServerTipi));
        Ver.SetServer(XServer);
        Ver.SetDatabase(XDatabase);
        Ver.SetUsername(XUser);
        Ver.SetPassword(XPassword);
        Ver.SetPort(XPort);
        Ver.SetSpecificOptions(XSpesifik);
        // BaglantiBekle runs while the open is tried on a worker thread, so the window keeps being
        // drawn during a slow server.
        Ver.OpenResponsive(BaglantiBekle);
        return true;
    } catch (const Db::DbError &e) {
        Ver.Close();
        HataGoster(QStringLiteral("Bir hatayla karşılaşıldı "), e.message());
    } catch (const std::exception &e) {
        Ver.Close();
        // Any other standard exception is shown the same way, its what() text read as UTF-8.
        HataGoster(QStringLiteral("Bir hatayla karşılaşıldı "), QString::fromUtf8(e.what()));
    }
    return false;
}

QString TD_Kolvetra_Veri::KonumYazisi(const QVariant &a, const QVariant &b)
{
    // Null and invalid values both print as "0", others with up to 15 significant digits and "."
    // as decimal point: (41.0082, 28.9784) gives "41.0082,28.9784" and (null, 28.5) gives
    // "0,28.5".
    auto number = [](const QVariant &v) {
        return v.isNull() || !v.isValid() ? QStringLiteral("0")
                                          : QString::number(v.toDouble(), 'g', 15);
    };
    return number(a) + u',' + number(b);
}

} // namespace Kolvetra

#include "moc_TD_Kolvetra_Veri.cpp"
