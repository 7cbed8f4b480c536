// The dataset on a real SQLite file: callbacks and their order, states, keys assigned by
// the database, empty values, refused writes that leave the dataset editing, locating,
// lookups, and parameters that are bound rather than written into the text.
#include "SqliteDosyasi.h"

#include "platform/db/BackgroundOpening.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/TableModel.h"

#include <QEventLoop>
#include <QTest>

using namespace Kolvetra::Db;

namespace {

class QueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ids 1, 2 and 3 get sayi 10, 20, 30 and kod "a", "b", "c", which later tests rely on.
        dosya.calistir({"insert into kayit (sayi, ad, kod) values (10, 'bir', 'a')",
                        "insert into kayit (sayi, ad, kod) values (20, 'iki', 'b')",
                        "insert into kayit (sayi, ad, kod) values (30, 'üç', 'c')"});
        // A 50 ms busy timeout makes the locked-file test fail its post quickly instead of
        // waiting.
        dosya.baglan(baglanti, QStringLiteral("QSQLITE_BUSY_TIMEOUT=50"));
        // Error messages name the dataset by this object name.
        q.setObjectName("Q_Kayit");
        q.SetConnection(&baglanti);
        q.SetSQL("select * from kayit order by id");
    }

    // Records every callback by name.
    void izle()
    {
        // Each callback appends its name; the names are string literals, which live for the whole
        // program.
        auto kaydet = [this](const char *ad) {
            return [this, ad](Query &) { olaylar << QString::fromLatin1(ad); };
        };
        q.AfterOpen = kaydet("AfterOpen");
        q.BeforeInsert = kaydet("BeforeInsert");
        q.AfterInsert = kaydet("AfterInsert");
        q.BeforeEdit = kaydet("BeforeEdit");
        q.AfterEdit = kaydet("AfterEdit");
        q.BeforePost = kaydet("BeforePost");
        q.AfterPost = kaydet("AfterPost");
        q.BeforeCancel = kaydet("BeforeCancel");
        q.AfterCancel = kaydet("AfterCancel");
        q.BeforeDelete = kaydet("BeforeDelete");
        q.AfterDelete = kaydet("AfterDelete");
        q.BeforeScroll = kaydet("BeforeScroll");
        q.AfterScroll = kaydet("AfterScroll");
    }

    SqliteDosyasi dosya;
    Connection baglanti;
    Query q;
    QStringList olaylar;
};

struct Islem
{
    const char *ad;
    std::function<void(Query &)> yap;
    QStringList beklenen;
};

class CallbackOrderTest : public QueryTest, public ::testing::WithParamInterface<Islem>
{
};

TEST_P(CallbackOrderTest, RunsCallbacksInOrder)
{
    izle();
    q.Open();
    // The events fired by Open are cleared, so the list holds only what the operation itself
    // caused.
    olaylar.clear();
    GetParam().yap(q);
    EXPECT_EQ(olaylar, GetParam().beklenen);
}

INSTANTIATE_TEST_SUITE_P(
    Islemler, CallbackOrderTest,
    ::testing::Values(
        Islem{"insertPost",
              [](Query &d) {
                  d.Insert();
                  d.FieldByName("ad").SetValue("x");
                  d.Post();
              },
              {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll", "BeforePost",
               "AfterPost"}},
        Islem{"editPost",
              [](Query &d) {
                  d.Edit();
                  d.FieldByName("ad").SetValue("x");
                  d.Post();
              },
              {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
        Islem{"insertCancel",
              [](Query &d) {
                  // Cancelling an insert moves back to the record that was current, which gives
                  // the second scroll pair.
                  d.Insert();
                  d.Cancel();
              },
              {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll", "BeforeCancel",
               "BeforeScroll", "AfterCancel", "AfterScroll"}},
        Islem{"delete",
              [](Query &d) { d.Delete(); },
              {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        Islem{
            "scrollPostsAnEdit",
            [](Query &d) {
                // Moving while editing posts the edit first, with its before and after pair, and
                // then scrolls.
                d.Edit();
                d.FieldByName("sayi").SetValue(11);
                d.Next();
            },
            {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        Islem{"nextPastTheLastAndAgain",
              [](Query &d) {
                  // Starting on the first of three records, four calls produce three scroll pairs,
                  // not four.
                  for (int i = 0; i < 4; ++i)
                      d.Next();
              },
              {"BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll", "BeforeScroll",
               "AfterScroll"}},
        Islem{"locateMissesWithoutScrolling", [](Query &d) { d.Locate("sayi", 99); }, {}}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST_F(QueryTest, OpeningRunsAfterScrollEvenWhenEmpty)
{
    dosya.calistir({"delete from kayit"});
    izle();
    // Opening an empty table still fires AfterScroll after AfterOpen, and both Bof and Eof are
    // true.
    q.Open();
    EXPECT_EQ(olaylar, (QStringList{"AfterOpen", "AfterScroll"}));
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(QueryTest, StatesAndTheKeyAssignedOnInsert)
{
    EXPECT_EQ(q.State(), DatasetState::Inactive);
    q.Open();
    EXPECT_EQ(q.State(), DatasetState::Browse);
    q.Last();
    // The new record's id stays null until the post; the database assigns it and the dataset reads
    // it back. The fourth row of a fresh table gets id 4, and RecNo, which counts from 1, is also
    // 4.
    q.Append();
    EXPECT_EQ(q.State(), DatasetState::Insert);
    EXPECT_TRUE(q.FieldByName("id").IsNull());
    q.FieldByName("ad").SetValue("dört");
    q.Post();
    EXPECT_EQ(q.State(), DatasetState::Browse);
    const int id = q.FieldByName("id").AsInteger();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(q.RecNo(), 4);
    EXPECT_EQ(dosya.deger("select ad from kayit where id = 4").toString(), "dört");
    q.Edit();
    q.FieldByName("ad").SetValue("beş");
    // Cancel restores the record as last posted, "dört", and drops the edited "beş".
    q.Cancel();
    EXPECT_EQ(q.FieldByName("ad").AsString(), "dört");
    EXPECT_EQ(q.State(), DatasetState::Browse);
    // Insert puts the new record before the current one.
    q.First();
    // Insert at the first record makes the new one RecNo 1 and pushes "bir" to the second
    // position.
    q.Insert();
    q.FieldByName("ad").SetValue("sıfır");
    q.Post();
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(q.RecordCount(), 5);
    q.Next();
    EXPECT_EQ(q.FieldByName("ad").AsString(), "bir");
}

TEST_F(QueryTest, EmptyValuesReadAsZeroFalseAndEmptyText)
{
    // Only id is given, so sayi, kucuk, oran, evet, uzun and veri stay null, while ad takes its
    // default of empty text.
    dosya.calistir({"insert into kayit (id) values (9)"});
    q.Open();
    ASSERT_TRUE(q.Locate("id", 9));
    EXPECT_TRUE(q.FieldByName("sayi").IsNull());
    // Null reads as 0, 0.0, false, empty text and empty bytes without throwing; only IsNull tells
    // a null from a stored zero.
    EXPECT_EQ(q.FieldByName("sayi").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("kucuk").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("oran").AsFloat(), 0.0);
    EXPECT_FALSE(q.FieldByName("evet").AsBoolean());
    EXPECT_EQ(q.FieldByName("uzun").AsString(), "");
    EXPECT_TRUE(q.FieldByName("veri").AsBytes().isEmpty());
}

TEST_F(QueryTest, AStoredValueOfAnotherKindReadsAsEmptyAndTheTableStillOpens)
{
    // A file written by hand may hold text in a number column (SQLite keeps what it is given).
    dosya.calistir(
        {"insert into kayit (id, sayi, oran, ad) values (9, 'on iki', 'yarım', 'dokuz')"});
    // A value that does not fit its column's kind reads as null instead of failing the open. The
    // row's other columns and the other rows are unaffected, so all four rows load.
    q.Open();
    EXPECT_EQ(q.RecordCount(), 4);
    ASSERT_TRUE(q.Locate("id", 9));
    EXPECT_TRUE(q.FieldByName("sayi").IsNull());
    EXPECT_TRUE(q.FieldByName("oran").IsNull());
    EXPECT_EQ(q.FieldByName("ad").AsString(), "dokuz");
    ASSERT_TRUE(q.Locate("id", 2));
    EXPECT_EQ(q.FieldByName("sayi").AsInteger(), 20);
}

TEST_F(QueryTest, FieldKindsComeFromTheDeclaredTypes)
{
    q.Open();
    struct Beklenen
    {
        const char *ad;
        FieldKind tur;
    };
    for (const Beklenen &b :
         {Beklenen{"sayi", FieldKind::Integer}, Beklenen{"oran", FieldKind::Real},
          Beklenen{"evet", FieldKind::Boolean}, Beklenen{"veri", FieldKind::Blob}})
        EXPECT_EQ(int(q.FieldByName(b.ad).Kind()), int(b.tur)) << b.ad;
}

TEST_F(QueryTest, TextLongerThanItsWidthIsRefusedAndNothingIsCut)
{
    Query d;
    d.SetConnection(&baglanti);
    d.SetSQL("select * from kayit");
    // With fields declared by hand, "ad" gets a width of 5 and "kucuk" the small-integer kind, and
    // both are checked on each SetValue.
    d.AddField("id", FieldKind::Integer);
    d.AddField("ad", FieldKind::Text, 5);
    d.AddField("kucuk", FieldKind::SmallInt);
    d.Open();
    d.Edit();
    // Width counts characters, not bytes: "şşşşş" is five characters but ten bytes in UTF-8, and
    // it is accepted.
    d.FieldByName("ad").SetValue("şşşşş");
    try {
        // A six-character text is refused with an error naming the field and its width, instead of
        // being cut to five characters.
        d.FieldByName("ad").SetValue("abcdef");
        FAIL() << "a six-character text must be refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("ad")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("5")) << e.message().toStdString();
    }
    // 40000 is too large for the small-integer kind. After both refusals, the dataset is still
    // editing with the last accepted values.
    EXPECT_THROW(d.FieldByName("kucuk").SetValue(40000), DbError);
    EXPECT_EQ(d.State(), DatasetState::Edit);
    EXPECT_EQ(d.FieldByName("ad").AsString(), "şşşşş");
    d.Post();
    EXPECT_EQ(dosya.deger("select ad from kayit where id = 1").toString(), "şşşşş");
}

TEST_F(QueryTest, AFailedPostKeepsTheDatasetEditingAndWritesNothing)
{
    q.Open();
    q.Append();
    q.FieldByName("ad").SetValue("yeni");
    q.FieldByName("kod").SetValue("a"); // unique: taken by the first row
    try {
        // The insert fails at the database's unique constraint, and the error passes on the
        // database's message.
        q.Post();
        FAIL() << "the unique constraint must refuse the row";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("UNIQUE", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // A failed post keeps the Insert state and the entered values, and nothing reaches the file,
    // so one field can be corrected and the post repeated.
    EXPECT_EQ(q.State(), DatasetState::Insert);
    EXPECT_EQ(q.FieldByName("ad").AsString(), "yeni");
    EXPECT_EQ(dosya.deger("select count(*) from kayit").toInt(), 3);
    q.FieldByName("kod").SetValue("d");
    q.Post();
    EXPECT_EQ(dosya.deger("select count(*) from kayit").toInt(), 4);
    EXPECT_EQ(q.RecordCount(), 4);
}

TEST_F(QueryTest, ALockedFileFailsThePostWhichSucceedsOnceReleased)
{
    q.Open();
    q.Edit();
    q.FieldByName("sayi").SetValue(77);
    const QString kilit = "kilit";
    {
        // A second connection, outside the layer, holds an exclusive transaction so that the post
        // cannot write.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kilit);
        db.setDatabaseName(dosya.yol);
        ASSERT_TRUE(db.open());
        QSqlQuery l(db);
        ASSERT_TRUE(l.exec("begin exclusive"));
        // The post fails after the busy timeout set in SetUp and leaves the edit, with its value
        // 77, in place.
        EXPECT_THROW(q.Post(), DbError);
        EXPECT_EQ(q.State(), DatasetState::Edit);
        EXPECT_EQ(q.FieldByName("sayi").AsInteger(), 77);
        ASSERT_TRUE(l.exec("rollback"));
    }
    // The handle has left scope before the connection is removed; the same post then succeeds.
    QSqlDatabase::removeDatabase(kilit);
    q.Post();
    EXPECT_EQ(dosya.deger("select sayi from kayit where id = 1").toInt(), 77);
}

TEST_F(QueryTest, DeletingAndUpdatingAreWrittenAtOnceByKey)
{
    q.Open();
    q.Next();
    // Delete writes to the file at once by key, removing id 2 and leaving id 3 as the current
    // record.
    q.Delete();
    EXPECT_EQ(dosya.deger("select group_concat(id) from kayit").toString(), "1,3");
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 3);
    // A row removed behind the dataset's back cannot be updated silently.
    dosya.calistir({"delete from kayit where id = 3"});
    q.Edit();
    q.FieldByName("sayi").SetValue(1);
    // The update matches no row by key, so it is reported as an error rather than passing as
    // written; the dataset stays in Edit.
    EXPECT_THROW(q.Post(), DbError);
    EXPECT_EQ(q.State(), DatasetState::Edit);
    q.Cancel();
    // Id 3 is already gone from the file, yet the dataset drops its record without error. The next
    // call deletes id 1, which leaves the dataset empty.
    q.Delete(); // deleting a row that is already gone is no error
    q.Delete();
    EXPECT_THROW(q.Delete(), DbError) << "an empty dataset has nothing to delete";
}

TEST_F(QueryTest, LocateFindsTheFirstMatchAndFollowsChanges)
{
    // The new row, id 4, is a second match for sayi 20 after id 2, and its text "İki" is used for
    // the case tests.
    dosya.calistir({"insert into kayit (sayi, ad) values (20, 'İki')"});
    q.Open();
    // Locate stops at the first match in dataset order, so id 2 is found before id 4.
    ASSERT_TRUE(q.Locate("sayi", 20));
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 2);
    EXPECT_TRUE(q.Locate("sayi", "30")) << "a text key is converted to the field's kind";
    EXPECT_FALSE(q.Locate("sayi", 99));
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 3) << "a miss stays put";
    // The index follows a posted change of its column, an insert and a delete.
    q.Edit();
    q.FieldByName("sayi").SetValue(99);
    // After the post the lookup follows the new value: 99 is found and 30 no longer is, because id
    // 3 now holds 99.
    q.Post();
    EXPECT_TRUE(q.Locate("sayi", 99));
    EXPECT_FALSE(q.Locate("sayi", 30));
    q.Append();
    q.FieldByName("sayi").SetValue(30);
    q.Post();
    EXPECT_TRUE(q.Locate("sayi", 30));
    q.Locate("sayi", 20);
    // Deleting id 2 leaves id 4 as the first record with sayi 20.
    q.Delete();
    ASSERT_TRUE(q.Locate("sayi", 20));
    EXPECT_EQ(q.FieldByName("id").AsInteger(), 4);
    // With id 2 deleted, id 4's "İki" is the only ad that resembles these keys, so these hits come
    // from it.
    EXPECT_TRUE(q.Locate("ad", "iki", LocateOption::CaseInsensitive));
    EXPECT_TRUE(q.Locate("ad", "IKI", LocateOption::CaseInsensitive));
    // PartialKey lets the shorter key "ik" match, while the same key without it is refused.
    EXPECT_TRUE(q.Locate("ad", "ik", LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_FALSE(q.Locate("ad", "ik", LocateOption::CaseInsensitive));
    // Field names are separated by ";" with one value each, and every field must match. Without
    // CaseInsensitive, "iki" misses "İki".
    EXPECT_TRUE(q.Locate("sayi;ad", QVariantList{20, "İki"}));
    EXPECT_FALSE(q.Locate("sayi;ad", QVariantList{20, "iki"}));
}

TEST_F(QueryTest, LookupFieldsReadTheOtherDatasetByKey)
{
    dosya.calistir({"create table bag (id integer primary key, kayitid integer)",
                    "insert into bag (kayitid) values (2)",
                    "insert into bag (kayitid) values (8)"});
    q.Open();
    Query b;
    b.SetConnection(&baglanti);
    b.SetSQL("select * from bag");
    b.AddField("id", FieldKind::Integer);
    b.AddField("kayitid", FieldKind::Integer);
    // The arguments are the new field, its kind and width, the key field in b, the dataset to
    // search, the field to match there, and the field whose value is shown.
    b.AddLookupField("kayitadi", FieldKind::Text, 200, "kayitid", &q, "id", "ad");
    b.Open();
    // b's first row has kayitid 2 and gets q's "iki"; the second row has 8, which q lacks, so its
    // lookup is null.
    EXPECT_EQ(b.FieldByName("kayitadi").AsString(), "iki");
    b.Next();
    EXPECT_TRUE(b.FieldByName("kayitadi").IsNull());
    b.First();
    q.Locate("id", 2);
    q.Edit();
    q.FieldByName("ad").SetValue("İKİ");
    q.Post();
    // The lookup is read from q each time it is asked for, so the edit posted in q shows at once,
    // and deleting that record makes it null again.
    EXPECT_EQ(b.FieldByName("kayitadi").AsString(), "İKİ");
    q.Delete();
    EXPECT_TRUE(b.FieldByName("kayitadi").IsNull());
    b.Edit();
    // A lookup field refuses SetValue even while b is editing.
    EXPECT_THROW(b.FieldByName("kayitadi").SetValue("x"), DbError);
}

TEST_F(QueryTest, ParameterValuesAreBoundNeverPastedIntoTheText)
{
    Query d;
    d.SetConnection(&baglanti);
    // ":ad" appears twice but is one parameter, and ":yok" inside the SQL comment is not a
    // parameter, so the count is 1.
    d.SetSQL("select * from kayit where ad = :ad or kod = :ad -- :yok");
    ASSERT_EQ(d.ParamCount(), 1);
    // Bound as a value, this text is only compared with ad and kod, so no row matches.
    d.ParamByName("ad").SetValue("x' or '1'='1");
    d.Open();
    EXPECT_EQ(d.RecordCount(), 0);
    d.Close();
    // Parameter names ignore case, and "b" matches the kod of the row with sayi 20.
    d.ParamByName("AD").SetValue("b");
    d.Open();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("sayi").AsInteger(), 20);
    // An unknown name throws instead of creating a parameter.
    EXPECT_THROW(d.ParamByName("yok"), DbError);
    // Changing the text keeps the values of parameters that stay.
    d.SetSQL("select * from kayit where kod = :ad and sayi > :alt");
    EXPECT_EQ(d.ParamByName("ad").AsString(), "b");
    EXPECT_TRUE(d.ParamByName("alt").Value().isNull());
}

TEST_F(QueryTest, OpeningErrorsNameTheDatasetAndLeaveItClosed)
{
    Query d;
    d.setObjectName("Q_Yok");
    d.SetConnection(&baglanti);
    d.SetSQL("select * from olmayan");
    try {
        d.Open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("Q_Yok")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("olmayan")) << e.message().toStdString();
    }
    // A failed open leaves the dataset inactive, and editing an inactive dataset throws.
    EXPECT_FALSE(d.Active());
    EXPECT_THROW(d.Edit(), DbError);
    // Closing the connection closes every dataset on it, and reopening one on the closed
    // connection throws.
    baglanti.Close();
    EXPECT_FALSE(q.Active());
    EXPECT_THROW(q.Open(), DbError);
}

// Opening in the background reads what Open reads, fails as Open fails, and a cancel stops
// a statement that would never end (SQLite is interrupted on the worker's connection).
TEST_F(QueryTest, OpeningInTheBackgroundReadsAsOpenAndACancelStopsTheStatement)
{
    // Waits for finished; the isFinished check avoids starting a loop for a signal that was
    // already sent, since such a loop would never quit.
    auto bekle = [](BackgroundOpening &o) {
        QEventLoop dongu;
        QObject::connect(&o, &BackgroundOpening::finished, &dongu, &QEventLoop::quit);
        if (!o.isFinished())
            dongu.exec();
    };
    // Both datasets get the same SQL and parameter, one opened on a worker and one in the calling
    // thread, so their kinds and shown values can be compared.
    Query arka, on;
    arka.setObjectName("Q_Arka");
    for (Query *d : {&arka, &on}) {
        d->SetConnection(&baglanti);
        d->SetSQL("select id, sayi, ad, oran from kayit where sayi >= :alt order by id");
        // The text "20" is compared with an integer column; sayi 20 and 30 qualify, so each
        // dataset has two rows.
        d->ParamByName("alt").SetValue("20");
    }
    // The callable receives the running opening and must wait for it. When it returns, the dataset
    // is open, or the call throws.
    arka.OpenInBackground(bekle);
    on.Open();
    ASSERT_TRUE(arka.Active());
    ASSERT_EQ(arka.RecordCount(), 2);
    ASSERT_EQ(arka.FieldCount(), on.FieldCount());
    for (int f = 0; f < on.FieldCount(); ++f)
        EXPECT_EQ(int(arka.Fields(f).Kind()), int(on.Fields(f).Kind())) << f;
    for (int r = 0; r < 2; ++r)
        for (int f = 0; f < on.FieldCount(); ++f)
            EXPECT_EQ(arka.displayValue(r, f), on.displayValue(r, f)) << r << " " << f;
    EXPECT_EQ(arka.FieldByName("ad").AsString(), "iki");

    arka.Close();
    arka.SetSQL("select * from olmayan where id = :id");
    try {
        // The background path throws the same error as Open, naming the dataset and the table, and
        // leaves the dataset inactive.
        arka.OpenInBackground(bekle);
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("Q_Arka")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("olmayan")) << e.message().toStdString();
    }
    EXPECT_FALSE(arka.Active());

    // Counts for ever; cancelled from the event loop that runs while it works.
    arka.SetSQL("with recursive c(x) as (select 1 union all select x + 1 from c) "
                "select count(*) from c where x = :p");
    // The recursion never stops and x never equals 0, so without a cancel the count would not end.
    arka.ParamByName("p").SetValue(0);
    bool donguCalisti = false;
    try {
        arka.OpenInBackground([&](BackgroundOpening &o) {
            // The first report of progress comes while the statement runs.
            QObject::connect(&o, &BackgroundOpening::progress, &o, [&] {
                donguCalisti = true;
                o.cancel();
            });
            bekle(o);
        });
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains("iptal edildi")) << e.message().toStdString();
    }
    EXPECT_TRUE(donguCalisti);
    EXPECT_FALSE(arka.Active());
    // The worker ends: its connection goes away.
    auto calisanVar = [] {
        for (const QString &ad : QSqlDatabase::connectionNames())
            if (ad.startsWith("kolvetra_db_worker_"))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !calisanVar(); }, 20000));
}

TEST_F(QueryTest, TableModelAndCurrentRowFollowEachOther)
{
    q.Open();
    // The model's rows count from 0, while RecNo counts from 1.
    TableModel m(&q);
    EXPECT_EQ(m.rowCount(), 3);
    const int ad = m.columnOf("ad");
    ASSERT_GE(ad, 0);
    EXPECT_EQ(m.data(m.index(2, ad)).toString(), "üç");
    QList<int> gelen;
    // currentRowChanged fires for moves made in the dataset and in the model alike: Next gives row
    // 1, and setCurrentRow(2) gives RecNo 3.
    QObject::connect(&m, &TableModel::currentRowChanged, [&](int r) { gelen << r; });
    q.Next();
    EXPECT_EQ(m.currentRow(), 1);
    m.setCurrentRow(2);
    EXPECT_EQ(q.RecNo(), 3);
    EXPECT_EQ(gelen, (QList<int>{1, 2}));
    // Editing through the model edits the dataset's record; moving on posts it.
    ASSERT_TRUE(m.setData(m.index(0, ad), "yeni"));
    EXPECT_EQ(q.State(), DatasetState::Edit);
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_EQ(m.data(m.index(0, ad)).toString(), "yeni");
    // Moving to another row posts the pending edit to the file.
    m.setCurrentRow(1);
    EXPECT_EQ(dosya.deger("select ad from kayit where id = 1").toString(), "yeni");
    // The record being inserted shows as a row of its own.
    q.Insert();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.currentRow(), 1);
    EXPECT_TRUE(m.data(m.index(1, ad)).isNull());
    EXPECT_EQ(m.data(m.index(2, ad)).toString(), "iki");
    q.Cancel();
    EXPECT_EQ(m.rowCount(), 3);
}

// A walk with disabled controls reaches its views only once, at the end, with all rows,
// the current record and the state; the callbacks run as always, and calls nest.
TEST_F(QueryTest, DisabledControlsHoldBackTheViewsUntilTheLastEnable)
{
    izle();
    q.Open();
    TableModel m(&q);
    const int ad = m.columnOf("ad");
    QStringList bildirimler;
    QObject::connect(&q, &Query::rowsReset, [&] { bildirimler << "rowsReset"; });
    QObject::connect(&q, &Query::rowChanged,
                     [&](int r) { bildirimler << QString("row %1").arg(r); });
    QObject::connect(&q, &Query::fieldChanged, [&](const QString &f) { bildirimler << f; });
    QObject::connect(&q, &Query::stateChanged, [&] { bildirimler << "state"; });
    QObject::connect(&q, &Query::currentChanged,
                     [&](int r) { bildirimler << QString("current %1").arg(r); });
    int sifirlama = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++sifirlama; });
    olaylar.clear();

    // Disables nest, so two calls need two enables.
    q.DisableControls();
    q.DisableControls();
    // Each record's ad gets "!" and is posted. The callbacks still run; only the signals to views
    // are held back.
    for (q.First(); !q.Eof(); q.Next()) {
        q.Edit();
        q.FieldByName("ad").SetValue(q.FieldByName("ad").AsString() + "!");
        q.Post();
    }
    // The views learn only what is current at the last enable: RecNo 2 is reported as "current 1"
    // in 0-based rows.
    q.SetRecNo(2);
    q.EnableControls();
    EXPECT_TRUE(q.ControlsDisabled());
    EXPECT_TRUE(bildirimler.isEmpty()) << bildirimler.join(", ").toStdString();
    EXPECT_EQ(olaylar.count("AfterPost"), 3);
    EXPECT_TRUE(olaylar.contains("AfterScroll"));

    q.EnableControls();
    EXPECT_FALSE(q.ControlsDisabled());
    // The last enable sends one reset, the current row and the state, with no per-row or per-field
    // signal, and the model resets once.
    EXPECT_EQ(bildirimler, (QStringList{"rowsReset", "current 1", "state"}));
    EXPECT_EQ(sifirlama, 1);
    EXPECT_EQ(m.currentRow(), 1);
    EXPECT_EQ(m.data(m.index(2, ad)).toString(), "üç!");
    EXPECT_EQ(dosya.deger("select ad from kayit where id = 3").toString(), "üç!");

    // Enabled, the views hear of every change again; an extra enable changes nothing.
    bildirimler.clear();
    q.EnableControls();
    EXPECT_TRUE(bildirimler.isEmpty());
    // Once enabled, each move is announced on its own again, as a single current-row signal.
    q.Next();
    EXPECT_EQ(bildirimler, (QStringList{"current 2"}));
}

} // namespace
