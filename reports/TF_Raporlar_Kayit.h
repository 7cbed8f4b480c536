// The report definition record window, shown modally over the current definition.
// The window's content comes with its feature; this is its frame, created once at start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

#include <QCoreApplication>

namespace Kolvetra {
class RaporNesneleri;
}

class TF_Raporlar_Kayit : public Platform::ToolWindow
{
    Q_OBJECT
public:
    // exeDir is the executable's folder, which holds the report work folder.
    explicit TF_Raporlar_Kayit(QWidget *owner,
                               const QString &exeDir = QCoreApplication::applicationDirPath());

    // The report objects shared by the design step and the report runs.
    Kolvetra::RaporNesneleri *const Nesneler;
};
