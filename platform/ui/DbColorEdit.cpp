/*
 * A colour drop-down whose entries each carry a small swatch, a name and an integer colour value
 * made by valueFromColour. The shared FieldBinding drives it both ways: a value from the field
 * selects the entry holding that value, and picking an entry writes that entry's value back. A
 * value that none of the 16 named colours holds gets an extra entry at the end of the list,
 * captioned with its hexadecimal code, so any stored colour can be shown.
 */
#include "platform/ui/DbColorEdit.h"

#include "platform/ui/ColourValue.h"
#include "platform/ui/FieldBinding.h"

#include <QPainter>

namespace Kolvetra::Ui {

namespace {

QIcon swatch(const QColor &colour)
{
    // The filled and framed rectangle is one pixel smaller than the 28×14 pixmap each way, so the
    // one-pixel grey frame ends on the pixmap's last row and column and is not cut off.
    QPixmap pm(28, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(0, 0, 27, 13), colour);
    p.setPen(QColor(80, 80, 80));
    p.drawRect(QRect(0, 0, 27, 13));
    return QIcon(pm);
}

} // namespace

DbColorEdit::DbColorEdit(QWidget *parent)
    : QComboBox(parent)
    , m_binding(new FieldBinding(this, [this](const QVariant &v) {
        // A null or invalid value clears the selection (index -1); any other value is matched by
        // its 64-bit integer form, which can append a new entry.
        setCurrentIndex(v.isValid() && !v.isNull() ? indexOfValue(v.toLongLong()) : -1);
    }))
{
    setIconSize(QSize(28, 14));
    const QList<std::pair<QColor, const char *>> colours = {
        {Qt::black, QT_TR_NOOP("Black")},
        {QColor(128, 0, 0), QT_TR_NOOP("Maroon")},
        {QColor(0, 128, 0), QT_TR_NOOP("Green")},
        {QColor(128, 128, 0), QT_TR_NOOP("Olive")},
        {QColor(0, 0, 128), QT_TR_NOOP("Navy")},
        {QColor(128, 0, 128), QT_TR_NOOP("Purple")},
        {QColor(0, 128, 128), QT_TR_NOOP("Teal")},
        {QColor(128, 128, 128), QT_TR_NOOP("Gray")},
        {QColor(192, 192, 192), QT_TR_NOOP("Silver")},
        {Qt::red, QT_TR_NOOP("Red")},
        {QColor(0, 255, 0), QT_TR_NOOP("Lime")},
        {Qt::yellow, QT_TR_NOOP("Yellow")},
        {Qt::blue, QT_TR_NOOP("Blue")},
        {Qt::magenta, QT_TR_NOOP("Fuchsia")},
        {Qt::cyan, QT_TR_NOOP("Aqua")},
        {Qt::white, QT_TR_NOOP("White")},
    };
    for (const auto &[colour, name] : colours)
        addItem(swatch(colour), tr(name), valueFromColour(colour));
    // Only activated (a user's choice) writes, so selections made while showing the field's value
    // never write back.
    connect(this, &QComboBox::activated, this,
            [this](int index) { m_binding->write(itemData(index).toLongLong()); });
}

void DbColorEdit::bind(DataLink *link, const QString &field)
{
    m_binding->bind(link, field);
}

qint64 DbColorEdit::colourValue() const
{
    // A negative index means nothing is shown, such as for a null field.
    return currentIndex() < 0 ? -1 : currentData().toLongLong();
}

int DbColorEdit::indexOfValue(qint64 value)
{
    const int found = findData(value);
    if (found >= 0)
        return found;
    // A colour outside the list gets an entry of its own, named by its hexadecimal code.
    const QColor colour = colourFromValue(value);
    // The new entry is appended, so its index is the last one; later lookups of the same value
    // find it through findData instead of adding it again.
    addItem(swatch(colour), colour.name(QColor::HexRgb).toUpper(), value);
    return count() - 1;
}

} // namespace Kolvetra::Ui

#include "moc_DbColorEdit.cpp"
