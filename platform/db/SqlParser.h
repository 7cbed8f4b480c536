// Finds the parameters of an SQL text (":name" and "?") and rewrites them as driver
// placeholders, skipping string literals, quoted identifiers, comments and "::" casts.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Kolvetra::Db {

// What the lexer must know about the server's SQL.
struct SqlDialect
{
    bool backslashEscapes = false;     // 'it\'s' (MySQL)
    bool escapeStrings = true;         // E'it\'s' (PostgreSQL)
    bool dollarQuotes = true;          // $tag$ … $tag$ (PostgreSQL)
    bool nestedComments = true;        // /* a /* b */ c */
    bool backticks = true;             // `name`
    bool brackets = true;              // [name]
    bool numberedPlaceholders = false; // write $1, $2 … (one per occurrence) instead of ?

    static SqlDialect generic() { return {}; }
    static SqlDialect postgres();
    static SqlDialect mysql();
    static SqlDialect sqlite();
};

struct ParsedSql
{
    // The text with every parameter replaced by a placeholder.
    QString text;
    // The distinct parameters in the order of their first appearance; an unnamed "?"
    // is a parameter of its own with an empty name.
    QStringList names;
    // For each placeholder of text, in order, its index in names (values are bound once
    // per placeholder).
    QList<int> placeholders;
};

ParsedSql parseSql(const QString &sql, const SqlDialect &dialect = SqlDialect::generic());

// Qt's PostgreSQL driver turns every "?" outside what it takes for single-quoted text (it
// only counts apostrophes) into a numbered placeholder of its own, whatever the server
// would make of it. Returns the offset in a rewritten text of the first "?" it would take,
// or -1 when the text reaches the server as written.
qsizetype questionMarkTakenByPostgresDriver(const QString &text);

} // namespace Kolvetra::Db
