// The report definition list window "Dış Bağlantılar": the definitions in a read-only grid
// (server type by picture and name, "Tanımı"), opened and closed by the "Raporlar" toggle of
// the ribbon. Its right-click menu adds, edits and deletes definitions; adding and editing
// show the record window modally and post the record however it was closed.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

#include <functional>

class QAction;
class QMenu;

namespace Kolvetra {
class QueryDataLink;
class TD_Kolvetra_Veri;
namespace Ui {
class Grid;
}
} // namespace Kolvetra

class TF_Raporlar : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Raporlar(QWidget *owner);

    // Binds the grid to the data module's report definitions (S_Baglanti).
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    // Shows the record window "Raporlar Kayıt" modally and returns when it is closed.
    std::function<void()> KayitPenceresi;

    // "Yeni Rapor": inserts a record, shows the record window, then posts the record if it
    // is still in edit or insert state.
    void A_YeniRaporClick();
    // "Rapor Düzenle": the current record in edit state, the record window, then the post.
    void A_RaporDuzenleClick();
    // "Rapor Sil": deletes the current record at once, without asking.
    void A_RaporSilClick();

    Kolvetra::Ui::Grid *Db_Raporlar;
    QMenu *PopupMenu;
    QAction *A_YeniRapor;
    QAction *A_RaporDuzenle;
    QAction *A_RaporSil;

protected:
    // The menu key or Shift+F10 in the grid opens the menu at the current row.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MenuAc(const QPoint &globalPos);
    // Runs the record window over the record put in edit or insert state by hazirla.
    void KayitDuzenle(const std::function<void()> &hazirla);

    Kolvetra::TD_Kolvetra_Veri *fVeri = nullptr;
    Kolvetra::QueryDataLink *fBaglanti = nullptr;
};
