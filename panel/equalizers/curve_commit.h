// Where a drawn curve lives and how a finished one reaches the unit: the
// Hi-Res curve of a filter stage or the spectral graphic curve of an
// equalizer. Everything here acts on the stage or equalizer it is given,
// never on CurrentStage or CurrentEqualizer, which the main window's rebuild
// moves while the windows are loaded.
#ifndef PANEL_EQUALIZERS_CURVE_COMMIT_H
#define PANEL_EQUALIZERS_CURVE_COMMIT_H

#include <QString>

#include <cstdint>
#include <vector>

namespace curve_edit {

enum class CurveOwner {
    HiResStage,         // HiResCurve of a stage 1..4, points 0..459
    SpectralEqualizer,  // SpectralGraphicCurve of an equalizer 1..2, points 0..114
};

struct CurveTarget {
    CurveOwner owner;
    int16_t index;  // the stage or the equalizer
};

// N, the index of the last point.
int16_t lastPointOf(CurveOwner owner);
// The curve memory kind: 3 (Hi-Res), 0 (spectral graphic).
int16_t memoryKindOf(CurveOwner owner);
// Point i's frequency in Hz: i x fs / 1024 (Hi-Res) or i x fs / 256.
double pointFrequency(CurveOwner owner, int16_t point, float sampleFrequency);

// Points 0..N of the target's row, and the row written back.
std::vector<float> readCurve(const CurveTarget& target);
void writeCurve(const CurveTarget& target, const std::vector<float>& curve);

// The "Previous" memory file of the owner's kind at the present bandwidth,
// in the current folder: "QZ3010.DAT" for a Hi-Res curve at bandwidth 0.
QString backupFileName(CurveOwner owner);
// Saves the target's curve as it stands in the table into backupFileName().
// A file that cannot be written is reported by the save's warning box and
// the result is false; the caller's edit goes on.
bool backupCurve(const CurveTarget& target);

// Writes the curve into the target's row and brings the unit up to date at
// once: a stage is marked for its computation on the PC (StageBuilt) and all
// stages marked changed; an equalizer is marked for rebuilding. Then the
// update run in mode 0.
void commitCurve(const CurveTarget& target, const std::vector<float>& curve);

}  // namespace curve_edit

#endif
