// Filtering a grid's rows: Turkish case folding, several columns at once, narrowing and
// widening as the user types and deletes, and the dataset changing under a filter.
#include "platform/ui/GridFilterModel.h"
#include "platform/ui/MemoryDataLink.h"
#include "platform/ui/TurkishText.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Kolvetra::Ui;

namespace {

// Seven rows of name ("adi") and plate ("il") text fields. The names mix dotted and dotless I, so
// Turkish folding decides each match. Rows 0, 1 and 5 have plate "34", and row 6 has a null name.
std::unique_ptr<MemoryDataLink> places()
{
    auto link = std::make_unique<MemoryDataLink>(
        QList<MemoryDataLink::Field>{{"adi", FieldKind::Text, 0}, {"il", FieldKind::Text, 0}});
    link->setRows({{"istanbul", "34"},
                   {"İstanbul", "34"},
                   {"ISPARTA", "32"},
                   {"Iğdır", "76"},
                   {"izmir", "35"},
                   {"Şile", "34"},
                   {QVariant(), "00"}});
    return link;
}

// Reads column 0 of every visible row through data().toString(), so the null name of row 6 comes
// back as an empty string.
QStringList shownNames(const GridFilterModel &m)
{
    QStringList names;
    for (int r = 0; r < m.rowCount(); ++r)
        names << m.index(r, 0).data().toString();
    return names;
}

} // namespace

TEST(TurkishText, FoldsByTurkishRules)
{
    const QList<std::pair<QString, QString>> cases = {
        {"İSTANBUL", "istanbul"}, {"ISPARTA", "ısparta"}, {"IĞDIR", "ığdır"},   {"ŞİLE", "şile"},
        {"Çorum", "çorum"},       {"ÖÜ", "öü"},           {"abc123", "abc123"}, {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TurkishText::fold(in), out) << in.toStdString();
    EXPECT_TRUE(TurkishText::containsFolded(u"Batıkent ANKARA", u"ankara"));
    // "ISPARTA" folds to "ısparta", which does not contain a dotted "i", so the search finds
    // nothing.
    EXPECT_FALSE(TurkishText::containsFolded(u"ISPARTA", u"isparta"));
}

TEST(GridFilterModel, FiltersAColumnAsTheUserTypes)
{
    auto link = places();
    GridFilterModel model;
    // In Fatal mode the tester stops the test as soon as the model emits a row signal that is
    // inconsistent while the filter narrows and widens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSourceModel(link->model());
    struct Case
    {
        QString typed;
        QStringList shown;
    };
    // Typing, then deleting letters again: each step depends on the one before.
    const QList<Case> steps = {
        {"İ", {"istanbul", "İstanbul", "izmir", "Şile"}},
        {"İS", {"istanbul", "İstanbul"}},
        {"İSTANBUL", {"istanbul", "İstanbul"}},
        {"İSTANBULX", {}},
        {"İS", {"istanbul", "İstanbul"}},
        {"I", {"ISPARTA", "Iğdır"}},
        {"ı", {"ISPARTA", "Iğdır"}},
        {"ır", {"Iğdır"}},
        {"", {"istanbul", "İstanbul", "ISPARTA", "Iğdır", "izmir", "Şile", ""}},
    };
    // Trace of "İ": it folds to "i", which matches istanbul, İstanbul, izmir and şile, but not
    // ısparta or ığdır. "I" and "ı" both fold to "ı", which keeps exactly those two. The empty
    // text brings back all seven rows in source order.
    for (const Case &step : steps) {
        model.setFilterText(0, step.typed);
        EXPECT_EQ(shownNames(model), step.shown) << step.typed.toStdString();
    }
    // Clearing the only filtered column's text leaves the model unfiltered.
    EXPECT_FALSE(model.isFiltered());
}

TEST(GridFilterModel, SeveralColumnsMustAllMatchAndRowsMapBothWays)
{
    auto link = places();
    GridFilterModel model;
    model.setSourceModel(link->model());
    model.setFilterText(1, "34");
    // Both column filters must match. "34" keeps source rows 0, 1 and 5, and all three contain a
    // folded "i", so source row 5 (Şile) becomes view row 2.
    model.setFilterText(0, "i");
    EXPECT_EQ(shownNames(model), QStringList({"istanbul", "İstanbul", "Şile"}));
    EXPECT_EQ(model.sourceRow(2), 5);
    EXPECT_EQ(model.rowOf(5), 2);
    // Source row 4 (izmir) fails the plate filter, so it has no view row.
    EXPECT_EQ(model.rowOf(4), -1);
    EXPECT_EQ(model.mapToSource(model.index(2, 1)), link->model()->index(5, 1));
    model.clearFilters();
    EXPECT_EQ(model.rowCount(), 7);
    // With no filters the view maps source rows one to one.
    EXPECT_EQ(model.rowOf(4), 4);
}

TEST(GridFilterModel, ColumnMapAndCustomTextsDecideWhatIsFiltered)
{
    auto link = places();
    GridFilterModel model;
    model.setSourceModel(link->model());
    // Source column 1 becomes view column 0. Filter and text column numbers from here on count
    // view columns.
    model.setColumnMap({1, 0}); // plate number first, then the name
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(0, 1).data().toString(), "istanbul");
    // The plate column shows a looked-up text, and filters by it.
    model.setColumnText(0, [&](int row) {
        return link->model()->index(row, 1).data().toString() == "34" ? "Marmara" : "Diğer";
    });
    model.setFilterText(0, "MARMARA");
    EXPECT_EQ(model.rowCount(), 3);
    model.setFilterText(0, "diğer");
    EXPECT_EQ(model.rowCount(), 4);
}

TEST(GridFilterModel, FollowsTheDatasetUnderAFilter)
{
    auto link = places();
    GridFilterModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSourceModel(link->model());
    // "ist" matches source rows 0 and 1 only.
    model.setFilterText(0, "ist");
    ASSERT_EQ(model.rowCount(), 2);

    link->appendRow({"Istanbul Yolu", "00"}); // capital dotless I: ıstanbul, no match
    link->appendRow({"Kuzey İstanbul", "34"});
    EXPECT_EQ(shownNames(model), QStringList({"istanbul", "İstanbul", "Kuzey İstanbul"}));

    // A value that stops matching takes the row out, one that starts matching adds it.
    link->setCurrentRow(0);
    link->setFieldValue("adi", "Ankara");
    link->post();
    link->setCurrentRow(4);
    link->setFieldValue("adi", "İstinye");
    link->post();
    // Row 0 turns into Ankara and drops out. Row 4 turns into İstinye and joins. Visible rows keep
    // source order: 1, 4, 8.
    EXPECT_EQ(shownNames(model), QStringList({"İstanbul", "İstinye", "Kuzey İstanbul"}));

    // Narrowing after the changes must not bring back stale texts.
    model.setFilterText(0, "isti");
    EXPECT_EQ(shownNames(model), QStringList({"İstinye"}));

    link->setCurrentRow(1);
    link->remove();
    model.setFilterText(0, "ist");
    // Removing source row 1 shifts the later rows down by one. Widening back to "ist" must still
    // find both remaining matches.
    EXPECT_EQ(shownNames(model), QStringList({"İstinye", "Kuzey İstanbul"}));
}

TEST(GridFilterModel, PassesInsertsAndRemovalsOnWhenUnfiltered)
{
    auto link = places();
    GridFilterModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSourceModel(link->model());
    int inserted = 0, resets = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    link->appendRow({"Van", "65"});
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(resets, 0) << "an insert must not reset the view (it loses its place)";
    // Unfiltered, the appended source row 7 shows up as view row 7.
    EXPECT_EQ(model.index(7, 0).data().toString(), "Van");
}

TEST(GridFilterModel, TextsPreparedWhileIdleStayInStepWithTheDataset)
{
    auto link = places();
    GridFilterModel model;
    model.setSourceModel(link->model());
    // The folding runs from the event loop, so it is not finished right after the call. The loop
    // gives it at most 100 turns.
    model.prepareTexts({0});
    EXPECT_FALSE(model.textsPrepared());
    for (int turn = 0; turn < 100 && !model.textsPrepared(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_TRUE(model.textsPrepared());

    link->setCurrentRow(6);
    link->setFieldValue("adi", "Sivas");
    link->appendRow({"SİVAS Yolu", "58"});
    EXPECT_FALSE(model.textsPrepared()) << "a new row is not folded yet";
    model.setFilterText(0, "sivas");
    // Row 6 was null and is now "Sivas", and the new row folds to "sivas yolu". Both must match
    // even though their folded texts were not prepared.
    EXPECT_EQ(shownNames(model), QStringList({"Sivas", "SİVAS Yolu"}));
}
