// The XML template format: one <KolvetraReport> root with scripts, datasets, styles and
// pages; pages hold bands and objects. Attributes that keep their default are not written.
#include "platform/report/TemplateXml.h"

#include "platform/report/AddOnObjects.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Root element name; run refuses any document whose root has another name.
const char *const RootName = "KolvetraReport";

QString number(double v)
{
    // Twelve significant digits in 'g' form: 210.0 becomes "210" and 0.1 stays "0.1", so values
    // read back without trailing binary noise.
    return QString::number(v, 'g', 12);
}

QString colorText(const QColor &c)
{
    // An invalid colour becomes an empty string; a valid one becomes lowercase "#rrggbb" with
    // alpha dropped, the form readColor accepts.
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

const char *bandKindName(ReportBand::Kind k)
{
    // The names sit in the same order as the kinds list in readBand, which turns a name back into
    // the enum by its index, so the enum order and this switch must agree.
    switch (k) {
    case ReportBand::ReportTitle:
        return "title";
    case ReportBand::PageHeader:
        return "pageHeader";
    case ReportBand::MasterData:
        return "masterData";
    case ReportBand::ReportSummary:
        return "summary";
    case ReportBand::PageFooter:
        return "pageFooter";
    }
    // A value outside the enum falls back to masterData.
    return "masterData";
}

const char *objectElement(ReportObject::Kind k)
{
    // Each element name must match a branch of readObject's name chain, or a written template
    // could not be read back.
    switch (k) {
    case ReportObject::Memo:
        return "Memo";
    case ReportObject::Picture:
        return "Picture";
    case ReportObject::Line:
        return "Line";
    case ReportObject::Rectangle:
        return "Rect";
    case ReportObject::Barcode:
        return "Barcode";
    case ReportObject::CheckBox:
        return "CheckBox";
    case ReportObject::Gradient:
        return "Gradient";
    case ReportObject::RichText:
        return "RichText";
    case ReportObject::Chart:
        return "Chart";
    case ReportObject::CrossTab:
        return "CrossTab";
    }
    // A value outside the enum is written as Memo.
    return "Memo";
}

QString sidesText(int sides)
{
    // Sides are listed in a fixed order, so Left|Bottom gives "left bottom"; no sides gives an
    // empty string, which writeLook does not write.
    QStringList parts;
    if (sides & ReportFrame::Left)
        parts << QStringLiteral("left");
    if (sides & ReportFrame::Top)
        parts << QStringLiteral("top");
    if (sides & ReportFrame::Right)
        parts << QStringLiteral("right");
    if (sides & ReportFrame::Bottom)
        parts << QStringLiteral("bottom");
    return parts.join(QLatin1Char(' '));
}

void writeLook(QXmlStreamWriter &w, const ReportFont &font, const QColor &fill,
               const ReportFrame &frame)
{
    // Each attribute is compared with a default-constructed font or frame and left out when equal;
    // the reader fills default-constructed objects and styles, so a left-out value reads back as
    // that default.
    const ReportFont defFont;
    const ReportFrame defFrame;
    if (font.family != defFont.family)
        w.writeAttribute("font", font.family);
    if (font.pixelSize != defFont.pixelSize)
        w.writeAttribute("size", QString::number(font.pixelSize));
    QStringList styles;
    // Styles are written as space-separated words: bold with underline gives "bold underline", and
    // readLook accepts the words in any order.
    if (font.bold)
        styles << QStringLiteral("bold");
    if (font.italic)
        styles << QStringLiteral("italic");
    if (font.underline)
        styles << QStringLiteral("underline");
    if (!styles.isEmpty())
        w.writeAttribute("fontStyle", styles.join(QLatin1Char(' ')));
    if (font.color != defFont.color)
        w.writeAttribute("color", colorText(font.color));
    // fill is not compared with a default: any valid colour is written, and an invalid one means
    // no fill attribute.
    if (fill.isValid())
        w.writeAttribute("fill", colorText(fill));
    if (frame.sides)
        w.writeAttribute("frame", sidesText(frame.sides));
    if (frame.width != defFrame.width)
        w.writeAttribute("frameWidth", number(frame.width));
    if (frame.color != defFrame.color)
        w.writeAttribute("frameColor", colorText(frame.color));
    // The order matches readLook's list and ReportFrame's line styles, since both directions
    // convert by index.
    static const char *const frameStyles[] = {"solid", "dash", "dot", "dashDot"};
    if (frame.style != defFrame.style)
        w.writeAttribute("frameStyle", frameStyles[frame.style]);
    // Example: a frame whose top side alone has its own width 0.5 writes frameWidths "- 0.5 - -"
    // and frameColors "- - - -".
    if (frame.hasSideLooks()) {
        // Left, top, right, bottom; "-" takes the frame's own width, colour or line. The
        // lines are written only when a side has its own, so older files read back the same.
        QStringList widths, colors, lines;
        bool ownLines = false;
        for (int side = 0; side < 4; ++side) {
            widths << (frame.sideWidths[side] >= 0 ? number(frame.sideWidths[side])
                                                   : QStringLiteral("-"));
            colors << (frame.sideColors[side].isValid() ? colorText(frame.sideColors[side])
                                                        : QStringLiteral("-"));
            const int line = frame.sideStyles[side];
            ownLines = ownLines || line >= 0;
            // A side style outside solid to dashDot is written as "-", so every word in the list
            // parses again on reading.
            lines << (line >= 0 && line <= ReportFrame::DashDot
                          ? QString::fromLatin1(frameStyles[line])
                          : QStringLiteral("-"));
        }
        w.writeAttribute("frameWidths", widths.join(QLatin1Char(' ')));
        w.writeAttribute("frameColors", colors.join(QLatin1Char(' ')));
        if (ownLines)
            w.writeAttribute("frameStyles", lines.join(QLatin1Char(' ')));
    }
}

void writeObject(QXmlStreamWriter &w, const ReportObject &o)
{
    const ReportObject def;
    // Position and size are always written, even when zero; other attributes are left out when
    // they equal a default ReportObject or are empty.
    w.writeStartElement(objectElement(o.kind));
    if (!o.name.isEmpty())
        w.writeAttribute("name", o.name);
    w.writeAttribute("left", number(o.left));
    w.writeAttribute("top", number(o.top));
    w.writeAttribute("width", number(o.width));
    w.writeAttribute("height", number(o.height));
    if (!o.style.isEmpty())
        w.writeAttribute("style", o.style);
    writeLook(w, o.font, o.fill, o.frame);
    // Alignment names follow the enum order and match the lists readObject uses to convert them
    // back.
    static const char *const hNames[] = {"left", "center", "right", "justify"};
    static const char *const vNames[] = {"top", "middle", "bottom"};
    if (o.hAlign != def.hAlign)
        w.writeAttribute("hAlign", hNames[o.hAlign]);
    if (o.vAlign != def.vAlign)
        w.writeAttribute("vAlign", vNames[o.vAlign]);
    if (o.wordWrap != def.wordWrap)
        w.writeAttribute("wordWrap", o.wordWrap ? "1" : "0");
    // autoWidth, grow and center are written only when set, as "1".
    if (o.autoWidth)
        w.writeAttribute("autoWidth", "1");
    if (o.grow)
        w.writeAttribute("grow", "1");
    if (!o.displayFormat.isEmpty())
        w.writeAttribute("format", o.displayFormat);
    if (o.barcodeType != def.barcodeType)
        w.writeAttribute("barcode", o.barcodeType);
    if (o.showText != def.showText)
        w.writeAttribute("showText", o.showText ? "1" : "0");
    if (o.gradientEnd != def.gradientEnd)
        w.writeAttribute("gradientEnd", colorText(o.gradientEnd));
    if (o.gradientVertical)
        w.writeAttribute("gradient", "vertical");
    if (o.chartType != def.chartType)
        w.writeAttribute("chart", o.chartType);
    if (!o.dataset.isEmpty())
        w.writeAttribute("dataset", o.dataset);
    if (!o.categoryField.isEmpty())
        w.writeAttribute("category", o.categoryField);
    if (!o.valueField.isEmpty())
        w.writeAttribute("value", o.valueField);
    if (!o.rowField.isEmpty())
        w.writeAttribute("row", o.rowField);
    if (!o.columnField.isEmpty())
        w.writeAttribute("column", o.columnField);
    // Picture objects keep their image as Base64 in the element text and write no text; other
    // kinds write their text verbatim, and readObject separates the two in the same way.
    if (o.kind == ReportObject::Picture) {
        if (o.stretch != def.stretch)
            w.writeAttribute("stretch", o.stretch ? "1" : "0");
        if (o.keepAspect != def.keepAspect)
            w.writeAttribute("keepAspect", o.keepAspect ? "1" : "0");
        if (o.center)
            w.writeAttribute("center", "1");
        if (!o.pictureData.isEmpty())
            w.writeCharacters(QString::fromLatin1(o.pictureData.toBase64()));
    } else if (!o.text.isEmpty()) {
        w.writeCharacters(o.text);
    }
    w.writeEndElement();
}

// Reader with the current position for error messages.
class Reader
{
public:
    // The reader parses straight from the given bytes; nothing is read until run.
    explicit Reader(const QByteArray &bytes)
        : xml(bytes)
    {}

    std::optional<ReportTemplate> run(QString *error);

private:
    QXmlStreamReader xml;
    // First failure message with its position; empty while reading goes well, and run's finish
    // turns it into the error text.
    QString failure;

    // Only the first failure is kept, prefixed with the reader's line and column at that moment;
    // it always returns false, so callers can return fail(...) directly.
    bool fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = QStringLiteral("satır %1, sütun %2: %3")
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber())
                          .arg(what);
        return false;
    }
    bool nextChild(); // moves to the next child element; false at the parent's end
    // Gives def when the attribute is absent; with the default def that is a null string, which
    // the read helpers use to tell an absent attribute from a present one.
    QString attr(const char *name, const QString &def = {}) const
    {
        const auto a = xml.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : def;
    }
    bool checkAttributes(std::initializer_list<const char *> allowed);
    bool readNumber(const char *name, double min, double max, double &out);
    bool readInt(const char *name, int min, int max, int &out);
    bool readBool(const char *name, bool &out);
    bool readColor(const char *name, QColor &out);
    bool readLook(ReportFont &font, QColor &fill, ReportFrame &frame);
    bool readText(QString &out);
    bool readStyle(ReportTemplate &t);
    bool readPage(ReportPage &page);
    bool readBand(ReportBand &band);
    bool readObject(ReportObject &o);
    bool readObjects(QList<ReportObject> &list, const QString &parentName);
};

// Skips comments, processing instructions and whitespace between elements; a DTD, an entity
// reference or non-blank text where only elements belong fails. Returning false on EndElement
// consumes the parent's end tag, so a caller's while (nextChild()) loop ends at that element's
// close. At end of input or after a parse error atEnd is true and it returns false without a
// message, leaving the parser error to run's finish.
bool Reader::nextChild()
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                return fail(QStringLiteral("beklenmeyen metin"));
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("DTD ve varlık tanımlarına izin verilmez"));
        default:
            break;
        }
    }
    return false;
}

// Every attribute on the current element must be in allowed; an empty list allows none.
bool Reader::checkAttributes(std::initializer_list<const char *> allowed)
{
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        bool known = false;
        for (const char *n : allowed)
            known = known || a.name() == QLatin1String(n);
        if (!known)
            return fail(QStringLiteral("\"%1\" öğesinde bilinmeyen özellik \"%2\"")
                            .arg(xml.name().toString(), a.name().toString()));
    }
    return true;
}

// An absent attribute leaves out untouched, so the caller's default stands. The negated range test
// also refuses NaN, whose comparisons are all false. Example: width="-3" with min 0 fails, quoting
// at most 40 characters of the value.
bool Reader::readNumber(const char *name, double min, double max, double &out)
{
    const QString text = attr(name);
    if (text.isNull())
        return true;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !(v >= min && v <= max))
        return fail(QStringLiteral("\"%1\" özelliğinin değeri geçersiz: \"%2\"")
                        .arg(QLatin1String(name), text.left(40)));
    out = v;
    return true;
}

// As readNumber, but text like "1.5" fails, because toInt does not parse fractions.
bool Reader::readInt(const char *name, int min, int max, int &out)
{
    const QString text = attr(name);
    if (text.isNull())
        return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
        return fail(QStringLiteral("\"%1\" özelliğinin değeri geçersiz: \"%2\"")
                        .arg(QLatin1String(name), text.left(40)));
    out = v;
    return true;
}

// Only "0" and "1" are accepted; "true" or "yes" fail.
bool Reader::readBool(const char *name, bool &out)
{
    const QString text = attr(name);
    if (text.isNull())
        return true;
    if (text != QLatin1String("0") && text != QLatin1String("1"))
        return fail(QStringLiteral("\"%1\" özelliği 0 ya da 1 olmalı: \"%2\"")
                        .arg(QLatin1String(name), text.left(40)));
    out = text == QLatin1String("1");
    return true;
}

// Exactly '#' and six hex digits in either case: "#ABCDEF" passes, while "#abc" and colour names
// such as "red" fail.
bool Reader::readColor(const char *name, QColor &out)
{
    const QString text = attr(name);
    if (text.isNull())
        return true;
    static const QRegularExpression re(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    if (!re.match(text).hasMatch())
        return fail(QStringLiteral("\"%1\" özelliğinde geçersiz renk: \"%2\"")
                        .arg(QLatin1String(name), text.left(40)));
    out = QColor(text);
    return true;
}

// Every value not given is left as the caller set it. The font family keeps its current value when
// absent and must then be 1 to 100 characters.
bool Reader::readLook(ReportFont &font, QColor &fill, ReportFrame &frame)
{
    font.family = attr("font", font.family);
    if (font.family.isEmpty() || font.family.size() > 100)
        return fail(QStringLiteral("geçersiz yazı tipi adı"));
    if (!readInt("size", 1, 1000, font.pixelSize))
        return false;
    const QString styles = attr("fontStyle");
    // Each word only switches a flag on, so flags already true stay true; an unknown word fails
    // the whole element.
    for (const QString &s : styles.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("bold"))
            font.bold = true;
        else if (s == QLatin1String("italic"))
            font.italic = true;
        else if (s == QLatin1String("underline"))
            font.underline = true;
        else
            return fail(QStringLiteral("bilinmeyen yazı biçimi \"%1\"").arg(s.left(40)));
    }
    if (!readColor("color", font.color) || !readColor("fill", fill))
        return false;
    // Named sides are OR-ed into the existing sides, so "left left" is the same as "left".
    for (const QString &s : attr("frame").split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("left"))
            frame.sides |= ReportFrame::Left;
        else if (s == QLatin1String("top"))
            frame.sides |= ReportFrame::Top;
        else if (s == QLatin1String("right"))
            frame.sides |= ReportFrame::Right;
        else if (s == QLatin1String("bottom"))
            frame.sides |= ReportFrame::Bottom;
        else
            return fail(QStringLiteral("bilinmeyen çerçeve kenarı \"%1\"").arg(s.left(40)));
    }
    static const QStringList frameStyles = {"solid", "dash", "dot", "dashDot"};
    // Unlike the other look attributes, frameStyle is always assigned: when it is absent, the
    // frame becomes solid.
    const QString frameStyle = attr("frameStyle", QStringLiteral("solid"));
    if (!frameStyles.contains(frameStyle))
        return fail(QStringLiteral("bilinmeyen çerçeve çizgisi \"%1\"").arg(frameStyle.left(40)));
    frame.style = ReportFrame::LineStyle(frameStyles.indexOf(frameStyle));
    static const QRegularExpression colorPattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    // name[5] is the letter after "frame", so 'W', 'C' or 'S' tells the three lists apart. Each
    // list needs exactly four words in left, top, right, bottom order, and "-" leaves that side as
    // it was: frameWidths "- 0.5 - -" sets only the top width to 0.5.
    for (const char *name : {"frameWidths", "frameColors", "frameStyles"}) {
        const QString text = attr(name);
        if (text.isNull())
            continue;
        const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 4)
            return fail(
                QStringLiteral("\"%1\" dört kenarın değerini vermeli").arg(QLatin1String(name)));
        for (int side = 0; side < 4; ++side) {
            const QString &v = parts.at(side);
            if (v == QLatin1String("-"))
                continue;
            bool ok = false;
            const double width = v.toDouble(&ok);
            // Side widths must lie in 0 to 100, like frameWidth; a width that does not parse, a
            // colour not in #rrggbb form or an unknown line fails with the attribute's name.
            if (name[5] == 'W' && ok && width >= 0 && width <= 100)
                frame.sideWidths[side] = width;
            else if (name[5] == 'C' && colorPattern.match(v).hasMatch())
                frame.sideColors[side] = QColor(v);
            else if (name[5] == 'S' && frameStyles.contains(v))
                frame.sideStyles[side] = int(frameStyles.indexOf(v));
            else
                return fail(QStringLiteral("\"%1\" özelliğinin değeri geçersiz: \"%2\"")
                                .arg(QLatin1String(name), v.left(40)));
        }
    }
    // frameWidth and frameColor are read last; because of &&, the colour is not checked once the
    // width fails.
    return readNumber("frameWidth", 0, 100, frame.width) && readColor("frameColor", frame.color);
}

// Reads all text up to this element's end tag and consumes that tag, so the caller must not call
// nextChild for it; a child element inside sets a parser error, reported here.
bool Reader::readText(QString &out)
{
    out = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError())
        return fail(QStringLiteral("metin beklenirken başka bir öğe bulundu"));
    return true;
}

bool Reader::readObject(ReportObject &o)
{
    // The element name alone picks the kind, using the same names objectElement writes.
    const auto name = xml.name();
    if (name == QLatin1String("Memo"))
        o.kind = ReportObject::Memo;
    else if (name == QLatin1String("Picture"))
        o.kind = ReportObject::Picture;
    else if (name == QLatin1String("Line"))
        o.kind = ReportObject::Line;
    else if (name == QLatin1String("Rect"))
        o.kind = ReportObject::Rectangle;
    else if (name == QLatin1String("Barcode"))
        o.kind = ReportObject::Barcode;
    else if (name == QLatin1String("CheckBox"))
        o.kind = ReportObject::CheckBox;
    else if (name == QLatin1String("Gradient"))
        o.kind = ReportObject::Gradient;
    else if (name == QLatin1String("RichText"))
        o.kind = ReportObject::RichText;
    else if (name == QLatin1String("Chart"))
        o.kind = ReportObject::Chart;
    else if (name == QLatin1String("CrossTab"))
        o.kind = ReportObject::CrossTab;
    else
        return fail(QStringLiteral("bilinmeyen nesne türü \"%1\"").arg(name.toString().left(40)));
    // Every attribute that any kind may carry is accepted on every kind; ones that do not apply
    // are still read and stored.
    if (!checkAttributes({"name",        "left",        "top",         "width",      "height",
                          "style",       "font",        "size",        "fontStyle",  "color",
                          "fill",        "frame",       "frameWidth",  "frameColor", "frameStyle",
                          "frameWidths", "frameColors", "frameStyles", "hAlign",     "vAlign",
                          "wordWrap",    "autoWidth",   "format",      "stretch",    "keepAspect",
                          "center",      "grow",        "barcode",     "showText",   "gradientEnd",
                          "gradient",    "chart",       "dataset",     "category",   "value",
                          "row",         "column"}))
        return false;
    o.name = attr("name");
    // The barcode and chart types default to the object's current values, so those defaults must
    // themselves be in the AddOnObjects lists for an object without these attributes to pass.
    o.barcodeType = attr("barcode", o.barcodeType);
    if (!AddOnObjects::barcodeTypes().contains(o.barcodeType))
        return fail(QStringLiteral("bilinmeyen barkod türü \"%1\"").arg(o.barcodeType.left(40)));
    o.chartType = attr("chart", o.chartType);
    if (!AddOnObjects::chartTypes().contains(o.chartType))
        return fail(QStringLiteral("bilinmeyen grafik türü \"%1\"").arg(o.chartType.left(40)));
    // Absent means horizontal; only the two words are accepted.
    const QString gradient = attr("gradient", QStringLiteral("horizontal"));
    if (gradient != QLatin1String("horizontal") && gradient != QLatin1String("vertical"))
        return fail(QStringLiteral("geçersiz geçiş yönü \"%1\"").arg(gradient.left(40)));
    o.gradientVertical = gradient == QLatin1String("vertical");
    o.dataset = attr("dataset");
    o.categoryField = attr("category");
    o.valueField = attr("value");
    o.rowField = attr("row");
    o.columnField = attr("column");
    if (!readBool("showText", o.showText) || !readColor("gradientEnd", o.gradientEnd))
        return false;
    o.style = attr("style");
    o.displayFormat = attr("format");
    // Positions may be negative down to -MaxMillimetres; width and height run from 0 to the same
    // limit.
    const double m = TemplateXml::MaxMillimetres;
    if (!readNumber("left", -m, m, o.left) || !readNumber("top", -m, m, o.top)
        || !readNumber("width", 0, m, o.width) || !readNumber("height", 0, m, o.height)
        || !readLook(o.font, o.fill, o.frame) || !readBool("wordWrap", o.wordWrap)
        || !readBool("autoWidth", o.autoWidth) || !readBool("grow", o.grow)
        || !readBool("stretch", o.stretch) || !readBool("keepAspect", o.keepAspect)
        || !readBool("center", o.center))
        return false;
    // Absent alignments mean left and top; the index in these lists becomes the enum value, so
    // their order must follow HAlign and VAlign.
    const QString h = attr("hAlign", QStringLiteral("left"));
    static const QStringList hNames = {"left", "center", "right", "justify"};
    static const QStringList vNames = {"top", "middle", "bottom"};
    if (!hNames.contains(h))
        return fail(QStringLiteral("geçersiz yatay hizalama \"%1\"").arg(h.left(40)));
    o.hAlign = ReportObject::HAlign(hNames.indexOf(h));
    const QString v = attr("vAlign", QStringLiteral("top"));
    if (!vNames.contains(v))
        return fail(QStringLiteral("geçersiz dikey hizalama \"%1\"").arg(v.left(40)));
    o.vAlign = ReportObject::VAlign(vNames.indexOf(v));
    QString text;
    // readText consumes the end tag, which ends this object for the band or page loop.
    if (!readText(text))
        return false;
    if (o.kind == ReportObject::Picture) {
        const QByteArray raw = text.toLatin1();
        // Any character outside Base64 aborts decoding, and toLatin1 turns characters it cannot
        // hold into '?', which then fails too; an empty element gives empty picture data.
        auto decoded = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("resim verisi bozuk"));
        o.pictureData = *decoded;
    } else {
        // Text of the other kinds is kept exactly, including leading and trailing blanks.
        o.text = text;
    }
    return true;
}

bool Reader::readObjects(QList<ReportObject> &list, const QString &parentName)
{
    Q_UNUSED(parentName);
    // Reads one object per call and refuses it when the list already holds MaxObjects; the limit
    // counts each band and each page separately.
    if (list.size() >= TemplateXml::MaxObjects)
        return fail(QStringLiteral("çok fazla nesne"));
    ReportObject o;
    if (!readObject(o))
        return false;
    list.append(o);
    return true;
}

bool Reader::readBand(ReportBand &band)
{
    // kind is required: an absent value is a null string, which is not in the list, so it fails.
    if (!checkAttributes({"kind", "name", "top", "height", "dataset"}))
        return false;
    static const QStringList kinds = {"title", "pageHeader", "masterData", "summary", "pageFooter"};
    const QString kind = attr("kind");
    if (!kinds.contains(kind))
        return fail(QStringLiteral("bilinmeyen bant türü \"%1\"").arg(kind.left(40)));
    // The list order is the enum order, mirroring bandKindName.
    band.kind = ReportBand::Kind(kinds.indexOf(kind));
    band.name = attr("name");
    band.dataset = attr("dataset");
    if (!readNumber("top", 0, TemplateXml::MaxMillimetres, band.top)
        || !readNumber("height", 0, TemplateXml::MaxMillimetres, band.height))
        return false;
    // Every child is read as an object, so a nested Band fails as an unknown object type.
    while (nextChild())
        if (!readObjects(band.objects, band.name))
            return false;
    // nextChild also returns false on failure, so the result comes from failure, not from the
    // loop.
    return failure.isEmpty();
}

bool Reader::readPage(ReportPage &page)
{
    // A data page is written with only name and data; its paper fields keep their defaults here
    // and must still pass the margin test.
    if (!checkAttributes({"name", "data", "paper", "width", "height", "orientation", "marginLeft",
                          "marginTop", "marginRight", "marginBottom", "columns"}))
        return false;
    page.name = attr("name");
    const double m = TemplateXml::MaxMillimetres;
    if (!readBool("data", page.dataPage) || !readInt("paper", 1, 256, page.paperSize)
        || !readNumber("width", 1, m, page.paperWidth)
        || !readNumber("height", 1, m, page.paperHeight)
        || !readNumber("marginLeft", 0, m, page.marginLeft)
        || !readNumber("marginTop", 0, m, page.marginTop)
        || !readNumber("marginRight", 0, m, page.marginRight)
        || !readNumber("marginBottom", 0, m, page.marginBottom)
        || !readInt("columns", 1, 16, page.columns))
        return false;
    // Absent means portrait; portrait leaves page.orientation at its default instead of setting
    // it.
    const QString orientation = attr("orientation", QStringLiteral("portrait"));
    if (orientation == QLatin1String("landscape"))
        page.orientation = ReportPage::Landscape;
    else if (orientation != QLatin1String("portrait"))
        return fail(QStringLiteral("geçersiz sayfa yönü \"%1\"").arg(orientation.left(40)));
    // The margins on each axis must leave room: if pageWidth() is 210, a left margin of 100 and a
    // right margin of 110 sum to 210 and are refused.
    if (page.marginLeft + page.marginRight >= page.pageWidth()
        || page.marginTop + page.marginBottom >= page.pageHeight())
        return fail(QStringLiteral("kenar boşlukları sayfadan büyük"));
    // Band children go to bands, at most MaxBands of them; any other element is read as an object
    // of the page itself.
    while (nextChild()) {
        if (xml.name() == QLatin1String("Band")) {
            if (page.bands.size() >= TemplateXml::MaxBands)
                return fail(QStringLiteral("çok fazla bant"));
            ReportBand band;
            if (!readBand(band))
                return false;
            page.bands.append(band);
        } else if (!readObjects(page.objects, page.name)) {
            return false;
        }
    }
    return failure.isEmpty();
}

bool Reader::readStyle(ReportTemplate &t)
{
    // A style takes a name and the look attributes only.
    if (!checkAttributes({"name", "font", "size", "fontStyle", "color", "fill", "frame",
                          "frameWidth", "frameColor", "frameStyle", "frameWidths", "frameColors",
                          "frameStyles"}))
        return false;
    ReportStyle s;
    s.name = attr("name");
    if (s.name.isEmpty())
        return fail(QStringLiteral("adı olmayan stil"));
    if (!readLook(s.font, s.fill, s.frame))
        return false;
    // A Style must be empty; when nextChild returns false here it has consumed the style's end
    // tag.
    if (nextChild())
        return fail(QStringLiteral("stil içinde beklenmeyen öğe"));
    t.styles.append(s);
    // Also false when nextChild failed on text inside the style.
    return failure.isEmpty();
}

std::optional<ReportTemplate> Reader::run(QString *error)
{
    ReportTemplate t;
    // Turns the first failure, or a parser error that no step reported, into the error text and no
    // template; otherwise it returns t.
    auto finish = [&]() -> std::optional<ReportTemplate> {
        if (failure.isEmpty() && xml.hasError())
            fail(QStringLiteral("XML yapısı bozuk"));
        if (!failure.isEmpty()) {
            if (error)
                *error = QStringLiteral("Rapor şablonu okunamadı (%1).").arg(failure);
            return std::nullopt;
        }
        return t;
    };
    // The first element is the root; empty or non-XML input gets its own message unless nextChild
    // already failed.
    if (!nextChild()) {
        if (failure.isEmpty())
            fail(QStringLiteral("belge boş ya da XML değil"));
        return finish();
    }
    if (xml.name() != QLatin1String(RootName)) {
        fail(QStringLiteral("bu bir Kolvetra rapor şablonu değil"));
        return finish();
    }
    int version = 0;
    // An absent version stays 0 and fails the check below as unsupported; root attributes other
    // than version and name fail here.
    if (!checkAttributes({"version", "name"}) || !readInt("version", 1, 1000000, version))
        return finish();
    if (version != ReportTemplate::FormatVersion) {
        fail(QStringLiteral("desteklenmeyen şablon sürümü %1").arg(version));
        return finish();
    }
    t.name = attr("name");
    // Children may come in any order and may repeat, so a second Script replaces the first. The
    // loop stops at the first failure, including one left by readStyle or readPage, whose results
    // are seen only through failure.
    while (failure.isEmpty() && nextChild()) {
        const auto name = xml.name();
        if (name == QLatin1String("Script")) {
            // Script takes no attributes; readText also consumes its end tag.
            if (!checkAttributes({}) || !readText(t.script))
                break;
        } else if (name == QLatin1String("Dataset")) {
            if (!checkAttributes({"name"}))
                break;
            t.datasets << attr("name");
            // Dataset must be empty; this nextChild consumes its end tag.
            if (nextChild())
                fail(QStringLiteral("veri kümesi içinde beklenmeyen öğe"));
        } else if (name == QLatin1String("Style")) {
            readStyle(t);
        } else if (name == QLatin1String("Parameter")) {
            if (!checkAttributes({"name", "caption", "kind", "default", "choices"}))
                break;
            static const QStringList kinds = {"text", "number", "date", "choice", "check"};
            ReportParameter p;
            p.name = attr("name");
            p.caption = attr("caption");
            const QString kind = attr("kind", QStringLiteral("text"));
            // A parameter needs a name of 1 to 100 characters and a known kind, and at most 256
            // are kept.
            if (p.name.isEmpty() || p.name.size() > 100 || !kinds.contains(kind)
                || t.parameters.size() >= 256) {
                fail(QStringLiteral("geçersiz parametre \"%1\"").arg(p.name.left(40)));
                break;
            }
            // The kinds list order gives the enum value, matching parameterKinds in write.
            p.kind = ReportParameter::Kind(kinds.indexOf(kind));
            p.defaultValue = attr("default");
            const QString choices = attr("choices");
            // Choices are split at every ';', so "a;;b" gives an empty middle choice; a missing or
            // empty attribute gives none.
            if (!choices.isEmpty())
                p.choices = choices.split(QLatin1Char(';'));
            t.parameters.append(p);
            if (nextChild())
                fail(QStringLiteral("parametre içinde beklenmeyen öğe"));
        } else if (name == QLatin1String("Preview")) {
            // zoomMode is read before the attribute check but validated after it; zoom must lie
            // between 0.25 and 4.
            static const QStringList modes = {"zoom", "wholePage", "pageWidth"};
            const QString mode = attr("zoomMode", QStringLiteral("zoom"));
            if (!checkAttributes({"zoomMode", "zoom", "maximized"})
                || !readNumber("zoom", 0.25, 4, t.preview.zoom)
                || !readBool("maximized", t.preview.maximized))
                break;
            if (!modes.contains(mode)) {
                fail(QStringLiteral("\"zoomMode\" özelliğinin değeri geçersiz: \"%1\"")
                         .arg(mode.left(40)));
                break;
            }
            t.preview.zoomMode = ReportPreviewOptions::ZoomMode(modes.indexOf(mode));
            if (nextChild())
                fail(QStringLiteral("önizleme ayarları içinde beklenmeyen öğe"));
        } else if (name == QLatin1String("Page")) {
            if (t.pages.size() >= TemplateXml::MaxPages) {
                fail(QStringLiteral("çok fazla sayfa"));
                break;
            }
            ReportPage page;
            // A failed page sets failure, which ends the loop.
            if (readPage(page))
                t.pages.append(page);
        } else {
            fail(QStringLiteral("bilinmeyen öğe \"%1\"").arg(name.toString().left(40)));
        }
    }
    // Reached only when the root closed without failure: comments and processing instructions may
    // still follow, but another element or text may not.
    if (failure.isEmpty()) {
        // Nothing may follow the root element.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() || (xml.isCharacters() && !xml.isWhitespace())) {
                fail(QStringLiteral("kök öğeden sonra beklenmeyen içerik"));
                break;
            }
        }
    }
    return finish();
}

} // namespace

namespace TemplateXml {

// Builds the whole document in memory, indented by one space per level; values are written as
// given, without checking them against the reader's limits.
QByteArray write(const ReportTemplate &tpl)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(RootName);
    // version is always written; the reader accepts only ReportTemplate::FormatVersion.
    w.writeAttribute("version", QString::number(ReportTemplate::FormatVersion));
    if (!tpl.name.isEmpty())
        w.writeAttribute("name", tpl.name);
    // Script goes out as a text element, which readText reads back whole.
    if (!tpl.script.isEmpty())
        w.writeTextElement("Script", tpl.script);
    // Datasets and styles are written as empty elements with attributes only, as the reader
    // expects.
    for (const QString &d : tpl.datasets) {
        w.writeEmptyElement("Dataset");
        w.writeAttribute("name", d);
    }
    for (const ReportStyle &s : tpl.styles) {
        w.writeEmptyElement("Style");
        w.writeAttribute("name", s.name);
        writeLook(w, s.font, s.fill, s.frame);
    }
    // Text is the default kind and is left out; the reader treats an absent kind as text.
    static const char *const parameterKinds[] = {"text", "number", "date", "choice", "check"};
    for (const ReportParameter &p : tpl.parameters) {
        w.writeEmptyElement("Parameter");
        w.writeAttribute("name", p.name);
        if (!p.caption.isEmpty())
            w.writeAttribute("caption", p.caption);
        if (p.kind != ReportParameter::Text)
            w.writeAttribute("kind", parameterKinds[p.kind]);
        if (!p.defaultValue.isEmpty())
            w.writeAttribute("default", p.defaultValue);
        // Choices are joined with ';', the same character the reader splits on.
        if (!p.choices.isEmpty())
            w.writeAttribute("choices", p.choices.join(QLatin1Char(';')));
    }
    // Preview appears only when the options differ from the defaults, and then holds only the
    // attributes that differ.
    if (tpl.preview != ReportPreviewOptions()) {
        static const char *const modes[] = {"zoom", "wholePage", "pageWidth"};
        w.writeEmptyElement("Preview");
        if (tpl.preview.zoomMode != ReportPreviewOptions::Zoom)
            w.writeAttribute("zoomMode", modes[tpl.preview.zoomMode]);
        if (tpl.preview.zoom != 1)
            w.writeAttribute("zoom", number(tpl.preview.zoom));
        if (tpl.preview.maximized)
            w.writeAttribute("maximized", "1");
    }
    const ReportPage defPage;
    for (const ReportPage &p : tpl.pages) {
        w.writeStartElement("Page");
        // The page name is always written, even when empty.
        w.writeAttribute("name", p.name);
        if (p.dataPage)
            w.writeAttribute("data", "1");
        // Data pages store no paper, size, orientation or margins; reading them back gives the
        // defaults.
        if (!p.dataPage) {
            w.writeAttribute("paper", QString::number(p.paperSize));
            w.writeAttribute("width", number(p.paperWidth));
            w.writeAttribute("height", number(p.paperHeight));
            w.writeAttribute("orientation", p.orientation == ReportPage::Landscape
                                                ? QStringLiteral("landscape")
                                                : QStringLiteral("portrait"));
            w.writeAttribute("marginLeft", number(p.marginLeft));
            w.writeAttribute("marginTop", number(p.marginTop));
            w.writeAttribute("marginRight", number(p.marginRight));
            w.writeAttribute("marginBottom", number(p.marginBottom));
            if (p.columns != 1)
                w.writeAttribute("columns", QString::number(p.columns));
        }
        // Loose page objects come before the bands; the reader keeps the two in separate lists, so
        // only the order within each list is kept.
        for (const ReportObject &o : p.objects)
            writeObject(w, o);
        for (const ReportBand &b : p.bands) {
            w.writeStartElement("Band");
            w.writeAttribute("kind", bandKindName(b.kind));
            if (!b.name.isEmpty())
                w.writeAttribute("name", b.name);
            w.writeAttribute("top", number(b.top));
            w.writeAttribute("height", number(b.height));
            if (!b.dataset.isEmpty())
                w.writeAttribute("dataset", b.dataset);
            for (const ReportObject &o : b.objects)
                writeObject(w, o);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

std::optional<ReportTemplate> read(const QByteArray &bytes, QString *error)
{
    // Oversized input is refused before any parsing, with the same message readFile gives.
    if (bytes.size() > MaxBytes) {
        if (error)
            *error = QStringLiteral("Rapor şablonu okunamadı (dosya çok büyük).");
        return std::nullopt;
    }
    Reader reader(bytes);
    return reader.run(error);
}

bool writeFile(const ReportTemplate &tpl, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old template in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(write(tpl)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("Rapor şablonu yazılamadı: %1").arg(path);
        return false;
    }
    return true;
}

std::optional<ReportTemplate> readFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Rapor şablonu açılamadı: %1").arg(path);
        return std::nullopt;
    }
    // The size is checked before readAll, so an oversized file is never loaded; read checks it
    // again for callers that pass bytes directly.
    if (file.size() > MaxBytes) {
        if (error)
            *error = QStringLiteral("Rapor şablonu okunamadı (dosya çok büyük).");
        return std::nullopt;
    }
    return read(file.readAll(), error);
}

} // namespace TemplateXml
