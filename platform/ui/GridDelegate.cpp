// Painting touches only the cells on screen: one value read per cell, no per-row state.
#include "platform/ui/GridDelegate.h"

#include "platform/ui/ColourValue.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridFilterModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTableView>
#include <QToolTip>
#include <limits>

namespace Kolvetra::Ui::Internal {

namespace {

// Unlike GridColumn's number test, Bool is left out, so boolean values in text columns stay
// left-aligned.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

GridDelegate::GridDelegate(Grid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // A column index past the grid's column list paints nothing, not even a background.
    const GridColumn *column = index.column() < m_grid->columns().size()
                                   ? &m_grid->columns().at(index.column())
                                   : nullptr;
    if (!column)
        return;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    const QWidget *view = opt.widget;
    const bool focused = view && view->hasFocus();

    painter->save();
    // Selected cells use the grid's fixed selection colour rather than the style's highlight,
    // which is why their text and check box border are drawn white below.
    if (selected)
        painter->fillRect(opt.rect, colourFromValue(Grid::SelectionColourValue));
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);

    // Content is inset 4 pixels on each side and 1 pixel top and bottom.
    const QRect cell = opt.rect.adjusted(4, 1, -4, -1);
    const Qt::Alignment vertical = column->verticalCentre ? Qt::AlignVCenter : Qt::AlignTop;
    // The raw edit value picks the image and the check state; text and lookup cells instead ask
    // the grid for their display text.
    const QVariant value = index.data(Qt::EditRole);
    switch (column->kind) {
    case GridColumn::Kind::Image:
        if (const GridColumn::ImageValue *entry = column->imageFor(value)) {
            // The icon is asked for at the cell's height as a square and then bounded by the cell.
            // For example, a 20-pixel-high cell asks for 20×20, which is then clipped to the
            // cell's size.
            const QSize size = entry->image.actualSize(QSize(cell.height(), cell.height()));
            QRect target(QPoint(0, 0), size.boundedTo(cell.size()));
            target.moveCenter(cell.center());
            // With captions, the image sits at the left edge and the hint follows it after a
            // 6-pixel gap. Without captions, the image stays centred.
            if (column->imageCaptions)
                target.moveLeft(cell.left());
            if (!column->verticalCentre)
                target.moveTop(cell.top());
            entry->image.paint(painter, target);
            if (column->imageCaptions) {
                const QRect textRect = cell.adjusted(target.width() + 6, 0, 0, 0);
                QFont font = opt.font;
                // Bold only when the row is selected and the view has focus, so the selection in
                // an unfocused grid keeps normal weight.
                if (selected && focused)
                    font.setBold(true);
                painter->setFont(font);
                painter->setPen(selected ? QColor(Qt::white) : opt.palette.color(QPalette::Text));
                painter->drawText(
                    textRect, Qt::AlignLeft | vertical | Qt::TextSingleLine,
                    QFontMetrics(font).elidedText(entry->hint, Qt::ElideRight, textRect.width()));
            }
        }
        break;
    case GridColumn::Kind::Check: {
        // Drawn here rather than by the style, so that the box shows on any skin and on
        // the selection colour alike.
        const bool on = value.isValid() && !value.isNull() && value.toBool();
        // A fixed 13×13 box centred in the cell; the tick's polyline points below are offsets from
        // this box's top-left corner.
        QRectF box(0, 0, 13, 13);
        box.moveCenter(QRectF(cell).center());
        if (!column->verticalCentre)
            box.moveTop(cell.top());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(selected ? QColor(Qt::white) : opt.palette.color(QPalette::Mid), 1));
        painter->setBrush(opt.palette.color(QPalette::Base));
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        if (on) {
            painter->setPen(QPen(opt.palette.color(QPalette::Text), 1.8, Qt::SolidLine,
                                 Qt::RoundCap, Qt::RoundJoin));
            const QPointF o = box.topLeft();
            painter->drawPolyline(
                QPolygonF({o + QPointF(3, 6.8), o + QPointF(5.6, 9.4), o + QPointF(10, 3.6)}));
        }
        break;
    }
    case GridColumn::Kind::Text:
    case GridColumn::Kind::Lookup: {
        // cellText takes dataset rows, so the visible row is mapped first, which matters while the
        // filter hides rows.
        const int sourceRow = m_grid->sourceRow(index.row());
        const QString text = m_grid->cellText(sourceRow, index.column());
        QFont font = opt.font;
        if (selected && focused)
            font.setBold(true);
        painter->setFont(font);
        painter->setPen(selected ? QColor(Qt::white) : opt.palette.color(QPalette::Text));
        // Only text columns holding numbers are right-aligned; lookup texts are always
        // left-aligned, even when their keys are numbers.
        const Qt::Alignment horizontal = column->kind == GridColumn::Kind::Text && isNumber(value)
                                             ? Qt::AlignRight
                                             : Qt::AlignLeft;
        painter->drawText(cell, horizontal | vertical | Qt::TextSingleLine,
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, cell.width()));
        break;
    }
    }
    painter->restore();
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const
{
    const GridColumn &column = m_grid->columns().at(index.column());
    // These columns get no editor, so they can never be edited in place through the delegate.
    if (column.readOnly || column.kind == GridColumn::Kind::Image
        || column.kind == GridColumn::Kind::Check)
        return nullptr;
    if (column.kind == GridColumn::Kind::Lookup) {
        auto *combo = new QComboBox(parent);
        // Lookup texts are rebuilt lazily here if a source changed since they were last read.
        if (m_grid->m_lookupsStale)
            m_grid->rebuildLookups();
        const auto &texts = m_grid->m_lookupTexts.at(index.column());
        // Items are ordered by their shown text, not by key; each key travels as the item's data,
        // and that data is what setModelData writes back.
        QStringList keys = texts.keys();
        std::sort(keys.begin(), keys.end(),
                  [&](const QString &a, const QString &b) { return texts[a] < texts[b]; });
        for (const QString &key : keys)
            combo->addItem(texts.value(key), key);
        return combo;
    }
    if (column.spinEditor && column.kind == GridColumn::Kind::Text) {
        auto *spin = new QSpinBox(parent);
        spin->setFrame(false);
        // The full int range is set so the spin box never clamps a stored value.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setAccessibleName(column.caption);
        return spin;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (DataLink *link = m_grid->dataLink()) {
        // The dataset's field size caps the typed length; a size of zero or less sets no cap.
        const int size = link->fieldSize(column.field);
        if (size > 0)
            edit->setMaxLength(size);
    }
    return edit;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // The combo box is matched by the key's text form; an unknown key gives index -1, which leaves
    // nothing selected.
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(value.toInt());
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->findData(value.toString()));
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(value.toString());
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *,
                                const QModelIndex &index) const
{
    QVariant value;
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        // Typed text that has not been parsed yet is committed first, so the value read includes
        // the last keystrokes.
        spin->interpretText();
        value = spin->value();
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        value = combo->currentData();
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        value = edit->text();
    }
    // The write goes through the grid by visible row, not through the model passed in; writeCell's
    // result is not used here.
    m_grid->writeCell(index.row(), index.column(), value);
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only image cells whose entry has a non-empty hint get this tool tip; every other case gets
    // the default handling.
    if (event->type() == QEvent::ToolTip && index.isValid()
        && index.column() < m_grid->columns().size()) {
        const GridColumn &column = m_grid->columns().at(index.column());
        if (column.kind == GridColumn::Kind::Image) {
            const GridColumn::ImageValue *entry = column.imageFor(index.data(Qt::EditRole));
            if (entry && !entry->hint.isEmpty()) {
                QToolTip::showText(event->globalPos(), entry->hint, view);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace Kolvetra::Ui::Internal

#include "moc_GridDelegate.cpp"
