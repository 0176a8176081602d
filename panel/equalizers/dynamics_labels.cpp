#include "equalizers/dynamics_labels.h"

#include "core/numbers.h"
#include "settings/settings.h"

namespace dynamics {

namespace {

// A ratio's text after its spin control was set to the ratio's spin value:
// when that is a change, the handler takes the spin value as the ratio and
// rewrites the text if it no longer reads as that ratio.
void settleRatio(float& working, QString& text, int designSpin)
{
    const int spin = spinFromRatio(working);
    if (spin == designSpin)
        return;
    working = ratioFromSpin(spin);
    const std::optional<float> shown = ratioInText(text);
    if (!shown || *shown != working)
        text = ratioText(working);
}

} // namespace

LoadResult loadedDynamics(const Values& stored)
{
    LoadResult r;
    Values& v = r.working;
    BoxTexts& t = r.texts;
    v = limitedValues(stored);

    // The limiting threshold's handler runs when the spin value moves; one
    // below the compression threshold is raised to it.
    t.LimitThreshText = wholeNumberText(v.LimitThreshold);
    int limitSpin = DesignSpins::LimitThresh;
    if (v.LimitThreshold != limitSpin) {
        limitSpin = v.LimitThreshold;
        if (limitSpin < v.CompThreshold) {
            limitSpin = v.CompThreshold;
            v.LimitThreshold = v.CompThreshold;
            t.LimitThreshText = wholeNumberText(v.LimitThreshold);
        }
    }
    // Then the compression threshold's, which lowers one above the limiting
    // threshold to it.
    t.CompThreshText = wholeNumberText(v.CompThreshold);
    if (v.CompThreshold != DesignSpins::CompThresh && v.CompThreshold > v.LimitThreshold) {
        v.CompThreshold = v.LimitThreshold;
        t.CompThreshText = wholeNumberText(v.CompThreshold);
    }
    t.CompRatioText = ratioText(v.CompRatio);
    settleRatio(v.CompRatio, t.CompRatioText, DesignSpins::CompRatio);
    t.ExpRatioText = ratioText(v.ExpRatio);
    settleRatio(v.ExpRatio, t.ExpRatioText, DesignSpins::ExpRatio);
    t.AttackText = wholeNumberText(v.AttackTime);
    t.ReleaseText = wholeNumberText(v.ReleaseTime);
    return r;
}

Values storedStageValues(int stage)
{
    return {Settings.LceLimitThreshold(stage), Settings.LceCompThreshold(stage), Settings.LceCompRatio(stage),
            Settings.LceExpRatio(stage),       Settings.LceAttack(stage),        Settings.LceRelease(stage)};
}

Values storedEqualizerValues(int equalizer)
{
    const int slot = equalizer + 8;
    return {Settings.LceEqLimitThreshold(slot), Settings.LceEqCompThreshold(slot), Settings.LceEqCompRatio(slot),
            Settings.LceEqExpRatio(slot),       Settings.LceEqAttack(slot),        Settings.LceEqRelease(slot)};
}

BoxTexts stageBoxTexts(int stage)
{
    return loadedDynamics(storedStageValues(stage)).texts;
}

BoxTexts equalizerBoxTexts(int equalizer)
{
    return loadedDynamics(storedEqualizerValues(equalizer)).texts;
}

} // namespace dynamics
