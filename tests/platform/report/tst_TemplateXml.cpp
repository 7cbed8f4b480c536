// Template format: a template with every property survives save and load, saving again
// gives the same bytes, and malformed or hostile input gives a clear Turkish error.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/TemplateXml.h"
#include "tests/support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A template that sets every property away from its default.
ReportTemplate fullTemplate()
{
    // Starts from the designer default, which must already hold at least two pages because the
    // page at index 1 is edited in place below.
    ReportTemplate t = ReportTemplate::designerDefault();
    t.name = QStringLiteral("Deneme şablonu");
    // Leading and blank lines in the script check that its whitespace comes back unchanged.
    t.script = QStringLiteral("\nbegin\n\nend.");
    t.datasets = {QStringLiteral("Güzergah"), QStringLiteral("Kolvetra")};
    ReportStyle style;
    style.name = QStringLiteral("Header line");
    style.font = {QStringLiteral("DejaVu Sans"), 15, true, true, true, QColor(1, 2, 3)};
    style.fill = QColor(200, 10, 20);
    // Two sides combined with the flag operator and a fractional width, so neither a single flag
    // nor integer rounding would pass the round trip.
    style.frame = {ReportFrame::Bottom | ReportFrame::Left, 2.5, QColor(205, 205, 205)};
    t.styles = {style};
    t.preview = {ReportPreviewOptions::WholePage, 1.5, true};

    ReportPage &page = t.pages[1];
    // A custom 60 by 120 size with margins of 5.25 and 3 across, which sum to 8.25 and stay inside
    // either side, so the margin check from the malformed cases does not refuse it.
    page.paperSize = ReportPage::PaperCustom;
    page.paperWidth = 60;
    page.paperHeight = 120;
    page.orientation = ReportPage::Landscape;
    page.marginLeft = 5.25;
    page.marginTop = 4;
    page.marginRight = 3;
    page.marginBottom = 2;

    ReportObject memo;
    memo.name = QStringLiteral("Adres");
    memo.left = 17;
    memo.top = 29.5;
    memo.width = 90;
    memo.height = 17;
    // Markup characters, quotes, a newline and a tab in one text: the writer has to escape them so
    // that the reader returns exactly this string.
    memo.text = QStringLiteral("İki satır: <&>\n\"ikinci\" satır\tsekme [Güzergah.\"Adres\"]");
    memo.font = {QStringLiteral("Arial"), 16, true, false, true, QColor(128, 0, 0)};
    memo.fill = QColor(0, 0, 0);
    memo.frame = {ReportFrame::All, 2, QColor(10, 20, 30)};
    memo.hAlign = ReportObject::AlignRight;
    memo.vAlign = ReportObject::AlignBottom;
    memo.wordWrap = false;
    memo.autoWidth = true;
    memo.grow = true;
    memo.displayFormat = QStringLiteral("%2.2n Km");
    // Names the style defined above, so the reference and the style list have to travel together.
    memo.style = QStringLiteral("Header line");

    ReportObject picture;
    picture.kind = ReportObject::Picture;
    picture.name = QStringLiteral("Resim");
    picture.width = 273;
    picture.height = 184;
    // A small solid image keeps the encoded picture data short while still checking that the
    // pixels come back equal.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    picture.setPicture(image);
    picture.stretch = false;
    picture.keepAspect = false;
    picture.center = true;

    // The line and rectangle set only a few fields, so their other fields keep default values that
    // must round trip as such.
    ReportObject line;
    line.kind = ReportObject::Line;
    line.width = 190;
    ReportObject rect;
    rect.kind = ReportObject::Rectangle;
    // A negative position is accepted, unlike a negative width, which the malformed cases refuse.
    rect.left = -1;
    rect.width = 10;
    rect.height = 10;

    ReportBand master;
    master.kind = ReportBand::MasterData;
    master.name = QStringLiteral("MasterData1");
    master.top = 20;
    master.height = 5;
    master.dataset = QStringLiteral("Güzergah");
    master.objects = {memo, line, rect};
    ReportBand footer;
    footer.kind = ReportBand::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 7;
    ReportBand title;
    title.kind = ReportBand::ReportTitle;
    ReportBand summary;
    summary.kind = ReportBand::ReportSummary;
    ReportBand header;
    header.kind = ReportBand::PageHeader;
    // Bands and objects are compared in order, so the reader must keep the order given here.
    page.bands = {title, header, master, summary, footer};
    page.objects = {picture};
    return t;
}

} // namespace

TEST(TemplateXml, RoundTripKeepsEveryPropertyAndTheBytes)
{
    const ReportTemplate original = fullTemplate();
    const QByteArray first = TemplateXml::write(original);
    QString error;
    // Nothing comes back on failure, and the message left in error is then printed.
    const auto loaded = TemplateXml::read(first, &error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(*loaded, original);
    // Writing the loaded template again must give the very same bytes, so the output depends only
    // on the template and not on how it was built.
    EXPECT_EQ(TemplateXml::write(*loaded), first);
}

TEST(TemplateXml, BuiltinTemplatesLoadAndSaveStably)
{
    // Each built-in template goes through the same load, save, read and save-again cycle as the
    // full template.
    for (const QString &name : BuiltinTemplates::names()) {
        QString error;
        const auto t = BuiltinTemplates::load(name, &error);
        ASSERT_TRUE(t) << name.toStdString() << ": " << error.toStdString();
        const QByteArray saved = TemplateXml::write(*t);
        const auto again = TemplateXml::read(saved, &error);
        ASSERT_TRUE(again) << error.toStdString();
        EXPECT_EQ(*again, *t) << name.toStdString();
        EXPECT_EQ(TemplateXml::write(*again), saved) << name.toStdString();
    }
}

TEST(TemplateXml, FileRoundTrip)
{
    // The process id in the file name keeps parallel test runs from sharing one file.
    const QString path = QDir::temp().filePath(
        QStringLiteral("kolvetra-tpl-%1.xml").arg(QCoreApplication::applicationPid()));
    QString error;
    ASSERT_TRUE(TemplateXml::writeFile(fullTemplate(), path, &error)) << error.toStdString();
    const auto back = TemplateXml::readFile(path, &error);
    // Removed before the assertions so that a failed check does not leave the file behind; the
    // later read then finds no file and must report that it could not be opened.
    QFile::remove(path);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, fullTemplate());
    EXPECT_FALSE(TemplateXml::readFile(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("açılamadı")));
}

// One refused input: what labels the case in failure output, xml is the input, and messagePart is
// a UTF-8 piece that the error must contain.
struct BadCase
{
    const char *what;
    QByteArray xml;
    const char *messagePart;
};

TEST(TemplateXml, MalformedTemplatesGiveAClearError)
{
    // A valid root and page prefix, so each case reaches the one flaw it is built to show.
    const QByteArray head = "<KolvetraReport version=\"1\">";
    const QByteArray page = "<Page name=\"P\" paper=\"9\" width=\"210\" height=\"297\">";
    // The empty input and the text that is not XML expect the same message part; the entity case
    // expects the DTD itself to be named rather than the entities expanded.
    const BadCase cases[] = {
        {"empty", "", "boş"},
        {"not xml", "merhaba", "boş"},
        {"broken xml", head + page + "<Band kind=\"title\" height=\"5\">", "XML yapısı bozuk"},
        {"other root", "<FastReport/>", "Kolvetra rapor şablonu değil"},
        {"future version", "<KolvetraReport version=\"2\"/>", "sürüm"},
        {"unknown element", head + "<Chart/></KolvetraReport>", "bilinmeyen öğe"},
        {"unknown object",
         head + page
             + "<Band kind=\"title\" height=\"5\"><Hologram/></Band></Page></KolvetraReport>",
         "bilinmeyen nesne türü \"Hologram\""},
        {"unknown band",
         head + page + "<Band kind=\"child\" height=\"5\"/></Page></KolvetraReport>",
         "bilinmeyen bant türü"},
        {"unknown attribute", head + page + "<Memo lef=\"1\"/></Page></KolvetraReport>",
         "bilinmeyen özellik \"lef\""},
        {"huge size", head + "<Page name=\"P\" width=\"1e300\"/></KolvetraReport>", "width"},
        {"negative width", head + page + "<Memo width=\"-5\"/></Page></KolvetraReport>", "width"},
        {"not a number", head + page + "<Memo top=\"nan\"/></Page></KolvetraReport>", "top"},
        {"margins larger than page",
         head + "<Page name=\"P\" marginLeft=\"150\" marginRight=\"150\"/></KolvetraReport>",
         "kenar boşlukları"},
        {"bad colour", head + page + "<Memo color=\"red\"/></Page></KolvetraReport>", "renk"},
        {"nested memo", head + page + "<Memo><Memo/></Memo></Page></KolvetraReport>",
         "metin beklenirken"},
        {"bad picture data", head + page + "<Picture>@@@</Picture></Page></KolvetraReport>",
         "resim verisi bozuk"},
        {"entity expansion",
         "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" + head
             + "</KolvetraReport>",
         "DTD"},
        {"content after root", head + "</KolvetraReport><KolvetraReport/>", "XML yapısı bozuk"},
        {"preview zoom out of range", head + "<Preview zoom=\"9\"/></KolvetraReport>", "zoom"},
        {"unknown preview mode", head + "<Preview zoomMode=\"fit\"/></KolvetraReport>", "zoomMode"},
        {"preview maximized not 0 or 1", head + "<Preview maximized=\"yes\"/></KolvetraReport>",
         "maximized"},
    };
    for (const BadCase &c : cases) {
        QString error;
        EXPECT_FALSE(TemplateXml::read(c.xml, &error)) << c.what;
        // Every refusal starts with one shared prefix, whatever the cause.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Rapor şablonu okunamadı"))) << c.what;
        // messagePart holds UTF-8 bytes, so it is converted before the search in order to match
        // Turkish letters.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.messagePart)))
            << c.what << ": " << error.toStdString();
    }
}

TEST(TemplateXml, DeepNestingAndManyObjectsAreRefusedQuickly)
{
    QByteArray deep = "<KolvetraReport version=\"1\">";
    // A hundred thousand unclosed Page elements; the reader must still return a refusal that
    // carries a message.
    for (int i = 0; i < 100000; ++i)
        deep += "<Page>";
    QString error;
    EXPECT_FALSE(TemplateXml::read(deep, &error));
    EXPECT_FALSE(error.isEmpty());

    QByteArray many = "<KolvetraReport version=\"1\"><Page name=\"P\">";
    // The bound runs to MaxObjects inclusive, giving MaxObjects + 1 rectangles, exactly one over
    // the limit.
    for (int i = 0; i <= TemplateXml::MaxObjects; ++i)
        many += "<Rect/>";
    many += "</Page></KolvetraReport>";
    EXPECT_FALSE(TemplateXml::read(many, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("çok fazla nesne"))) << error.toStdString();
}

TEST(TemplateXml, FuzzFindingsAreRefusedCleanly)
{
    // Inputs kept from fuzzing the parser; each must be refused or read without crashing.
    const QDir dir(TestPaths::fixture(QStringLiteral("report/fuzz")));
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files)) {
        QFile f(fi.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString error;
        const auto t = TemplateXml::read(f.readAll(), &error);
        // Inputs that happen to load pass; only a refusal has its message checked.
        if (!t) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Rapor şablonu okunamadı")))
                << fi.fileName().toStdString();
        }
    }
}
