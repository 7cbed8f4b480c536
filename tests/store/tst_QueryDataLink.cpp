// The data module's datasets behind the user interface's DataLink: fields and kinds, the
// current row in both directions, the edit cycle, and refusals that change nothing.
#include "KurulumVeritabani.h"

#include "platform/db/Query.h"
#include "store/KolvetraDurum.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAbstractItemModel>

using namespace Kolvetra;

namespace {

// Every test starts from a freshly created database holding two connection rows and two point
// rows, with a data module opened over it.
class QueryDataLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // KayitlarYuklendi is a global shared with the other tests, so it is set before the module
        // is created and put back to false in TearDown.
        KayitlarYuklendi = true;
        ASSERT_TRUE(kurulum.olustur());
        // The rows go in before DataModuleCreate so the datasets open with them; the first
        // connection row ('Satış') is the one later read back with id 1.
        kurulum.calistir({"insert into baglanti (tanimi, prg_servertipi) values ('Satış', 4)",
                          "insert into baglanti (tanimi, prg_servertipi) values ('Stok', 2)",
                          "insert into noktalar (caption, indexm) values ('A', 0)",
                          "insert into noktalar (caption, indexm) values ('B', 1)"});
        veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
        veri->DataModuleCreate();
    }
    void TearDown() override { KayitlarYuklendi = false; }

    KurulumVeritabani kurulum;
    std::unique_ptr<TD_Kolvetra_Veri> veri;
};

TEST_F(QueryDataLinkTest, FieldsKindsAndSizesComeFromTheDataset)
{
    QueryDataLink link(veri->Q_Baglanti);
    // Field names follow the table's column order, and fieldColumn matches regardless of case, so
    // "TANIMI" finds column 1; the 13 columns are all of baglanti's.
    EXPECT_EQ(link.fieldNames().mid(0, 3), (QStringList{"id", "tanimi", "prg_firmaadi"}));
    EXPECT_EQ(link.fieldColumn("TANIMI"), 1);
    EXPECT_EQ(link.model()->columnCount(), 13);
    EXPECT_EQ(link.model()->rowCount(), 2);
    // The size is the VARCHAR length, 150 for tanimi, while the TEXT column srg_sql reports 0.
    EXPECT_EQ(link.fieldSize("tanimi"), 150);
    EXPECT_EQ(link.fieldSize("srg_sql"), 0);
    EXPECT_EQ(link.fieldKind("prg_servertipi"), Ui::FieldKind::Integer);
    EXPECT_EQ(link.fieldKind("rapor"), Ui::FieldKind::Blob);
    EXPECT_EQ(link.fieldKind("srv_port"), Ui::FieldKind::Integer);
    EXPECT_EQ(link.fieldValue("tanimi").toString(), "Satış");
    // A null integer cell comes back as a null QVariant that still carries the int type, while an
    // unknown field name gives an invalid QVariant.
    const QVariant bos = link.fieldValue("srv_port");
    EXPECT_TRUE(bos.isNull());
    EXPECT_EQ(bos.metaType(), QMetaType::fromType<int>());
    EXPECT_FALSE(link.fieldValue("yok").isValid());
}

TEST_F(QueryDataLinkTest, CurrentRowFollowsTheDatasetBothWays)
{
    QueryDataLink link(veri->Q_Noktalar);
    QList<int> gelen;
    QObject::connect(&link, &Ui::DataLink::currentChanged, [&](int r) { gelen << r; });
    // The link's rows count from 0 and the dataset's RecNo from 1, so row 1 is RecNo 2.
    EXPECT_EQ(link.currentRow(), 0);
    ASSERT_TRUE(link.setCurrentRow(1));
    EXPECT_EQ(veri->Q_Noktalar->RecNo(), 2);
    EXPECT_EQ(SeciliNokta, 1) << "moving through the link runs the dataset's callbacks";
    veri->Q_Noktalar->First();
    EXPECT_EQ(link.currentRow(), 0);
    // currentChanged fires for both moves: 1 from the link itself, then 0 from First() called on
    // the dataset.
    EXPECT_EQ(gelen, (QList<int>{1, 0}));
    // With only two rows, row 5 is refused.
    EXPECT_FALSE(link.setCurrentRow(5));
}

TEST_F(QueryDataLinkTest, EditCycleWritesThroughAndRefusalsChangeNothing)
{
    QueryDataLink link(veri->Q_Baglanti);
    QList<Ui::DataState> durumlar;
    QObject::connect(&link, &Ui::DataLink::stateChanged, [&](Ui::DataState s) { durumlar << s; });
    // 151 characters exceed the 150-character field, so the value is refused with a message and
    // the dataset stays in Browse; "sekiz" is refused the same way because srv_port is an integer.
    EXPECT_FALSE(link.setFieldValue("tanimi", QString(151, u'x')));
    EXPECT_FALSE(link.lastError().isEmpty());
    EXPECT_EQ(link.state(), Ui::DataState::Browse);
    EXPECT_FALSE(link.setFieldValue("srv_port", "sekiz"));
    EXPECT_EQ(link.state(), Ui::DataState::Browse);
    // A value that fits puts the dataset into Edit without an explicit edit call, and post()
    // writes it to the row with id 1.
    ASSERT_TRUE(link.setFieldValue("tanimi", "Satış Raporu"));
    EXPECT_EQ(link.state(), Ui::DataState::Edit);
    ASSERT_TRUE(link.post());
    EXPECT_EQ(kurulum.deger("select tanimi from baglanti where id = 1").toString(), "Satış Raporu");
    // The inserted draft shows at once as a third model row, and cancel() takes it away again, so
    // remove() then deletes one of the two stored rows.
    ASSERT_TRUE(link.insert());
    EXPECT_EQ(link.state(), Ui::DataState::Insert);
    EXPECT_EQ(link.model()->rowCount(), 3);
    ASSERT_TRUE(link.cancel());
    EXPECT_EQ(link.model()->rowCount(), 2);
    ASSERT_TRUE(link.remove());
    EXPECT_EQ(kurulum.deger("select count(*) from baglanti").toInt(), 1);
    // Only changes are recorded: remove() starts and ends in Browse and adds nothing to the list.
    EXPECT_EQ(durumlar, (QList<Ui::DataState>{Ui::DataState::Edit, Ui::DataState::Browse,
                                              Ui::DataState::Insert, Ui::DataState::Browse}));
}

TEST_F(QueryDataLinkTest, AFailedPostReturnsFalseWithTheLayersMessageAndKeepsEditing)
{
    QueryDataLink link(veri->Q_Baglanti);
    ASSERT_TRUE(link.setFieldValue("tanimi", "Yeni ad"));
    // Renaming the table under the open dataset makes the post fail in the database layer, whose
    // message names the table.
    kurulum.calistir({"alter table baglanti rename to baglanti_eski"});
    EXPECT_FALSE(link.post());
    EXPECT_TRUE(link.lastError().contains("baglanti")) << link.lastError().toStdString();
    // After the failure the edit stays pending with the value the user typed.
    EXPECT_EQ(link.state(), Ui::DataState::Edit);
    EXPECT_EQ(link.fieldValue("tanimi").toString(), "Yeni ad");
}

} // namespace
