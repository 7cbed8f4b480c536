// The region list window: the stored regions in a grid, opened and closed by the "Bölgeler" toggle
// of the ribbon. The window's content comes with its feature; this is its frame, created once at
// start-up.
#pragma once

#include "platform/ui/shell/ToolWindow.h"

class TF_Bolgeler : public Platform::ToolWindow
{
    Q_OBJECT
public:
    explicit TF_Bolgeler(QWidget *owner);
};
