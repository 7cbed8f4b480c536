// The designer: defaults for an empty template, editing steps with snapping and undo,
// binding a band to a dataset and its fields, dragging with the mouse, and saving what
// was designed without losing any property.
#include "platform/report/BuiltinTemplates.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/RowListDataset.h"
#include "platform/report/TemplateXml.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

TEST(ReportDesigner, EmptyTemplateGetsTheDefaults)
{
    ReportDesigner designer{ReportTemplate()};
    const ReportTemplate &t = designer.reportTemplate();
    ASSERT_EQ(t.pages.size(), 2);
    EXPECT_EQ(t.pages[0].name, QStringLiteral("Data"));
    EXPECT_TRUE(t.pages[0].dataPage);
    const ReportPage &page = t.pages[1];
    EXPECT_EQ(page.name, QStringLiteral("Page1"));
    EXPECT_EQ(page.paperSize, ReportPage::PaperA4);
    EXPECT_EQ(page.orientation, ReportPage::Portrait);
    EXPECT_EQ(QSizeF(page.pageWidth(), page.pageHeight()), QSizeF(210, 297));
    EXPECT_EQ(QList<double>({page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}),
              QList<double>({10, 10, 10, 10}));
    designer.addObject(ReportObject::Memo);
    const ReportObject *memo = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->font.family, QStringLiteral("Arial"));
    EXPECT_EQ(memo->font.pixelSize, 13);
}

// Bands are added as MasterData, PageHeader, PageFooter, but the expected list puts the header
// first and the footer last, so the designer orders page bands by kind rather than by when they
// were added.
TEST(ReportDesigner, StepsSnapToMillimetresAndUndo)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addBand(ReportBand::MasterData);
    designer.addBand(ReportBand::PageHeader);
    designer.addBand(ReportBand::PageFooter);
    QList<ReportBand::Kind> kinds;
    for (const ReportBand &b : designer.reportTemplate().pages[1].bands)
        kinds << b.kind;
    EXPECT_EQ(kinds, (QList<ReportBand::Kind>{ReportBand::PageHeader, ReportBand::MasterData,
                                              ReportBand::PageFooter}));

    // The triple picks page 1 and its band at index 1, which after the ordering above is the
    // MasterData band, with -1 for no object; the memo added next is placed in that band.
    designer.select({1, 1, -1});
    designer.addObject(ReportObject::Memo);
    // The position is rounded to whole millimetres: 3.4 becomes 3 and 2.6 becomes 3, giving (3,
    // 3).
    designer.moveSelected(3.4, 2.6);
    const ReportObject *memo = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    ASSERT_TRUE(memo);
    EXPECT_EQ(QPointF(memo->left, memo->top), QPointF(3, 3));
    // The size is rounded the same way: 40.7 x 6.2 becomes 41 x 6.
    designer.resizeSelected(40.7, 6.2);
    memo = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    EXPECT_EQ(QSizeF(memo->width, memo->height), QSizeF(41, 6));
    designer.setMemoText(QStringLiteral("Toplam [Page#]"));

    // A copy of the whole template after the three edits; comparing against it after the two redos
    // shows that undo and redo restore every field, not only those checked by hand.
    const ReportTemplate edited = designer.reportTemplate();
    designer.undoStack()->undo(); // text
    designer.undoStack()->undo(); // size
    // After two undos the memo is back to its name as text and the default 30 x 5 mm size, but it
    // keeps the moved position, so moving, resizing and setting text are separate undo steps.
    memo = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    EXPECT_EQ(memo->text, QStringLiteral("Memo1"));
    EXPECT_EQ(QSizeF(memo->width, memo->height), QSizeF(30, 5));
    EXPECT_EQ(QPointF(memo->left, memo->top), QPointF(3, 3));
    designer.undoStack()->redo();
    designer.undoStack()->redo();
    EXPECT_EQ(designer.reportTemplate(), edited);

    // Deleting the selected memo is a single undo step as well, and undoing it brings the memo
    // back under the same name.
    designer.deleteSelected();
    EXPECT_FALSE(designer.reportTemplate().findObject(QStringLiteral("Memo1")));
    designer.undoStack()->undo();
    EXPECT_TRUE(designer.reportTemplate().findObject(QStringLiteral("Memo1")));
}

// A field becomes a memo in the bound band whose text is the bracketed expression [Name."field"],
// where Name is the name the dataset was registered under with setDataset.
TEST(ReportDesigner, MasterDataTakesFieldsOfItsDataset)
{
    const RowListDataset query({QStringLiteral("ad"), QStringLiteral("tutar")}, {});
    ReportDesigner designer{ReportTemplate()};
    designer.setDataset(QStringLiteral("Kolvetra"), &query);
    designer.addBand(ReportBand::MasterData);
    designer.bindDataset(QStringLiteral("Kolvetra"));
    designer.addField(QStringLiteral("ad"));
    // The band is selected again before the second field, and that field is placed to the right of
    // the first without overlapping it, as the last check shows.
    designer.select({1, 0, -1});
    designer.addField(QStringLiteral("tutar"));
    const ReportTemplate &t = designer.reportTemplate();
    const ReportBand &band = t.pages[1].bands[0];
    EXPECT_EQ(band.dataset, QStringLiteral("Kolvetra"));
    // Binding the band also records the dataset's name in the template's own list of datasets.
    EXPECT_TRUE(t.datasets.contains(QStringLiteral("Kolvetra")));
    ASSERT_EQ(band.objects.size(), 2);
    EXPECT_EQ(band.objects[0].text, QStringLiteral("[Kolvetra.\"ad\"]"));
    EXPECT_EQ(band.objects[1].text, QStringLiteral("[Kolvetra.\"tutar\"]"));
    EXPECT_GE(band.objects[1].left, band.objects[0].left + band.objects[0].width);
}

TEST(ReportDesigner, DraggingAnObjectMovesItOnTheGrid)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addObject(ReportObject::Rectangle); // on the page, at the printable area's corner
    // The window is shown and exposed first so that the view has its final size and transform
    // before scene points are mapped to viewport pixels.
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    auto *view = designer.findChild<QGraphicsView *>();
    ASSERT_TRUE(view);
    // Centre of the 30 x 5 mm rectangle at (10 + 15, 10 + 2.5) mm on the page.
    const QPoint from = view->mapFromScene(QPointF(25, 12.5));
    // Scene units are millimetres from the page corner, while the object's left and top count from
    // the printable area; that is why the shape reads (0, 0) before the drag. Moving it by 20.3 x
    // 7.6 mm snaps to (20, 8).
    const QPoint to = view->mapFromScene(QPointF(25 + 20.3, 12.5 + 7.6));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // A move halfway between the two points makes the view see a real drag rather than a press and
    // a release at two separate places.
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    // Pending events are processed so that the drop reaches the template before the template is
    // read.
    QCoreApplication::processEvents();
    const ReportObject *shape = designer.reportTemplate().findObject(QStringLiteral("Shape1"));
    ASSERT_TRUE(shape);
    EXPECT_EQ(QPointF(shape->left, shape->top), QPointF(20, 8));
    // Selection {1, -1, 0} is object 0 lying directly on page 1, outside any band.
    EXPECT_EQ(designer.selection(), (ReportDesigner::Selection{1, -1, 0}));
    // The whole drag is one undo step, and undoing it returns the shape to (0, 0).
    designer.undoStack()->undo();
    shape = designer.reportTemplate().findObject(QStringLiteral("Shape1"));
    EXPECT_EQ(QPointF(shape->left, shape->top), QPointF(0, 0));
}

TEST(ReportDesigner, OpensTheRouteStepsTemplate)
{
    const auto tpl = BuiltinTemplates::load(QStringLiteral("YolPlani"));
    ASSERT_TRUE(tpl);
    const RowListDataset steps(
        {QStringLiteral("Index"), QStringLiteral("Adres"), QStringLiteral("Mesafe")}, {});
    // The designer is opened on the built-in template together with a dataset that has the
    // template's three step columns.
    ReportDesigner designer(*tpl);
    designer.setDataset(QStringLiteral("Güzergah"), &steps);
    designer.resize(1100, 650);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    // Fitting to the width depends on the window size, so it runs only after the resize and after
    // the window is exposed.
    designer.zoomToWidth();
    EXPECT_LT(designer.zoom(), 1.0); // the whole width of the page fits the window
    designer.select({0, 2, -1});     // the master data band, its dataset's columns offered
    // Opening, zooming and selecting leave the template equal to the one that was loaded.
    EXPECT_EQ(designer.reportTemplate(), *tpl);
    const QImage shot = designer.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // KOLVETRA_REPORT_SCREENSHOTS=<folder> keeps the picture for the documentation.
    if (const QString dir = qEnvironmentVariable("KOLVETRA_REPORT_SCREENSHOTS"); !dir.isEmpty())
        shot.save(dir + QStringLiteral("/tasarim.png"));
}

TEST(ReportDesigner, SavesEveryPropertyBack)
{
    QTemporaryDir dir;
    // Every built-in template is saved through the designer and read back from the file; each must
    // compare equal to the original, and its name is streamed so a failing template can be
    // identified.
    for (const QString &name : BuiltinTemplates::names()) {
        const auto original = BuiltinTemplates::load(name);
        ASSERT_TRUE(original);
        ReportDesigner designer(*original);
        const QString path = dir.filePath(name + QStringLiteral(".fr3"));
        // save() writes to the file name set here.
        designer.setFileName(path);
        QString error;
        ASSERT_TRUE(designer.save(&error)) << error.toStdString();
        const auto back = TemplateXml::readFile(path, &error);
        ASSERT_TRUE(back) << error.toStdString();
        EXPECT_EQ(*back, *original) << name.toStdString();
    }
}

namespace {

// Returns the first tool button whose default action has the given text; when there is none it
// records a non-fatal failure and returns null.
QToolButton *toolButton(ReportDesigner &designer, const QString &text)
{
    for (QToolButton *b : designer.findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Returns the first check box with the given label; when there is none it records a non-fatal
// failure and returns null.
QCheckBox *checkBox(ReportDesigner &designer, const QString &text)
{
    for (QCheckBox *c : designer.findChildren<QCheckBox *>())
        if (c->text() == text)
            return c;
    ADD_FAILURE() << "no check box " << text.toStdString();
    return nullptr;
}

} // namespace

// A person's session with mouse and keyboard only: add a memo from the tool bar, drag it on
// the zoomed surface, nudge and stretch it with the arrow keys, undo, copy and paste, edit
// its text and look in the panel, and save; the saved file opens to the same template.
TEST(ReportDesigner, MouseAndKeyboardSession)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tasarim.xml"));
    ReportDesigner designer{ReportTemplate()};
    designer.setFileName(path);
    designer.show();
    designer.activateWindow();
    // The window must be active so that key clicks reach the widget that has focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
    auto *view = designer.findChild<QGraphicsView *>();
    ASSERT_TRUE(view);
    // Returns a copy of the named object, so the value stays valid after later edits replace the
    // template; a missing object records a failure and yields a default ReportObject.
    auto memo = [&](const QString &name) {
        const ReportObject *o = designer.reportTemplate().findObject(name);
        EXPECT_TRUE(o) << name.toStdString();
        return o ? *o : ReportObject();
    };

    // The tool button with this text adds a memo, named Memo1, whose text is its name.
    QTest::mouseClick(toolButton(designer, QStringLiteral("Metin")), Qt::LeftButton);
    EXPECT_EQ(memo(QStringLiteral("Memo1")).text, QStringLiteral("Memo1"));

    view->setFocus();
    // Ctrl+Plus zooms one step, from 1.0 to 1.25.
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(designer.zoom(), 1.25);
    // The 30 x 5 mm memo sits at the printable area's corner, (10, 10) mm on the page.
    const QPoint from = view->mapFromScene(QPointF(25, 12.5));
    // At zoom 1.25 the same drag in scene millimetres snaps to the same (20, 8) as at zoom 1,
    // because the points are mapped through the view's current transform.
    const QPoint to = view->mapFromScene(QPointF(25 + 20.3, 12.5 + 7.6));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    EXPECT_EQ(QPointF(memo(QStringLiteral("Memo1")).left, memo(QStringLiteral("Memo1")).top),
              QPointF(20, 8));

    view->setFocus();
    // The Right arrow moves the memo 1 mm (left 20 to 21), and Shift+Down makes it 1 mm taller
    // (height 5 to 6). Each key press is its own step, so two Ctrl+Z presses undo them in reverse
    // order.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(memo(QStringLiteral("Memo1")).left, 21);
    EXPECT_EQ(memo(QStringLiteral("Memo1")).height, 6);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo(QStringLiteral("Memo1")).height, 5);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo(QStringLiteral("Memo1")).left, 20);

    // The pasted copy is named Memo2, keeps the text Memo1, sits 2 mm right of and below the
    // original, (20, 8) to (22, 10), and becomes the selection as object 1 on the page.
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    const ReportObject copy = memo(QStringLiteral("Memo2"));
    EXPECT_EQ(QPointF(copy.left, copy.top), QPointF(22, 10));
    EXPECT_EQ(copy.text, QStringLiteral("Memo1"));
    EXPECT_EQ(designer.selection(), (ReportDesigner::Selection{1, -1, 1}));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_FALSE(designer.reportTemplate().findObject(QStringLiteral("Memo2")));

    // The text and look of the selected memo, through the panel.
    designer.select({1, -1, 0});
    // Selecting all before typing makes the typed characters replace the memo's whole text.
    auto *text = designer.findChild<QPlainTextEdit *>();
    ASSERT_TRUE(text);
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Toplam: [Page#]"));
    // Each click toggles one property: bold, italic, growing with the text, and a frame on all
    // four sides; underline is left off.
    for (const char *box : {"Kalın", "İtalik", "Metinle uzasın", "Çerçeve"})
        QTest::mouseClick(checkBox(designer, QString::fromUtf8(box)), Qt::LeftButton);
    const ReportObject edited = memo(QStringLiteral("Memo1"));
    EXPECT_EQ(edited.text, QStringLiteral("Toplam: [Page#]"));
    EXPECT_TRUE(edited.font.bold);
    EXPECT_TRUE(edited.font.italic);
    EXPECT_FALSE(edited.font.underline);
    EXPECT_TRUE(edited.grow);
    EXPECT_EQ(edited.frame.sides, int(ReportFrame::All));

    // Clicking this button saves to the path set at the start of the session.
    QTest::mouseClick(toolButton(designer, QStringLiteral("Kaydet")), Qt::LeftButton);
    QString error;
    const auto saved = TemplateXml::readFile(path, &error);
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_EQ(*saved, designer.reportTemplate());
    // Opened again and saved untouched, the file stays byte for byte the same.
    ReportDesigner again(*saved);
    const QString path2 = dir.filePath(QStringLiteral("yeniden.xml"));
    again.setFileName(path2);
    ASSERT_TRUE(again.save(&error)) << error.toStdString();
    // The files are compared as raw bytes, not as parsed templates.
    QFile a(path);
    QFile b(path2);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// The property panel does not wipe what it cannot show: frame sides other than all four
// survive an edit of another property.
TEST(ReportDesigner, PanelKeepsPartialFrames)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addObject(ReportObject::Memo);
    // change() applies any edit to the template as one named undo step. Here it sets only the
    // bottom side, a state that the panel's single frame check box cannot show.
    designer.change(QStringLiteral("Çerçeve"), [](ReportTemplate &t) {
        t.findObject(QStringLiteral("Memo1"))->frame.sides = ReportFrame::Bottom;
    });
    // Ticking bold must change the font only and leave the bottom-only frame as it was.
    QTest::mouseClick(checkBox(designer, QStringLiteral("Kalın")), Qt::LeftButton);
    const ReportObject *o = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->font.bold);
    EXPECT_EQ(o->frame.sides, int(ReportFrame::Bottom));
}

// The font family and the colours are typed in the panel; a text that names no colour
// keeps the colour, and an empty fill makes the memo transparent again. One undo step each.
TEST(ReportDesigner, PanelSetsFontFamilyAndColours)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addObject(ReportObject::Memo);
    // Finds a panel line edit by its object name and records a failure if none matches.
    auto edit = [&](const char *name) {
        auto *e = designer.findChild<QLineEdit *>(QString::fromLatin1(name));
        EXPECT_TRUE(e) << name;
        return e;
    };
    // Selects the editor's whole text and replaces it, using Delete when the text is empty; Return
    // then commits the edit.
    auto type = [&](const char *name, const QString &text) {
        QLineEdit *e = edit(name);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    };
    auto memo = [&] { return *designer.reportTemplate().findObject(QStringLiteral("Memo1")); };

    // Each case names a field, the text typed into it, and a check on the memo after the commit.
    struct Case
    {
        const char *field;
        QString text;
        std::function<bool(const ReportObject &)> holds;
    };
    // The order of the cases matters. The third case types a text that names no colour and expects
    // the #c00000 from the second case to stay. The last case empties the fill set by the fourth.
    // "navy" is a named colour that QColor reads as #000080, the same as Qt::darkBlue.
    const Case cases[] = {
        {"yaziTipi", QStringLiteral("DejaVu Serif"),
         [](const ReportObject &o) { return o.font.family == QLatin1String("DejaVu Serif"); }},
        {"yaziRengi", QStringLiteral("#c00000"),
         [](const ReportObject &o) { return o.font.color == QColor(0xc0, 0, 0); }},
        {"yaziRengi", QStringLiteral("renksiz"),
         [](const ReportObject &o) { return o.font.color == QColor(0xc0, 0, 0); }},
        {"dolguRengi", QStringLiteral("#ffff80"),
         [](const ReportObject &o) { return o.fill == QColor(0xff, 0xff, 0x80); }},
        {"cerceveRengi", QStringLiteral("navy"),
         [](const ReportObject &o) { return o.frame.color == QColor(Qt::darkBlue); }},
        {"dolguRengi", QString(), [](const ReportObject &o) { return !o.fill.isValid(); }},
    };
    for (const Case &c : cases) {
        type(c.field, c.text);
        EXPECT_TRUE(c.holds(memo())) << c.field << " " << c.text.toStdString();
    }
    // The refused colour text shows the colour kept.
    EXPECT_EQ(edit("yaziRengi")->text(), QStringLiteral("#c00000"));
    // Undo reverses only the last case, so the fill typed before it comes back.
    designer.findChild<QUndoStack *>()->undo(); // the fill taken off comes back
    EXPECT_EQ(memo().fill, QColor(0xff, 0xff, 0x80));
}

// A named style of the template is chosen for the selected memo from the panel's list.
TEST(ReportDesigner, PanelChoosesANamedStyle)
{
    ReportTemplate t;
    ReportStyle baslik;
    baslik.name = QStringLiteral("Başlık");
    baslik.font.bold = true;
    t.styles = {baslik};
    ReportDesigner designer{t};
    designer.addObject(ReportObject::Memo);
    auto *style = designer.findChild<QComboBox *>(QStringLiteral("stil"));
    ASSERT_TRUE(style);
    // The list has two entries: one for no style, and the template's single style.
    ASSERT_EQ(style->count(), 2);
    style->setFocus();
    // Down picks the style and Up returns to the no-style entry; each change reaches the memo at
    // once.
    QTest::keyClick(style, Qt::Key_Down);
    const ReportObject *o = designer.reportTemplate().findObject(QStringLiteral("Memo1"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->style, QStringLiteral("Başlık"));
    QTest::keyClick(style, Qt::Key_Up);
    EXPECT_TRUE(designer.reportTemplate().findObject(QStringLiteral("Memo1"))->style.isEmpty());
}
