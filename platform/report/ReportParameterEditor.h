// The designer's editor of a report's parameters: the values its parameter dialog asks for
// before preparation, each with its name (the memo variable [name]), caption, kind of
// control, default value and, for drop-down lists, the values offered.
#pragma once

#include "platform/report/ReportTemplate.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class ReportParameterEditor : public QDialog
{
    Q_OBJECT
public:
    explicit ReportParameterEditor(const QList<ReportParameter> &parameters,
                                   QWidget *parent = nullptr);

    // The parameters as edited (also before the dialog is accepted).
    QList<ReportParameter> parameters() const { return fParameters; }

    // Editing steps of the dialog's buttons and fields, on the selected parameter.
    void addParameter();
    void removeParameter();
    void moveParameter(int delta); // -1 up, +1 down
    void selectParameter(int index);
    int selectedParameter() const { return fCurrent; }

    // False with a Turkish message when a parameter has no name, a name used twice, a
    // name with brackets, a choice list holding ";" (the template's separator), or a
    // default value that its control cannot show.
    static bool validate(const QList<ReportParameter> &parameters, QString *error);

    // Checks the parameters and closes with "Tamam"; a refusal is shown and the dialog stays.
    void accept() override;

private:
    void showCurrent();
    void storeCurrent();
    void refreshList();

    QList<ReportParameter> fParameters;
    int fCurrent = -1;
    bool fShowing = false;
    QListWidget *fList;
    QLineEdit *fName;
    QLineEdit *fCaption;
    QComboBox *fKind;
    QLineEdit *fDefault;
    QPlainTextEdit *fChoices;
    QPushButton *fRemove;
    QPushButton *fUp;
    QPushButton *fDown;
};
