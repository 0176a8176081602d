/*
 * Holds the curve-drawing model and the helpers that turn plot coordinates into point indices and
 * levels. A CurveEdit copies the curve and keeps an undo copy, and moves between idle, choosing a
 * region (Edit), awaiting the DC click (New, or a region starting at 0) and drawing points left to
 * right. Each click forces its point to the right of the last one and inside the region. Reaching
 * the right edge fills the undrawn gaps by straight lines and returns to idle. The window reads
 * click and readout results to decide what to draw and when to commit.
 */
#include "equalizers/curve_edit.h"

#include "core/numbers.h"
#include "settings/scales.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace curve_edit {

namespace {

bool undrawn(float value)
{
    // Real levels are limited to -60..0 dB, so any positive value marks an undrawn point.
    return value > 0.0f;
}

}  // namespace

int16_t pointIndexAt(double x, int16_t lastPoint)
{
    // With lastPoint 128, x 3700 gives (3200 / 6400) * 128 = 64, and an x left of 500 gives a
    // negative index. The result is only limited to the int16 range.
    const double index = std::floor((x - kPlotLeftX) / kPlotSpanX * lastPoint);
    return static_cast<int16_t>(std::clamp(index, -32768.0, 32767.0));
}

float levelAt(double y)
{
    const double limited = std::clamp(y, -32768.0, 32767.0);
    const int16_t graphY = static_cast<int16_t>(core::roundHalfEven(limited));
    const float dB = GraphYToDb(graphY);
    return std::clamp(dB, kBottomDb, kTopDb);
}

QString bandwidthText(float sampleFrequency)
{
    return core::formatNumber(static_cast<double>(sampleFrequency) * 115.0 / 256.0, "0");
}

void fillGaps(std::vector<float>& curve, int16_t lastPoint)
{
    // The scan stays inside the vector even if lastPoint exceeds its size.
    const int last = std::min<int>(lastPoint, static_cast<int>(curve.size()) - 1);
    int from = 1;
    while (from < last) {
        int i = from;
        while (i <= last && !undrawn(curve[static_cast<std::size_t>(i)]))
            ++i;
        // An undrawn run that reaches last has no drawn point to its right, so nothing more is
        // filled.
        if (i >= last)
            return;
        const int a = i - 1;
        int b = i + 1;
        while (b <= last && undrawn(curve[static_cast<std::size_t>(b)]))
            ++b;
        if (b > last)
            return;  // nothing drawn to the right: no line to draw
        const float startDb = curve[static_cast<std::size_t>(a)];
        // Linear fill: with point 2 at -10 and point 5 at -40, the slope is -10, so points 3 and 4
        // become -20 and -30.
        const float slope = (curve[static_cast<std::size_t>(b)] - startDb) / static_cast<float>(b - a);
        for (int k = i; k < b; ++k)
            curve[static_cast<std::size_t>(k)] = startDb + static_cast<float>(k - a) * slope;
        from = b + 1;
    }
}

CurveEdit::CurveEdit(int16_t lastPoint)
    : lastPoint_(lastPoint), curve_(static_cast<std::size_t>(lastPoint) + 1, 0.0f), editRight_(lastPoint)
{
}

void CurveEdit::setCurve(std::vector<float> curve)
{
    // The curve is padded with 0 or cut to exactly lastPoint+1 points, so point(i) stays valid for
    // 0..lastPoint.
    curve.resize(static_cast<std::size_t>(lastPoint_) + 1, 0.0f);
    curve_ = std::move(curve);
}

void CurveEdit::setIdle()
{
    drawingActive_ = false;
    choosingRegion_ = false;
    awaitingDcClick_ = false;
    editLeft_ = 0;
    editRight_ = lastPoint_;
}

void CurveEdit::startNew()
{
    undo_ = curve_;
    editLeft_ = 0;
    editRight_ = lastPoint_;
    drawingActive_ = true;
    choosingRegion_ = false;
    awaitingDcClick_ = true;
    // Point 0 keeps its value until the DC click sets it.
    for (int i = 1; i <= lastPoint_; ++i)
        at(i) = kUndrawn;
}

void CurveEdit::startEdit(float dropDb)
{
    undo_ = curve_;
    for (float& value : curve_) {
        value -= dropDb;
        // Lowering stops at -60 dB; a point at -50 lowered by 20 becomes -60.
        if (value < kBottomDb)
            value = kBottomDb;
    }
    // -1 means no region edge has been chosen yet.
    editLeft_ = -1;
    editRight_ = lastPoint_;
    drawingActive_ = true;
    choosingRegion_ = true;
    awaitingDcClick_ = false;
}

void CurveEdit::abort()
{
    // The undo copy is restored only during a drawing. While idle, abort just resets the state.
    if (drawingActive_)
        curve_ = undo_;
    setIdle();
}

void CurveEdit::normalize()
{
    const float highest = *std::max_element(curve_.begin(), curve_.end());
    for (float& value : curve_)
        value -= highest;
}

ClickResult CurveEdit::click(int16_t j, float d)
{
    ClickResult result;
    if (!drawingActive_)
        return result;

    if (choosingRegion_) {
        j = std::clamp<int16_t>(j, 0, lastPoint_);
        result.kind = ClickKind::RegionEdge;
        result.point = j;
        // The first edge sets both ends. The second either widens to the right, widens to the
        // left, or, on the same point, takes one point more. Clicking the last point twice makes
        // the region lastPoint-1..lastPoint.
        if (editLeft_ < 0) {
            editLeft_ = j;
            editRight_ = j;
        } else {
            if (j > editLeft_) {
                editRight_ = j;
            } else if (j == editLeft_) {
                editRight_ = static_cast<int16_t>(j + 1);
                if (editRight_ > lastPoint_) {
                    editRight_ = lastPoint_;
                    editLeft_ = static_cast<int16_t>(lastPoint_ - 1);
                }
            } else {
                editLeft_ = j;
            }
            // Points after editLeft up to editRight become undrawn and are redrawn. editLeft keeps
            // its value as the start of the first line.
            for (int i = editLeft_ + 1; i <= editRight_; ++i)
                at(i) = kUndrawn;
            choosingRegion_ = false;
            result.regionChosen = true;
        }
        // A region starting at point 0 begins with the DC click.
        awaitingDcClick_ = editLeft_ == 0;
        return result;
    }

    if (awaitingDcClick_) {
        j = 0;
        editLeft_ = 0;
        at(0) = d;
        awaitingDcClick_ = false;
        result.kind = ClickKind::DcLevel;
    } else {
        // Each point is forced into editLeft+1..editRight, so the drawing only moves right. With
        // editLeft 5, a click at point 3 sets point 6.
        if (j <= editLeft_)
            j = static_cast<int16_t>(editLeft_ + 1);
        if (j > editRight_)
            j = editRight_;
        at(j) = d;
        result.kind = ClickKind::Point;
        result.from = editLeft_;
        editLeft_ = j;
    }
    result.point = j;
    // The point reaching the right edge completes the curve. Gaps left by skipped points are
    // filled, and the model goes idle.
    if (j == editRight_) {
        fillGaps(curve_, lastPoint_);
        result.complete = true;
        setIdle();
    }
    return result;
}

Readout CurveEdit::readout(int16_t j, float d) const
{
    Readout shown;
    if (!drawingActive_) {
        // While idle, the readout shows the curve's stored level at the point under the pointer.
        shown.point = std::clamp<int16_t>(j, 0, lastPoint_);
        shown.level = curve_[static_cast<std::size_t>(shown.point)];
        return shown;
    }
    // While drawing, the index is pulled into the region; while choosing a region, -1 left is read
    // as 0.
    if (j < 0)
        j = 0;
    else if (j > editRight_)
        j = editRight_;
    else if (j < editLeft_)
        j = editLeft_;
    if (choosingRegion_) {
        shown.point = std::max<int16_t>(j, 0);
        shown.level = curve_[static_cast<std::size_t>(shown.point)];
    } else if (awaitingDcClick_) {
        shown.zeroFrequency = true;
        shown.level = d;
    } else {
        shown.point = j;
        shown.level = d;
        shown.hideDcHint = true;
    }
    return shown;
}

}  // namespace curve_edit
