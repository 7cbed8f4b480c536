// The start-up walk of the point, region and route-plan routines: every record of a master
// table, first to last, with its indexm posts in one transaction (one disk sync for all).
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <exception>
#include <functional>

namespace Kolvetra {

// Runs `adim` on each record of q in turn. A record whose step fails has its edit cancelled
// and the next record goes on; the first failure is returned once all were done. The table
// ends on its first record.
inline std::exception_ptr HerKayitta(Db::Connection &baglanti, Db::Query &q,
                                     const std::function<void()> &adim)
{
    Db::Transaction islem(baglanti);
    std::exception_ptr ilkHata;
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
    return ilkHata;
}

} // namespace Kolvetra
