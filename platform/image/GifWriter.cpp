// GIF89a writer: palette, graphic control block with the transparent index, and the
// image data compressed with variable-width LZW (codes of 9 to 12 bits, a clear code
// whenever the table is full), as every GIF reader expects.
#include "platform/image/GifWriter.h"

#include <QHash>
#include <QVector>

namespace GifWriter {

namespace {

constexpr int ClearCode = 256;
constexpr int EndCode = 257;
constexpr int MaxCodes = 4096;

// Pixels as palette indexes, with the palette (always 256 entries) and the index of
// transparent pixels (-1 when there are none).
struct Indexed
{
    QVector<quint8> pixels;
    QVector<QRgb> palette;
    int transparent = -1;
};

bool isClear(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

int cubeIndex(QRgb c)
{
    const int r = (qRed(c) * 5 + 127) / 255;
    const int g = (qGreen(c) * 6 + 127) / 255;
    const int b = (qBlue(c) * 5 + 127) / 255;
    return (r * 7 + g) * 6 + b;
}

Indexed toIndexed(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    Indexed out;
    out.pixels.resize(qsizetype(w) * h);
    // The exact colours when they fit beside the transparent entry.
    QHash<QRgb, int> exact;
    for (int y = 0; y < h && exact.size() <= 255; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w && exact.size() <= 255; ++x) {
            const QRgb rgb = line[x] | 0xff000000u;
            if (!isClear(line[x]) && !exact.contains(rgb))
                exact.insert(rgb, int(exact.size()));
        }
    }
    const bool cube = exact.size() > 255;
    if (cube) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    out.palette << qRgb(r * 51, (g * 255 + 3) / 6, b * 51);
    } else {
        out.palette.resize(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            out.palette[it.value()] = it.key();
    }
    // The entry after the colours; given up below when no pixel needs it.
    const int clearIndex = int(out.palette.size());
    out.palette.resize(256, qRgb(0, 0, 0));
    bool anyClear = false;
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint8 *row = out.pixels.data() + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            if (isClear(c)) {
                anyClear = true;
                row[x] = quint8(clearIndex);
            } else {
                row[x] = quint8(cube ? cubeIndex(c) : exact.value(c | 0xff000000u));
            }
        }
    }
    out.transparent = anyClear ? clearIndex : -1;
    return out;
}

// Codes packed from the low bit up, cut into the format's blocks of at most 255 bytes.
class CodeWriter
{
public:
    void put(int code, int width)
    {
        fBits |= quint32(code) << fCount;
        fCount += width;
        while (fCount >= 8) {
            fBytes.append(char(fBits & 0xff));
            fBits >>= 8;
            fCount -= 8;
        }
    }
    QByteArray blocks()
    {
        if (fCount > 0)
            fBytes.append(char(fBits & 0xff));
        fCount = 0;
        fBits = 0;
        QByteArray out;
        for (qsizetype at = 0; at < fBytes.size(); at += 255) {
            const qsizetype n = qMin<qsizetype>(255, fBytes.size() - at);
            out.append(char(n));
            out.append(fBytes.constData() + at, n);
        }
        out.append(char(0));
        return out;
    }

private:
    QByteArray fBytes;
    quint32 fBits = 0;
    int fCount = 0;
};

QByteArray compress(const QVector<quint8> &pixels)
{
    CodeWriter out;
    QHash<int, int> table; // (prefix code << 8 | next index) -> code
    int width = 9;
    int next = EndCode + 1;
    out.put(ClearCode, width);
    int prefix = pixels.isEmpty() ? -1 : pixels.first();
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        const int key = (prefix << 8) | k;
        const auto found = table.constFind(key);
        if (found != table.cend()) {
            prefix = found.value();
            continue;
        }
        out.put(prefix, width);
        if (next < MaxCodes) {
            table.insert(key, next++);
            // A reader adds its entries one code later, so it widens after this code.
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            out.put(ClearCode, width);
            table.clear();
            width = 9;
            next = EndCode + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        out.put(prefix, width);
    out.put(EndCode, width);
    return out.blocks();
}

void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

} // namespace

QByteArray encode(const QImage &image)
{
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff)
        return {};
    const Indexed indexed = toIndexed(image);
    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0xf7)); // a global table of 256 colours, 8 bits each
    out.append(char(0));    // background: entry 0
    out.append(char(0));    // square pixels
    for (QRgb c : indexed.palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (indexed.transparent >= 0) {
        out.append("\x21\xf9\x04", 3);
        out.append(char(0x01)); // no disposal, transparent entry given
        putWord(out, 0);        // no delay
        out.append(char(indexed.transparent));
        out.append(char(0));
    }
    out.append(char(0x2c));
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0)); // no local table, not interlaced
    out.append(char(8)); // LZW minimum code size
    out.append(compress(indexed.pixels));
    out.append(char(0x3b)); // trailer
    return out;
}

} // namespace GifWriter
