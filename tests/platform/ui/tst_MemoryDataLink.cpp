// The in-memory dataset behind DataLink: values converted to their field kinds, text
// widths, the edit cycle (edit, insert, post, cancel, delete) and the signals views use.
#include "platform/ui/MemoryDataLink.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Kolvetra::Ui;

namespace {

// Each test or case gets a fresh link from this builder, so one case's edits never reach another.
// The four fields cover every kind the conversion cases use, and only the text field has a width
// (10).
std::unique_ptr<MemoryDataLink> cities()
{
    auto link = std::make_unique<MemoryDataLink>(QList<MemoryDataLink::Field>{
        {"id", FieldKind::Integer, 0},
        {"adi", FieldKind::Text, 10},
        {"enlem", FieldKind::Float, 0},
        {"goster", FieldKind::Boolean, 0},
    });
    // Row values are given in field order. After setRows the link is browsing on row 0, as the
    // first test checks.
    link->setRows(
        {{1, "Konya", 37.87, true}, {2, "Ankara", 39.93, false}, {3, "İzmir", 38.42, true}});
    return link;
}

} // namespace

// Field lookups ignore case, so "ADI" and "Adi" both find column 1. An unknown name gives column
// -1 and an invalid QVariant instead of an error, and a field declared with width 0 reports size
// 0. The model shows the same rows, with the field names as horizontal headers.
TEST(MemoryDataLink, OpensOnTheFirstRecordAndReadsFieldsByName)
{
    auto link = cities();
    EXPECT_EQ(link->currentRow(), 0);
    EXPECT_EQ(link->state(), DataState::Browse);
    EXPECT_EQ(link->fieldNames(), QStringList({"id", "adi", "enlem", "goster"}));
    EXPECT_EQ(link->fieldColumn("ADI"), 1);
    EXPECT_EQ(link->fieldColumn("yok"), -1);
    EXPECT_EQ(link->fieldValue("Adi").toString(), "Konya");
    EXPECT_FALSE(link->fieldValue("yok").isValid());
    EXPECT_EQ(link->fieldSize("adi"), 10);
    EXPECT_EQ(link->fieldSize("enlem"), 0);
    EXPECT_EQ(link->fieldKind("goster"), FieldKind::Boolean);
    EXPECT_EQ(link->model()->rowCount(), 3);
    EXPECT_EQ(link->model()->index(2, 1).data().toString(), "İzmir");
    EXPECT_EQ(link->model()->headerData(2, Qt::Horizontal).toString(), "enlem");
}

// Each case starts from a fresh link. An accepted value moves the link from Browse into Edit; a
// refused one leaves both the stored value and the Browse state as they were. For example, "kırk"
// does not convert to an integer, so id stays 1 and no edit begins. A null QVariant is accepted
// for the text field and stored as null.
TEST(MemoryDataLink, SetFieldValueConvertsOrRefuses)
{
    struct Case
    {
        const char *field;
        QVariant value;
        bool accepted;
        QVariant stored;
    };
    const QList<Case> cases = {
        {"adi", "Eskişehir", true, "Eskişehir"},
        {"adi", "Kahramanmaraş", false, "Konya"},  // 13 characters in a 10-character field
        {"adi", "ĞÜŞİÖÇğüşı", true, "ĞÜŞİÖÇğüşı"}, // width counts characters, not bytes
        {"id", "42", true, 42LL},
        {"id", "kırk", false, 1LL},
        {"enlem", "38.5", true, 38.5},
        {"enlem", "otuz", false, 37.87},
        {"goster", "false", true, false},
        {"goster", "belki", false, true},
        {"adi", QVariant(), true, QVariant()},
        {"yok", "x", false, QVariant()},
    };
    for (const Case &c : cases) {
        auto link = cities();
        EXPECT_EQ(link->setFieldValue(c.field, c.value), c.accepted) << c.field;
        EXPECT_EQ(link->fieldValue(c.field), c.stored) << c.field;
        EXPECT_EQ(link->state(), c.accepted ? DataState::Edit : DataState::Browse) << c.field;
    }
}

// The two accepted writes start a single edit, so stateChanged fires once. dataChanged fires once
// per write, carrying the field name first, and the model reports each changed cell. cancel
// restores the whole row as it was before the first write. A second cancel, or a post while
// browsing, returns false.
TEST(MemoryDataLink, EditThenCancelPutsTheRecordBack)
{
    auto link = cities();
    QSignalSpy states(link.get(), &DataLink::stateChanged);
    QSignalSpy values(link.get(), &DataLink::dataChanged);
    QSignalSpy cells(link->model(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(link->setFieldValue("adi", "Karaman"));
    ASSERT_TRUE(link->setFieldValue("enlem", 37.18));
    EXPECT_EQ(link->model()->index(0, 1).data().toString(), "Karaman");
    EXPECT_EQ(states.size(), 1);
    EXPECT_EQ(values.size(), 2);
    EXPECT_EQ(values.at(0).at(0).toString(), "adi");
    EXPECT_EQ(cells.size(), 2);
    EXPECT_TRUE(link->cancel());
    EXPECT_EQ(link->state(), DataState::Browse);
    EXPECT_EQ(link->row(0), QVariantList({1LL, "Konya", 37.87, true}));
    EXPECT_FALSE(link->cancel()) << "nothing left to cancel";
    EXPECT_FALSE(link->post()) << "nothing to post while browsing";
}

// Moving to another row while editing posts the pending change first, so row 0 keeps "Karaman" and
// the link is back in Browse. currentChanged carries the new row number. Rows 3 and -1 lie outside
// the three rows and are refused without moving.
TEST(MemoryDataLink, MovingPostsTheEdit)
{
    auto link = cities();
    QSignalSpy moves(link.get(), &DataLink::currentChanged);
    ASSERT_TRUE(link->setFieldValue("adi", "Karaman"));
    EXPECT_TRUE(link->setCurrentRow(2));
    EXPECT_EQ(link->state(), DataState::Browse);
    EXPECT_EQ(link->row(0).at(1).toString(), "Karaman");
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(link->setCurrentRow(3));
    EXPECT_FALSE(link->setCurrentRow(-1));
    EXPECT_EQ(link->currentRow(), 2);
}

// insert appends a blank row and makes it current (row 3 of 4). Writing to that row keeps the
// Insert state rather than switching to Edit. cancel drops the appended row and returns to the row
// that was current before insert (1); post keeps the new row.
TEST(MemoryDataLink, InsertAppendsAndCancelReturnsToTheFormerRecord)
{
    auto link = cities();
    link->setCurrentRow(1);
    ASSERT_TRUE(link->insert());
    EXPECT_EQ(link->state(), DataState::Insert);
    EXPECT_EQ(link->rowCount(), 4);
    EXPECT_EQ(link->currentRow(), 3);
    EXPECT_TRUE(link->fieldValue("adi").isNull());
    ASSERT_TRUE(link->setFieldValue("adi", "Sivas"));
    EXPECT_EQ(link->state(), DataState::Insert) << "writing a new record keeps it inserting";
    EXPECT_TRUE(link->cancel());
    EXPECT_EQ(link->rowCount(), 3);
    EXPECT_EQ(link->currentRow(), 1);

    ASSERT_TRUE(link->insert());
    ASSERT_TRUE(link->setFieldValue("adi", "Sivas"));
    EXPECT_TRUE(link->post());
    EXPECT_EQ(link->rowCount(), 4);
    EXPECT_EQ(link->row(3).at(1).toString(), "Sivas");
}

TEST(MemoryDataLink, RemoveMakesANeighbourCurrent)
{
    struct Case
    {
        int current;
        int expectedCurrent;
        QString expectedName;
    };
    // Removing row 0 or 1 keeps the row number, which now shows the following record. Removing the
    // last row moves back one. currentChanged fires once in every case, even when the row number
    // is unchanged.
    for (const Case &c : {Case{0, 0, "Ankara"}, Case{1, 1, "İzmir"}, Case{2, 1, "Ankara"}}) {
        auto link = cities();
        link->setCurrentRow(c.current);
        QSignalSpy moves(link.get(), &DataLink::currentChanged);
        ASSERT_TRUE(link->remove());
        EXPECT_EQ(link->rowCount(), 2);
        EXPECT_EQ(link->currentRow(), c.expectedCurrent) << c.current;
        EXPECT_EQ(link->fieldValue("adi").toString(), c.expectedName) << c.current;
        EXPECT_EQ(moves.size(), 1) << "the record changed even where the row number did not";
    }
    // Removing while editing drops the edit along with the row. After the next two removals the
    // link is empty and currentRow is -1, and remove, setFieldValue and edit all return false.
    auto link = cities();
    ASSERT_TRUE(link->setFieldValue("adi", "Karaman"));
    ASSERT_TRUE(link->remove());
    EXPECT_EQ(link->state(), DataState::Browse);
    link->remove();
    link->remove();
    EXPECT_EQ(link->currentRow(), -1);
    EXPECT_FALSE(link->remove());
    EXPECT_FALSE(link->setFieldValue("adi", "x"));
    EXPECT_FALSE(link->edit());
}
