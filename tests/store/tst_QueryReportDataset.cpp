// A template prepared over a real SQLite query through the adapter: rows in the query's
// order with their values, the parameter deciding which rows print, lookups, empty values,
// and a record being inserted kept out of the print.
#include "KurulumVeritabani.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateXml.h"
#include "store/QueryReportDataset.h"

using namespace Kolvetra;

namespace {

// Each test gets a table kayit with three group-1 rows (one with a null deger) and one group-2
// row, a SQLite connection, a query with a :grup parameter left closed, and the template read from
// the fixture file; kume is declared after sorgu so the query exists when the adapter is built
// over it.
class RaporVeriKumesiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ids follow insert order, 1 to 4, so "order by id" gives Çarşı, Ağıl, Boş for group 1.
        kurulum.calistir({"create table kayit (id integer primary key, grup integer, "
                          "ad varchar(20), deger double)",
                          "insert into kayit (grup, ad, deger) values (1, 'Çarşı', 2.5)",
                          "insert into kayit (grup, ad, deger) values (2, 'Liman', 10)",
                          "insert into kayit (grup, ad, deger) values (1, 'Ağıl', 4)",
                          "insert into kayit (grup, ad, deger) values (1, 'Boş', null)"});
        baglanti.SetProviderName(QStringLiteral("SQLite"));
        baglanti.SetDatabase(kurulum.yol());
        baglanti.Open();
        sorgu.SetConnection(&baglanti);
        sorgu.SetSQL(QStringLiteral("select ad, deger from kayit where grup = :grup order by id"));
        QString hata;
        auto t = TemplateXml::readFile(TestPaths::fixture(QStringLiteral("db/kolvetra_rapor.xml")),
                                       &hata);
        ASSERT_TRUE(t) << hata.toStdString();
        sablon = *t;
    }

    // The texts of the memos named `ad` on the prepared pages, in print order.
    QStringList yazilanlar(const QString &ad)
    {
        // A fresh engine per call, with the English locale so numbers print with a point, as in
        // "2.5".
        ReportEngine engine;
        engine.setTemplate(sablon);
        engine.setLocale(QLocale(QLocale::English));
        engine.setDataset(QStringLiteral("Kolvetra"), &kume);
        QString hata;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void and this one returns the texts.
        EXPECT_TRUE(engine.prepare(&hata)) << hata.toStdString();
        QStringList out;
        for (const PreparedPage &p : engine.prepared().pages)
            for (const PreparedItem &i : p.items)
                if (i.objectName == ad)
                    out << i.text;
        return out;
    }

    KurulumVeritabani kurulum;
    Db::Connection baglanti;
    Db::Query sorgu;
    QueryReportDataset kume{sorgu};
    ReportTemplate sablon;
};

TEST_F(RaporVeriKumesiTest, PrintsTheRowsTheParameterSelectsInTheQuerysOrder)
{
    sorgu.ParamByName(QStringLiteral("grup")).SetValue(1);
    sorgu.Open();
    EXPECT_EQ(kume.fieldNames(), (QStringList{"ad", "deger"}));
    EXPECT_EQ(yazilanlar(QStringLiteral("R")), (QStringList{"Çarşı", "Ağıl", "Boş"}));
    // The null deger prints as an empty text, and 6.5 is 2.5 + 4 with the null row adding nothing.
    EXPECT_EQ(yazilanlar(QStringLiteral("V")), (QStringList{"2.5", "4", ""}));
    EXPECT_EQ(yazilanlar(QStringLiteral("S")), QStringList{"6.5"});

    // The same adapter follows the query opened again with another value.
    sorgu.Close();
    sorgu.ParamByName(QStringLiteral("grup")).SetValue(2);
    sorgu.Open();
    EXPECT_EQ(yazilanlar(QStringLiteral("R")), QStringList{"Liman"});
    sorgu.Close();
    // Once the query is closed the adapter reports no rows, so the print holds none of the earlier
    // rows.
    EXPECT_EQ(kume.rowCount(), 0);
    EXPECT_TRUE(yazilanlar(QStringLiteral("R")).isEmpty());
}

TEST_F(RaporVeriKumesiTest, ARecordBeingInsertedIsNotPrintedAndRowsKeepTheirPlace)
{
    sorgu.ParamByName(QStringLiteral("grup")).SetValue(1);
    sorgu.Open();
    // The cursor is on Ağıl when the draft is inserted; the adapter still counts 3 rows and prints
    // them in their order without the draft.
    sorgu.SetRecNo(2);
    sorgu.Insert();
    sorgu.FieldByName(QStringLiteral("ad")).SetValue(QStringLiteral("Taslak"));
    EXPECT_EQ(kume.rowCount(), 3);
    EXPECT_EQ(yazilanlar(QStringLiteral("R")), (QStringList{"Çarşı", "Ağıl", "Boş"}));
    // Row 3 is past the three stored rows and column 2 past the two selected columns, so both give
    // invalid values.
    EXPECT_FALSE(kume.value(3, 0).isValid());
    EXPECT_FALSE(kume.value(0, 2).isValid());
    // Cancel drops the draft, so nothing is written to the table.
    sorgu.Cancel();
}

// The single bag row points at kayit id 3, Ağıl, and its lookup fields fetch ad and deger from
// sorgu by matching kayitid to id.
TEST_F(RaporVeriKumesiTest, LookupFieldsPrintTheValueTheyLookUp)
{
    kurulum.calistir({"create table bag (id integer primary key, kayitid integer)",
                      "insert into bag (kayitid) values (3)"});
    sorgu.ParamByName(QStringLiteral("grup")).SetValue(1);
    // The query now selects id as well, since the lookups match on it.
    sorgu.SetSQL(QStringLiteral("select id, ad, deger from kayit where grup = :grup"));
    sorgu.Open();
    Db::Query bag;
    bag.SetConnection(&baglanti);
    bag.SetSQL(QStringLiteral("select * from bag"));
    bag.AddField(QStringLiteral("id"), Db::FieldKind::Integer);
    bag.AddField(QStringLiteral("kayitid"), Db::FieldKind::Integer);
    bag.AddLookupField(QStringLiteral("ad"), Db::FieldKind::Text, 20, QStringLiteral("kayitid"),
                       &sorgu, QStringLiteral("id"), QStringLiteral("ad"));
    bag.AddLookupField(QStringLiteral("deger"), Db::FieldKind::Real, 0, QStringLiteral("kayitid"),
                       &sorgu, QStringLiteral("id"), QStringLiteral("deger"));
    bag.Open();
    QueryReportDataset bagKumesi(bag);
    ReportEngine engine;
    engine.setTemplate(sablon);
    engine.setDataset(QStringLiteral("Kolvetra"), &bagKumesi);
    ASSERT_TRUE(engine.prepare());
    QStringList adlar;
    // value(0) yields an empty page when nothing was prepared, so the check fails instead of
    // reading past the list.
    for (const PreparedItem &i : engine.prepared().pages.value(0).items)
        if (i.objectName == u"R")
            adlar << i.text;
    EXPECT_EQ(adlar, QStringList{"Ağıl"});
}

} // namespace
