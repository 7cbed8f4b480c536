// The template model: pages with paper and margins, bands, objects and named styles.
// A template is laid out by ReportEngine and stored by TemplateXml.
#pragma once

#include "platform/report/ReportObject.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ReportStyle
{
    QString name;
    ReportFont font;
    QColor fill;
    ReportFrame frame;

    bool operator==(const ReportStyle &) const = default;
};

// A value the report asks for before it is prepared, with the dialog control that asks for
// it; memos use it as the variable [name].
struct ReportParameter
{
    enum Kind { Text, Number, Date, Choice, Check };
    QString name;
    QString caption; // the control's label (Turkish)
    Kind kind = Text;
    QString defaultValue; // dates as yyyy-MM-dd, check boxes 0 or 1
    QStringList choices;  // Choice: the values offered

    bool operator==(const ReportParameter &) const = default;
};

// How the preview window shows the report's prepared pages; kept with the template.
struct ReportPreviewOptions
{
    enum ZoomMode { Zoom, WholePage, PageWidth };
    ZoomMode zoomMode = Zoom;
    double zoom = 1; // 0.25 to 4, for ZoomMode Zoom
    bool maximized = false;

    bool operator==(const ReportPreviewOptions &) const = default;
};

class ReportBand
{
public:
    enum Kind { ReportTitle, PageHeader, MasterData, ReportSummary, PageFooter };

    Kind kind = MasterData;
    QString name;
    double top = 0; // position in the designer only
    double height = 0;
    QString dataset; // master data: name of the dataset whose rows it prints
    QList<ReportObject> objects;

    bool operator==(const ReportBand &) const = default;
};

class ReportPage
{
public:
    enum Orientation { Portrait, Landscape };
    static constexpr int PaperA4 = 9;
    static constexpr int PaperCustom = 256;

    QString name;
    bool dataPage = false; // holds datasets only, never printed
    int paperSize = PaperA4;
    double paperWidth = 210; // as given for portrait; orientation swaps them
    double paperHeight = 297;
    Orientation orientation = Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    int columns = 1; // master data rows fill this many columns of the printable width
    QList<ReportBand> bands;
    QList<ReportObject> objects; // printed on every prepared page

    // Page width and height in millimetres after orientation.
    double pageWidth() const;
    double pageHeight() const;

    bool operator==(const ReportPage &) const = default;
};

class ReportTemplate
{
public:
    static constexpr int FormatVersion = 1;

    QString name;
    QString script;
    QStringList datasets; // names of the datasets the template uses
    QList<ReportStyle> styles;
    QList<ReportParameter> parameters; // asked in the parameter dialog, in this order
    ReportPreviewOptions preview;
    QList<ReportPage> pages;

    // The designer's empty template: a data page "Data" and an A4 portrait report page
    // "Page1" with 10 mm margins.
    static ReportTemplate designerDefault();

    // The first object of that name on any page or band, or nullptr.
    ReportObject *findObject(const QString &objectName);
    const ReportObject *findObject(const QString &objectName) const;
    const ReportStyle *findStyle(const QString &styleName) const;

    bool operator==(const ReportTemplate &) const = default;
};
