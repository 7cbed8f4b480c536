// The region record window, shown modally over the current region record.
// The window's content comes with its feature; this is its frame, created once at start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_Kayit_Bolgeler : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Kayit_Bolgeler(QWidget *owner);
};
