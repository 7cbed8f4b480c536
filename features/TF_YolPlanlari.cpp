// The route plan list window, opened by the "Tarifler" toggle and by the "Yol Tarifleri" tab.
// The grid neither inserts, edits nor deletes: plans are added from the ribbon and edited in
// the record window.
#include "features/TF_YolPlanlari.h"

#include "features/TarifSimgeleri.h"
#include "platform/ui/Grid.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QTableView>
#include <QVBoxLayout>

namespace {

// The window is placed on top of its owner, and it stores its height, position, visibility and
// width under the key "Yol Planları".
Platform::ToolWindow::Options YolPlanlariSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_YolPlanlari");
    o.caption = QStringLiteral("Yol Planları");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Yol Planları");
    o.stored = {Platform::PropertyStore::Height, Platform::PropertyStore::Left,
                Platform::PropertyStore::Top, Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

using Kolvetra::Ui::GridColumn;

TF_YolPlanlari::TF_YolPlanlari(QWidget *owner)
    : Platform::ToolWindow(YolPlanlariSecenekleri(), owner)
{
    setAccessibleName(QStringLiteral("Yol Planları"));
    Gr_YolPlanlari = new Kolvetra::Ui::Grid(body());
    Gr_YolPlanlari->setObjectName(QStringLiteral("Gr_YolPlanlari"));
    Gr_YolPlanlari->setAccessibleName(QStringLiteral("Yol Planları"));
    // The table a screen reader reads is the grid's view: it carries the name too.
    Gr_YolPlanlari->view()->setAccessibleName(QStringLiteral("Yol Planları"));
    namespace S = Kolvetra::TarifSimgeleri;
    // Each image entry maps a field value to an icon and a hint. The null QVariant entry gives an
    // empty gorunurluk the same blank icon and "Görünmez" hint as false, which matches the
    // double-click rule that empty counts as false.
    GridColumn gorunur(QStringLiteral("gorunurluk"), QString(), 60, GridColumn::Kind::Image);
    gorunur.headerImage = S::Gorunur();
    gorunur.images = {{true, S::Gorunur(), QStringLiteral("Görünür")},
                      {false, QIcon(), QStringLiteral("Görünmez")},
                      {QVariant(), QIcon(), QStringLiteral("Görünmez")}};
    GridColumn isaret(QStringLiteral("isaretgoster"), QString(), 60, GridColumn::Kind::Image);
    isaret.headerImage = S::Isaretler();
    isaret.images = {{true, S::Isaretler(), QStringLiteral("Var")},
                     {false, QIcon(), QStringLiteral("Yok")},
                     {QVariant(), QIcon(), QStringLiteral("Yok")}};
    // Only 0 (on foot) and 1 (by vehicle) have entries, the same values that
    // TarifIslemleri::YeniTarif writes from its Tag.
    GridColumn tipi(QStringLiteral("tipi"), QString(), 60, GridColumn::Kind::Image);
    tipi.headerImage = S::Aracla();
    tipi.images = {{0, S::Yuruyerek(), QStringLiteral("Yürüyerek")},
                   {1, S::Aracla(), QStringLiteral("Araçla")}};
    // The three picture columns cannot be filtered, so tanimi is the only column the filter row
    // can filter on.
    for (GridColumn *c : {&gorunur, &isaret, &tipi})
        c->filterable = false;
    Gr_YolPlanlari->setColumns(
        {gorunur, isaret, tipi,
         GridColumn(QStringLiteral("tanimi"), QStringLiteral("Tanımı"), 407)});
    Gr_YolPlanlari->setRowHeight(32);
    Gr_YolPlanlari->setStretchColumns(true);
    Gr_YolPlanlari->setFilterRowVisible(true);
    Gr_YolPlanlari->setFilterPrompt(QStringLiteral("Filitre yapmak için buraya tıklayınız"));
    Gr_YolPlanlari->setEmptyText(QStringLiteral("Gösterilecek Yol Planı Yok"));
    // The zero margins let the grid fill the whole body of the tool window.
    auto *duzen = new QVBoxLayout(body());
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(Gr_YolPlanlari);
    // The double-click handler runs inside Platform::ErrorHandler::run, so a failing edit or post
    // goes through that handler instead of leaving the signal connection.
    connect(Gr_YolPlanlari, &Kolvetra::Ui::Grid::cellDoubleClicked, this,
            [this] { Platform::ErrorHandler::run([this] { Db_YolPlanlariCellDblClick(); }); });
}

// Until this is called, fVeri stays null and a double-click does nothing. The data link is a child
// of this window.
void TF_YolPlanlari::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    fVeri = veri;
    S_YolPlanlari = new Kolvetra::QueryDataLink(veri->Q_YolPlanlari, this);
    Gr_YolPlanlari->setDataLink(S_YolPlanlari);
}

// The clicked cell is not read; the handler acts on the current record of Q_YolPlanlari, which is
// the row the grid has just made current. For example, a null gorunurluk reads as false, so true
// is written.
void TF_YolPlanlari::Db_YolPlanlariCellDblClick()
{
    if (!fVeri)
        return;
    Kolvetra::Db::Query &q = *fVeri->Q_YolPlanlari;
    // An inactive or empty query has no record to edit, so it is left untouched.
    if (!q.Active() || q.IsEmpty())
        return;
    const bool gorunur = q.FieldByName(QStringLiteral("gorunurluk")).AsBoolean();
    // Post writes the change at once, so the route shows or hides without any separate save step.
    q.Edit();
    q.FieldByName(QStringLiteral("gorunurluk")).SetValue(!gorunur);
    q.Post();
}

#include "moc_TF_YolPlanlari.cpp"
