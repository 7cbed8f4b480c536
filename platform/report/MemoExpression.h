// A memo text compiled once per preparation: literal text and the bracketed expressions
// inside it ([Dataset."field"], [Date], [Time], [Page#], [TotalPages#], [Line#],
// [SUM(<Dataset."field">,BandName)] with MIN, MAX, AVG, [COUNT(BandName)], and variables).
#pragma once

#include "platform/report/ReportDataset.h"

#include <QList>
#include <optional>

class MemoExpression
{
public:
    struct Segment
    {
        enum Kind { Literal, Field, Date, Time, Page, TotalPages, Line, Aggregate, Variable };
        Kind kind = Literal;
        QString text; // literal text, or the variable's name
        const ReportDataset *dataset = nullptr;
        int field = -1;
        int slot = -1; // aggregate slot
    };

    // What the compiler asks the engine about the names it meets.
    class Resolver
    {
    public:
        virtual ~Resolver() = default;
        virtual const ReportDataset *dataset(const QString &name) const = 0;
        virtual bool hasVariable(const QString &name) const = 0;
        // Registers an aggregate over the rows of master band `band`; returns its slot or -1
        // with a Turkish message when the band is not a master data band of the template.
        virtual int aggregate(const QString &function, const ReportDataset *dataset, int field,
                              const QString &band, QString *error)
            = 0;
    };

    // The compiled text, or nullopt with a Turkish message naming the expression.
    static std::optional<MemoExpression> compile(const QString &text, Resolver &resolver,
                                                 QString *error);

    const QList<Segment> &segments() const { return fSegments; }
    bool hasExpressions() const { return fHasExpressions; }
    bool usesTotalPages() const { return fUsesTotalPages; }

private:
    QList<Segment> fSegments;
    bool fHasExpressions = false;
    bool fUsesTotalPages = false;
};
