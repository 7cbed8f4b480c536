// The record loops of the point, region and route-plan routines: the start-up walk of every
// record of a master table, with its indexm posts in one transaction (one disk sync for all),
// and the end of a record window's edit, which keeps or gives up a detail row left open.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <exception>
#include <functional>

namespace Kolvetra {

// Runs `adim` on each record of q in turn, with the table's views told only at the end. A
// record whose step fails has its edit cancelled and the next record goes on; the first
// failure is returned once all were done. The table ends on its first record.
inline std::exception_ptr HerKayitta(Db::Connection &baglanti, Db::Query &q,
                                     const std::function<void()> &adim)
{
    Db::Transaction islem(baglanti);
    std::exception_ptr ilkHata;
    {
        const Db::ControlsDisabledScope sessiz(q);
        for (q.First(); !q.Eof(); q.Next()) {
            try {
                adim();
            } catch (...) {
                if (!ilkHata)
                    ilkHata = std::current_exception();
                if (q.State() != Db::DatasetState::Browse)
                    q.Cancel();
            }
        }
        islem.Commit();
        q.First();
    }
    return ilkHata;
}

// After a record window closed: a detail row (a stop, a report link) still being edited in
// its grid is posted when the window's edits are kept and cancelled when they are given up,
// so that a row typed but not posted is neither lost silently nor left open under the next
// command. Call it before the master record is posted, whose post may read its details again.
inline void AcikSatiriBitir(Db::Query *ayrinti, bool sakla)
{
    if (!ayrinti || !ayrinti->Active() || ayrinti->State() == Db::DatasetState::Browse)
        return;
    if (sakla)
        ayrinti->Post();
    else
        ayrinti->Cancel();
}

} // namespace Kolvetra
