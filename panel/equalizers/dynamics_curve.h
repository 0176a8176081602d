// The static gain curve of the limiter/compressor/expander and everything the
// two dynamics windows compute from it without touching a control: the limits
// of the six parameters, the curve's four points, which part of the curve a
// press on the picture hits, what a drag sets, the text box entries taken or
// refused, and the segment clipping that keeps drawing and erasing alike.
//
// The picture's scale is 0..6000 units on both axes, 60 units per dB:
// x = 6000 + 60 x input dB (0 dB at the right edge), y = -60 x output dB
// (0 dB at the top). The curve is the polyline A-B-C-D: the flat limiting
// segment A-B at the limiting threshold, the compression segment B-C of slope
// 1/ratio through the limiting knee B, and the expansion segment C-D of slope
// ER through the compression knee C, down to D at input -100 dB.
#ifndef PANEL_EQUALIZERS_DYNAMICS_CURVE_H
#define PANEL_EQUALIZERS_DYNAMICS_CURVE_H

#include <QString>

#include <cstdint>
#include <optional>

namespace dynamics {

inline constexpr int kPictureUnits = 6000;
inline constexpr int kUnitsPerDb = 60;
inline constexpr int kThresholdLow = -90;
inline constexpr int kThresholdHigh = 0;
// The ratios' spin controls hold the ratio x 10.
inline constexpr int kRatioSpinLow = 10;
inline constexpr int kRatioSpinHigh = 1000;
inline constexpr int kAttackLow = 1;
inline constexpr int kAttackHigh = 250;
inline constexpr int kReleaseLow = 50;
inline constexpr int kReleaseHigh = 2000;

// The six parameters of one compressor/expander, as a window works on them.
struct Values {
    int16_t LimitThreshold = 0; // dB
    int16_t CompThreshold = 0;  // dB
    float CompRatio = 0;        // input dB per output dB above the compression threshold
    float ExpRatio = 0;         // output dB per input dB below it
    int16_t AttackTime = 0;     // ms
    int16_t ReleaseTime = 0;    // ms
    bool operator==(const Values&) const = default;
};

// Values read from the tables, each brought into its range: thresholds
// -90..0, ratios 1..100 (anything not at least 1, a NaN too, becomes 1),
// attack 1..250 ms, release 50..2000 ms. The thresholds' order is not touched
// here: the windows' change handlers settle it.
Values limitedValues(const Values& stored);

// What the preset button sets: thresholds 0 dB, compression 1.0, expansion
// 2.0, attack 1 ms, release 100 ms (the spin values, ratios x 10).
struct PresetSpins {
    int LimitThresh = 0, CompThresh = 0, CompRatio = 10, ExpRatio = 20, Attack = 1, Release = 100;
};

struct CurvePoint {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const CurvePoint&) const = default;
};
// D's y reaches 600000 units at an expansion ratio of 100.
struct FarCurvePoint {
    int16_t x = 0;
    int32_t y = 0;
    bool operator==(const FarCurvePoint&) const = default;
};
struct TransferCurve {
    CurvePoint A, B, C;
    FarCurvePoint D;
    bool operator==(const TransferCurve&) const = default;
};

// The output level in dB at the compression knee.
double compressionKneeOutputDb(const Values& v);
TransferCurve transferCurve(const Values& v);

// What a press on the picture has taken hold of.
enum class Drag {
    None,
    TiedKnee,      // the common knee of equal thresholds; the first move decides
    CompKnee,      // the compression knee C, sideways
    LimitKnee,     // the limiting knee B, sideways
    CompNearKnee,  // the compression segment, pressed left of its middle
    CompNearLimit, // the compression segment, pressed at or right of its middle
    ExpLow,        // the expansion segment, pressed low
    ExpHigh,       // the expansion segment, pressed high
    LimitLevel,    // the flat limiting segment, up or down
};

// The press at (x, y) in picture units against the curve of the working
// values: the parts are tried in a fixed order and the first one within 125
// units wins (every comparison strict).
Drag hitTest(const TransferCurve& curve, const Values& working, double x, double y);

// A tied knee taken by the first move with 600 < x < 6000: the limiting knee at
// or right of C, else the compression knee; None while the move is outside.
Drag resolveTiedKnee(const TransferCurve& curve, double x);

// The spin control a drag move sets, and the value.
enum class Spin { LimitThresh, CompThresh, CompRatio, ExpRatio };
struct SpinSetting {
    Spin spin;
    int value;
    bool operator==(const SpinSetting&) const = default;
};
// Nothing when the move lies outside the band the dragged part follows.
// Thresholds come out limited to -90..0 and ratios to 10..1000, so a drag never
// asks a spin control for a value it refuses.
std::optional<SpinSetting> dragMove(Drag drag, const TransferCurve& curve, const Values& working, double x, double y);

// Typed text as a spin value, or nothing when the text is refused: not a
// finite number, or a value that does not fit 16 bits once converted (a ratio
// "6604" x 10 would wrap). Range checks against the spin controls come after.
//   ratio:      rounded to one decimal (halves away from zero), x 10
//   threshold:  rounded to a whole number, halves to even
//   time:       rounded to a whole number, halves away from zero
std::optional<int> ratioSpinFromText(const QString& text);
std::optional<int> thresholdFromText(const QString& text);
std::optional<int> timeFromText(const QString& text);

// A ratio spin value as the ratio it stands for: value / 10 rounded to one
// decimal and held as a single.
float ratioFromSpin(int spinValue);
// The ratio's spin value: ratio x 10, halves to even.
int spinFromRatio(float ratio);
// The number a box holds, read the way its spin handler compares it: a ratio
// box's text rounded to one decimal; nothing for text that is not a number.
std::optional<float> ratioInText(const QString& text);

// Texts the boxes show: whole numbers plainly ("-40", "0"), ratios in the
// shortest form of a single ("1", "2.5", "100").
QString wholeNumberText(int value);
QString ratioText(float ratio);

// A segment of the curve cut to the picture (0..6000 on both axes), in units,
// or nothing when it misses the picture. Drawing and erasing cut the same
// segment the same way, so the erase covers exactly the pixels the draw set,
// whatever far below the picture D lies.
struct Segment {
    double x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};
std::optional<Segment> clipToPicture(Segment segment);

} // namespace dynamics

#endif
