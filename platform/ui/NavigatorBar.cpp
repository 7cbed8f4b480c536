// Button glyphs are drawn in the palette's text colour, so they follow the skin.
#include "platform/ui/NavigatorBar.h"

#include "platform/ui/DataLink.h"
#include "platform/ui/Grid.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace Kolvetra::Ui {

namespace {

// Draws at 32x32 for a 16x16 icon. triangle() takes the x of the tip, at y 16, and of the base,
// running from y 8 to 24, so a tip left of the base points left. For example, First draws a bar at
// x 9 with a left-pointing triangle from 22 to 12.
QIcon glyph(NavigatorBar::Button which, const QColor &colour)
{
    QPixmap pm(32, 32); // drawn at twice the size shown, for a smooth result
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    auto triangle = [&](double tipX, double baseX) {
        QPainterPath path;
        path.moveTo(baseX, 8);
        path.lineTo(tipX, 16);
        path.lineTo(baseX, 24);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (which) {
    case NavigatorBar::First:
        p.drawLine(QPointF(9, 8), QPointF(9, 24));
        triangle(12, 22);
        break;
    case NavigatorBar::Prior:
        triangle(10, 21);
        break;
    case NavigatorBar::Next:
        triangle(22, 11);
        break;
    case NavigatorBar::Last:
        triangle(20, 10);
        p.drawLine(QPointF(23, 8), QPointF(23, 24));
        break;
    case NavigatorBar::Insert:
        p.drawLine(QPointF(16, 7), QPointF(16, 25));
        p.drawLine(QPointF(7, 16), QPointF(25, 16));
        break;
    case NavigatorBar::Delete:
        p.drawLine(QPointF(7, 16), QPointF(25, 16));
        break;
    case NavigatorBar::Edit: {
        QPainterPath path;
        path.moveTo(8, 22);
        path.lineTo(16, 10);
        path.lineTo(24, 22);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case NavigatorBar::Post:
        // No brush, so the check mark stays an open line instead of a filled shape.
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
        break;
    case NavigatorBar::Cancel:
        p.drawLine(QPointF(9, 9), QPointF(23, 23));
        p.drawLine(QPointF(23, 9), QPointF(9, 23));
        break;
    case NavigatorBar::Refresh: {
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree. The arc starts at 60° and spans 280°, leaving
        // an 80° gap where the arrow head is drawn.
        p.drawArc(QRectF(8, 8, 16, 16), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(21, 5);
        head.lineTo(25, 11);
        head.lineTo(18, 12);
        head.closeSubpath();
        p.setBrush(colour);
        p.drawPath(head);
        break;
    }
    case NavigatorBar::Filter: {
        QPainterPath funnel;
        funnel.moveTo(6, 8);
        funnel.lineTo(26, 8);
        funnel.lineTo(18, 17);
        funnel.lineTo(18, 25);
        funnel.lineTo(14, 23);
        funnel.lineTo(14, 17);
        funnel.closeSubpath();
        p.drawPath(funnel);
        break;
    }
    }
    p.end();
    return QIcon(pm);
}

// Tooltip texts go through NavigatorBar::tr, so installed translators apply. updateIcons() reads
// them again on a language change.
QString tipOf(NavigatorBar::Button which)
{
    switch (which) {
    case NavigatorBar::First:
        return NavigatorBar::tr("First");
    case NavigatorBar::Prior:
        return NavigatorBar::tr("Prior");
    case NavigatorBar::Next:
        return NavigatorBar::tr("Next");
    case NavigatorBar::Last:
        return NavigatorBar::tr("Last");
    case NavigatorBar::Insert:
        return NavigatorBar::tr("Insert");
    case NavigatorBar::Delete:
        return NavigatorBar::tr("Delete");
    case NavigatorBar::Edit:
        return NavigatorBar::tr("Edit");
    case NavigatorBar::Post:
        return NavigatorBar::tr("Post");
    case NavigatorBar::Cancel:
        return NavigatorBar::tr("Cancel");
    case NavigatorBar::Refresh:
        return NavigatorBar::tr("Refresh");
    case NavigatorBar::Filter:
        return NavigatorBar::tr("Filter");
    }
    return {};
}

} // namespace

// Creates all eleven buttons once, in this fixed order, and keeps them in m_all; setButtons only
// shows or hides them. Object names carry the flag value, so Insert becomes "NavigatorButton16".
// Filter is the only checkable button, and the default set shows every button but Filter.
NavigatorBar::NavigatorBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("NavigatorBar");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    for (Button b :
         {First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, Filter}) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString("NavigatorButton%1").arg(int(b)));
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setFocusPolicy(Qt::TabFocus);
        button->setCheckable(b == Filter);
        // b is captured by value, so each button runs its own action.
        connect(button, &QToolButton::clicked, this, [this, b] { run(b); });
        layout->addWidget(button);
        m_all.append({b, button});
    }
    layout->addStretch(1);
    setButtons({First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh});
    updateIcons();
}

// Drops the connections to any earlier link so that it no longer drives the buttons. With a null
// link, updateStates disables everything but Filter.
void NavigatorBar::setDataLink(DataLink *link)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_link = link;
    if (link) {
        m_connections << connect(link, &DataLink::currentChanged, this, [this] { updateStates(); })
                      << connect(link, &DataLink::stateChanged, this, [this] { updateStates(); })
                      << connect(link, &DataLink::dataChanged, this, [this] { updateStates(); });
    }
    updateStates();
}

void NavigatorBar::setGrid(Grid *grid)
{
    m_grid = grid;
    updateStates();
}

void NavigatorBar::setButtons(Buttons buttons)
{
    m_buttons = buttons;
    // Hidden buttons keep being enabled or disabled by updateStates, so showing one later needs no
    // extra update.
    for (const auto &[which, button] : m_all)
        button->setVisible(buttons.testFlag(which));
    updateStates();
}

// Returns nullptr both for a button outside the shown set and for an unknown value.
QToolButton *NavigatorBar::button(Button which) const
{
    for (const auto &[b, button] : m_all) {
        if (b == which)
            return m_buttons.testFlag(which) ? button : nullptr;
    }
    return nullptr;
}

void NavigatorBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Palette and style changes redraw the glyphs in the new colours; a language change refreshes
    // the tooltips and accessible names that updateIcons also sets.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateIcons();
    else if (event->type() == QEvent::LanguageChange)
        updateIcons();
}

// Filter and Refresh work without a data link; Filter toggles the grid's filter row and refreshes
// the button's checked state. Prior from row 0 and Last on an empty model ask the link for row -1,
// which it is left to refuse. The states are updated after each action even when the link's
// signals have already done it.
void NavigatorBar::run(Button which)
{
    if (which == Filter) {
        if (m_grid)
            m_grid->setFilterRowVisible(!m_grid->isFilterRowVisible());
        updateStates();
        return;
    }
    if (which == Refresh) {
        emit refreshRequested();
        return;
    }
    if (!m_link)
        return;
    const int rows = m_link->model() ? m_link->model()->rowCount() : 0;
    switch (which) {
    case First:
        m_link->setCurrentRow(0);
        break;
    case Prior:
        m_link->setCurrentRow(m_link->currentRow() - 1);
        break;
    case Next:
        m_link->setCurrentRow(m_link->currentRow() + 1);
        break;
    case Last:
        m_link->setCurrentRow(rows - 1);
        break;
    case Insert:
        m_link->insert();
        break;
    case Delete:
        m_link->remove();
        break;
    case Edit:
        m_link->edit();
        break;
    case Post:
        m_link->post();
        break;
    case Cancel:
        m_link->cancel();
        break;
    default:
        break;
    }
    updateStates();
}

// With no link the state counts as Inactive, so only Filter can be enabled. For example, browsing
// 5 rows with row 4 current enables First and Prior but not Next and Last. Delete stays enabled
// while editing, whereas Refresh is disabled then.
void NavigatorBar::updateStates()
{
    const bool has = m_link;
    const int rows = has && m_link->model() ? m_link->model()->rowCount() : 0;
    const int current = has ? m_link->currentRow() : -1;
    const DataState state = has ? m_link->state() : DataState::Inactive;
    const bool browsing = state == DataState::Browse;
    const bool editing = state == DataState::Edit || state == DataState::Insert;
    for (const auto &[which, button] : m_all) {
        bool enabled = false;
        switch (which) {
        case First:
        case Prior:
            enabled = browsing && current > 0;
            break;
        case Next:
        case Last:
            enabled = browsing && current >= 0 && current < rows - 1;
            break;
        case Insert:
            enabled = browsing;
            break;
        case Delete:
            enabled = (browsing || editing) && current >= 0;
            break;
        case Edit:
            enabled = browsing && current >= 0;
            break;
        case Post:
        case Cancel:
            enabled = editing;
            break;
        case Refresh:
            enabled = has && !editing;
            break;
        case Filter:
            enabled = m_grid != nullptr;
            // The checked state mirrors the grid, so it stays right after the grid is changed from
            // elsewhere.
            button->setChecked(m_grid && m_grid->isFilterRowVisible());
            break;
        }
        button->setEnabled(enabled);
    }
}

void NavigatorBar::updateIcons()
{
    // Each icon gets the glyph in the active text colour plus a second pixmap in the disabled
    // colour for the disabled mode. The accessible name repeats the tooltip.
    for (const auto &[which, button] : m_all) {
        QIcon icon = glyph(which, palette().color(QPalette::Active, QPalette::ButtonText));
        icon.addPixmap(
            glyph(which, palette().color(QPalette::Disabled, QPalette::ButtonText)).pixmap(32, 32),
            QIcon::Disabled);
        button->setIcon(icon);
        button->setToolTip(tipOf(which));
        button->setAccessibleName(tipOf(which));
    }
}

} // namespace Kolvetra::Ui

#include "moc_NavigatorBar.cpp"
