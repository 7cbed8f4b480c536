// The report definition list window, opened and closed by the "Raporlar" toggle of the ribbon.
// The window's content comes with its feature; this is its frame, created once at start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_Raporlar : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Raporlar(QWidget *owner);
};
