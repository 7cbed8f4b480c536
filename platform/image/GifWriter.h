// GIF pictures (the chart service's "chof=gif", the report's picture export), which Qt can read but
// not write: one frame, a 256-entry palette (the exact colours when there are at most
// 255, otherwise a 6×7×6 colour cube) and one transparent entry for pixels whose alpha
// is below one half.
#pragma once

#include <QByteArray>
#include <QImage>

namespace GifWriter {

// The GIF89a bytes of `image`; empty for a null image or a side above 65535 pixels.
QByteArray encode(const QImage &image);

} // namespace GifWriter
