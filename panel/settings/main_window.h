// The main window as the settings reach it: by name through the window
// registry, through the one thing they tell it. While it is not loaded there
// is nothing to tell: it reads the settings itself when it loads.
#ifndef PANEL_SETTINGS_MAIN_WINDOW_H
#define PANEL_SETTINGS_MAIN_WINDOW_H

#include <QString>

inline constexpr char kMainWindowName[] = "RavazaControl";

// The main window names the setup file last read in its caption.
class MainCaptionDisplay {
public:
    virtual ~MainCaptionDisplay() = default;
    virtual void showMainCaption(const QString& caption) = 0;
};

#endif
