// The group "Rapor Bağlantıları" of the point and region record windows: the record's
// report links in a grid with a row indicator, a navigator that only inserts, deletes,
// edits, posts and cancels, and under it the editors of the current link.
#pragma once

#include <QGroupBox>

namespace Kolvetra {
class QueryDataLink;
namespace Db {
class Query;
}
namespace Ui {
class DbLookupComboBox;
class DbTextEdit;
class Grid;
class NavigatorBar;
} // namespace Ui

class RaporBaglantiGrubu : public QGroupBox
{
    Q_OBJECT
public:
    // izgaraAdi: the object name of the grid (Db_NoktaRapor, Db_BolgeRapor).
    explicit RaporBaglantiGrubu(const QString &izgaraAdi, QWidget *parent = nullptr);

    // Binds the grid and editors to the link rows (the parameter value in parametreAlani),
    // with the report definitions as the list of "Rapor Adı".
    void VeriBagla(Db::Query *baglantilar, Db::Query *tanimlar, const QString &parametreAlani);
    // The link rows as bound (nullptr before VeriBagla).
    QueryDataLink *Baglantilar() const { return fBaglantilar; }

    // The widgets in the order the keyboard reaches them.
    QList<QWidget *> TabSirasi() const;

    Ui::Grid *Izgara;
    Ui::NavigatorBar *Gezgin;
    Ui::DbLookupComboBox *RaporAdi;
    Ui::DbTextEdit *ParametreDegeri;

private:
    QueryDataLink *fBaglantilar = nullptr;
    QueryDataLink *fTanimlar = nullptr;
};

} // namespace Kolvetra
