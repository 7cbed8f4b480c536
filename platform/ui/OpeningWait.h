// The wait while a database connection or query is opened in the background: the event
// loop keeps running (the windows are drawn), and when the work lasts a progress dialog
// comes up with what is being done and an "İptal" button that cancels it.
#pragma once

#include <QString>

class QWidget;

namespace Kolvetra::Db {
class BackgroundOpening;
}

namespace Kolvetra::Ui {

// Returns once the opening has finished or was cancelled. text is the dialog's label; rows
// read so far are added to it as they come.
void waitForOpening(Db::BackgroundOpening &opening, const QString &text, QWidget *parent);

} // namespace Kolvetra::Ui
