// Opening a control window or a signal-path dialog from the main window.
//
// With no live display shown (DisplayMode 0) the window opens modal over the
// main window, and the opening handler waits until it closes. While the
// coefficient display or the spectrum analyzer is shown, the main window steps
// aside (hidden) and the window opens modeless next to the display; the
// display's "Close" and "Print" buttons stay disabled meanwhile, so the
// display cannot go away under a window that was opened beside it. The
// window's own unload gives both back (restoreAfterControlWindow).
//
// The windows are reached by name through the window registry. A window that
// no module has registered yet is not opened, and then nothing at all changes
// (the main window stays as it is).
#ifndef PANEL_MAIN_CONTROL_WINDOWS_H
#define PANEL_MAIN_CONTROL_WINDOWS_H

#include <QString>

#include <string>

namespace ui {
class Form;
}

// What the opening needs of the two live display windows (CoefDisp, SpecDisp);
// each display window implements it.
class LiveDisplayButtons {
public:
    virtual ~LiveDisplayButtons() = default;
    // Enables or disables the display's "Close" and "Print" buttons.
    virtual void setCloseAndPrintEnabled(bool enabled) = 0;
};

// Enables or disables "Close" and "Print" of both live displays. A display
// that is not loaded is loaded hidden; one that is not registered is passed
// over.
void setLiveDisplayButtonsEnabled(bool enabled);

enum class OpenAs { Modal, Modeless };

// The display state decides how a window opens: with a live display shown and
// modeless allowed, the main window is hidden and both displays' Close and
// Print are disabled (modeless); otherwise the main window is shown (modal).
OpenAs prepareMainWindowForOpening(bool modelessAllowed);

// Shows a loaded window as decided; a modal show returns when it closes.
void showAs(ui::Form& window, OpenAs how);

// Opens the named window: loaded afresh when `reload` (unloaded first, so its
// load runs again), else as it stands (loaded hidden when it is not loaded);
// `captionSuffix` appended to its caption after its load; shown modal or
// modeless as the display state says, or always modal when modeless is not
// allowed. Returns false, changing nothing, when no such window is registered.
bool openControlWindow(const std::string& name, bool reload, const QString& captionSuffix, bool modelessAllowed);

// What the unload of a control window or signal-path dialog does for the main
// window: while a live display is shown (DisplayMode not 0), the main window
// comes back (with the focus) if it is hidden, and both displays' Close and
// Print are enabled again.
void restoreAfterControlWindow();

#endif
