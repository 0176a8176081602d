// The main window's DSP setup controls, its filter and equalizer type
// choosers and the opening of a stage's or equalizer's control window.
//
// Bandwidth and channel configuration take effect at once: the DSP setup runs
// again (without the fit) and resends every setting, except for the step from
// Stereo Linked to Stereo Independent, which keeps every stage and only
// relabels, rebuilds and sends what changed. A new stage count only relabels
// and is sent by the poll step. The three groups of option buttons act only
// while DspSetup.DspButtonsArmed, so that code can select them.
//
// A new filter type (from the combo or the chooser, also the type the stage
// already has) resets the stage's curve or list of that type, requests a
// restart of its adaptive filter and marks the stages changed; a new
// equalizer type flattens that equalizer's Spectral Graphic curve. The combos
// act only while enabled: the rebuild disables them while it selects their
// entries, and only the operator's choice (or the chooser) runs their
// handlers.
#ifndef PANEL_MAIN_DSP_CONTROLS_H
#define PANEL_MAIN_DSP_CONTROLS_H

#include <QString>

#include <cstdint>

class RavazaControl;

// The stage count cut to what the configuration and bandwidth allow, the
// stage buttons set to it, then the DSP setup without the fit.
void ApplyDspConfiguration(RavazaControl& main);

// Caption suffixes of the control windows: " (Filter  2)", " (Right Filter  1)",
// " (Left/Right Equalizer)" ...
QString filterCaptionSuffix(int16_t stage, int16_t channelConfiguration);
QString equalizerCaptionSuffix(int16_t equalizer, int16_t channelConfiguration);

// Opens the control window of a filter type (0..16; any other code opens
// nothing) or of an equalizer type (3 and any code outside 0..2: the
// compressor/expander window) with the suffix appended to its caption; modal,
// or modeless beside a live display. The spectral inverse filter window always
// opens modal with the main window shown. Returns when the window is shown
// (modeless) or closed (modal).
void ShowFilterControl(int16_t filterType, const QString& captionSuffix);
void ShowEqualizerControl(int16_t equalizerType, const QString& captionSuffix);

// Connects the DSP setup buttons, the Settings menu's DSP Settings, the
// stages' and equalizers' Select and Control buttons and their type combos to
// their handlers (members of RavazaControl, defined in dsp_controls.cpp); the
// main window calls it once, when its controls exist.
void connectDspControls(RavazaControl& main);

#endif
