// The region list window: the grid over the region table. Its columns do not depend on the
// data and are set up with the window; the grid's layout is kept under the window's key,
// saved when the application ends and restored when the grid is first bound.
#include "features/TF_Bolgeler.h"

#include "features/ListeIzgarasi.h"
#include "features/NoktaResimleri.h"
#include "platform/ui/Grid.h"
#include "store/QueryDataLink.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QSettings>

namespace {

const QString IzgaraDuzeni = QStringLiteral("Layout");

Platform::ToolWindow::Options BolgelerSecenekleri()
{
    Platform::ToolWindow::Options o;
    o.name = QStringLiteral("F_Bolgeler");
    o.caption = QStringLiteral("Bölgeler");
    o.clientSize = QSize(548, 738);
    o.placement = Platform::ToolWindow::Placement::OnTopOfOwner;
    o.storeKey = QStringLiteral("Bölgeler");
    o.stored = {Platform::PropertyStore::AlphaBlendValue,
                Platform::PropertyStore::Height,
                Platform::PropertyStore::Left,
                Platform::PropertyStore::Top,
                Platform::PropertyStore::Visible,
                Platform::PropertyStore::Width};
    o.headerHeight = 130;
    return o;
}

} // namespace

TF_Bolgeler::TF_Bolgeler(QWidget *owner)
    : Platform::ToolWindow(BolgelerSecenekleri(), owner)
    , Gr_Bolgeler(new Kolvetra::Ui::Grid(body()))
{
    Kolvetra::ListeIzgarasi::Hazirla(body(), Gr_Bolgeler, QStringLiteral("Gr_Bolgeler"),
                                     QStringLiteral("Bölgeler"));
    Kolvetra::Ui::GridColumn gorunur = Kolvetra::ListeIzgarasi::IsaretSutunu(
        QStringLiteral("gorunurluk"), 48, Kolvetra::NoktaResimleri::Gorunur(),
        QStringLiteral("Görünür"), QStringLiteral("Görünmez"));
    gorunur.headerImage = Kolvetra::NoktaResimleri::Gorunur();
    Gr_Bolgeler->setColumns({gorunur, Kolvetra::Ui::GridColumn(QStringLiteral("tanimi"),
                                                               QStringLiteral("Tanımı"), 488)});

    // Saved with the window's own properties; restored once the grid has its table.
    store().addValue(
        Gr_Bolgeler->objectName(), IzgaraDuzeni, [this] { return Gr_Bolgeler->saveLayout(); },
        [this](const QVariant &v) { Gr_Bolgeler->restoreLayout(v.toByteArray()); });

    connect(Gr_Bolgeler, &Kolvetra::Ui::Grid::cellDoubleClicked, this,
            [this] { Db_BolgelerCellDblClick(); });
    Kolvetra::ListeIzgarasi::BoslukTusunaBagla(Gr_Bolgeler, [this] { Db_BolgelerCellDblClick(); });
}

void TF_Bolgeler::VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri)
{
    delete fBolgeler;
    fBolgeler = new Kolvetra::QueryDataLink(veri->S_Bolge->DataSet(), this);
    Gr_Bolgeler->setDataLink(fBolgeler);
    // The window's properties were restored before the grid existed, and the grid places
    // its columns only once it shows a table: its layout follows at the first binding.
    if (!fDuzenYuklendi) {
        fDuzenYuklendi = true;
        const QVariant duzen = QSettings(Platform::PropertyStore::organisation(),
                                         Platform::PropertyStore::application())
                                   .value(store().path(Gr_Bolgeler->objectName(), IzgaraDuzeni));
        if (duzen.isValid())
            Gr_Bolgeler->restoreLayout(duzen.toByteArray());
    }
}

void TF_Bolgeler::Db_BolgelerCellDblClick()
{
    if (!fBolgeler || fBolgeler->currentRow() < 0)
        return;
    Kolvetra::ListeIzgarasi::IsaretDegistir(fBolgeler->dataset(), QStringLiteral("gorunurluk"));
}

#include "moc_TF_Bolgeler.cpp"
