// Windows-1254: Latin-1 with the typographic characters of 0x80..0x9F and the six Turkish
// letters Ğ İ Ş ğ ı ş in place of Ð Ý Þ ð ý þ.
#include "map/xml/Windows1254.h"

#include <QHash>
#include <array>

namespace {

// Code points of the bytes 0x80..0x9F; the unassigned ones map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char16_t codePoint(unsigned char byte)
{
    switch (byte) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        break;
    }
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

const QHash<char16_t, char> &reverseTable()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b < 0x100; ++b)
            t.insert(codePoint(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return table;
}

} // namespace

namespace Windows1254 {

QByteArray encode(QStringView text)
{
    const QHash<char16_t, char> &table = reverseTable();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        const auto found = table.constFind(c);
        if (found != table.constEnd()) {
            bytes.append(found.value());
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append('?');
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text.append(QChar(codePoint(static_cast<unsigned char>(b))));
    return text;
}

} // namespace Windows1254
