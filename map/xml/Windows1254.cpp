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

// Reads "&#N;" or "&#xH;" at the start of the bytes. Only characters that could not have been
// written as themselves are taken (none of the markup or control characters), so a reference
// never changes how the document parses; consumed stays 0 otherwise.
char32_t readReference(QByteArrayView bytes, qsizetype &consumed)
{
    consumed = 0;
    const bool hex = bytes.size() > 2 && (bytes.at(2) == 'x' || bytes.at(2) == 'X');
    qsizetype i = hex ? 3 : 2;
    const qsizetype digitsStart = i;
    quint32 value = 0;
    while (i < bytes.size() && i - digitsStart < 8) {
        const char d = bytes.at(i);
        int digit = -1;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + quint32(digit);
        ++i;
    }
    if (i == digitsStart || i >= bytes.size() || bytes.at(i) != ';')
        return 0;
    if (value < 0x80 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    consumed = i + 1;
    return char32_t(value);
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
        // Outside the code page: a character reference keeps the character in plain bytes.
        char32_t codePoint = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            codePoint = QChar::ReplacementCharacter; // half a pair is no character
        }
        bytes.append("&#");
        bytes.append(QByteArray::number(quint32(codePoint)));
        bytes.append(';');
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes.at(i);
        if (b == '&' && i + 1 < bytes.size() && bytes.at(i + 1) == '#') {
            qsizetype consumed = 0;
            const char32_t reference = readReference(bytes.sliced(i), consumed);
            if (consumed > 0) {
                const char32_t pair[] = {reference};
                text.append(QString::fromUcs4(pair, 1));
                i += consumed - 1;
                continue;
            }
        }
        text.append(QChar(codePoint(static_cast<unsigned char>(b))));
    }
    return text;
}

} // namespace Windows1254
