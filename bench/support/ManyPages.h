// The many-page template of the designer benchmarks: `count` pages, each with a title,
// header, master data band (over the "Kolvetra" dataset) and footer holding ten framed
// text objects each, 40 objects a page. `field(i)` names the dataset column the i-th
// object of a band shows.
#pragma once

#include "platform/report/ReportTemplate.h"

#include <functional>

inline ReportTemplate manyPageTemplate(int count, const std::function<QString(int)> &field)
{
    ReportTemplate t = ReportTemplate::designerDefault();
    t.datasets << QStringLiteral("Kolvetra");
    t.pages.removeLast();
    for (int p = 0; p < count; ++p) {
        ReportPage page;
        page.name = QStringLiteral("Page%1").arg(p + 1);
        for (auto kind : {ReportBand::ReportTitle, ReportBand::PageHeader, ReportBand::MasterData,
                          ReportBand::PageFooter}) {
            ReportBand band;
            band.kind = kind;
            band.name = QStringLiteral("Band%1_%2").arg(p).arg(int(kind));
            band.height = 8;
            band.dataset = kind == ReportBand::MasterData ? QStringLiteral("Kolvetra") : QString();
            for (int i = 0; i < 10; ++i) {
                ReportObject o;
                o.name = QStringLiteral("Memo%1_%2_%3").arg(p).arg(int(kind)).arg(i);
                o.left = i * 19;
                o.width = 18;
                o.height = 6;
                o.text = QStringLiteral("[Kolvetra.\"%1\"]").arg(field(i));
                o.frame.sides = ReportFrame::All;
                band.objects << o;
            }
            page.bands << band;
        }
        t.pages << page;
    }
    return t;
}
