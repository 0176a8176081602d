/*
 * Feeds the parametric windows' output-level bargraph and overload display. parametricMeterReading
 * picks a level word and overload bits from Unit by window kind, channel configuration and stage
 * or equalizer, and parametricLevelDb turns the level into decibels against a full-scale value.
 * ParametricMeter builds the bargraph, its twelve scale labels and a hidden "Internal Overload"
 * label on the frame, and starts a 100 ms timer. takeColours records the normal and overload
 * colours that showOverload paints onto the boost boxes. tick reads the unit, shows the overload
 * and redraws the bargraph.
 */
#include "equalizers/parametric_meter.h"

#include "link/unit_status.h"
#include "main/level_meters.h"
#include "settings/channel_labels.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "ui/make_control.h"
#include "ui/picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A level of 20675 is 0 dB; 10337 is about -6.0 dB.
constexpr double kFullScaleLevel = 20675;
constexpr int kTimerInterval = 100; // ms

struct MeterPlaces {
    int bargraphTop;
    int testLabelLeft;
    int testLabelTop;
};

MeterPlaces placesOf(ParametricWindowKind kind)
{
    // The tri-parametric frame puts the bargraph and the overload label 120 lower than the dual
    // one.
    return kind == ParametricWindowKind::TriParametric ? MeterPlaces{420, 300, 3300} : MeterPlaces{300, 180, 3180};
}

constexpr std::array<const char*, 12> kScaleLabels = {"OL",  "+3",  "0",   "-3",  "-6",  "-9",
                                                      "-12", "-15", "-18", "-24", "-30", "-39"};

int32_t atLeastOne(int32_t word)
{
    // Zero or negative levels become 1 so the logarithm stays finite; a level of 1 is about -86.3
    // dB.
    return std::max<int32_t>(word, 1);
}

// The slot of a tri-parametric stage's channel in the stereo configurations:
// the left channel's stages 1 and 2 run in slots 1 and 3, the right
// channel's stages 3 and 4 in slots 2 and 4.
int16_t channelSlot(int16_t stage)
{
    return stage <= 2 ? static_cast<int16_t>(2 * stage - 1) : static_cast<int16_t>(2 * (stage - 2));
}

} // namespace

ParametricMeterReading parametricMeterReading(ParametricWindowKind kind, int16_t configuration,
                                              int16_t stageOrEqualizer)
{
    ParametricMeterReading reading;
    if (kind == ParametricWindowKind::DualParametric) {
        const int16_t eq = stageOrEqualizer;
        // The dual parametric path uses meter levels 5 and 6 as left and right, and applies no
        // 15-bit mask. Linked stereo takes the louder side and ORs slots 9 and 10. Independent
        // picks the side by equalizer, with 2 on the right. Any other configuration reads the left
        // side with the equalizer's own slot.
        const int32_t left = atLeastOne(Unit.MeterLevels(5));
        const int32_t right = atLeastOne(Unit.MeterLevels(6));
        switch (configuration) {
        case kStereoLinked:
            reading.level = std::max(left, right);
            reading.overload = static_cast<int16_t>(Unit.SlotOverloadBits(9) | Unit.SlotOverloadBits(10));
            break;
        case kStereoIndependent:
            reading.level = eq == 2 ? right : left;
            reading.overload = Unit.SlotOverloadBits(static_cast<int16_t>(eq + 8));
            break;
        default:
            reading.level = left;
            reading.overload = Unit.SlotOverloadBits(static_cast<int16_t>(eq + 8));
            break;
        }
        return reading;
    }

    const int16_t stage = stageOrEqualizer;
    int32_t word = 1;
    switch (configuration) {
    case kStereoLinked: {
        // Linked stereo reads both slots of stage s, 2s - 1 and 2s (stage 2 reads 3 and 4), takes
        // the larger level and ORs the overloads.
        const auto first = static_cast<int16_t>(2 * stage - 1);
        const auto second = static_cast<int16_t>(2 * stage);
        word = std::max(atLeastOne(Unit.LevelArray(first)), atLeastOne(Unit.LevelArray(second)));
        reading.overload = static_cast<int16_t>(Unit.SlotOverloadBits(first) | Unit.SlotOverloadBits(second));
        break;
    }
    case kStereoIndependent: {
        const int16_t slot = channelSlot(stage);
        word = atLeastOne(Unit.LevelArray(slot));
        reading.overload = Unit.SlotOverloadBits(slot);
        break;
    }
    default:
        // Any other configuration reads the stage's own slot.
        word = atLeastOne(Unit.LevelArray(stage));
        reading.overload = Unit.SlotOverloadBits(stage);
        break;
    }
    // Bit 15 of the slot word is no part of the level.
    reading.level = atLeastOne(word & 0x7FFF);
    return reading;
}

double parametricLevelDb(int32_t level)
{
    // The difference of natural logs divided by ln 10 is log10 of level / full scale, and x 20
    // gives decibels.
    return 20.0 * (std::log(static_cast<double>(level)) - std::log(kFullScaleLevel)) / std::log(10.0);
}

QColor boxBackColor(const QLineEdit& box)
{
    return box.palette().color(QPalette::Base);
}

QColor boxForeColor(const QLineEdit& box)
{
    return box.palette().color(QPalette::Text);
}

ParametricMeter::ParametricMeter(ParametricWindowKind kind, QWidget& outputLevelFrame, QVector<QLineEdit*> boostBoxes)
    : QObject(&outputLevelFrame), kind_(kind), boostBoxes_(std::move(boostBoxes))
{
    const MeterPlaces places = placesOf(kind);
    Bargraph1 = ui::make<ui::Picture>(&outputLevelFrame, QStringLiteral("Bargraph1"), 540, places.bargraphTop, 255, 2775);
    Bargraph1->setBackColor(kMeterDarkGrey);
    Bargraph1->setSunkenBorder(true);
    Bargraph1->clear();
    // The labels run from "OL" down to "-39", 240 apart, starting at the bargraph's top.
    for (int k = 0; k < static_cast<int>(kScaleLabels.size()); ++k)
        ui::make<QLabel>(&outputLevelFrame, QStringLiteral("ScaleLabel%1").arg(k), QString::fromLatin1(kScaleLabels[k]),
                         855, places.bargraphTop + 240 * k, 480, 195);

    TestLabel = ui::make<QLabel>(&outputLevelFrame, QStringLiteral("TestLabel"), QStringLiteral("Internal Overload"),
                                 places.testLabelLeft, places.testLabelTop, 1215, 375);
    TestLabel->setAlignment(Qt::AlignCenter);
    TestLabel->setAutoFillBackground(true);
    QPalette labelColours = TestLabel->palette();
    labelColours.setColor(QPalette::Window, QColor(255, 0, 0));
    labelColours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    TestLabel->setPalette(labelColours);
    // Stays hidden until showOverload sees a non-zero nibble.
    TestLabel->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerInterval);
    Timer1->start();
}

void ParametricMeter::takeColours()
{
    // Without a first box, the normal colours keep whatever they held before.
    if (!boostBoxes_.isEmpty() && boostBoxes_.front() != nullptr) {
        NormalBackColor = boxBackColor(*boostBoxes_.front());
        NormalForeColor = boxForeColor(*boostBoxes_.front());
    }
    OverloadBackColor = QColor(255, 0, 0);
    OverloadForeColor = QColor(255, 255, 255);
}

void ParametricMeter::giveColours(QLineEdit& box, const QColor& back, const QColor& fore)
{
    // Only a box whose colours are not right yet is touched, so a steady
    // state repaints nothing.
    if (boxBackColor(box) == back)
        return;
    // Only the background is compared, so a box with the right background but a wrong text colour
    // is left as it is.
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, back);
    colours.setColor(QPalette::Text, fore);
    box.setPalette(colours);
}

void ParametricMeter::showOverload(int16_t nibble)
{
    // In the tri-parametric window, boxes 0..3 map to bits 8, 4, 2 and 1, and the first set bit
    // from 8 wins: nibble 6 flags box 1. In the dual window, bit 8 flags box 0, otherwise bit 1
    // flags box 1. Bits 4 or 2 alone flag no box but still show the label.
    int flagged = -1;
    if (nibble != 0) {
        if (kind_ == ParametricWindowKind::TriParametric) {
            constexpr std::array<int16_t, 4> bits = {8, 4, 2, 1};
            for (int box = 0; box < 4 && flagged < 0; ++box)
                if ((nibble & bits[static_cast<size_t>(box)]) != 0)
                    flagged = box;
        } else if ((nibble & 8) != 0) {
            flagged = 0;
        } else if ((nibble & 1) != 0) {
            flagged = 1;
        }
    }
    TestLabel->setVisible(nibble != 0);
    // At most one box is painted with overload colours; every other non-null box gets the normal
    // ones.
    for (int box = 0; box < boostBoxes_.size(); ++box) {
        if (boostBoxes_[box] == nullptr)
            continue;
        if (box == flagged)
            giveColours(*boostBoxes_[box], OverloadBackColor, OverloadForeColor);
        else
            giveColours(*boostBoxes_[box], NormalBackColor, NormalForeColor);
    }
}

void ParametricMeter::tick()
{
    // The configuration is read on each call, so a change shows in the next reading.
    const ParametricMeterReading reading = parametricMeterReading(kind_, Settings.ChannelConfiguration, served_);
    showOverload(reading.overload);
    // The level in decibels picks the dark segment count, and the callback maps bargraph
    // coordinates to pixels for the drawing.
    const int16_t dark = LevelToBargraphSegment(parametricLevelDb(reading.level));
    drawBargraphSegments(*Bargraph1, dark, [this](double x1, double y1, double x2, double y2) {
        return meterBoxPixels(*Bargraph1, x1, y1, x2, y2);
    });
}
