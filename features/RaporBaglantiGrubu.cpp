// The report link group: the grid shows the definition's name for raporid and the
// parameter value, both read-only there; the rows are edited with the navigator and the
// two editors below it.
#include "features/RaporBaglantiGrubu.h"

#include "features/FormSatiri.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbTextEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigatorBar.h"
#include "store/QueryDataLink.h"

#include <QAction>
#include <QTableView>
#include <QVBoxLayout>

namespace Kolvetra {

// Builds the widgets only; the grid, navigator and editors show no rows until VeriBagla binds
// them.
RaporBaglantiGrubu::RaporBaglantiGrubu(const QString &izgaraAdi, QWidget *parent)
    : QGroupBox(QStringLiteral("Rapor Bağlantıları"), parent)
    , Izgara(new Ui::Grid)
    , Gezgin(new Ui::NavigatorBar)
    , RaporAdi(new Ui::DbLookupComboBox)
    , ParametreDegeri(new Ui::DbTextEdit)
{
    // The group's title doubles as the accessible name of the group, the grid and its view.
    setAccessibleName(title());
    auto *rapor = new QVBoxLayout(this);
    Izgara->setObjectName(izgaraAdi);
    Izgara->setAccessibleName(title());
    Izgara->view()->setAccessibleName(title());
    Izgara->setRowHeight(32);
    Izgara->setStretchColumns(true);
    Izgara->setRowIndicatorVisible(true);
    Izgara->setEmptyText(
        QStringLiteral("Gösterilecek Data Yok Eklemek İçin (CTRL + F1) 'e basınız"));
    rapor->addWidget(Izgara, 1);
    // The empty grid's text promises Ctrl+F1 for a new link.
    auto *yeniBaglanti = new QAction(QStringLiteral("Yeni Rapor Bağlantısı"), Izgara);
    yeniBaglanti->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    // Limited to the grid and its children, so Ctrl+F1 inserts only while focus is inside this
    // grid.
    yeniBaglanti->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Izgara->addAction(yeniBaglanti);
    connect(yeniBaglanti, &QAction::triggered, this, [this] {
        // Before VeriBagla there are no link rows, so the shortcut does nothing.
        if (fBaglantilar)
            fBaglantilar->insert();
    });
    Gezgin->setAccessibleName(QStringLiteral("Rapor Bağlantısı Gezgini"));
    Gezgin->setButtons(Ui::NavigatorBar::Insert | Ui::NavigatorBar::Delete | Ui::NavigatorBar::Edit
                       | Ui::NavigatorBar::Post | Ui::NavigatorBar::Cancel);
    // The navigator is tied to the grid here and, in VeriBagla, to the same data link.
    Gezgin->setGrid(Izgara);
    rapor->addWidget(Gezgin);
    auto *form = new QFormLayout;
    FormSatiri(form, QStringLiteral("Rapor Adı"), RaporAdi);
    FormSatiri(form, QStringLiteral("Rapor Parametre Değeri"), ParametreDegeri);
    rapor->addLayout(form);
}

void RaporBaglantiGrubu::VeriBagla(Db::Query *baglantilar, Db::Query *tanimlar,
                                   const QString &parametreAlani)
{
    // Rebinding replaces both links; they are children of this group, so without the deletes each
    // call would leave the old ones alive until the group goes. On the first call both are null
    // and the deletes do nothing.
    delete fBaglantilar;
    delete fTanimlar;
    fBaglantilar = new QueryDataLink(baglantilar, this);
    fTanimlar = new QueryDataLink(tanimlar, this);
    // The raporid column shows the tanimi of the definition whose id equals it, e.g. raporid 3
    // shows definition 3's name; both columns are read-only, so changes go through the editors
    // below.
    Ui::GridColumn ad(QStringLiteral("raporid"), QStringLiteral("Rapor Adı"), 200,
                      Ui::GridColumn::Kind::Lookup);
    ad.lookupSource = fTanimlar;
    ad.lookupKeyField = QStringLiteral("id");
    ad.lookupTextField = QStringLiteral("tanimi");
    ad.readOnly = true;
    Ui::GridColumn deger(parametreAlani, QStringLiteral("Parametre Değeri"), 200);
    deger.readOnly = true;
    Izgara->setColumns({ad, deger});
    Izgara->setDataLink(fBaglantilar);
    Gezgin->setDataLink(fBaglantilar);
    RaporAdi->setListSource(fTanimlar, QStringLiteral("id"), QStringLiteral("tanimi"));
    // The combo lists the definitions by tanimi and writes the chosen id into raporid of the
    // current link row.
    RaporAdi->bind(fBaglantilar, QStringLiteral("raporid"));
    ParametreDegeri->bind(fBaglantilar, parametreAlani);
}

QList<QWidget *> RaporBaglantiGrubu::TabSirasi() const
{
    return {Izgara, Gezgin, RaporAdi, ParametreDegeri};
}

} // namespace Kolvetra

#include "moc_RaporBaglantiGrubu.cpp"
