// The report definition list window: the grid over Q_Baglanti and its right-click menu.
// Errors of the database layer (a refused post or delete) reach the general error handler.
#include "reports/TF_Raporlar.h"

#include "platform/db/Query.h"
#include "platform/ui/Grid.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "reports/ServerTipleri.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Kolvetra::Ui::GridColumn;

// Options for the list window: it opens over its owner, and its height, left, top, visibility and
// width are stored under storeKey.
Platform::ToolWindow::Options RaporlarSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Raporlar");
    o.caption = QStringLiteral("Dış Bağlantılar");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Dış Bağlantılar");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

// Builds the image column over prg_servertipi with one entry per code 0 to 10, each pairing the
// code with that type's picture and name, so a stored 3 shows Resim(3) and Ad(3).
GridColumn ServerTipiSutunu()
{
    GridColumn c(QStringLiteral("prg_servertipi"), QStringLiteral("Server Tipi"), 220,
                 GridColumn::Kind::Image);
    c.imageCaptions = true;
    for (int kod = 0; kod < Kolvetra::ServerTipleri::Sayi; ++kod)
        c.images.append(
            {kod, Kolvetra::ServerTipleri::Resim(kod), Kolvetra::ServerTipleri::Ad(kod)});
    // An empty type reads as 0.
    c.images.append(
        {QVariant(), Kolvetra::ServerTipleri::Resim(0), Kolvetra::ServerTipleri::Ad(0)});
    return c;
}

} // namespace

TF_Raporlar::TF_Raporlar(QWidget *owner)
    : Platform::ToolWindow(RaporlarSecenekleri(), owner)
    , Db_Raporlar(new Kolvetra::Ui::Grid(body()))
    , PopupMenu(new QMenu(this))
{
    // Zero margins let the grid fill the whole body.
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Db_Raporlar);
    Db_Raporlar->setObjectName(QStringLiteral("Db_Raporlar"));
    Db_Raporlar->setAccessibleName(windowTitle());
    Db_Raporlar->view()->setAccessibleName(windowTitle());
    Db_Raporlar->view()->setFrameShape(QFrame::NoFrame);
    Db_Raporlar->setRowHeight(35);
    Db_Raporlar->setStretchColumns(true);
    Db_Raporlar->setRowIndicatorVisible(false);
    // Shown while the grid has no rows; it names the two ways of opening the menu, the right-click
    // and the Shift+F10 that eventFilter handles.
    Db_Raporlar->setEmptyText(QStringLiteral(
        "Gösterilecek rapor tanımı yok. Yeni rapor için sağ tıklayınız (Shift + F10)"));

    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->setAccessibleName(QStringLiteral("Rapor İşlemleri"));
    A_YeniRapor = PopupMenu->addAction(QStringLiteral("Yeni Rapor"));
    A_YeniRapor->setObjectName(QStringLiteral("A_YeniRapor"));
    A_RaporDuzenle = PopupMenu->addAction(QStringLiteral("Rapor Düzenle"));
    A_RaporDuzenle->setObjectName(QStringLiteral("A_RaporDuzenle"));
    A_RaporSil = PopupMenu->addAction(QStringLiteral("Rapor Sil"));
    A_RaporSil->setObjectName(QStringLiteral("A_RaporSil"));
    connect(A_YeniRapor, &QAction::triggered, this, [this] { A_YeniRaporClick(); });
    connect(A_RaporDuzenle, &QAction::triggered, this, [this] { A_RaporDuzenleClick(); });
    connect(A_RaporSil, &QAction::triggered, this, [this] { A_RaporSilClick(); });

    // A right-click on a row (made current first) or on the empty grid.
    connect(Db_Raporlar, &Kolvetra::Ui::Grid::cellRightClicked, this,
            [this](int, const QString &, const QPoint &at) { MenuAc(at); });
    // Key presses of the view pass through eventFilter first, where the menu key and Shift+F10
    // open the menu.
    Db_Raporlar->view()->installEventFilter(this);
}

void TF_Raporlar::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    fVeri = veri;
    // Rebinding replaces the previous link; on the first call fBaglanti is null and delete does
    // nothing.
    delete fBaglanti;
    fBaglanti = new Kolvetra::QueryDataLink(veri->Q_Baglanti, this);
    // Two columns, the server type picture and name (220 wide) and then Tanımı (300); the grid
    // then reads Q_Baglanti through the new link.
    Db_Raporlar->setColumns(
        {ServerTipiSutunu(), GridColumn(QStringLiteral("tanimi"), QStringLiteral("Tanımı"), 300)});
    Db_Raporlar->setDataLink(fBaglanti);
}

bool TF_Raporlar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Db_Raporlar->view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // F10 counts only with Shift alone: Ctrl+Shift+F10 carries another modifier and falls
        // through to the base filter.
        if (key->key() == Qt::Key_Menu
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            QTableView *view = Db_Raporlar->view();
            const QRect satir = view->visualRect(view->currentIndex());
            // With no current row visualRect is invalid, and the menu opens at the viewport's
            // top-left corner, QPoint() mapped to global coordinates.
            MenuAc(view->viewport()->mapToGlobal(satir.isValid() ? satir.center() : QPoint()));
            return true;
        }
    }
    return Platform::ToolWindow::eventFilter(watched, event);
}

void TF_Raporlar::MenuAc(const QPoint &globalPos)
{
    // Editing and deleting need a current record; a new one can always be added.
    const bool kayitVar = fVeri && fVeri->Q_Baglanti->Active() && !fVeri->Q_Baglanti->IsEmpty();
    // Enabled states are worked out anew at each opening: without bound data or with the query
    // closed every action is off, and an open but empty query allows only Yeni Rapor.
    A_YeniRapor->setEnabled(fVeri && fVeri->Q_Baglanti->Active());
    A_RaporDuzenle->setEnabled(kayitVar);
    A_RaporSil->setEnabled(kayitVar);
    PopupMenu->popup(globalPos);
}

void TF_Raporlar::KayitDuzenle(const std::function<void()> &hazirla)
{
    // Any error of hazirla, the record window or the post is passed to the general error handler.
    Platform::ErrorHandler::run([this, &hazirla] {
        Kolvetra::Db::Query &q = *fVeri->Q_Baglanti;
        hazirla();
        // With no KayitPenceresi set, the record is posted straight after hazirla puts it in edit
        // or insert state.
        if (KayitPenceresi)
            KayitPenceresi();
        // However the window was closed, what was typed into it is kept.
        if (q.State() == Kolvetra::Db::DatasetState::Edit
            || q.State() == Kolvetra::Db::DatasetState::Insert)
            q.Post();
    });
}

void TF_Raporlar::A_YeniRaporClick()
{
    // The guards repeat MenuAc's conditions, so a call made while the action would be disabled
    // does nothing.
    if (!fVeri || !fVeri->Q_Baglanti->Active())
        return;
    KayitDuzenle([this] { fVeri->Q_Baglanti->Insert(); });
}

void TF_Raporlar::A_RaporDuzenleClick()
{
    if (!fVeri || !fVeri->Q_Baglanti->Active() || fVeri->Q_Baglanti->IsEmpty())
        return;
    KayitDuzenle([this] { fVeri->Q_Baglanti->Edit(); });
}

void TF_Raporlar::A_RaporSilClick()
{
    if (!fVeri || !fVeri->Q_Baglanti->Active() || fVeri->Q_Baglanti->IsEmpty())
        return;
    // A delete refused by the database is reported through the general error handler.
    Platform::ErrorHandler::run([this] { fVeri->Q_Baglanti->Delete(); });
}

#include "moc_TF_Raporlar.cpp"
