/*
 * Helpers the signal-path dialogs share: they check whether a live display is visible, centre a
 * dialog only when none is, reach the main window's controls, and recolour label text through the
 * palette.
 */
#include "signal_path/signal_path_support.h"

#include "link/display_windows.h"
#include "main/main_window_controls.h"
#include "ui/dialog_frame.h"
#include "ui/form.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace signalpath {

bool liveDisplayShown()
{
    for (const char* name : {kAnalyzerWindow, kCoefDisplayWindow}) {
        // A display that is not loaded counts as not shown.
        const ui::Form* display = ui::Windows::find(name);
        if (display != nullptr && display->isVisible())
            return true;
    }
    return false;
}

void centreUnlessDisplayShown(QWidget& dialog)
{
    if (!liveDisplayShown())
        dialogframe::centreOnScreen(dialog);
}

MainWindowControls* mainWindow()
{
    return mainWindowControls();
}

void setTextColour(QLabel& label, const QColor& colour)
{
    // Only the WindowText role changes; the label's other palette colours stay as they were.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

QColor windowTextColour()
{
    // Reads the application palette, not a label's, so passing it to setTextColour undoes an
    // earlier recolouring.
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace signalpath
