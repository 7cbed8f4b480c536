// Parameters found in SQL texts: names and placeholders outside literals, quoted
// identifiers and comments; casts and repeated names.
#include "platform/db/SqlParser.h"

#include <gtest/gtest.h>

using namespace Kolvetra::Db;

namespace {

// One row of the parameterized table: an SQL text and dialect, with the rewritten text and
// parameter lists that parseSql must produce for it.
struct Durum
{
    // Becomes the suffix of the generated test name through the lambda of the instantiation, so it
    // must be unique and hold only letters, digits or underscores.
    const char *ad;
    const char *sql;
    SqlDialect dialect;
    // Expected text: names and bare marks replaced by the dialect's placeholder, "?" for the
    // generic, MySQL and SQLite dialects and "$n" for PostgreSQL, with everything inside literals,
    // quoted identifiers and comments left as written.
    const char *metin;
    // Distinct names in order of first appearance; in "tekrarBirParametre", :p and :P fold into
    // one entry that keeps the first spelling, while each bare "?" adds its own empty name.
    QStringList adlar;
    // One entry per placeholder in text order, indexing adlar: "select :p, :q, :p" gives {0, 1,
    // 0}, so under PostgreSQL $3 is bound to the value of p again.
    QList<int> yerler;
};

class SqlParserTest : public ::testing::TestWithParam<Durum>
{
};

TEST_P(SqlParserTest, FindsParametersAndRewritesPlaceholders)
{
    const Durum &d = GetParam();
    // Each case covers text, names and placeholders together, so a single wrong boundary shows in
    // all three expectations.
    const ParsedSql p = parseSql(QString::fromUtf8(d.sql), d.dialect);
    EXPECT_EQ(p.text, QString::fromUtf8(d.metin));
    EXPECT_EQ(p.names, d.adlar);
    EXPECT_EQ(p.placeholders, d.yerler);
}

// Dialect objects shared by the rows below.
const SqlDialect G = SqlDialect::generic();
const SqlDialect PG = SqlDialect::postgres();
const SqlDialect MY = SqlDialect::mysql();
const SqlDialect LITE = SqlDialect::sqlite();

INSTANTIATE_TEST_SUITE_P(
    Metinler, SqlParserTest,
    ::testing::Values(
        Durum{"tekParametre",
              "select * from t where id = :id",
              G,
              "select * from t where id = ?",
              {"id"},
              {0}},
        Durum{"parametresiz", "select * from noktalar", G, "select * from noktalar", {}, {}},
        Durum{
            "tekrarBirParametre", "select :p, :P, :q", G, "select ?, ?, ?", {"p", "q"}, {0, 0, 1}},
        Durum{
            "numaraliTekrar", "select :p, :q, :p", PG, "select $1, $2, $3", {"p", "q"}, {0, 1, 0}},
        Durum{"tirnakIcinde",
              "select ':a', 'it''s :b' from t where x = :c",
              G,
              "select ':a', 'it''s :b' from t where x = ?",
              {"c"},
              {0}},
        Durum{"kacisliMetin", "select E'\\' :a' , :b", PG, "select E'\\' :a' , $1", {"b"}, {0}},
        Durum{"mysqlTersBolu", "select 'a\\' :x', :y", MY, "select 'a\\' :x', ?", {"y"}, {0}},
        Durum{"dolarTirnak",
              "select $f$ :a ' $f$, $$:b$$, :c",
              PG,
              "select $f$ :a ' $f$, $$:b$$, $1",
              {"c"},
              {0}},
        Durum{"tirnakliAd",
              "select \":a\", `:b`, [:c] from t where d = :d",
              G,
              "select \":a\", `:b`, [:c] from t where d = ?",
              {"d"},
              {0}},
        Durum{"koseliParantezSadeceOlanda",
              "select a[1:2] from t where b = :b",
              PG,
              "select a[1:2] from t where b = $1",
              {"b"},
              {0}},
        Durum{"satirYorumu",
              "select 1 -- :yok\nwhere x = :var",
              G,
              "select 1 -- :yok\nwhere x = ?",
              {"var"},
              {0}},
        Durum{"icIceYorum",
              "select /* a /* :b */ :c */ :d",
              PG,
              "select /* a /* :b */ :c */ $1",
              {"d"},
              {0}},
        Durum{"icIceOlmayanYorum",
              "select /* a /* :b */ :c */",
              LITE,
              "select /* a /* :b */ ? */",
              {"c"},
              {0}},
        Durum{"tipDonusumu",
              "select :v::int, x::text from t",
              PG,
              "select $1::int, x::text from t",
              {"v"},
              {0}},
        Durum{"soruIsareti", "select ?, ?", G, "select ?, ?", {"", ""}, {0, 1}},
        Durum{"ciftSoruIsareti", "select j ?? 'k', :p", G, "select j ? 'k', ?", {"p"}, {0}},
        Durum{"atamaDegil", "select a:b, x = :y_1", G, "select a:b, x = ?", {"y_1"}, {0}},
        Durum{"turkceAd",
              "select * from t where ad = :şehir",
              G,
              "select * from t where ad = ?",
              {"şehir"},
              {0}},
        Durum{"kapanmamisMetin", "select 'abc :x", G, "select 'abc :x", {}, {}}),
    [](const auto &info) { return std::string(info.param.ad); });

// Which question marks of a PostgreSQL query the driver would take for placeholders of its
// own (it counts apostrophes only): the offset in the rewritten text, or -1.
TEST(PostgresSoruIsaretiTest, FindsTheMarksTheDriverWouldTake)
{
    // yer is the offset, in the rewritten text, of the mark the driver would take, or -1 when it
    // takes none.
    struct Ornek
    {
        const char *sql;
        qsizetype yer;
    };
    const Ornek ornekler[] = {
        {"select * from t where a = :p and b = ?", -1}, // only our own $1, $2
        {"select '?' from t where a = :p", -1},
        {"select 'it''s ?' from t", -1},
        {"select 'a' ?? 'b'", 11},         // a literal mark requested outside quotes
        {"select 1 as \"ne?\"", 15},       // in a quoted identifier
        {"select $$a?b$$", 10},            // in a dollar-quoted text
        {"select 1 /* ne? */", 14},        // in a comment
        {"select 1 /* don't */, '?'", 23}, // an apostrophe in a comment shifts its count
        {"select E'it\\'s ?'", 15},        // so does an escaped one
    };
    for (const Ornek &o : ornekler) {
        const QString metin = parseSql(QString::fromUtf8(o.sql), SqlDialect::postgres()).text;
        // The message shows both the input and the rewritten text, since the offset refers to the
        // latter.
        EXPECT_EQ(questionMarkTakenByPostgresDriver(metin), o.yer)
            << o.sql << " -> " << metin.toStdString();
    }
}

} // namespace
