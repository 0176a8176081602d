// The main window as the other windows reach it: by name through the window
// registry, through this interface, which the main window (RavazaControl)
// implements. The stage, equalizer and signal-path windows mirror and press its
// switches here, the adaptive windows keep its Freeze captions in step, the
// displays hand the screen back, and the report and the printouts read the
// captions the operator reads there; none of them reads or presses its widgets.
// A press runs the main window's handler as the operator's click does.
#ifndef PANEL_MAIN_MAIN_WINDOW_CONTROLS_H
#define PANEL_MAIN_MAIN_WINDOW_CONTROLS_H

#include <QString>

#include <cstdint>

class MainWindowControls {
public:
    virtual ~MainWindowControls() = default;

    // The signal-path switches; index is the stage (1..4) of StageInOut and
    // StageClear and the equalizer (1..2) of EqualizerInOut, else unused.
    enum class SignalSwitch { StageInOut, EqualizerInOut, StageClear, InputHighPass, OutputHighPass, Limiter, Agc };
    virtual QString switchCaption(SignalSwitch which, int16_t index = 0) const = 0;
    virtual bool switchEnabled(SignalSwitch which, int16_t index = 0) const = 0;
    // Whether the switch's button reads "Out" (the function is out as the
    // operator sees it); false for StageClear.
    virtual bool switchReadsOut(SignalSwitch which, int16_t index = 0) const = 0;
    virtual void pressSwitch(SignalSwitch which, int16_t index = 0) = 0;

    // Captions a stage's Freeze button; its handler does not run.
    virtual void captionFreezeButton(int16_t stage, const QString& caption) = 0;
    // Checks or clears the panel headphone control entry of the View menu;
    // its handler does not run.
    virtual void checkPanelHeadphoneControl(bool checked) = 0;
    // Selects an option of the bandwidth or the stage-count buttons as a
    // click does (the option's handler runs).
    enum class OptionButtons { Bandwidth, Configuration, StageCount };
    virtual void pressOption(OptionButtons which, int index) = 0;
    // An option's caption; throws std::out_of_range for an index without one.
    virtual QString optionCaption(OptionButtons which, int index) const = 0;
    // Activates the main window and gives it the focus.
    virtual void takeFocus() = 0;
    // Back to the state without a live display (RestoreRavazaControl).
    virtual void restoreAfterLiveDisplay() = 0;

    // The level meters' height in twips and the units of their scale.
    virtual double meterHeightTwips() const = 0;
    virtual double meterScaleHeight() const = 0;

    // What the report prints of the frames: a stage's (1..8) or equalizer's
    // (1..2) frame caption, whether the frame is shown, and the type its combo
    // shows; an input's (0..3) gain label.
    virtual QString stageFrameCaption(int16_t stage) const = 0;
    virtual bool stageFrameHidden(int16_t stage) const = 0;
    virtual QString stageTypeText(int16_t stage) const = 0;
    virtual QString equalizerFrameCaption(int16_t equalizer) const = 0;
    virtual bool equalizerFrameHidden(int16_t equalizer) const = 0;
    virtual QString equalizerTypeText(int16_t equalizer) const = 0;
    virtual QString gainLabelText(int input) const = 0;
};

// The main window through its interface: loaded as ui::Windows::load does
// (nullptr while the program shuts down), or only when loaded; and for
// callers that cannot go on without it, loaded or std::runtime_error.
MainWindowControls* mainWindowControls();
MainWindowControls* loadedMainWindowControls();
MainWindowControls& requiredMainWindowControls();

#endif
