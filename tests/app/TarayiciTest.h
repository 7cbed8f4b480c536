// Test fixture: the application in real Chromium (offscreen) on a scratch database and a
// map service of its own, driven with real mouse input as a user would.
#pragma once

#include "app/TF_Kolvetra.h"
#include "features/BolgeIslemleri.h"
#include "features/NoktaIslemleri.h"
#include "map/TScriptHost.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/HaritaKoprusuOverlays.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"

#include <QMouseEvent>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TarayiciTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // A map service of this process alone, on a port nobody else uses now: the page and
        // the pictures come from this build, not from another program on the usual port.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
            .setValue(QStringLiteral("Harita/ServisPortu"), probe.serverPort());
        probe.close();
        Kolvetra::KayitlarYuklendi = false;
        Kolvetra::SonEnlem = Kolvetra::SonBoylam = 0;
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
        Kolvetra::KayitlarYuklendi = false;
        Platform::ErrorHandler::setPresenter({});
    }

    // Evaluates an expression in the page; its text comes back as a script error report.
    QString evaluate(const QString &expression)
    {
        QString answer;
        auto c = QObject::connect(
            w->Harita, &TGoMaps::OnJavascriptError, w->Harita,
            [&](QObject *, const QString &e, const QString &, const QString &) { answer = e; });
        w->Harita->ExecJScript(QStringLiteral("external.DecodeJScript('javascript', 'error', "
                                              "String(")
                               + expression + QStringLiteral("), '', '', '');"));
        QObject::disconnect(c);
        return answer;
    }

    // The widget that takes the page's mouse input, and a place of the map in its pixels.
    QWidget *input() const
    {
        QWidget *view = w->Harita->ScriptHost()->Widget();
        return view->focusProxy() ? view->focusProxy() : view;
    }
    QPoint pixel(double lat, double lng)
    {
        const QStringList xy
            = evaluate(QStringLiteral("(function(){var p = map.fromLatLngToContainerPixel(new "
                                      "GLatLng(%1, %2)); return Math.round(p.x) + ',' + "
                                      "Math.round(p.y);})()")
                           .arg(lat, 0, 'g', 15)
                           .arg(lng, 0, 'g', 15))
                  .split(u',');
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
    }
    QImage view() { return w->Harita->GetMapScreenshot(); }

    // The application started on the scratch database: window shown, records on the map,
    // the page loaded and its first basemap frame drawn.
    void ac()
    {
        w = std::make_unique<TF_Kolvetra>(kurulum.klasor());
        w->Harita->OnFlySettleMs = 0;
        veri = std::make_unique<Kolvetra::TD_Kolvetra_Veri>(kurulum.klasor());
        kopru = std::make_unique<Kolvetra::HaritaKoprusuOverlays>(w->Harita->Overlays(),
                                                                  w->Harita->Directions(), *veri);
        veri->SetHarita(kopru.get());
        veri->DataModuleCreate();
        w->Noktalar->VeriBagla(veri.get());
        w->Bolgeler->VeriBagla(veri.get(), kopru.get());
        w->resize(1000, 760);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        Platform::ErrorHandler::run([&] { w->FormAktif(); });
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        ASSERT_TRUE(TGoMaps::IsMapReady());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Harita->width() > 100; }, 5000));
        QTest::qWait(300); // the first basemap frame
    }
    // A click of the left button at `at`, repeated (up to three times) until `arrived` holds:
    // the page's first input after it is shown can be lost while the view is still settling.
    bool tikla(const QPoint &at, const std::function<bool()> &arrived)
    {
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(input(), Qt::LeftButton, {}, at);
            if (QTest::qWaitFor(arrived, 2000))
                return true;
        }
        return false;
    }
    // A drag with the left button from `from` by `by`, in steps as a hand moves.
    void surukle(const QPoint &from, const QPoint &by)
    {
        QTest::mousePress(input(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 6; ++i) {
            const QPointF at = QPointF(from) + QPointF(by) * i / 6.0;
            QMouseEvent move(QEvent::MouseMove, at, input()->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(input(), &move);
            QTest::qWait(20);
        }
        QTest::mouseRelease(input(), Qt::LeftButton, {}, from + by);
    }

    QTemporaryDir settingsDir;
    KurulumVeritabani kurulum;
    std::unique_ptr<TF_Kolvetra> w;
    std::unique_ptr<Kolvetra::TD_Kolvetra_Veri> veri;
    std::unique_ptr<Kolvetra::HaritaKoprusuOverlays> kopru;
    QStringList errors;
};

// Pixels whose colour is clearly red (the "Kırmızı Yuvarlak" pin) in a rectangle.
inline int reds(const QImage &image, const QRect &area)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 170 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}
