// The report definition record window, shown modally over the current definition.
// The window's content comes with its feature; this is its frame, created once at start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_Raporlar_Kayit : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Raporlar_Kayit(QWidget *owner);
};
