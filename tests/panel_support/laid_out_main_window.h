// The main window with its controls and menus laid out, but none of its
// start-up run: the DSP setup shows itself on its buttons.
#ifndef TESTS_PANEL_SUPPORT_LAID_OUT_MAIN_WINDOW_H
#define TESTS_PANEL_SUPPORT_LAID_OUT_MAIN_WINDOW_H

#include "main/ravaza_control.h"

class LaidOutMainWindow : public RavazaControl {
    Q_OBJECT
public:
    void Form_Load() override { prepareWindow(); }
};

// Registers LaidOutMainWindow as the main window.
void useLaidOutMainWindow();

#endif
