/*
 * Runs the two adaptive filter windows as one class, configured by a row of differences that picks
 * the kind, the frame row and the number of conditions. buildControls creates every control once
 * and connects each signal to its handler. loadStep then copies the served stage's table entries
 * into the controls in a fixed order: each slider gets its value while its range is wide, then the
 * range is narrowed. The handlers write back through reference accessors into the kind's per-stage
 * tables and mark the change. A 100 ms timer turns the stage's level word into dark meter cells.
 */
#include "adaptive/adaptive_window.h"

#include "adaptive/fs_adjust.h"
#include "core/library.h"
#include "core/numbers.h"
#include "link/display_windows.h"
#include "link/unit_status.h"
#include "link/update_driver.h"
#include "main/channel_labels.h"
#include "main/level_meters.h"
#include "main/main_window_controls.h"
#include "main/ravaza_control.h"
#include "settings/channel_labels.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Period of Timer1, which redraws the meter from the level words.
constexpr int kMeterIntervalMs = 100;
// With this divisor a level word of 2067 reads about -20 dB, and a word of 1 about -86.3 dB.
constexpr double kFullScaleLevel = 20675;  // a level word of 0 dB
// HScroll1_Change rounds only sizes at or above this, so a size of 119 is stored as it is.
constexpr int kSizeSnapFrom = 120;         // from here up sizes are multiples of 16

// The frame's rows of the two windows: OK is the default and the cancel
// button; the help file has no topic of their own.
const StageWindowRow kOneChannelRow{"Ctl1CH", "1-Channel Adaptive", 0, ServedKind::Stage, InOutCaptions::Filter,
                                    OkRole::DefaultAndCancel, Activation::Own};
const StageWindowRow kTwoChannelRow{"Ctl2CH", "Reference Canceller", 0, ServedKind::Stage, InOutCaptions::Filter,
                                    OkRole::DefaultAndCancel, Activation::Own};
// lastCondition 4 gives five condition options (0..4); 6 gives seven (0..6).
const AdaptiveWindowDifferences kOneChannel{AdaptiveKind::OneChannel, &kOneChannelRow, 4};
const AdaptiveWindowDifferences kTwoChannel{AdaptiveKind::TwoChannel, &kTwoChannelRow, 6};

// Wraps ui::make for the group boxes, taking the name and caption as C strings.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return ui::make<QGroupBox>(parent, QLatin1String(name), QLatin1String(caption), left, top, width, height);
}

// The default height of 255 is the same height the scroll bars and option buttons get.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height = 255)
{
    return ui::make<QLabel>(parent, name, caption, left, top, width, height);
}

// Each option is named with its index appended ("AdaptSelect3") and is added to the group under
// that index, which the group's onClick handlers receive.
void addOption(ui::OptionGroup& group, QWidget* parent, const char* name, int index, const QString& caption,
               int left, int top, int width)
{
    group.add(index, ui::make<QRadioButton>(parent, QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index),
                                            caption, left, top, width, 255));
}

// Returns true if the coefficient display or the analyzer exists and is visible; centre then
// leaves the window where it is.
bool liveDisplayShown()
{
    for (const char* name : {kCoefDisplayWindow, kAnalyzerWindow}) {
        if (const ui::Form* display = ui::Windows::find(name); display != nullptr && display->isVisible())
            return true;
    }
    return false;
}

// The stage's slot in stereo independent: each channel's first stage, then
// its second (the right channel's stages are 3 and 4).
constexpr std::array<int16_t, 4> kIndependentSlot = {1, 3, 2, 4};

// Writes into Unit.LevelArray itself: a word below 1 is replaced by 1. After masking, 0x8005 reads
// 5 and 0x8000 reads 1.
int32_t flooredWord(int16_t slot)
{
    int32_t& word = Unit.LevelArray(slot);
    if (word < 1)
        word = 1;
    // Bit 15 is no level: a word of 0x8000 reads as the floor, not as 0.
    return std::max<int32_t>(word & 0x7FFF, 1);
}

} // namespace

// Stereo linked, stage 2: the louder of slots 3 and 4. Stereo independent, stage 2: slot 3.
// Otherwise slot 2. In stereo independent a stage outside 1..4 makes the .at call throw.
int32_t adaptiveMeterLevel(int16_t configuration, int16_t stage)
{
    if (configuration == kStereoLinked)
        return std::max(flooredWord(static_cast<int16_t>(2 * stage - 1)), flooredWord(static_cast<int16_t>(2 * stage)));
    const int16_t slot = configuration == kStereoIndependent ? kIndependentSlot.at(static_cast<size_t>(stage - 1)) : stage;
    return flooredWord(slot);
}

// The level in dB relative to kFullScaleLevel goes to LevelToBargraphSegment: 20675 gives 0 dB and
// 1 about -86.3 dB.
int16_t adaptiveMeterDarkCells(int32_t level)
{
    return LevelToBargraphSegment(20.0 * std::log10(static_cast<double>(level) / kFullScaleLevel));
}

// The differences are kept by value, and all controls exist from construction on; loadStep fills
// them for a stage later.
AdaptiveFilterWindow::AdaptiveFilterWindow(const AdaptiveWindowDifferences& differences)
    : StageWindow(*differences.row), differences_(differences)
{
    buildControls();
}

AdaptiveFilterWindow::~AdaptiveFilterWindow() = default;

void AdaptiveFilterWindow::buildControls()
{
    const bool one = oneChannel();
    dialogframe::setClientTwips(*this, 8160, 5100);

    FSizeFrame = frame(this, "FSizeFrame", one ? "Filter Size" : "Filter Size ", 120, 120, 3375, 1575);
    // Design ranges wide enough for any stored value: the load sets each
    // value before the limits of the stage, which then clamp what is beyond.
    // The size slider stores only at the release of a drag, where the size
    // snaps; the others store every step of a drag (their Scroll runs Change).
    HScroll1 = new ui::ScrollBar(Qt::Horizontal, 4, 32767, FSizeFrame, ui::DragReports::ScrollThenChange);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    ui::placeTwips(*HScroll1, 120, 300, 3135, 255);
    // A page step moves the size by 64 taps.
    HScroll1->setLargeChange(64);
    HScroll1->setSmallChange(1);
    FilterSize = label(FSizeFrame, QStringLiteral("FilterSize"), QString(), 120, 660, 1095);
    label(FSizeFrame, QStringLiteral("Label2"), QStringLiteral("taps"), 1320, 660, 1095);
    FilterSizeTime = label(FSizeFrame, QStringLiteral("FilterSizeTime"), QString(), 120, 930, 1095);
    label(FSizeFrame, QStringLiteral("Label5"), QStringLiteral("milliseconds"), 1320, 930, 1095);
    // Opens the maximum size dialog through Command4_Click.
    Command4 = ui::make<QPushButton>(FSizeFrame, "Command4", QStringLiteral("Adjust Maximum Size"), 120, 1200, 3135,
                                     315);

    Frame2 = frame(this, "Frame2", one ? "Prediction Span" : "Delay", 120, 1800, 3375, 1215);
    HScroll2 = new ui::ScrollBar(Qt::Horizontal, 0, 32767, Frame2, ui::DragReports::ChangePerStep);
    HScroll2->setObjectName(QStringLiteral("HScroll2"));
    ui::placeTwips(*HScroll2, 120, 300, 3135, 255);
    // The one-channel page step of 1 is replaced by 50 in loadStep.
    HScroll2->setLargeChange(one ? 1 : 100);
    HScroll2->setSmallChange(1);
    // Both span labels show the slider value plus one (see HScroll2_Change).
    SpanLabel = label(Frame2, QLatin1String(one ? "PSpan" : "Delay"), QString(), 120, 660, 1095);
    label(Frame2, QStringLiteral("Label3"), QStringLiteral("samples"), 1320, 660, 1095);
    SpanTimeLabel = label(Frame2, QLatin1String(one ? "PSpanTime" : "DelayTime"), QString(), 120, 930, 1095);
    label(Frame2, QStringLiteral("Label6"), QStringLiteral("milliseconds"), 1320, 930, 1095);

    Frame3 = frame(this, "Frame3", "Adapt Rate", 120, 3120, 3375, 1335);
    // Built from 0, the lowest rate a setup file may hold: the load's own
    // narrowing to 1 then moves a stored 0 and stores the 1 the unit is sent.
    HScroll3 = new ui::ScrollBar(Qt::Horizontal, 0, 2047, Frame3, ui::DragReports::ChangePerStep);
    HScroll3->setObjectName(QStringLiteral("HScroll3"));
    ui::placeTwips(*HScroll3, 120, 300, 3135, 255);
    HScroll3->setLargeChange(64);
    HScroll3->setSmallChange(1);
    label(Frame3, QStringLiteral("Label4"), QStringLiteral("Mu ="), 120, 660, 495);
    AdaptRate = label(Frame3, QStringLiteral("AdaptRate"), QString(), 615, 660, 615);
    label(Frame3, QStringLiteral("Label1"), QStringLiteral("x 2"), 1245, 660, 315);
    // Raised and shorter than its neighbours so it reads as the exponent of "x 2".
    label(Frame3, QStringLiteral("Label22"), QStringLiteral("-14"), 1560, 600, 375, 195);
    addOption(AdaptMode, Frame3, "AdaptMode", 0, QStringLiteral("Fixed"), 2160, 600, 1095);
    addOption(AdaptMode, Frame3, "AdaptMode", 1, QStringLiteral("Auto"), 2160, 900, 1095);

    Frame5 = frame(this, "Frame5", one ? "Processor Output" : "Output", 3600, 120, 3375, 615);
    // Index 1 is placed on the left and index 0 on the right, with the captions chosen by kind.
    addOption(ProcessOutput, Frame5, "ProcessOutput", 1, processOutputCaption(differences_.kind, 1), 120, 270, 1500);
    addOption(ProcessOutput, Frame5, "ProcessOutput", 0, processOutputCaption(differences_.kind, 0), 1740, 270, 1500);

    // Five rows give a height of max(1890, 2250) = 2250; seven give 2430.
    const int conditionRows = differences_.lastCondition + 1;
    // Tall enough for its conditions and for the threshold under its slider
    // (the five conditions of the 1-channel window end above the threshold).
    ConditionFrame = frame(this, one ? "Frame6" : "Frame7", "Conditional Adaptation", 3600, 840,
                           3375, std::max(540 + 270 * conditionRows, 2250));
    label(ConditionFrame, QStringLiteral("Label7"), QStringLiteral("Filter will adapt:"), 120, 270, 2055);
    // Rows step by 270 from 525, so option 4 sits at 1605 and option 6 at 2145.
    for (int code = 0; code < conditionRows; ++code)
        addOption(AdaptSelect, ConditionFrame, "AdaptSelect", code, adaptSelectCaption(code), 120, 525 + 270 * code,
                  2295);
    // The slider holds the threshold negated: a value of 20 stands for -20 dB.
    Threshold_Scroll = new ui::ScrollBar(Qt::Vertical, 1, 50, ConditionFrame, ui::DragReports::ChangePerStep);
    Threshold_Scroll->setObjectName(QStringLiteral("Threshold_Scroll"));
    ui::placeTwips(*Threshold_Scroll, 2520, 270, 255, 1335);
    Threshold_Scroll->setLargeChange(1);
    Threshold_Scroll->setSmallChange(1);
    label(ConditionFrame, QStringLiteral("Label10"), QStringLiteral("Threshold"), 2400, 1620, 900);
    Threshold = label(ConditionFrame, QStringLiteral("Threshold"), QString(), 2400, 1875, 450);
    label(ConditionFrame, QStringLiteral("Label9"), QStringLiteral("dB"), 2880, 1875, 375);

    // Only the two-channel window builds these controls, so in the one-channel window they stay
    // nullptr or empty, and every use of them is guarded by the same test.
    if (!one) {
        Frame4 = frame(this, "Frame4", "Reference Select", 3600, 3360, 1680, 1215);
        // Design captions; loadStep rewrites options 0 and 1 with refSelectCaption.
        const char* refs[] = {"Ref1", "Ref2", "Ref3", "Right"};
        for (int i = 0; i <= 3; ++i)
            addOption(RefSelect, Frame4, "RefSelect", i, QLatin1String(refs[i]), 120, 240 + 225 * i, 1440);
        // Named Frame6 like the one-channel condition frame; Frame6() returns whichever this kind
        // has.
        DelayChannelFrame = frame(this, "Frame6", "Delay Channel", 5400, 3360, 1575, 615);
        addOption(DelayChan, DelayChannelFrame, "DelayChan", 1, delayChanCaption(1), 120, 270, 1200);
        addOption(DelayChan, DelayChannelFrame, "DelayChan", 0, delayChanCaption(0), 1440, 270, 1200);
    }

    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 120, 4620, 1335, 375);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Clear"), 1560, 4620, 1335, 375);
    Command3 = ui::make<QPushButton>(this, "Command3", QStringLiteral("Filter Out"), 3000, 4620, 1335, 375);
    FreezeButton = ui::make<QPushButton>(this, "FreezeButton", QStringLiteral("Freeze"), 4440, 4620, 1335, 375);

    // The meter and its scale, top to bottom.
    Bargraph1 = new MeterBox(this);
    Bargraph1->setObjectName(QStringLiteral("Bargraph1"));
    ui::placeTwips(*Bargraph1, 7680, 360, 255, MeterBox::kDesignHeight);
    Bargraph1->setBackColor(kMeterDarkGrey);
    Bargraph1->clear();
    // Twelve marks 285 apart from 300, so "-39" starts at 3435.
    const char* scale[][2] = {{"Label12", "OL"},  {"Label11", "+3"},  {"Label8", "0"},    {"Label13", "-3"},
                              {"Label14", "-6"},  {"Label15", "-9"},  {"Label16", "-12"}, {"Label17", "-15"},
                              {"Label18", "-18"}, {"Label19", "-24"}, {"Label20", "-30"}, {"Label21", "-39"}};
    for (int i = 0; i < 12; ++i) {
        QLabel* mark = label(this, QLatin1String(scale[i][0]), QLatin1String(scale[i][1]), 7140, 300 + 285 * i, 495, 225);
        mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Created stopped; loadStep starts it and unloadStep stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(kMeterIntervalMs);

    // The delay channel and reference groups are connected only in the two-channel window,
    // matching where they are built.
    UI_CONNECT_TRAPPED(&AdaptMode, &ui::OptionGroup::onClick, this, AdaptMode_Click);
    UI_CONNECT_TRAPPED(&AdaptSelect, &ui::OptionGroup::onClick, this, AdaptSelect_Click);
    UI_CONNECT_TRAPPED(&ProcessOutput, &ui::OptionGroup::onClick, this, ProcessOutput_Click);
    if (!one) {
        UI_CONNECT_TRAPPED(&DelayChan, &ui::OptionGroup::onClick, this, DelayChan_Click);
        UI_CONNECT_TRAPPED(&RefSelect, &ui::OptionGroup::onClick, this, RefSelect_Click);
    }
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onChange, this, HScroll1_Change);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onScroll, this, HScroll1_Scroll);
    UI_CONNECT_TRAPPED(HScroll2, &ui::ScrollBar::onChange, this, HScroll2_Change);
    UI_CONNECT_TRAPPED(HScroll2, &ui::ScrollBar::onScroll, this, HScroll2_Scroll);
    UI_CONNECT_TRAPPED(HScroll3, &ui::ScrollBar::onChange, this, HScroll3_Change);
    UI_CONNECT_TRAPPED(HScroll3, &ui::ScrollBar::onScroll, this, HScroll3_Scroll);
    UI_CONNECT_TRAPPED(Threshold_Scroll, &ui::ScrollBar::onChange, this, Threshold_Scroll_Change);
    UI_CONNECT_TRAPPED(Threshold_Scroll, &ui::ScrollBar::onScroll, this, Threshold_Scroll_Scroll);
    UI_CONNECT_TRAPPED(FreezeButton, &QPushButton::clicked, this, FreezeButton_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    UI_CONNECT_TRAPPED(Command3, &QPushButton::clicked, this, Command3_Click);
    UI_CONNECT_TRAPPED(Command4, &QPushButton::clicked, this, Command4_Click);
    UI_CONNECT_TRAPPED_TIMER(Timer1, this, Timer1_Timer);

    setFrameButtons(Command1, Command3);
    // The chain names only the first condition option and none of the two-channel controls.
    setTabOrderChain({HScroll1, Command4, HScroll2, HScroll3, AdaptMode.button(0), AdaptMode.button(1),
                      ProcessOutput.button(1), ProcessOutput.button(0), AdaptSelect.button(0), Threshold_Scroll,
                      Command1, Command2, Command3, FreezeButton});
}

QGroupBox* AdaptiveFilterWindow::Frame6() const
{
    return oneChannel() ? ConditionFrame : DelayChannelFrame;
}

// Each accessor returns a reference into the served stage's entry of the kind's table, so a write
// through it changes Settings directly.
int16_t& AdaptiveFilterWindow::filterSizeSetting() const
{
    return oneChannel() ? Settings.OneChFilterSize(servedIndex()) : Settings.TwoChFilterSize(servedIndex());
}

int16_t& AdaptiveFilterWindow::spanSetting() const
{
    return oneChannel() ? Settings.OneChPredictionSpan(servedIndex()) : Settings.TwoChDelay(servedIndex());
}

int16_t& AdaptiveFilterWindow::rateSetting() const
{
    return oneChannel() ? Settings.OneChAdaptRate(servedIndex()) : Settings.TwoChAdaptRate(servedIndex());
}

int16_t& AdaptiveFilterWindow::modeSetting() const
{
    return oneChannel() ? Settings.OneChAdaptMode(servedIndex()) : Settings.TwoChAdaptMode(servedIndex());
}

int16_t& AdaptiveFilterWindow::outputSetting() const
{
    return oneChannel() ? Settings.OneChOutput(servedIndex()) : Settings.TwoChOutput(servedIndex());
}

int16_t& AdaptiveFilterWindow::conditionSetting() const
{
    return oneChannel() ? Settings.OneChAdaptCondition(servedIndex()) : Settings.TwoChAdaptCondition(servedIndex());
}

int16_t& AdaptiveFilterWindow::thresholdSetting() const
{
    return oneChannel() ? Settings.OneChThreshold(servedIndex()) : Settings.TwoChThreshold(servedIndex());
}

// Does nothing while a live display is shown or when there is no primary screen. Each offset is
// half the difference between screen and window size in twips, rounded half to even, clamped to
// the 16-bit range, then limited to 0..32767, so a window larger than the screen lands at the top
// or left edge.
void AdaptiveFilterWindow::centre()
{
    if (liveDisplayShown())
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QRect outer = frameGeometry();
    // In twips, halves to even, kept within what a 16-bit position holds.
    const auto position = [](int screenPixels, int windowPixels) {
        const double twips = (ui::pixelsToTwips(screenPixels) - ui::pixelsToTwips(windowPixels)) / 2.0;
        return velq::lib().MinMax(core::toInt16(std::clamp(core::roundHalfEven(twips), -32768.0, 32767.0)), 0, 32767);
    };
    move(area.x() + ui::twipsToPixels(position(area.width(), outer.width())),
         area.y() + ui::twipsToPixels(position(area.height(), outer.height())));
}

void AdaptiveFilterWindow::loadStep()
{
    const SettingsModel& S = Settings;
    const bool one = oneChannel();

    // 1. Placed as the frame places a window, in whole twips and never off
    // the top or left edge of the screen.
    centre();

    // 2. The two-channel window takes its reference from the stage's channel.
    if (!one) {
        // Replaces the design caption shared with the row.
        setWindowTitle(QStringLiteral("2-CH Adaptive"));
        RefSelect.button(0)->setText(refSelectCaption(0));
        RefSelect.button(1)->setText(refSelectCaption(1));
        Frame4->setVisible(false);
        // Moves the delay channel frame left into the hidden reference frame's place and widens
        // it; its top and height are carried over by converting them back from pixels.
        ui::placeTwips(*DelayChannelFrame, 3600, ui::pixelsToTwips(DelayChannelFrame->y()), 3375,
                       ui::pixelsToTwips(DelayChannelFrame->height()));
        // Overwrites the stored reference at every load with the one derived from the channel
        // configuration and the stage, and then shows it.
        Settings.TwoChReference(servedIndex()) = referenceForStage(S.ChannelConfiguration, servedIndex());
        RefSelect.select(S.TwoChReference(servedIndex()));
    }

    // 3.
    conditionSetting() = std::clamp<int16_t>(conditionSetting(), 0, differences_.lastCondition);

    // 4.
    FSizeFrame->setTitle(filterSizeFrameCaption(S.StageMaxFilterSize(servedIndex())));
    // Cleared before step 7 moves the size slider. Any HScroll1_Change that step 7 sets off then
    // compares the slider with the stored size instead of sending at once.
    FilterSizeUpdating = 0;

    // 5.
    Threshold_Scroll->setValue(-thresholdSetting());
    // Written from the stored value; a stored -20 put the slider at 20 on the line before.
    Threshold->setText(thresholdText(thresholdSetting()));
    // As with the other sliders, the range is set after the value.
    Threshold_Scroll->setRange(1, 50);

    // 6.
    AdaptSelect.select(conditionSetting());

    // 7.
    HScroll1->setRange(HScroll1->Min(), 32767);
    // With the range opened to 32767, the stored size is taken whole. The next line then limits it
    // to the stage's maximum, so a stored 2000 under a maximum of 1000 ends at 1000, and rounded
    // down to a multiple of 16 that is 992.
    HScroll1->setValue(filterSizeSetting());
    HScroll1->setRange(HScroll1->Min(), S.StageMaxFilterSize(servedIndex()));
    // The labels show the value the slider settled on, not the stored one.
    showFilterSize(HScroll1->Value());

    // 8.
    HScroll2->setRange(HScroll2->Min(), 32767);
    HScroll2->setValue(spanSetting());
    // Only the minimum is set here; the maximum stays 32767 until step 11 limits it to the stage's
    // maximum delay.
    HScroll2->setRange(0, HScroll2->Max());
    // A stored span of 0 reads " 1".
    SpanLabel->setText(adaptiveCountText(HScroll2->Value() + 1));
    SpanTimeLabel->setText(adaptiveTimeText(HScroll2->Value() + 1));

    // 9.
    HScroll3->setValue(rateSetting());
    // The minimum is still 0 here, so a stored 0 is shown until the next range change raises it to
    // 1.
    AdaptRate->setText(adaptRateText(HScroll3->Value()));
    // The one-channel window restores the mode here, and the two-channel window restores it after
    // the output option.
    if (one)
        AdaptMode.select(modeSetting());
    HScroll3->setRange(1, HScroll3->Max());

    // 10.
    ProcessOutput.select(outputSetting());
    if (!one) {
        AdaptMode.select(modeSetting());
        DelayChan.select(Settings.TwoChDelayChannel(servedIndex()));
    }

    // 11.
    HScroll3->setRange(HScroll3->Min(), 2047);
    // A stored span beyond the stage's maximum delay is clamped to that delay here.
    HScroll2->setRange(HScroll2->Min(), S.StageMaxDelay(servedIndex()));
    // From here on, a one-channel page step moves the span by 50.
    if (one)
        HScroll2->setLargeChange(50);
    // A stored size below 4 is raised to 4.
    HScroll1->setRange(4, HScroll1->Max());

    // 12.-13. Mirrors of the main window's buttons of the stage.
    loadInOutButton();
    // A non-zero StageFreeze is the adapting stage, and the button names that
    // state: "Adapt".
    if (S.AdaptEnabled != 0) {
        // The Freeze button is usable only while adaptation is enabled; otherwise it is disabled
        // and reads "Freeze".
        FreezeButton->setEnabled(true);
        FreezeButton->setText(S.StageFreeze(servedIndex()) != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze"));
    } else {
        FreezeButton->setEnabled(false);
        FreezeButton->setText(QStringLiteral("Freeze"));
    }

    // 14. The meter's units: the main window's meters show the designed
    // 3435 units over their height; this box, at the designed height, shows
    // as many units per twip.
    const MainWindowControls& main = requiredMainWindowControls();
    // The result is the main meter's height in twips divided by its scale height, times the design
    // height: when the two are equal, ScaleHeight is kDesignHeight.
    Bargraph1->ScaleHeight = main.meterHeightTwips() / main.meterScaleHeight() * MeterBox::kDesignHeight;

    // The meter runs from load to unload, whether or not the window is shown.
    Timer1->start();
}

void AdaptiveFilterWindow::unloadStep()
{
    Timer1->stop();
}

void AdaptiveFilterWindow::activationStep()
{
    // A DSP setup applied while this window was open may have moved
    // CurrentStage.
    Panel.CurrentStage = servedIndex();
    // Called after CurrentStage is set, since the display reads CurrentStage.
    ShowStageInCoefDisplay();
}

void AdaptiveFilterWindow::AdaptMode_Click(int index)
{
    // Each option handler stores the option index as the setting and marks the change; the unit
    // learns of it through the change mark.
    modeSetting() = static_cast<int16_t>(index);
    markChange();
}

void AdaptiveFilterWindow::AdaptSelect_Click(int index)
{
    conditionSetting() = static_cast<int16_t>(index);
    markChange();
}

void AdaptiveFilterWindow::ProcessOutput_Click(int index)
{
    outputSetting() = static_cast<int16_t>(index);
    markChange();
}

void AdaptiveFilterWindow::DelayChan_Click(int index)
{
    // Connected only in the two-channel window, so only the two-channel table is written here.
    Settings.TwoChDelayChannel(servedIndex()) = static_cast<int16_t>(index);
    markChange();
}

void AdaptiveFilterWindow::RefSelect_Click(int index)
{
    Settings.TwoChReference(servedIndex()) = static_cast<int16_t>(index);
    markChange();
}

void AdaptiveFilterWindow::showFilterSize(int value)
{
    FilterSize->setText(adaptiveCountText(value));
    FilterSizeTime->setText(adaptiveTimeText(value));
}

// Upward, from 100 to 130: stored 144, slider set to 144. Downward, from 200 to 130: stored 128.
// From 144 to 100: stored 100 as is. The nested call set off by setValue sees slider and store
// equal and leaves FilterSizeUpdating at 0; the outer call then sets it to 1 and sends.
void AdaptiveFilterWindow::HScroll1_Change()
{
    const int v = HScroll1->Value();
    int16_t& s = filterSizeSetting();
    // When the guard is already 1 on entry, the comparison is skipped and the pending update below
    // is sent.
    if (FilterSizeUpdating != 1) {
        if (v > s) {
            // From 120 up the unit takes sizes in steps of 16: round up. The
            // slider set to the rounded size runs this handler again, which
            // finds the size stored and does nothing.
            if (v >= kSizeSnapFrom) {
                // (130 + 15) & 0x7FF0 = 145 & 0x7FF0 = 144.
                s = static_cast<int16_t>((v + 15) & 0x7FF0);
                HScroll1->setValue(s);
            } else {
                s = static_cast<int16_t>(v);
            }
            FilterSizeUpdating = 1;
        } else if (v < s) {
            if (v >= kSizeSnapFrom) {
                // 130 & 0x7FF0 = 128.
                s = static_cast<int16_t>(v & 0x7FF0);
                HScroll1->setValue(s);
            } else {
                s = static_cast<int16_t>(v);
            }
            FilterSizeUpdating = 1;
        } else {
            FilterSizeUpdating = 0;
        }
    }
    if (FilterSizeUpdating == 1) {
        // A new size restarts the adaptive filter and rebuilds the coefficient
        // display; the countdown leaves the unit time for it.
        showFilterSize(HScroll1->Value());
        // Unlike the other handlers, marks every stage changed, requests a clear of this stage and
        // chooses the longer send delay used for size changes.
        Settings.StageClearRequest(servedIndex()) = -1;
        MarkAllStagesChanged();
        requestSettingsSend(SendDelay::AfterFilterSizeChange);
        FilterSizeUpdating = 0;
        UpdateRun.CoefDisplayResetPending = -1;
    }
}

// Only the labels follow the drag; the size is stored by HScroll1_Change.
void AdaptiveFilterWindow::HScroll1_Scroll()
{
    showFilterSize(HScroll1->Value());
}

void AdaptiveFilterWindow::HScroll2_Change()
{
    const int v = HScroll2->Value();
    // A slider value of 49 is labeled as 50 samples; the stored span is the raw 49.
    SpanLabel->setText(adaptiveCountText(v + 1));
    SpanTimeLabel->setText(adaptiveTimeText(v + 1));
    spanSetting() = static_cast<int16_t>(v);
    markChange();
}

void AdaptiveFilterWindow::HScroll2_Scroll()
{
    // Runs the full Change so that each drag step stores the span and marks the change.
    HScroll2_Change();
}

void AdaptiveFilterWindow::HScroll3_Change()
{
    const int v = HScroll3->Value();
    AdaptRate->setText(adaptRateText(v));
    rateSetting() = static_cast<int16_t>(v);
    markChange();
}

void AdaptiveFilterWindow::HScroll3_Scroll()
{
    HScroll3_Change();
}

void AdaptiveFilterWindow::Threshold_Scroll_Change()
{
    const int v = Threshold_Scroll->Value();
    // The stored threshold is the negated slider value: a slider at 20 stores -20 and shows "-20".
    thresholdSetting() = static_cast<int16_t>(-v);
    Threshold->setText(thresholdText(-v));
    markChange();
}

void AdaptiveFilterWindow::Threshold_Scroll_Scroll()
{
    Threshold_Scroll_Change();
}

void AdaptiveFilterWindow::FreezeButton_Click()
{
    // Both buttons name the stage's state; only the captions of the main
    // window's button are set, its own handler does not run.
    MainWindowControls& main = requiredMainWindowControls();
    int16_t& freeze = Settings.StageFreeze(servedIndex());
    const QString caption = freeze != 0 ? QStringLiteral("Freeze") : QStringLiteral("Adapt");
    // A nonzero state becomes 0 with the caption "Freeze"; zero becomes 1 with "Adapt", matching
    // the captions loadStep chooses.
    freeze = freeze != 0 ? int16_t{0} : int16_t{1};
    FreezeButton->setText(caption);
    main.captionFreezeButton(servedIndex(), caption);
    markChange();
}

void AdaptiveFilterWindow::Command1_Click()
{
    closeWindow();
}

void AdaptiveFilterWindow::Command2_Click()
{
    // Clear goes through the main window's StageClear switch for this stage rather than writing
    // the setting here.
    requiredMainWindowControls().pressSwitch(MainWindowControls::SignalSwitch::StageClear, servedIndex());
}

void AdaptiveFilterWindow::Command3_Click()
{
    pressInOut();
}

void AdaptiveFilterWindow::Command4_Click()
{
    // The dialog works on CurrentStage.
    Panel.CurrentStage = servedIndex();
    // Any loaded instance is unloaded first so that the dialog loads afresh for this stage, and
    // unloaded again afterwards so that the next press loads it anew.
    ui::Windows::unload(FSAdjust::kFormName);
    // When loading fails no dialog is shown, but the reload below still runs.
    if (FSAdjust* dialog = ui::Windows::loadAs<FSAdjust>())
        dialog->showModal();
    ui::Windows::unload(FSAdjust::kFormName);
    // The DSP setup may have refitted every size and limit: the controls read
    // them again, on this same window.
    Panel.CurrentStage = servedIndex();
    Form_Load();
}

void AdaptiveFilterWindow::Timer1_Timer()
{
    // Each tick reads the current configuration, so a configuration change takes effect at the
    // next tick.
    drawMeter(adaptiveMeterDarkCells(adaptiveMeterLevel(Settings.ChannelConfiguration, servedIndex())));
}

void AdaptiveFilterWindow::drawMeter(int darkCells)
{
    // The dark part from the top, then each lit cell as a box of 121 units
    // every 82 units: each box covers the top of the next, leaving a dark
    // dividing line, and the last one shows whole.
    MeterBox& box = *Bargraph1;
    drawBargraphSegments(box, darkCells, [&box](double x1, double y1, double x2, double y2) {
        return meterBoxPixels(box, x1, y1, x2, y2);
    }, kMeterCellBox);
}

// The one-channel window: its own frame row and conditions 0..4.
Ctl1CH::Ctl1CH() : AdaptiveFilterWindow(kOneChannel) {}

// The two-channel window: its own frame row and conditions 0..6.
Ctl2CH::Ctl2CH() : AdaptiveFilterWindow(kTwoChannel) {}
