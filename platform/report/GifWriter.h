// Writes an image as a GIF file (Qt reads GIF but cannot write it): the image is reduced to
// a palette of at most 256 colours and LZW-compressed.
#pragma once

#include <QByteArray>
#include <QImage>

namespace GifWriter {

QByteArray encode(const QImage &image);

} // namespace GifWriter
