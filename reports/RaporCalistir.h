// Running the reports linked to points and regions: the "Raporu Aç" submenus list the
// current point's or region's links by the names of their definitions, and choosing one
// runs that definition's one-parameter query with the link's value and previews the
// prepared report. The point run and the region run are one sequence over other objects.
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportTemplate.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace Platform {
class Ribbon;
class RibbonItem;
} // namespace Platform

namespace Kolvetra {

class RaporNesneleri;
class TD_Kolvetra_Veri;
namespace Db {
class BackgroundOpening;
class Query;
} // namespace Db

class RaporCalistir : public QObject
{
    Q_OBJECT
public:
    // A link dataset with the looked-up definition name and the parameter value fields.
    struct Baglantilar
    {
        Db::Query *Links;
        QString AdAlani;
        QString DegerAlani;
    };

    // The shared report objects belong to the definition record window; pencere owns the
    // preview and the progress dialog.
    RaporCalistir(TD_Kolvetra_Veri &veri, RaporNesneleri &nesneler, QWidget *pencere);

    // Q_NoktaRapor with raportanimi and parametredegeri; Q_BolgeRapor with raporadi and
    // parametre.
    Baglantilar NoktaBaglantilari() const;
    Baglantilar BolgeBaglantilari() const;

    // The entries of a submenu: the looked-up name of every link, in the dataset's order,
    // duplicates kept, "" for a link whose definition is gone. The dataset is left on its
    // last record.
    static QStringList RaporAdlari(Db::Query &links, const QString &adAlani);

    // Runs the report of the first link whose name equals ad exactly. Returns true when the
    // prepared report was shown. Nothing of the link or the definition is written.
    bool Calistir(const QString &ad, const Baglantilar &b);

    // Ties the two submenus of the ribbon: opening "Raporu Aç" fills its list, choosing an
    // entry runs it. The point list shows no check mark; the region list marks the last
    // chosen entry.
    void SeritBagla(Platform::Ribbon *serit);
    void A_RaporuAcClick();
    void A_NoktaRaporlarClick();
    void A_BolgeRaporlarClick();
    void A_BolgeRaporClick();

    // The prepared report of the last run that got that far.
    const PreparedReport &Hazirlanan() const { return fHazirlanan; }

    // Shows the prepared report: by default a preview window with the template's preview
    // options. Tests replace it.
    std::function<void(const PreparedReport &, const ReportPreviewOptions &)> OnizlemeGoster;
    // Waits while the query runs on the external server: by default a progress dialog with
    // the rows read and an "İptal" button. Tests replace it.
    std::function<void(Db::BackgroundOpening &)> SorguBekle;

private:
    void Doldur(const char *liste, const Baglantilar &b);
    void Sec(const char *liste, const Baglantilar &b);

    TD_Kolvetra_Veri &fVeri;
    RaporNesneleri &fNesneler;
    QWidget *fPencere;
    Platform::Ribbon *fSerit = nullptr;
    PreparedReport fHazirlanan;
    // A run waits for its query with the event loop running: a second run meanwhile is
    // refused instead of reconfiguring the shared objects under the first.
    bool fCalisiyor = false;
};

} // namespace Kolvetra
