// The point list window: the stored points in a grid, opened and closed by the "Noktalar" toggle of
// the ribbon. The window's content comes with its feature; this is its frame, created once at
// start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_Noktalar : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Noktalar(QWidget *owner);
};
