// The route plan record window, shown modally over the current plan record: the plan's name,
// line colour, opacity, travel mode (shown only), visibility and stop markers, and its stops
// in the grid Gr_Guzergah, each a stored point in ascending "Sıra".
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class QPushButton;

namespace Kolvetra {
class QueryDataLink;
class TD_Kolvetra_Veri;
namespace Ui {
class DbCheckBox;
class DbColorEdit;
class DbImageComboBox;
class DbNumberEdit;
class DbTextEdit;
class Grid;
class NavigatorBar;
} // namespace Ui
} // namespace Kolvetra

class TF_Kayit_Tarifler : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Kayit_Tarifler(QWidget *owner);

    // The editors read the plan table, the grid its stop list and the point table.
    void VeriBagla(Kolvetra::TD_Kolvetra_Veri *veri);

    Kolvetra::Ui::DbTextEdit *Baslik;
    Kolvetra::Ui::DbColorEdit *Renk;
    Kolvetra::Ui::DbNumberEdit *Saydamlik;
    Kolvetra::Ui::DbImageComboBox *Yurume;
    Kolvetra::Ui::DbCheckBox *Gorunurluk;
    Kolvetra::Ui::DbCheckBox *Isaretler;
    Kolvetra::Ui::Grid *Gr_Guzergah;
    Kolvetra::Ui::NavigatorBar *Gezgin;
    QPushButton *Tamam;

    Kolvetra::QueryDataLink *S_YolPlaniNokta = nullptr;

private:
    Kolvetra::QueryDataLink *S_YolPlanlari = nullptr;
    Kolvetra::QueryDataLink *S_Noktalar = nullptr;
};
