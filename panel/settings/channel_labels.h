// Names and visibility of the per-stage controls follow the channel
// configuration and the stage count: the main window's filter and equalizer
// frames and meter labels, and the coefficient display's filter options.
#ifndef PANEL_SETTINGS_CHANNEL_LABELS_H
#define PANEL_SETTINGS_CHANNEL_LABELS_H

namespace ui {
class OptionGroup;
}

// What the labelling needs of the coefficient display window (CoefDisp); the
// display window implements it. Option i of FilterSelectControl (0..7) stands
// for stage i + 1.
class CoefDisplayLabelling {
public:
    virtual ~CoefDisplayLabelling() = default;
    // The hidden "Display Init" button: selects option 0 and rebuilds.
    virtual void pressDisplayInit() = 0;
    virtual ui::OptionGroup& FilterSelectControl() = 0;
    // Redraws the display at once.
    virtual void repaintDisplay() = 0;
};

// What the labelling needs of the spectrum analyzer window (SpecDisp).
class AnalyzerLabelling {
public:
    virtual ~AnalyzerLabelling() = default;
    // The hidden marker-init button: re-initialises the signal lists and the
    // averager for the present configuration and stage count.
    virtual void pressMarkerInitButton() = 0;
};

inline constexpr char kCoefDisplayWindow[] = "CoefDisp";
inline constexpr char kAnalyzerWindow[] = "SpecDisp";

// The display windows, loaded hidden when they are not loaded; nullptr while
// no such window is registered.
CoefDisplayLabelling* coefDisplayForLabelling();
AnalyzerLabelling* analyzerForLabelling();

// Relabels the main window's frames and meter labels and the coefficient
// display's options for the present ChannelConfiguration and DspStageCount,
// after re-initialising both displays.
void LabelChannelControls();

// Makes the coefficient display show stage CurrentStage (a stage window has
// just become active); nothing when it shows that stage already.
void ShowStageInCoefDisplay();

#endif
