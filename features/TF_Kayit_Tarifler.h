// The route plan record window, shown modally over the current plan record.
// The window's content comes with its feature; this is its frame, created once at start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_Kayit_Tarifler : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Kayit_Tarifler(QWidget *owner);
};
