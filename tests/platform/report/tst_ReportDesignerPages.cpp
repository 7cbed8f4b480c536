// The designer's page setup, several pages, pictures from files, styles, frames by side,
// add-on objects and its modal entry.
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/RowListDataset.h"
#include "platform/report/TemplateXml.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Round-trips a template through TemplateXml write and read, so each test checks what survives
// saving rather than the designer's in-memory copy. A failed read is recorded as a non-fatal
// failure and an empty template is returned, so the calling test goes on to fail its own checks
// instead of stopping here.
ReportTemplate reloaded(const ReportTemplate &t)
{
    QString error;
    const auto back = TemplateXml::read(TemplateXml::write(t), &error);
    EXPECT_TRUE(back) << error.toStdString();
    return back.value_or(ReportTemplate());
}

// Finds the designer's first child widget of type W whose accessible name matches. When none
// matches it records a failure and returns nullptr, so callers must check the result before using
// it.
template <typename W> W *labelled(ReportDesigner &designer, const QString &name)
{
    for (W *w : designer.findChildren<W *>())
        if (w->accessibleName() == name)
            return w;
    ADD_FAILURE() << "no editor " << name.toStdString();
    return nullptr;
}

} // namespace

// Paper given by number ignores the width and height passed in, while PaperCustom uses them and
// orientation decides which side is the width. For example, 100 x 60 gives a 60 mm wide page in
// Portrait and a 100 mm wide page in Landscape.
TEST(ReportDesignerPages, PageSetupByPaperNameOrCustomSize)
{
    ReportDesigner designer{ReportTemplate()};
    const struct
    {
        int paper;
        double width, height;
        ReportPage::Orientation orientation;
        QSizeF expected;
    } cases[] = {
        {11, 0, 0, ReportPage::Landscape, {210, 148}}, // A5 by name
        {8, 1, 1, ReportPage::Portrait, {297, 420}},   // A3: the size given is ignored
        {ReportPage::PaperCustom, 100, 60, ReportPage::Portrait, {60, 100}},
        {ReportPage::PaperCustom, 100, 60, ReportPage::Landscape, {100, 60}},
    };
    for (const auto &c : cases) {
        ReportDesigner::PageSetup s;
        s.paperSize = c.paper;
        s.paperWidth = c.width;
        s.paperHeight = c.height;
        s.orientation = c.orientation;
        s.marginLeft = 5;
        s.marginTop = 6;
        s.marginRight = 7;
        s.marginBottom = 8;
        QString error;
        ASSERT_TRUE(designer.setPageSetup(s, &error)) << error.toStdString();
        // Index 1 is the page behind the designer's first tab, because tab 0 maps to currentPage()
        // 1 in the pages test below.
        const ReportPage page = reloaded(designer.reportTemplate()).pages.at(1);
        EXPECT_EQ(page.paperSize, c.paper);
        EXPECT_EQ(QSizeF(page.pageWidth(), page.pageHeight()), c.expected);
        EXPECT_EQ(
            QList<double>({page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}),
            QList<double>({5, 6, 7, 8}));
    }
    // Margins wider than the page are refused with a message, and nothing changes.
    const int steps = designer.undoStack()->count();
    ReportDesigner::PageSetup wide = designer.pageSetup();
    wide.marginLeft = 60;
    wide.marginRight = 60;
    QString error;
    EXPECT_FALSE(designer.setPageSetup(wide, &error));
    EXPECT_EQ(error, QStringLiteral("Kenar boşlukları sayfada yazdırılacak yer bırakmıyor."));
    // A refused setup must not push an undo step, so the count stays as it was before the call.
    EXPECT_EQ(designer.undoStack()->count(), steps);
    // Each setup is one step: undo goes back to the one before.
    designer.undoStack()->undo();
    EXPECT_EQ(designer.reportTemplate().pages.at(1).orientation, ReportPage::Portrait);
    EXPECT_EQ(designer.reportTemplate().pages.at(1).pageWidth(), 60);
}

TEST(ReportDesignerPages, SeveralPagesAreAddedShownAndDeleted)
{
    ReportDesigner designer{ReportTemplate()};
    // The designer is expected to own a single QTabBar with one tab per report page.
    auto *tabs = designer.findChild<QTabBar *>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->accessibleName(), QStringLiteral("Sayfalar"));
    EXPECT_EQ(tabs->count(), 1);
    ReportDesigner::PageSetup landscape = designer.pageSetup();
    landscape.orientation = ReportPage::Landscape;
    ASSERT_TRUE(designer.setPageSetup(landscape));

    // The new page becomes current, so currentPage() turns to 2 and later additions land on it.
    designer.addPage();
    EXPECT_EQ(designer.currentPage(), 2);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Page2"));
    // The new page takes the current one's paper; objects go to the page shown.
    EXPECT_EQ(designer.reportTemplate().pages.at(2).orientation, ReportPage::Landscape);
    designer.addObject(ReportObject::Memo);
    EXPECT_EQ(designer.reportTemplate().pages.at(2).objects.size(), 1);
    EXPECT_TRUE(designer.reportTemplate().pages.at(1).objects.isEmpty());

    // Changing the tab index by code emits the same currentChanged signal a user's click would, so
    // the designer's current page follows it.
    tabs->setCurrentIndex(0); // the user picks the first page's tab
    EXPECT_EQ(designer.currentPage(), 1);
    designer.addObject(ReportObject::Rectangle);
    EXPECT_EQ(designer.reportTemplate().pages.at(1).objects.size(), 1);

    const ReportTemplate t = reloaded(designer.reportTemplate());
    // Compares the whole template after a save and load, which covers both pages, their paper and
    // the objects on each.
    EXPECT_EQ(t, designer.reportTemplate());

    // This removes the current page, page 1, so the page that was named Page2 moves to index 1.
    designer.deletePage();
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(designer.reportTemplate().pages.at(1).name, QStringLiteral("Page2"));
    // Only one report page is left, so the call does nothing and the template keeps its two
    // entries.
    designer.deletePage(); // the last report page stays
    EXPECT_EQ(designer.reportTemplate().pages.size(), 2);
    // Undo brings back the page removed by the first deletePage, and with it the second tab.
    designer.undoStack()->undo();
    EXPECT_EQ(tabs->count(), 2);
}

TEST(ReportDesignerPages, PictureFromFileIsKeptInTheTemplate)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    // An 8 x 4 red image is written as a real PNG, and its raw bytes are read back to compare with
    // what the template stores.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    ReportDesigner designer{ReportTemplate()};
    QString error;
    // loadPicture needs a selected picture object first, and addObject below selects the object it
    // adds.
    EXPECT_FALSE(designer.loadPicture(png, &error)); // nothing selected
    EXPECT_EQ(error, QStringLiteral("Önce bir resim nesnesi seçin."));
    designer.addObject(ReportObject::Picture);
    ASSERT_TRUE(designer.loadPicture(png, &error)) << error.toStdString();
    const ReportTemplate t = reloaded(designer.reportTemplate());
    // The template keeps the file's bytes unchanged, and picture() decodes them, so the first
    // pixel comes back red.
    EXPECT_EQ(t.findObject(QStringLiteral("Picture1"))->pictureData, bytes);
    EXPECT_EQ(t.findObject(QStringLiteral("Picture1"))->picture().pixelColor(0, 0),
              QColor(Qt::red));

    const QString text = dir.filePath(QStringLiteral("not.png"));
    QFile bad(text);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("resim değil");
    bad.close();
    // A file that is not an image and a path that does not exist each fail with their own message
    // prefix.
    EXPECT_FALSE(designer.loadPicture(text, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Dosya tanınan bir resim değil")));
    EXPECT_FALSE(designer.loadPicture(dir.filePath(QStringLiteral("yok.png")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Resim dosyası okunamadı")));
    // Neither failed load touches the object, which still holds the PNG bytes from the load that
    // succeeded.
    EXPECT_EQ(designer.reportTemplate().findObject(QStringLiteral("Picture1"))->pictureData, bytes);
}

TEST(ReportDesignerPages, StylesAndFramesBySide)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addObject(ReportObject::Memo);
    // Sets a frame on the selected memo with only the left and bottom sides drawn, 2.5 wide,
    // dashed and red.
    designer.setFrame(ReportFrame::Left | ReportFrame::Bottom, 2.5, ReportFrame::Dash,
                      QColor(Qt::red));
    const ReportObject *memo = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->frame.sides, ReportFrame::Left | ReportFrame::Bottom);
    // The panel shows the sides; ticking one more keeps the others, width and line.
    QCheckBox *top = nullptr;
    // The side checkboxes are found by their visible text. If several match, the last one found is
    // kept.
    for (QCheckBox *c : designer.findChildren<QCheckBox *>())
        if (c->text() == QStringLiteral("Üst"))
            top = c;
    ASSERT_TRUE(top);
    // click() toggles the box and emits its signals the way a user's click would, so the designer
    // updates the frame.
    top->click();
    memo = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    EXPECT_EQ(memo->frame.sides, ReportFrame::Left | ReportFrame::Top | ReportFrame::Bottom);
    EXPECT_EQ(memo->frame.width, 2.5);
    EXPECT_EQ(memo->frame.style, ReportFrame::Dash);
    EXPECT_EQ(memo->frame.color, QColor(Qt::red));

    QString error;
    // Saving a style under a name captures the selected object's current frame and links the
    // object to that style by name. A name already in use is refused with a message, and so is a
    // name made only of spaces.
    ASSERT_TRUE(designer.addStyle(QStringLiteral("Kırmızı kesik"), &error)) << error.toStdString();
    EXPECT_FALSE(designer.addStyle(QStringLiteral("Kırmızı kesik"), &error));
    EXPECT_EQ(error, QStringLiteral("\"Kırmızı kesik\" adında bir stil zaten var."));
    EXPECT_FALSE(designer.addStyle(QStringLiteral("  "), &error));
    const ReportTemplate t = reloaded(designer.reportTemplate());
    ASSERT_TRUE(t.findStyle(QStringLiteral("Kırmızı kesik")));
    EXPECT_EQ(t.findStyle(QStringLiteral("Kırmızı kesik"))->frame, memo->frame);
    EXPECT_EQ(t.findObject(QStringLiteral("Memo1"))->style, QStringLiteral("Kırmızı kesik"));
    // The dashed line style is written to the XML as the attribute value dash.
    EXPECT_TRUE(TemplateXml::write(t).contains("frameStyle=\"dash\""));
}

TEST(ReportDesignerPages, AddOnObjectsAreAddedAndEdited)
{
    ReportTemplate start;
    // One dataset is declared before the designer opens, so a chart added later takes it as its
    // own dataset.
    start.datasets << QStringLiteral("Kolvetra");
    ReportDesigner designer{start};
    for (auto kind : {ReportObject::Barcode, ReportObject::CheckBox, ReportObject::Gradient,
                      ReportObject::RichText, ReportObject::Chart, ReportObject::CrossTab})
        designer.addObject(kind);
    const ReportTemplate t = reloaded(designer.reportTemplate());
    EXPECT_EQ(t, designer.reportTemplate());
    EXPECT_EQ(t.findObject(QStringLiteral("Chart1"))->dataset, QStringLiteral("Kolvetra"));

    // The panel sets a chart's type and fields (the chart is selected, being the last but one).
    designer.select({1, -1, 4});
    auto *type = labelled<QComboBox>(designer, QStringLiteral("Nesne türü"));
    auto *category = labelled<QLineEdit>(designer, QStringLiteral("Satır / kategori alanı"));
    auto *value = labelled<QLineEdit>(designer, QStringLiteral("Değer alanı"));
    ASSERT_TRUE(type && category && value);
    EXPECT_TRUE(type->isEnabled());
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the test emits it to reach the designer's handler.
    type->setCurrentIndex(type->findText(QStringLiteral("pie")));
    emit type->activated(type->currentIndex());
    // setText does not emit editingFinished, so each line edit's commit is signalled by hand.
    category->setText(QStringLiteral("Bolge"));
    emit category->editingFinished();
    value->setText(QStringLiteral("Tutar"));
    emit value->editingFinished();
    const ReportObject *chart = designer.reportTemplate().findObject(QStringLiteral("Chart1"));
    EXPECT_EQ(chart->chartType, QStringLiteral("pie"));
    EXPECT_EQ(chart->categoryField, QStringLiteral("Bolge"));
    EXPECT_EQ(chart->valueField, QStringLiteral("Tutar"));
}

TEST(ReportDesignerPages, ModalEntryReturnsWhenTheUserCloses)
{
    ReportDesigner designer{ReportTemplate()};
    bool shownModal = false;
    // A zero-delay timer fires only once execModal's event loop is running. That lets the callback
    // check modality from inside the run and then close the window to end it.
    QTimer::singleShot(0, &designer, [&] {
        shownModal = designer.isVisible() && designer.isModal();
        designer.addObject(ReportObject::Memo);
        designer.close();
    });
    // Blocks until the designer is closed. The template stays readable afterwards and holds the
    // memo added during the run.
    designer.execModal();
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(designer.isVisible());
    // The state at closing is what the caller keeps.
    EXPECT_TRUE(designer.reportTemplate().findObject(QStringLiteral("Memo1")));
}

TEST(ReportDesignerPages, TheKeyboardAndTheCloseCommandEndTheModalRun)
{
    // Without a title bar (no window manager, a keyboard-only user) the designer is still
    // closed from inside: by its "Kapat" command and by Ctrl+W.
    for (bool klavye : {true, false}) {
        ReportDesigner designer{ReportTemplate()};
        QTimer::singleShot(0, &designer, [&] {
            // The key press needs an active window with focus on the view, so the test waits for
            // activation before sending the keys.
            designer.activateWindow();
            if (klavye) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
                auto *view = designer.findChild<QGraphicsView *>();
                ASSERT_TRUE(view);
                view->setFocus();
                QTest::keyClick(view, Qt::Key_W, Qt::ControlModifier);
            } else {
                // The action is looked up by its object name, Kapat.
                QAction *kapat = designer.findChild<QAction *>(QStringLiteral("Kapat"));
                ASSERT_NE(kapat, nullptr);
                kapat->trigger();
            }
        });
        // A run the command did not end is ended from here, so that the test fails, not hangs.
        bool kapatilmadi = false;
        // This fallback runs after 10 seconds only if the run is still going. It records that the
        // window was still visible and closes it, so a command that failed to close the window
        // gives a failed expectation instead of a hung test.
        QTimer::singleShot(10000, &designer, [&] {
            kapatilmadi = designer.isVisible();
            designer.close();
        });
        designer.execModal();
        EXPECT_FALSE(kapatilmadi) << (klavye ? "Ctrl+W" : "Kapat") << " did not close it";
        EXPECT_FALSE(designer.isVisible());
    }
}

TEST(ReportDesignerPages, EditorsHaveAccessibleNames)
{
    ReportDesigner designer{ReportTemplate()};
    // Each listed name must belong to at least one child widget. Names are compared after UTF-8
    // decoding because they contain Turkish letters.
    for (const char *name : {"Çerçeve kalınlığı", "Çerçeve çizgisi", "Nesne türü",
                             "Nesne veri kümesi", "Sütun alanı", "Değer alanı", "Tasarım alanı"}) {
        bool found = false;
        for (QWidget *w : designer.findChildren<QWidget *>())
            found = found || w->accessibleName() == QString::fromUtf8(name);
        EXPECT_TRUE(found) << name;
    }
}

// Page columns: master data rows fill the first column, then the next, then a new page; the
// summary spans the page below the longest column. The designer's page setup sets them.
TEST(ReportDesignerPages, MasterDataFillsThePageColumns)
{
    ReportDesigner designer{ReportTemplate()};
    ReportDesigner::PageSetup setup = designer.pageSetup();
    setup.paperSize = ReportPage::PaperCustom;
    setup.paperWidth = 100;
    setup.paperHeight = 70;
    // A custom 100 x 70 page in Landscape is 100 wide and 70 high. With the 10 mm margins seen in
    // the positions below, a column holds rows at 10, 20, 30, 40 and 50, five rows of 10 mm each.
    // Two columns split the printable 80 mm width into 40 mm each, so the second column starts at
    // 10 + 40 = 50.
    setup.orientation = ReportPage::Landscape; // 100 x 70: five 10 mm rows a column
    setup.columns = 2;
    ASSERT_TRUE(designer.setPageSetup(setup));
    ReportTemplate t = reloaded(designer.reportTemplate());
    EXPECT_EQ(t.pages.at(1).columns, 2);
    ReportBand rows;
    rows.kind = ReportBand::MasterData;
    rows.name = QStringLiteral("Satirlar");
    rows.dataset = QStringLiteral("D");
    rows.height = 10;
    ReportObject cell;
    cell.name = QStringLiteral("hucre");
    cell.width = 30;
    cell.height = 10;
    // Prints field n of dataset D, so with the object name in front, each cell's map key becomes
    // hucre followed by the row number.
    cell.text = QStringLiteral("[D.\"n\"]");
    rows.objects << cell;
    ReportBand summary;
    summary.kind = ReportBand::ReportSummary;
    summary.name = QStringLiteral("Ozet");
    summary.height = 10;
    ReportObject total = cell;
    total.name = QStringLiteral("toplam");
    // Counts the rows printed by the band named Satirlar. All 12 rows are counted, so the key
    // becomes toplam12.
    total.text = QStringLiteral("[COUNT(Satirlar)]");
    summary.objects << total;
    // Replaces the page's bands with only these two, after the page setup has been applied and
    // reloaded.
    t.pages[1].bands = {rows, summary};
    QList<QVariantList> data;
    // Twelve rows fill both five-row columns of page 1 and put rows 11 and 12 on page 2.
    for (int i = 1; i <= 12; ++i)
        data << QVariantList{i};
    RowListDataset ds({QStringLiteral("n")}, data);
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataset(QStringLiteral("D"), &ds);
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    const PreparedReport &r = engine.prepared();
    ASSERT_EQ(r.pages.size(), 2);
    // The page index is folded into x as p * 1000 so one point tells page and place. For example,
    // 1010 means page 2 at x 10.
    QMap<QString, QPointF> at; // text -> page * 1000 + position
    for (int p = 0; p < r.pages.size(); ++p)
        for (const PreparedItem &item : r.pages.at(p).items)
            at[item.objectName + item.text] = QPointF(p * 1000 + item.rect.left(), item.rect.top());
    EXPECT_EQ(at.value(QStringLiteral("hucre1")), QPointF(10, 10));
    EXPECT_EQ(at.value(QStringLiteral("hucre5")), QPointF(10, 50));
    EXPECT_EQ(at.value(QStringLiteral("hucre6")), QPointF(50, 10)); // second column: 10 + 40
    EXPECT_EQ(at.value(QStringLiteral("hucre10")), QPointF(50, 50));
    EXPECT_EQ(at.value(QStringLiteral("hucre11")), QPointF(1010, 10));
    EXPECT_EQ(at.value(QStringLiteral("hucre12")), QPointF(1010, 20));
    // The summary sits below the longest column on page 2. Row 12 ends at 30, so the summary
    // starts at 30, back at the left margin.
    EXPECT_EQ(at.value(QStringLiteral("toplam12")), QPointF(1010, 30));
}

// Each frame side keeps its own width and colour through the template and onto the page.
TEST(ReportDesignerPages, FrameSidesHaveTheirOwnWidthAndColour)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addObject(ReportObject::Rectangle);
    // All four sides get the same width 1 and black colour first. The two setFrameSide calls then
    // override single sides.
    designer.setFrame(ReportFrame::All, 1, ReportFrame::Solid, QColor(Qt::black));
    designer.setFrameSide(ReportFrame::Bottom, 12, QColor(Qt::red));
    // A width of -1 keeps the side's current width of 1 and changes only its colour to blue.
    designer.setFrameSide(ReportFrame::Left, -1, QColor(Qt::blue));
    const ReportTemplate t = reloaded(designer.reportTemplate());
    EXPECT_EQ(t, designer.reportTemplate());
    const ReportFrame &f = t.findObject(QStringLiteral("Shape1"))->frame;
    // By the calls above, index 3 is the bottom side and index 0 the left. Index 1 was not
    // overridden, so it keeps the common black.
    EXPECT_EQ(f.widthOf(3), 12);
    EXPECT_EQ(f.colorOf(3), QColor(Qt::red));
    EXPECT_EQ(f.widthOf(0), 1);
    EXPECT_EQ(f.colorOf(0), QColor(Qt::blue));
    EXPECT_EQ(f.colorOf(1), QColor(Qt::black));
    // Per-side lists have four entries, and a dash marks a side that uses the frame's common value
    // instead of its own.
    EXPECT_TRUE(TemplateXml::write(t).contains("frameWidths=\"- - - 12\""));
    EXPECT_TRUE(TemplateXml::write(t).contains("frameColors=\"#0000ff - - #ff0000\""));

    // Drawn: the thick red bottom edge, the thin blue left one (30 x 5 mm at 10 mm margins).
    ReportEngine engine;
    engine.setTemplate(t);
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    // 254 dpi is 10 px per mm. The 30 x 5 mm shape at 10 mm margins covers x 100 to 400 and y 100
    // to 150 in pixels.
    const QImage page = PageRenderer::toImage(engine.prepared().pages.at(0), 254); // 10 px/mm
    EXPECT_EQ(page.pixelColor(250, 150), QColor(Qt::red));   // bottom edge, 15 mm down
    // Width 12 is measured at 96 dpi, 12 / 96 inch or about 3.2 mm, so the bottom stroke spans
    // about 30 px here and y 146 still falls in it.
    EXPECT_EQ(page.pixelColor(250, 146), QColor(Qt::red));   // 12 px wide at 96 dpi: 3 mm
    EXPECT_EQ(page.pixelColor(250, 125), QColor(Qt::white)); // inside
    EXPECT_EQ(page.pixelColor(100, 125), QColor(Qt::blue));  // left edge
}
