// Draws prepared pages with QPainter onto any device: the preview, printers, PDF and
// picture exports all go through here, so they look the same.
#pragma once

#include "platform/report/PreparedReport.h"

#include <QImage>

class QPainter;

namespace PageRenderer {

// Draws `page` with its top left corner at the painter's origin, `dotsPerMm` device pixels
// per millimetre along both axes.
void paint(QPainter &painter, const PreparedPage &page, double dotsPerMm);
// The page as an image at `dpi` dots per inch on a white background.
QImage toImage(const PreparedPage &page, double dpi, QImage::Format format = QImage::Format_RGB32);

} // namespace PageRenderer
