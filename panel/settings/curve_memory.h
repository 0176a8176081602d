// Curve memories: up to ten numbered copies of each curve-type setting per
// bandwidth, independent of setup files, plus the automatic "Previous" copy.
// Each memory is a small text file in the current folder holding one value
// per line, in the number forms of the setup files, and nothing else.
//
// kind (CurveMemoryKind)                        values, in file order
//   0 (and any value but 1..4)  spectral graphic  SpectralGraphicCurve(CurrentEqualizer, 0..114)
//   1  20-band graphic equalizer                  GraphicGains(CurrentEqualizer + 8, 0..19)
//   2  spectral inverse filter                    SifMode, SifRange, SifOutputShape, SifLowerLimit,
//                                                 SifUpperLimit, SifGain of CurrentStage, then
//                                                 SifShape(CurrentStage, 0..459)
//   3  Hi-Res graphic filter                      HiResCurve(CurrentStage, 0..459)
//   4  20-band graphic filter                     TwentyBandGain(CurrentStage, 0..19)
//
// File names: "QZ", the kind, the BandwidthIndex, the memory number and
// ".DAT", numbers in plain decimal: QZ340.DAT is memory "1" of kind 3 at
// bandwidth 4. Numbers 0..9 are the memories "1".."10", number 10 is
// "Previous". QZ999999.DAT holds the curve during a recall.
#ifndef PANEL_SETTINGS_CURVE_MEMORY_H
#define PANEL_SETTINGS_CURVE_MEMORY_H

#include "core/process_state.h"

#include <QString>

#include <cstdint>

// The memory chooser's arguments and result.
inline int16_t CurveMemoryKind = 0;    // in: the kind above
inline int16_t CurveMemoryMode = 0;    // in: 1 store, 0 recall
inline int16_t CurveMemoryResult = 0;  // out: 0 a memory was stored or recalled, -1 not
inline const core::ResetRegistration CurveMemoryChooserReset{"CurveMemoryKind/Mode/Result", [] {
    CurveMemoryKind = 0;
    CurveMemoryMode = 0;
    CurveMemoryResult = 0;
}};

inline constexpr int16_t kCurveMemoryStore = 1;
inline constexpr int16_t kCurveMemoryRecall = 0;
inline constexpr int16_t kPreviousCurveMemory = 10;
inline constexpr char kCurveScratchFileName[] = "QZ999999.DAT";

// The memory file of a kind, bandwidth and memory number (0..9, or 10 for "Previous").
QString CurveMemoryFileName(int16_t kind, int16_t bandwidthIndex, int16_t number);

// Writes the values of CurveMemoryKind for the current stage or equalizer
// into fileName, creating or replacing it. The file on disk is replaced only
// by a complete copy; when that fails the old file stays as it was, a
// warning box names the file, and the result is false.
bool SaveCurveFile(const QString& fileName);

// Reads the values of CurveMemoryKind from fileName into the current stage or
// equalizer. The values are first reset (all 0; for kind 2 SifUpperLimit
// 459); a file that is missing is created empty, and one that ends early, or
// holds a line that is not a number of its value's type, leaves the rest at
// the reset values. Kinds 3 and 0 bring each point into -60..0 dB (the
// nearest end). Kind 1 in stereo linked fills both equalizers. Kind 4
// brings each gain into 0..40 (the nearest end), marks the stages changed and
// sets SettingsSendCountdown to 5; the other kinds leave that to the calling
// window.
void LoadCurveFile(const QString& fileName);

// Puts the scratch copy of the present curve (kCurveScratchFileName) in place
// of the "Previous" memory file, never leaving "Previous" half written; a
// failure is reported in a warning box that names the file.
bool CopyCurveScratchToPrevious(const QString& previous);

// The kind above as a number 0..4 (values outside 1..4 count as 0).
int16_t CurveMemoryKindIndex(int16_t kind);
inline constexpr int16_t kSpectralInverseCurveKind = 2;

#endif
