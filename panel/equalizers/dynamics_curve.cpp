/*
 * Turns the six dynamics parameters into the picture's curve and back. transferCurve places A to D
 * in picture units, and hitTest classifies a press against that curve. resolveTiedKnee settles
 * coinciding knees on the first move, and dragMove turns each later move into one spin setting.
 * The text readers round through core::formatNumber and refuse values that would wrap 16 bits. No
 * state is kept, and hitTest and dragMove expect the curve built from the working values they are
 * given.
 */
#include "equalizers/dynamics_curve.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace dynamics {

namespace {

// Hit tolerance, a little over 2 dB at 60 units per dB; near() compares strictly, so a distance of
// exactly 125 misses.
constexpr double kNear = 125;

bool near(double a, double b)
{
    return std::fabs(a - b) < kNear;
}

int16_t limitInt(int16_t value, int low, int high)
{
    return static_cast<int16_t>(std::clamp<int>(value, low, high));
}

// The upper test comes first, so +infinity becomes 100; NaN, zero and negatives fail the second
// test and become 1.
float limitRatio(float ratio)
{
    if (ratio > 100)
        return 100;
    if (!(ratio >= 1)) // NaN too
        return 1;
    return ratio;
}

// Thresholds from a knee dragged sideways or the limiting level dragged up or
// down: the position rounded to whole units, divided by -60 towards zero.
int thresholdFromUnits(double units)
{
    // Example: 2430 units give 2430 / -60 = -40.5, truncated to -40 dB; a position above the top
    // edge gives a positive quotient, clamped to 0.
    const long long whole = static_cast<long long>(core::roundHalfEven(units));
    return static_cast<int>(std::clamp<long long>(core::truncatingDivide(whole, -kUnitsPerDb), kThresholdLow,
                                                  kThresholdHigh));
}

// Ratios from the mouse are limited before rounding, so no size of quotient
// can wrap or be refused.
int ratioSpinFromQuotient(double tenTimesRatio)
{
    // Example: a quotient of 25.3 gives spin 25 (ratio 2.5), 4 is raised to 10, and infinity is
    // held at 1000.
    return static_cast<int>(
        core::roundHalfEven(std::clamp<double>(tenTimesRatio, kRatioSpinLow, kRatioSpinHigh)));
}

// Finite values are rounded halves to even and refused outside -32768..32767 rather than wrapped.
std::optional<int16_t> fitsInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = core::roundHalfEven(value);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return static_cast<int16_t>(r);
}

// A number far beyond what a box of four characters can hold gets no
// formatting at all; it is refused either way.
constexpr double kFarBeyond16Bits = 1e6;

} // namespace

Values limitedValues(const Values& stored)
{
    Values v;
    v.LimitThreshold = limitInt(stored.LimitThreshold, kThresholdLow, kThresholdHigh);
    v.CompThreshold = limitInt(stored.CompThreshold, kThresholdLow, kThresholdHigh);
    v.CompRatio = limitRatio(stored.CompRatio);
    v.ExpRatio = limitRatio(stored.ExpRatio);
    v.AttackTime = limitInt(stored.AttackTime, kAttackLow, kAttackHigh);
    v.ReleaseTime = limitInt(stored.ReleaseTime, kReleaseLow, kReleaseHigh);
    return v;
}

// The compression line runs through B at (LT, LT) with slope 1/ratio, so at input CT the output is
// LT + (CT - LT) / ratio, rearranged here. Example: LT -10, CT -40 and ratio 2 give -25 dB.
double compressionKneeOutputDb(const Values& v)
{
    const double ratio = v.CompRatio;
    return ((ratio - 1) * v.LimitThreshold + v.CompThreshold) / ratio;
}

TransferCurve transferCurve(const Values& v)
{
    const double kneeOut = compressionKneeOutputDb(v);
    // With those values and ER 2: A (6000, 600), B (5400, 600), C (3600, 1500) and D (0, 8700),
    // well below the picture.
    TransferCurve c;
    c.A = {static_cast<int16_t>(kPictureUnits), core::toInt16(-kUnitsPerDb * v.LimitThreshold)};
    c.B = {core::toInt16(kPictureUnits + kUnitsPerDb * v.LimitThreshold), core::toInt16(-kUnitsPerDb * v.LimitThreshold)};
    c.C = {core::toInt16(kPictureUnits + kUnitsPerDb * v.CompThreshold), core::toInt16(-kUnitsPerDb * kneeOut)};
    c.D = {0, core::toInt32(-kUnitsPerDb * ((-100.0 - v.CompThreshold) * static_cast<double>(v.ExpRatio) + kneeOut))};
    return c;
}

Drag hitTest(const TransferCurve& curve, const Values& working, double x, double y)
{
    const double in = x / kUnitsPerDb - 100;
    const double ratio = working.CompRatio;
    // The heights of the compression and expansion lines where the mouse is,
    // at whole dB; the expansion line's is taken no higher than +100 dB.
    const double compressionY =
        -kUnitsPerDb * core::roundHalfEven((in + (ratio - 1) * working.LimitThreshold) / ratio);
    const double expansionY =
        -kUnitsPerDb * std::min(core::roundHalfEven((in - working.CompThreshold) * static_cast<double>(working.ExpRatio) +
                                                    compressionKneeOutputDb(working)),
                                100.0);
    const double xB = curve.B.x;
    const double xC = curve.C.x;
    // Equal thresholds put B and C at one x, so this test has to come before the separate knee
    // tests.
    if (near(x, xB) && working.CompThreshold == working.LimitThreshold)
        return Drag::TiedKnee;
    if (x > xB + kNear && x < kPictureUnits && near(y, curve.A.y))
        return Drag::LimitLevel;
    if (near(x, xB))
        return Drag::LimitKnee;
    // The segment between the knee bands is split at its midpoint; with C at 3600 and B at 5400,
    // presses left of 4500 are CompNearKnee.
    if (x > xC + kNear && x < xB - kNear && near(y, compressionY))
        return x < xC + (xB - xC) / 2 ? Drag::CompNearKnee : Drag::CompNearLimit;
    if (near(x, xC))
        return Drag::CompKnee;
    // Larger y is lower on the picture; with C.y 1500, a press below 2250 is ExpLow.
    if (x < xC - kNear && near(y, expansionY))
        return y > (kPictureUnits - curve.C.y) / 2.0 ? Drag::ExpLow : Drag::ExpHigh;
    return Drag::None;
}

Drag resolveTiedKnee(const TransferCurve& curve, double x)
{
    if (!(x > 600 && x < kPictureUnits))
        return Drag::None;
    return x >= curve.C.x ? Drag::LimitKnee : Drag::CompKnee;
}

std::optional<SpinSetting> dragMove(Drag drag, const TransferCurve& curve, const Values& working, double x, double y)
{
    const double in = x / kUnitsPerDb - 100;
    const double out = -y / kUnitsPerDb;
    const double lt = working.LimitThreshold;
    const double ct = working.CompThreshold;
    const double ratio = working.CompRatio;
    switch (drag) {
    case Drag::LimitLevel:
        // The level follows only while it stays above the compression threshold's height, so the
        // limiting threshold cannot fall below it; y 600 sets -10 dB.
        if (x > curve.B.x && x < kPictureUnits && y < -kUnitsPerDb * ct)
            return SpinSetting{Spin::LimitThresh, thresholdFromUnits(y)};
        break;
    case Drag::LimitKnee:
        if (x >= curve.C.x - kUnitsPerDb && x <= kPictureUnits)
            return SpinSetting{Spin::LimitThresh, thresholdFromUnits(kPictureUnits - x)};
        break;
    // The slope from B to the pointer is 1/ratio, so ratio = (in - LT) / (out - LT), times 10 for
    // the spin. Example: LT -10 and the pointer at -40 dB in, -25 dB out give 30 / 15 = 2, spin
    // 20. Requiring y below B keeps out under LT, so the divisor is nonzero.
    case Drag::CompNearKnee:
    case Drag::CompNearLimit:
        // The compression line pivots about the limiting knee B.
        if (y > curve.B.y && y < kPictureUnits)
            return SpinSetting{Spin::CompRatio, ratioSpinFromQuotient(10 * (in - lt) / (out - lt))};
        break;
    case Drag::CompKnee:
        if (x >= 600 && x <= curve.B.x)
            return SpinSetting{Spin::CompThresh, thresholdFromUnits(kPictureUnits - x)};
        break;
    // Slope ER = (out - kneeOut) / (in - CT), multiplied through by ratio. Example: LT -10, CT
    // -40, ratio 2 and the pointer at -60 dB in, -65 dB out give -80 / -40 = 2, spin 20. The
    // strict in < CT test keeps the divisor nonzero.
    case Drag::ExpLow:
    case Drag::ExpHigh: {
        // The expansion line pivots about the compression knee C. The input
        // level is compared as the single the mouse position gives.
        const float inSingle = static_cast<float>(in);
        if (inSingle < working.CompThreshold)
            return SpinSetting{Spin::ExpRatio,
                               ratioSpinFromQuotient(10 * (out * ratio - ct - (ratio - 1) * lt) / ((inSingle - ct) * ratio))};
        break;
    }
    case Drag::None:
    case Drag::TiedKnee:
        break;
    }
    return std::nullopt;
}

std::optional<float> ratioInText(const QString& text)
{
    const std::optional<double> number = core::parseNumber(text);
    if (!number || std::fabs(*number) > kFarBeyond16Bits)
        return std::nullopt;
    // Formatting and reading back rounds to one decimal as the box shows it: "2.26" becomes 2.3.
    const std::optional<double> rounded = core::parseNumber(core::formatNumber(*number, "##0.0"));
    if (!rounded)
        return std::nullopt;
    return static_cast<float>(*rounded);
}

std::optional<int> ratioSpinFromText(const QString& text)
{
    const std::optional<float> ratio = ratioInText(text);
    if (!ratio)
        return std::nullopt;
    // Example: "2.26" gives spin 23; "6604" gives 66040 and is refused.
    const std::optional<int16_t> spin = fitsInt16(*ratio * 10.0f);
    if (!spin)
        return std::nullopt;
    return *spin;
}

std::optional<int> thresholdFromText(const QString& text)
{
    const std::optional<double> number = core::parseNumber(text);
    if (!number)
        return std::nullopt;
    // Example: "-40.5" gives -40 and "-41.5" gives -42.
    const std::optional<int16_t> whole = fitsInt16(*number);
    if (!whole)
        return std::nullopt;
    return *whole;
}

std::optional<int> timeFromText(const QString& text)
{
    const std::optional<double> number = core::parseNumber(text);
    if (!number || std::fabs(*number) > kFarBeyond16Bits)
        return std::nullopt;
    const std::optional<double> rounded = core::parseNumber(core::formatNumber(*number, "#0"));
    if (!rounded)
        return std::nullopt;
    const std::optional<int16_t> whole = fitsInt16(*rounded);
    if (!whole)
        return std::nullopt;
    return *whole;
}

float ratioFromSpin(int spinValue)
{
    // The value passes through the one-decimal format, so the single equals what ratioInText reads
    // for the same text; spin 23 gives 2.3.
    return static_cast<float>(*core::parseNumber(core::formatNumber(spinValue / 10.0, "##0.0")));
}

int spinFromRatio(float ratio)
{
    return core::toInt16(static_cast<double>(ratio) * 10);
}

QString wholeNumberText(int value)
{
    return QString::number(value);
}

QString ratioText(float ratio)
{
    return core::generalNumber(ratio);
}

std::optional<Segment> clipToPicture(Segment s)
{
    // Liang-Barsky against 0..6000 on both axes.
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    double enter = 0;
    double leave = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1, kPictureUnits - s.x1, s.y1, kPictureUnits - s.y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge misses the picture if it starts outside the edge;
        // inside, that edge puts no bound on t.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return std::nullopt;
    Segment cut = s;
    // Endpoints move only when cut, so an inside endpoint keeps its exact coordinates. Example: C
    // (3600, 1500) to D (0, 8700) leaves the bottom at t = 4500 / 7200 = 0.625 and ends at (1350,
    // 6000).
    if (enter > 0) {
        cut.x1 = s.x1 + enter * dx;
        cut.y1 = s.y1 + enter * dy;
    }
    if (leave < 1) {
        cut.x2 = s.x1 + leave * dx;
        cut.y2 = s.y1 + leave * dy;
    }
    return cut;
}

} // namespace dynamics
