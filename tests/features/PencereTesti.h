// Test helpers for the list and record windows over a fixture's data module (Ortam): the
// window under test, the cells of a list window's grid with what is painted in them, and a
// record window run modally as its caller runs it.
#pragma once

#include "features/RaporBaglantiGrubu.h"
#include "platform/db/Query.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigatorBar.h"
#include "store/QueryDataLink.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <memory>

template <typename Ortam, typename Pencere> class PencereTesti : public Ortam
{
protected:
    void TearDown() override
    {
        pencere.reset();
        Ortam::TearDown();
    }

    std::unique_ptr<Pencere> pencere;
};

// A list window whose grid is the member Izgara.
template <typename Ortam, typename Pencere, Kolvetra::Ui::Grid *Pencere::*Izgara>
class ListeTesti : public PencereTesti<Ortam, Pencere>
{
protected:
    // Builds the window over the data module and shows it.
    void pencereAc()
    {
        this->pencere = std::make_unique<Pencere>(nullptr);
        this->pencere->VeriBagla(this->veri.get());
        this->pencere->show();
        QApplication::processEvents();
    }

    Kolvetra::Ui::Grid &grid() { return *(this->pencere.get()->*Izgara); }
    QTableView &view() { return *grid().view(); }
    QRect hucre(int satir, int sutun)
    {
        return view().visualRect(view().model()->index(satir, sutun));
    }
    // The colours painted in a cell, inside its margins.
    QSet<QRgb> renkler(int satir, int sutun)
    {
        const QImage resim = view().viewport()->grab().toImage();
        const QRect r = hucre(satir, sutun).adjusted(5, 2, -5, -2);
        QSet<QRgb> set;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                set.insert(resim.pixel(x, y));
        return set;
    }
    // The window is named by its caption and has its size, its grid is named too, and the
    // grid takes the keyboard: Down from the first record makes the second one current.
    void adVeKlavyeDenetle(const QString &baslik, Kolvetra::Db::Query *tablo)
    {
        EXPECT_EQ(this->pencere->windowTitle(), baslik);
        EXPECT_EQ(this->pencere->size(), QSize(548, 738));
        EXPECT_EQ(this->pencere->accessibleName(), baslik);
        EXPECT_EQ(view().accessibleName(), baslik);
        EXPECT_NE(view().focusPolicy() & Qt::TabFocus, 0);
        view().setFocus();
        tablo->First();
        QTest::keyClick(&view(), Qt::Key_Down);
        EXPECT_EQ(tablo->RecNo(), 2);
    }
    // A double-click on a cell, as the user does it.
    void ciftTikla(int satir, int sutun)
    {
        const QPoint yer = hucre(satir, sutun).center();
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, yer);
    }
    // The image entry a cell's value picks in its column.
    const Kolvetra::Ui::GridColumn::ImageValue *resimGirdisi(int satir, int sutun)
    {
        return grid().columns().at(sutun).imageFor(
            view().model()->index(satir, sutun).data(Qt::EditRole));
    }
};

// A record window, built over the data module.
template <typename Ortam, typename Pencere> class KayitTesti : public PencereTesti<Ortam, Pencere>
{
protected:
    void pencereKur()
    {
        this->pencere = std::make_unique<Pencere>(nullptr);
        this->pencere->VeriBagla(this->veri.get());
    }
    // Runs the window modally; kullanici acts as the user during the run. A window it
    // leaves open is closed as by its close box.
    void modalCalistir(const std::function<void()> &kullanici)
    {
        QTimer::singleShot(0, this->pencere.get(), [&] {
            kullanici();
            if (this->pencere->isVisible())
                this->pencere->close();
        });
        this->pencere->exec();
    }
    // Adds a report link with the group's navigator as the user does: the definition
    // reached by asagi presses of Down in "Rapor Adı", the parameter value typed, posted.
    void baglantiEkle(Kolvetra::RaporBaglantiGrubu &g, int asagi, const QString &deger)
    {
        using Kolvetra::Ui::NavigatorBar;
        QTest::mouseClick(g.Gezgin->button(NavigatorBar::Insert), Qt::LeftButton);
        EXPECT_EQ(g.Baglantilar()->state(), Kolvetra::Ui::DataState::Insert);
        g.RaporAdi->setFocus();
        for (int i = 0; i < asagi; ++i)
            QTest::keyClick(g.RaporAdi, Qt::Key_Down);
        TestInput::typeText(g.ParametreDegeri, deger);
        QTest::mouseClick(g.Gezgin->button(NavigatorBar::Post), Qt::LeftButton);
        EXPECT_EQ(g.Baglantilar()->state(), Kolvetra::Ui::DataState::Browse);
    }
    // With the window shown and active: the focus starts in ilk, and Tab reaches the widgets
    // of sira in that order (widgets that take no focus now are passed over).
    void sekmeSirasiDenetle(QWidget *ilk, const QList<QWidget *> &sira)
    {
        this->pencere->show();
        QApplication::setActiveWindow(this->pencere.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(this->pencere.get()));
        EXPECT_EQ(QApplication::focusWidget(), ilk) << "the focus starts in the first editor";
        QList<QWidget *> gezilen;
        QWidget *w = ilk;
        for (int i = 0; i < 40 && w; ++i) {
            gezilen << w;
            w = w->nextInFocusChain();
            while (w && (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()))
                w = w->nextInFocusChain();
            if (w == ilk)
                break;
        }
        int onceki = -1;
        for (QWidget *editor : sira) {
            const int yer = gezilen.indexOf(editor);
            EXPECT_GT(yer, onceki) << editor->accessibleName().toStdString();
            onceki = yer;
        }
    }
};
