/*
 * Drives the live level display of a dynamics window: two level bars, a gain indicator and a
 * marker on the window's transfer picture. The constructor builds the pictures, the scale labels
 * and a hidden marker overlay, and it creates LCE_Timer with a 50 ms interval without starting it.
 * On each tick UpdateDynamicsLevels fills InputLevelDb, CurrentGainDb and OutputLevelDb. The
 * drawing methods then read those fields together with the window's thresholds and knee heights.
 * LastGainLineY carries the drawn gain line from one tick to the next.
 */
#include "equalizers/dynamics_meter.h"

#include "core/numbers.h"
#include "link/unit_status.h"
#include "main/level_meters.h"
#include "settings/channel_labels.h"
#include "settings/panel_state.h"
#include "ui/make_control.h"
#include "ui/picture.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

constexpr int kTimerInterval = 50; // ms

const QColor kRed(255, 0, 0);
const QColor kGainLineRed(255, 50, 50);
const QColor kGainLabelBack(0, 0, 128);
const QColor kGainLabelFore(255, 255, 0);
const QColor kMarkerColour(255, 255, 0);

// The bars' units: 0..5000 along the bar (100 a cell, 2 dB), the inner
// width in twips across; the gain picture 0..180 down (+90 dB to -90 dB).
constexpr double kBarLength = 5000;
// Fifty cells of 100 units fill the 5000-unit bar, so each cell is 2 dB.
constexpr double kBarCell = 100;
constexpr double kBarBox = 255;
constexpr double kBarInner = 195;
constexpr double kGainSpan = 180;
constexpr double kGainInner = 315;
constexpr double kGainLineEnd = 320;

ui::Picture* meterPicture(QWidget& parent, const char* name, int left, int top, int width, int height)
{
    auto* picture = ui::make<ui::Picture>(&parent, QString::fromLatin1(name), left, top, width, height);
    picture->setBackColor(kMeterDarkGrey);
    picture->setSunkenBorder(true);
    picture->clear();
    return picture;
}

QLabel* scaleLabel(QWidget& parent, const QString& name, const QString& text, int left, int top, int width,
                   Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = ui::make<QLabel>(&parent, name, text, left, top, width, 195);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// Equalizers use slot + 8, as storedEqualizerValues does. In mono the stage is the slot; otherwise
// stages 1 and 2 map to slots 1 and 3, and stages 3 and 4 map to slots 2 and 4.
int16_t dynamicsLevelSlot(DynamicsWindowKind kind, int16_t configuration, int16_t stageOrEqualizer)
{
    if (kind == DynamicsWindowKind::Equalizer)
        return static_cast<int16_t>(stageOrEqualizer + 8);
    const int16_t stage = stageOrEqualizer;
    if (configuration == kMono)
        return stage;
    return stage <= 2 ? static_cast<int16_t>(2 * stage - 1) : static_cast<int16_t>(2 * (stage - 2));
}

// The low byte is the level and the next byte the gain, a signed byte (200 means -56). Both count
// eighths of a doubling, about 0.75 dB a step. Example: level 120 is 2^15 / 32768, or 0 dB; level
// 0 is about -90.3 dB; gain 8 is +6.02 dB.
DynamicsLevels dynamicsLevels(int32_t word)
{
    const int32_t level = word % 256;
    int32_t gain = (word / 256) % 256;
    if (gain >= 128)
        gain -= 256;
    DynamicsLevels levels;
    levels.inputDb = 20.0 * std::log10(std::pow(2.0, level / 8.0) / 32768.0);
    levels.gainDb = 20.0 * std::log10(std::pow(2.0, gain / 8.0));
    levels.outputDb = levels.gainDb + levels.inputDb;
    return levels;
}

int dynamicsLitCells(double dB)
{
    // Whole part rounding down, then a halving that truncates towards zero:
    // -3.2 dB gives -4 and 48 cells, -2.5 dB -3 and 49.
    const long long whole = static_cast<long long>(core::wholePart(std::clamp(dB, -1.0e6, 1.0e6)));
    // The clamp keeps the cast in range. 0 dB lights 50 cells and -100 dB lights none; lower
    // levels give a negative count, and the draw loops then light nothing.
    return static_cast<int>(50 + core::truncatingDivide(whole, 2));
}

QColor dynamicsCellColor(int cell)
{
    if (cell <= 15)
        return {0, 255, 255};
    if (cell <= 38)
        return {0, 255, 0};
    if (cell <= 46)
        return {255, 255, 0};
    return {255, 0, 0};
}

DynamicsMeter::DynamicsMeter(DynamicsMeterWindow& window, QWidget& form, QWidget& currentGainFrame, int gainLabelLeft)
    : QObject(&form), window_(window)
{
    OutputBG = meterPicture(form, "OutputBG", 240, 180, 255, 5250);
    OutputBG->setScale(0, 0, kBarInner, kBarLength);
    InputBG = meterPicture(form, "InputBG", 1200, 5820, 5250, 255);
    InputBG->setScale(0, 0, kBarLength, kBarInner);
    GainBG = meterPicture(currentGainFrame, "GainBG", 1620, 240, 375, 1410);
    GainBG->setScale(0, 0, kGainInner, kGainSpan);

    // The output scale between its bar and the transfer curve, the input
    // scale between the curve and its bar, and the captions.
    for (int k = 0; k <= 9; ++k)
        scaleLabel(form, QStringLiteral("OutputScale%1").arg(k),
                   k == 0 ? QStringLiteral("0dB") : QStringLiteral("-%1dB").arg(10 * k), 525, 180 + 525 * k, 630);
    // Each input level is centred under its grid line; set flush left, the
    // last two ran together ("-10dB0dB").
    for (int k = 0; k <= 9; ++k)
        scaleLabel(form, QStringLiteral("InputScale%1").arg(k),
                   k == 9 ? QStringLiteral("0dB") : QStringLiteral("-%1dB").arg(90 - 10 * k),
                   k == 9 ? 6120 : 1470 + 525 * k, 5520, 525, Qt::AlignHCenter);
    scaleLabel(form, QStringLiteral("OutputCaption"), QStringLiteral("Output Level"), 60, 5460, 1035);
    scaleLabel(form, QStringLiteral("InputCaption"), QStringLiteral("Input Level"), 120, 5850, 1035);
    scaleLabel(form, QStringLiteral("BottomCaption"), QStringLiteral("-100dB"), 600, 5280, 570, Qt::AlignRight);

    scaleLabel(currentGainFrame, QStringLiteral("GainTop"), QStringLiteral("+90 dB"), 1035, 240, 570, Qt::AlignRight);
    scaleLabel(currentGainFrame, QStringLiteral("GainMiddle"), QStringLiteral("0 dB"), 1035, 848, 570, Qt::AlignRight);
    scaleLabel(currentGainFrame, QStringLiteral("GainBottom"), QStringLiteral("-90 dB"), 1035, 1455, 570,
               Qt::AlignRight);
    const std::array<const char*, 8> letters = {"B", "O", "O", "S", "T", "C", "U", "T"};
    for (int k = 0; k < 8; ++k) {
        const int top = k < 5 ? 240 + 141 * k : 945 + 235 * (k - 5);
        scaleLabel(currentGainFrame, QStringLiteral("GainLetter%1").arg(k), QString::fromLatin1(letters[k]), 2040, top,
                   180);
    }

    LCEGainLabel = ui::make<QLabel>(&currentGainFrame, QStringLiteral("LCEGainLabel"), QStringLiteral("+90 dB"),
                                    gainLabelLeft, 840, 765, 225);
    LCEGainLabel->setAlignment(Qt::AlignCenter);
    LCEGainLabel->setAutoFillBackground(true);
    QPalette colours = LCEGainLabel->palette();
    colours.setColor(QPalette::Window, kGainLabelBack);
    colours.setColor(QPalette::WindowText, kGainLabelFore);
    LCEGainLabel->setPalette(colours);

    // The marker starts hidden at the origin as a kMarkerSize square; MoveDancingMarker keeps the
    // width and height it reads back from this overlay.
    ui::OverlayItem marker;
    marker.kind = ui::OverlayItem::Kind::Ellipse;
    marker.x2 = kMarkerSize;
    marker.y2 = kMarkerSize;
    marker.pen = {QColor(0, 0, 0), 1};
    marker.fill = kMarkerColour;
    marker.visible = false;
    window_.transferPicture().setOverlay(QString::fromLatin1(kDancingMarker), marker);

    LCE_Timer = new QTimer(this);
    LCE_Timer->setObjectName(QStringLiteral("LCE_Timer"));
    LCE_Timer->setInterval(kTimerInterval);
}

// Stopping first and starting after the work places each tick 50 ms after the previous drawing
// ends, so a slow tick does not pile up others.
void DynamicsMeter::LCE_Timer_Timer()
{
    LCE_Timer->stop();
    UpdateDynamicsLevels();
    DrawOutputLevelBar();
    DrawInputLevelBar();
    DrawGainIndicator();
    MoveDancingMarker();
    LCE_Timer->start();
}

void DynamicsMeter::UpdateDynamicsLevels()
{
    // Only a port state of -1 reads the unit's levels; any other state shows silence, -100 dB in
    // and out with no gain.
    if (Link.PortOpen == -1) {
        const DynamicsLevels levels = dynamicsLevels(Unit.LevelArray(window_.meterSlot()));
        InputLevelDb = levels.inputDb;
        CurrentGainDb = levels.gainDb;
        OutputLevelDb = levels.outputDb;
    } else {
        InputLevelDb = -100;
        OutputLevelDb = -100;
        CurrentGainDb = 0;
    }
}

void DynamicsMeter::DrawOutputLevelBar()
{
    const int n = dynamicsLitCells(OutputLevelDb);
    const ui::Pen border{kMeterDarkGrey, 1};
    // Cells fill upwards from the bottom, and the rest up to the top is then painted dark grey,
    // which erases cells lit on earlier ticks.
    double y = kBarLength;
    for (int i = 1; i <= n; ++i) {
        OutputBG->box(0, y, kBarBox, y - kBarCell, border, dynamicsCellColor(i));
        y -= kBarCell;
    }
    OutputBG->box(0, y, kBarBox, 0, border, kMeterDarkGrey);
    // Transfer-picture heights 0..6000 scale by 5/6 to the bar's 0..5000, so a knee at 600 is
    // marked at 500.
    const double c = 5.0 / 6.0 * window_.kneeCY();
    const double b = 5.0 / 6.0 * window_.kneeBY();
    OutputBG->line(0, c, kBarBox, c, {kRed, 3});
    OutputBG->line(0, b, kBarBox, b, {kRed, 3});
}

void DynamicsMeter::DrawInputLevelBar()
{
    const int n = dynamicsLitCells(InputLevelDb);
    const ui::Pen border{kMeterDarkGrey, 1};
    double x = 0;
    for (int i = 1; i <= n; ++i) {
        InputBG->box(x, 0, x + kBarCell, kBarBox, border, dynamicsCellColor(i));
        x += kBarCell;
    }
    InputBG->box(x, 0, kBarLength, kBarBox, border, kMeterDarkGrey);
    // The scale is 50 units a dB, with 0 dB at 5000, so a threshold of -40 is marked at 3000.
    const double comp = 50 * window_.compThreshold() + 5000;
    const double limit = 50 * window_.limitThreshold() + 5000;
    InputBG->line(comp, 0, comp, kBarBox, {kRed, 3});
    InputBG->line(limit, 0, limit, kBarBox, {kRed, 3});
}

void DynamicsMeter::DrawGainIndicator()
{
    LCEGainLabel->setText(core::formatNumber(CurrentGainDb, "0.0") + QStringLiteral(" dB"));
    // The scale is one unit a dB down from +90 at the top, so a gain of +6.02 rounds to 6 and puts
    // the line at 84.
    const int32_t p = core::toInt32(90 - core::roundHalfEven(CurrentGainDb));
    // The line is redrawn only when it moves: the old one is painted over in the background colour
    // before the new one is drawn.
    if (p == LastGainLineY)
        return;
    GainBG->line(0, LastGainLineY, kGainLineEnd, LastGainLineY, {kMeterDarkGrey, 3});
    GainBG->line(0, p, kGainLineEnd, p, {kGainLineRed, 3});
    LastGainLineY = p;
}

void DynamicsMeter::MoveDancingMarker()
{
    ui::Picture& picture = window_.transferPicture();
    const QString key = QString::fromLatin1(kDancingMarker);
    const ui::OverlayItem* current = picture.overlay(key);
    if (current == nullptr)
        return;
    ui::OverlayItem marker = *current;
    // Port state 0 hides the marker; other states place it, including the silent -100 dB that
    // UpdateDynamicsLevels gives.
    if (Link.PortOpen == 0) {
        marker.visible = false;
    } else {
        const auto width = static_cast<float>(marker.x2 - marker.x1);
        const auto height = static_cast<float>(marker.y2 - marker.y1);
        // The marker is centred on the curve's coordinates for the levels: input -40 dB and output
        // -25 dB centre it at (3600, 1500).
        const float left = 60.0f * static_cast<float>(InputLevelDb) - width / 2 + 6000.0f;
        float top = -60.0f * static_cast<float>(OutputLevelDb) - height / 2;
        // Low outputs are held at a top of 5900, which keeps the marker near the bottom edge
        // instead of off the picture.
        if (top > 5900.0f)
            top = 5900.0f;
        marker.x1 = left;
        marker.y1 = top;
        marker.x2 = left + width;
        marker.y2 = top + height;
        marker.visible = true;
    }
    picture.setOverlay(key, marker);
}
