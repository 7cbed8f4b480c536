// The filter row sits between the header and the rows: the view's top margin grows by
// the row's height and the row follows the header's sections as they move and resize.
#include "platform/ui/GridView.h"

#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace Kolvetra::Ui::Internal {

// The background is filled from the Base palette role, so the band between header and rows is
// opaque, and the I-beam cursor shows that the whole row can be typed into even while only the
// prompt is drawn.
GridFilterRow::GridFilterRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("GridFilterRow");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
}

// The editors are rebuilt from scratch, with one list entry per column and nullptr for columns
// that do not filter. Index i therefore stays the column number for editor(), place() and
// textEdited. Only textEdited is forwarded, and it fires on user typing but not on setText, so
// text set from code does not echo back as a signal.
void GridFilterRow::setColumns(const QList<bool> &filterable)
{
    qDeleteAll(m_editors);
    m_editors.clear();
    for (int i = 0; i < filterable.size(); ++i) {
        QLineEdit *edit = nullptr;
        if (filterable.at(i)) {
            edit = new QLineEdit(this);
            edit->setObjectName(QString("GridFilter%1").arg(i));
            edit->setFrame(false);
            // Each editor's focus changes pass through eventFilter, which switches between the
            // prompt and the editors.
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, i](const QString &text) { emit textEdited(i, text); });
        }
        m_editors << edit;
    }
    // Editors are positioned only once a header is known; before that, updateGeometries' call to
    // place() sets them.
    if (m_header)
        place(m_header);
    // New editors start hidden when all are empty and unfocused.
    updateMode();
}

void GridFilterRow::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    update();
}

// Columns without an editor are ignored. Because setText emits no textEdited, no refilter loop
// starts. updateMode reveals the editors when the text is not empty.
void GridFilterRow::setText(int column, const QString &text)
{
    if (QLineEdit *e = editor(column)) {
        e->setText(text);
        updateMode();
    }
}

QString GridFilterRow::text(int column) const
{
    const QLineEdit *e = editor(column);
    return e ? e->text() : QString();
}

QLineEdit *GridFilterRow::editor(int column) const
{
    // QList::value gives nullptr for an index out of range, so any column number may be passed.
    return m_editors.value(column, nullptr);
}

void GridFilterRow::place(const QHeaderView *header)
{
    m_header = header;
    for (int i = 0; i < m_editors.size(); ++i) {
        QLineEdit *e = m_editors.at(i);
        if (!e)
            continue;
        if (header->isSectionHidden(i)) {
            e->setGeometry(QRect());
            continue;
        }
        // The editor covers its section inset by one pixel on every side, so the grid lines from
        // paintEvent stay visible. For example, a section at viewport x 100, 80 wide, in a 26-high
        // row gives the rect (101, 1, 78, 24). sectionViewportPosition already accounts for moved
        // sections and horizontal scrolling.
        e->setGeometry(header->sectionViewportPosition(i) + 1, 1, header->sectionSize(i) - 2,
                       height() - 2);
    }
    update();
}

// This is true only when every editor is empty and none has the focus, and also when there are no
// editors at all.
bool GridFilterRow::isPrompting() const
{
    for (const QLineEdit *e : m_editors) {
        if (e && (e->hasFocus() || !e->text().isEmpty()))
            return false;
    }
    return true;
}

void GridFilterRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
    // Column separators sit at the right edge of each section and are drawn only while the editors
    // are shown; the prompt replaces them otherwise.
    if (m_header) {
        for (int i = 0; i < m_editors.size(); ++i) {
            const int x = m_header->sectionViewportPosition(i) + m_header->sectionSize(i) - 1;
            if (!isPrompting())
                p.drawLine(x, 0, x, height() - 1);
        }
    }
    if (isPrompting()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignCenter, m_prompt);
    }
}

void GridFilterRow::mousePressEvent(QMouseEvent *event)
{
    // Open the editor of the column clicked, or the first one that filters.
    QLineEdit *target = nullptr;
    // Hidden editors keep the geometry place() gave them, so this hit test works while the prompt
    // is showing. Sections that are hidden have an empty rect and never match.
    for (QLineEdit *e : m_editors) {
        if (e && e->geometry().contains(event->position().toPoint()))
            target = e;
    }
    for (QLineEdit *e : m_editors) {
        if (!target && e)
            target = e;
    }
    // All editors are shown before the target takes the focus, so the target is visible when it
    // receives it.
    if (target) {
        for (QLineEdit *e : m_editors) {
            if (e)
                e->show();
        }
        target->setFocus(Qt::MouseFocusReason);
    }
    updateMode();
}

bool GridFilterRow::eventFilter(QObject *watched, QEvent *event)
{
    // updateMode is queued because, when one editor loses focus, the next one has not gained it
    // yet. Calling it here would see no focus and hide the editor that is about to be focused.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(
            this, [this] { updateMode(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void GridFilterRow::updateMode()
{
    const bool prompting = isPrompting();
    for (QLineEdit *e : m_editors) {
        if (e)
            e->setVisible(!prompting);
    }
    update();
}

// The header is display only: it is not clickable and is not highlighted with the selection.
RowIndicator::RowIndicator(Grid *grid)
    : QHeaderView(Qt::Vertical)
    , m_grid(grid)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void RowIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // The marker is drawn only in the section of the view's current row. Without a data link the
    // state counts as Browse.
    const QModelIndex current = m_grid->view()->currentIndex();
    if (current.isValid() && current.row() == logicalIndex) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        const QPointF c = QRectF(rect).center();
        const DataState state
            = m_grid->dataLink() ? m_grid->dataLink()->state() : DataState::Browse;
        // In Insert state, three 8-pixel strokes cross at the centre at 90, 150 and 210 degrees,
        // forming an asterisk; pointAt(-1) extends each 4-pixel line to the opposite side.
        if (state == DataState::Insert) {
            painter->setPen(QPen(palette().color(QPalette::ButtonText), 1.5));
            for (int a = 0; a < 3; ++a) {
                QLineF l(c, c + QPointF(4, 0));
                l.setAngle(90 + a * 60);
                painter->drawLine(QLineF(l.pointAt(-1), l.p2()));
            }
        } else {
            QPainterPath arrow;
            arrow.moveTo(c + QPointF(-2.5, -4));
            arrow.lineTo(c + QPointF(2.5, 0));
            arrow.lineTo(c + QPointF(-2.5, 4));
            arrow.closeSubpath();
            painter->drawPath(arrow);
            // In Edit state, a bar is added to the right of the arrow's tip.
            if (state == DataState::Edit)
                painter->fillRect(QRectF(c.x() + 3, c.y() - 4, 1.5, 8),
                                  palette().color(QPalette::ButtonText));
        }
    }
    painter->restore();
}

GridView::GridView(Grid *grid)
    : QTableView(grid)
    , m_grid(grid)
    , m_filterRow(new GridFilterRow(this))
{
    // Rows have a fixed height of 22 pixels, and selection covers a single whole row. With
    // NoEditTriggers, clicks and typing never open a cell editor by themselves.
    setVerticalHeader(new RowIndicator(grid));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(12);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_filterRow->hide();
    // Moving or resizing a section moves the filter editors along with it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { m_filterRow->place(horizontalHeader()); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { m_filterRow->place(horizontalHeader()); });
}

void GridView::setFilterRowVisible(bool visible)
{
    m_filterRowVisible = visible;
    m_filterRow->setVisible(visible);
    updateGeometries();
}

void GridView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void GridView::updateGeometries()
{
    // When the filter row is hidden, the base class's layout stands as it is.
    QTableView::updateGeometries();
    if (!m_filterRowVisible)
        return;
    // The rows start below the header and the filter row; the header keeps its place at
    // the top and the filter row takes the band between.
    const int rowHeight = fontMetrics().height() + 10;
    QHeaderView *header = horizontalHeader();
    const int headerHeight = header->isHidden() ? 0 : header->height();
    const QMargins m = viewportMargins();
    // Margins are set only when they differ, because setViewportMargins lays the view out again.
    if (m.top() != headerHeight + rowHeight)
        setViewportMargins(m.left(), headerHeight + rowHeight, m.right(), m.bottom());
    const QRect vg = viewport()->geometry();
    header->setGeometry(vg.left(), vg.top() - rowHeight - headerHeight, vg.width(), headerHeight);
    m_filterRow->setGeometry(vg.left(), vg.top() - rowHeight, vg.width(), rowHeight);
    // The table's corner button is stretched down over the filter row, so the row-indicator
    // column's top-left area is covered in one piece.
    if (auto *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        corner->setGeometry(vg.left() - m.left(), vg.top() - rowHeight - headerHeight, m.left(),
                            headerHeight + rowHeight);
    m_filterRow->place(header);
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The empty text appears only when the model has no rows at all, centred at the top with a
    // 12-pixel inset.
    if (model() && model()->rowCount() == 0 && !m_emptyText.isEmpty()) {
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(12, 12, -12, -12),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyText);
    }
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    // Grid gets each key first unless a cell editor is open; the table's own handling runs only
    // when Grid leaves handled false.
    if (state() != QAbstractItemView::EditingState)
        m_grid->keyCommand(event->key(), event->modifiers(), &handled);
    if (!handled)
        QTableView::keyPressEvent(event);
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update(); // the selected row turns bold
}

void GridView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // The repaint happens for the same reason as in focusInEvent.
    viewport()->update();
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Column widths are applied again after the base class has resized the viewport.
    m_grid->applyWidths();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only horizontal scrolling shifts the sections' viewport positions; vertical scrolling leaves
    // the editors where they are.
    if (dx != 0)
        m_filterRow->place(horizontalHeader());
}

} // namespace Kolvetra::Ui::Internal

#include "moc_GridView.cpp"
