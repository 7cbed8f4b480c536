// The parameter dialog of a report: one control per template parameter (a line edit, a
// number box, a date box, a drop-down list or a check box, each named by its caption), asked
// before preparation; the values become the engine's variables.
#pragma once

#include "platform/report/ReportTemplate.h"

#include <QDialog>
#include <QHash>
#include <QVariant>

class ReportEngine;

class ReportParameterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReportParameterDialog(const QList<ReportParameter> &parameters,
                                   QWidget *parent = nullptr);

    // The values as typed: texts and choices as text, numbers as double, dates as QDate,
    // check boxes as bool.
    QHash<QString, QVariant> values() const;

    // Shows the dialog when the engine's template has parameters and sets the variables.
    // False when the user cancels; true at once when there is nothing to ask.
    static bool ask(ReportEngine &engine, QWidget *parent = nullptr);

private:
    QList<ReportParameter> fParameters;
    QList<QWidget *> fControls;
};
