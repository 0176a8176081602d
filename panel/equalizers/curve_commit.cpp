/*
 * Maps a curve target onto its row in the settings tables and carries a finished curve to the
 * unit. pointOf chooses HiResCurve or SpectralGraphicCurve by owner, and readCurve and writeCurve
 * walk points 0..lastPointOf of that row. backupCurve saves the row to the Previous memory file,
 * briefly borrowing the current scope and CurveMemoryKind. commitCurve writes the row, marks it
 * for rebuilding and runs the update.
 */
#include "equalizers/curve_commit.h"

#include "link/update_driver.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"

namespace curve_edit {

namespace {

constexpr int16_t kHiResLastPoint = 459;
constexpr int16_t kSpectralLastPoint = 114;
constexpr int16_t kHiResMemoryKind = 3;
constexpr int16_t kSpectralMemoryKind = 0;

// Returns a reference, so writeCurve assigns through it; callers keep i within
// 0..lastPointOf(owner).
float& pointOf(const CurveTarget& target, int i)
{
    return target.owner == CurveOwner::HiResStage ? Settings.HiResCurve(target.index, i)
                                                  : Settings.SpectralGraphicCurve(target.index, i);
}

}  // namespace

int16_t lastPointOf(CurveOwner owner)
{
    return owner == CurveOwner::HiResStage ? kHiResLastPoint : kSpectralLastPoint;
}

int16_t memoryKindOf(CurveOwner owner)
{
    return owner == CurveOwner::HiResStage ? kHiResMemoryKind : kSpectralMemoryKind;
}

double pointFrequency(CurveOwner owner, int16_t point, float sampleFrequency)
{
    const double pointsPerSampleRate = owner == CurveOwner::HiResStage ? 1024.0 : 256.0;
    // At 48000 Hz, Hi-Res point 459 gives 459 x 48000 / 1024 = 21515.625 Hz, and spectral point
    // 114 gives 114 x 48000 / 256 = 21375 Hz.
    return static_cast<double>(point) * static_cast<double>(sampleFrequency) / pointsPerSampleRate;
}

std::vector<float> readCurve(const CurveTarget& target)
{
    const int last = lastPointOf(target.owner);
    std::vector<float> curve(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        curve[static_cast<std::size_t>(i)] = pointOf(target, i);
    return curve;
}

void writeCurve(const CurveTarget& target, const std::vector<float>& curve)
{
    const int last = lastPointOf(target.owner);
    // Stops at the shorter of row and curve: a short curve leaves the later points unchanged, and
    // a long one's extra points are dropped.
    for (int i = 0; i <= last && i < static_cast<int>(curve.size()); ++i)
        pointOf(target, i) = curve[static_cast<std::size_t>(i)];
}

QString backupFileName(CurveOwner owner)
{
    return CurveMemoryFileName(memoryKindOf(owner), Settings.BandwidthIndex, kPreviousCurveMemory);
}

bool backupCurve(const CurveTarget& target)
{
    // The save writes the curve of CurrentStage or CurrentEqualizer; let it
    // see the target for the moment, whatever the rebuild left there.
    const CurrentScope served(target.owner == CurveOwner::HiResStage ? CurrentScope::Stage : CurrentScope::Equalizer,
                              target.index);
    // The save reads the global kind, so it is set for the call and then restored.
    const int16_t previousKind = CurveMemoryKind;
    CurveMemoryKind = memoryKindOf(target.owner);
    const bool saved = SaveCurveFile(backupFileName(target.owner));
    CurveMemoryKind = previousKind;
    return saved;
}

void commitCurve(const CurveTarget& target, const std::vector<float>& curve)
{
    writeCurve(target, curve);
    if (target.owner == CurveOwner::HiResStage) {
        Synthesis.StageBuilt(target.index) = -1;
        MarkAllStagesChanged();
    } else {
        Synthesis.EqualizerChanged(target.index) = -1;
    }
    // Runs after the marks are set, so the update sees them.
    runUpdateProcessor(0);
}

}  // namespace curve_edit
