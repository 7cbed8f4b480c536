// The result of preparation: pages of drawing primitives in millimetres, page coordinates.
// The preview, the printer and every export draw or read these and nothing else.
#pragma once

#include "platform/report/ReportObject.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

struct PreparedItem
{
    enum Kind { Text, Box, Line, Picture, RichText };

    Kind kind = Text;
    QRectF rect;  // millimetres from the page's top left corner
    QString text; // rich text: its plain text
    QString html; // rich text: the rich text itself
    QString objectName;
    ReportFont font;
    QColor fill;
    ReportFrame frame;
    ReportObject::HAlign hAlign = ReportObject::AlignLeft;
    ReportObject::VAlign vAlign = ReportObject::AlignTop;
    bool wordWrap = true;
    QImage picture;
    bool stretch = true;
    bool keepAspect = true;
    bool center = false;
};

struct PreparedPage
{
    QSizeF size; // millimetres
    QList<PreparedItem> items;
};

struct PreparedReport
{
    QList<PreparedPage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
};
