// GIF89a with one image, a global colour table and variable-width LZW codes (reset when the
// table reaches 4,096 entries).
#include "platform/report/GifWriter.h"

#include <QHash>

namespace {

// Packs LZW codes least significant bit first into bytes, and the bytes into data sub-blocks of at
// most 255 bytes, each preceded by its length byte.
class BitWriter
{
public:
    explicit BitWriter(QByteArray &out)
        : fOut(out)
    {}
    void write(int code, int width)
    {
        // The new code goes above the bits still pending; after the loop fewer than 8 remain, so a
        // code of up to 12 bits always fits in the 32-bit buffer.
        fBits |= quint32(code) << fCount;
        fCount += width;
        while (fCount >= 8) {
            push(char(fBits & 0xff));
            fBits >>= 8;
            fCount -= 8;
        }
    }
    // Pads the last partial byte with zero bits, writes any partly filled block, then the
    // zero-length block that ends the image data.
    void finish()
    {
        if (fCount > 0)
            push(char(fBits & 0xff));
        if (!fBlock.isEmpty())
            flushBlock();
        fOut.append(char(0)); // block terminator
    }

private:
    void push(char byte)
    {
        fBlock.append(byte);
        if (fBlock.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        fOut.append(char(fBlock.size()));
        fOut.append(fBlock);
        fBlock.clear();
    }
    QByteArray &fOut;
    QByteArray fBlock;
    quint32 fBits = 0;
    int fCount = 0;
};

// GIF stores 16-bit numbers little-endian, low byte first.
void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

} // namespace

namespace GifWriter {

QByteArray encode(const QImage &source)
{
    // Width and height are written as 16-bit fields, so larger or null images give an empty byte
    // array.
    if (source.isNull() || source.width() > 65535 || source.height() > 65535)
        return {};
    const QImage image
        = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QList<QRgb> colors = image.colorTable();
    // bits is the smallest value with 2^bits at least the palette size, and never below 2; for
    // example 5 colours give bits 3, and the table is padded with black to 8 entries.
    int bits = 1;
    while ((1 << bits) < colors.size())
        ++bits;
    bits = qMax(bits, 2);
    colors.resize(1 << bits, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    put16(out, image.width());
    put16(out, image.height());
    // 0x80 marks a global colour table; the colour resolution and the table-size fields both hold
    // bits-1.
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global table of 2^bits colours
    // Background colour index 0 and pixel aspect ratio 0.
    out.append(char(0));
    out.append(char(0));
    for (QRgb c : colors) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Image descriptor: placed at 0,0, covering the whole image, with no local colour table and no
    // interlacing.
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width());
    put16(out, image.height());
    out.append(char(0));
    out.append(char(bits)); // minimum code size

    // The clear and end codes come right after the palette indices, so the first free code is
    // end+1 and codes start one bit wider than the palette.
    const int clear = 1 << bits;
    const int end = clear + 1;
    BitWriter writer(out);
    QHash<quint32, int> table; // (prefix code << 8 | byte) -> code
    int next = end + 1;
    int width = bits + 1;
    writer.write(clear, width);
    // -1 means no string is pending yet; the pending string carries over from the end of one row
    // to the next.
    int prefix = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int k = line[x];
            if (prefix < 0) {
                prefix = k;
                continue;
            }
            const quint32 key = quint32(prefix) << 8 | quint32(k);
            const auto it = table.constFind(key);
            if (it != table.constEnd()) {
                prefix = it.value();
                continue;
            }
            writer.write(prefix, width);
            if (next < 4096) {
                table.insert(key, next++);
                // The width grows once the next free code no longer fits; with bits 2, width 3
                // becomes 4 when next reaches 9, and the width stops growing at 12.
                if (next > (1 << width) && width < 12)
                    ++width;
            } else {
                // With all 4,096 codes used, a clear code at the current width resets both the
                // table and the width.
                writer.write(clear, width);
                table.clear();
                next = end + 1;
                width = bits + 1;
            }
            prefix = k;
        }
    }
    // Emits the string still pending at the end of the image, then the end code.
    if (prefix >= 0)
        writer.write(prefix, width);
    writer.write(end, width);
    writer.finish();
    out.append(';');
    return out;
}

} // namespace GifWriter
