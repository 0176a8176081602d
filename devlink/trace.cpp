// Live traces: grabbing the spectrum frames and coefficient blocks that the
// unit's replies carry, and drawing them incrementally. A display redraws ten
// times a second, so nothing is ever cleared: each step overdraws the two old
// segments it replaces with the black erase pen and draws the two new ones, and
// the caller's y arrays remember what is on the screen between calls.
#include "velqlib32.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/drawing.h"

namespace {

using devlink::platform::DeviceContext;
using devlink::platform::PenColour;

constexpr int16_t kFrameBytes = 1024;
constexpr int kLastSpectrumPoint = 919;
constexpr int kBlockSamples = 256;
constexpr int16_t kBlockSampleBytes = 3 * kBlockSamples;
constexpr int kLastCoefficient = 8192;
constexpr int kLastCoefficientPoint = 512;

constexpr PenColour kErasePen{0, 0, 0};
constexpr PenColour kYellowPen{255, 255, 0};
constexpr PenColour kBluePen{0, 255, 255};

// The last coefficient block as read: a short read leaves the previous block's
// bytes in place, and they are decoded again.
std::array<uint8_t, 1 + kBlockSampleBytes> rawBlock{};

// A level byte in graph units: 192 on the top edge (100), 185 steps down to the
// bottom edge (2865), pinned there beyond.
int spectrumUnits(uint8_t level)
{
    const int units = 100 + static_cast<int>(std::trunc((192 - level) * 14.945945945945947));
    return std::clamp(units, 100, 2865);
}

// A coefficient in graph units: 0 on 1263, full scale 1152 units above or below
// at gain 1, pinned to 120..2415 (a value that is not a number to the top).
double coefficientUnits(int32_t sample, double gain)
{
    const double units = 1263.0 - ((sample * gain) / 65536.0) * 9.0;
    if (units > 2415.0)
        return 2415.0;
    if (!(units >= 120.0))
        return 120.0;
    return units;
}

// Device y = trunc(scale * units), kept as the 16-bit value the y arrays hold
// (its low 16 bits). A scale that carries it past 32 bits, or is not a number
// (none the displays use), is limited first so the conversion stays defined.
uint16_t deviceY(double scale, double units)
{
    const double y = std::trunc(scale * units);
    int64_t whole = 0;
    if (y >= 2147483647.0)
        whole = 2147483647;
    else if (y <= -2147483648.0)
        whole = -2147483647 - 1;
    else if (!std::isnan(y))
        whole = static_cast<int64_t>(y);
    return static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu);
}

// Coordinates are 16-bit values read as unsigned.
int32_t coordinate(const int16_t* values, int i)
{
    return static_cast<uint16_t>(values[i]);
}

struct SpectrumTrace {
    const uint8_t* frame = nullptr;
    int16_t* y = nullptr;
    uint32_t pen = 0;
    uint16_t carry = 0;
};

} // namespace

int16_t GrabSpectrum(int16_t id, int16_t which, uint8_t* blueFrame, uint8_t* yellowFrame)
{
    ReadComm(id, which != 0 ? blueFrame : yellowFrame, kFrameBytes);
    return 0;
}

int16_t GrabCoefs(int16_t id, int32_t* coefficients)
{
    ReadComm(id, rawBlock.data(), 1);
    const int base = kBlockSamples * (rawBlock[0] & 31);
    ReadComm(id, rawBlock.data() + 1, kBlockSampleBytes);
    for (int k = 0; k < kBlockSamples; ++k) {
        const uint8_t* sample = rawBlock.data() + 1 + 3 * k;
        coefficients[base + k] = static_cast<int8_t>(sample[0]) * 65536 + sample[1] * 256 + sample[2];
    }
    // A reader may look one element past the last coefficient.
    coefficients[kLastCoefficient] = coefficients[kLastCoefficient - 1];
    return 0;
}

int16_t DrawSpectrum(uint32_t deviceContext, int16_t traceSelection, double scale, int16_t* blueY,
                     int16_t* yellowY, const int16_t* spectrumX, const uint8_t* blueFrame,
                     const uint8_t* yellowFrame)
{
    DeviceContext context(deviceContext);
    const uint32_t erasePen = context.createPen(kErasePen);
    const uint32_t yellowPen = context.createPen(kYellowPen);
    const uint32_t bluePen = context.createPen(kBluePen);
    const uint32_t formerPen = context.selectPen(erasePen);

    // With both traces, yellow goes first in every phase of every step.
    std::array<SpectrumTrace, 2> traces;
    size_t count = 0;
    if (traceSelection == 1 || traceSelection == 2)
        traces[count++] = {yellowFrame, yellowY, yellowPen, 0};
    if (traceSelection != 1)
        traces[count++] = {blueFrame, blueY, bluePen, 0};
    const auto active = [&] { return std::span(traces.data(), count); };
    const auto pointY = [&](const SpectrumTrace& trace, int i) {
        return deviceY(scale, spectrumUnits(trace.frame[i]));
    };
    const auto x = [&](int i) { return coordinate(spectrumX, i); };

    // Point 0 has no level of its own: it is drawn at point 1's.
    for (auto& trace : active())
        trace.carry = pointY(trace, 1);

    for (int r = 2; r < kLastSpectrumPoint; r += 2) {
        const int p = r - 2;
        const int q = r - 1;
        for (const auto& trace : active()) {
            context.selectPen(erasePen);
            context.moveTo(x(p), coordinate(trace.y, p));
            context.lineTo(x(q), coordinate(trace.y, q));
            context.lineTo(x(r), coordinate(trace.y, r));
        }
        // Y[r] keeps the old value until the next step has erased from it; the
        // new one rides in carry.
        for (auto& trace : active()) {
            trace.y[p] = static_cast<int16_t>(trace.carry);
            trace.y[q] = static_cast<int16_t>(pointY(trace, q));
            trace.carry = pointY(trace, r);
        }
        for (const auto& trace : active()) {
            context.selectPen(trace.pen);
            context.moveTo(x(p), coordinate(trace.y, p));
            context.lineTo(x(q), coordinate(trace.y, q));
            context.lineTo(x(r), trace.carry);
        }
    }

    // The closing segment 918-919.
    constexpr int p = kLastSpectrumPoint - 1;
    constexpr int q = kLastSpectrumPoint;
    for (const auto& trace : active()) {
        context.selectPen(erasePen);
        context.moveTo(x(p), coordinate(trace.y, p));
        context.lineTo(x(q), coordinate(trace.y, q));
    }
    for (auto& trace : active()) {
        trace.y[p] = static_cast<int16_t>(trace.carry);
        trace.y[q] = static_cast<int16_t>(pointY(trace, q));
    }
    for (const auto& trace : active()) {
        context.selectPen(trace.pen);
        context.moveTo(x(p), coordinate(trace.y, p));
        context.lineTo(x(q), coordinate(trace.y, q));
    }

    context.selectPen(formerPen);
    context.deletePen(erasePen);
    context.deletePen(yellowPen);
    context.deletePen(bluePen);
    return 0;
}

namespace {

// Reads the coefficient at a position of the array. The caller is meant to keep
// start + 512 * step within the array; positions outside it read the nearest
// end instead of whatever memory lies beyond.
class CoefficientReader {
public:
    CoefficientReader(const int32_t* coefficients, uint16_t start, double step)
        : coefficients_(coefficients), start_(start), step_(step)
    {
    }

    // The sample shown at plot point i. Above one coefficient per point, each
    // point shows the largest magnitude of its span (the first of equals, so +5
    // wins over a later -5), so that narrow peaks survive the squeeze.
    int32_t sample(int i) const
    {
        const double from = start_ + std::trunc(i * step_);
        if (step_ > 1.0 && i < kLastCoefficientPoint) {
            const double to = start_ + std::trunc((i + 1) * step_);
            const int first = index(from);
            const int last = to - 1.0 >= kLastCoefficient ? kLastCoefficient : index(to - 1.0);
            int32_t held = 0;
            for (int k = first; k <= last; ++k)
                if (std::llabs(coefficients_[k]) > std::llabs(held))
                    held = coefficients_[k];
            return held;
        }
        return coefficients_[index(from)];
    }

    int32_t first() const { return coefficients_[index(start_)]; }

private:
    static int index(double position)
    {
        if (!(position >= 0.0)) // negative, or not a number
            return 0;
        if (position >= kLastCoefficient)
            return kLastCoefficient;
        return static_cast<int>(position);
    }

    const int32_t* coefficients_;
    uint16_t start_;
    double step_;
};

} // namespace

int16_t DrawCoefs(uint32_t deviceContext, double scale, double gain, double step, uint16_t start,
                  const int32_t* coefficients, int16_t* coefficientY, const int16_t* coefficientX)
{
    DeviceContext context(deviceContext);
    const uint32_t erasePen = context.createPen(kErasePen);
    const uint32_t tracePen = context.createPen(kYellowPen);
    const uint32_t formerPen = context.selectPen(erasePen);

    const CoefficientReader reader(coefficients, start, step);
    const auto pointY = [&](int32_t sample) { return deviceY(scale, coefficientUnits(sample, gain)); };
    const auto x = [&](int i) { return coordinate(coefficientX, i); };
    const auto y = [&](int i) { return coordinate(coefficientY, i); };

    uint16_t carry = pointY(reader.first());
    for (int r = 2; r <= kLastCoefficientPoint; r += 2) {
        const int p = r - 2;
        const int q = r - 1;
        context.selectPen(erasePen);
        context.moveTo(x(p), y(p));
        context.lineTo(x(q), y(q));
        context.lineTo(x(r), y(r));

        coefficientY[p] = static_cast<int16_t>(carry);
        coefficientY[q] = static_cast<int16_t>(pointY(reader.sample(q)));
        carry = pointY(reader.sample(r));

        context.selectPen(tracePen);
        context.moveTo(x(p), y(p));
        context.lineTo(x(q), y(q));
        context.lineTo(x(r), carry);
    }
    coefficientY[kLastCoefficientPoint] = static_cast<int16_t>(carry);

    context.selectPen(formerPen);
    context.deletePen(erasePen);
    context.deletePen(tracePen);
    return 0;
}
