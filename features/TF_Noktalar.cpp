// The point list window: the grid over the point table and its right-click menu. Each
// picture address is compared with the preset and logo addresses of this run's icon
// server, so the grid shows the same picture as the marker.
#include "features/TF_Noktalar.h"

#include "features/ListeIzgarasi.h"
#include "features/NoktaAdresleri.h"
#include "features/NoktaResimleri.h"
#include "platform/ui/Grid.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

using Kolvetra::ListeIzgarasi::IsaretSutunu;
using Kolvetra::Ui::GridColumn;

// Placed on top of its owner, it lists its transparency, geometry and visibility to be stored
// under Noktalar.
Platform::ToolWindow::Options NoktalarSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Noktalar");
    o.caption = QStringLiteral("Noktalar");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Noktalar");
    o.stored = {Platform::PropertyStore::AlphaBlendValue,
                Platform::PropertyStore::Height,
                Platform::PropertyStore::Left,
                Platform::PropertyStore::Top,
                Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 129;
    return o;
}

// The picture column pairs each known address with a picture: one entry per preset, in preset
// order, then the logo address last. It is 42 wide, has no title and cannot be filtered.
GridColumn ResimSutunu()
{
    GridColumn c(QStringLiteral("iconcustomimage"), QString(), 42, GridColumn::Kind::Image);
    c.filterable = false;
    for (int n = 0; n < Kolvetra::NoktaResimleri::HazirResimSayisi; ++n)
        c.images.append({Kolvetra::HazirIkonAdresi(n), Kolvetra::NoktaResimleri::Nokta(n),
                         Kolvetra::NoktaResimleri::Ad(n)});
    c.images.append(
        {Kolvetra::LogoAdresi(), Kolvetra::NoktaResimleri::Logo(), QStringLiteral("Dunel Nokta")});
    return c;
}

} // namespace

TF_Noktalar::TF_Noktalar(QWidget *owner)
    : Platform::ToolWindow(NoktalarSecenekleri(), owner)
    , Db_Noktalar(new Kolvetra::Ui::Grid(body()))
    , PopupMenu(new QMenu(this))
{
    Kolvetra::ListeIzgarasi::Hazirla(body(), Db_Noktalar, QStringLiteral("Db_Noktalar"),
                                     QStringLiteral("Noktalar"));
    // The empty text names Ctrl+F1, which eventFilter turns into a call of Ekle.
    Db_Noktalar->setEmptyText(
        QStringLiteral("Gösterilecek Data Yok Yeni Kayıt Girmek İçin (CTRL + F1) 'e basınız"));

    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->setAccessibleName(QStringLiteral("Nokta İşlemleri"));
    // Each of the two actions only calls its own callback.
    A_Duzenle = PopupMenu->addAction(QStringLiteral("Düzenle"));
    A_Duzenle->setObjectName(QStringLiteral("A_Duzenle"));
    A_Sil = PopupMenu->addAction(QStringLiteral("Sil"));
    A_Sil->setObjectName(QStringLiteral("A_Sil"));
    connect(A_Duzenle, &QAction::triggered, this, [this] { A_DuzenleClick(); });
    connect(A_Sil, &QAction::triggered, this, [this] { A_SilClick(); });

    connect(Db_Noktalar, &Kolvetra::Ui::Grid::cellDoubleClicked, this,
            [this] { Db_NoktalarCellDblClick(); });
    // A right click below the last row (row < 0) opens no menu.
    connect(Db_Noktalar, &Kolvetra::Ui::Grid::cellRightClicked, this,
            [this](int row, const QString &, const QPoint &at) {
                if (row >= 0)
                    MenuAc(at);
            });
    // The filter watches the table view, where the key presses arrive, rather than the grid around
    // it.
    Db_Noktalar->view()->installEventFilter(this);
    // Space does what a double click does.
    Kolvetra::ListeIzgarasi::BoslukTusunaBagla(Db_Noktalar, [this] { Db_NoktalarCellDblClick(); });
}

bool TF_Noktalar::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the table view with a link bound are handled here; everything else goes
    // to the base filter.
    if (watched != Db_Noktalar->view() || event->type() != QEvent::KeyPress || !fNoktalar)
        return Platform::ToolWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Exactly Ctrl+F1 is taken, even when Ekle is unset, and before the row check, so a point can
    // be added to an empty list.
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ControlModifier) {
        if (Ekle)
            Ekle();
        return true;
    }
    // The menu keys need a current row, like the right click.
    if (fNoktalar->currentRow() < 0)
        return Platform::ToolWindow::eventFilter(watched, event);
    QTableView *view = Db_Noktalar->view();
    // The Menu key or Shift+F10 opens the menu at the centre of the current cell; with no valid
    // cell it opens at the viewport's top left corner.
    if (key->key() == Qt::Key_Menu
        || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
        const QRect satir = view->visualRect(view->currentIndex());
        MenuAc(view->viewport()->mapToGlobal(satir.isValid() ? satir.center() : QPoint()));
        return true;
    }
    return Platform::ToolWindow::eventFilter(watched, event);
}

void TF_Noktalar::MenuAc(const QPoint &globalPos)
{
    PopupMenu->popup(globalPos);
}

void TF_Noktalar::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    // A rebind replaces the link and sets the columns again.
    delete fNoktalar;
    fNoktalar = new Kolvetra::QueryDataLink(veri->S_Noktalar->DataSet(), this);
    // Columns: the picture, the show and drag marks (42 wide each), caption 178 and hint 244.
    Db_Noktalar->setColumns(
        {ResimSutunu(),
         IsaretSutunu(QStringLiteral("show"), 42, Kolvetra::NoktaResimleri::Gorunur(),
                      QStringLiteral("Görünür"), QStringLiteral("Görünmez")),
         IsaretSutunu(QStringLiteral("drag"), 42, Kolvetra::NoktaResimleri::Tasinabilir(),
                      QStringLiteral("Taşınabilir"), QStringLiteral("Taşınamaz")),
         GridColumn(QStringLiteral("caption"), QStringLiteral("Nokta Tanımı"), 178),
         GridColumn(QStringLiteral("hint"), QStringLiteral("Üzerine Geldiğinde Yazacak Yazı"),
                    244)});
    Db_Noktalar->setDataLink(fNoktalar);
}

void TF_Noktalar::Db_NoktalarCellDblClick()
{
    // Nothing to toggle without a link or a current row.
    if (!fNoktalar || fNoktalar->currentRow() < 0)
        return;
    Kolvetra::ListeIzgarasi::IsaretDegistir(fNoktalar->dataset(), QStringLiteral("show"));
}

void TF_Noktalar::A_DuzenleClick()
{
    // Editing and deleting are left to the Duzenle and Sil callbacks; while one is unset its
    // action does nothing.
    if (Duzenle)
        Duzenle();
}

void TF_Noktalar::A_SilClick()
{
    if (Sil)
        Sil();
}

#include "moc_TF_Noktalar.cpp"
