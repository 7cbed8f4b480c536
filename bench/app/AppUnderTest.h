// The program's main window with its data module and the bridge between them, made as the
// program's main makes them, on the database in `folder`/Kolvetra. The bridge is taken back
// before they go, however the benchmark ends.
#pragma once

#include "app/TF_Kolvetra.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/TD_Kolvetra_Veri.h"

struct AppUnderTest
{
    explicit AppUnderTest(const QString &folder)
        : w(folder)
        , veri(folder)
        , kopru(w.Harita->Overlays(), w.Harita->Directions(), veri)
    {
        veri.SetHarita(&kopru);
        veri.DataModuleCreate();
    }
    ~AppUnderTest() { veri.SetHarita(nullptr); }
    AppUnderTest(const AppUnderTest &) = delete;
    AppUnderTest &operator=(const AppUnderTest &) = delete;

    TF_Kolvetra w;
    Kolvetra::TD_Kolvetra_Veri veri;
    Kolvetra::HaritaKoprusuOverlays kopru;
};
