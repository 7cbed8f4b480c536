// Test fixture: the application as after its first activation, offscreen, with the
// recording script host standing for the page and a real database file made from the
// schema; rows given by the test are in the file before the data module opens it.
#pragma once

#include "app/TF_Kolvetra.h"
#include "features/BolgeIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "map/TGMWaits.h"
#include "map/overlays/TMarkers.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"
#include "tests/support/FakeScriptHost.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class UygulamaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        TGMWaits::SetMaxWaitMs(200);
        Kolvetra::KayitlarYuklendi = false;
        Kolvetra::SonEnlem = Kolvetra::SonBoylam = 0;
        Kolvetra::SeciliNokta = Kolvetra::SeciliBolge = 0;
        Platform::ErrorHandler::setPresenter([this](const QString &m) { errors << m; });
        ASSERT_TRUE(kurulum.olustur());
    }
    void TearDown() override
    {
        if (veri)
            veri->SetHarita(nullptr);
        veri.reset();
        kopru.reset();
        w.reset();
        TGoMaps::MapReady = false;
        Kolvetra::KayitlarYuklendi = false;
        TGMWaits::SetMaxWaitMs(30000);
        Kolvetra::Ui::TaskDialog::setAnswerer({});
        Platform::ErrorHandler::setPresenter({});
    }

    // The application as after its first activation: the stored rows on the map, the page
    // built (the recording host stands for it).
    void ac(const QStringList &satirlar = {})
    {
        kurulum.calistir(satirlar);
        host = new FakeScriptHost;
        w = std::make_unique<TF_Kolvetra>(kurulum.klasor(), nullptr, TGoMaps::RunTime, host);
        veri = std::make_unique<Kolvetra::TD_Kolvetra_Veri>(kurulum.klasor());
        kopru = std::make_unique<Kolvetra::HaritaKoprusuOverlays>(w->Harita->Overlays(),
                                                                  w->Harita->Directions(), *veri);
        veri->SetHarita(kopru.get());
        veri->DataModuleCreate();
        w->Noktalar->VeriBagla(veri.get());
        w->Bolgeler->VeriBagla(veri.get(), kopru.get());
        w->Noktalar->NoktalariOlustur();
        w->Bolgeler->BolgeleriOlustur();
        Kolvetra::KayitlarYuklendi = true;
        TGoMaps::MapReady = true;
        w->DurumDegisiklik(w->Harita, 1, 4);
        host->statements.clear();
        // The page answers address questions for (37.87, 32.48) and finds "Konya".
        host->onStatement = [this](const QString &s) {
            if (s.contains(QLatin1String("getLocations")))
                w->Harita->DecodeJScript("map", "getaddress", adres, "4", "TR", "");
            if (s.contains(QLatin1String("getLatLng")) && bulunur)
                w->Harita->DecodeJScript("map", "getpoint", "37.87", "32.48", "", "");
        };
    }

    TMarkers &markers() const { return *w->Harita->Markers(); }
    Platform::RibbonItem *A(const char *n) const { return w->Serit->item(QString::fromUtf8(n)); }
    QStringList sent(const QString &part) const { return host->statements.filter(part); }
    QString aktifSekme() const { return w->Serit->activeTab()->objectName(); }

    QTemporaryDir settingsDir;
    KurulumVeritabani kurulum;
    FakeScriptHost *host = nullptr;
    std::unique_ptr<TF_Kolvetra> w;
    std::unique_ptr<Kolvetra::TD_Kolvetra_Veri> veri;
    std::unique_ptr<Kolvetra::HaritaKoprusuOverlays> kopru;
    QStringList errors;
    QString adres = QStringLiteral("Meram, Konya, Türkiye");
    bool bulunur = true;
};
