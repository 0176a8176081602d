// Steps the signal-path dialogs share.
#ifndef PANEL_SIGNAL_PATH_SIGNAL_PATH_SUPPORT_H
#define PANEL_SIGNAL_PATH_SIGNAL_PATH_SUPPORT_H

#include <QColor>

class QLabel;
class QWidget;
class MainWindowControls;

namespace signalpath {

// Whether the spectrum analyzer or the coefficient display is shown; asked
// without loading either.
bool liveDisplayShown();

// A dialog's load centres it on the screen unless a live display is shown
// (it then keeps its design position, beside the display).
void centreUnlessDisplayShown(QWidget& dialog);

// The main window whose buttons the dialogs read and press; nullptr only
// while the program shuts down.
MainWindowControls* mainWindow();

// A label's text colour.
void setTextColour(QLabel& label, const QColor& colour);
// The system's colour for window text.
QColor windowTextColour();

} // namespace signalpath

#endif
