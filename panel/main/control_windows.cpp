#include "main/control_windows.h"

#include "main/ravaza_control.h"
#include "link/display_windows.h"
#include "settings/panel_state.h"
#include "ui/form.h"

void setLiveDisplayButtonsEnabled(bool enabled)
{
    for (const char* display : {kAnalyzerWindow, kCoefDisplayWindow}) {
        if (auto* buttons = dynamic_cast<LiveDisplayButtons*>(ui::Windows::load(display)))
            buttons->setCloseAndPrintEnabled(enabled);
    }
}

OpenAs prepareMainWindowForOpening(bool modelessAllowed)
{
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    if (Panel.DisplayMode != 0 && modelessAllowed) {
        main.hide();
        setLiveDisplayButtonsEnabled(false);
        return OpenAs::Modeless;
    }
    main.show();
    return OpenAs::Modal;
}

void showAs(ui::Form& window, OpenAs how)
{
    if (how == OpenAs::Modal)
        window.showModal();
    else
        window.show();
}

bool openControlWindow(const std::string& name, bool reload, const QString& captionSuffix, bool modelessAllowed)
{
    if (!ui::Windows::isRegistered(name))
        return false;
    // Unloaded before the main window is put aside: the unload of a window
    // opened beside a display brings the main window back and enables the
    // display's buttons, which must not undo what the opening does next.
    if (reload)
        ui::Windows::unload(name);
    const OpenAs how = prepareMainWindowForOpening(modelessAllowed);
    ui::Form* window = ui::Windows::load(name);
    if (window == nullptr)
        return false;
    if (!captionSuffix.isEmpty())
        window->setWindowTitle(window->windowTitle() + captionSuffix);
    showAs(*window, how);
    return true;
}

void restoreAfterControlWindow()
{
    if (Panel.DisplayMode == 0)
        return;
    if (RavazaControl* main = ui::Windows::findAs<RavazaControl>()) {
        if (main->isHidden()) {
            main->show();
            main->activateWindow();
            main->setFocus();
        }
    }
    setLiveDisplayButtonsEnabled(true);
}
