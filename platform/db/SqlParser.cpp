// A single pass over the text: literals, identifiers and comments are copied unchanged,
// parameters become placeholders. Numbered placeholders ($n) are given per distinct name,
// positional ones (?) per occurrence.
#include "platform/db/SqlParser.h"

namespace Kolvetra::Db {

// Postgres keeps E'' strings, dollar quotes and nested comments from the generic dialect, treats
// backticks and brackets as plain characters, and writes numbered placeholders.
SqlDialect SqlDialect::postgres()
{
    SqlDialect d;
    d.backticks = false;
    d.brackets = false;
    d.numberedPlaceholders = true;
    return d;
}

// In MySQL, backslashes escape inside every quoted run, and backticks still quote names.
SqlDialect SqlDialect::mysql()
{
    SqlDialect d;
    d.backslashEscapes = true;
    d.escapeStrings = false;
    d.dollarQuotes = false;
    d.nestedComments = false;
    d.brackets = false;
    return d;
}

// SQLite differs from the generic dialect only in having no E'' strings, dollar quotes or nested
// comments.
SqlDialect SqlDialect::sqlite()
{
    SqlDialect d;
    d.escapeStrings = false;
    d.dollarQuotes = false;
    d.nestedComments = false;
    return d;
}

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Length of a dollar-quote tag ("$tag$" or "$$") starting at i, or 0.
qsizetype dollarTag(const QString &s, qsizetype i)
{
    // Example: "$ab$" gives 4 and "$$" gives 2, but "$1" gives 0 because a tag must start with a
    // letter or underscore, so a positional reference is copied as text.
    qsizetype j = i + 1;
    if (j < s.size() && s.at(j) != u'$') {
        if (!isNameStart(s.at(j)))
            return 0;
        while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
            ++j;
    }
    if (j < s.size() && s.at(j) == u'$')
        return j - i + 1;
    return 0;
}

// Index just past a quoted run that starts at i with quote q (doubled quote escapes it).
qsizetype skipQuoted(const QString &s, qsizetype i, QChar close, bool backslash)
{
    qsizetype j = i + 1;
    while (j < s.size()) {
        const QChar c = s.at(j);
        if (backslash && c == u'\\') {
            j += 2;
            continue;
        }
        if (c == close) {
            // A doubled closing quote stays inside the run, as in 'it''s', but a doubled "]" does
            // not, so "[a]]b]" ends at its first "]". An unterminated run swallows the rest of the
            // text.
            if (j + 1 < s.size() && s.at(j + 1) == close && close != u']') {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

} // namespace

ParsedSql parseSql(const QString &sql, const SqlDialect &d)
{
    ParsedSql out;
    out.text.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Names match case-insensitively, and an empty name never matches, so each "?" gets its own
    // entry. Example: "a = :id or b = :ID and c = ?" gives names ["id", ""], placeholders [0, 0,
    // 1] and, numbered, "$1", "$2", "$3".
    auto addPlaceholder = [&](const QString &name) {
        int index = -1;
        for (int k = 0; !name.isEmpty() && k < out.names.size() && index < 0; ++k)
            if (out.names[k].compare(name, Qt::CaseInsensitive) == 0)
                index = k;
        if (index < 0) {
            out.names << name;
            index = int(out.names.size()) - 1;
        }
        out.placeholders << index;
        // Numbered per occurrence: the server infers each one's type from where it stands.
        if (d.numberedPlaceholders)
            out.text += u'$' + QString::number(out.placeholders.size());
        else
            out.text += u'?';
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        if (c == u'\'') {
            // An E string needs E or e right before the quote, with no name character before that
            // letter. So "E'a\'b'" escapes, but "NAME'x'" does not.
            const bool escape
                = d.backslashEscapes
                  || (d.escapeStrings && i > 0 && (sql.at(i - 1) == u'E' || sql.at(i - 1) == u'e')
                      && (i < 2 || !isNameChar(sql.at(i - 2))));
            end = skipQuoted(sql, i, u'\'', escape);
        } else if (c == u'"') {
            end = skipQuoted(sql, i, u'"', d.backslashEscapes);
        } else if (c == u'`' && d.backticks) {
            end = skipQuoted(sql, i, u'`', false);
        } else if (c == u'[' && d.brackets) {
            end = skipQuoted(sql, i, u']', false);
        } else if (c == u'-' && next == u'-') {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (c == u'/' && next == u'*') {
            int depth = 1;
            end = i + 2;
            while (end < n && depth > 0) {
                if (d.nestedComments && sql.at(end) == u'/' && end + 1 < n
                    && sql.at(end + 1) == u'*') {
                    ++depth;
                    end += 2;
                } else if (sql.at(end) == u'*' && end + 1 < n && sql.at(end + 1) == u'/') {
                    --depth;
                    end += 2;
                } else {
                    ++end;
                }
            }
        } else if (c == u'$' && d.dollarQuotes && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            // A "$" that starts no tag is copied alone; an unclosed dollar quote runs to the end
            // of the text.
            const qsizetype tagLen = dollarTag(sql, i);
            if (tagLen > 0) {
                const QString tag = sql.mid(i, tagLen);
                const qsizetype close = sql.indexOf(tag, i + tagLen);
                end = close < 0 ? n : close + tagLen;
            }
        } else if (c == u':' && next == u':') {
            // Copying both colons at once keeps the "int" in "x::int" from becoming a parameter.
            end = i + 2;
        } else if (c == u':' && isNameStart(next) && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            // A colon right after a name character, as in "a:b", is copied as text instead.
            end = i + 1;
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
                ++end;
            addPlaceholder(sql.mid(i + 1, end - i - 1));
            i = end;
            continue;
        } else if (c == u'?') {
            if (next == u'?') {
                out.text += u'?';
                i += 2;
            } else {
                addPlaceholder(QString());
                ++i;
            }
            continue;
        }
        // Most characters are copied one at a time; literals, comments and quoted names are copied
        // whole.
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

qsizetype questionMarkTakenByPostgresDriver(const QString &text)
{
    // A doubled '' flips the state twice, so the scan stays inside the string.
    bool inQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\'')
            inQuote = !inQuote;
        else if (text.at(i) == u'?' && !inQuote)
            return i;
    }
    return -1;
}

} // namespace Kolvetra::Db
