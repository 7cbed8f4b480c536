// Add-on objects (barcode, check box, gradient, rich text, chart, cross-tab) in templates,
// prepared reports and PDF, and report files saved compressed and encrypted.
#include "platform/report/AddOnObjects.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportParameterDialog.h"
#include "platform/report/RowListDataset.h"
#include "platform/report/TemplateXml.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds a bare object of the given kind at the given place and size; every other field keeps its
// default, and callers set the fields their kind needs afterwards.
ReportObject addOn(ReportObject::Kind kind, const QString &name, double left, double top,
                   double width, double height)
{
    ReportObject o;
    o.kind = kind;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    return o;
}

// A template with one of every add-on object in its title band, over the dataset "Satis".
ReportTemplate everyObject()
{
    // Only the second page (pages[1]) is changed below, where its bands are replaced by the title
    // band alone, so designerDefault must give at least two pages.
    ReportTemplate t = ReportTemplate::designerDefault();
    t.name = QStringLiteral("Eklentiler");
    t.datasets << QStringLiteral("Satis");
    ReportBand title;
    title.kind = ReportBand::ReportTitle;
    title.name = QStringLiteral("Baslik");
    // The band has to hold the lowest object: the cross-tab ends at 110 + 40 = 150, and the
    // picture added in BadDataGivesAMessageOrAnEmptyObject ends at 200 + 10 = 210, both under 250.
    title.height = 250;
    ReportObject ean = addOn(ReportObject::Barcode, QStringLiteral("ean"), 0, 0, 60, 30);
    ean.barcodeType = QStringLiteral("ean13");
    // "[Kod]" is filled from the variable Kod that prepare() sets; its default of twelve digits
    // comes back from the EAN-13 as thirteen, the last one being the check digit.
    ean.text = QStringLiteral("[Kod]");
    ReportObject qr = addOn(ReportObject::Barcode, QStringLiteral("kare"), 70, 0, 30, 30);
    qr.barcodeType = QStringLiteral("qr");
    // With the text hidden, the QR code must give no Text items, which EveryObjectIsPrepared
    // checks.
    qr.showText = false;
    qr.text = QStringLiteral("Kolvetra ğüşİ 42");
    ReportObject tick = addOn(ReportObject::CheckBox, QStringLiteral("onay"), 110, 0, 6, 6);
    // "[Onay]" resolves to the variable Onay, which prepare() sets to 1, and the tests expect "X";
    // the literal "hayır" of the next box is expected to give an empty text.
    tick.text = QStringLiteral("[Onay]");
    ReportObject untick = addOn(ReportObject::CheckBox, QStringLiteral("onaysiz"), 120, 0, 6, 6);
    untick.text = QStringLiteral("hayır");
    ReportObject gradient = addOn(ReportObject::Gradient, QStringLiteral("gecis"), 130, 0, 50, 10);
    gradient.fill = QColor(Qt::red);
    gradient.gradientEnd = QColor(Qt::blue);
    ReportObject rich = addOn(ReportObject::RichText, QStringLiteral("zengin"), 130, 15, 50, 15);
    rich.text = QStringLiteral("<p><b>Kalın</b> ve <i>eğik</i> yazı</p>");
    // No chart type is set here; EveryObjectIsPrepared reads this chart as a bar chart with one
    // bar per row of Satis.
    ReportObject chart = addOn(ReportObject::Chart, QStringLiteral("grafik"), 0, 40, 90, 60);
    chart.dataset = QStringLiteral("Satis");
    chart.categoryField = QStringLiteral("Bolge");
    chart.valueField = QStringLiteral("Tutar");
    // The pie is a copy of the bar chart with the same data fields, moved right and given the
    // "pie" type.
    ReportObject pie = chart;
    pie.name = QStringLiteral("pasta");
    pie.left = 100;
    pie.chartType = QStringLiteral("pie");
    // The expected cells are found by their place: rows 10 apart from top 110 and columns 30 apart
    // from left 0, each shifted by the 10 that also shows in the EAN-13's expected rectangle.
    ReportObject cross = addOn(ReportObject::CrossTab, QStringLiteral("capraz"), 0, 110, 120, 40);
    cross.dataset = QStringLiteral("Satis");
    cross.rowField = QStringLiteral("Bolge");
    cross.columnField = QStringLiteral("Yil");
    cross.valueField = QStringLiteral("Tutar");
    // Under the Turkish locale set in prepare(), the sums are expected with a dot between
    // thousands and no decimals, such as "1.500".
    cross.displayFormat = QStringLiteral("%2.0n");
    title.objects = {ean, qr, tick, untick, gradient, rich, chart, pie, cross};
    t.pages[1].bands = {title};
    return t;
}

RowListDataset &sales()
{
    // The dataset is static, so every test shares the same four rows. Ege appears twice for 2026,
    // so the cross-tab adds them (2500 + 500 = 3000), while the chart draws them as separate bars.
    static RowListDataset ds(
        {QStringLiteral("Bolge"), QStringLiteral("Yil"), QStringLiteral("Tutar")},
        {{QStringLiteral("Ege"), 2025, 1500.0},
         {QStringLiteral("Ege"), 2026, 2500.0},
         {QStringLiteral("Marmara"), 2025, 1000.0},
         {QStringLiteral("Ege"), 2026, 500.0}});
    return ds;
}

// Prepares the template over ds bound as "Satis". Kod and Onay are set as variables so the barcode
// and the check box have values; on failure the engine's message goes to error and nothing is
// returned.
std::optional<PreparedReport> prepare(const ReportTemplate &t, const ReportDataset &ds,
                                      QString *error, const QString &code = "590123412345")
{
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataset(QStringLiteral("Satis"), &ds);
    engine.setVariable(QStringLiteral("Kod"), code);
    engine.setVariable(QStringLiteral("Onay"), 1);
    engine.setLocale(QLocale(QLocale::Turkish));
    if (!engine.prepare(error))
        return std::nullopt;
    // The optional holds its own PreparedReport, so the result outlives the local engine.
    return engine.prepared();
}

// The pointers point into r's pages, page by page in item order; they stay valid only while r
// lives and is not changed.
QList<const PreparedItem *> itemsOf(const PreparedReport &r, const QString &name)
{
    QList<const PreparedItem *> out;
    for (const PreparedPage &page : r.pages)
        for (const PreparedItem &item : page.items)
            if (item.objectName == name)
                out << &item;
    return out;
}

// Waits at most 60 seconds and returns only standard output. When exitCode is given, it is read
// even if the wait timed out.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportAddOns, TemplateWithEveryObjectRoundTripsByteForByte)
{
    const ReportTemplate t = everyObject();
    // Write, read back, compare, then write again: the bytes must match too, so writing must not
    // depend on anything the read loses.
    const QByteArray bytes = TemplateXml::write(t);
    QString error;
    const auto back = TemplateXml::read(bytes, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, t);
    EXPECT_EQ(TemplateXml::write(*back), bytes);
    // Each add-on kind must have its own element, and the type, chart and row attributes must be
    // written under these names.
    for (const char *element :
         {"<Barcode ", "<CheckBox ", "<Gradient ", "<RichText ", "<Chart ", "<CrossTab ",
          "barcode=\"ean13\"", "chart=\"pie\"", "row=\"Bolge\""})
        EXPECT_TRUE(bytes.contains(element)) << element;
}

TEST(ReportAddOns, BadTemplatesAreRefusedWithAMessage)
{
    // Each case pairs one object element that must be refused with a piece of the message the
    // refusal must carry.
    const struct
    {
        const char *object;
        const char *message;
    } cases[] = {
        {"<Hologram left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>", "bilinmeyen nesne türü"},
        {"<Barcode left=\"0\" top=\"0\" width=\"1\" height=\"1\" barcode=\"aztec3d\"/>",
         "bilinmeyen barkod türü"},
        {"<Chart left=\"0\" top=\"0\" width=\"1\" height=\"1\" chart=\"radar\"/>",
         "bilinmeyen grafik türü"},
        {"<Gradient left=\"0\" top=\"0\" width=\"1\" height=\"1\" gradient=\"diagonal\"/>",
         "geçersiz geçiş yönü"},
    };
    for (const auto &c : cases) {
        // The object sits straight inside the page, with no band around it, in a document that is
        // valid apart from the object.
        const QByteArray xml = QByteArray("<?xml version=\"1.0\"?><KolvetraReport version=\"1\">"
                                          "<Page name=\"P\">")
                               + c.object + "</Page></KolvetraReport>";
        QString error;
        EXPECT_FALSE(TemplateXml::read(xml, &error)) << c.object;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

TEST(ReportAddOns, EveryObjectIsPrepared)
{
    QString error;
    const auto report = prepare(everyObject(), sales(), &error);
    ASSERT_TRUE(report) << error.toStdString();

    // Barcodes: a white background and black bars inside the object; the EAN-13 has its
    // digits under the bars, the QR code none and square modules.
    const auto ean = itemsOf(*report, QStringLiteral("ean"));
    // Each bar is its own item, beside the background, so a working EAN-13 gives far more than 20
    // items.
    ASSERT_GT(ean.size(), 20);
    // The object's rectangle (0, 0, 60, 30) moved 10 right and down; the 0.01 margin lets rounded
    // positions at the edges pass.
    const QRectF eanRect(10, 10, 60, 30);
    int bars = 0;
    QString digits;
    for (const PreparedItem *item : ean) {
        EXPECT_TRUE(eanRect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item->rect))
            << item->rect.x() << " " << item->rect.y();
        if (item->kind == PreparedItem::Box && item->fill == QColor(Qt::black))
            ++bars;
        if (item->kind == PreparedItem::Text)
            digits += item->text;
    }
    EXPECT_GE(bars, 20);
    // The digits may be split into groups by spaces, so spaces are removed first: the twelve given
    // digits plus the computed check digit 7.
    EXPECT_EQ(digits.remove(QLatin1Char(' ')), QStringLiteral("5901234123457")); // check digit
    const auto qr = itemsOf(*report, QStringLiteral("kare"));
    ASSERT_GT(qr.size(), 20);
    for (const PreparedItem *item : qr)
        EXPECT_NE(item->kind, PreparedItem::Text);
    // Only the first item is checked for being square.
    EXPECT_NEAR(qr.at(0)->rect.width(), qr.at(0)->rect.height(), 1e-6);

    // Check boxes: "X" when ticked, framed on all sides either way.
    const auto tick = itemsOf(*report, QStringLiteral("onay"));
    const auto untick = itemsOf(*report, QStringLiteral("onaysiz"));
    ASSERT_EQ(tick.size(), 1);
    ASSERT_EQ(untick.size(), 1);
    EXPECT_EQ(tick.at(0)->text, QStringLiteral("X"));
    EXPECT_EQ(untick.at(0)->text, QString());
    // Only the unticked box is checked for a frame on every side.
    EXPECT_EQ(untick.at(0)->frame.sides, int(ReportFrame::All));

    // Gradient: red on the left, blue on the right.
    const auto gradient = itemsOf(*report, QStringLiteral("gecis"));
    ASSERT_EQ(gradient.size(), 1);
    const QImage g = gradient.at(0)->picture;
    // The two corner pixels are enough to set the direction: left to right, red to blue.
    EXPECT_EQ(g.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(g.pixelColor(g.width() - 1, g.height() - 1), QColor(Qt::blue));

    // Rich text keeps its markup for drawing and gives its plain text to the exports.
    const auto rich = itemsOf(*report, QStringLiteral("zengin"));
    ASSERT_EQ(rich.size(), 1);
    EXPECT_EQ(rich.at(0)->kind, PreparedItem::RichText);
    EXPECT_EQ(rich.at(0)->text, QStringLiteral("Kalın ve eğik yazı"));
    EXPECT_TRUE(rich.at(0)->html.contains(QStringLiteral("<b>Kalın</b>")));

    // Bar chart: one bar per row, as tall as its value.
    const auto chart = itemsOf(*report, QStringLiteral("grafik"));
    ASSERT_EQ(chart.size(), 1);
    const QImage bars3 = chart.at(0)->picture;
    ASSERT_FALSE(bars3.isNull());
    // The bars from left to right: runs of columns holding the bar colour, with their tops.
    QList<int> tops;
    bool inBar = false;
    for (int x = 0; x < bars3.width(); ++x) {
        int top = -1;
        for (int y = 0; y < bars3.height() && top < 0; ++y)
            if (bars3.pixelColor(x, y) == QColor(0x2f, 0x6f, 0xb5))
                top = y;
        if (top >= 0 && !inBar)
            tops << top;
        else if (top >= 0)
            tops.last() = qMin(tops.last(), top);
        inBar = top >= 0;
    }
    // Rows: Ege 1500, Ege 2500, Marmara 1000, Ege 500, drawn from one zero line.
    ASSERT_EQ(tops.size(), 4);
    EXPECT_LT(tops.at(1), tops.at(0));
    EXPECT_LT(tops.at(0), tops.at(2));
    EXPECT_LT(tops.at(2), tops.at(3));
    const auto pie = itemsOf(*report, QStringLiteral("pasta"));
    ASSERT_EQ(pie.size(), 1);
    EXPECT_FALSE(pie.at(0)->picture.isNull());

    // Cross-tab: the sums per region and year, with totals, as framed cells.
    QMap<QPair<int, int>, QString> cells;
    const auto cross = itemsOf(*report, QStringLiteral("capraz"));
    for (const PreparedItem *item : cross)
        cells[{int(std::lround((item->rect.top() - 10 - 110) / 10)),
               int(std::lround((item->rect.left() - 10) / 30))}]
            = item->text;
    // The columns are the labels, 2025, 2026 and Toplam.
    EXPECT_EQ(cross.size(), 16); // 4 rows (header, Ege, Marmara, total) x 4 columns
    EXPECT_EQ(cells.value({0, 1}), QStringLiteral("2025"));
    EXPECT_EQ(cells.value({0, 3}), QStringLiteral("Toplam"));
    EXPECT_EQ(cells.value({1, 0}), QStringLiteral("Ege"));
    EXPECT_EQ(cells.value({1, 1}), QStringLiteral("1.500"));
    EXPECT_EQ(cells.value({1, 2}), QStringLiteral("3.000"));
    EXPECT_EQ(cells.value({1, 3}), QStringLiteral("4.500"));
    // A pair with no rows gives an empty cell, not "0".
    EXPECT_EQ(cells.value({2, 2}), QString()); // Marmara had no sale in 2026
    // The grand total: 1500 + 2500 + 1000 + 500 = 5500.
    EXPECT_EQ(cells.value({3, 3}), QStringLiteral("5.500"));
}

TEST(ReportAddOns, BarcodesInThePdfDecodeBack)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Both outside programs are needed, so the test is skipped rather than failed when either is
    // not found.
    if (zbarimg.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "zbar-tools or poppler-utils is missing (scripts/setup installs them)";
    QString error;
    const auto report = prepare(everyObject(), sales(), &error);
    ASSERT_TRUE(report) << error.toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("eklenti.pdf"));
    ASSERT_TRUE(ReportExport::write(*report, ReportExport::Format::Pdf, pdf, &error))
        << error.toStdString();
    // Renders the PDF at 200 dpi into a single PNG; with -singlefile, pdftoppm adds ".png" to the
    // given name, giving "sayfa.png".
    run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("sayfa"))});
    // zbarimg -q prints one "TYPE:data" line per symbol it finds, which the checks below search
    // for.
    const QString out
        = run(zbarimg, {QStringLiteral("-q"), dir.filePath(QStringLiteral("sayfa.png"))});
    EXPECT_TRUE(out.contains(QStringLiteral("EAN-13:5901234123457"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("QR-Code:Kolvetra ğüşİ 42"))) << out.toStdString();
}

TEST(ReportAddOns, BadDataGivesAMessageOrAnEmptyObject)
{
    QString error;
    // Letters in an EAN-13: the object shows why, the report is still prepared.
    const auto report = prepare(everyObject(), sales(), &error, QStringLiteral("59012341234A"));
    ASSERT_TRUE(report) << error.toStdString();
    const auto ean = itemsOf(*report, QStringLiteral("ean"));
    ASSERT_EQ(ean.size(), 1);
    EXPECT_TRUE(ean.at(0)->text.startsWith(QStringLiteral("Geçersiz barkod metni")));

    // An empty dataset: the chart says so, the cross-tab keeps only its header and totals.
    const RowListDataset empty(sales().fieldNames(), {});
    const auto none = prepare(everyObject(), empty, &error);
    ASSERT_TRUE(none) << error.toStdString();
    const auto chart = itemsOf(*none, QStringLiteral("grafik"));
    ASSERT_EQ(chart.size(), 1);
    EXPECT_FALSE(chart.at(0)->picture.isNull());
    // With no rows there are no regions or years, and only the header and total items are left,
    // four in all.
    EXPECT_EQ(itemsOf(*none, QStringLiteral("capraz")).size(), 4);

    // A field or dataset the data does not have stops preparation with a message.
    ReportTemplate wrongField = everyObject();
    // A field that Satis does not have: preparation fails, and the message quotes the field's
    // name.
    wrongField.findObject(QStringLiteral("grafik"))->valueField = QStringLiteral("Yok");
    EXPECT_FALSE(prepare(wrongField, sales(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("olmayan alan \"Yok\""))) << error.toStdString();
    ReportTemplate wrongSet = everyObject();
    wrongSet.findObject(QStringLiteral("capraz"))->dataset = QStringLiteral("Baska");
    EXPECT_FALSE(prepare(wrongSet, sales(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"Baska\" tanımlı değil"))) << error.toStdString();

    // A picture whose bytes are not a picture is an empty picture.
    ReportTemplate badPicture = everyObject();
    ReportObject pic = addOn(ReportObject::Picture, QStringLiteral("resim"), 0, 200, 10, 10);
    // Bytes that cannot be read as an image give an empty picture, not a failed preparation.
    pic.pictureData = "bu bir resim değil";
    // Added to the title band built by everyObject; at top 200 it still fits in the 250 high band.
    badPicture.pages[1].bands[0].objects << pic;
    const auto withPicture = prepare(badPicture, sales(), &error);
    ASSERT_TRUE(withPicture) << error.toStdString();
    EXPECT_TRUE(itemsOf(*withPicture, QStringLiteral("resim")).at(0)->picture.isNull());
}

TEST(ReportFile, SavedFormsReadBackToTheSameTemplate)
{
    const ReportTemplate t = everyObject();
    const QByteArray xml = TemplateXml::write(t);
    // Any password gives an encrypted file, with or without compression; with no password, the
    // compress flag alone decides between plain and compressed.
    const struct
    {
        bool compress;
        const char *password;
        ReportFile::Kind kind;
    } cases[] = {
        {false, "", ReportFile::Kind::Plain},
        {true, "", ReportFile::Kind::Compressed},
        {false, "Gizli şifre 1", ReportFile::Kind::Encrypted},
        {true, "Gizli şifre 1", ReportFile::Kind::Encrypted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.compress);
        SCOPED_TRACE(c.password);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rapor.fr3"));
        QString error;
        ASSERT_TRUE(
            ReportFile::writeFile(t, path, {c.compress, QString::fromUtf8(c.password)}, &error))
            << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        EXPECT_EQ(ReportFile::kindOf(saved), c.kind);
        if (c.kind != ReportFile::Kind::Plain)
            EXPECT_FALSE(saved.contains("Eklentiler")); // the template's name is not in clear
        if (c.kind == ReportFile::Kind::Compressed) {
            // Any gzip tool opens it.
            EXPECT_EQ(run(QStringLiteral("gzip"), {QStringLiteral("-dc"), path}).toUtf8(), xml);
            EXPECT_LT(saved.size(), xml.size());
        }
        const auto back = ReportFile::readFile(path, QString::fromUtf8(c.password), &error);
        ASSERT_TRUE(back) << error.toStdString();
        // The XML written again from the read template is compared with the XML of the original
        // template.
        EXPECT_EQ(TemplateXml::write(*back), xml);
    }
}

TEST(ReportFile, EncryptedFileOpensOnlyWithItsPassword)
{
    QString error;
    const QByteArray xml = TemplateXml::write(everyObject());
    const auto sealed = ReportFile::seal(xml, {true, QStringLiteral("doğru")}, &error);
    ASSERT_TRUE(sealed) << error.toStdString();
    // Sealed with compression and a password; open with the same password must give back the XML
    // unchanged.
    EXPECT_EQ(ReportFile::open(*sealed, QStringLiteral("doğru"), &error), xml);

    // Each case gives bytes and a password that open must refuse, and a piece of the message it
    // must give.
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *password;
        const char *message;
    } cases[] = {
        {"wrong password", *sealed, "yanlış", "Şifre yanlış"},
        {"no password", *sealed, "", "şifresini girin"},
        {"header only", sealed->left(40), "doğru", "eksik ya da bozuk"},
        {"cut short", sealed->left(sealed->size() - 5), "doğru", "eksik ya da bozuk"},
        {"a byte changed",
         QByteArray(*sealed).replace(sealed->size() - 20, 1,
                                     QByteArray(1, char((*sealed)[sealed->size() - 20] ^ 1))),
         "doğru", "eksik ya da bozuk"},
        {"memory limit raised",
         QByteArray(*sealed).replace(17, 8, QByteArray::fromHex("0000000000001000")), "doğru",
         "başlık geçersiz"},
        {"gzip cut short", ReportFile::seal(xml, {true, {}}, &error)->left(100), "",
         "bozuk ya da eksik"},
    };
    // The error is cleared first, so a message left over from an earlier case cannot satisfy the
    // check.
    for (const auto &c : cases) {
        error.clear();
        EXPECT_FALSE(ReportFile::open(c.bytes, QString::fromUtf8(c.password), &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << error.toStdString();
    }
}

// A template's parameters are asked in the parameter dialog before preparation, one control
// per kind, and memos print what the user entered.
TEST(ReportAddOns, ParameterDialogAsksAndSetsTheVariables)
{
    ReportTemplate t = ReportTemplate::designerDefault();
    // Each parameter gives a name, a caption, a kind, a default as text and, for a choice, the
    // choices; the dialog must show one control per kind.
    t.parameters = {
        {QStringLiteral("Firma"),
         QStringLiteral("Firma adı"),
         ReportParameter::Text,
         QStringLiteral("Dunel"),
         {}},
        {QStringLiteral("Oran"),
         QStringLiteral("Oran"),
         ReportParameter::Number,
         QStringLiteral("2.5"),
         {}},
        {QStringLiteral("Gun"),
         QStringLiteral("Gün"),
         ReportParameter::Date,
         QStringLiteral("2026-03-01"),
         {}},
        {QStringLiteral("Bolge"),
         QStringLiteral("Bölge"),
         ReportParameter::Choice,
         QStringLiteral("Ege"),
         {QStringLiteral("Marmara"), QStringLiteral("Ege")}},
        {QStringLiteral("Ozet"),
         QStringLiteral("Yalnız özet"),
         ReportParameter::Check,
         QStringLiteral("1"),
         {}},
    };
    ReportBand title;
    title.kind = ReportBand::ReportTitle;
    title.name = QStringLiteral("Baslik");
    title.height = 10;
    ReportObject memo = addOn(ReportObject::Memo, QStringLiteral("yazi"), 0, 0, 190, 10);
    memo.text = QStringLiteral("[Firma] / [Bolge]");
    title.objects << memo;
    t.pages[1].bands << title;
    QString error;
    // The parameters must survive the XML round trip before the dialog uses them.
    const auto back = TemplateXml::read(TemplateXml::write(t), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, t);

    ReportEngine engine;
    engine.setTemplate(*back);
    QHash<QString, QVariant> shown;
    // The timer fires only once ask() runs the dialog modally, so the dialog is found as the
    // active modal widget. The defaults are read before the firm's line edit, found by its caption
    // as accessible name, is changed.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ReportParameterDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The defaults come typed: the number as a double, the date as a QDate and the check "1"
        // as true.
        shown = dialog->values(); // the defaults
        for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
            if (e->accessibleName() == QStringLiteral("Firma adı"))
                e->setText(QStringLiteral("Kolvetra A.Ş."));
        dialog->accept();
    });
    // Accepting the dialog makes ask() return true and sets the engine's variables from the
    // entered values.
    ASSERT_TRUE(ReportParameterDialog::ask(engine));
    EXPECT_EQ(shown.value(QStringLiteral("Firma")), QVariant(QStringLiteral("Dunel")));
    EXPECT_EQ(shown.value(QStringLiteral("Oran")).toDouble(), 2.5);
    EXPECT_EQ(shown.value(QStringLiteral("Gun")).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(shown.value(QStringLiteral("Bolge")), QVariant(QStringLiteral("Ege")));
    EXPECT_EQ(shown.value(QStringLiteral("Ozet")), QVariant(true));
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    const auto items = itemsOf(engine.prepared(), QStringLiteral("yazi"));
    ASSERT_EQ(items.size(), 1);
    // The memo prints the edited firm and the default region.
    EXPECT_EQ(items.at(0)->text, QStringLiteral("Kolvetra A.Ş. / Ege"));

    // Cancelled, nothing is prepared with half-given values.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ReportParameterDialog::ask(engine));
}
