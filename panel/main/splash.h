// The splash window. Its load is the program's start: it shows who and what
// is starting, then loads and shows the main window, whose load closes it.
#ifndef PANEL_MAIN_SPLASH_H
#define PANEL_MAIN_SPLASH_H

#include "ui/form.h"

class QLabel;

class VELQStart : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "VELQStart";

    VELQStart();

    void Form_Load() override;

    QLabel* VersionLabel = nullptr;
    QLabel* RevDateLabel = nullptr;
    QLabel* LegalNoticeLabel = nullptr;
    QLabel* MakerLabel = nullptr;
    QLabel* Label1 = nullptr;
};

// Makes the main window's windows (this folder's) known to the window
// registry; program/window_registration.h registers every folder's.
void registerPanelWindows();

#endif
