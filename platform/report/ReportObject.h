// One object of a template band or page: a memo (text), a picture, a line, a rectangle, or
// one of the add-on objects: barcode, check box, gradient, rich text, chart, cross-tab.
// Positions and sizes are millimetres from the top left corner of the band (or of the page's
// printable area for objects that sit on the page itself).
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <array>

struct ReportFont
{
    QString family = QStringLiteral("Arial");
    int pixelSize = 13; // pixels at 96 dpi
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const ReportFont &) const = default;
};

// Frame sides of an object; widths are pixels at 96 dpi.
struct ReportFrame
{
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
    enum LineStyle { Solid, Dash, Dot, DashDot };
    int sides = 0;
    double width = 1;
    QColor color = Qt::black;
    LineStyle style = Solid;
    // Per side (left, top, right, bottom): a width of -1, an invalid colour and a line of -1
    // take the frame's own.
    std::array<double, 4> sideWidths{-1, -1, -1, -1};
    std::array<QColor, 4> sideColors{};
    std::array<int, 4> sideStyles{-1, -1, -1, -1};

    double widthOf(int side) const { return sideWidths[side] >= 0 ? sideWidths[side] : width; }
    QColor colorOf(int side) const { return sideColors[side].isValid() ? sideColors[side] : color; }
    LineStyle styleOf(int side) const
    {
        return sideStyles[side] >= Solid && sideStyles[side] <= DashDot
                   ? LineStyle(sideStyles[side])
                   : style;
    }
    bool hasSideLooks() const
    {
        for (int i = 0; i < 4; ++i)
            if (sideWidths[i] >= 0 || sideColors[i].isValid() || sideStyles[i] >= 0)
                return true;
        return false;
    }

    bool operator==(const ReportFrame &) const = default;
};

class ReportObject
{
public:
    enum Kind {
        Memo,
        Picture,
        Line,
        Rectangle,
        Barcode,
        CheckBox,
        Gradient,
        RichText,
        Chart,
        CrossTab
    };
    enum HAlign { AlignLeft, AlignCenter, AlignRight, AlignJustify };
    enum VAlign { AlignTop, AlignMiddle, AlignBottom };

    Kind kind = Memo;
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    // Memo
    QString text;
    ReportFont font;
    QColor fill; // invalid: transparent
    ReportFrame frame;
    HAlign hAlign = AlignLeft;
    VAlign vAlign = AlignTop;
    bool wordWrap = true;
    bool autoWidth = false; // width fitted to the prepared text
    bool grow = false;      // taller when the prepared text needs more lines; its band grows
    QString displayFormat;  // e.g. "%2.2n Km"; empty: the value as it is
    QString style;          // name of a template style that sets font, fill and frame

    // Barcode: the symbology ("code128", "code39", "ean13", "ean8", "qr") of the prepared
    // text, with its human-readable line under linear symbols when showText is set.
    // Check box: ticked when the prepared text is neither empty nor "0", "false", "hayır".
    // Rich text: the text is rich text (the HTML subset of Qt's rich-text document).
    QString barcodeType = QStringLiteral("code128");
    bool showText = true;
    // Gradient: from `fill` to `gradientEnd`, left to right or top to bottom.
    QColor gradientEnd = Qt::white;
    bool gradientVertical = false;
    // Chart ("bar", "line", "pie") of `valueField` per `categoryField` over `dataset`;
    // cross-tab of the sums of `valueField` (or the row counts when empty) with a row per
    // value of `rowField` and a column per value of `columnField`.
    QString chartType = QStringLiteral("bar");
    QString dataset;
    QString categoryField;
    QString valueField;
    QString rowField;
    QString columnField;

    // Picture: the encoded bytes are kept as given so that a template saves byte for byte
    QByteArray pictureData;
    bool stretch = true;
    bool keepAspect = true;
    bool center = false;

    // Sets the picture from an image (stored as PNG).
    void setPicture(const QImage &image);
    // The decoded picture (null when none or undecodable).
    QImage picture() const;

    bool operator==(const ReportObject &) const = default;
};
