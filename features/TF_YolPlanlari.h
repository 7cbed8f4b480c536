// The route plan list window, opened by the "Tarifler" toggle and by the "Yol Tarifleri" tab.
// The window's content comes with its feature; this is its frame, created once at start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_YolPlanlari : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_YolPlanlari(QWidget *owner);
};
