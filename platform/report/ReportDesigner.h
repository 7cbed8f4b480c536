// The template designer: bands and objects drawn on a millimetre grid, moved and resized
// with the mouse or the arrow keys (snapping to whole millimetres), a property panel, fields
// of the bound dataset to drop into a band, copy and paste of objects, zoom, and undo of the
// last steps, page setup (paper by name or custom, orientation, margins), several pages,
// pictures loaded from files, styles, frames by side with width, line style and colour, and
// the add-on objects. It edits a copy of the template; reportTemplate() gives the state at
// any time (the caller saves it on closing); execModal() runs it until the user closes it.
#pragma once

#include "platform/report/ReportDataset.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QMainWindow>
#include <optional>

class FrameSidesEditor;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabBar;
class QUndoStack;

class ReportDesigner : public QMainWindow
{
    Q_OBJECT
public:
    // Where the selection is: page index, band index (-1: the page itself), object index
    // (-1: the band).
    struct Selection
    {
        int page = -1;
        int band = -1;
        int object = -1;
        bool isValid() const { return page >= 0; }
        bool operator==(const Selection &) const = default;
    };

    // An empty template (no printable page) gets the designer's defaults.
    explicit ReportDesigner(const ReportTemplate &tpl, QWidget *parent = nullptr);

    const ReportTemplate &reportTemplate() const { return fTemplate; }
    // Datasets whose columns the designer offers ("Kolvetra" with the query's columns).
    void setDataset(const QString &name, const ReportDataset *dataset);
    // Saves to this file with the "Kaydet" command (empty: the command only keeps the state).
    void setFileName(const QString &path) { fFileName = path; }

    Selection selection() const { return fSelection; }
    void select(const Selection &s);
    QUndoStack *undoStack() const { return fUndo; }

    // Editing steps; each is one undoable step.
    void addBand(ReportBand::Kind kind);
    void addObject(ReportObject::Kind kind);
    void addField(const QString &field); // a memo "[Dataset."field"]" in the selected band
    void deleteSelected();
    void moveSelected(double dxMm, double dyMm);
    void resizeSelected(double widthMm, double heightMm);
    void setMemoText(const QString &text);
    void bindDataset(const QString &dataset);
    // Copies the selected object; pasting puts a copy, with a name of its own, 2 mm lower
    // and to the right into the selected band (or the page, or the band it came from).
    void copySelected();
    void cutSelected();
    void paste();
    bool canPaste() const { return fClipboard.has_value(); }
    // Screen pixels per millimetre over those of 100 %; kept between 0.25 and 8.
    double zoom() const { return fZoom; }
    void setZoom(double zoom);
    void zoomToWidth();
    // Replaces the template in one undoable step named `what`.
    void change(const QString &what, const std::function<void(ReportTemplate &)> &edit);
    bool save(QString *error = nullptr);

    static double snap(double mm) { return std::round(mm); }

    // Paper sizes offered by name (code as in the template's `paper`, portrait size in mm).
    struct Paper
    {
        int code;
        QString name;
        double width;
        double height;
    };
    static QList<Paper> papers();
    struct PageSetup
    {
        int paperSize = ReportPage::PaperA4; // ReportPage::PaperCustom: the size given
        double paperWidth = 210;
        double paperHeight = 297;
        ReportPage::Orientation orientation = ReportPage::Portrait;
        double marginLeft = 10;
        double marginTop = 10;
        double marginRight = 10;
        double marginBottom = 10;
        int columns = 1; // 1 to 16
    };
    // The page being designed (an index into the template's pages, never a data page).
    int currentPage() const { return designPage(); }
    void showPage(int index);
    PageSetup pageSetup() const;
    // One undoable step; margins that leave no printable area are refused with a message.
    bool setPageSetup(const PageSetup &setup, QString *error = nullptr);
    // The page setup dialog on the current page.
    void editPageSetup();
    // A new report page after the current one, with the current page's paper and margins.
    void addPage();
    // Deletes the current page; the last report page stays.
    void deletePage();

    // The selected picture object takes the file's bytes as they are (kept in the template).
    bool loadPicture(const QString &path, QString *error = nullptr);
    // A named style from the selected object's font, fill and frame; the object uses it.
    bool addStyle(const QString &name, QString *error = nullptr);
    // The selected object's frame: the sides drawn, their width (pixels), line and colour.
    void setFrame(int sides, double width, ReportFrame::LineStyle style, const QColor &color);
    // One side's own width (pixels; -1: the frame's) and colour (invalid: the frame's).
    void setFrameSide(ReportFrame::Side side, double width, const QColor &color);
    // The same with the side's own line (a ReportFrame::LineStyle; -1: the frame's).
    void setFrameSide(ReportFrame::Side side, double width, const QColor &color, int lineStyle);

    // The report's parameters (asked in its parameter dialog before preparation), replaced
    // in one undoable step; a list with a nameless, doubled or unusable entry is refused.
    bool setParameters(const QList<ReportParameter> &parameters, QString *error = nullptr);
    // The parameter editor on the report's parameters.
    void editParameters();

    // Shows the designer as a modal window and returns when the user closes it.
    void execModal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

signals:
    void templateChanged();
    void closed();

private:
    // setFrameSide's work; no line style keeps the side's own.
    void applyFrameSide(ReportFrame::Side side, double width, const QColor &color,
                        std::optional<int> lineStyle);
    friend class DesignerObjectItem;
    friend class DesignerBandItem;
    void rebuild();
    void updatePanel();
    void applyPanel();
    int designPage() const;
    ReportObject *selectedObject();
    ReportBand *selectedBand();

    ReportTemplate fTemplate;
    QHash<QString, const ReportDataset *> fDatasets;
    QString fFileName;
    Selection fSelection;
    QUndoStack *fUndo;
    QGraphicsScene *fScene;
    QGraphicsView *fView;
    bool fUpdatingPanel = false;
    std::optional<ReportObject> fClipboard;
    Selection fCopiedFrom;
    double fZoom = 1;
    // Property panel
    QLineEdit *fName;
    QPlainTextEdit *fText;
    QDoubleSpinBox *fLeft, *fTop, *fWidth, *fHeight;
    QSpinBox *fFontSize;
    QComboBox *fAlign;
    QComboBox *fVAlign;
    QCheckBox *fBold, *fItalic, *fUnderline, *fWordWrap, *fGrow, *fFrame;
    QLineEdit *fFormat;
    // Font family, and colours as "#rrggbb" texts (an empty fill is transparent).
    QLineEdit *fFamily, *fTextColor, *fFillColor, *fFrameColor;
    QComboBox *fStyle; // the template's named styles; the first entry is none
    QComboBox *fDataset;
    QListWidget *fFields;
    // Frame sides, width and line; add-on object properties
    QCheckBox *fSideLeft, *fSideTop, *fSideRight, *fSideBottom;
    QDoubleSpinBox *fFrameWidth;
    QComboBox *fFrameStyle;
    FrameSidesEditor *fSideLooks; // each side's own width, line and colour
    QComboBox *fAddOnType;        // barcode symbology or chart type
    QLineEdit *fSource, *fRowField, *fColumnField, *fValueField;
    QTabBar *fPages;
    int fCurrentPage = -1;
};
