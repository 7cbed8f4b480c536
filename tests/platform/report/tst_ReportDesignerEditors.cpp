// The designer's property panel for each frame side (width, line and colour) and its editor
// of the report's parameters, edited through their widgets as a person does, kept through
// saving and loading, and used by the page and the parameter dialog.
#include "platform/report/FrameSidesEditor.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportParameterDialog.h"
#include "platform/report/ReportParameterEditor.h"
#include "platform/report/TemplateXml.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// Returns the first child of type W whose accessible name matches; when there is none it records a
// non-fatal failure and returns null.
template <typename W> W *editorNamed(QWidget &parent, const QString &name)
{
    for (W *w : parent.findChildren<W *>())
        if (w->accessibleName() == name)
            return w;
    ADD_FAILURE() << "no editor " << name.toStdString();
    return nullptr;
}

// Writes the template to XML in memory and reads it back; if reading fails it records a failure
// and returns an empty template.
ReportTemplate savedAndLoaded(const ReportTemplate &t)
{
    QString error;
    const auto back = TemplateXml::read(TemplateXml::write(t), &error);
    EXPECT_TRUE(back) << error.toStdString();
    return back.value_or(ReportTemplate());
}

// Returns the first push button with the given text, or records a failure and returns null.
QPushButton *pushButton(QWidget &parent, const QString &text)
{
    for (QPushButton *b : parent.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

} // namespace

// Width, line and colour of each side typed into the panel: each edit is one undoable step,
// the template saves and loads them, the panel shows them again, and the page draws them.
TEST(ReportDesignerEditors, FrameSidesAreEditedInThePanel)
{
    ReportDesigner designer{ReportTemplate()};
    designer.addObject(ReportObject::Rectangle);
    // The frame is set to width 1, solid, black on all sides before the step count is taken, so
    // only the four panel edits below are counted.
    designer.setFrame(ReportFrame::All, 1, ReportFrame::Solid, QColor(Qt::black));
    const int steps = designer.undoStack()->count();

    auto *bottomWidth
        = editorNamed<QDoubleSpinBox>(designer, QStringLiteral("Alt kenar kalınlığı"));
    auto *bottomLine = editorNamed<QComboBox>(designer, QStringLiteral("Alt kenar çizgisi"));
    auto *leftColour = editorNamed<QLineEdit>(designer, QStringLiteral("Sol kenar rengi"));
    auto *topLine = editorNamed<QComboBox>(designer, QStringLiteral("Üst kenar çizgisi"));
    ASSERT_TRUE(bottomWidth && bottomLine && leftColour && topLine);
    // A new object's sides follow the frame.
    EXPECT_EQ(bottomWidth->text(), QStringLiteral("Çerçevenin"));
    EXPECT_EQ(bottomLine->currentText(), QStringLiteral("Çerçevenin"));
    EXPECT_TRUE(leftColour->text().isEmpty());

    // Setting a value in code emits neither editingFinished nor activated, so each signal the
    // panel listens to is emitted by hand, as a person's edit would.
    bottomWidth->setValue(12);
    emit bottomWidth->editingFinished();
    bottomLine->setCurrentIndex(bottomLine->findText(QStringLiteral("Kesik")));
    emit bottomLine->activated(bottomLine->currentIndex());
    leftColour->setText(QStringLiteral("#ff0000"));
    emit leftColour->editingFinished();
    topLine->setCurrentIndex(topLine->findText(QStringLiteral("Noktalı")));
    emit topLine->activated(topLine->currentIndex());
    // Four edits make four undo steps.
    EXPECT_EQ(designer.undoStack()->count(), steps + 4);

    const ReportObject *shape = designer.reportTemplate().findObject(QStringLiteral("Shape1"));
    ASSERT_TRUE(shape);
    const ReportFrame &f = shape->frame;
    // As these checks show, index 0 is the left side, 1 the top and 3 the bottom, so 2 is the
    // right side, which falls back to the frame's black.
    EXPECT_EQ(f.widthOf(3), 12);
    EXPECT_EQ(f.styleOf(3), ReportFrame::Dash);
    EXPECT_EQ(f.colorOf(0), QColor(Qt::red));
    EXPECT_EQ(f.styleOf(1), ReportFrame::Dot);
    EXPECT_EQ(f.styleOf(0), ReportFrame::Solid); // the frame's own
    // A side without its own width reports the frame's width, 1.
    EXPECT_EQ(f.widthOf(0), 1);
    EXPECT_EQ(f.colorOf(2), QColor(Qt::black));

    // Saved and loaded, with the lines written only for the sides that have their own.
    const ReportTemplate t = savedAndLoaded(designer.reportTemplate());
    EXPECT_EQ(t, designer.reportTemplate());
    // Each attribute lists the sides in the order left, top, right, bottom, with "-" for a side
    // that follows the frame; for example "- dot - dash" gives a dotted top and a dashed bottom.
    const QByteArray xml = TemplateXml::write(t);
    EXPECT_TRUE(xml.contains("frameStyles=\"- dot - dash\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("frameWidths=\"- - - 12\""));
    EXPECT_TRUE(xml.contains("frameColors=\"#ff0000 - - -\""));

    // The panel shows the loaded frame again.
    ReportDesigner again(t);
    // Selecting object 0 on page 1 fills the panel from the loaded shape.
    again.select({1, -1, 0});
    ASSERT_NE(again.reportTemplate().findObject(QStringLiteral("Shape1")), nullptr);
    auto *loadedWidth = editorNamed<QDoubleSpinBox>(again, QStringLiteral("Alt kenar kalınlığı"));
    auto *loadedLine = editorNamed<QComboBox>(again, QStringLiteral("Alt kenar çizgisi"));
    auto *loadedColour = editorNamed<QLineEdit>(again, QStringLiteral("Sol kenar rengi"));
    ASSERT_TRUE(loadedWidth && loadedLine && loadedColour);
    EXPECT_EQ(loadedWidth->value(), 12);
    EXPECT_EQ(loadedLine->currentText(), QStringLiteral("Kesik"));
    EXPECT_EQ(loadedColour->text(), QStringLiteral("#ff0000"));

    // Drawn: the dashed bottom edge has gaps, the solid right one has none; the HTML export
    // gives each side its own line.
    ReportEngine engine;
    // The engine prepares pages from the saved and loaded template, not from the designer's.
    engine.setTemplate(t);
    QString error;
    ASSERT_TRUE(engine.prepare(&error)) << error.toStdString();
    // At 254 dpi one millimetre is 10 pixels, so the 30 x 5 mm shape at (10, 10) mm spans pixels
    // 100 to 400 across and 100 to 150 down. Row 149 runs along the bottom edge and column 400
    // along the right edge; the ranges stop short of the corners.
    const QImage page = PageRenderer::toImage(engine.prepared().pages.at(0), 254); // 10 px/mm
    int bottomInk = 0, bottomGaps = 0, rightGaps = 0;
    // Along the dashed bottom edge both inked and white pixels are counted; the solid right edge
    // must have no white pixel at all.
    for (int x = 110; x < 390; ++x)
        (page.pixelColor(x, 149) == QColor(Qt::white) ? bottomGaps : bottomInk)++;
    for (int y = 105; y < 145; ++y)
        rightGaps += page.pixelColor(400, y) == QColor(Qt::white);
    EXPECT_GT(bottomInk, 50);
    EXPECT_GT(bottomGaps, 20);
    EXPECT_EQ(rightGaps, 0);
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("a.html"));
    // The HTML export writes each side as its own CSS border: width in px, the line as dashed,
    // dotted or solid, and the colour.
    ASSERT_TRUE(ReportExport::write(engine.prepared(), ReportExport::Format::Html, html, &error));
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("border-bottom:12px dashed #000000")) << text.toStdString();
    EXPECT_TRUE(text.contains("border-top:1px dotted #000000"));
    EXPECT_TRUE(text.contains("border-left:1px solid #ff0000"));

    // Back to the frame's own: the lowest width, the first line, an empty colour.
    bottomWidth->setValue(bottomWidth->minimum());
    // Each widget is set back the way a person would do it, again followed by the signal that
    // commits the edit.
    emit bottomWidth->editingFinished();
    bottomLine->setCurrentIndex(0);
    emit bottomLine->activated(0);
    leftColour->clear();
    emit leftColour->editingFinished();
    const ReportFrame &plain
        = designer.reportTemplate().findObject(QStringLiteral("Shape1"))->frame;
    // -1 in the per-side arrays, and an invalid colour, mark a side that follows the frame again.
    EXPECT_EQ(plain.sideWidths[3], -1);
    EXPECT_EQ(plain.sideStyles[3], -1);
    EXPECT_FALSE(plain.sideColors[0].isValid());
    // A colour text that names no colour keeps the side's colour.
    leftColour->setText(QStringLiteral("#ff0000"));
    emit leftColour->editingFinished();
    // QColor cannot read this text, so the red set just before stays.
    leftColour->setText(QStringLiteral("kırmızımsı"));
    emit leftColour->editingFinished();
    EXPECT_EQ(designer.reportTemplate().findObject(QStringLiteral("Shape1"))->frame.sideColors[0],
              QColor(Qt::red));
}

TEST(ReportDesignerEditors, BadSideLinesInAFileAreRefused)
{
    // An unknown line word, a list of two entries and a list of five entries are each refused, and
    // the error message names the attribute.
    const struct
    {
        const char *value;
    } cases[] = {{"- wavy - -"}, {"dash dash"}, {"dash dash dash dash dash"}};
    for (const auto &c : cases) {
        // The smallest document that reaches the frame attributes: one page holding one rectangle
        // with a left frame.
        const QByteArray xml = QByteArray("<?xml version=\"1.0\"?><KolvetraReport version=\"1\">"
                                          "<Page name=\"P\"><Rect left=\"0\" top=\"0\" "
                                          "width=\"1\" height=\"1\" frame=\"left\" frameStyles=\"")
                               + c.value + "\"/></Page></KolvetraReport>";
        QString error;
        EXPECT_FALSE(TemplateXml::read(xml, &error)) << c.value;
        EXPECT_TRUE(error.contains(QStringLiteral("frameStyles"))) << error.toStdString();
    }
}

// A person adds, names, orders and removes parameters in the editor; the designer keeps
// them in one undoable step, the template saves them, and the parameter dialog asks them.
TEST(ReportDesignerEditors, ParametersAreCreatedAndEdited)
{
    // The editor starts with an empty list of parameters.
    ReportParameterEditor editor({});
    auto *name = editorNamed<QLineEdit>(editor, QStringLiteral("Adı"));
    auto *caption = editorNamed<QLineEdit>(editor, QStringLiteral("Başlık"));
    auto *kind = editorNamed<QComboBox>(editor, QStringLiteral("Türü"));
    auto *value = editorNamed<QLineEdit>(editor, QStringLiteral("Varsayılan"));
    auto *choices = editorNamed<QPlainTextEdit>(editor, QStringLiteral("Seçenekler"));
    auto *list = editorNamed<QListWidget>(editor, QStringLiteral("Parametreler"));
    ASSERT_TRUE(name && caption && kind && value && choices && list);
    // The fields stay disabled until a parameter exists and is selected.
    EXPECT_FALSE(name->isEnabled()); // nothing to edit yet

    // setText does not emit textEdited, so the signal is emitted by hand, as typing would emit it.
    auto type = [](QLineEdit *e, const QString &text) {
        e->setText(text);
        emit e->textEdited(text);
    };
    // Ekle adds a parameter with a generated name and selects it, so the edits that follow apply
    // to it.
    pushButton(editor, QStringLiteral("Ekle"))->click();
    EXPECT_EQ(name->text(), QStringLiteral("Parametre1"));
    type(name, QStringLiteral("Bolge"));
    type(caption, QStringLiteral("Bölge"));
    kind->setCurrentIndex(kind->findText(QStringLiteral("Seçim listesi")));
    emit kind->activated(kind->currentIndex());
    EXPECT_TRUE(choices->isEnabled());
    // The choices text is split into lines, which are trimmed, and empty lines are dropped:
    // "Marmara\n\n Ege \n" gives Marmara and Ege, as the check of the second parameter shows.
    choices->setPlainText(QStringLiteral("Marmara\n\n Ege \n"));
    type(value, QStringLiteral("Ege"));
    pushButton(editor, QStringLiteral("Ekle"))->click();
    type(name, QStringLiteral("Gun"));
    type(caption, QStringLiteral("Gün"));
    kind->setCurrentIndex(kind->findText(QStringLiteral("Tarih")));
    emit kind->activated(kind->currentIndex());
    // Choices can be edited only for a choice list, so they are disabled for a date.
    EXPECT_FALSE(choices->isEnabled());
    type(value, QStringLiteral("2026-03-01"));
    pushButton(editor, QStringLiteral("Ekle"))->click();
    type(name, QStringLiteral("Silinecek"));
    // Sil removes the current parameter, the third one just added, which leaves two.
    pushButton(editor, QStringLiteral("Sil"))->click();
    // "Gun" goes first.
    list->setCurrentRow(1);
    // Choosing a row loads that parameter into the fields.
    EXPECT_EQ(name->text(), QStringLiteral("Gun"));
    // Yukarı moves the current parameter up one row, which puts Gun first.
    pushButton(editor, QStringLiteral("Yukarı"))->click();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Gun"));

    // parameters() returns the parameters in the order of the list.
    const QList<ReportParameter> made = editor.parameters();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.at(0), (ReportParameter{QStringLiteral("Gun"),
                                           QStringLiteral("Gün"),
                                           ReportParameter::Date,
                                           QStringLiteral("2026-03-01"),
                                           {}}));
    EXPECT_EQ(made.at(1), (ReportParameter{QStringLiteral("Bolge"),
                                           QStringLiteral("Bölge"),
                                           ReportParameter::Choice,
                                           QStringLiteral("Ege"),
                                           {QStringLiteral("Marmara"), QStringLiteral("Ege")}}));

    // The designer's toolbar opens the editor; "Tamam" keeps the list in one step.
    ReportDesigner designer{ReportTemplate()};
    // The count taken before the dialog opens lets the test check that the whole edit adds exactly
    // one step.
    const int steps = designer.undoStack()->count();
    // editParameters opens the editor as a modal dialog and blocks until it closes, so the clicks
    // are queued with a zero-delay timer and run inside the dialog's own event loop; Tamam accepts
    // the dialog.
    QTimer::singleShot(0, [&] {
        auto *open = qobject_cast<ReportParameterEditor *>(QApplication::activeModalWidget());
        ASSERT_TRUE(open);
        auto *openName = editorNamed<QLineEdit>(*open, QStringLiteral("Adı"));
        pushButton(*open, QStringLiteral("Ekle"))->click();
        openName->setText(QStringLiteral("Firma"));
        emit openName->textEdited(openName->text());
        pushButton(*open, QStringLiteral("Tamam"))->click();
    });
    designer.editParameters();
    ASSERT_EQ(designer.reportTemplate().parameters.size(), 1);
    EXPECT_EQ(designer.reportTemplate().parameters.at(0).name, QStringLiteral("Firma"));
    EXPECT_EQ(designer.undoStack()->count(), steps + 1);
    designer.undoStack()->undo();
    EXPECT_TRUE(designer.reportTemplate().parameters.isEmpty());

    QString error;
    // setParameters checks the list and, when it refuses, returns false and fills the error.
    ASSERT_TRUE(designer.setParameters(made, &error)) << error.toStdString();
    const ReportTemplate t = savedAndLoaded(designer.reportTemplate());
    EXPECT_EQ(t.parameters, made);
    // The dialog shows the choice list with its default selected, and it reads the date default in
    // yyyy-MM-dd form into a QDate.
    ReportParameterDialog dialog(t.parameters);
    EXPECT_EQ(editorNamed<QComboBox>(dialog, QStringLiteral("Bölge"))->currentText(),
              QStringLiteral("Ege"));
    EXPECT_EQ(dialog.values().value(QStringLiteral("Gun")).toDate(), QDate(2026, 3, 1));
}

TEST(ReportDesignerEditors, UnusableParametersAreRefused)
{
    // Builds a parameter with an empty caption from UTF-8 text and an optional list of choices.
    auto parameter = [](const char *name, ReportParameter::Kind kind, const char *value,
                        QStringList choices = {}) {
        return ReportParameter{QString::fromUtf8(name), QString(), kind, QString::fromUtf8(value),
                               choices};
    };
    // Each case pairs a list of parameters with a fragment that the error message must contain.
    const struct
    {
        const char *what;
        QList<ReportParameter> parameters;
        const char *message;
    } cases[] = {
        {"no name", {parameter("", ReportParameter::Text, "")}, "bir adı olmalı"},
        {"doubled",
         {parameter("A", ReportParameter::Text, ""), parameter("A", ReportParameter::Number, "")},
         "birden çok"},
        {"bracket", {parameter("A]", ReportParameter::Text, "")}, "parametre adı olamaz"},
        {"padded", {parameter(" A", ReportParameter::Text, "")}, "parametre adı olamaz"},
        {"number", {parameter("N", ReportParameter::Number, "12,5")}, "bir sayı"},
        {"date", {parameter("D", ReportParameter::Date, "01.03.2026")}, "yyyy-aa-gg"},
        {"no choices", {parameter("C", ReportParameter::Choice, "")}, "en az bir seçeneği"},
        {"separator in a choice",
         {parameter("C", ReportParameter::Choice, "", {QStringLiteral("a;b")})},
         "noktalı virgül"},
        {"default not offered",
         {parameter("C", ReportParameter::Choice, "c", {QStringLiteral("a")})},
         "seçeneklerden biri"},
        {"check", {parameter("K", ReportParameter::Check, "evet")}, "0 ya da 1"},
        {"choices on text",
         {parameter("T", ReportParameter::Text, "", {QStringLiteral("a")})},
         "Yalnız seçim listelerinin"},
    };
    ReportDesigner designer{ReportTemplate()};
    // Each case goes both through the static validate and through the designer, which must refuse
    // the list and leave the template's parameters empty.
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ReportParameterEditor::validate(c.parameters, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << error.toStdString();
        EXPECT_FALSE(designer.setParameters(c.parameters, &error)) << c.what;
        EXPECT_TRUE(designer.reportTemplate().parameters.isEmpty()) << c.what;
    }
    QString error;
    // Accepted values: a negative number with a decimal point, an empty date, and 1 for a check.
    EXPECT_TRUE(ReportParameterEditor::validate({parameter("N", ReportParameter::Number, "-12.5"),
                                                 parameter("D", ReportParameter::Date, ""),
                                                 parameter("K", ReportParameter::Check, "1")},
                                                &error))
        << error.toStdString();
}
