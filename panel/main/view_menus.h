// The main window's choice of live display (the View menu and the two display
// buttons), the hand-over of the input levels to the unit's front panel, and
// the input level sliders with their "0" buttons and dB readouts.
//
// At most one live display is shown: the coefficient display or the spectrum
// analyzer. Choosing one sets DisplayMode, which tells the poll step what to
// ask the unit for. The display windows are reached by name through the window
// registry; while one is not registered the choice still sets the modes and
// settings, and shows nothing.
#ifndef PANEL_MAIN_VIEW_MENUS_H
#define PANEL_MAIN_VIEW_MENUS_H

#include <QString>

#include <cstdint>

class RavazaControl;

// What the main window sets on the spectrum analyzer (SpecDisp) before it
// shows it; the analyzer window implements it.
class AnalyzerViewControls {
public:
    virtual ~AnalyzerViewControls() = default;
    // The caption of AveragerModeButton.
    virtual void setAveragerModeCaption(const QString& caption) = 0;
    // Whether the HideControls check box is set.
    virtual bool hideControlsChecked() const = 0;
    // Shows or hides NumAveragesScroll, ControlLabel(6) and NumAveragesDisplay.
    virtual void setAveragesControlsVisible(bool visible) = 0;
    // Selects an entry of YellowSignalSelectControl or BlueSignalSelectControl;
    // the list's click handler runs as for a selection by the operator.
    virtual void selectYellowSignal(int16_t index) = 0;
    virtual void selectBlueSignal(int16_t index) = 0;
};

// Connects the View menu, Command1, Command2, PanelEnableCom, the level
// sliders and the ZeroLevel buttons to their handlers (members of
// RavazaControl, defined in view_menus.cpp).
void connectViewMenus(RavazaControl& main);

// The readout of a level code: "+0.5dB", "0dB", "-48.0dB".
QString levelReadout(int level);

#endif
