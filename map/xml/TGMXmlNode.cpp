// Nodes of the map's XML dialect: name parsing, the five escapes and typed values.
#include "map/xml/TGMXmlNode.h"

#include "map/xml/TGMXmlError.h"

#include <QLocale>
#include <array>
#include <utility>

namespace {

struct Entity
{
    QLatin1Char character;
    QLatin1String text;
};

// In the order the escapes are applied; the apostrophe's form is "&pos;" both ways.
const std::array<Entity, 5> kEntities = {{
    {QLatin1Char('&'), QLatin1String("&amp;")},
    {QLatin1Char('<'), QLatin1String("&lt;")},
    {QLatin1Char('>'), QLatin1String("&gt;")},
    {QLatin1Char('\''), QLatin1String("&pos;")},
    {QLatin1Char('"'), QLatin1String("&quot;")},
}};

QChar decimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

} // namespace

TGMXmlNode::TGMXmlNode(TGMXmlNode *parentNode)
    : fChildren(this)
    , fParent(parentNode)
{}

TGMXmlNode::~TGMXmlNode() = default;

void TGMXmlNode::SetName(const QString &name)
{
    QString text = name;
    if (text.startsWith(QLatin1Char('<')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('>')))
        text.chop(1);
    text = text.trimmed();
    if (!text.contains(QLatin1Char('='))) {
        fName = text;
        return;
    }
    // One attribute only: for x a="1" b="2" the value becomes 1 b=2.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);
    fName = blank < 0 ? text : text.left(blank);
    if (blank < 0)
        return;
    fElement.SetName(rest.left(rest.indexOf(QLatin1Char('='))));
    const qsizetype quote = rest.indexOf(QLatin1Char('"'));
    fElement.SetValue(quote < 0 ? QString() : rest.mid(quote));
}

int TGMXmlNode::Level() const
{
    int level = 0;
    for (const TGMXmlNode *node = fParent; node; node = node->fParent)
        ++level;
    return level;
}

QString TGMXmlNode::Escape(const QString &text)
{
    QString result = text;
    for (const Entity &entity : kEntities)
        result.replace(entity.character, entity.text);
    return result;
}

QString TGMXmlNode::Unescape(const QString &text)
{
    // One pass from left to right, so that an escaped "&lt;" ("&amp;lt;") comes back as the
    // text "&lt;" and not as "<".
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('&')) {
            for (const Entity &entity : kEntities) {
                if (QStringView(text).mid(i).startsWith(entity.text)) {
                    result.append(entity.character);
                    i += entity.text.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result.append(text.at(i++));
    }
    return result;
}

void TGMXmlNode::SetAsString(const QString &value)
{
    fValue = Escape(value);
}

QString TGMXmlNode::AsDisplayString() const
{
    return Unescape(fValue);
}

int TGMXmlNode::AsInteger() const
{
    bool ok = false;
    const int value = fValue.trimmed().toInt(&ok, 10);
    if (!ok)
        throw TGMXmlConvertError("'" + fValue.toStdString() + "' is not a valid integer value");
    return value;
}

void TGMXmlNode::SetAsInteger(int value)
{
    fValue = QString::number(value);
}

double TGMXmlNode::AsFloat() const
{
    // Only the user's decimal separator is accepted: a document written under a comma does
    // not read under a point, and the other way round.
    const QChar point = decimalPoint();
    QString text = fValue.trimmed();
    bool ok = !text.isEmpty();
    if (point != QLatin1Char('.')) {
        ok = ok && !text.contains(QLatin1Char('.'));
        text.replace(point, QLatin1Char('.'));
    }
    const double value = ok ? text.toDouble(&ok) : 0;
    if (!ok)
        throw TGMXmlConvertError("'" + fValue.toStdString()
                                 + "' is not a valid floating point value");
    return value;
}

void TGMXmlNode::SetAsFloat(double value)
{
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('.'), decimalPoint());
    fValue = text;
}

bool TGMXmlNode::AsBoolean() const
{
    bool ok = false;
    const int value = fValue.trimmed().toInt(&ok, 10);
    return ok && value == 1;
}

void TGMXmlNode::SetAsBoolean(bool value)
{
    fValue = value ? QStringLiteral("1") : QStringLiteral("0");
}

void TGMXmlNode::EnumerateNodes(const EnumerateCallback &callback)
{
    if (!callback)
        return;
    for (int i = 0; i < fChildren.Count(); ++i)
        callback(this, fChildren.Items(i));
}
