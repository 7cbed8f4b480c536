// The designer keeps the template as the one truth: every step takes a snapshot before and
// after (the undo stack holds the pairs) and the scene is rebuilt from the template. Scene
// units are millimetres; the view scales them to the screen.
#include "platform/report/ReportDesigner.h"

#include "platform/report/AddOnObjects.h"
#include "platform/report/FrameSidesEditor.h"
#include "platform/report/ReportParameterEditor.h"
#include "platform/report/TemplateXml.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Vertical space left after each band on the design surface. rebuild() adds it both when sizing
// the scene and when placing bands, and each band's label sits 4 mm above its band, inside this
// gap.
constexpr double BandGap = 6; // mm between bands on the design surface

// Undo step holding two whole-template copies, one before the edit and one after. undo and redo
// both pass a copy to the apply callback, which replaces the designer's template. QUndoStack::push
// calls redo() at once, so pushing the command is also what applies the edit.
class SnapshotCommand : public QUndoCommand
{
public:
    SnapshotCommand(ReportDesigner *d, const QString &text, ReportTemplate before,
                    ReportTemplate after, std::function<void(const ReportTemplate &)> apply)
        : QUndoCommand(text)
        , fBefore(std::move(before))
        , fAfter(std::move(after))
        , fApply(std::move(apply))
    {
        Q_UNUSED(d);
    }
    void undo() override { fApply(fBefore); }
    void redo() override { fApply(fAfter); }

private:
    ReportTemplate fBefore;
    ReportTemplate fAfter;
    std::function<void(const ReportTemplate &)> fApply;
};

// Caption for each band kind, used in the add-band menu and in each band's scene label. It is
// returned as UTF-8 bytes, so callers convert it with QString::fromUtf8. A kind outside the switch
// gets an empty caption.
const char *bandCaption(ReportBand::Kind k)
{
    switch (k) {
    case ReportBand::ReportTitle:
        return "Rapor Başlığı";
    case ReportBand::PageHeader:
        return "Sayfa Üst Bilgisi";
    case ReportBand::MasterData:
        return "Ana Veri";
    case ReportBand::ReportSummary:
        return "Rapor Özeti";
    case ReportBand::PageFooter:
        return "Sayfa Alt Bilgisi";
    }
    return "";
}

// ASCII stem for new band names. addBand appends the smallest number that makes the name unique
// across all pages, e.g. MasterData1 and then MasterData2.
const char *bandPrefix(ReportBand::Kind k)
{
    switch (k) {
    case ReportBand::ReportTitle:
        return "ReportTitle";
    case ReportBand::PageHeader:
        return "PageHeader";
    case ReportBand::MasterData:
        return "MasterData";
    case ReportBand::ReportSummary:
        return "ReportSummary";
    case ReportBand::PageFooter:
        return "PageFooter";
    }
    return "Band";
}

} // namespace

// An object on the design surface: moves and resizes with the mouse and reports the
// step to the designer when the mouse is released.
class DesignerObjectItem : public QGraphicsRectItem
{
public:
    // The rect starts at the item's own origin and the item is moved to the object's left and top.
    // Positions are therefore relative to the parent band item, or to the margin offset rebuild
    // applies to page-level objects. fObject is a copy of the object as it was when the scene was
    // built.
    DesignerObjectItem(ReportDesigner *d, ReportDesigner::Selection where, const ReportObject &o,
                       QGraphicsItem *parent)
        : QGraphicsRectItem(0, 0, o.width, o.height, parent)
        , fDesigner(d)
        , fWhere(where)
        , fObject(o)
    {
        setPos(o.left, o.top);
        setFlags(ItemIsSelectable);
        setAcceptHoverEvents(true);
    }
    // Template address of the object, compared with the designer's selection to decide whether the
    // item shows as selected.
    ReportDesigner::Selection where() const { return fWhere; }

protected:
    // Placeholder text for add-on kinds that have no drawing of their own on the design surface.
    // Rich text shows its plain text; every other kind gets an empty string.
    QString caption() const
    {
        switch (fObject.kind) {
        case ReportObject::Barcode:
            return QStringLiteral("Barkod (%1)\n%2").arg(fObject.barcodeType, fObject.text);
        case ReportObject::CheckBox:
            return QStringLiteral("☐ %1").arg(fObject.text);
        case ReportObject::RichText:
            return AddOnObjects::plainText(fObject.text);
        case ReportObject::Chart:
            return QStringLiteral("Grafik (%1): %2").arg(fObject.chartType, fObject.dataset);
        case ReportObject::CrossTab:
            return QStringLiteral("Çapraz tablo: %1").arg(fObject.dataset);
        default:
            return QString();
        }
    }
    // Draws in millimetre scene units, in this order: fill, dotted outline, the kind's content,
    // the frame sides, then corner handles when selected. Text is drawn under a scale of 25.4/96,
    // so a font pixel size means a pixel at 96 dpi, as on the printed page.
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = rect();
        if (fObject.fill.isValid())
            p->fillRect(r, fObject.fill);
        p->setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        p->drawRect(r);
        if (fObject.kind == ReportObject::Memo) {
            QFont f(fObject.font.family);
            f.setPixelSize(qMax(1, fObject.font.pixelSize));
            f.setBold(fObject.font.bold);
            f.setItalic(fObject.font.italic);
            f.setUnderline(fObject.font.underline);
            p->save();
            p->scale(25.4 / 96, 25.4 / 96); // font pixels at 96 dpi to millimetres
            p->setFont(f);
            p->setPen(fObject.font.color);
            // The item rect converted to 96-dpi pixels, to match the scale above; e.g. 25.4 mm
            // becomes 96 px, so the text box covers exactly r.
            const QRectF px(r.x() * 96 / 25.4, r.y() * 96 / 25.4, r.width() * 96 / 25.4,
                            r.height() * 96 / 25.4);
            // Any value other than right or centre, justify included, is drawn left-aligned in
            // this preview.
            const int h = fObject.hAlign == ReportObject::AlignRight    ? Qt::AlignRight
                          : fObject.hAlign == ReportObject::AlignCenter ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
            const int v = fObject.vAlign == ReportObject::AlignMiddle   ? Qt::AlignVCenter
                          : fObject.vAlign == ReportObject::AlignBottom ? Qt::AlignBottom
                                                                        : Qt::AlignTop;
            // The clip keeps long text inside the object's own box instead of letting it run over
            // neighbouring objects.
            p->setClipRect(px);
            p->drawText(px, h | v | (fObject.wordWrap ? Qt::TextWordWrap : 0), fObject.text);
            p->restore();
        } else if (fObject.kind == ReportObject::Picture) {
            // When the object yields no usable image, a centred placeholder word is drawn in its
            // place.
            const QImage img = fObject.picture();
            if (!img.isNull())
                p->drawImage(r, img);
            else
                p->drawText(r, Qt::AlignCenter, QStringLiteral("Resim"));
        } else if (fObject.kind == ReportObject::Line) {
            // The width 0.3 is in scene millimetres, because no scale is active at this point.
            p->setPen(QPen(fObject.frame.color, 0.3));
            p->drawLine(r.topLeft(), r.bottomRight());
        } else if (fObject.kind == ReportObject::Gradient) {
            p->drawImage(r, AddOnObjects::gradientImage(fObject.fill, fObject.gradientEnd,
                                                        fObject.gradientVertical));
        } else if (fObject.kind != ReportObject::Rectangle) {
            // Add-on objects show what they are and what they print.
            p->save();
            // The same 96-dpi pixel space as memo text, here with a fixed 11 px font for the
            // captions of add-on objects.
            p->scale(25.4 / 96, 25.4 / 96);
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(11);
            p->setFont(f);
            p->setPen(QColor(90, 90, 90));
            const QRectF px(r.x() * 96 / 25.4, r.y() * 96 / 25.4, r.width() * 96 / 25.4,
                            r.height() * 96 / 25.4);
            p->setClipRect(px);
            p->drawText(px, Qt::AlignCenter | Qt::TextWordWrap, caption());
            p->restore();
        }
        if (fObject.kind != ReportObject::Line) {
            // Each side with its own width, line and colour, as the page will show it; a
            // rectangle is framed on every side.
            ReportFrame frame = fObject.frame;
            if (fObject.kind == ReportObject::Rectangle)
                frame.sides = ReportFrame::All;
            // Indexed by the frame's line style, so the style values must run solid, dash, dot,
            // dash-dot from 0 to 3. PageRenderer uses the same table.
            static const Qt::PenStyle lines[]
                = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
            // The edges are in left, top, right, bottom order, which matches the bit order of
            // frame.sides: edge i is drawn when bit 1 << i is set.
            const QLineF edges[] = {{r.topLeft(), r.bottomLeft()},
                                    {r.topLeft(), r.topRight()},
                                    {r.topRight(), r.bottomRight()},
                                    {r.bottomLeft(), r.bottomRight()}};
            for (int side = 0; side < 4; ++side) {
                if (!(frame.sides & (1 << side)) || frame.widthOf(side) <= 0)
                    continue;
                // Side widths are stored in 96-dpi pixels; 25.4/96 turns them into millimetres, so
                // a 1 px side draws 0.265 mm wide.
                QPen pen(frame.colorOf(side), frame.widthOf(side) * 25.4 / 96);
                pen.setStyle(lines[frame.styleOf(side)]);
                p->setPen(pen);
                p->drawLine(edges[side]);
            }
        }
        // Handles are 1.6 mm squares centred on each corner. A press within 2 mm of the
        // bottom-right corner starts a resize.
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 120, 215), 0));
            p->setBrush(QColor(0, 120, 215));
            for (const QPointF &c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                p->drawRect(QRectF(c - QPointF(0.8, 0.8), QSizeF(1.6, 1.6)));
        }
    }

    // select() restyles the scene without rebuilding it, so this item survives the press and still
    // gets the move events. A press within 2 mm of the bottom-right corner, measured in item
    // coordinates, starts a resize; any other press starts a move. The start point is kept in
    // scene coordinates because the item's own coordinates shift while it moves.
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        fDesigner->select(fWhere);
        const QPointF corner = rect().bottomRight();
        fResizing = QLineF(e->pos(), corner).length() < 2.0;
        fStart = e->scenePos();
        e->accept();
    }
    // The geometry comes from the stored object values plus the total drag, not from adding up
    // each event, so snapping does not compound. E.g. a 3.4 mm drag from left 10 gives snap(13.4).
    // Width and height stay at least 1 mm.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        const QPointF d = e->scenePos() - fStart;
        if (fResizing)
            setRect(0, 0, qMax(1.0, ReportDesigner::snap(fObject.width + d.x())),
                    qMax(1.0, ReportDesigner::snap(fObject.height + d.y())));
        else
            setPos(ReportDesigner::snap(fObject.left + d.x()),
                   ReportDesigner::snap(fObject.top + d.y()));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override
    {
        // The step rebuilds the scene, which deletes this item: it runs after the event.
        ReportDesigner *d = fDesigner;
        // Nothing is queued when the size or position ended where it started, so a plain click
        // adds no undo step.
        if (fResizing) {
            const QSizeF s = rect().size();
            if (s != QSizeF(fObject.width, fObject.height))
                QMetaObject::invokeMethod(
                    d, [d, s] { d->resizeSelected(s.width(), s.height()); }, Qt::QueuedConnection);
        } else {
            // The delta is measured against the stored position; moveSelected adds it to that
            // position and snaps the result again.
            const QPointF delta = pos() - QPointF(fObject.left, fObject.top);
            if (!delta.isNull())
                QMetaObject::invokeMethod(
                    d, [d, delta] { d->moveSelected(delta.x(), delta.y()); }, Qt::QueuedConnection);
        }
    }

private:
    ReportDesigner *fDesigner;
    ReportDesigner::Selection fWhere;
    // A copy of the object taken at build time. Drags measure from it, and mouseReleaseEvent
    // compares the final geometry with it.
    ReportObject fObject;
    QPointF fStart;
    // Set at press time and read until release, so one drag is either a move or a resize, never
    // both.
    bool fResizing = false;
};

// A band on the design surface: a click selects it; dragging its lower edge sets its height.
class DesignerBandItem : public QGraphicsRectItem
{
public:
    // The item is not placed here; rebuild moves it to the left margin at the band's running y.
    DesignerBandItem(ReportDesigner *d, ReportDesigner::Selection where, double width,
                     double height)
        : QGraphicsRectItem(0, 0, width, height)
        , fDesigner(d)
        , fWhere(where)
        , fHeight(height)
    {}
    ReportDesigner::Selection where() const { return fWhere; }

protected:
    // A press within 1.5 mm of the band's lower edge starts a height drag; a press anywhere else
    // only selects the band.
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        fResizing = std::abs(e->pos().y() - fHeight) < 1.5;
        fStart = e->scenePos().y();
        fDesigner->select(fWhere);
        e->accept();
    }
    // Only the height follows the mouse: the height at build time plus the total vertical drag,
    // snapped and at least 1 mm. The band itself does not move.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (fResizing)
            setRect(0, 0, rect().width(),
                    qMax(1.0, ReportDesigner::snap(fHeight + e->scenePos().y() - fStart)));
    }
    // resizeSelected acts on the current selection, which the press set to this band. For a band
    // it uses only the height and ignores the width.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override
    {
        if (fResizing && rect().height() != fHeight) {
            ReportDesigner *d = fDesigner;
            const QSizeF size = rect().size();
            QMetaObject::invokeMethod(
                d, [d, size] { d->resizeSelected(size.width(), size.height()); },
                Qt::QueuedConnection);
        }
    }

private:
    ReportDesigner *fDesigner;
    ReportDesigner::Selection fWhere;
    // Band height at build time; the edge hit test and the drag both measure from it.
    double fHeight;
    double fStart = 0;
    bool fResizing = false;
};

// The designer edits its own copy of the template. If that copy has no report page (only data
// pages, or none), its page list is replaced by the designer defaults, data pages included. The
// default script is taken too when the copy's script is empty.
ReportDesigner::ReportDesigner(const ReportTemplate &tpl, QWidget *parent)
    : QMainWindow(parent)
    , fTemplate(tpl)
    , fUndo(new QUndoStack(this))
{
    setWindowTitle(QStringLiteral("Rapor Tasarımı"));
    bool hasPage = false;
    for (const ReportPage &p : fTemplate.pages)
        hasPage = hasPage || !p.dataPage;
    if (!hasPage) {
        const ReportTemplate defaults = ReportTemplate::designerDefault();
        if (fTemplate.script.isEmpty())
            fTemplate.script = defaults.script;
        fTemplate.pages = defaults.pages;
    }
    // At most 50 steps are kept, and each step holds two full template copies.
    fUndo->setUndoLimit(50);

    fScene = new QGraphicsScene(this);
    fView = new QGraphicsView(fScene, this);
    fView->setBackgroundBrush(QColor(200, 200, 200));
    fView->setFocusPolicy(Qt::StrongFocus);
    // Arrow keys pressed in the view reach eventFilter before the view scrolls with them.
    fView->installEventFilter(this);
    // Sets the starting scale of 96/25.4 view pixels per millimetre, so the page shows at its real
    // size on a 96-dpi screen.
    setZoom(1);
    auto *centre = new QWidget(this);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    fPages = new QTabBar(centre);
    fPages->setAccessibleName(QStringLiteral("Sayfalar"));
    fPages->setFocusPolicy(Qt::StrongFocus);
    fView->setAccessibleName(QStringLiteral("Tasarım alanı"));
    centreLayout->addWidget(fPages);
    centreLayout->addWidget(fView);
    setCentralWidget(centre);

    auto *bar = addToolBar(QStringLiteral("Tasarım"));
    bar->setMovable(false);
    // save() returns at once, writing nothing, while fFileName is empty.
    bar->addAction(QStringLiteral("Kaydet"), this, [this] { save(); })
        ->setShortcut(QKeySequence::Save);
    // Closing from the designer itself, not only from the window manager's title bar: the
    // keyboard (Ctrl+W, Ctrl+F4) and accessibility clients reach it too.
    QAction *kapat = bar->addAction(QStringLiteral("Kapat"), this, [this] { close(); });
    kapat->setObjectName(QStringLiteral("Kapat"));
    kapat->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
    // A window context lets these shortcuts fire while focus is in the view, the tab bar or the
    // property panel.
    kapat->setShortcutContext(Qt::WindowShortcut);
    // The stack's own actions turn themselves on and off and carry the text of the step they would
    // undo or redo.
    QAction *undo = fUndo->createUndoAction(this, QStringLiteral("Geri Al"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = fUndo->createRedoAction(this, QStringLiteral("Yinele"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();
    auto *bandMenu = new QMenu(this);
    // The menu lists the kinds in print order, the same order addBand keeps when it inserts a
    // band.
    for (auto k : {ReportBand::ReportTitle, ReportBand::PageHeader, ReportBand::MasterData,
                   ReportBand::ReportSummary, ReportBand::PageFooter})
        bandMenu->addAction(QString::fromUtf8(bandCaption(k)), this, [this, k] { addBand(k); });
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("Bant Ekle"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("Metin"), this, [this] { addObject(ReportObject::Memo); });
    bar->addAction(QStringLiteral("Resim"), this, [this] { addObject(ReportObject::Picture); });
    bar->addAction(QStringLiteral("Çizgi"), this, [this] { addObject(ReportObject::Line); });
    bar->addAction(QStringLiteral("Dikdörtgen"), this,
                   [this] { addObject(ReportObject::Rectangle); });
    auto *addOnMenu = new QMenu(this);
    // Each entry calls addObject with its kind; sizes and sample content for these kinds are set
    // there.
    const QList<QPair<ReportObject::Kind, QString>> addOns
        = {{ReportObject::Barcode, QStringLiteral("Barkod")},
           {ReportObject::CheckBox, QStringLiteral("Onay Kutusu")},
           {ReportObject::Gradient, QStringLiteral("Renk Geçişi")},
           {ReportObject::RichText, QStringLiteral("Zengin Metin")},
           {ReportObject::Chart, QStringLiteral("Grafik")},
           {ReportObject::CrossTab, QStringLiteral("Çapraz Tablo")}};
    for (const auto &[kind, caption] : addOns)
        addOnMenu->addAction(caption, this, [this, kind] { addObject(kind); });
    auto *addOnButton = new QToolButton(bar);
    addOnButton->setText(QStringLiteral("Eklenti Nesneleri"));
    addOnButton->setAccessibleName(QStringLiteral("Eklenti Nesneleri"));
    addOnButton->setMenu(addOnMenu);
    addOnButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(addOnButton);
    // A cancelled file dialog returns an empty path, so nothing is loaded and no warning appears.
    bar->addAction(QStringLiteral("Resim Yükle"), this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Resim Yükle"), QString(),
            QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff)"));
        QString error;
        if (!path.isEmpty() && !loadPicture(path, &error))
            QMessageBox::warning(this, QStringLiteral("Resim Yükle"), error);
    });
    // Cancelling leaves ok false, so no style is made and no warning shows. An empty name does
    // reach addStyle, which refuses it.
    bar->addAction(QStringLiteral("Stil Oluştur"), this, [this] {
        bool ok = false;
        const QString name
            = QInputDialog::getText(this, QStringLiteral("Stil Oluştur"),
                                    QStringLiteral("Stil adı:"), QLineEdit::Normal, QString(), &ok);
        QString error;
        if (ok && !addStyle(name, &error))
            QMessageBox::warning(this, QStringLiteral("Stil Oluştur"), error);
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Sayfa Ekle"), this, &ReportDesigner::addPage);
    bar->addAction(QStringLiteral("Sayfayı Sil"), this, &ReportDesigner::deletePage);
    bar->addAction(QStringLiteral("Sayfa Düzeni"), this, &ReportDesigner::editPageSetup);
    bar->addAction(QStringLiteral("Parametreler"), this, &ReportDesigner::editParameters);
    bar->addSeparator();
    QAction *del = bar->addAction(QStringLiteral("Sil"), this, &ReportDesigner::deleteSelected);
    del->setShortcut(QKeySequence::Delete);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Kes"), this, &ReportDesigner::cutSelected)
        ->setShortcut(QKeySequence::Cut);
    bar->addAction(QStringLiteral("Kopyala"), this, &ReportDesigner::copySelected)
        ->setShortcut(QKeySequence::Copy);
    bar->addAction(QStringLiteral("Yapıştır"), this, &ReportDesigner::paste)
        ->setShortcut(QKeySequence::Paste);
    bar->addSeparator();
    // Each step multiplies or divides the zoom by 1.25, and setZoom keeps the result within 0.25
    // to 8.
    bar->addAction(QStringLiteral("Yakınlaştır"), this, [this] { setZoom(fZoom * 1.25); })
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    bar->addAction(QStringLiteral("Uzaklaştır"), this, [this] { setZoom(fZoom / 1.25); })
        ->setShortcut(QKeySequence::ZoomOut);
    bar->addAction(QStringLiteral("Sayfa Genişliği"), this, &ReportDesigner::zoomToWidth);

    auto *dock = new QDockWidget(QStringLiteral("Özellikler"), this);
    auto *panel = new QWidget(dock);
    auto *form = new QFormLayout(panel);
    fName = new QLineEdit(panel);
    fText = new QPlainTextEdit(panel);
    fText->setMaximumHeight(90);
    // Position and size boxes share the range -1000 to max mm. applyPanel clamps sizes to zero or
    // more; positions may stay negative.
    auto spin = [panel](double max) {
        auto *s = new QDoubleSpinBox(panel);
        s->setRange(-1000, max);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral(" mm"));
        return s;
    };
    fLeft = spin(10000);
    fTop = spin(10000);
    fWidth = spin(10000);
    fHeight = spin(10000);
    fFontSize = new QSpinBox(panel);
    fFontSize->setRange(1, 400);
    fAlign = new QComboBox(panel);
    fAlign->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ"),
                      QStringLiteral("İki yana")});
    fVAlign = new QComboBox(panel);
    fVAlign->addItems({QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")});
    // The captions are UTF-8 literals, converted with fromUtf8 so non-ASCII letters survive.
    auto check
        = [panel](const char *text) { return new QCheckBox(QString::fromUtf8(text), panel); };
    fBold = check("Kalın");
    fItalic = check("İtalik");
    fUnderline = check("Altı çizili");
    fWordWrap = check("Satır kaydır");
    fGrow = check("Metinle uzasın");
    fFrame = check("Çerçeve");
    auto *fontStyle = new QWidget(panel);
    auto *fontRow = new QHBoxLayout(fontStyle);
    fontRow->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox *c : {fBold, fItalic, fUnderline})
        fontRow->addWidget(c);
    fontRow->addStretch(); // the boxes keep their own width when the panel is wide
    auto *textStyle = new QWidget(panel);
    auto *textRow = new QHBoxLayout(textStyle);
    textRow->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox *c : {fWordWrap, fGrow, fFrame})
        textRow->addWidget(c);
    textRow->addStretch(); // the boxes keep their own width when the panel is wide
    fFormat = new QLineEdit(panel);
    fFamily = new QLineEdit(panel);
    fFamily->setObjectName(QStringLiteral("yaziTipi"));
    // A colour is typed as "#rrggbb" or a colour name, or picked with the button beside it.
    auto colourRow = [this, panel](QLineEdit *&edit, const QString &name) {
        auto *row = new QWidget(panel);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(row);
        edit->setObjectName(name);
        edit->setPlaceholderText(QStringLiteral("#rrggbb"));
        auto *pick = new QToolButton(row);
        pick->setText(QStringLiteral("…"));
        pick->setToolTip(QStringLiteral("Renk seç"));
        layout->addWidget(edit);
        layout->addWidget(pick);
        // A plain copy of the pointer, so the lambda captures the widget itself and not a
        // reference to the member pointer.
        QLineEdit *target = edit;
        connect(pick, &QToolButton::clicked, this, [this, target] {
            const QColor chosen
                = QColorDialog::getColor(QColor(target->text()), this, QStringLiteral("Renk"));
            if (chosen.isValid()) {
                target->setText(chosen.name());
                applyPanel();
            }
        });
        return row;
    };
    QWidget *textColourRow = colourRow(fTextColor, QStringLiteral("yaziRengi"));
    QWidget *fillColourRow = colourRow(fFillColor, QStringLiteral("dolguRengi"));
    QWidget *frameColourRow = colourRow(fFrameColor, QStringLiteral("cerceveRengi"));
    fStyle = new QComboBox(panel);
    fStyle->setObjectName(QStringLiteral("stil"));
    fDataset = new QComboBox(panel);
    fFields = new QListWidget(panel);
    fSideLeft = check("Sol");
    fSideTop = check("Üst");
    fSideRight = check("Sağ");
    fSideBottom = check("Alt");
    auto *sides = new QWidget(panel);
    auto *sidesRow = new QHBoxLayout(sides);
    sidesRow->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox *c : {fSideLeft, fSideTop, fSideRight, fSideBottom})
        sidesRow->addWidget(c);
    sidesRow->addStretch(); // the boxes keep their own width when the panel is wide
    fFrameWidth = new QDoubleSpinBox(panel);
    fFrameWidth->setRange(0, 100);
    fFrameWidth->setDecimals(1);
    fFrameWidth->setSuffix(QStringLiteral(" px"));
    fFrameStyle = new QComboBox(panel);
    fFrameStyle->addItems({QStringLiteral("Düz"), QStringLiteral("Kesik"),
                           QStringLiteral("Noktalı"), QStringLiteral("Kesik noktalı")});
    fSideLooks = new FrameSidesEditor(panel);
    fAddOnType = new QComboBox(panel);
    fSource = new QLineEdit(panel);
    fRowField = new QLineEdit(panel);
    fColumnField = new QLineEdit(panel);
    fValueField = new QLineEdit(panel);
    form->addRow(QStringLiteral("Ad:"), fName);
    form->addRow(QStringLiteral("Metin:"), fText);
    form->addRow(QStringLiteral("Sol:"), fLeft);
    form->addRow(QStringLiteral("Üst:"), fTop);
    form->addRow(QStringLiteral("Genişlik:"), fWidth);
    form->addRow(QStringLiteral("Yükseklik:"), fHeight);
    form->addRow(QStringLiteral("Yazı tipi:"), fFamily);
    form->addRow(QStringLiteral("Yazı boyu:"), fFontSize);
    form->addRow(QStringLiteral("Yazı rengi:"), textColourRow);
    form->addRow(QStringLiteral("Dolgu rengi:"), fillColourRow);
    form->addRow(QStringLiteral("Çerçeve rengi:"), frameColourRow);
    form->addRow(QStringLiteral("Stil:"), fStyle);
    form->addRow(QStringLiteral("Yazı:"), fontStyle);
    form->addRow(QStringLiteral("Hizalama:"), fAlign);
    form->addRow(QStringLiteral("Dikey:"), fVAlign);
    form->addRow(QString(), textStyle);
    form->addRow(QStringLiteral("Biçim:"), fFormat);
    form->addRow(QStringLiteral("Çerçeve kenarları:"), sides);
    form->addRow(QStringLiteral("Çerçeve kalınlığı:"), fFrameWidth);
    form->addRow(QStringLiteral("Çerçeve çizgisi:"), fFrameStyle);
    form->addRow(QStringLiteral("Kenar çizgileri:"), fSideLooks);
    form->addRow(QStringLiteral("Nesne türü:"), fAddOnType);
    form->addRow(QStringLiteral("Nesne veri kümesi:"), fSource);
    form->addRow(QStringLiteral("Satır / kategori alanı:"), fRowField);
    form->addRow(QStringLiteral("Sütun alanı:"), fColumnField);
    form->addRow(QStringLiteral("Değer alanı:"), fValueField);
    form->addRow(QStringLiteral("Veri kümesi:"), fDataset);
    form->addRow(QStringLiteral("Alanlar:"), fFields);
    // Every editor is known to assistive tools by its label.
    for (int row = 0; row < form->rowCount(); ++row) {
        auto *label
            = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)
                                         ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                         : nullptr);
        QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
        if (label && field && field->widget() && field->widget()->accessibleName().isEmpty())
            field->widget()->setAccessibleName(label->text().remove(QLatin1Char(':')));
    }
    // The panel scrolls rather than squeezing its editors when the window is short.
    auto *scroll = new QScrollArea(dock);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName(QStringLiteral("Özellikler"));
    scroll->setWidget(panel);
    dock->setWidget(scroll);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    // The frame check box frames all four sides or none.
    connect(fFrame, &QCheckBox::clicked, this, [this](bool on) {
        for (QCheckBox *c : {fSideLeft, fSideTop, fSideRight, fSideBottom})
            c->setChecked(on);
    });
    // setChecked does not emit clicked, so the lambda above does not make each side box apply
    // separately.
    for (QCheckBox *c : {fSideLeft, fSideTop, fSideRight, fSideBottom})
        connect(c, &QCheckBox::clicked, this, &ReportDesigner::applyPanel);
    // editingFinished fires once per finished edit, not once per keystroke, so each edit becomes a
    // single undo step.
    connect(fFrameWidth, &QDoubleSpinBox::editingFinished, this, &ReportDesigner::applyPanel);
    connect(fFrameStyle, &QComboBox::activated, this, &ReportDesigner::applyPanel);
    connect(fSideLooks, &FrameSidesEditor::edited, this, &ReportDesigner::applyPanel);
    connect(fAddOnType, &QComboBox::activated, this, &ReportDesigner::applyPanel);
    for (QLineEdit *e : {fSource, fRowField, fColumnField, fValueField})
        connect(e, &QLineEdit::editingFinished, this, &ReportDesigner::applyPanel);
    // rebuild sets fUpdatingPanel while it fills the tabs. Tab changes it makes itself therefore
    // don't call showPage, which would rebuild again and clear the selection.
    connect(fPages, &QTabBar::currentChanged, this, [this](int tab) {
        if (!fUpdatingPanel)
            showPage(fPages->tabData(tab).toInt());
    });
    for (QLineEdit *e : {fName, fFormat, fFamily, fTextColor, fFillColor, fFrameColor})
        connect(e, &QLineEdit::editingFinished, this, &ReportDesigner::applyPanel);
    for (QDoubleSpinBox *s : {fLeft, fTop, fWidth, fHeight})
        connect(s, &QDoubleSpinBox::editingFinished, this, &ReportDesigner::applyPanel);
    connect(fFontSize, &QSpinBox::editingFinished, this, &ReportDesigner::applyPanel);
    connect(fAlign, &QComboBox::activated, this, &ReportDesigner::applyPanel);
    connect(fVAlign, &QComboBox::activated, this, &ReportDesigner::applyPanel);
    connect(fStyle, &QComboBox::activated, this, &ReportDesigner::applyPanel);
    for (QCheckBox *c : {fBold, fItalic, fUnderline, fWordWrap, fGrow, fFrame})
        connect(c, &QCheckBox::clicked, this, &ReportDesigner::applyPanel);
    // Each change in the text box is its own undo step. The check against the stored text,
    // together with fUpdatingPanel, keeps updatePanel's own setPlainText from writing the text
    // back.
    connect(fText, &QPlainTextEdit::textChanged, this, [this] {
        if (!fUpdatingPanel && selectedObject() && selectedObject()->text != fText->toPlainText())
            setMemoText(fText->toPlainText());
    });
    // activated is emitted only for a choice the user makes, not when updatePanel fills the combo.
    connect(fDataset, &QComboBox::activated, this,
            [this] { bindDataset(fDataset->currentText()); });
    // addField acts only when a band with a dataset is selected; otherwise the double click does
    // nothing.
    connect(fFields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *i) { addField(i->text()); });
    resize(1200, 900);
    // The first rebuild fills the tabs, the scene and the panel from the template copy.
    rebuild();
}

// Keeps the pointer under the given name, replacing any earlier entry with that name. The panel is
// refreshed so that a selected data band lists the fields at once.
void ReportDesigner::setDataset(const QString &name, const ReportDataset *dataset)
{
    fDatasets.insert(name, dataset);
    updatePanel();
}

// Chooses the page being designed. The selected page comes first; next the current tab's page, if
// it is a report page; then the first report page; and -1 when there is none. The last two rules
// skip data pages.
int ReportDesigner::designPage() const
{
    if (fSelection.page >= 0)
        return fSelection.page;
    if (fCurrentPage >= 0 && fCurrentPage < fTemplate.pages.size()
        && !fTemplate.pages.at(fCurrentPage).dataPage)
        return fCurrentPage;
    for (int i = 0; i < fTemplate.pages.size(); ++i)
        if (!fTemplate.pages.at(i).dataPage)
            return i;
    return -1;
}

// Returns a pointer into fTemplate's lists. It stays valid only until the template is next
// assigned, which every change() step, undo and redo do. A band of -1 means the page's own
// objects. An out-of-range page, an out-of-range object, or no object selected gives null.
ReportObject *ReportDesigner::selectedObject()
{
    const Selection &s = fSelection;
    if (s.page < 0 || s.page >= fTemplate.pages.size() || s.object < 0)
        return nullptr;
    ReportPage &page = fTemplate.pages[s.page];
    QList<ReportObject> &list = s.band < 0 ? page.objects : page.bands[s.band].objects;
    return s.object < list.size() ? &list[s.object] : nullptr;
}

// An object selected inside a band still counts as that band being selected. Callers that handle
// both therefore check selectedObject first.
ReportBand *ReportDesigner::selectedBand()
{
    const Selection &s = fSelection;
    if (s.page < 0 || s.page >= fTemplate.pages.size() || s.band < 0
        || s.band >= fTemplate.pages[s.page].bands.size())
        return nullptr;
    return &fTemplate.pages[s.page].bands[s.band];
}

// An unchanged selection returns early, so repeated presses don't refresh the panel. Otherwise
// each item is only restyled: object items show handles through isSelected, and the selected band
// gets a thicker blue pen.
void ReportDesigner::select(const Selection &s)
{
    if (fSelection == s)
        return;
    fSelection = s;
    // The items stay: a mouse press that selects must be able to go on dragging.
    for (QGraphicsItem *item : fScene->items()) {
        if (auto *o = dynamic_cast<DesignerObjectItem *>(item)) {
            o->setSelected(o->where() == s);
            o->update();
        } else if (auto *b = dynamic_cast<DesignerBandItem *>(item)) {
            b->setPen(b->where() == s ? QPen(QColor(0, 120, 215), 0.5)
                                      : QPen(QColor(120, 120, 160), 0));
        }
    }
    updatePanel();
}

// Every edit goes through here. The edit runs on a copy, and an edit that leaves the copy equal to
// the current template adds no undo step. Pushing runs redo at once, which assigns the new
// template, repairs the selection, rebuilds the scene and emits templateChanged. A selection the
// edit sets survives, since apply only drops a selection that points past the new template.
void ReportDesigner::change(const QString &what, const std::function<void(ReportTemplate &)> &edit)
{
    ReportTemplate before = fTemplate;
    ReportTemplate after = fTemplate;
    edit(after);
    if (after == before)
        return;
    // The command holds both copies by value, and the callback captures only this, so undo and
    // redo swap whole templates.
    fUndo->push(new SnapshotCommand(this, what, before, after, [this](const ReportTemplate &t) {
        fTemplate = t;
        // A selection that no longer exists is dropped.
        if (fSelection.page >= fTemplate.pages.size())
            fSelection = Selection();
        else if (fSelection.band >= 0 && !selectedBand())
            fSelection = Selection();
        else if (fSelection.object >= 0 && !selectedObject())
            fSelection.object = -1;
        // Rebuilding here makes undo and redo refresh the scene and the panel the same way a fresh
        // edit does.
        rebuild();
        emit templateChanged();
    }));
}

// The name is searched over every page, so band names are unique in the whole template. E.g. with
// PageHeader1 on page 0, a header added on page 1 becomes PageHeader2.
void ReportDesigner::addBand(ReportBand::Kind kind)
{
    const int page = designPage();
    if (page < 0)
        return;
    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("%1%2").arg(QLatin1String(bandPrefix(kind))).arg(n);
        bool used = false;
        for (const ReportPage &p : fTemplate.pages)
            for (const ReportBand &b : p.bands)
                used = used || b.name == name;
        if (!used)
            break;
    }
    change(QStringLiteral("Bant ekle"), [&](ReportTemplate &t) {
        ReportBand b;
        b.kind = kind;
        b.name = name;
        // New data bands are 5 mm high and all others 7 mm. A new data band is bound to the
        // template's first dataset when there is one.
        b.height = kind == ReportBand::MasterData ? 5 : 7;
        if (kind == ReportBand::MasterData && !t.datasets.isEmpty())
            b.dataset = t.datasets.first();
        // Bands are kept in print order: title, header, data, summary, footer.
        QList<ReportBand> &bands = t.pages[page].bands;
        int at = 0;
        // The new band goes after every band whose kind compares lower or equal, so a second data
        // band lands after the first. Print order is therefore the order of the Kind values.
        while (at < bands.size() && bands.at(at).kind <= kind)
            ++at;
        bands.insert(at, b);
        // Selects the new band, with no object selected.
        fSelection = {page, at, -1};
    });
}

// The object goes into the selected band when the selection is on the design page. Otherwise it
// goes onto the page itself (band -1).
void ReportDesigner::addObject(ReportObject::Kind kind)
{
    const int page = designPage();
    if (page < 0)
        return;
    const int band = fSelection.page == page ? fSelection.band : -1;
    QString name;
    // Indexed by the object kind, so the table needs one prefix for every kind, in the order the
    // kinds are declared.
    static const char *const prefixes[] = {"Memo",     "Picture",  "Line",     "Shape", "Barcode",
                                           "CheckBox", "Gradient", "RichText", "Chart", "CrossTab"};
    const QString prefix = QLatin1String(prefixes[kind]);
    // Tries Prefix1, Prefix2 and so on until findObject finds no object of that name anywhere in
    // the template. The loop body is empty because the assignment happens in the condition.
    for (int n = 1; fTemplate.findObject(name = prefix + QString::number(n)); ++n) {
    }
    change(QStringLiteral("Nesne ekle"), [&](ReportTemplate &t) {
        ReportObject o;
        o.kind = kind;
        o.name = name;
        // A line starts 50 mm long and 0 high, drawn from top-left to bottom-right, so it is
        // horizontal. Other kinds start at 30 x 5 mm until the switch below adjusts them.
        o.width = kind == ReportObject::Line ? 50 : 30;
        o.height = kind == ReportObject::Line ? 0 : 5;
        if (kind == ReportObject::Memo)
            o.text = name;
        switch (kind) {
        case ReportObject::Barcode:
            o.width = 40;
            o.height = 15;
            o.text = QStringLiteral("123456789012");
            break;
        case ReportObject::CheckBox:
            o.width = o.height = 5;
            o.text = QStringLiteral("1");
            break;
        case ReportObject::Gradient:
            o.height = 10;
            o.fill = QColor(Qt::white);
            o.gradientEnd = QColor(0, 120, 215);
            break;
        case ReportObject::RichText:
            o.width = 60;
            o.height = 10;
            o.text = QStringLiteral("<p><b>Zengin</b> metin</p>");
            break;
        case ReportObject::Chart:
        case ReportObject::CrossTab:
            o.width = 90;
            o.height = 50;
            // value(0) gives an empty name when the template lists no dataset.
            o.dataset = t.datasets.value(0);
            // A new crosstab is framed on all four sides; a new chart has no frame.
            o.frame.sides = kind == ReportObject::CrossTab ? int(ReportFrame::All) : 0;
            break;
        default:
            break;
        }
        QList<ReportObject> &list
            = band < 0 ? t.pages[page].objects : t.pages[page].bands[band].objects;
        list.append(o);
        // Selects the object just appended, which is the last one in its list.
        fSelection = {page, band, int(list.size()) - 1};
    });
}

// Needs a selected band with a dataset. The field is written as [dataset."field"]. The new memo
// goes to the right of the band's rightmost object: objects spanning 0–30 and 35–60 mm put it at
// snap(60).
void ReportDesigner::addField(const QString &field)
{
    ReportBand *band = selectedBand();
    if (!band || band->dataset.isEmpty())
        return;
    const QString text = QStringLiteral("[%1.\"%2\"]").arg(band->dataset, field);
    const Selection where = fSelection;
    double left = 0;
    for (const ReportObject &o : band->objects)
        left = qMax(left, o.left + o.width);
    QString name;
    for (int n = 1; fTemplate.findObject(name = QStringLiteral("Memo%1").arg(n)); ++n) {
    }
    change(QStringLiteral("Alan ekle"), [&](ReportTemplate &t) {
        ReportObject o;
        o.name = name;
        o.left = snap(left);
        o.width = 30;
        // The height is 5 mm, or the band's height when the band is lower, so the memo fits inside
        // its band.
        o.height = qMin(5.0, t.pages[where.page].bands[where.band].height);
        o.text = text;
        QList<ReportObject> &list = t.pages[where.page].bands[where.band].objects;
        list.append(o);
        fSelection = {where.page, where.band, int(list.size()) - 1};
    });
}

// Needs a selected band or object; a selection of only a page deletes nothing. A selected object
// is removed on its own; otherwise the whole band goes, together with its objects.
void ReportDesigner::deleteSelected()
{
    const Selection s = fSelection;
    if (!s.isValid() || (s.band < 0 && s.object < 0))
        return;
    change(QStringLiteral("Sil"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        if (s.object >= 0) {
            QList<ReportObject> &list = s.band < 0 ? page.objects : page.bands[s.band].objects;
            list.removeAt(s.object);
            // The page and band stay selected after an object is removed, so its band stays
            // highlighted.
            fSelection.object = -1;
        } else {
            page.bands.removeAt(s.band);
            fSelection = {s.page, -1, -1};
        }
    });
}

// Each coordinate is snapped after the delta is added, so the result lies on snap()'s grid, even
// when the object started off it.
void ReportDesigner::moveSelected(double dx, double dy)
{
    if (!selectedObject())
        return;
    const Selection s = fSelection;
    change(QStringLiteral("Taşı"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        ReportObject &o = (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object];
        o.left = snap(o.left + dx);
        o.top = snap(o.top + dy);
    });
}

// Objects come first because a selected object also counts as its band being selected. An object
// takes both sizes, snapped and at least 0. A band takes only the height, snapped and at least 1
// mm.
void ReportDesigner::resizeSelected(double width, double height)
{
    const Selection s = fSelection;
    if (selectedObject()) {
        change(QStringLiteral("Boyutlandır"), [&](ReportTemplate &t) {
            ReportPage &page = t.pages[s.page];
            ReportObject &o = (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object];
            o.width = qMax(0.0, snap(width));
            o.height = qMax(0.0, snap(height));
        });
    } else if (selectedBand()) {
        change(QStringLiteral("Boyutlandır"), [&](ReportTemplate &t) {
            t.pages[s.page].bands[s.band].height = qMax(1.0, snap(height));
        });
    }
}

// Sets the text of the selected object, whatever its kind. The text box calls this on each change,
// and each call is a separate undo step.
void ReportDesigner::setMemoText(const QString &text)
{
    const Selection s = fSelection;
    if (!selectedObject())
        return;
    change(QStringLiteral("Metin"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object].text = text;
    });
}

// Only for master data bands. An empty name unbinds the band. A new name is also added to the
// template's dataset list, which updatePanel offers in the dataset combo.
void ReportDesigner::bindDataset(const QString &dataset)
{
    const Selection s = fSelection;
    ReportBand *band = selectedBand();
    if (!band || band->kind != ReportBand::MasterData)
        return;
    change(QStringLiteral("Veri kümesi"), [&](ReportTemplate &t) {
        t.pages[s.page].bands[s.band].dataset = dataset;
        if (!dataset.isEmpty() && !t.datasets.contains(dataset))
            t.datasets.append(dataset);
    });
}

// Returns true without writing while no file name is set; otherwise it returns the result of
// TemplateXml::writeFile, which fills error.
bool ReportDesigner::save(QString *error)
{
    if (fFileName.isEmpty())
        return true;
    return TemplateXml::writeFile(fTemplate, fFileName, error);
}

// Writes every panel editor back into the selected object in one undo step, or only the name and
// height into a selected band. It is ignored while updatePanel fills the editors, so signals
// raised during the fill don't write half-set values back.
void ReportDesigner::applyPanel()
{
    if (fUpdatingPanel)
        return;
    const Selection s = fSelection;
    if (selectedObject()) {
        change(QStringLiteral("Özellik"), [&](ReportTemplate &t) {
            ReportPage &page = t.pages[s.page];
            ReportObject &o = (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object];
            o.name = fName->text();
            o.left = fLeft->value();
            o.top = fTop->value();
            o.width = qMax(0.0, fWidth->value());
            o.height = qMax(0.0, fHeight->value());
            o.font.pixelSize = fFontSize->value();
            // The combo rows are listed in enum order, so each index casts straight to the
            // alignment value.
            o.hAlign = ReportObject::HAlign(fAlign->currentIndex());
            o.vAlign = ReportObject::VAlign(fVAlign->currentIndex());
            o.font.bold = fBold->isChecked();
            o.font.italic = fItalic->isChecked();
            o.font.underline = fUnderline->isChecked();
            o.wordWrap = fWordWrap->isChecked();
            o.grow = fGrow->isChecked();
            // Builds the side mask from the four boxes, e.g. only left and bottom checked gives
            // Left | Bottom.
            o.frame.sides = (fSideLeft->isChecked() ? ReportFrame::Left : 0)
                            | (fSideTop->isChecked() ? ReportFrame::Top : 0)
                            | (fSideRight->isChecked() ? ReportFrame::Right : 0)
                            | (fSideBottom->isChecked() ? ReportFrame::Bottom : 0);
            o.frame.width = fFrameWidth->value();
            // qMax turns the -1 of a combo with no current row into style 0.
            o.frame.style = ReportFrame::LineStyle(qMax(0, fFrameStyle->currentIndex()));
            // Runs after the shared width and style are set, so those two assignments cannot
            // overwrite what it writes.
            fSideLooks->applyTo(o.frame);
            // Index -1 means the stored type was not in the list updatePanel offered; the stored
            // type is then kept.
            if (o.kind == ReportObject::Barcode && fAddOnType->currentIndex() >= 0)
                o.barcodeType = fAddOnType->currentText();
            if (o.kind == ReportObject::Chart && fAddOnType->currentIndex() >= 0)
                o.chartType = fAddOnType->currentText();
            if (o.kind == ReportObject::Chart || o.kind == ReportObject::CrossTab) {
                o.dataset = fSource->text().trimmed();
                (o.kind == ReportObject::Chart ? o.categoryField : o.rowField)
                    = fRowField->text().trimmed();
                if (o.kind == ReportObject::CrossTab)
                    o.columnField = fColumnField->text().trimmed();
                o.valueField = fValueField->text().trimmed();
            }
            o.displayFormat = fFormat->text();
            // An empty family text keeps the current family.
            if (const QString family = fFamily->text().trimmed(); !family.isEmpty())
                o.font.family = family;
            // A colour text that names no colour leaves the colour as it was.
            if (const QColor c(fTextColor->text().trimmed()); c.isValid())
                o.font.color = c;
            // An empty fill text clears the fill, while a text naming no colour keeps the old
            // fill.
            if (const QString fill = fFillColor->text().trimmed(); fill.isEmpty())
                o.fill = QColor();
            else if (const QColor c(fill); c.isValid())
                o.fill = c;
            if (const QColor c(fFrameColor->text().trimmed()); c.isValid())
                o.frame.color = c;
            // Row 0 is the no-style row, so choosing it stores an empty style name.
            o.style = fStyle->currentIndex() > 0 ? fStyle->currentText() : QString();
        });
        updatePanel(); // a refused colour text shows the colour kept
    } else if (selectedBand()) {
        // Bands take only their name and height. The height is at least 1 mm, the same floor the
        // edge drag keeps.
        change(QStringLiteral("Özellik"), [&](ReportTemplate &t) {
            ReportBand &b = t.pages[s.page].bands[s.band];
            b.name = fName->text();
            b.height = qMax(1.0, fHeight->value());
        });
    }
}

// Fills every editor from the selection and turns on only the editors that apply to its kind.
// fUpdatingPanel is held for the whole fill, so signals it raises don't loop back into applyPanel.
// With an object inside a band, both o and b are set.
void ReportDesigner::updatePanel()
{
    fUpdatingPanel = true;
    const ReportObject *o = selectedObject();
    const ReportBand *b = selectedBand();
    fName->setText(o ? o->name : b ? b->name : QString());
    if (const QString text = o ? o->text : QString(); fText->toPlainText() != text)
        fText->setPlainText(text); // unchanged text keeps the cursor where the user types
    fText->setEnabled(o
                      && (o->kind == ReportObject::Memo || o->kind == ReportObject::Barcode
                          || o->kind == ReportObject::CheckBox
                          || o->kind == ReportObject::RichText));
    fLeft->setValue(o ? o->left : 0);
    fTop->setValue(o ? o->top : 0);
    fWidth->setValue(o ? o->width : 0);
    // A selected band shows its height in the height box; with nothing selected the box shows 0.
    fHeight->setValue(o ? o->height : b ? b->height : 0);
    // With no object selected, the font size box shows 13.
    fFontSize->setValue(o ? o->font.pixelSize : 13);
    fAlign->setCurrentIndex(o ? int(o->hAlign) : 0);
    fVAlign->setCurrentIndex(o ? int(o->vAlign) : 0);
    fBold->setChecked(o && o->font.bold);
    fItalic->setChecked(o && o->font.italic);
    fUnderline->setChecked(o && o->font.underline);
    fWordWrap->setChecked(o && o->wordWrap);
    fGrow->setChecked(o && o->grow);
    // Some sides only show as partly checked and are kept; a click then frames all four.
    const int sides = o ? o->frame.sides : 0;
    fFrame->setTristate(sides != 0 && sides != ReportFrame::All);
    fFrame->setCheckState(sides == 0                  ? Qt::Unchecked
                          : sides == ReportFrame::All ? Qt::Checked
                                                      : Qt::PartiallyChecked);
    // Text formatting, vertical alignment and display format are enabled only for memos.
    for (QWidget *w : {static_cast<QWidget *>(fBold), static_cast<QWidget *>(fItalic),
                       static_cast<QWidget *>(fUnderline), static_cast<QWidget *>(fWordWrap),
                       static_cast<QWidget *>(fGrow), static_cast<QWidget *>(fVAlign),
                       static_cast<QWidget *>(fFormat)})
        w->setEnabled(o && o->kind == ReportObject::Memo);
    fFrame->setEnabled(o && o->kind != ReportObject::Line);
    fSideLeft->setChecked(sides & ReportFrame::Left);
    fSideTop->setChecked(sides & ReportFrame::Top);
    fSideRight->setChecked(sides & ReportFrame::Right);
    fSideBottom->setChecked(sides & ReportFrame::Bottom);
    fFrameWidth->setValue(o ? o->frame.width : 1);
    fFrameStyle->setCurrentIndex(o ? int(o->frame.style) : 0);
    fSideLooks->setFrame(o ? o->frame : ReportFrame());
    for (QWidget *w : {static_cast<QWidget *>(fSideLeft), static_cast<QWidget *>(fSideTop),
                       static_cast<QWidget *>(fSideRight), static_cast<QWidget *>(fSideBottom),
                       static_cast<QWidget *>(fFrameWidth), static_cast<QWidget *>(fFrameStyle),
                       static_cast<QWidget *>(fSideLooks)})
        w->setEnabled(o && o->kind != ReportObject::Line);
    // The type list is rebuilt on every call. A stored type missing from the list leaves index -1,
    // which applyPanel reads as "keep the stored type".
    fAddOnType->clear();
    if (o && o->kind == ReportObject::Barcode) {
        fAddOnType->addItems(AddOnObjects::barcodeTypes());
        fAddOnType->setCurrentIndex(int(AddOnObjects::barcodeTypes().indexOf(o->barcodeType)));
    } else if (o && o->kind == ReportObject::Chart) {
        fAddOnType->addItems(AddOnObjects::chartTypes());
        fAddOnType->setCurrentIndex(int(AddOnObjects::chartTypes().indexOf(o->chartType)));
    }
    fAddOnType->setEnabled(fAddOnType->count() > 0);
    const bool overData
        = o && (o->kind == ReportObject::Chart || o->kind == ReportObject::CrossTab);
    fSource->setText(overData ? o->dataset : QString());
    fRowField->setText(!overData                        ? QString()
                       : o->kind == ReportObject::Chart ? o->categoryField
                                                        : o->rowField);
    fColumnField->setText(overData ? o->columnField : QString());
    fValueField->setText(overData ? o->valueField : QString());
    for (QLineEdit *e : {fSource, fRowField, fValueField})
        e->setEnabled(overData);
    // Only a crosstab has a column field; charts use the row, source and value boxes only.
    fColumnField->setEnabled(o && o->kind == ReportObject::CrossTab);
    for (QWidget *w : {static_cast<QWidget *>(fLeft), static_cast<QWidget *>(fTop),
                       static_cast<QWidget *>(fWidth), static_cast<QWidget *>(fFontSize),
                       static_cast<QWidget *>(fAlign)})
        w->setEnabled(o);
    fHeight->setEnabled(o || b);
    fName->setEnabled(o || b);
    fFormat->setText(o ? o->displayFormat : QString());
    fFamily->setText(o ? o->font.family : QString());
    fTextColor->setText(o ? o->font.color.name() : QString());
    fFillColor->setText(o && o->fill.isValid() ? o->fill.name() : QString());
    fFrameColor->setText(o ? o->frame.color.name() : QString());
    for (QLineEdit *e : {fFamily, fTextColor})
        e->setEnabled(o && o->kind == ReportObject::Memo);
    fFillColor->setEnabled(o && o->kind != ReportObject::Line);
    fFrameColor->setEnabled(o);
    fStyle->clear();
    fStyle->addItem(QStringLiteral("(yok)"));
    for (const ReportStyle &style : fTemplate.styles)
        fStyle->addItem(style.name);
    // A style name not found among the rows falls back to row 0, the no-style row.
    fStyle->setCurrentIndex(o && !o->style.isEmpty() ? qMax(0, fStyle->findText(o->style)) : 0);
    fStyle->setEnabled(o && o->kind != ReportObject::Line && fTemplate.styles.size() > 0);
    fDataset->clear();
    fFields->clear();
    // Offers the registered datasets plus the names the template already uses, sorted and without
    // duplicates. A band bound to a name not in the list shows no current row (index -1). Fields
    // are listed only when a dataset is registered under the band's name.
    if (b && b->kind == ReportBand::MasterData) {
        QStringList names = fDatasets.keys();
        for (const QString &d : fTemplate.datasets)
            if (!names.contains(d))
                names << d;
        names.sort();
        fDataset->addItems(names);
        fDataset->setCurrentIndex(int(names.indexOf(b->dataset)));
        if (const ReportDataset *ds = fDatasets.value(b->dataset, nullptr))
            fFields->addItems(ds->fieldNames());
    }
    fDataset->setEnabled(b && b->kind == ReportBand::MasterData);
    fUpdatingPanel = false;
}

// Recreates every scene item from the template for the design page, so pointers to earlier items
// stop being valid. It also syncs the tab bar and ends with updatePanel.
void ReportDesigner::rebuild()
{
    // clear() deletes every item, including an item whose mouse handler led here. That is why
    // items queue their steps rather than calling them directly.
    fScene->clear();
    const int pageIndex = designPage();
    {
        // One tab per report page; data pages hold no design.
        const bool updating = fUpdatingPanel;
        // Guarded so that currentChanged signals raised while tabs are set or removed don't call
        // showPage.
        fUpdatingPanel = true;
        int tab = 0;
        for (int i = 0; i < fTemplate.pages.size(); ++i) {
            if (fTemplate.pages.at(i).dataPage)
                continue;
            const QString name = fTemplate.pages.at(i).name;
            // Existing tabs are reused and renamed, and surplus tabs are removed below.
            if (tab < fPages->count())
                fPages->setTabText(tab, name);
            else
                fPages->addTab(name);
            // The tab stores the template page index because data pages have no tab: pages [data,
            // report, report] give tabs holding 1 and 2.
            fPages->setTabData(tab, i);
            if (i == pageIndex)
                fPages->setCurrentIndex(tab);
            ++tab;
        }
        while (fPages->count() > tab)
            fPages->removeTab(fPages->count() - 1);
        fUpdatingPanel = updating;
    }
    // With no design page, the scene stays empty and the panel is cleared.
    if (pageIndex < 0) {
        updatePanel();
        return;
    }
    const ReportPage &page = fTemplate.pages.at(pageIndex);
    const double width = page.pageWidth() - page.marginLeft - page.marginRight;
    double y = page.marginTop;
    // Each band adds its height plus the gap, so the scene can grow past the paper. A top margin
    // of 10 with bands of 7 and 5 mm gives y = 10 + 13 + 11 = 34.
    for (int i = 0; i < page.bands.size(); ++i)
        y += page.bands.at(i).height + BandGap;
    const double height = qMax(page.pageHeight(), y + page.marginBottom);
    fScene->addRect(0, 0, page.pageWidth(), height, QPen(Qt::NoPen), Qt::white);
    // Millimetre grid of the printable area, every 5 mm.
    QPen grid(QColor(235, 235, 235), 0);
    // Only vertical grid lines are drawn, every 5 mm from the left margin to the right margin.
    for (double x = page.marginLeft; x <= page.marginLeft + width; x += 5)
        fScene->addLine(x, page.marginTop, x, height - page.marginBottom, grid);
    // Band objects become children of their band item and are placed relative to it. Page-level
    // objects have no parent, so they are shifted by the margins and added to the scene directly.
    auto objectItems
        = [&](const QList<ReportObject> &list, int band, QGraphicsItem *parent, QPointF origin) {
              for (int i = 0; i < list.size(); ++i) {
                  const Selection where{pageIndex, band, i};
                  auto *item = new DesignerObjectItem(this, where, list.at(i), parent);
                  if (!parent) {
                      item->moveBy(origin.x(), origin.y());
                      fScene->addItem(item);
                  }
                  item->setSelected(where == fSelection);
              }
          };
    y = page.marginTop;
    for (int i = 0; i < page.bands.size(); ++i) {
        const ReportBand &b = page.bands.at(i);
        auto *bandItem = new DesignerBandItem(this, {pageIndex, i, -1}, width, b.height);
        bandItem->setPen(QPen(QColor(120, 120, 160), 0));
        bandItem->setBrush(QColor(245, 245, 255));
        fScene->addItem(bandItem);
        // A band's top is its running y, so bands stack with BandGap between them, in the same
        // order as the sizing loop above.
        bandItem->setPos(page.marginLeft, y);
        if (fSelection == Selection{pageIndex, i, -1})
            bandItem->setPen(QPen(QColor(0, 120, 215), 0.5));
        auto *label = fScene->addSimpleText(
            QStringLiteral("%1: %2%3")
                .arg(QString::fromUtf8(bandCaption(b.kind)), b.name,
                     b.dataset.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(b.dataset)));
        // Drawn at 0.3 scale, 4 mm above the band's top, inside the gap left by the band before
        // it.
        label->setScale(0.3);
        label->setPos(page.marginLeft, y - 4);
        label->setData(0, i);
        objectItems(b.objects, i, bandItem, {});
        y += b.height + BandGap;
    }
    // Page-level objects are added last, so at equal z they stack above the bands.
    objectItems(page.objects, -1, nullptr, QPointF(page.marginLeft, page.marginTop));
    updatePanel();
}

// Copies only objects, into the designer's own clipboard and not the system clipboard. The source
// address is kept so paste has a place to go when nothing is selected.
void ReportDesigner::copySelected()
{
    if (const ReportObject *o = selectedObject()) {
        fClipboard = *o;
        fCopiedFrom = fSelection;
    }
}

// Copies first because deleteSelected clears the object selection. The cut is recorded as a single
// delete step.
void ReportDesigner::cutSelected()
{
    if (!selectedObject())
        return;
    copySelected();
    deleteSelected();
}

// Pastes at the selection, or else where the copy came from. A page index out of range falls back
// to the design page, and a band index out of range falls back to the page itself.
void ReportDesigner::paste()
{
    if (!fClipboard)
        return;
    // Into the selected band or page; with nothing selected, where the object came from.
    Selection where = fSelection.isValid() ? fSelection : fCopiedFrom;
    if (where.page < 0 || where.page >= fTemplate.pages.size())
        where.page = designPage();
    if (where.page < 0)
        return;
    if (where.band >= fTemplate.pages.at(where.page).bands.size())
        where.band = -1;
    ReportObject o = *fClipboard;
    QString base = o.name;
    // Trailing digits are stripped and the name is renumbered: pasting Memo12 tries Memo1, Memo2
    // and so on and takes the first free name. A name made only of digits becomes Memo-based.
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Memo");
    for (int n = 1; fTemplate.findObject(o.name = base + QString::number(n)); ++n) {
    }
    // The copy is moved 2 mm right and down, so it doesn't cover the original.
    o.left = snap(o.left + 2);
    o.top = snap(o.top + 2);
    if (where.band >= 0) {
        // Kept inside the band it lands in.
        const ReportBand &band = fTemplate.pages.at(where.page).bands.at(where.band);
        // Clamped into the band: in a 7 mm band, a 5 mm object pasted at top 4 moves to top 2. An
        // object taller than the band goes to top 0.
        o.top = qMax(0.0, qMin(o.top, band.height - o.height));
    }
    change(QStringLiteral("Yapıştır"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[where.page];
        QList<ReportObject> &list = where.band < 0 ? page.objects : page.bands[where.band].objects;
        list.append(o);
        fSelection = {where.page, where.band, int(list.size()) - 1};
    });
}

// At zoom 1, one millimetre is 96/25.4, about 3.78 view pixels.
void ReportDesigner::setZoom(double zoom)
{
    fZoom = qBound(0.25, zoom, 8.0);
    const double perMm = 96 / 25.4 * fZoom;
    fView->setTransform(QTransform::fromScale(perMm, perMm));
}

// Fits the page width plus 2 mm on each side into the viewport width less 4 px. A 210 mm page in a
// 1000 px viewport gives 996 / (214 × 3.78) ≈ 1.23.
void ReportDesigner::zoomToWidth()
{
    const int page = designPage();
    if (page < 0)
        return;
    const double widthMm = fTemplate.pages.at(page).pageWidth() + 4;
    setZoom((fView->viewport()->width() - 4) / (widthMm * 96 / 25.4));
}

// Arrow keys move the selected object by a millimetre; with Shift they resize it.
bool ReportDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // Only arrow keys pressed in the view with an object selected are handled here; the key is
    // then consumed so the view doesn't scroll. With Shift, the width stays at least 1 and the
    // height at least 0, so a line keeps height 0.
    if (watched == fView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        double dx = 0;
        double dy = 0;
        switch (key->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            return QMainWindow::eventFilter(watched, event);
        }
        const ReportObject *o = selectedObject();
        if (!o)
            return QMainWindow::eventFilter(watched, event);
        if (key->modifiers() & Qt::ShiftModifier)
            resizeSelected(qMax(1.0, o->width + dx), qMax(0.0, o->height + dy));
        else
            moveSelected(dx, dy);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Each entry pairs a paper code with its name and its portrait width and height in mm. The custom
// entry has no size of its own and keeps the values typed in.
QList<ReportDesigner::Paper> ReportDesigner::papers()
{
    return {{8, QStringLiteral("A3"), 297, 420},
            {ReportPage::PaperA4, QStringLiteral("A4"), 210, 297},
            {11, QStringLiteral("A5"), 148, 210},
            {13, QStringLiteral("B5"), 182, 257},
            {1, QStringLiteral("Letter"), 215.9, 279.4},
            {5, QStringLiteral("Legal"), 215.9, 355.6},
            {ReportPage::PaperCustom, QStringLiteral("Özel"), 0, 0}};
}

// Ignores data pages and indexes out of range. The selection is cleared because designPage prefers
// a selected page over fCurrentPage.
void ReportDesigner::showPage(int index)
{
    if (index < 0 || index >= fTemplate.pages.size() || fTemplate.pages.at(index).dataPage)
        return;
    fCurrentPage = index;
    fSelection = Selection();
    rebuild();
}

// Returns a default PageSetup when there is no design page.
ReportDesigner::PageSetup ReportDesigner::pageSetup() const
{
    PageSetup s;
    const int index = designPage();
    if (index < 0)
        return s;
    const ReportPage &p = fTemplate.pages.at(index);
    s.paperSize = p.paperSize;
    s.paperWidth = p.paperWidth;
    s.paperHeight = p.paperHeight;
    s.orientation = p.orientation;
    s.marginLeft = p.marginLeft;
    s.marginTop = p.marginTop;
    s.marginRight = p.marginRight;
    s.marginBottom = p.marginBottom;
    s.columns = p.columns;
    return s;
}

// A named paper overrides the typed width and height; custom keeps them. The checks run on the
// page as it would become: each paper side from 1 to MaxMillimetres, margins not negative, and
// room left to print. E.g. a 210 mm width with margins of 100 and 110 fails. Nothing changes when
// a check fails; columns are clamped to 1..16.
bool ReportDesigner::setPageSetup(const PageSetup &setup, QString *error)
{
    const int index = designPage();
    if (index < 0)
        return false;
    ReportPage page = fTemplate.pages.at(index);
    page.paperSize = setup.paperSize;
    page.paperWidth = setup.paperWidth;
    page.paperHeight = setup.paperHeight;
    for (const Paper &paper : papers())
        if (paper.code == setup.paperSize && paper.code != ReportPage::PaperCustom) {
            page.paperWidth = paper.width;
            page.paperHeight = paper.height;
        }
    page.orientation = setup.orientation;
    page.marginLeft = setup.marginLeft;
    page.marginTop = setup.marginTop;
    page.marginRight = setup.marginRight;
    page.marginBottom = setup.marginBottom;
    page.columns = qBound(1, setup.columns, 16);
    const double m = TemplateXml::MaxMillimetres;
    const bool sizeOk = page.paperWidth >= 1 && page.paperWidth <= m && page.paperHeight >= 1
                        && page.paperHeight <= m;
    const bool marginsOk = setup.marginLeft >= 0 && setup.marginTop >= 0 && setup.marginRight >= 0
                           && setup.marginBottom >= 0
                           && page.marginLeft + page.marginRight < page.pageWidth()
                           && page.marginTop + page.marginBottom < page.pageHeight();
    if (!sizeOk || !marginsOk) {
        if (error)
            *error = !sizeOk
                         ? QStringLiteral("Kağıt boyu 1 ile 10.000 mm arasında olmalı.")
                         : QStringLiteral("Kenar boşlukları sayfada yazdırılacak yer bırakmıyor.");
        return false;
    }
    // Replaces the whole page in one step, so bands and objects carried in the copy stay as they
    // were.
    change(QStringLiteral("Sayfa düzeni"), [&](ReportTemplate &t) { t.pages[index] = page; });
    return true;
}

// The dialog starts from the design page's current setup. Its OK button closes it only after
// setPageSetup accepts the values.
void ReportDesigner::editPageSetup()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Sayfa Düzeni"));
    auto *form = new QFormLayout(&dialog);
    const PageSetup current = pageSetup();
    auto *paper = new QComboBox(&dialog);
    for (const Paper &p : papers())
        paper->addItem(p.name, p.code);
    paper->setCurrentIndex(qMax(0, paper->findData(current.paperSize)));
    auto mmSpin = [&dialog](double value, double min) {
        auto *s = new QDoubleSpinBox(&dialog);
        s->setRange(min, TemplateXml::MaxMillimetres);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral(" mm"));
        s->setValue(value);
        return s;
    };
    auto *width = mmSpin(current.paperWidth, 1);
    auto *height = mmSpin(current.paperHeight, 1);
    auto *orientation = new QComboBox(&dialog);
    orientation->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    orientation->setCurrentIndex(current.orientation == ReportPage::Landscape ? 1 : 0);
    auto *left = mmSpin(current.marginLeft, 0);
    auto *top = mmSpin(current.marginTop, 0);
    auto *right = mmSpin(current.marginRight, 0);
    auto *bottom = mmSpin(current.marginBottom, 0);
    auto *columns = new QSpinBox(&dialog);
    columns->setRange(1, 16);
    columns->setValue(current.columns);
    // A named paper locks the size boxes and fills them with its size; custom unlocks them and
    // keeps their last values. It runs once at the start so the boxes match the starting paper.
    const auto customOnly = [=] {
        const bool custom = paper->currentData().toInt() == ReportPage::PaperCustom;
        width->setEnabled(custom);
        height->setEnabled(custom);
        for (const Paper &p : papers())
            if (!custom && p.code == paper->currentData().toInt()) {
                width->setValue(p.width);
                height->setValue(p.height);
            }
    };
    connect(paper, &QComboBox::currentIndexChanged, &dialog, customOnly);
    customOnly();
    const QList<QPair<QString, QWidget *>> rows
        = {{QStringLiteral("Kağıt"), paper},         {QStringLiteral("Genişlik"), width},
           {QStringLiteral("Yükseklik"), height},    {QStringLiteral("Yön"), orientation},
           {QStringLiteral("Sol kenar"), left},      {QStringLiteral("Üst kenar"), top},
           {QStringLiteral("Sağ kenar"), right},     {QStringLiteral("Alt kenar"), bottom},
           {QStringLiteral("Sütun sayısı"), columns}};
    for (const auto &[caption, widget] : rows) {
        widget->setAccessibleName(caption);
        form->addRow(caption + QLatin1Char(':'), widget);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // On a refused setup, the warning shows and the dialog stays open for correction.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        PageSetup s;
        s.paperSize = paper->currentData().toInt();
        s.paperWidth = width->value();
        s.paperHeight = height->value();
        s.orientation
            = orientation->currentIndex() == 1 ? ReportPage::Landscape : ReportPage::Portrait;
        s.marginLeft = left->value();
        s.marginTop = top->value();
        s.marginRight = right->value();
        s.marginBottom = bottom->value();
        s.columns = columns->value();
        QString error;
        if (setPageSetup(s, &error))
            dialog.accept();
        else
            QMessageBox::warning(&dialog, QStringLiteral("Sayfa Düzeni"), error);
    });
    dialog.exec();
}

// The new page copies the design page's paper, margins and other settings without its bands or
// objects, and is inserted right after it. With no design page, it is a default page appended at
// the end. At the MaxPages limit nothing is added.
void ReportDesigner::addPage()
{
    const int current = designPage();
    QString name;
    for (int n = 1;; ++n) {
        name = QStringLiteral("Page%1").arg(n);
        bool used = false;
        for (const ReportPage &p : fTemplate.pages)
            used = used || p.name == name;
        if (!used)
            break;
    }
    if (fTemplate.pages.size() >= TemplateXml::MaxPages)
        return;
    change(QStringLiteral("Sayfa ekle"), [&](ReportTemplate &t) {
        ReportPage page;
        if (current >= 0) {
            page = t.pages.at(current);
            page.bands.clear();
            page.objects.clear();
        }
        page.name = name;
        const int at = current < 0 ? int(t.pages.size()) : current + 1;
        t.pages.insert(at, page);
        // The new page becomes current, and with the selection cleared designPage picks it.
        fCurrentPage = at;
        fSelection = Selection();
    });
}

// At least one report page is kept. After deletion, the first report page found from the removed
// index downward becomes current: the page that moved up into that slot, or an earlier one. If
// none is found, designPage falls back to the first report page.
void ReportDesigner::deletePage()
{
    const int current = designPage();
    int reportPages = 0;
    for (const ReportPage &p : fTemplate.pages)
        reportPages += p.dataPage ? 0 : 1;
    if (current < 0 || reportPages <= 1)
        return;
    change(QStringLiteral("Sayfayı sil"), [&](ReportTemplate &t) {
        t.pages.removeAt(current);
        fSelection = Selection();
        fCurrentPage = -1;
        for (int i = current; i >= 0 && fCurrentPage < 0; --i)
            if (i < t.pages.size() && !t.pages.at(i).dataPage)
                fCurrentPage = i;
    });
}

// Needs a selected picture object. Files larger than half of TemplateXml::MaxBytes are refused
// before they are read. The bytes are stored unchanged once they are known to decode as an image.
bool ReportDesigner::loadPicture(const QString &path, QString *error)
{
    const ReportObject *o = selectedObject();
    if (!o || o->kind != ReportObject::Picture) {
        if (error)
            *error = QStringLiteral("Önce bir resim nesnesi seçin.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TemplateXml::MaxBytes / 2) {
        if (error)
            *error = QStringLiteral("Resim dosyası okunamadı: %1").arg(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (QImage::fromData(bytes).isNull()) {
        if (error)
            *error = QStringLiteral("Dosya tanınan bir resim değil: %1").arg(path);
        return false;
    }
    const Selection s = fSelection;
    change(QStringLiteral("Resim yükle"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object].pictureData = bytes;
    });
    return true;
}

// Checks run in order: empty name, duplicate name, no selected object. The style copies the
// object's font, fill and frame, and the object is tied to it in the same undo step.
bool ReportDesigner::addStyle(const QString &name, QString *error)
{
    const QString trimmed = name.trimmed();
    const ReportObject *o = selectedObject();
    QString why;
    if (trimmed.isEmpty())
        why = QStringLiteral("Stilin bir adı olmalı.");
    else if (fTemplate.findStyle(trimmed))
        why = QStringLiteral("\"%1\" adında bir stil zaten var.").arg(trimmed);
    else if (!o)
        why = QStringLiteral("Önce stilin alınacağı nesneyi seçin.");
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    const Selection s = fSelection;
    change(QStringLiteral("Stil oluştur"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        ReportObject &obj = (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object];
        t.styles.append(ReportStyle{trimmed, obj.font, obj.fill, obj.frame});
        obj.style = trimmed;
    });
    return true;
}

// The sides are masked to the four side bits and the width is clamped to 0..100. An invalid colour
// keeps the current colour.
void ReportDesigner::setFrame(int sides, double width, ReportFrame::LineStyle style,
                              const QColor &color)
{
    const Selection s = fSelection;
    if (!selectedObject())
        return;
    change(QStringLiteral("Çerçeve"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        ReportFrame &f = (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object].frame;
        f.sides = sides & ReportFrame::All;
        f.width = qBound(0.0, width, 100.0);
        f.style = style;
        if (color.isValid())
            f.color = color;
    });
}

// Without a line style, the side keeps the style it has.
void ReportDesigner::setFrameSide(ReportFrame::Side side, double width, const QColor &color)
{
    applyFrameSide(side, width, color, std::nullopt);
}

// A style outside solid to dash-dot is stored as -1.
void ReportDesigner::setFrameSide(ReportFrame::Side side, double width, const QColor &color,
                                  int lineStyle)
{
    applyFrameSide(side, width, color, lineStyle);
}

// The side must be exactly one of the four single bits; zero or combined values do nothing. The
// side is switched on as well, a negative width is stored as -1, and widths above 100 are clamped.
void ReportDesigner::applyFrameSide(ReportFrame::Side side, double width, const QColor &color,
                                    std::optional<int> lineStyle)
{
    const Selection s = fSelection;
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (side == (1 << i))
            index = i;
    if (!selectedObject() || index < 0)
        return;
    change(QStringLiteral("Çerçeve kenarı"), [&](ReportTemplate &t) {
        ReportPage &page = t.pages[s.page];
        ReportFrame &f = (s.band < 0 ? page.objects : page.bands[s.band].objects)[s.object].frame;
        f.sides |= side;
        f.sideWidths[index] = width < 0 ? -1 : qMin(width, 100.0);
        f.sideColors[index] = color;
        // Without a line style the side keeps the one it has.
        if (lineStyle)
            f.sideStyles[index]
                = *lineStyle >= ReportFrame::Solid && *lineStyle <= ReportFrame::DashDot
                      ? *lineStyle
                      : -1;
    });
}

// Validation runs before any change, so invalid parameters leave the template and the undo stack
// untouched.
bool ReportDesigner::setParameters(const QList<ReportParameter> &parameters, QString *error)
{
    QString why;
    if (!ReportParameterEditor::validate(parameters, &why)) {
        if (error)
            *error = why;
        return false;
    }
    change(QStringLiteral("Parametreler"), [&](ReportTemplate &t) { t.parameters = parameters; });
    return true;
}

// A rejected dialog leaves the template as it was. Parameters that fail validation are dropped
// without any message here, since setParameters gets no error pointer.
void ReportDesigner::editParameters()
{
    ReportParameterEditor editor(fTemplate.parameters, this);
    if (editor.exec() == QDialog::Accepted)
        setParameters(editor.parameters());
}

// Blocks in a local event loop until closed is emitted, with the window application-modal
// meanwhile, so the call returns only after the designer closes.
void ReportDesigner::execModal()
{
    QEventLoop loop;
    connect(this, &ReportDesigner::closed, &loop, &QEventLoop::quit);
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec();
}

// closed is emitted only when the close is accepted, so execModal keeps waiting while the event
// ends up ignored.
void ReportDesigner::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

#include "moc_ReportDesigner.cpp"
