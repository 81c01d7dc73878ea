#pragma once

#include <QSize>

struct FrmMainUi;

// Re-arranges the main window's controls for a client area of this size (the central
// widget's): the top strip spans the window, the two panes fill the middle, the bottom strip
// sits on the bottom edge. Computed in twips, as the design is measured.
void arrangeControls(FrmMainUi &ui, QSize clientSize);
