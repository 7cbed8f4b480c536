// Writer, parser and file forms of the map's XML document. The writer and the parser work
// without recursion, so a deeply nested input can neither overflow the stack nor hang.
#include "map/xml/TGMXml.h"

#include "map/xml/TGMXmlError.h"
#include "map/xml/TGMXmlNode.h"
#include "map/xml/Windows1254.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <utility>
#include <vector>

namespace {

// Added as the first line by buildStrings only when fIncludeHeader is set; SetText skips any tag
// whose second character is "?".
const QLatin1String kHeader("<?xml version=\"1.0\">");
const QLatin1String kLineEnd("\r\n");

// An attribute is written only when its name is non-empty; its value goes between double quotes
// unescaped, which TGMXmlNodeAttribute permits by removing double quotes.
QString startTag(const TGMXmlNode &node)
{
    const TGMXmlNodeAttribute &attribute = node.Attribute();
    if (attribute.Name().isEmpty())
        return QLatin1Char('<') + node.Name() + QLatin1Char('>');
    return QLatin1Char('<') + node.Name() + QLatin1Char(' ') + attribute.Name()
           + QLatin1String("=\"") + attribute.Value() + QLatin1String("\">");
}

QString endTag(const TGMXmlNode &node)
{
    return QLatin1String("</") + node.Name() + QLatin1Char('>');
}

// Decodes file bytes: a UTF-8 or UTF-16 byte-order mark selects that encoding.
QString decodeBytes(const QByteArray &bytes)
{
    // The mark is cut off before decoding, so it does not end up in the first tag; without a mark
    // the bytes are read as Windows-1254.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto encoding
            = bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder decoder(encoding);
        return decoder(bytes.mid(2));
    }
    return Windows1254::decode(bytes);
}

// Splits at CR LF, CR or LF (a final line break adds no empty line) and joins with CR LF.
QString normaliseLines(const QString &text)
{
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A CR directly followed by LF is one break, and a break is kept only when a character
        // follows it: "a\n" gives "a", and "a\n\nb" gives a, two CR LF, b.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size()
                && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (i + 1 < text.size())
                joined.append(kLineEnd);
        } else {
            joined.append(c);
        }
    }
    return joined;
}

} // namespace

TGMXml::TGMXml(QObject *owner)
    : QObject(owner)
    , fNodes(nullptr)
{}

TGMXml::~TGMXml() = default;

QString TGMXml::Text()
{
    // Every line, the last included, ends with CR LF; an empty tree gives an empty text.
    buildStrings(false);
    QString text;
    for (const QString &line : std::as_const(fStrings))
        text += line + kLineEnd;
    return text;
}

QString TGMXml::DisplayText()
{
    buildStrings(true);
    QString text;
    for (const QString &line : std::as_const(fStrings))
        text += line + kLineEnd;
    return text;
}

void TGMXml::buildStrings(bool display)
{
    fStrings.clear();
    if (fNodes.Count() == 0)
        return;
    if (fIncludeHeader)
        fStrings.append(kHeader);

    // Nodes still to write with their depth; a closing step writes the end tag of a node
    // whose children have been written.
    struct Step
    {
        const TGMXmlNode *node;
        int level;
        bool closing;
    };
    std::vector<Step> stack;
    // Nodes are pushed in reverse so the first is popped first. Example: a with children b and c
    // writes "<a>", "  <b>…</b>", "  <c>…</c>", "</a>", because a's closing step lies beneath c
    // and b.
    for (int i = fNodes.Count() - 1; i >= 0; --i)
        stack.push_back({fNodes.Items(i), 0, false});
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        const QString indent(2 * step.level, QLatin1Char(' '));
        const TGMXmlNode &node = *step.node;
        // The end tag is written at the start tag's depth; a node without children is written on
        // one line with its value, and a node with children is written without its value.
        if (step.closing) {
            fStrings.append(indent + endTag(node));
        } else if (node.IsLeafNode()) {
            const QString value = display ? node.AsDisplayString() : node.AsString();
            fStrings.append(indent + startTag(node) + value + endTag(node));
        } else {
            fStrings.append(indent + startTag(node));
            stack.push_back({step.node, step.level, true});
            const TGMXmlNodeList &children = node.Children();
            for (int i = children.Count() - 1; i >= 0; --i)
                stack.push_back({children.Items(i), step.level + 1, false});
        }
    }
}

void TGMXml::SetText(const QString &text)
{
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length) {
        if (text.at(i) == QLatin1Char('<')) {
            // A "<" with no later ">" ends parsing: the rest of the text is dropped and the nodes
            // already added stay.
            const qsizetype close = text.indexOf(QLatin1Char('>'), i);
            if (close < 0)
                return;
            const QString tag = text.mid(i, close - i + 1);
            i = close + 1;
            const QChar second = tag.size() > 1 ? tag.at(1) : QChar();
            // The whole tag text goes to AddOpenTag, where SetName strips the brackets and splits
            // off the attribute; a close tag only moves the current node up, whatever name it
            // carries.
            if (second == QLatin1Char('/'))
                fNodes.AddCloseTag();
            else if (second != QLatin1Char('?'))
                fNodes.AddOpenTag(tag);
        } else {
            qsizetype next = text.indexOf(QLatin1Char('<'), i);
            if (next < 0)
                next = length;
            // Each text run replaces the current node's value as it stands, still escaped, so a
            // node keeps the last run seen while it was current, including the line break and
            // indent between tags; text with no current node is dropped.
            if (TGMXmlNode *current = fNodes.CurrentNode())
                current->setRawValue(text.mid(i, next - i));
            i = next;
        }
    }
}

void TGMXml::SaveToStream(QIODevice &stream)
{
    buildStrings(false);
    QByteArray bytes;
    for (const QString &line : std::as_const(fStrings)) {
        bytes += Windows1254::encode(line);
        bytes += "\r\n";
    }
    // An empty document writes nothing and raises no error.
    if (!bytes.isEmpty() && stream.write(bytes) != bytes.size())
        throw TGMXmlFileError("cannot write the XML document: "
                              + stream.errorString().toStdString());
}

void TGMXml::SaveToFile(const QString &fileName)
{
    // The document is built in memory first, so the file is opened and truncated only after
    // SaveToStream has finished.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TGMXmlFileError("cannot create " + fileName.toStdString() + ": "
                              + file.errorString().toStdString());
    if (file.write(buffer.data()) != buffer.data().size() || !file.flush())
        throw TGMXmlFileError("cannot write " + fileName.toStdString() + ": "
                              + file.errorString().toStdString());
}

void TGMXml::LoadFromStream(QIODevice &stream)
{
    const QByteArray bytes = stream.readAll();
    if (bytes.isEmpty())
        return;
    SetText(normaliseLines(decodeBytes(bytes)));
}

void TGMXml::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TGMXmlFileError("cannot open " + fileName.toStdString() + ": "
                              + file.errorString().toStdString());
    QBuffer buffer;
    // The whole file is read before its error state is checked, then parsed from the in-memory
    // buffer; an empty file leaves the tree as it is.
    buffer.setData(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw TGMXmlFileError("cannot read " + fileName.toStdString() + ": "
                              + file.errorString().toStdString());
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

#include "moc_TGMXml.cpp"
