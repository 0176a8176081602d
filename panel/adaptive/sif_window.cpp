/*
 * Builds and drives the spectral inverse filter window for one stage. buildControls lays every
 * widget out in twips and connects each control to its handler last. loadStep saves the analyzer
 * values in kept_, points the analyzer at this window's own settings and fills the controls.
 * activationStep then chooses the yellow input and redraws the grid, and unloadStep puts the saved
 * values back. The slider, option and averager handlers write the per-stage Settings fields.
 * Command2_Click (Build) and Command7_Click (Recall) are the two paths that recompute the stage
 * through runUpdateProcessor.
 */
#include "adaptive/sif_window.h"

#include "adaptive/sif_build.h"
#include "adaptive/sif_labels.h"
#include "link/display_windows.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/update_driver.h"
#include "main/mem_select.h"
#include "settings/analyzer_bandwidth.h"
#include "settings/channel_labels.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/beep.h"
#include "ui/busy.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/picture.h"
#include "ui/trapped_connection.h"

#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace {

// The frame's row: OK is the default and the cancel button; Build is not a
// default button.
const StageWindowRow kSifRow{"CtlSIF", "Spectral Inverse Filter", 0, ServedKind::Stage, InOutCaptions::Filter,
                             OkRole::DefaultAndCancel, Activation::Own};

// 32767 is the largest int16_t, so any stored value fits between these ends while setWithin places
// it.
constexpr int kWideEnd = 32767;
// Bounds of NumAveragesExp, held by the "+" and "-" buttons and by RefreshAnalyzerControls; for
// example, a stored 9 shows as 7.
constexpr int kLowestAveragesExp = 0;
constexpr int kHighestAveragesExp = 7;
// Written at load. unloadStep gives back DisplayMode, AveragerMode and TraceSelect from kept_, but
// not SIFDisplayCountdown.
constexpr int16_t kSifDisplayMode = 3;
constexpr int16_t kExponentialAveraging = 1;
constexpr int16_t kYellowTraceOnly = 1;
constexpr int16_t kTraceStartCountdown = 16;

// The graph in the twips of SpectrumDisplay.
constexpr int kFrameLeft = 499;
// The white frame lies one twip outside the grid's ends on both sides (499 against 500, 6901
// against 6900).
constexpr int kFrameRight = 6901;
constexpr int kFrameTop = 90;
constexpr int kFrameBottom = 2875;
constexpr int kGridLeft = 500;
constexpr int kGridRight = 6900;
constexpr std::array<int, 6> kGridY = {495, 890, 1285, 1680, 2075, 2470};
// Vertical lines every 800 twips from kGridLeft + 800; one more step, 6900, is kGridRight, so the
// grid has eight columns.
constexpr std::array<int, 7> kGridX = {1300, 2100, 2900, 3700, 4500, 5300, 6100};
const QColor kWhite(255, 255, 255);
const QColor kGridGreen(0, 128, 0);
const QColor kMarkerRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// A group box placed in twips, with its object name and caption taken as Latin-1.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    return ui::make<QGroupBox>(parent, QLatin1String(name), QLatin1String(caption), left, top, width, height);
}

// The default height of 255 twips matches a slider row, so a label beside a slider lines up with
// it.
QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
              int height = 255)
{
    return ui::make<QLabel>(parent, QLatin1String(name), caption, left, top, width, height);
}

ui::ScrollBar* slider(QWidget* parent, const char* name, Qt::Orientation orientation, int left, int top, int width,
                      int height, int largeChange)
{
    // Design ends wide enough for any stored value: the refresh sets each
    // value before the ends, which then clamp what lies beyond them.
    auto* bar = new ui::ScrollBar(orientation, -kWideEnd, kWideEnd, parent, ui::DragReports::ChangePerStep);
    bar->setObjectName(QLatin1String(name));
    ui::placeTwips(*bar, left, top, width, height);
    // Limit sliders jump 10 on a page click and the others 5; an arrow click always moves 1.
    bar->setLargeChange(largeChange);
    bar->setSmallChange(1);
    return bar;
}

// index is the option's value in the group, not its position, and it is appended to the object
// name ("ModeSelect1"); ModeSelect adds 1 before 0, so option 1 sits on top.
void addOption(ui::OptionGroup& group, QWidget* parent, const char* name, int index, const QString& caption,
               int left, int top, int width)
{
    group.add(index, ui::make<QRadioButton>(parent, QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index),
                                            caption, left, top, width, 255));
}

// A stored value through a slider: the value first, then the slider's ends.
void setWithin(ui::ScrollBar& bar, int value, int low, int high)
{
    // Widen first, or a value outside the slider's earlier ends would be clamped to those ends
    // before the real ones apply. Example: HScroll2 with a stored 60 is set to 60 and then clamped
    // to 50 by the ends 10..50.
    bar.setRange(-kWideEnd, kWideEnd);
    bar.setValue(value);
    bar.setRange(low, high);
}

void setTextColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// A QLabel paints no background of its own, so autoFill is needed for the Window colour to show.
void setBackColor(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, color);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
}

} // namespace

// In stereo the stage is clamped to 1..4 before the table lookup, so stage 0 gives 0 and stage 6
// gives 7. In mono, stage 1 or lower gives 0 and stage 3 gives 5.
int16_t sifYellowSignalForStage(int16_t configuration, int16_t stage)
{
    if (configuration == kStereoLinked || configuration == kStereoIndependent) {
        constexpr std::array<int16_t, 4> kStereoSignals = {0, 6, 1, 7};
        return kStereoSignals.at(static_cast<size_t>(std::clamp<int>(stage, 1, 4) - 1));
    }
    return stage <= 1 ? int16_t{0} : static_cast<int16_t>(stage + 2);
}

// The row gives the frame its name, caption and button roles; every widget is built here, before
// any load.
CtlSIF::CtlSIF() : StageWindow(kSifRow)
{
    buildControls();
}

CtlSIF::~CtlSIF() = default;

void CtlSIF::buildControls()
{
    // The client area is 9480 by 6420 twips, and every position below is in twips.
    dialogframe::setClientTwips(*this, 9480, 6420);

    SpectrumDisplay = new ui::Picture(this);
    SpectrumDisplay->setObjectName(QStringLiteral("SpectrumDisplay"));
    ui::placeTwips(*SpectrumDisplay, 120, 120, 7020, 3180);
    // Every poll tick draws the grid, the markers and a segment of the traces
    // again; it repaints only what changed.
    SpectrumDisplay->setRepaintsOnlyChanges(true);
    SpectrumDisplay->setBackColor(kBlack);
    // With the twips scale, line coordinates use the same units as the kFrame, kGrid and marker
    // constants.
    SpectrumDisplay->setTwipsScale();
    SpectrumDisplay->clear();
    // The scale down the left side and the ends of the frequency axis.
    const char* dbMarks[] = {"0dB", "-10", "-20", "-30", "-40", "-50", "-60", "-70"};
    // Eight dB labels 395 twips apart: "0dB" at y 10 and "-70" at y 2775.
    for (int i = 0; i < 8; ++i) {
        AxesLabel[i] = label(SpectrumDisplay, "AxesLabel", QLatin1String(dbMarks[i]), 0, 10 + 395 * i, 470, 195);
        AxesLabel[i]->setObjectName(QStringLiteral("AxesLabel%1").arg(i));
        AxesLabel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The frequency axis's "0" starts right of the dB scale, clear of "-70".
    AxesLabel[8] = label(SpectrumDisplay, "AxesLabel8", QStringLiteral("0"), 480, 2920, 300, 195);
    AxesLabel[9] = label(SpectrumDisplay, "AxesLabel9", QStringLiteral("Hz"), 6600, 2920, 360, 195);
    AnalyzerBandwidth = label(SpectrumDisplay, "AnalyzerBandwidth", QString(), 5800, 2920, 780, 195);
    AnalyzerBandwidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The loop touches all ten slots, so each of the ten AxesLabel entries must exist by here.
    for (QLabel* axis : AxesLabel)
        setTextColor(*axis, kWhite);
    setTextColor(*AnalyzerBandwidth, kWhite);

    YellowMarkerLabel = label(this, "YellowMarkerLabel", QStringLiteral("YellowTrace = Filter Input"), 120, 3330, 3400);
    BlueMarkerLabel = label(this, "BlueMarkerLabel", QStringLiteral("BlueTrace = Filter Shape"), 3720, 3330, 3400);
    // The legend in the graph's black: its yellow, cyan and overload red
    // read there as on the traces, and not on the window's light grey.
    for (QLabel* legend : {YellowMarkerLabel, BlueMarkerLabel}) {
        setBackColor(*legend, kBlack);
        legend->setIndent(4);
    }

    Frame3 = frame(this, "Frame3", "Lower Attack Limit", 120, 3660, 3420, 915);
    HScroll1 = slider(Frame3, "HScroll1", Qt::Horizontal, 120, 270, 3180, 255, 10);
    // Lower limit 0..449 and upper 0..459: HScroll1_Change keeps the lower limit at least 10 below
    // the upper one, and 459 - 10 is 449.
    HScroll1->setRange(0, 449);
    AttackLo = label(Frame3, "AttackLo", QString(), 120, 600, 1000);
    AttackLo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Frame3, "Label1", QStringLiteral("Hz"), 1200, 600, 400);

    Frame4 = frame(this, "Frame4", "Upper Attack Limit", 3720, 3660, 3420, 915);
    HScroll4 = slider(Frame4, "HScroll4", Qt::Horizontal, 120, 270, 3180, 255, 10);
    HScroll4->setRange(0, 459);
    AttackHi = label(Frame4, "AttackHi", QString(), 120, 600, 1000);
    AttackHi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Frame4, "Label5", QStringLiteral("Hz"), 1200, 600, 400);

    Frame1 = frame(this, "Frame1", "Filter Range/Gain", 120, 4680, 3420, 1095);
    label(Frame1, "Label16", QStringLiteral("Range:"), 120, 300, 660);
    // The range and gain sliders keep the wide design ends until RefreshSIFControls gives them
    // 10..50 and 0..40.
    HScroll2 = slider(Frame1, "HScroll2", Qt::Horizontal, 840, 300, 1560, 255, 5);
    DRange = label(Frame1, "DRange", QString(), 2460, 300, 480);
    label(Frame1, "Label3", QStringLiteral("dB"), 2980, 300, 360);
    label(Frame1, "Label18", QStringLiteral("Gain:"), 120, 690, 660);
    HScroll3 = slider(Frame1, "HScroll3", Qt::Horizontal, 840, 690, 1560, 255, 5);
    FilterGain = label(Frame1, "FilterGain", QString(), 2460, 690, 480);
    label(Frame1, "Label17", QStringLiteral("dB"), 2980, 690, 360);

    Frame2 = frame(this, "Frame2", "Filter Operation", 3720, 4680, 1740, 1095);
    addOption(ModeSelect, Frame2, "ModeSelect", 1, sifModeCaption(1), 120, 300, 1500);
    addOption(ModeSelect, Frame2, "ModeSelect", 0, sifModeCaption(0), 120, 630, 1500);

    Frame7 = frame(this, "Frame7", "Output Shape", 5580, 4680, 1560, 1095);
    for (int shape = 0; shape <= 2; ++shape)
        addOption(ROSSelect, Frame7, "ROSSelect", shape, sifOutputShapeCaption(shape), 120, 270 + 255 * shape, 1320);

    Frame6 = frame(this, "Frame6", "Analyzer", 7260, 120, 2100, 4455);
    // The slider holds the negated trace gain, so a gain of 12 sits at -12 and a higher gain sits
    // higher on the bar.
    YellowTraceGainControl = slider(Frame6, "YellowTraceGainControl", Qt::Vertical, 120, 300, 255, 1800, 5);
    YellowTraceGainDisplay = label(Frame6, "YellowTraceGainDisplay", QString(), 480, 300, 900);
    YellowTraceOVLDisplay = label(Frame6, "YellowTraceOVLDisplay", QStringLiteral("Gain"), 480, 600, 900);
    label(Frame6, "Label15", QStringLiteral("Num Averages"), 120, 2280, 1860);
    NumAveragesDisplay = label(Frame6, "NumAveragesDisplay", QString(), 120, 2580, 780);
    Command3 = ui::make<QPushButton>(Frame6, "Command3", QStringLiteral("+"), 960, 2550, 435, 315);
    Command4 = ui::make<QPushButton>(Frame6, "Command4", QStringLiteral("-"), 1500, 2550, 435, 315);
    AveragerClearButton =
        ui::make<QPushButton>(Frame6, "AveragerClearButton", QStringLiteral("Clear"), 120, 3060, 1815, 375);
    AveragerOnOffButton =
        ui::make<QPushButton>(Frame6, "AveragerOnOffButton", QStringLiteral("Run"), 120, 3540, 1815, 375);

    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Build"), 7260, 4680, 2100, 375);
    Command6 = ui::make<QPushButton>(this, "Command6", QStringLiteral("Filter Out"), 7260, 5130, 2100, 375);
    Command5 = ui::make<QPushButton>(this, "Command5", QStringLiteral("Store"), 120, 5910, 1335, 375);
    Command7 = ui::make<QPushButton>(this, "Command7", QStringLiteral("Recall"), 1560, 5910, 1335, 375);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 7260, 5910, 2100, 375);
    // Pressing Enter must not start a Build; OK takes the default role from kSifRow.
    Command2->setAutoDefault(false);
    setFrameButtons(Command1, Command6);
    // ModeSelect 1 comes before 0 in the tab order, as it does on screen.
    setTabOrderChain({HScroll1, HScroll4, HScroll2, HScroll3, ModeSelect.button(1), ModeSelect.button(0),
                      ROSSelect.button(0), ROSSelect.button(1), ROSSelect.button(2), YellowTraceGainControl, Command3,
                      Command4, AveragerClearButton, AveragerOnOffButton, Command2, Command6, Command5, Command7,
                      Command1});

    // The connections come after every range and value set above, so none of those settings reach
    // a handler. Each Scroll handler only calls its Change handler, so dragging a slider and
    // releasing it store the same way.
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onChange, this, HScroll1_Change);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onScroll, this, HScroll1_Scroll);
    UI_CONNECT_TRAPPED(HScroll2, &ui::ScrollBar::onChange, this, HScroll2_Change);
    UI_CONNECT_TRAPPED(HScroll2, &ui::ScrollBar::onScroll, this, HScroll2_Scroll);
    UI_CONNECT_TRAPPED(HScroll3, &ui::ScrollBar::onChange, this, HScroll3_Change);
    UI_CONNECT_TRAPPED(HScroll3, &ui::ScrollBar::onScroll, this, HScroll3_Scroll);
    UI_CONNECT_TRAPPED(HScroll4, &ui::ScrollBar::onChange, this, HScroll4_Change);
    UI_CONNECT_TRAPPED(HScroll4, &ui::ScrollBar::onScroll, this, HScroll4_Scroll);
    UI_CONNECT_TRAPPED(&ModeSelect, &ui::OptionGroup::onClick, this, ModeSelect_Click);
    UI_CONNECT_TRAPPED(&ROSSelect, &ui::OptionGroup::onClick, this, ROSSelect_Click);
    UI_CONNECT_TRAPPED(YellowTraceGainControl, &ui::ScrollBar::onChange, this, YellowTraceGainControl_Change);
    UI_CONNECT_TRAPPED(YellowTraceGainControl, &ui::ScrollBar::onScroll, this, YellowTraceGainControl_Scroll);
    UI_CONNECT_TRAPPED(Command3, &QPushButton::clicked, this, Command3_Click);
    UI_CONNECT_TRAPPED(Command4, &QPushButton::clicked, this, Command4_Click);
    UI_CONNECT_TRAPPED(AveragerClearButton, &QPushButton::clicked, this, AveragerClearButton_Click);
    UI_CONNECT_TRAPPED(AveragerOnOffButton, &QPushButton::clicked, this, AveragerOnOffButton_Click);
    UI_CONNECT_TRAPPED(Command6, &QPushButton::clicked, this, Command6_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    UI_CONNECT_TRAPPED(Command5, &QPushButton::clicked, this, Command5_Click);
    UI_CONNECT_TRAPPED(Command7, &QPushButton::clicked, this, Command7_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
}

// Order matters here. The snapshot in kept_ has to come before Settings are overwritten, and
// loaded_ tells unloadStep there is something to give back.
void CtlSIF::loadStep()
{
    const int16_t s = stage();
    // The analyzer is taken over; what it was is given back at unload.
    Settings.AnalyzerRunFlag = 1;
    Settings.AveragerClear = 1;
    kept_ = Kept{Settings.NumAveragesExp,     Settings.AveragerMode, Settings.YellowTraceGain,
                 Settings.YellowSignalSelect, Settings.TraceSelect,  Panel.DisplayMode};
    loaded_ = true;
    // The averages, gain and later the yellow input come from the stage's own stored values, which
    // its handlers write back.
    Settings.NumAveragesExp = Settings.SifAveragesExp(s);
    Settings.AveragerMode = kExponentialAveraging;
    Settings.AnalyzerRunFlag = 1;
    Settings.YellowTraceGain = Settings.SifYellowTraceGain(s);
    Settings.TraceSelect = kYellowTraceOnly;
    Panel.DisplayMode = kSifDisplayMode;
    Settings.SIFDisplayCountdown = kTraceStartCountdown;

    // Converts points 0 through 512 of the stage's stored dB shape into graph heights for the
    // filter-shape trace.
    for (int i = 0; i <= 512; ++i)
        Settings.SIFShapeY(i) = DbToGraphY(Settings.SifShape(s, i));

    // The limits the sliders clamp are not stored while loading.
    Panel.SlidersLoading = 1;
    // The guard clears SlidersLoading on every way out, including an exception from the three
    // calls below. Otherwise the limit handlers would stay silent after a failed load.
    struct LoadingEnds {
        ~LoadingEnds() { Panel.SlidersLoading = 0; }
    } loadingEnds;
    RefreshSIFControls();
    loadInOutButton();
    sifLabelsChanged();
}

void CtlSIF::activationStep()
{
    // Chosen on every activation from the current channel configuration; for example, stereo stage
    // 2 shows signal 6.
    Settings.YellowSignalSelect = sifYellowSignalForStage(Settings.ChannelConfiguration, stage());
    // Clear, then the grid, so no old markers or traces remain under the new frame.
    SpectrumDisplay->clear();
    DrawSIFSpectrumGrid();
    RefreshAnalyzerControls();
}

void CtlSIF::unloadStep()
{
    // The averager is cleared whether or not a load ran.
    Settings.AveragerClear = 1;
    // Without loaded_, an unload with no load before it would write the default zeros of kept_
    // into Settings. Resetting it keeps a second unload from applying them again.
    if (loaded_) {
        Settings.NumAveragesExp = kept_.NumAveragesExp;
        Settings.AveragerMode = kept_.AveragerMode;
        Settings.YellowTraceGain = kept_.YellowTraceGain;
        Settings.YellowSignalSelect = kept_.YellowSignalSelect;
        Settings.TraceSelect = kept_.TraceSelect;
        Panel.DisplayMode = kept_.DisplayMode;
        loaded_ = false;
    }
    // The analyzer runs after the window closes, whatever its state before;
    // its Run/Freeze button is told, or its next press would do the opposite
    // of what it reads.
    Settings.AnalyzerRunFlag = 1;
    if (AnalyzerHandBack* analyzer = loadedAnalyzerForHandBack()) {
        // The picture is cleared only when the analyzer is a visible widget; dynamic_cast gives
        // null for anything that is not a QWidget.
        if (const auto* form = dynamic_cast<const QWidget*>(analyzer); form != nullptr && form->isVisible())
            analyzer->clearPicture();
        analyzer->showRunState();
    }
    // The status picture shows the link again (the poll of this window
    // showed its own state there).
    setConnectionStatus(Link.PortOpen != 0 ? kStatusLinkUp : kStatusPortClosed);
    requestSettingsSend();
}

// Each control is filled from the stage's stored values; the displayed texts come from the slider
// values, so they show any clamping.
void CtlSIF::RefreshSIFControls()
{
    const int16_t s = stage();
    // The stored mode passes through sifLoadedMode and is written back before the option is
    // selected.
    Settings.SifMode(s) = sifLoadedMode(Settings.SifMode(s));
    ModeSelect.select(Settings.SifMode(s));
    // Called directly so the stored mode and the three frame titles follow the selection.
    ModeSelect_Click(Settings.SifMode(s));

    setWithin(*HScroll2, Settings.SifRange(s), 10, 50);
    DRange->setText(sifValueText(HScroll2->Value()));

    Settings.SifOutputShape(s) = sifLoadedShape(Settings.SifOutputShape(s));
    ROSSelect.select(Settings.SifOutputShape(s));

    // The limit sliders keep their ends (the markers are drawn at their
    // values): a stored limit beyond an end moves the slider to that end.
    HScroll1->setValue(Settings.SifLowerLimit(s));
    HScroll4->setValue(Settings.SifUpperLimit(s));

    // Runs after both limit sliders are set, so the markers move to both new points in one pass.
    UpdateSIFLabels();

    setWithin(*HScroll3, Settings.SifGain(s), 0, 40);
    FilterGain->setText(sifValueText(HScroll3->Value()));
}

void CtlSIF::RefreshAnalyzerControls()
{
    // Any value other than 1 becomes 0, so the caption and the toggle see only these two states.
    if (Settings.AnalyzerRunFlag != 1)
        Settings.AnalyzerRunFlag = 0;
    AveragerOnOffButton->setText(analyzerRunCaption());
    Settings.NumAveragesExp =
        static_cast<int16_t>(std::clamp<int>(Settings.NumAveragesExp, kLowestAveragesExp, kHighestAveragesExp));
    NumAveragesDisplay->setText(sifAveragesText(Settings.NumAveragesExp));
    // The gain is negated onto a slider with ends -40..0. A gain of 50 would clamp to -40, and the
    // display would read 40.
    setWithin(*YellowTraceGainControl, -Settings.YellowTraceGain, -40, 0);
    YellowTraceGainDisplay->setText(sifYellowGainText(-YellowTraceGainControl->Value()));
    requestSettingsSend();
}

// Draws over whatever the picture holds; activationStep clears it first.
void CtlSIF::DrawSIFSpectrumGrid()
{
    const ui::Pen frameLine{kWhite};
    SpectrumDisplay->line(kFrameLeft, kFrameTop, kFrameLeft, kFrameBottom, frameLine);
    SpectrumDisplay->line(kFrameLeft, kFrameBottom, kFrameRight, kFrameBottom, frameLine);
    SpectrumDisplay->line(kFrameRight, kFrameBottom, kFrameRight, kFrameTop, frameLine);
    SpectrumDisplay->line(kFrameRight, kFrameTop, kFrameLeft, kFrameTop, frameLine);
    const ui::Pen grid{kGridGreen, 1, ui::PenStyle::Dotted};
    for (const int y : kGridY)
        SpectrumDisplay->line(kGridLeft, y, kGridRight, y, grid);
    for (const int x : kGridX)
        SpectrumDisplay->line(x, kGraphTopY, x, kGraphBottomY, grid);
}

// Each marker is erased by drawing a black line at the point where it was last drawn, and only
// then moved. Example: the lower limit goes from 100 to 120, so a black line goes at
// SIFPointX(100) and a red one at SIFPointX(120). On the first call both old points are 0.
void CtlSIF::UpdateSIFLabels()
{
    AttackLo->setText(sifPointFrequencyText(HScroll1->Value()));
    AttackHi->setText(sifPointFrequencyText(HScroll4->Value()));
    AnalyzerBandwidth->setText(analyzerBandwidthText(Settings.BandwidthIndex));
    for (const int16_t point : {SIFMarkerXLo, SIFMarkerXHi}) {
        const int x = Settings.SIFPointX(point);
        SpectrumDisplay->line(x, kGraphTopY, x, kGraphBottomY, ui::Pen{kBlack});
    }
    SIFMarkerXLo = static_cast<int16_t>(HScroll1->Value());
    SIFMarkerXHi = static_cast<int16_t>(HScroll4->Value());
    for (const int16_t point : {SIFMarkerXLo, SIFMarkerXHi}) {
        const int x = Settings.SIFPointX(point);
        SpectrumDisplay->line(x, kGraphTopY, x, kGraphBottomY, ui::Pen{kMarkerRed});
    }
}

// A one-colour pen in twips, for the trace segments that the poll step draws.
void CtlSIF::SpectrumDisplayLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const QColor& color)
{
    SpectrumDisplay->line(x1, y1, x2, y2, ui::Pen{color});
}

// Takes the overload caption and the two legend colours from the shared SifLabels state.
void CtlSIF::sifLabelsChanged()
{
    YellowTraceOVLDisplay->setText(SifLabels.YellowTraceOVLDisplayCaption);
    setTextColor(*YellowMarkerLabel, SifLabels.YellowMarkerLabelColor);
    setTextColor(*BlueMarkerLabel, SifLabels.BlueMarkerLabelColor);
}

void CtlSIF::HScroll1_Change()
{
    // Returns while a load sets the sliders, so a value clamped by a slider end is not stored as
    // the new limit.
    if (Panel.SlidersLoading != 0)
        return;
    const int16_t s = stage();
    const int v = HScroll1->Value();
    // The lower limit stays at least 10 points below the upper one. With the upper limit at 200, a
    // drag to 195 stores 190, moves the slider back to 190 and beeps.
    if (v > Settings.SifUpperLimit(s) - 10) {
        Settings.SifLowerLimit(s) = static_cast<int16_t>(Settings.SifUpperLimit(s) - 10);
        HScroll1->setValue(Settings.SifLowerLimit(s));
        ui::beep();
    } else {
        Settings.SifLowerLimit(s) = static_cast<int16_t>(v);
    }
    UpdateSIFLabels();
}

void CtlSIF::HScroll1_Scroll()
{
    HScroll1_Change();
}

void CtlSIF::HScroll4_Change()
{
    if (Panel.SlidersLoading != 0)
        return;
    const int16_t s = stage();
    const int v = HScroll4->Value();
    // The mirror of HScroll1_Change: with the lower limit at 100, a drag of the upper one to 105
    // stores 110 and beeps.
    if (v < Settings.SifLowerLimit(s) + 10) {
        Settings.SifUpperLimit(s) = static_cast<int16_t>(Settings.SifLowerLimit(s) + 10);
        HScroll4->setValue(Settings.SifUpperLimit(s));
        ui::beep();
    } else {
        Settings.SifUpperLimit(s) = static_cast<int16_t>(v);
    }
    UpdateSIFLabels();
}

void CtlSIF::HScroll4_Scroll()
{
    HScroll4_Change();
}

void CtlSIF::HScroll2_Change()
{
    // No range check is needed here; the slider's ends 10..50 bound the value.
    Settings.SifRange(stage()) = static_cast<int16_t>(HScroll2->Value());
    DRange->setText(sifValueText(HScroll2->Value()));
}

void CtlSIF::HScroll2_Scroll()
{
    HScroll2_Change();
}

void CtlSIF::HScroll3_Change()
{
    Settings.SifGain(stage()) = static_cast<int16_t>(HScroll3->Value());
    FilterGain->setText(sifValueText(HScroll3->Value()));
}

void CtlSIF::HScroll3_Scroll()
{
    HScroll3_Change();
}

void CtlSIF::ModeSelect_Click(int index)
{
    Settings.SifMode(stage()) = static_cast<int16_t>(index);
    // The three captions follow the mode, because the limits and the range mean different things
    // in each operation.
    Frame1->setTitle(sifRangeFrameCaption(index));
    Frame3->setTitle(sifLowerFrameCaption(index));
    Frame4->setTitle(sifUpperFrameCaption(index));
}

void CtlSIF::ROSSelect_Click(int index)
{
    Settings.SifOutputShape(stage()) = static_cast<int16_t>(index);
}

void CtlSIF::YellowTraceGainControl_Change()
{
    // Undoes the negation on the slider: a slider at -12 gives a gain of 12.
    const auto gain = static_cast<int16_t>(-YellowTraceGainControl->Value());
    YellowTraceGainDisplay->setText(sifYellowGainText(gain));
    Settings.YellowTraceGain = gain;
    // Both the live gain, which is given back at unload, and the stage's copy are written;
    // loadStep reads the stage's copy next time.
    Settings.SifYellowTraceGain(stage()) = gain;
    requestSettingsSend();
}

void CtlSIF::YellowTraceGainControl_Scroll()
{
    YellowTraceGainControl_Change();
}

void CtlSIF::Command3_Click()
{
    // One more exponent step, stopping at 7, and the stage keeps the new value for its next load.
    Settings.NumAveragesExp = static_cast<int16_t>(std::min<int>(Settings.NumAveragesExp + 1, kHighestAveragesExp));
    NumAveragesDisplay->setText(sifAveragesText(Settings.NumAveragesExp));
    Settings.SifAveragesExp(stage()) = Settings.NumAveragesExp;
    requestSettingsSend();
}

void CtlSIF::Command4_Click()
{
    // One exponent step fewer, stopping at 0.
    Settings.NumAveragesExp = static_cast<int16_t>(std::max<int>(Settings.NumAveragesExp - 1, kLowestAveragesExp));
    NumAveragesDisplay->setText(sifAveragesText(Settings.NumAveragesExp));
    Settings.SifAveragesExp(stage()) = Settings.NumAveragesExp;
    requestSettingsSend();
}

void CtlSIF::AveragerClearButton_Click()
{
    Settings.AveragerClear = 1;
    requestSettingsSend();
}

void CtlSIF::AveragerOnOffButton_Click()
{
    // The caption is read after the toggle, so the button names what the next press will do.
    toggleAnalyzerRun();
    AveragerOnOffButton->setText(analyzerRunCaption());
    requestSettingsSend();
}

void CtlSIF::Command6_Click()
{
    pressInOut();
}

void CtlSIF::setBuildButtonsEnabled(bool enabled)
{
    for (QPushButton* button : {Command2, Command5, Command7, Command1})
        button->setEnabled(enabled);
}

// Every button that could start a second build, recall, store or close is disabled while this
// runs. The in/out button's enabled state is kept so it can be put back on both the failure path
// and the success path.
void CtlSIF::Command2_Click()
{
    const int16_t s = stage();
    ui::setBusyPointer(true);
    Command2->setEnabled(false);
    const bool inOutWasEnabled = Command6->isEnabled();
    Command6->setEnabled(false);
    setBuildButtonsEnabled(false);

    // The displayed spectrum is copied point by point into the build input; it starts as zeros.
    std::array<int16_t, kSifPoints> spectrum{};
    for (int p = 0; p < kSifPoints; ++p)
        spectrum[static_cast<size_t>(p)] = Settings.SIFSpectrumY(p);
    const std::optional<std::array<float, kSifPoints>> shape =
        buildSifShape(SifBuildInput{spectrum, Settings.SifLowerLimit(s), Settings.SifUpperLimit(s), Settings.SifRange(s),
                                    Settings.SifMode(s), Settings.SifOutputShape(s), Device.SlotLength(s),
                                    Settings.SampleFrequency});
    // On failure the busy pointer is put back before the message box and the buttons are
    // re-enabled.
    if (!shape) {
        // Nothing is stored: the stage keeps the shape it had.
        ui::setBusyPointer(false);
        ui::messageBox(QStringLiteral("Error!"), QStringLiteral("SIF Calculation Error"), ui::MessageButtons::Ok,
                       ui::MessageIcon::Warning);
        setBuildButtonsEnabled(true);
        Command6->setEnabled(inOutWasEnabled);
        return;
    }
    // Each point is kept both as dB, which Store and later loads use, and as a graph height for
    // the trace.
    for (int p = 0; p < kSifPoints; ++p) {
        const float dB = (*shape)[static_cast<size_t>(p)];
        Settings.SifShape(s, p) = dB;
        Settings.SIFShapeY(p) = DbToGraphY(dB);
    }

    // The stage is marked unbuilt and every stage changed before the update runs, so the new shape
    // is computed and sent.
    Synthesis.StageBuilt(s) = -1;
    MarkAllStagesChanged();
    // Computes the stage's taps from the new shape, downloads them and puts
    // the pointer back.
    runUpdateProcessor(0);

    // A freshly built filter of a bypassed stage is switched in, unless the
    // processor is bypassed.
    if (inOutWasEnabled && Command6->text() == QLatin1String("Filter Out"))
        Command6_Click();

    setBuildButtonsEnabled(true);
    Command6->setEnabled(inOutWasEnabled);
}

void CtlSIF::Command5_Click()
{
    // Stores the current stage's curve through the curve memory chooser.
    ChooseCurveMemory(kSpectralInverseCurveKind, kCurveMemoryStore);
}

void CtlSIF::Command7_Click()
{
    // A nonzero result from the chooser leaves everything unchanged.
    if (ChooseCurveMemory(kSpectralInverseCurveKind, kCurveMemoryRecall) != 0)
        return;
    ui::setBusyPointer(true);
    // The busy pointer is set before the refresh, and the controls then show the recalled values.
    // The stage is rebuilt the same way Build does it, and runUpdateProcessor puts the pointer
    // back.
    RefreshSIFControls();
    Synthesis.StageBuilt(stage()) = -1;
    MarkAllStagesChanged();
    runUpdateProcessor(0);
}

void CtlSIF::Command1_Click()
{
    closeWindow();
}
