// Small layout steps the panel's fixed-size windows share. Their controls are
// built with ui::make (ui/make_control.h).
#ifndef PANEL_UI_DIALOG_FRAME_H
#define PANEL_UI_DIALOG_FRAME_H

#include <QSize>

class QWidget;

namespace dialogframe {

// A fixed client area of the given size in twips.
void setClientTwips(QWidget& window, int width, int height);
// Centres the window on the primary screen (within the screen's own area,
// which need not begin at the origin).
void centreOnScreen(QWidget& window);
// The same for a window of this outer size, frame included.
void centreOnScreen(QWidget& window, QSize outer);

} // namespace dialogframe

#endif
