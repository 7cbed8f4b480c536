// Texts written into a page script as string literals, in one pass over their UTF-16
// code units: what the page's statements are sent in, thousands at a time, so that the
// writing costs little beside running them.
#pragma once

#include <QString>
#include <QStringList>

namespace TScriptLiteral {

// Appends `text` as a double-quoted script string literal. Quotes, backslashes, control
// characters, the line and paragraph separators and unpaired surrogates are escaped, so
// that the literal holds exactly the code units of `text`.
inline void Append(QString &out, const QString &text)
{
    static const char16_t hex[] = u"0123456789abcdef";
    out += QLatin1Char('"');
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    const char16_t *run = p; // start of the characters not written yet
    const auto flush = [&](const char16_t *upTo) {
        if (upTo > run)
            out.append(reinterpret_cast<const QChar *>(run), upTo - run);
    };
    const auto escape = [&](const char16_t *at, char16_t c) {
        flush(at);
        run = at + 1;
        switch (c) {
        case u'"':
            out += QLatin1String("\\\"");
            return;
        case u'\\':
            out += QLatin1String("\\\\");
            return;
        case u'\n':
            out += QLatin1String("\\n");
            return;
        case u'\r':
            out += QLatin1String("\\r");
            return;
        case u'\t':
            out += QLatin1String("\\t");
            return;
        default:
            break;
        }
        const char16_t code[] = {
            u'\\', u'u', hex[(c >> 12) & 15], hex[(c >> 8) & 15], hex[(c >> 4) & 15], hex[c & 15]};
        out.append(reinterpret_cast<const QChar *>(code), 6);
    };
    for (const char16_t *q = p; q < end; ++q) {
        const char16_t c = *q;
        if (c >= 0x20 && c != u'"' && c != u'\\' && (c < 0x2028 || c > 0x2029)
            && (c < 0xd800 || c > 0xdfff))
            continue;
        if (c >= 0xd800 && c <= 0xdbff && q + 1 < end && q[1] >= 0xdc00 && q[1] <= 0xdfff) {
            ++q; // a pair stands for one character and is written as it is
            continue;
        }
        escape(q, c);
    }
    flush(end);
    out += QLatin1Char('"');
}

// The texts as a script array literal of strings.
inline QString Array(const QStringList &texts)
{
    qsizetype size = 2;
    for (const QString &t : texts)
        size += t.size() + 3;
    QString out;
    out.reserve(size + size / 16);
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        Append(out, texts.at(i));
    }
    out += QLatin1Char(']');
    return out;
}

} // namespace TScriptLiteral
