// The point list window: the grid over the point table and its right-click menu. Each
// picture address is compared with the preset and logo addresses of this run's icon
// server, so the grid shows the same picture as the marker.
#include "features/TF_Noktalar.h"

#include "features/NoktaAdresleri.h"
#include "features/NoktaResimleri.h"
#include "platform/ui/Grid.h"
#include "platform/ui/shell/ErrorHandler.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Kolvetra::Ui::GridColumn;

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

// A Boolean column that shows a mark for true only; the hints name all three values.
GridColumn IsaretSutunu(const QString &field, const QIcon &mark, const QString &trueHint,
                        const QString &falseHint)
{
    GridColumn c(field, QString(), 42, GridColumn::Kind::Image);
    c.filterable = false;
    c.images = {{true, mark, trueHint},
                {false, QIcon(), falseHint},
                {QVariant(), QIcon(), QStringLiteral("Değer Girilmemiş")}};
    return c;
}

} // namespace

TF_Noktalar::TF_Noktalar(QWidget *owner)
    : Platform::ToolWindow(NoktalarSecenekleri(), owner)
    , Db_Noktalar(new Kolvetra::Ui::Grid(body()))
    , PopupMenu(new QMenu(this))
{
    setAccessibleName(windowTitle());
    if (header())
        header()->setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Db_Noktalar);

    Db_Noktalar->setObjectName(QStringLiteral("Db_Noktalar"));
    Db_Noktalar->setAccessibleName(QStringLiteral("Noktalar"));
    Db_Noktalar->view()->setAccessibleName(QStringLiteral("Noktalar"));
    Db_Noktalar->view()->setFrameShape(QFrame::NoFrame);
    Db_Noktalar->setRowHeight(32);
    Db_Noktalar->setStretchColumns(true);
    Db_Noktalar->setFilterRowVisible(true);
    Db_Noktalar->setFilterPrompt(QStringLiteral("Filitre yapmak için buraya tıklayınız"));
    Db_Noktalar->setEmptyText(
        QStringLiteral("Gösterilecek Data Yok Yeni Kayıt Girmek İçin (CTRL + F1) 'e basınız"));

    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->setAccessibleName(QStringLiteral("Nokta İşlemleri"));
    A_Duzenle = PopupMenu->addAction(QStringLiteral("Düzenle"));
    A_Duzenle->setObjectName(QStringLiteral("A_Duzenle"));
    A_Sil = PopupMenu->addAction(QStringLiteral("Sil"));
    A_Sil->setObjectName(QStringLiteral("A_Sil"));
    connect(A_Duzenle, &QAction::triggered, this, [this] { A_DuzenleClick(); });
    connect(A_Sil, &QAction::triggered, this, [this] { A_SilClick(); });

    connect(Db_Noktalar, &Kolvetra::Ui::Grid::cellDoubleClicked, this,
            [this] { Db_NoktalarCellDblClick(); });
    connect(Db_Noktalar, &Kolvetra::Ui::Grid::cellRightClicked, this,
            [this](int row, const QString &, const QPoint &at) {
                if (row >= 0)
                    MenuAc(at);
            });
    Db_Noktalar->view()->installEventFilter(this);
}

bool TF_Noktalar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Db_Noktalar->view() || event->type() != QEvent::KeyPress || !fNoktalar)
        return Platform::ToolWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ControlModifier) {
        if (Ekle)
            Ekle();
        return true;
    }
    if (fNoktalar->currentRow() < 0)
        return Platform::ToolWindow::eventFilter(watched, event);
    QTableView *view = Db_Noktalar->view();
    if (key->key() == Qt::Key_Menu
        || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
        const QRect satir = view->visualRect(view->currentIndex());
        MenuAc(view->viewport()->mapToGlobal(satir.isValid() ? satir.center() : QPoint()));
        return true;
    }
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        Db_NoktalarCellDblClick();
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
    delete fNoktalar;
    fNoktalar = new Kolvetra::QueryDataLink(veri->S_Noktalar->DataSet(), this);
    Db_Noktalar->setColumns(
        {ResimSutunu(),
         IsaretSutunu(QStringLiteral("show"), Kolvetra::NoktaResimleri::Gorunur(),
                      QStringLiteral("Görünür"), QStringLiteral("Görünmez")),
         IsaretSutunu(QStringLiteral("drag"), Kolvetra::NoktaResimleri::Tasinabilir(),
                      QStringLiteral("Taşınabilir"), QStringLiteral("Taşınamaz")),
         GridColumn(QStringLiteral("caption"), QStringLiteral("Nokta Tanımı"), 178),
         GridColumn(QStringLiteral("hint"), QStringLiteral("Üzerine Geldiğinde Yazacak Yazı"),
                    244)});
    Db_Noktalar->setDataLink(fNoktalar);
}

void TF_Noktalar::Db_NoktalarCellDblClick()
{
    if (!fNoktalar || fNoktalar->currentRow() < 0)
        return;
    Kolvetra::Db::Query *q = fNoktalar->dataset();
    // Through the dataset itself, so that a refused post reaches the general error handler
    // with the database layer's message and the record stays in edit state.
    Platform::ErrorHandler::run([q] {
        q->Edit();
        Kolvetra::Db::Field &show = q->FieldByName(QStringLiteral("show"));
        const QVariant v = show.Value();
        show.SetValue(!(v.isValid() && !v.isNull() && v.toBool()));
        q->Post();
    });
}

void TF_Noktalar::A_DuzenleClick()
{
    if (Duzenle)
        Duzenle();
}

void TF_Noktalar::A_SilClick()
{
    if (Sil)
        Sil();
}

#include "moc_TF_Noktalar.cpp"
