// Which filter stages must be recomputed before the unit is brought up to
// date, their recomputation, the stereo-linked copies, the routing of the
// channel outputs and the analyzer traces, and the taps of the four filter
// types the unit does not synthesize itself (Multiple Notch, Multiple Slot,
// Spectral Inverse, Hi-Res Graphic), designed on the PC into 1024 taps.
//
// Nothing here sends anything: the update run calls SynthesizeChangedStages
// first, then sends what differs from its last-sent copies and downloads the
// slots whose StageUsesPcSynthesis is set.
#ifndef PANEL_SETTINGS_SYNTHESIS_H
#define PANEL_SETTINGS_SYNTHESIS_H

#include "core/process_state.h"
#include "settings/settings.h"

#include <cstdint>

struct SynthesisModel {
    // Per stage 1..4.
    PerStage StageChanged;           // True (-1): changed since the stage was last computed
    PerStage SynthesizedFilterType;  // type the stage had when last computed; 9999 after a shadow reset
    PerStage StageBuilt;             // non-zero: compute the stage's PC taps at its next computation
    PerEqualizer EqualizerChanged;   // -1: the equalizer's slot must be rebuilt
    int16_t PrevAdaptEnabled = 0;    // AdaptEnabled as the previous run saw it
    IntegerTable<1, 4> PrevStageFreeze;  // per slot: DevStageFreeze as the previous run saw it
    // Per slot 1..4: -1 when the slot's adaptation command must be sent again
    // (adaptation switched on or off, or the slot's freeze changed). The update
    // run, which owns the last-sent copy of that command, takes it and clears it.
    IntegerTable<1, 4> AdaptationResendDue;

    // Work buffer of the FIR design: two columns of 4096, indexed
    // (column, entry) so that column c entry i lies at c * 4096 + i, the
    // layout the design function takes. Column 0 carries the target in and
    // the taps out; entry k of the target belongs to k * fs / 1024.
    core::Table2<float, 0, 1, 0, 4095> SynthesisBuffer;
    // Taps of each slot, full scale 1.0, waiting for the coefficient download.
    core::Table2<float, 1, 10, 0, 1023> CoefficientTable;
};

inline SynthesisModel Synthesis;
inline const core::ResetRegistration SynthesisReset{"Synthesis", [] { Synthesis = SynthesisModel{}; }};

// Puts the device values and this bookkeeping back to how the program
// starts (for tests; the settings have resetToProgramStart).
void resetStageComputation();

// Sets StageChanged of all four stages; nothing else. Every control handler
// calls it after a change that affects a filter stage.
void MarkAllStagesChanged();

// Copies stage `from`'s settings to stage `to` (the stereo-linked copy),
// StageChanged, StageClearRequest, StageFilterIn and StageFreeze included;
// TwoChReference(to) becomes 1 for a right-channel stage (3, 4), else 0. The
// filter type, StageBuilt and the spectral inverse window's analyzer
// settings are not copied.
void CopyStageSettings(int16_t from, int16_t to);

// Recomputes every stage that is due (its type differs from the one it was
// computed with, or it is marked changed, or a clear is requested), copying
// the left stages to the right ones first in stereo linked; then the linked
// equalizer copy, the adaptation resend, the chain and channel outputs and
// the two analyzer trace taps. A stage beyond the stage count is computed
// too; its slot is only marked unused (mode 7).
void SynthesizeChangedStages();

// Called at the end of every stage computation: when StageBuilt(stage) is
// set and the stage's type is one the PC designs, fills the target, designs
// the 1024 taps into CoefficientTable(slot) and sets
// StageUsesPcSynthesis(slot); StageBuilt(stage) is cleared in every case.
void BuildFrequencyResponse(int16_t stage, int16_t slot);

// The target alone: fills column 0 of SynthesisBuffer (entries 0..4095) with
// the stage's desired linear gain minus 1 (divided by 256 for the spectral
// inverse filter, whose build also redraws SIFShapeY) for the stage's
// current filter type. Returns false, touching nothing, for a type the PC
// does not design. A Hi-Res point above 0 dB - the curve editor's "not drawn"
// marker 9999, or any level it would count as not drawn - is taken as 0 dB.
bool FillResponseTarget(int16_t stage);

#endif
