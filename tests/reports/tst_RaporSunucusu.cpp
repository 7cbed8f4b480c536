// The design step against a PostgreSQL server on loopback that asks for a password: an
// older file's password in clear still connects (and is protected once the definition is
// saved), a typed one connects through its protected form, and a wrong one shows the
// server's message with the record kept in edit.
#include "tests/reports/RaporPenceresiOrtami.h"
#include "tests/store/Sunucular.h"
#include "tests/support/TypeText.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDesigner.h"
#include "platform/secret/SecretStore.h"
#include "reports/RaporNesneleri.h"
#include "reports/SifreKutusu.h"
#include "reports/TF_Raporlar_Kayit.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

using namespace Kolvetra;

namespace {

// Shares one PostgreSQL server across the suite through the static sunucu, and gives each test a
// window over one definition in edit that counts how often the designer is shown.
class RaporSunucusu : public RaporPenceresiOrtami
{
protected:
    static void SetUpTestSuite()
    {
        // The server object is made even when baslat fails or sets atlamaNedeni, so SetUp can read
        // those fields and TearDownTestSuite can delete it; on that early return the musteri table
        // is not created.
        sunucu = new PostgresSunucusu;
        if (!sunucu->baslat() || !sunucu->atlamaNedeni.isEmpty())
            return;
        const SunucuBilgisi &b = sunucu->bilgi;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "pg_kurulum");
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(b.port);
            db.setDatabaseName(b.veritabani);
            db.setUserName(b.kullanici);
            db.setPassword(b.sifre);
            if (!db.open()) {
                // A failed open is kept in hata rather than asserted, because suite setup cannot
                // fail a test; SetUp then fails every test with this text.
                sunucu->hata = db.lastError().text();
            } else {
                QSqlQuery q(db);
                // Dropping first lets the table be remade on a database that already holds it; no
                // statement's result is checked.
                q.exec(QStringLiteral("drop table if exists musteri"));
                q.exec(QStringLiteral("create table musteri (id integer, ad varchar(20))"));
                q.exec(QStringLiteral("insert into musteri values (1, 'Ayşe')"));
            }
        }
        QSqlDatabase::removeDatabase("pg_kurulum");
    }
    static void TearDownTestSuite()
    {
        delete sunucu;
        sunucu = nullptr;
    }
    void SetUp() override
    {
        // Skipping is checked before hata, so a server that could not be used skips the tests
        // instead of failing them.
        if (!sunucu->atlamaNedeni.isEmpty())
            GTEST_SKIP() << sunucu->atlamaNedeni.toStdString();
        ASSERT_TRUE(sunucu->hata.isEmpty()) << sunucu->hata.toStdString();
        RaporPenceresiOrtami::SetUp();
    }
    void TearDown() override
    {
        // The window is released ahead of the base teardown, since VeriBagla bound it to veri.
        pencere.reset();
        RaporPenceresiOrtami::TearDown();
    }

    // The window over one PostgreSQL definition with this stored password, in edit state.
    void ac(const QVariant &sifre)
    {
        const SunucuBilgisi &b = sunucu->bilgi;
        // Type 4 is the one the list test shows as POSTGRESQL, and the query has exactly one
        // parameter, :id, the count the design step requires.
        tanimlarlaAc({{{"tanimi", "Sunucu"},
                       {"prg_servertipi", 4},
                       {"srv_server", "127.0.0.1"},
                       {"srv_port", b.port},
                       {"srv_database", b.veritabani},
                       {"srv_username", b.kullanici},
                       {"srv_password", sifre},
                       {"srg_sql", "select id, ad from musteri where id = :id"}}});
        pencere = std::make_unique<TF_Raporlar_Kayit>(nullptr, kurulum.klasor());
        pencere->VeriBagla(veri.get());
        // The designer is closed as soon as it is shown so the click returns; the window is the
        // connection's context, so the handler goes with it.
        QObject::connect(pencere.get(), &TF_Raporlar_Kayit::TasarimciGosterildi, pencere.get(),
                         [this](ReportDesigner *d) {
                             ++tasarimciAcilisi;
                             d->close();
                         });
        // The design click acts on the record in edit, and the wrong-password case checks it is
        // still in edit afterwards.
        veri->Q_Baglanti->First();
        veri->Q_Baglanti->Edit();
        pencere->show();
    }
    // Reads the value stored in the database file, not the window's field, so the checks see what
    // was actually saved.
    QString kayitliSifre() { return kurulum.deger("select srv_password from baglanti").toString(); }

    static inline PostgresSunucusu *sunucu = nullptr;
    std::unique_ptr<TF_Raporlar_Kayit> pencere;
    int tasarimciAcilisi = 0;
};

TEST_F(RaporSunucusu, AnOlderFilesClearPasswordConnectsAndIsProtectedWhenSaved)
{
    ac(sunucu->bilgi.sifre);
    pencere->E_RaporTasarimiPropertiesButtonClick();
    EXPECT_TRUE(diyaloglar.isEmpty()) << diyaloglar.join('\n').toStdString();
    EXPECT_EQ(tasarimciAcilisi, 1);
    EXPECT_TRUE(pencere->Nesneler->Veri->Connected());
    EXPECT_EQ(pencere->Nesneler->Veri->ProviderName(), "PostgreSQL");
    // The design step has saved the record, so the file now holds the protected form, which
    // SifreCoz turns back into the clear password.
    const QString kayitli = kayitliSifre();
    EXPECT_TRUE(Secret::SecretStore::isProtected(kayitli)) << kayitli.toStdString();
    EXPECT_EQ(SifreCoz(kayitli), sunucu->bilgi.sifre);
}

TEST_F(RaporSunucusu, ATypedPasswordConnectsAndAWrongOneShowsTheServersMessage)
{
    // Nothing is stored, so each case connects only with what is typed into Sifre.
    ac(QVariant());
    const struct
    {
        QString sifre;
        bool baglanir;
    } durumlar[] = {{sunucu->bilgi.sifre, true}, {sunucu->bilgi.sifre + "x", false}};
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.baglanir);
        diyaloglar.clear();
        tasarimciAcilisi = 0;
        // The field still holds the previous case's text, so it is cleared before typing.
        pencere->Sifre->clear();
        pencere->Sifre->setFocus();
        TestInput::typeText(pencere->Sifre, d.sifre);
        pencere->E_RaporTasarimiPropertiesButtonClick();
        // Even the wrong password is stored only in its protected form.
        EXPECT_TRUE(Secret::SecretStore::isProtected(kayitliSifre()));
        EXPECT_EQ(tasarimciAcilisi, d.baglanir ? 1 : 0);
        EXPECT_EQ(pencere->Nesneler->Veri->Connected(), d.baglanir);
        if (d.baglanir) {
            EXPECT_TRUE(diyaloglar.isEmpty()) << diyaloglar.join('\n').toStdString();
            // A successful design step leaves the record in browse, so Edit puts it back for the
            // next case.
            veri->Q_Baglanti->Edit();
        } else {
            ASSERT_EQ(diyaloglar.size(), 1);
            EXPECT_TRUE(diyaloglar[0].startsWith("Bir hatayla karşılaşıldı  | "));
            EXPECT_TRUE(diyaloglar[0].contains("password")) << diyaloglar[0].toStdString();
            // The failure keeps the record in edit, as the record window's own failure cases do.
            EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Edit);
        }
    }
}

} // namespace
