// Small layout steps the panel's fixed-size windows share.
#ifndef PANEL_UI_DIALOG_FRAME_H
#define PANEL_UI_DIALOG_FRAME_H

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace dialogframe {

// A fixed client area of the given size in twips.
void setClientTwips(QWidget& window, int width, int height);
// Centres the window on the primary screen (within the screen's own area,
// which need not begin at the origin).
void centreOnScreen(QWidget& window);

// A named control placed in twips inside parent; a label shows its text as
// plain text (file names and file contents pass through labels).
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height);
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height);

} // namespace dialogframe

#endif
