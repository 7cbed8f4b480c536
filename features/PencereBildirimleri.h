// The names the list and record windows of points and regions use in their headers: the
// data module, its dataset links, the report link group and the data-bound widgets.
#pragma once

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace Kolvetra {
class QueryDataLink;
class RaporBaglantiGrubu;
class TD_Kolvetra_Veri;
namespace Ui {
class DbCheckBox;
class DbColorEdit;
class DbLookupComboBox;
class DbNumberEdit;
class DbSpinEdit;
class DbTextEdit;
class Grid;
class NavigatorBar;
} // namespace Ui
} // namespace Kolvetra
