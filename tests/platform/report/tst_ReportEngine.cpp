// Preparation: band order on every page, page breaks, aggregates across pages, number
// formats under both separators, and Turkish errors instead of crashes.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/MemoryTable.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/RowListDataset.h"
#include "platform/report/TemplateXml.h"
#include "tests/support/TestPaths.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// Loads the shared paging fixture. If loading fails it records a non-fatal failure and returns an
// empty template.
ReportTemplate pagingTemplate()
{
    QString error;
    auto t = TemplateXml::readFile(TestPaths::fixture(QStringLiteral("report/paging.xml")), &error);
    EXPECT_TRUE(t) << error.toStdString();
    return t.value_or(ReportTemplate());
}

// Row i holds the name Nokta i and the value i * 1000.25. Row 2, for example, gives 2000.50.
RowListDataset rowsOf(int n)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("Nokta %1").arg(i), i * 1000.25});
    return RowListDataset({QStringLiteral("ad"), QStringLiteral("deger")}, rows);
}

// The bands of a page as letters in print order: T title, H header, R row, S summary,
// F footer (the value memo of a row is left out).
QString signature(const PreparedPage &page)
{
    // Items are appended in the order the page holds them, so the string also checks the print
    // order of the bands.
    QString s;
    for (const PreparedItem &item : page.items)
        if (item.objectName != QLatin1String("V"))
            s += item.objectName;
    return s;
}

// Returns the first item on the page with that object name, or nullptr when there is none.
const PreparedItem *find(const PreparedPage &page, const QString &name)
{
    for (const PreparedItem &item : page.items)
        if (item.objectName == name)
            return &item;
    return nullptr;
}

struct LayoutCase
{
    const char *what;
    int rows;
    QStringList pages; // signature of each page
};

} // namespace

TEST(ReportEngine, LaysOutBandsPageByPage)
{
    // From these cases, page 1 holds at most six rows under the title, and each later page holds
    // seven. With 13 rows the last row fills page 2, so the summary alone goes to page 3. With no
    // rows, the title, header, summary and footer still print.
    const LayoutCase cases[] = {
        {"one row", 1, {"THRSF"}},
        {"empty dataset", 0, {"THSF"}},
        {"first page full", 6, {"THRRRRRRF", "HSF"}},
        {"rows over three pages", 14, {"THRRRRRRF", "HRRRRRRRF", "HRSF"}},
        {"summary on a page of its own", 13, {"THRRRRRRF", "HRRRRRRRF", "HSF"}},
    };
    for (const LayoutCase &c : cases) {
        ReportEngine engine;
        engine.setTemplate(pagingTemplate());
        const RowListDataset data = rowsOf(c.rows);
        engine.setDataset(QStringLiteral("Satirlar"), &data);
        // The English locale fixes the separators the summary is compared against at the end of
        // the loop.
        engine.setLocale(QLocale(QLocale::English));
        QString error;
        ASSERT_TRUE(engine.prepare(&error)) << c.what << ": " << error.toStdString();
        const PreparedReport &r = engine.prepared();
        QStringList got;
        for (const PreparedPage &p : r.pages)
            got << signature(p);
        EXPECT_EQ(got, c.pages) << c.what;
        for (int i = 0; i < r.pages.size(); ++i) {
            const PreparedPage &page = r.pages.at(i);
            EXPECT_EQ(page.size, QSizeF(100, 100));
            const PreparedItem *footer = find(page, QStringLiteral("F"));
            ASSERT_TRUE(footer) << c.what;
            // The footer sits at the bottom of the printable area, with page numbers.
            EXPECT_DOUBLE_EQ(footer->rect.top(), 85.0) << c.what;
            EXPECT_EQ(footer->text, QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(r.pages.size()))
                << c.what;
            // Rows follow each other without overlapping the footer.
            double last = 0;
            for (const PreparedItem &item : page.items) {
                if (item.objectName != QLatin1String("R"))
                    continue;
                EXPECT_GT(item.rect.top(), last);
                // The small tolerance allows for rounding when a row ends exactly at the footer's
                // top.
                EXPECT_LE(item.rect.bottom(), footer->rect.top() + 1e-9);
                last = item.rect.top();
            }
        }
        // The total counts every row, wherever its page.
        const PreparedItem *sum = find(r.pages.last(), QStringLiteral("S"));
        ASSERT_TRUE(sum);
        // Recomputes the expected total. With 6 rows, for example, it is 21 * 1000.25 = 21005.25,
        // formatted as 21,005.25.
        double total = 0;
        for (int i = 1; i <= c.rows; ++i)
            total += i * 1000.25;
        EXPECT_EQ(sum->text, QLocale(QLocale::English).toString(total, 'f', 2)) << c.what;
    }
}

TEST(ReportEngine, RowsKeepTheirOrderAndValues)
{
    ReportEngine engine;
    engine.setTemplate(pagingTemplate());
    const RowListDataset data = rowsOf(8);
    engine.setDataset(QStringLiteral("Satirlar"), &data);
    // The Turkish locale uses a dot between thousands and a comma before decimals. Row 2 is
    // 2000.50, shown as 2.000,50, and row 8 is 8002.00, shown as 8.002,00.
    engine.setLocale(QLocale(QLocale::Turkish));
    ASSERT_TRUE(engine.prepare());
    QStringList names;
    QStringList values;
    for (const PreparedPage &p : engine.prepared().pages)
        for (const PreparedItem &item : p.items) {
            if (item.objectName == QLatin1String("R"))
                names << item.text;
            if (item.objectName == QLatin1String("V"))
                values << item.text;
        }
    EXPECT_EQ(names.first(), QStringLiteral("Nokta 1"));
    EXPECT_EQ(names.last(), QStringLiteral("Nokta 8"));
    EXPECT_EQ(names.size(), 8);
    EXPECT_EQ(values.at(1), QStringLiteral("2.000,50"));
    EXPECT_EQ(values.at(7), QStringLiteral("8.002,00"));
    // The title is printed once, on the first page, with that page's number.
    EXPECT_EQ(find(engine.prepared().pages.first(), QStringLiteral("T"))->text,
              QStringLiteral("Başlık 1"));
}

TEST(ReportEngine, PreparingAgainDiscardsEarlierPages)
{
    ReportEngine engine;
    engine.setTemplate(pagingTemplate());
    RowListDataset many = rowsOf(14);
    engine.setDataset(QStringLiteral("Satirlar"), &many);
    ASSERT_TRUE(engine.prepare());
    ASSERT_EQ(engine.prepared().pages.size(), 3);
    RowListDataset one = rowsOf(1);
    // Only the dataset is replaced. A second prepare must return one page rather than append to
    // the three from the first run.
    engine.setDataset(QStringLiteral("Satirlar"), &one);
    ASSERT_TRUE(engine.prepare());
    EXPECT_EQ(engine.prepared().pages.size(), 1);
}

struct GrowCase
{
    const char *what;
    int longRow; // 1-based row whose name is `words` repeated
    int words;
    QStringList pages;
    // When this is 0, the row's height is not given and is instead checked against a text
    // measurement below.
    double longRowHeight; // 0: taller than 10 mm and as tall as its text needs
};

// The name memo of a row grows with a long name: the row takes the grown height, the next
// row starts below it and the page breaks where the grown row no longer fits.
TEST(ReportEngine, RowsGrowWithTheirTextAcrossPageBreaks)
{
    // A name of 400 words is cut to 70 mm, the room a band has on an empty page, so row 2 fills
    // page 2 alone. Rows 3 to 8 move to page 3. A band taller than 70 mm is refused in the case
    // list further down.
    const GrowCase cases[] = {
        {"short names keep the rows' height", 6, 1, {"THRRRRRRF", "HRRSF"}, 10},
        {"a long name in the sixth row moves it to the next page",
         6,
         12,
         {"THRRRRRF", "HRRRSF"},
         0},
        {"a name longer than a page is cut at the room of an empty page",
         2,
         400,
         {"THRF", "HRF", "HRRRRRRSF"},
         70},
    };
    for (const GrowCase &c : cases) {
        ReportTemplate t = pagingTemplate();
        // Only the row's name memo may grow. The value memo V is checked below to stay 10 mm high.
        t.findObject(QStringLiteral("R"))->grow = true;
        QList<QVariantList> rows;
        for (int i = 1; i <= 8; ++i) {
            const QString name = i == c.longRow
                                     ? QStringLiteral("uzun açıklama ").repeated(c.words).trimmed()
                                     : QStringLiteral("Nokta %1").arg(i);
            rows.append({name, i});
        }
        const RowListDataset data({QStringLiteral("ad"), QStringLiteral("deger")}, rows);
        ReportEngine engine;
        engine.setTemplate(t);
        engine.setDataset(QStringLiteral("Satirlar"), &data);
        QString error;
        ASSERT_TRUE(engine.prepare(&error)) << c.what << ": " << error.toStdString();
        QStringList got;
        for (const PreparedPage &p : engine.prepared().pages)
            got << signature(p);
        EXPECT_EQ(got, c.pages) << c.what;

        // The expected height is measured with Arial at 13 px without hinting, in a box 40 mm wide
        // converted at 96 px per inch. The result is converted back to mm and must fit below the
        // row's height plus 1 mm.
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF fm(font);
        int row = 0;
        for (const PreparedPage &p : engine.prepared().pages) {
            double nextTop = 0;
            for (const PreparedItem &item : p.items) {
                if (item.objectName == QLatin1String("F"))
                    continue;
                // Nothing runs into the footer.
                EXPECT_LE(item.rect.bottom(), 85.0 + 1e-9) << c.what;
                if (item.objectName == QLatin1String("V")) {
                    EXPECT_DOUBLE_EQ(item.rect.height(), 10.0) << c.what;
                }
                if (item.objectName != QLatin1String("R"))
                    continue;
                ++row;
                // Each row starts no higher than the previous one ended, so a grown row pushes the
                // next row down instead of overlapping it.
                EXPECT_GE(item.rect.top(), nextTop - 1e-9) << c.what << " row " << row;
                nextTop = item.rect.bottom();
                if (row != c.longRow) {
                    EXPECT_DOUBLE_EQ(item.rect.height(), 10.0) << c.what << " row " << row;
                    continue;
                }
                if (c.longRowHeight > 0) {
                    EXPECT_NEAR(item.rect.height(), c.longRowHeight, 1e-9) << c.what;
                    continue;
                }
                // Tall enough for every wrapped line of its text.
                const double needed = fm.boundingRect(QRectF(0, 0, 40 * 96 / 25.4, 1e6),
                                                      Qt::TextWordWrap, item.text)
                                          .height()
                                      * 25.4 / 96;
                EXPECT_GT(item.rect.height(), 10.0) << c.what;
                EXPECT_GE(item.rect.height(), needed) << c.what;
                EXPECT_LT(item.rect.height(), needed + 1.0) << c.what;
            }
        }
        // Counts rows across all pages, so no row may be lost at a page break or by cutting.
        EXPECT_EQ(row, 8) << c.what;
    }
}

TEST(ReportEngine, RouteStepsReportWithItsTotalUnderBothSeparators)
{
    QString error;
    auto tpl = BuiltinTemplates::load(QStringLiteral("YolPlani"), &error);
    ASSERT_TRUE(tpl) << error.toStdString();
    tpl->findObject(QStringLiteral("baslik"))->text = QStringLiteral("Ankara - İzmir");
    // Each column gives a name, a type and a size. The three distances add up to 1234.5 + 0.25 +
    // 10 = 1244.75.
    MemoryTable steps({{QStringLiteral("Adres"), QMetaType::QString, 500},
                       {QStringLiteral("Mesafe"), QMetaType::Double, 0},
                       {QStringLiteral("Index"), QMetaType::Int, 0}});
    steps.appendRow({QStringLiteral("Kızılay"), 1234.5, 1});
    steps.appendRow({QStringLiteral("Polatlı"), 0.25, 2});
    steps.appendRow({QStringLiteral("İzmir"), 10, 3});
    const struct
    {
        QLocale locale;
        const char *row;
        const char *total;
    } cases[] = {
        {QLocale(QLocale::English), "1,234.50 Km", "1,244.75 Km"},
        {QLocale(QLocale::Turkish), "1.234,50 Km", "1.244,75 Km"},
    };
    for (const auto &c : cases) {
        ReportEngine engine;
        engine.setTemplate(*tpl);
        engine.setDataset(QStringLiteral("Güzergah"), &steps);
        engine.setLocale(c.locale);
        // A fixed time is set so the printed time in Memo7 can be compared as 09:05:07.
        engine.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
        ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
        ASSERT_EQ(engine.prepared().pages.size(), 1);
        const PreparedPage &page = engine.prepared().pages.first();
        EXPECT_EQ(find(page, QStringLiteral("baslik"))->text, QStringLiteral("Ankara - İzmir"));
        EXPECT_EQ(find(page, QStringLiteral("Mesafe"))->text, QString::fromUtf8(c.row));
        EXPECT_EQ(find(page, QStringLiteral("Toplam"))->text, QString::fromUtf8(c.total));
        EXPECT_EQ(find(page, QStringLiteral("Memo8"))->text, QStringLiteral("Page 1"));
        EXPECT_TRUE(
            find(page, QStringLiteral("Memo7"))->text.endsWith(QStringLiteral(" 09:05:07")));
        // Header titles are white on black from the "Header" style.
        const PreparedItem *index = find(page, QStringLiteral("Memo2"));
        EXPECT_EQ(index->font.color, QColor(Qt::white));
        EXPECT_EQ(index->fill, QColor(Qt::black));
        EXPECT_TRUE(index->font.bold);
    }
}

TEST(ReportEngine, EmptyRegionListStillPrintsTitleHeaderAndFooter)
{
    auto tpl = BuiltinTemplates::load(QStringLiteral("Bolge"));
    ASSERT_TRUE(tpl);
    MemoryTable points({{QStringLiteral("id"), QMetaType::Int, 0},
                        {QStringLiteral("caption"), QMetaType::QString, 100},
                        {QStringLiteral("la"), QMetaType::Double, 0},
                        {QStringLiteral("lo"), QMetaType::Double, 0}});
    ReportEngine engine;
    engine.setTemplate(*tpl);
    // The dataset is left empty. The title, header and footer still print, while the row memo
    // caption does not appear.
    engine.setDataset(QStringLiteral("İçeren Bölgeler"), &points);
    ASSERT_TRUE(engine.prepare());
    ASSERT_EQ(engine.prepared().pages.size(), 1);
    const PreparedPage &page = engine.prepared().pages.first();
    EXPECT_TRUE(find(page, QStringLiteral("BolgeAdi")));
    EXPECT_TRUE(find(page, QStringLiteral("Memo2")));
    EXPECT_EQ(find(page, QStringLiteral("Memo7"))->text, QStringLiteral("Sayfa No 1"));
    EXPECT_FALSE(find(page, QStringLiteral("caption")));
}

TEST(ReportEngine, PagePictureKeepsItsPlace)
{
    auto tpl = BuiltinTemplates::load(QStringLiteral("Ekran"));
    ASSERT_TRUE(tpl);
    QImage map(400, 200, QImage::Format_RGB32);
    map.fill(Qt::blue);
    tpl->findObject(QStringLiteral("Resim"))->setPicture(map);
    ReportEngine engine;
    engine.setTemplate(*tpl);
    ASSERT_TRUE(engine.prepare());
    ASSERT_EQ(engine.prepared().pages.size(), 1);
    const PreparedPage &page = engine.prepared().pages.first();
    EXPECT_EQ(page.size, QSizeF(297, 210));
    const PreparedItem *resim = find(page, QStringLiteral("Resim"));
    ASSERT_TRUE(resim);
    // On the landscape 297 x 210 page, the picture keeps its template rectangle and its own 400 x
    // 200 pixels, so no scaling happens at preparation.
    EXPECT_EQ(resim->rect, QRectF(12, 13, 273, 184));
    EXPECT_EQ(resim->picture.size(), QSize(400, 200));
}

struct ErrorCase
{
    const char *what;
    const char *memo;
    const char *message;
};

TEST(ReportEngine, BadTemplatesGiveTurkishErrorsAndNoPages)
{
    const ErrorCase cases[] = {
        {"unknown expression", "[Bilinmez]", "Bilinmeyen ifade: [Bilinmez]"},
        {"unknown dataset", "[Yok.\"ad\"]", "Bilinmeyen veri kümesi \"Yok\""},
        {"unknown field", "[Satirlar.\"soyad\"]",
         "\"Satirlar\" veri kümesinde \"soyad\" alanı yok"},
        {"unknown band in SUM", "[SUM(<Satirlar.\"deger\">,MasterData9)]",
         "bilinmeyen veri bandı \"MasterData9\""},
        {"sum of no field", "[SUM(12,MasterData1)]", "alan adı bekliyor"},
        {"unclosed bracket", "Toplam [Page#", "Kapanmayan köşeli parantez"},
    };
    for (const ErrorCase &c : cases) {
        // The bad memo text goes into a copy. The engine first prepares the unchanged template so
        // that a successful result exists before the failing run.
        ReportTemplate t = pagingTemplate();
        t.findObject(QStringLiteral("S"))->text = QString::fromUtf8(c.memo);
        ReportEngine engine;
        engine.setTemplate(pagingTemplate());
        const RowListDataset data = rowsOf(3);
        engine.setDataset(QStringLiteral("Satirlar"), &data);
        ASSERT_TRUE(engine.prepare());
        engine.setTemplate(t);
        QString error;
        EXPECT_FALSE(engine.prepare(&error)) << c.what;
        // A failed prepare must leave no pages, including the ones from the successful run before
        // it.
        EXPECT_TRUE(engine.prepared().isEmpty()) << c.what;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Rapor hazırlanamadı: \"S\" nesnesinde hata:")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

TEST(ReportEngine, TemplatesThatCannotBeLaidOut)
{
    const RowListDataset data = rowsOf(3);
    const struct
    {
        const char *what;
        std::function<void(ReportTemplate &)> change;
        const char *message;
    } cases[] = {
        {"band taller than the page", [](ReportTemplate &t) { t.pages[0].bands[2].height = 71; },
         "\"MasterData1\" bandı sayfaya sığmıyor"},
        {"dataset not given",
         [](ReportTemplate &t) { t.pages[0].bands[2].dataset = QStringLiteral("Kolvetra"); },
         "veri kümesi \"Kolvetra\" tanımlı değil"},
        {"unknown style",
         [](ReportTemplate &t) { t.findObject(QStringLiteral("H"))->style = QStringLiteral("X"); },
         "bilinmeyen stil \"X\""},
        {"only a data page", [](ReportTemplate &t) { t.pages[0].dataPage = true; },
         "yazdırılacak sayfa yok"},
    };
    for (const auto &c : cases) {
        ReportTemplate t = pagingTemplate();
        c.change(t);
        ReportEngine engine;
        engine.setTemplate(t);
        engine.setDataset(QStringLiteral("Satirlar"), &data);
        QString error;
        EXPECT_FALSE(engine.prepare(&error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << error.toStdString();
    }
}

TEST(ReportEngine, MemoryTableConvertsAndCutsValues)
{
    MemoryTable t({{QStringLiteral("id"), QMetaType::Int, 0},
                   {QStringLiteral("caption"), QMetaType::QString, 5},
                   {QStringLiteral("la"), QMetaType::Double, 0}});
    // Values are converted to each column's type, and strings are cut at the column size. The
    // caption keeps its first 5 characters, Çok u.
    t.appendRow({QStringLiteral("7"), QStringLiteral("Çok uzun bir ad"), QStringLiteral("39.5")});
    // A short row leaves the missing third value null, an empty id stays null, and 12 in a string
    // column becomes 12 as text.
    t.appendRow({QVariant(), 12});
    EXPECT_EQ(t.value(0, 0), QVariant(7));
    EXPECT_EQ(t.value(0, 1), QVariant(QStringLiteral("Çok u")));
    EXPECT_EQ(t.value(0, 2), QVariant(39.5));
    EXPECT_TRUE(t.value(1, 0).isNull());
    EXPECT_EQ(t.value(1, 1), QVariant(QStringLiteral("12")));
    EXPECT_TRUE(t.value(1, 2).isNull());
    // Field lookup ignores letter case.
    EXPECT_EQ(t.fieldIndex(QStringLiteral("CAPTION")), 1);
    t.clear();
    EXPECT_EQ(t.rowCount(), 0);
}

// Callers fill named objects of their copy of a template; the original, and what later
// loads of a built-in template give, stay as they were.
TEST(ReportTemplate, FillingANamedObjectOfACopyLeavesTheOriginal)
{
    const auto original = BuiltinTemplates::load(QStringLiteral("YolPlani"));
    ASSERT_TRUE(original);
    const QString before = original->findObject(QStringLiteral("baslik"))->text;
    // The copy is a separate value, so writing to its object does not reach the original or any
    // later load of the built-in template.
    ReportTemplate copy = *original;
    copy.findObject(QStringLiteral("baslik"))->text = QStringLiteral("Ankara İzmir");
    EXPECT_EQ(original->findObject(QStringLiteral("baslik"))->text, before);
    EXPECT_EQ(BuiltinTemplates::load(QStringLiteral("YolPlani"))
                  ->findObject(QStringLiteral("baslik"))
                  ->text,
              before);
    EXPECT_EQ(copy.findObject(QStringLiteral("baslik"))->text, QStringLiteral("Ankara İzmir"));
}
