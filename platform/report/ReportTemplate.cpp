// Template model helpers: page geometry, object lookup and the designer's defaults.
#include "platform/report/ReportTemplate.h"

double ReportPage::pageWidth() const
{
    return orientation == Landscape ? qMax(paperWidth, paperHeight) : qMin(paperWidth, paperHeight);
}

double ReportPage::pageHeight() const
{
    return orientation == Landscape ? qMin(paperWidth, paperHeight) : qMax(paperWidth, paperHeight);
}

ReportTemplate ReportTemplate::designerDefault()
{
    ReportTemplate t;
    t.script = QStringLiteral("begin\n\nend.");
    ReportPage data;
    data.name = QStringLiteral("Data");
    data.dataPage = true;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    t.pages = {data, page};
    return t;
}

ReportObject *ReportTemplate::findObject(const QString &objectName)
{
    return const_cast<ReportObject *>(std::as_const(*this).findObject(objectName));
}

const ReportObject *ReportTemplate::findObject(const QString &objectName) const
{
    for (const ReportPage &page : pages) {
        for (const ReportObject &o : page.objects)
            if (o.name == objectName)
                return &o;
        for (const ReportBand &band : page.bands)
            for (const ReportObject &o : band.objects)
                if (o.name == objectName)
                    return &o;
    }
    return nullptr;
}

const ReportStyle *ReportTemplate::findStyle(const QString &styleName) const
{
    for (const ReportStyle &s : styles)
        if (s.name == styleName)
            return &s;
    return nullptr;
}
