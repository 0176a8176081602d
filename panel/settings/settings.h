// The settings model: every setting of the unit and of the panel, held in one
// process-wide object, Settings, for the whole run.
//
// Names, element types and index ranges are those the windows, the setup
// files, the clamps and the link use: Integer is int16_t, Long int32_t,
// Single float, Text QString. Tables take their indexes as written - stage
// 1..4, equalizer 1..2, coefficient slot 1..10 (slots 9 and 10 are equalizers
// 1 and 2), parametric substage 0..3, graphic band 0..19, list entry 1..16,
// curve point 0..512 or 0..128 - and an index outside them throws
// core::SubscriptError:
//
//   Settings.StageFilterType(stage) = 2;
//   Settings.HiResCurve(stage, point) = -6.0f;
//
// At program start everything is zero or empty. InitSettings gives the factory
// defaults before any file is read; settings it does not give keep their value
// until a file or the clamps (settings/clamp.h) set them. Ranges are enforced
// only by the two clamp procedures and by the windows' controls, never by the
// variables themselves.
//
// Flags are on when non-zero; the stage In/Out and Freeze buttons store -1,
// the factory defaults and the setup-file clamp store 1.
#ifndef PANEL_SETTINGS_SETTINGS_H
#define PANEL_SETTINGS_SETTINGS_H

#include "core/process_state.h"
#include "core/tables.h"

#include <QString>

#include <cstdint>

template <int Low, int High>
using IntegerTable = core::Table<int16_t, Low, High>;
template <int Low, int High>
using SingleTable = core::Table<float, Low, High>;
template <int Low1, int High1, int Low2, int High2>
using IntegerTable2 = core::Table2<int16_t, Low1, High1, Low2, High2>;
template <int Low1, int High1, int Low2, int High2>
using SingleTable2 = core::Table2<float, Low1, High1, Low2, High2>;

// Per filter stage 1..4, per equalizer 1..2, per coefficient slot 1..10.
using PerStage = IntegerTable<1, 4>;
using SinglePerStage = SingleTable<1, 4>;
using PerEqualizer = IntegerTable<1, 2>;
using PerSlot = IntegerTable<1, 10>;
using SinglePerSlot = SingleTable<1, 10>;

struct SettingsModel {
    // Serial link and modem. The panel connects only over the local port; the
    // modem items exist because the setup file carries them.
    int16_t LocalPortIndex = 0;  // COM port 1..9 of the direct link
    int16_t LocalBaudIndex = 0;  // 0 9600, 1 14400, 2 19200, 3 38400
    int16_t ModemPortIndex = 0;  // port 1..9 carried in the setup file's port word
    int16_t ModemBaudIndex = 0;  // baud code carried in the setup file's baud word
    int16_t RemoteMode = 0;      // always 0; written into the setup file's port word
    QString ModemPhoneNumber;    // at most 50 characters, trimmed (setModemPhoneNumber)
    QString ModemInit;           // at most 200 characters, trimmed (setModemInit)

    // DSP setup.
    int16_t DspStageCount = 0;         // filter stages per channel, 1..4 (the equalizer not counted)
    int16_t ChannelConfiguration = 0;  // 0 Mono, 1 Stereo Linked, 2 Stereo Independent
    int16_t BandwidthIndex = 0;        // 0..5: 3.2, 5.4, 6.5, 8, 11, 16 kHz
    int16_t ProcessorIn = 0;           // flag; 0 = bypassed
    float SampleFrequency = 0;         // Hz, derived from BandwidthIndex by the DSP setup
    int16_t MaxFrequency = 0;          // highest frequency a slider offers, Hz, derived by the DSP setup
    PerStage StageMaxTaps;             // filter length available to a non-adaptive stage, derived
    PerStage StageMaxFilterSize;       // largest adaptive filter size in taps, derived
    PerStage StageMaxDelay;            // largest prediction span or delay in samples minus 1, derived

    // Stage and equalizer assignment.
    PerStage StageFilterType;    // filter type code 0..16
    PerStage StageFilterIn;      // flag; 0 = bypassed
    PerStage StageFreeze;        // non-zero while the adaptive filter adapts, 0 while frozen
    PerStage StageClearRequest;  // -1 requests a restart of the adaptive filter; not stored in files
    int16_t AdaptEnabled = 0;    // flag: adaptation of all adaptive filters enabled
    PerEqualizer EqualizerType;  // equalizer type code 0..3
    PerEqualizer EqualizerIn;    // 1 in, 0 bypassed
    PerStage StageResultNode;    // signal node carrying the stage's result; not stored in files

    // Adaptive filters (types 0 "2CH Adaptive" and 1 "1CH Adaptive").
    PerStage OneChFilterSize;      // taps, from 120 up in steps of 16
    PerStage OneChAdaptRate;       // 1..2047
    PerStage OneChPredictionSpan;  // samples minus 1
    PerStage OneChAdaptMode;       // 0 Fixed, 1 Auto
    PerStage OneChOutput;          // 1 Predict, 0 Residue
    PerStage OneChAdaptCondition;  // 0 Always, 1 If Input>Threshold, 2 If Input<Threshold,
                                   // 3 If Residue>Threshold, 4 If Residue<Threshold
    PerStage OneChThreshold;       // dB, -50..-1
    PerStage TwoChFilterSize;      // taps, rules as OneChFilterSize
    PerStage TwoChAdaptRate;       // 1..2047
    PerStage TwoChDelay;           // samples minus 1
    PerStage TwoChAdaptMode;       // 0 Fixed, 1 Auto
    PerStage TwoChOutput;          // 1 Filter, 0 Residue
    PerStage TwoChDelayChannel;    // 0 Input, 1 Reference
    PerStage TwoChAdaptCondition;  // the 1-channel codes plus 5 If Reference>Threshold, 6 If Reference<Threshold
    PerStage TwoChThreshold;       // dB, -50..-1
    PerStage TwoChReference;       // 0 Ref1, 1 Ref2, 2 Ref3, 3 Right

    // Classic stage filters.
    PerStage LowpassCutoff, LowpassSlope, LowpassAttenuation;   // Hz, slope parameter N, dB
    PerStage HighpassCutoff, HighpassSlope, HighpassAttenuation;
    PerStage BandpassUpperCutoff, BandpassLowerCutoff, BandpassSlope, BandpassAttenuation;
    PerStage BandstopUpperCutoff, BandstopLowerCutoff, BandstopSlope, BandstopAttenuation;
    PerStage CombDelay;      // delay D in samples (fundamental = sample frequency / D); comb and inverse comb
    PerStage CombLimit;      // upper frequency limit, Hz
    PerStage CombDepth;      // notch depth or attenuation, dB
    PerStage CombHarmonics;  // 0 All, 1 Odd, 2 Even
    PerStage NotchFrequency, NotchWidth, NotchDepth;          // Hz, width parameter W, dB
    PerStage SlotFrequency, SlotWidth, SlotAttenuation;       // Hz, width parameter W, dB

    // Multiple notch and multiple slot: 16 entries per stage; frequency 0 = entry off.
    IntegerTable2<1, 4, 1, 16> MultiNotchFrequency, MultiNotchWidth;
    IntegerTable2<1, 4, 1, 16> MultiSlotFrequency, MultiSlotWidth;

    // Spectral inverse filter.
    PerStage SifLowerLimit;             // analyzer bin 0..449
    PerStage SifUpperLimit;             // analyzer bin 0..459, at least lower limit + 10
    PerStage SifRange;                  // dB, 10..50
    PerStage SifGain;                   // dB, 0..40
    PerStage SifOutputShape;            // 0 Flat, 1 Pink, 2 Voice
    PerStage SifMode;                   // 1 Attack Noise, 0 Equalize Voice
    SingleTable2<1, 4, 0, 512> SifShape;  // built filter shape, dB per point, peak 0 dB
    PerStage SifAveragesExp;            // analyzer averaging exponent 0..7, kept per stage
    PerStage SifYellowTraceGain;        // yellow trace gain in dB kept per stage

    // Curve-drawn and graphic filters (points 0..459 used of 0..512).
    SingleTable2<1, 4, 0, 512> HiResCurve;      // dB per point, 0..-60; 9999 marks a point not yet drawn
    IntegerTable2<1, 4, 0, 19> TwentyBandGain;  // attenuation of each band, dB 0..40 (gain = minus the value)

    // Tri-parametric filter.
    SingleTable2<1, 4, 0, 3> TriParCenter;       // fraction of the sample frequency, 0..0.45
    SingleTable2<1, 4, 0, 3> TriParWidth;        // width ratio 0.29..6
    IntegerTable2<1, 4, 0, 3> TriParBoost;       // whole dB, -60..16
    IntegerTable2<1, 4, 0, 3> TriParSubstageIn;  // flag
    PerStage TriParInputAtten;                   // scroll value 72..192, 192 = 0 dB

    // Compressor/expander filter.
    PerStage LceCompThreshold;     // dB, 0..-90
    PerStage LceLimitThreshold;    // dB, 0..-90
    SinglePerStage LceCompRatio;   // 1.0..100.0
    SinglePerStage LceExpRatio;    // 1.0..100.0
    PerStage LceAttack;            // 1..250
    PerStage LceRelease;           // 50..2000

    // Equalizers. Slot-indexed tables keep the equalizers in rows 9 and 10;
    // rows 1..8 are filled from the stage tables by the stage computation.
    IntegerTable2<1, 10, 0, 19> GraphicGains;          // attenuation per band, dB 0..40
    SingleTable2<1, 2, 0, 128> SpectralGraphicCurve;  // per equalizer, dB per point (0..114 used), 0..-60; 9999 not drawn
    SingleTable2<1, 10, 0, 3> DualParCenter;           // fraction of the sample frequency, 0..0.45
    SingleTable2<1, 10, 0, 3> DualParWidth;            // width ratio 0.29..6
    IntegerTable2<1, 10, 0, 3> DualParBoost;           // whole dB, -60..16
    IntegerTable2<1, 10, 0, 3> DualParSubstageIn;      // flag
    PerSlot DualParInputAtten;                         // scroll value 72..192, 192 = 0 dB
    PerSlot LceEqCompThreshold;                        // dB, 0..-90
    PerSlot LceEqLimitThreshold;                       // dB, 0..-90
    SinglePerSlot LceEqCompRatio;                      // 1.0..100.0
    SinglePerSlot LceEqExpRatio;                       // 1.0..100.0
    PerSlot LceEqAttack;                               // 1..250
    PerSlot LceEqRelease;                              // 50..2000

    // Signal path.
    int16_t InputHpfIn = 0;             // flag
    int16_t InputHpfCutoff = 0;         // Hz, 100..500 in steps of 10
    int16_t OutputHpfIn = 0;            // flag
    int16_t OutputHpfCutoff = 0;        // Hz, 100..500 in steps of 10
    int16_t LimiterIn = 0;              // flag
    int16_t LimiterLink = 0;            // 1 channels linked, 0 independent
    int16_t LimiterThresholdIndex = 0;  // 0 -6 dB, 1 -9 dB, 2 -12 dB, 3 -15 dB
    int16_t LimiterReleaseIndex = 0;    // 0 0.125 s, 1 0.250 s, 2 0.500 s, 3 1.0 s
    int16_t AgcIn = 0;                  // flag
    int16_t AgcLink = 0;                // 1 channels linked, 0 independent
    int16_t AgcReleaseIndex = 0;        // 0 400 ms, 1 200 ms, 2 100 ms, 3 50 ms
    int16_t AgcMaxGainIndex = 0;        // 0..6 = 5..35 dB in steps of 5 dB
    SingleTable<1, 4> PathDelayMs;      // stored form of the input path delays, ms
    core::Table<int32_t, 1, 4> PathDelaySamples;  // form sent to the unit, samples; from PathDelayMs (DSP setup, path-delay dialog)
    int16_t HeadphoneLeftSource = 0;    // list index minus 4
    int16_t HeadphoneRightSource = 0;   // coded as the left
    int16_t HeadphoneVolume = 0;        // code 96..255, dB = (code - 192) / 2
    int16_t HeadphoneBalance = 0;       // -60..60, 0 = centre
    int16_t HeadphoneListenTo = 0;      // 0 Both, 1 Left Only, 2 Right Only
    int16_t HeadphoneMute = 0;          // flag; panel state that no file stores

    // Level controls and front-panel hand-over.
    PerStage InputLevel;                    // inputs 1..4, code 0..255, 192 = 0 dB
    int16_t PanelLevelControlsEnabled = 0;  // flag: the unit's front panel sets the input levels
    int16_t PanelHeadphoneEnabled = 0;      // flag: headphone settings handed to the front panel
    int16_t PanelHeadphoneEnabled2 = 0;     // second copy kept by the headphone dialog

    // Analyzer and display.
    int16_t NumAveragesExp = 0;      // 2 to the n averages, 0..15
    int16_t AveragerMode = 0;        // 0 No Average, 1 Exponential, 4 Peak Hold
    int16_t AnalyzerRunFlag = 0;     // 1 running, 0 frozen; not stored in files
    int16_t AveragerClear = 0;       // request to restart the averager; not stored in files
    int16_t TraceSelect = 0;         // 0 Blue, 1 Yellow, 2 Both
    int16_t BlueSignalSelect = 0;    // list index of the blue trace's signal
    int16_t YellowSignalSelect = 0;  // list index of the yellow trace's signal
    int16_t BlueTraceGain = 0;       // dB, 0..40
    int16_t YellowTraceGain = 0;     // dB, 0..40
    int16_t BlueSignalTap = 0;       // tap codes derived from the signal choices; not stored in files
    int16_t YellowSignalTap = 0;

    // Setup identity.
    QString SetupDescriptionText;  // may hold line breaks
    QString SetupFileName;         // full path of the current setup file
    int16_t SettingsLoading = 0;   // True (-1) while start-up or File > New loads settings

    // Curve-window geometry that InitSettings fills (not settings; no file stores them).
    IntegerTable<0, 512> SIFPointX;       // x of spectral inverse point i
    IntegerTable<0, 114> EdgePointX;      // x of spectral graphic point i
    IntegerTable<0, 459> HiResPointX;     // x of Hi-Res point i
    IntegerTable<0, 512> SIFShapeY;       // graph y of the spectral inverse shape
    IntegerTable<0, 512> SIFSpectrumY;    // graph y of the measured spectrum
    IntegerTable<0, 512> SIFShapeTraceY;  // graph y of the shape as shown
    int16_t SIFDisplayCountdown = 0;
};

// The one settings model of the process.
inline SettingsModel Settings;
inline const core::ResetRegistration SettingsReset{"Settings", [] { Settings = SettingsModel{}; }};

inline constexpr int kModemPhoneNumberMaxLength = 50;
inline constexpr int kModemInitMaxLength = 200;

// Whoever sets a modem text (the factory defaults, the setup-file reader)
// passes it through these: trimmed of leading and trailing blanks, then cut to
// its maximum length.
void setModemPhoneNumber(const QString& text);
void setModemInit(const QString& text);

// The factory defaults, in their fixed order (a later step overwrites an
// earlier one). Run once by the main window's load, before the working
// settings are read. A failing step shows the standard error box titled
// "InitSettings_Err"; No goes on with the next assignment.
void InitSettings();

// Puts the settings model, the panel state and the link state back to what
// they are when the program starts: every number zero, every text empty. For
// tests, which then run InitSettings to start from the factory defaults.
void resetToProgramStart();

#endif
