// Compiles memo texts. Field and dataset names are resolved here, once, so that laying out
// thousands of rows does no parsing.
#include "platform/report/MemoExpression.h"

#include <QRegularExpression>

namespace {

// Returns false only when expr is not of the form Dataset."field" (optionally wrapped in angle
// brackets). It returns true even for an unknown dataset or field, leaving the message in *error,
// so a caller must check the error after a true result. Example: <Orders."Total"> gives dsName
// "Orders" and fieldName "Total". The lazy capture still lets a dataset name contain dots, since
// "A.B."x"" only matches with "A.B".
bool resolveField(const QString &expr, MemoExpression::Resolver &r, const ReportDataset *&ds,
                  int &field, QString *error)
{
    static const QRegularExpression re(QStringLiteral("^<?\\s*(.+?)\\.\"([^\"]*)\"\\s*>?$"));
    const auto m = re.match(expr);
    if (!m.hasMatch())
        return false;
    const QString dsName = m.captured(1).trimmed();
    const QString fieldName = m.captured(2);
    ds = r.dataset(dsName);
    if (!ds) {
        *error = QStringLiteral("Bilinmeyen veri kümesi \"%1\" ([%2]).").arg(dsName, expr);
        return true;
    }
    field = ds->fieldIndex(fieldName);
    if (field < 0)
        *error = QStringLiteral("\"%1\" veri kümesinde \"%2\" alanı yok ([%3]).")
                     .arg(dsName, fieldName, expr);
    return true;
}

} // namespace

// Walks the text one character at a time, gathering plain characters into a literal. Each
// bracketed expression first flushes that literal and then appends its own segment, so the
// segments keep the order of the text.
std::optional<MemoExpression> MemoExpression::compile(const QString &text, Resolver &resolver,
                                                      QString *error)
{
    MemoExpression result;
    QString literal;
    // Only a non-empty literal becomes a segment, so two adjacent expressions leave no empty
    // literal between them.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            result.fSegments.append(Segment{Segment::Literal, literal, nullptr, -1, -1});
            literal.clear();
        }
    };
    QString failure;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Find the closing bracket outside quotes.
        int j = i + 1;
        // Quotes toggle a flag so that brackets inside a quoted field name are ignored, while
        // unquoted brackets nest; in [A."a]b"] the search stops at the final bracket.
        bool quoted = false;
        int depth = 1;
        for (; j < text.size(); ++j) {
            const QChar d = text.at(j);
            if (d == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && d == QLatin1Char('['))
                ++depth;
            else if (!quoted && d == QLatin1Char(']') && --depth == 0)
                break;
        }
        // Without a closing bracket, the message quotes at most 60 characters starting at the
        // opening one.
        if (j >= text.size()) {
            failure = QStringLiteral("Kapanmayan köşeli parantez: \"%1\".").arg(text.mid(i, 60));
            break;
        }
        const QString expr = text.mid(i + 1, j - i - 1).trimmed();
        i = j + 1;
        flush();
        // This is set on meeting any bracket; if compiling then fails, the whole result is
        // discarded.
        result.fHasExpressions = true;
        Segment seg;
        // The greedy inner capture lets the field itself contain commas, and only the last comma
        // separates the band name, which may hold neither commas nor parentheses. Example:
        // SUM(<Orders."Total">, MasterData1) gives SUM, <Orders."Total"> and MasterData1.
        static const QRegularExpression funcRe(
            QStringLiteral("^(SUM|MIN|MAX|AVG)\\s*\\((.*),\\s*([^,()]+?)\\s*\\)$"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression countRe(
            QStringLiteral("^COUNT\\s*\\(\\s*([^,()]+?)\\s*\\)$"),
            QRegularExpression::CaseInsensitiveOption);
        // Keywords are compared in upper case, so [date], [Page] and [PAGE#] are all recognised.
        const QString upper = expr.toUpper();
        if (upper == QLatin1String("DATE")) {
            seg.kind = Segment::Date;
        } else if (upper == QLatin1String("TIME")) {
            seg.kind = Segment::Time;
        } else if (upper == QLatin1String("PAGE#") || upper == QLatin1String("PAGE")) {
            seg.kind = Segment::Page;
        } else if (upper == QLatin1String("TOTALPAGES#")) {
            seg.kind = Segment::TotalPages;
            result.fUsesTotalPages = true;
        } else if (upper == QLatin1String("LINE#")) {
            seg.kind = Segment::Line;
        } else if (const auto m = funcRe.match(expr); m.hasMatch()) {
            seg.kind = Segment::Aggregate;
            const QString inner = m.captured(2).trimmed();
            // A false result means the argument is not a field reference at all; a true result
            // with a message means its dataset or field is unknown.
            if (!resolveField(inner, resolver, seg.dataset, seg.field, &failure)) {
                failure = QStringLiteral("Toplama ifadesi bir alan adı bekliyor: [%1].").arg(expr);
                break;
            }
            if (!failure.isEmpty())
                break;
            // A negative slot means the resolver rejected the band and has already written the
            // message into failure.
            seg.slot = resolver.aggregate(m.captured(1).toUpper(), seg.dataset, seg.field,
                                          m.captured(3), &failure);
            if (seg.slot < 0)
                break;
        } else if (const auto m = countRe.match(expr); m.hasMatch()) {
            seg.kind = Segment::Aggregate;
            seg.slot
                = resolver.aggregate(QStringLiteral("COUNT"), nullptr, -1, m.captured(1), &failure);
            if (seg.slot < 0)
                break;
        } else if (resolver.hasVariable(expr)) {
            seg.kind = Segment::Variable;
            seg.text = expr;
        } else if (resolveField(expr, resolver, seg.dataset, seg.field, &failure)) {
            if (!failure.isEmpty())
                break;
            seg.kind = Segment::Field;
        } else {
            failure = QStringLiteral("Bilinmeyen ifade: [%1].").arg(expr.left(80));
            break;
        }
        result.fSegments.append(seg);
    }
    // Any failure discards the partly built result; the message is written only when the caller
    // passed a place for it.
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    // The text after the last expression is added only when compiling succeeded.
    flush();
    return result;
}
