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

// Found through the const version, then reached again through non-const access: the lists
// are shared with copies of the template, and writing through a pointer into shared data
// would change every copy (an undo snapshot, a cached built-in template).
ReportObject *ReportTemplate::findObject(const QString &objectName)
{
    const ReportTemplate &self = *this;
    for (qsizetype p = 0; p < self.pages.size(); ++p) {
        const ReportPage &page = self.pages.at(p);
        for (qsizetype i = 0; i < page.objects.size(); ++i)
            if (page.objects.at(i).name == objectName)
                return &pages[p].objects[i];
        for (qsizetype b = 0; b < page.bands.size(); ++b)
            for (qsizetype i = 0; i < page.bands.at(b).objects.size(); ++i)
                if (page.bands.at(b).objects.at(i).name == objectName)
                    return &pages[p].bands[b].objects[i];
    }
    return nullptr;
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
