// The region list window over 10,000 regions of a real database file: opening it (window
// built with its grid and stored layout, bound to the region table, shown and first
// painted; the table itself is read when the data module opens, given beside it).
#include "bench/features/ListWindows.h"
#include "bench/support/Figures.h"
#include "features/TF_Bolgeler.h"
#include "platform/ui/Grid.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTableView>

using namespace Kolvetra;

namespace {

constexpr int Regions = 10000;

// Names of five places, a seventh of the regions with no visibility stored, the others
// shown or hidden by turns.
void fill(QSqlDatabase &db)
{
    QSqlQuery q(db);
    const bool ok = q.exec(
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where "
                       "i + 1 < %1) "
                       "insert into bolgeler (tanimi, renk, saydamlik, cizgirengi, "
                       "cizgisaydamlik, cizgikalinligi, gorunurluk, indexm) "
                       "select (case i % 5 when 0 then 'Konya' when 1 then 'Ereğli' "
                       "when 2 then 'Batıkent' when 3 then 'Isparta' else 'Iğdır' end) "
                       "|| ' bölgesi ' || i, 238557, 0.5, 238557, 0.8, 3, "
                       "case when i % 7 = 0 then null else i % 3 != 0 end, i from n")
            .arg(Regions));
    if (!ok)
        qFatal("bench regions: the regions could not be written");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ListWindows::Data data(fill);
    // The first opening also stores the grid's layout, which the others restore.
    const auto open = [&] {
        return ListWindows::openShown<TF_Bolgeler, &TF_Bolgeler::Gr_Bolgeler>(data.veri());
    };
    const ListWindows::OpenTimes opens = ListWindows::timeOpens(open);
    if (open()->Gr_Bolgeler->visibleRowCount() != Regions)
        qFatal("bench regions: the list does not show every region");
    ListWindows::printOpens("regions", "10k", opens, data);
    return 0;
}
