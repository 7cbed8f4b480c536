// A per-character fold: ASCII letters are handled inline because filtering folds every
// cell of a column once, and the rest goes through QChar's own lower-casing.
#include "platform/ui/TurkishText.h"

namespace Kolvetra::Ui::TurkishText {

QString fold(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            if (c == u'I')
                *to++ = QChar(0x0131); // dotless ı
            else if (c >= u'A' && c <= u'Z')
                *to++ = QChar(c + 32);
            else
                *to++ = ch;
        } else if (c == 0x0130) { // İ
            *to++ = QChar(u'i');
        } else {
            *to++ = ch.toLower();
        }
    }
    return out;
}

QString fold(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool changes = c < 0x80 ? (c >= u'A' && c <= u'Z') : (c == 0x0130 || ch.isUpper());
        if (changes)
            return fold(QStringView(text));
    }
    return text;
}

bool containsFolded(QStringView haystack, QStringView needle)
{
    return fold(haystack).contains(fold(needle));
}

} // namespace Kolvetra::Ui::TurkishText
