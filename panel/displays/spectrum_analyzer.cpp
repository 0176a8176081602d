/*
 * Runs the spectrum analyzer window on top of LiveDisplayWindow. Its controls are built once, each
 * bound to its id in the window's layout table, and then wired to handlers. Those handlers keep
 * the Settings fields in step with the controls and call requestSettingsSend after each change. A
 * 100 ms timer has the device-link library draw both traces on the plot picture, and on every
 * fourth tick it also redraws the grid and the marker. Form_Load must run before the timer does
 * useful work, because it sets up the trace tables, the lists and the saved choices. Form_Resize
 * and HideControls_Click relay the window's size and mode out through the layout table.
 */
#include "displays/spectrum_analyzer.h"

#include "core/library.h"
#include "core/numbers.h"
#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "main/main_window_controls.h"
#include "reports/graph_printouts.h"
#include "reports/page_printer.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/printer.h"
#include "ui/trapped_connection.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using displaylayout::ControlPlace;
using displaylayout::Shown;
using displaylayout::kSizeLeftAlone;

// The window's controls as its layout table numbers them.
enum ControlId : int {
    // Ids run consecutively from 0. Each control array reserves a run of ids starting at its base:
    // the 13 axes labels take 0–12, so kMarkerXLabel is 13. The seven control labels take 19–25,
    // so kHScroll1 is 26. The three trace options take 28–30, and the list ends with kCommand1 at
    // 46.
    kAxesLabel0,
    kMarkerXLabel = kAxesLabel0 + 13,
    kYellowMarkerLabel,
    kBlueMarkerLabel,
    kYellowMarkerdBLabel,
    kBlueMarkerdBLabel,
    kAnalyzerBandwidth,
    kControlLabel0,
    kHScroll1 = kControlLabel0 + 7,
    kCommand3,
    kDisplayTraceControl0,
    kYellowSignalSelectControl = kDisplayTraceControl0 + 3,
    kYellowTraceGainControl,
    kYellowTraceOVLDisplay,
    kYellowTraceGainDisplay,
    kBlueSignalSelectControl,
    kBlueTraceGainControl,
    kBlueTraceOVLDisplay,
    kBlueTraceGainDisplay,
    kAveragerClearButton,
    kAveragerOnOffButton,
    kAveragerModeButton,
    kNumAveragesScroll,
    kNumAveragesDisplay,
    kHideControls,
    kCommand4,
    kCommand1,
};

// Averages run from 2^0 to 2^15, which is 1 to 32768. Trace choices run from 0 to 2, indexing the
// Blue, Yellow and Both options.
constexpr int kLastAverageExponent = 15;
constexpr int kLastTraceSelect = 2;

// The plot in display units; the tall plot multiplies every y by 1.72.
constexpr double kPlotLeft = 500;
// The plot spans x from 500 to 6900 in display units, with 920 trace points across it. That makes
// one point about 6.96 units wide.
constexpr double kPlotWidth = 6400;
constexpr double kPointsAcross = 920;

// A plot outline in display-unit y: the white frame's top and bottom edges, six dotted horizontal
// rows, and the vertical extent shared by the dotted columns and the marker line.
struct PlotGrid {
    int frameTop, frameBottom;
    std::array<int, 6> rows;
    int lineTop, lineBottom;  // vertical grid lines and the marker line
};
// The white frame sits one unit outside the grid on the left and on the right (499 against 500,
// 6901 against 6900).
constexpr int kFrameLeft = 499;
constexpr int kFrameRight = 6901;
constexpr int kGridLeft = 500;
constexpr int kGridRight = 6900;
// Seven columns, 800 units apart, split the 6400-unit width into eight equal parts.
constexpr std::array<int, 7> kGridColumns = {1300, 2100, 2900, 3700, 4500, 5300, 6100};
constexpr PlotGrid kNormalGrid = {90, 2875, {495, 890, 1285, 1680, 2075, 2470}, 100, 2865};
// Each tall value is the normal one times 1.72, rounded to the nearest unit. For example, 2875 ×
// 1.72 = 4945 and 495 × 1.72 ≈ 851.
constexpr PlotGrid kTallGrid = {155, 4945, {851, 1531, 2210, 2890, 3569, 4248}, 172, 4928};

constexpr QRgb kGridGreen = qRgb(0, 128, 0);

// Builds the table rows in two kinds. Plot rows are labels in and under the plot, shown in every
// mode. Group rows are the controls below the plot, shown by default only while the controls are
// shown. The averaging row uses WithControlsAveraging. Print, Close and Hide Controls use Kept.
// Scroll and gain bars pass false for the font flag.
std::vector<ControlPlace> buildAnalyzerLayoutRows()
{
    const auto plot = [](int id, int left, int top, int width = kSizeLeftAlone, int height = kSizeLeftAlone) {
        return ControlPlace{id, left, top, width, height, Shown::Always, true, true, true};
    };
    const auto group = [](int id, int left, int top, int width = kSizeLeftAlone, int height = kSizeLeftAlone,
                          bool font = true, Shown shown = Shown::WithControls) {
        return ControlPlace{id, left, top, width, height, shown, font, false, false};
    };
    std::vector<ControlPlace> rows;
    rows.push_back(plot(kAxesLabel0, 120, 0));
    // Tops of the axis labels -10 through -70, down the left of the plot. Label 0 ("0dB") sits at
    // top 0.
    constexpr std::array<int, 7> axisTops = {390, 795, 1185, 1575, 1980, 2370, 2760};
    for (int i = 1; i <= 7; ++i)
        rows.push_back(plot(kAxesLabel0 + i, 120, axisTops[static_cast<size_t>(i - 1)]));
    // The line under the plot at top 3000, read left to right: "0", "Freq:", the marker frequency,
    // "Hz", "Mag:", the yellow and blue readouts with their "dB" labels, then the bandwidth and
    // "Hz".
    rows.push_back(plot(kAxesLabel0 + 8, 600, 3000));
    rows.push_back(plot(kAxesLabel0 + 9, 1440, 3000));
    rows.push_back(plot(kMarkerXLabel, 1920, 3000, 615, 195));
    rows.push_back(plot(kAxesLabel0 + 10, 2640, 3000));
    rows.push_back(plot(kAxesLabel0 + 11, 3240, 3000));
    rows.push_back(plot(kYellowMarkerLabel, 3720, 3000));
    rows.push_back(plot(kYellowMarkerdBLabel, 4320, 3000));
    rows.push_back(plot(kBlueMarkerLabel, 4800, 3000));
    rows.push_back(plot(kBlueMarkerdBLabel, 5400, 3000));
    rows.push_back(plot(kAnalyzerBandwidth, 5640, 3000, 1215, 195));
    rows.push_back(plot(kAxesLabel0 + 12, 6960, 3000));

    rows.push_back(group(kControlLabel0 + 0, 0, 3360));
    rows.push_back(group(kHScroll1, 720, 3360, 5415, 255, false));
    rows.push_back(group(kCommand3, 6240, 3360, 1095, 255));
    rows.push_back(group(kControlLabel0 + 2, 1800, 3720));
    rows.push_back(group(kYellowTraceGainControl, 3720, 3720, 255, 855, false));
    rows.push_back(group(kControlLabel0 + 3, 4680, 3720));
    rows.push_back(group(kBlueTraceGainControl, 6600, 3720, 255, 855, false));
    rows.push_back(group(kDisplayTraceControl0 + 1, 840, 3840, 885, 255));
    rows.push_back(group(kYellowTraceOVLDisplay, 4030, 3840));
    rows.push_back(group(kBlueTraceOVLDisplay, 6910, 3840));
    rows.push_back(group(kYellowSignalSelectControl, 1800, 3960, 1935, 615));
    rows.push_back(group(kBlueSignalSelectControl, 4680, 3960, 1935, 615));
    rows.push_back(group(kControlLabel0 + 1, 0, 4080));
    rows.push_back(group(kDisplayTraceControl0 + 0, 840, 4080, 885, 255));
    rows.push_back(group(kYellowTraceGainDisplay, 4030, 4080));
    rows.push_back(group(kBlueTraceGainDisplay, 6910, 4080));
    rows.push_back(group(kDisplayTraceControl0 + 2, 840, 4320, 885, 255));
    rows.push_back(group(kControlLabel0 + 6, 4440, 4680, kSizeLeftAlone, kSizeLeftAlone, true,
                         Shown::WithControlsAveraging));
    rows.push_back(group(kNumAveragesDisplay, 6240, 4680, kSizeLeftAlone, kSizeLeftAlone, true,
                         Shown::WithControlsAveraging));
    rows.push_back(group(kControlLabel0 + 4, 0, 4800));
    rows.push_back(group(kAveragerClearButton, 960, 4800, 615, 375));
    rows.push_back(group(kAveragerOnOffButton, 1560, 4800, 735, 375));
    rows.push_back(group(kControlLabel0 + 5, 2400, 4800));
    rows.push_back(group(kAveragerModeButton, 3000, 4800, 1335, 375));
    rows.push_back(group(kNumAveragesScroll, 4440, 4920, 2895, 255, false, Shown::WithControlsAveraging));
    // Print, Close and Hide Controls use Shown::Kept, unlike every other group row.
    rows.push_back(group(kCommand1, 5300, 5400, 855, 375, true, Shown::Kept));
    rows.push_back(group(kCommand4, 6480, 5400, 855, 375, true, Shown::Kept));
    rows.push_back(group(kHideControls, 120, 5520, 1475, 255, true, Shown::Kept));
    return rows;
}

// The number-to-text form of 2^n, in 32 bits (" 32768").
QString averagesText(int exponent)
{
    // The exponent is clamped to the range 0–15 before shifting. For example, 10 gives 1 << 10 =
    // 1024, and a stored 20 gives 32768.
    return core::plainNumber(static_cast<int32_t>(1) << std::clamp(exponent, 0, kLastAverageExponent));
}

} // namespace

// The rows and the table are function-local statics, built on the first call and kept for the
// program's life. Rows is declared first, so it is built before the table that takes it. In the
// trace entry, the step per point is 6400 / 920 ≈ 6.957 units. Its last two values match the
// lineBottom of the normal grid (2865) and the tall grid (4928).
const displaylayout::DisplayLayoutTable& analyzerLayoutTable()
{
    static const std::vector<ControlPlace> rows = buildAnalyzerLayoutRows();
    static const displaylayout::DisplayLayoutTable table{
        SpecDisp::kScaleWidth,
        SpecDisp::kScaleHeight,
        7575,
        6330,
        1.0,
        SpecDisp::kTallFactor,
        {1, SpecDisp::kLastTableEntry, kPlotLeft, kPlotWidth / kPointsAcross, 2865, 4928},
        false,
        rows,
    };
    return table;
}

QStringList analyzerSignalList(int16_t channelConfiguration, int16_t stageCount)
{
    // Configuration 0 gives four fixed entries plus one per stage; any other configuration gives
    // six fixed entries plus a left and a right entry per stage. With 3 stages, that is 7 entries
    // or 12. A stage count of zero or less adds no per-stage entries, so the list never has fewer
    // than four.
    QStringList entries;
    if (channelConfiguration == 0) {
        entries = {QStringLiteral("Primary In"), QStringLiteral("Reference In"), QStringLiteral("Equalizer Output"),
                   QStringLiteral("Line Output")};
        for (int k = 1; k <= stageCount; ++k)
            entries << QStringLiteral("Filter ") + core::plainNumber(k) + QStringLiteral(" Output");
    } else {
        entries = {QStringLiteral("Left In"),          QStringLiteral("Right In"),
                   QStringLiteral("Left EQ Output"),   QStringLiteral("Right EQ Output"),
                   QStringLiteral("Left Line Output"), QStringLiteral("Right Line Output")};
        for (int k = 1; k <= stageCount; ++k) {
            entries << QStringLiteral("Left Filt ") + core::plainNumber(k) + QStringLiteral(" Output");
            entries << QStringLiteral("Right Filt ") + core::plainNumber(k) + QStringLiteral(" Output");
        }
    }
    return entries;
}

QString analyzerMarkerFrequency(int point, float sampleFrequency)
{
    // The bin width is held in single precision, and so is its product.
    const float binWidth = sampleFrequency / 2048.0f;
    return core::formatSingle(static_cast<float>(point + 1) * binWidth, "0");
}

QString analyzerLevelReadout(int16_t pixelY, double pixelsPerUnit)
{
    // The pixel row divided by pixels per unit gives the display-unit y. It is converted to 16
    // bits and then passed through GraphYToDb to get the dB readout.
    const int16_t y = core::toInt16(pixelY / pixelsPerUnit);
    return core::formatSingle(GraphYToDb(y), "0.0");
}

void StartSpectrumTimer()
{
    // Only a window that loadAs returns gets its timer started.
    if (auto* analyzer = ui::Windows::loadAs<SpecDisp>())
        analyzer->SpecTimer->start();
}

SpecDisp::SpecDisp()
    : displaylayout::LiveDisplayWindow(kFormName, analyzerLayoutTable(), kDesignClientWidthTwips,
                                       kDesignClientHeightTwips)
{
    // Controls must exist and be connected before placeAtDesignSize, which places them through the
    // layout table's bindings.
    setWindowTitle(QStringLiteral("460-line Spectrum Analyzer"));
    buildControls();
    connectHandlers();
    placeAtDesignSize();
}

SpecDisp::~SpecDisp() = default;

void SpecDisp::buildControls()
{
    // The plot picture is created first, so PlotPicture is set before anything else is bound.
    buildPlotPicture();

    // Each label gets its text colour through its palette (white unless given) and is bound to its
    // table id, so layout passes move and size it.
    const auto bindLabel = [this](int id, const QString& name, const QString& caption, QColor colour = Qt::white) {
        QLabel* label = ui::make<QLabel>(this, name, caption);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
        layout_.bind(id, label);
        return label;
    };
    const std::array<const char*, 13> axes = {"0dB", "-10", "-20", "-30", "-40", "-50", "-60",
                                              "-70", "0",   "Freq:", "Hz", "Mag:", "Hz"};
    for (int i = 0; i <= 12; ++i)
        AxesLabel(i) = bindLabel(kAxesLabel0 + i, QStringLiteral("AxesLabel(%1)").arg(i),
                                 QLatin1String(axes[static_cast<size_t>(i)]));
    MarkerXLabel = bindLabel(kMarkerXLabel, QStringLiteral("MarkerXLabel"), QStringLiteral("90000"));
    YellowMarkerLabel = bindLabel(kYellowMarkerLabel, QStringLiteral("YellowMarkerLabel"), QStringLiteral("-00.0"), Qt::yellow);
    YellowMarkerdBLabel = bindLabel(kYellowMarkerdBLabel, QStringLiteral("YellowMarkerdBLabel"), QStringLiteral("dB"), Qt::yellow);
    BlueMarkerLabel = bindLabel(kBlueMarkerLabel, QStringLiteral("BlueMarkerLabel"), QStringLiteral("-00.0"), Qt::cyan);
    BlueMarkerdBLabel = bindLabel(kBlueMarkerdBLabel, QStringLiteral("BlueMarkerdBLabel"), QStringLiteral("dB"), Qt::cyan);
    AnalyzerBandwidth = bindLabel(kAnalyzerBandwidth, QStringLiteral("AnalyzerBandwidth"), QStringLiteral("20000"));
    const std::array<const char*, 7> controlCaptions = {"Marker:", "Display:", "Yellow Signal Select:",
                                                        "Blue Signal Select:", "Averager:", "Mode:", "Num Averages:"};
    for (int i = 0; i <= 6; ++i)
        ControlLabel(i) = bindLabel(kControlLabel0 + i, QStringLiteral("ControlLabel(%1)").arg(i),
                                    QLatin1String(controlCaptions[static_cast<size_t>(i)]));
    YellowTraceGainDisplay = bindLabel(kYellowTraceGainDisplay, QStringLiteral("YellowTraceGainDisplay"), QStringLiteral("99dB"), Qt::yellow);
    BlueTraceGainDisplay = bindLabel(kBlueTraceGainDisplay, QStringLiteral("BlueTraceGainDisplay"), QStringLiteral("99dB"), Qt::cyan);
    YellowTraceOVLDisplay = bindLabel(kYellowTraceOVLDisplay, QStringLiteral("YellowTraceOVLDisplay"), QStringLiteral("Gain"), Qt::yellow);
    BlueTraceOVLDisplay = bindLabel(kBlueTraceOVLDisplay, QStringLiteral("BlueTraceOVLDisplay"), QStringLiteral("Gain"), Qt::cyan);
    // Starts empty; Form_Load writes the averages count into it.
    NumAveragesDisplay = bindLabel(kNumAveragesDisplay, QStringLiteral("NumAveragesDisplay"), QString());

    const std::array<const char*, 3> traces = {"Blue", "Yellow", "Both"};
    // Option indices 0, 1 and 2 are the values stored in Settings.TraceSelect.
    for (int i = 0; i <= 2; ++i) {
        auto* option = ui::make<QRadioButton>(this, QStringLiteral("DisplayTraceControl(%1)").arg(i),
                                              QLatin1String(traces[static_cast<size_t>(i)]));
        DisplayTraceControl.add(i, option);
        layout_.bind(kDisplayTraceControl0 + i, option);
    }

    YellowSignalSelectControl = ui::make<QListWidget>(this, QStringLiteral("YellowSignalSelectControl"));
    layout_.bind(kYellowSignalSelectControl, YellowSignalSelectControl);
    BlueSignalSelectControl = ui::make<QListWidget>(this, QStringLiteral("BlueSignalSelectControl"));
    layout_.bind(kBlueSignalSelectControl, BlueSignalSelectControl);

    const auto gainBar = [this](int id, const QString& name) {
        // The top end is -40: the bar reads 40 dB at the top.
        auto* bar = new ui::ScrollBar(Qt::Vertical, -40, 0, this);
        bar->setObjectName(name);
        bar->setSmallChange(1);
        bar->setLargeChange(5);
        layout_.bind(id, bar);
        return bar;
    };
    YellowTraceGainControl = gainBar(kYellowTraceGainControl, QStringLiteral("YellowTraceGainControl"));
    BlueTraceGainControl = gainBar(kBlueTraceGainControl, QStringLiteral("BlueTraceGainControl"));

    // The bar holds the exponent, not the count: a value of 10 means 1024 averages.
    NumAveragesScroll = new ui::ScrollBar(Qt::Horizontal, 0, kLastAverageExponent, this);
    NumAveragesScroll->setObjectName(QStringLiteral("NumAveragesScroll"));
    layout_.bind(kNumAveragesScroll, NumAveragesScroll);

    // The marker bar's value is the trace point, from 0 to kLastPoint. Form_Load later sets its
    // small change to 2.
    HScroll1 = new ui::ScrollBar(Qt::Horizontal, 0, kLastPoint, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setSmallChange(1);
    HScroll1->setLargeChange(20);
    layout_.bind(kHScroll1, HScroll1);

    const auto button = [this](int id, const QString& name, const QString& caption) {
        auto* b = ui::make<QPushButton>(this, name, caption);
        layout_.bind(id, b);
        return b;
    };
    AveragerModeButton = button(kAveragerModeButton, QStringLiteral("AveragerModeButton"), QStringLiteral("Exponential"));
    AveragerOnOffButton = button(kAveragerOnOffButton, QStringLiteral("AveragerOnOffButton"), QStringLiteral("Freeze"));
    AveragerClearButton = button(kAveragerClearButton, QStringLiteral("AveragerClearButton"), QStringLiteral("Clear"));
    Command3 = button(kCommand3, QStringLiteral("Command3"), QStringLiteral("Find Peak "));
    Command1 = button(kCommand1, QStringLiteral("Command1"), QStringLiteral("Print"));
    Command4 = button(kCommand4, QStringLiteral("Command4"), QStringLiteral("Close"));
    HideControls = ui::make<QCheckBox>(this, QStringLiteral("HideControls"), QStringLiteral("Hide Controls"));
    layout_.bind(kHideControls, HideControls);
    // Stays hidden; code presses it through pressMarkerInitButton to run MarkerInitButton_Click.
    MarkerInitButton = ui::make<QPushButton>(this, QStringLiteral("MarkerInitButton"), QStringLiteral("Marker"));
    MarkerInitButton->hide();
    // Lowered below its siblings so the controls stay drawn on top of the black picture.
    PlotPicture->lower();

    SpecTimer = new QTimer(this);
    SpecTimer->setObjectName(QStringLiteral("SpecTimer"));
    // The timer is only configured here; Form_Load and StartSpectrumTimer start it.
    SpecTimer->setInterval(100);
}

void SpecDisp::connectHandlers()
{
    // The connections run every handler trapped. The scroll bars connect both onChange and
    // onScroll, so a drag updates the settings while it moves.
    UI_CONNECT_TRAPPED_TIMER(SpecTimer, this, SpecTimer_Timer);
    UI_CONNECT_TRAPPED(&DisplayTraceControl, &ui::OptionGroup::onClick, this, DisplayTraceControl_Click);
    // A click, a double click or an arrow key on a list: the selection's handler.
    UI_CONNECT_TRAPPED(YellowSignalSelectControl, &QListWidget::currentRowChanged, this, YellowSignalSelectControl_Click);
    UI_CONNECT_TRAPPED(YellowSignalSelectControl, &QListWidget::itemDoubleClicked, this, YellowSignalSelectControl_Click);
    UI_CONNECT_TRAPPED(BlueSignalSelectControl, &QListWidget::currentRowChanged, this, BlueSignalSelectControl_Click);
    UI_CONNECT_TRAPPED(BlueSignalSelectControl, &QListWidget::itemDoubleClicked, this, BlueSignalSelectControl_Click);
    UI_CONNECT_TRAPPED(YellowTraceGainControl, &ui::ScrollBar::onChange, this, YellowTraceGainControl_Change);
    UI_CONNECT_TRAPPED(YellowTraceGainControl, &ui::ScrollBar::onScroll, this, YellowTraceGainControl_Change);
    UI_CONNECT_TRAPPED(BlueTraceGainControl, &ui::ScrollBar::onChange, this, BlueTraceGainControl_Change);
    UI_CONNECT_TRAPPED(BlueTraceGainControl, &ui::ScrollBar::onScroll, this, BlueTraceGainControl_Change);
    UI_CONNECT_TRAPPED(AveragerModeButton, &QPushButton::clicked, this, AveragerModeButton_Click);
    UI_CONNECT_TRAPPED(AveragerOnOffButton, &QPushButton::clicked, this, AveragerOnOffButton_Click);
    UI_CONNECT_TRAPPED(AveragerClearButton, &QPushButton::clicked, this, AveragerClearButton_Click);
    UI_CONNECT_TRAPPED(NumAveragesScroll, &ui::ScrollBar::onChange, this, NumAveragesScroll_Change);
    UI_CONNECT_TRAPPED(NumAveragesScroll, &ui::ScrollBar::onScroll, this, NumAveragesScroll_Change);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onChange, this, HScroll1_Change);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onScroll, this, HScroll1_Change);
    UI_CONNECT_TRAPPED(Command3, &QPushButton::clicked, this, Command3_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command4, &QPushButton::clicked, this, Command4_Click);
    UI_CONNECT_TRAPPED(MarkerInitButton, &QPushButton::clicked, this, MarkerInitButton_Click);
    UI_CONNECT_TRAPPED(HideControls, &QCheckBox::toggled, this, HideControls_Click);
}

bool SpecDisp::tallPlot() const
{
    // The plot is tall exactly while Hide Controls is checked.
    return HideControls->isChecked();
}

double SpecDisp::pixelsPerUnit() const
{
    // Client pixels per display unit of height. For example, a 300-pixel client (ClientHeightTwips
    // = 300 × kTwipsPerPixel) over a scale height of 3000 gives 0.1, and 0.172 in the tall plot. A
    // client of zero height gives 0, which the drawing paths check for.
    const double scale = ClientHeightTwips / (scaleHeight_ * ui::kTwipsPerPixel);
    return tallPlot() ? scale * kTallFactor : scale;
}

void SpecDisp::resetTraceTables()
{
    // The tables follow the present client size, scale and plot mode.
    const displaylayout::TraceTables tables = displaylayout::traceTables(
        analyzerLayoutTable(), ClientWidthTwips, ClientHeightTwips, scaleWidth_, scaleHeight_, tallPlot());
    std::copy(tables.pointX.begin(), tables.pointX.end(), TracePointX.begin());
    std::copy(tables.pixelX.begin(), tables.pixelX.end(), TracePixelX.begin());
    // Both traces restart flat at the baseline row, so the next draw starts from an empty plot.
    BlueTraceY.fill(tables.baseLinePixelY);
    YellowTraceY.fill(tables.baseLinePixelY);
}

void SpecDisp::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    // Overrides the 1 set in buildControls.
    HScroll1->setSmallChange(2);

    PlotPicture->clear();
    RedrawTick = 0;
    // The window still has its design scale (twips) here; the first layout
    // pass measures again and sets the display units.
    ClientWidthTwips = core::toInt32(scaleWidth_);
    ClientHeightTwips = core::toInt32(scaleHeight_);
    resetTraceTables();

    // The bars hold the negated gain: a stored gain of 12 sets the bar to -12.
    YellowTraceGainControl->setValue(-Settings.YellowTraceGain);
    BlueTraceGainControl->setValue(-Settings.BlueTraceGain);
    YellowTraceGainControl->setRange(-40, 0);
    BlueTraceGainControl->setRange(-40, 0);
    showGain(Settings.YellowTraceGain, *YellowTraceGainDisplay);
    showGain(Settings.BlueTraceGain, *BlueTraceGainDisplay);

    // The run flag is normalized to 0 or 1 before its caption is shown.
    if (Settings.AnalyzerRunFlag != 1)
        Settings.AnalyzerRunFlag = 0;
    AveragerOnOffButton->setText(analyzerRunCaption());

    // A saved exponent outside 0–15 is clamped and written back to Settings before it is shown and
    // sent.
    Settings.NumAveragesExp = static_cast<int16_t>(std::clamp<int>(Settings.NumAveragesExp, 0, kLastAverageExponent));
    NumAveragesDisplay->setText(averagesText(Settings.NumAveragesExp));
    NumAveragesDisplay->adjustSize();
    NumAveragesScroll->setValue(Settings.NumAveragesExp);

    // Modes other than 1 and 4 become 0.
    if (Settings.AveragerMode != 1 && Settings.AveragerMode != 4)
        Settings.AveragerMode = 0;
    showAveragerMode();

    // The lists are refilled first so the stored choices are clamped to their length before being
    // selected.
    refillSignalLists();
    // While FormLoading is set, signalChosen leaves the gains and averager alone and
    // DisplayTraceControl_Click returns at once. Restoring the saved choices therefore changes
    // nothing else.
    FormLoading = 1;
    selectSignal(*YellowSignalSelectControl, Settings.YellowSignalSelect, &SpecDisp::YellowSignalSelectControl_Click);
    selectSignal(*BlueSignalSelectControl, Settings.BlueSignalSelect, &SpecDisp::BlueSignalSelectControl_Click);
    Settings.TraceSelect = static_cast<int16_t>(std::clamp<int>(Settings.TraceSelect, 0, kLastTraceSelect));
    DisplayTraceControl.select(Settings.TraceSelect);
    FormLoading = 0;

    // Marker back at point 0, then the grid, marker and readouts are drawn before the first tick.
    HScroll1->setValue(0);
    DrawSpectrumGrid();
    UpdateSpectrumMarker();
    requestSettingsSend();
    SpecTimer->start();
}

void SpecDisp::refillSignalLists()
{
    // Both lists get the same entries. For example, 7 entries give last = 6, a stored 9 becomes 6,
    // and -1 becomes 0.
    const QStringList entries = analyzerSignalList(Settings.ChannelConfiguration, Settings.DspStageCount);
    ui::refill(*YellowSignalSelectControl, entries);
    ui::refill(*BlueSignalSelectControl, entries);
    // Stored choices outside the lists (a configuration with fewer entries, a
    // negative value from a file) become the nearest entry.
    const auto last = static_cast<int16_t>(entries.size() - 1);
    Settings.YellowSignalSelect = std::clamp<int16_t>(Settings.YellowSignalSelect, 0, last);
    Settings.BlueSignalSelect = std::clamp<int16_t>(Settings.BlueSignalSelect, 0, last);
}

void SpecDisp::selectSignal(QListWidget& list, int16_t index, void (SpecDisp::*handler)())
{
    // setCurrentRow to the row already current would not change the row, so the handler is run
    // directly instead. Either way, the selection's handler runs exactly once.
    if (list.currentRow() == index)
        ui::runTrapped(QStringLiteral("SignalSelectControl_Click"), [&] { (this->*handler)(); });
    else
        list.setCurrentRow(index);
}

// Shows the averager mode on its button, and the averages controls in the
// exponential mode while the controls are shown.
void SpecDisp::showAveragerMode()
{
    const int16_t mode = Settings.AveragerMode;
    AveragerModeButton->setText(mode == 1   ? QStringLiteral("Exponential")
                                : mode == 4 ? QStringLiteral("Peak Hold")
                                            : QStringLiteral("No Average"));
    // The averages row is hidden in the tall plot whatever the mode is.
    setAveragesControlsVisible(mode == 1 && !tallPlot());
}

void SpecDisp::pressMarkerInitButton()
{
    // Its click runs MarkerInitButton_Click.
    ui::press(*MarkerInitButton);
}

void SpecDisp::setAveragerModeCaption(const QString& caption)
{
    AveragerModeButton->setText(caption);
}

bool SpecDisp::hideControlsChecked() const
{
    return HideControls->isChecked();
}

void SpecDisp::setAveragesControlsVisible(bool visible)
{
    NumAveragesScroll->setVisible(visible);
    // Control label 6 is "Num Averages:", shown and hidden together with its bar and its display.
    ControlLabel(6)->setVisible(visible);
    NumAveragesDisplay->setVisible(visible);
}

void SpecDisp::selectYellowSignal(int16_t index)
{
    selectSignal(*YellowSignalSelectControl, index, &SpecDisp::YellowSignalSelectControl_Click);
}

void SpecDisp::selectBlueSignal(int16_t index)
{
    selectSignal(*BlueSignalSelectControl, index, &SpecDisp::BlueSignalSelectControl_Click);
}

void SpecDisp::setCloseAndPrintEnabled(bool enabled)
{
    // Form_Unload checks Command4's enabled state to decide whether closing is allowed.
    Command4->setEnabled(enabled);
    Command1->setEnabled(enabled);
}

void SpecDisp::clearPicture()
{
    // The stored rows stay: the next tick erases along them (black on black)
    // and draws the traces again, the fourth the grid and the marker.
    PlotPicture->clear();
}

void SpecDisp::showRunState()
{
    AveragerOnOffButton->setText(analyzerRunCaption());
}

void SpecDisp::SpecTimer_Timer()
{
    // The tick advances even while the window is hidden or minimized, cycling 1, 2, 3, 0. The grid
    // and marker are redrawn on the 0 tick, every fourth one (400 ms at a 100 ms interval).
    RedrawTick = static_cast<int16_t>((RedrawTick + 1) % 4);
    if (!isVisible() || isMinimized())
        return;
    if (RedrawTick == 0) {
        DrawSpectrumGrid();
        UpdateSpectrumMarker();
    }
    drawTraces();
    showOverload();
}

void SpecDisp::drawTraces()
{
    // The scale is one of the inputs compared below, so changing the plot mode or the client
    // height forces a redraw.
    const double scale = pixelsPerUnit();
    // A client of no height has no pixel scale to draw with.
    if (!(scale > 0))
        return;
    const velq::Functions& lib = velq::lib();
    ui::TraceImageSurface& surface = traceSurface(lib);
    // The drawing writes every pixel it touches with a value that depends on
    // its inputs alone (the rows drawn before, the frames, the columns, the
    // traces and the scale). Given the same inputs as last time, on a picture
    // nothing else has drawn on since, it would write each pixel as it
    // already is: most ticks bring no new frame.
    TraceDrawing& last = lastDrawing_;
    // The picture's change count catches any other drawing, such as a clear, a grid redraw or a
    // marker move, since the last draw.
    if (last.done && last.pictureChanges == PlotPicture->changeCount() && last.traceSelect == Settings.TraceSelect
        && last.scale == scale && last.blueY == BlueTraceY && last.yellowY == YellowTraceY
        && last.pixelX == TracePixelX && last.blueFrame == LiveData.SpectrumBufferA
        && last.yellowFrame == LiveData.SpectrumBufferB)
        return;
    last.traceSelect = Settings.TraceSelect;
    last.scale = scale;
    last.blueY = BlueTraceY;
    last.yellowY = YellowTraceY;
    last.pixelX = TracePixelX;
    last.blueFrame = LiveData.SpectrumBufferA;
    last.yellowFrame = LiveData.SpectrumBufferB;
    // If DrawSpectrum fails, done stays false, and the next tick draws again instead of skipping.
    last.done = false; // until it has drawn
    lib.DrawSpectrum(surface.deviceContext(), Settings.TraceSelect, scale, BlueTraceY.data(), YellowTraceY.data(),
                     TracePixelX.data(), LiveData.SpectrumBufferA.data(), LiveData.SpectrumBufferB.data());
    last.done = true;
    // Read after the draw, so the next comparison counts from the picture as this draw left it.
    last.pictureChanges = PlotPicture->changeCount();
}

void SpecDisp::showOverload()
{
    // The status word is read unsigned: 0xC000 marks both traces.
    const int q = static_cast<uint16_t>(Unit.OverloadStatus) / 0x4000;
    const bool yellowOverload = q == 2 || q == 3;
    const bool blueOverload = q == 1 || q == 3;
    const auto show = [](QLabel& display, QLabel& marker, bool overload, QColor colour) {
        display.setText(overload ? QStringLiteral("OVL") : QStringLiteral("Gain"));
        display.adjustSize();
        QPalette p = marker.palette();
        // While a trace is overloaded, its OVL display reads "OVL" and its marker readout turns
        // red. Otherwise the readout keeps its own trace colour.
        p.setColor(QPalette::WindowText, overload ? QColor(Qt::red) : colour);
        marker.setPalette(p);
    };
    show(*YellowTraceOVLDisplay, *YellowMarkerLabel, yellowOverload, Qt::yellow);
    show(*BlueTraceOVLDisplay, *BlueMarkerLabel, blueOverload, Qt::cyan);
}

void SpecDisp::DrawSpectrumGrid()
{
    // The grid follows the plot mode, so a mode change needs a redraw to match.
    const PlotGrid& grid = tallPlot() ? kTallGrid : kNormalGrid;
    QPainter painter;
    // The white frame is drawn first. The pen is then changed to dotted green for the rows and
    // columns.
    PlotPicture->beginPainting(painter, Qt::white);
    const QPoint topLeft = toPixels(kFrameLeft, grid.frameTop);
    const QPoint topRight = toPixels(kFrameRight, grid.frameTop);
    const QPoint bottomRight = toPixels(kFrameRight, grid.frameBottom);
    const QPoint bottomLeft = toPixels(kFrameLeft, grid.frameBottom);
    painter.drawLine(topLeft, topRight);
    painter.drawLine(topRight, bottomRight);
    painter.drawLine(bottomRight, bottomLeft);
    painter.drawLine(bottomLeft, topLeft);

    QPen dotted = painter.pen();
    dotted.setColor(QColor(kGridGreen));
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    for (int row : grid.rows)
        painter.drawLine(toPixels(kGridLeft, row), toPixels(kGridRight, row));
    for (int column : kGridColumns)
        painter.drawLine(toPixels(column, grid.lineTop), toPixels(column, grid.lineBottom));
    painter.end();
    // The frame encloses every row and column, so its rectangle, padded by one pixel for the line
    // width, covers everything drawn here.
    PlotPicture->imageChanged(QRect(topLeft, bottomRight).normalized().adjusted(-1, -1, 1, 1));
}

void SpecDisp::drawMarkerLine(int point, const QColor& colour)
{
    const PlotGrid& grid = tallPlot() ? kTallGrid : kNormalGrid;
    // The point is clamped to 0–kLastPoint before indexing, so the value stored in
    // Panel.SpecMarkerLast from any earlier state is read within the table.
    const double x = TracePointX[static_cast<size_t>(std::clamp(point, 0, kLastPoint))];
    const QPoint top = toPixels(x, grid.lineTop);
    const QPoint bottom = toPixels(x, grid.lineBottom);
    PlotPicture->drawLine(top.x(), top.y(), bottom.x(), bottom.y(), colour);
}

void SpecDisp::UpdateSpectrumMarker()
{
    if (isMinimized())
        return;
    const int point = HScroll1->Value();
    MarkerXLabel->setText(analyzerMarkerFrequency(point, Settings.SampleFrequency));
    AnalyzerBandwidth->setText(analyzerBandwidthText(Settings.BandwidthIndex));

    // The old line is erased by drawing it again in black before the new red line goes in, then
    // the new point is stored for the next erase.
    drawMarkerLine(Panel.SpecMarkerLast, Qt::black);
    drawMarkerLine(point, Qt::red);
    Panel.SpecMarkerLast = static_cast<int16_t>(point);

    const double scale = pixelsPerUnit();
    // A client of no height has no drawn rows to read.
    if (!(scale > 0))
        return;
    const auto p = static_cast<size_t>(std::clamp(point, 0, kLastPoint));
    const QString none = QStringLiteral("----");
    const int16_t select = Settings.TraceSelect;
    // TraceSelect 1 is yellow, 0 is blue and 2 is both. The yellow readout shows for 1 or 2, the
    // blue for 0 or 2, and a hidden trace reads "----".
    YellowMarkerLabel->setText(select == 1 || select == 2 ? analyzerLevelReadout(YellowTraceY[p], scale) : none);
    BlueMarkerLabel->setText(select != 1 ? analyzerLevelReadout(BlueTraceY[p], scale) : none);
    // The readouts size themselves to their text ("-38.3" is wider than the
    // design "-00.0" at some font sizes).
    YellowMarkerLabel->adjustSize();
    BlueMarkerLabel->adjustSize();
}

void SpecDisp::DisplayTraceControl_Click(int index)
{
    // Ignored while minimized, and while Form_Load is restoring the saved choice.
    if (isMinimized() || FormLoading != 0)
        return;
    PlotPicture->clear();
    resetTraceTables();
    // Stored after the tables are reset. HScroll1_Change then redraws the marker and readouts for
    // the new choice.
    Settings.TraceSelect = static_cast<int16_t>(index);
    HScroll1_Change();
}

void SpecDisp::signalChosen(QListWidget& list, int16_t& select, int16_t& gain, ui::ScrollBar& gainBar)
{
    // A user's new signal resets that trace's gain to 0, requests an averager clear, and sets the
    // run flag to 1 with the "Run" caption. During Form_Load only the selection is stored.
    if (FormLoading == 0) {
        gain = 0;
        gainBar.setValue(0);
        Settings.AveragerClear = 1;
        Settings.AnalyzerRunFlag = 1;
        AveragerOnOffButton->setText(QStringLiteral("Run"));
    }
    // Nothing selected (a list being refilled) stores nothing.
    if (list.currentRow() >= 0)
        select = static_cast<int16_t>(list.currentRow());
    requestSettingsSend();
}

void SpecDisp::YellowSignalSelectControl_Click()
{
    signalChosen(*YellowSignalSelectControl, Settings.YellowSignalSelect, Settings.YellowTraceGain,
                 *YellowTraceGainControl);
}

void SpecDisp::BlueSignalSelectControl_Click()
{
    signalChosen(*BlueSignalSelectControl, Settings.BlueSignalSelect, Settings.BlueTraceGain, *BlueTraceGainControl);
}

void SpecDisp::showGain(int16_t gain, QLabel& label)
{
    // A gain of 12 reads "12dB".
    label.setText(core::plainNumber(gain) + QStringLiteral("dB"));
    label.adjustSize();
}

void SpecDisp::YellowTraceGainControl_Change()
{
    // The bar value is negated back: a bar at -12 stores a gain of 12.
    Settings.YellowTraceGain = static_cast<int16_t>(-YellowTraceGainControl->Value());
    showGain(Settings.YellowTraceGain, *YellowTraceGainDisplay);
    requestSettingsSend();
}

void SpecDisp::BlueTraceGainControl_Change()
{
    Settings.BlueTraceGain = static_cast<int16_t>(-BlueTraceGainControl->Value());
    showGain(Settings.BlueTraceGain, *BlueTraceGainDisplay);
    requestSettingsSend();
}

void SpecDisp::AveragerModeButton_Click()
{
    const int16_t mode = Settings.AveragerMode;
    // Cycles 1 (Exponential) to 4 (Peak Hold) to 0 (No Average) and back to 1. Any other value
    // goes to 1.
    Settings.AveragerMode = mode == 1 ? int16_t{4} : mode == 4 ? int16_t{0} : int16_t{1};
    showAveragerMode();
    requestSettingsSend();
}

void SpecDisp::NumAveragesScroll_Change()
{
    Settings.NumAveragesExp = static_cast<int16_t>(NumAveragesScroll->Value());
    NumAveragesDisplay->setText(averagesText(Settings.NumAveragesExp));
    NumAveragesDisplay->adjustSize();
    requestSettingsSend();
}

void SpecDisp::AveragerOnOffButton_Click()
{
    // The run flag flips first, so the caption shows its new state.
    toggleAnalyzerRun();
    AveragerOnOffButton->setText(analyzerRunCaption());
    requestSettingsSend();
}

void SpecDisp::AveragerClearButton_Click()
{
    // Only sets the request; requestSettingsSend carries it out.
    Settings.AveragerClear = 1;
    requestSettingsSend();
}

void SpecDisp::HScroll1_Change()
{
    UpdateSpectrumMarker();
}

void SpecDisp::Command3_Click()
{
    // Finds the highest point on the screen: the smallest pixel row among the shown traces. The
    // strict < keeps the first point on a tie. At a single point the yellow trace is tested before
    // the blue one.
    const int16_t select = Settings.TraceSelect;
    int best = 0;
    int bestY = std::numeric_limits<int>::max();
    for (int i = 0; i <= kLastPoint; ++i) {
        const auto p = static_cast<size_t>(i);
        // Both traces: at each point the yellow one is tested first.
        if (select == 1 || select == 2) {
            if (YellowTraceY[p] < bestY) {
                bestY = YellowTraceY[p];
                best = i;
            }
        }
        if (select != 1) {
            if (BlueTraceY[p] < bestY) {
                bestY = BlueTraceY[p];
                best = i;
            }
        }
    }
    // The marker moves through the bar's change handler.
    HScroll1->setValue(best);
}

void SpecDisp::moveMarkerByMouse(int button, double x)
{
    if (button != 1)
        return;
    // For example, x = 1200 gives (700 / 6400) × 920 = 100.625, which floors to point 100. An x
    // left of 500 gives a negative value, which is clamped to 0.
    const double point = std::floor((x - kPlotLeft) / kPlotWidth * kPointsAcross);
    HScroll1->setValue(static_cast<int>(std::clamp(point, 0.0, static_cast<double>(kLastPoint))));
}

reports::AnalyzerPrintState SpecDisp::analyzerPrintState() const
{
    const auto selectedEntry = [](const QListWidget& list) {
        // A list with no current row gives empty text.
        const QListWidgetItem* item = list.currentRow() >= 0 ? list.currentItem() : nullptr;
        return item != nullptr ? item->text() : QString();
    };
    reports::AnalyzerPrintState state;
    // Collects the texts as the window shows them, for the printout.
    state.traceOption = DisplayTraceControl.selected();
    state.markerPoint = HScroll1->Value();
    state.bandwidth = AnalyzerBandwidth->text();
    state.blueSignal = selectedEntry(*BlueSignalSelectControl);
    state.yellowSignal = selectedEntry(*YellowSignalSelectControl);
    state.blueGain = BlueTraceGainDisplay->text();
    state.yellowGain = YellowTraceGainDisplay->text();
    state.markerFrequency = MarkerXLabel->text();
    state.blueMarker = BlueMarkerLabel->text();
    state.yellowMarker = YellowMarkerLabel->text();
    state.averagerMode = AveragerModeButton->text();
    state.numAverages = NumAveragesDisplay->text();
    return state;
}

void SpecDisp::Command1_Click()
{
    // A failure of the dialog or the printer ends the handler without a message.
    try {
        // Cancel prints nothing and shows nothing.
        if (!ui::showPrinterDialog(QStringLiteral("SPECTRUM.PDF"), this))
            return;
        bool printed = false;
        {
            // The printer lives in its own scope, so it is finished and released before any error
            // box appears.
            reports::PainterPagePrinter printer(&ui::currentPrinter());
            // Printing counts as failed if the printer did not become active or
            // PrintSpectrumAnalyzer returned false.
            printed = printer.active() && reports::PrintSpectrumAnalyzer(printer, true);
        }
        if (!printed)
            ui::messageBox(QStringLiteral("Print Error"), QStringLiteral("Error printing Spectrum Analyzer, check printer."), ui::MessageButtons::Ok,
                           ui::MessageIcon::Critical);
    } catch (const std::exception&) {
    }
}

void SpecDisp::Command4_Click()
{
    // Closing leaves the run flag at 1 with the "Run" caption, requests an averager clear, and
    // sends settings, before the window is put away.
    Settings.AnalyzerRunFlag = 1;
    AveragerOnOffButton->setText(QStringLiteral("Run"));
    Settings.AveragerClear = 1;
    requestSettingsSend();
    if (MainWindowControls* main = loadedMainWindowControls()) {
        main->restoreAfterLiveDisplay();
    } else {
        // Without the main window: the same steps on the displays and the link status.
        Panel.DisplayMode = 0;
        hide();
        if (ui::Form* coef = ui::Windows::find(kCoefDisplayWindow))
            coef->hide();
        setConnectionStatus(Link.PortOpen != 0 ? kStatusLinkUp : kStatusPortClosed);
    }
}

void SpecDisp::MarkerInitButton_Click()
{
    // Resends the window's whole state: redraws the marker, refills and reselects both lists, and
    // forces the averaging settings out again.
    UpdateSpectrumMarker();

    refillSignalLists();
    selectSignal(*YellowSignalSelectControl, Settings.YellowSignalSelect, &SpecDisp::YellowSignalSelectControl_Click);
    selectSignal(*BlueSignalSelectControl, Settings.BlueSignalSelect, &SpecDisp::BlueSignalSelectControl_Click);

    // The averaging command goes out again whatever was last sent.
    DeviceShadow.SentNumAveragesExp = kShadowReset;
    DeviceShadow.SentAveragerMode = kShadowReset;

    // Stepped back, so that the click steps it forward to where it was.
    const int16_t mode = Settings.AveragerMode;
    // For example, mode 1 steps back to 0 and the click returns it to 1; 4 goes to 1 and back to
    // 4; 0 goes to 4 and back to 0.
    Settings.AveragerMode = mode == 1 ? int16_t{0} : mode == 4 ? int16_t{1} : int16_t{4};
    AveragerModeButton_Click();

    // An index of -1 (no option selected) becomes 0, so the plot is cleared and the marker redrawn
    // even then.
    DisplayTraceControl_Click(std::max(DisplayTraceControl.selected(), 0));
}

void SpecDisp::Form_Unload(bool& cancel)
{
    // With Close enabled, the close steps run and the unload goes on. With it disabled, the unload
    // is cancelled and the user is told why.
    if (Command4->isEnabled()) {
        Command4_Click();
        return;
    }
    cancel = true;
    ui::messageBox(QStringLiteral("Closing the Spectrum Analyzer"),
                   QStringLiteral("You must first close the filter control window before closing the Spectrum Analyzer."),
                   ui::MessageButtons::Ok, ui::MessageIcon::Information);
}

void SpecDisp::Form_Resize()
{
    // Ends here while minimized, or when a size correction raises its own pass.
    if (!passGoesOn())
        return;
    const displaylayout::DisplayLayout layout = layOutClient();
    // The trace tables follow the new layout, and both traces restart flat at its baseline before
    // the controls are placed.
    std::copy(layout.traces.pointX.begin(), layout.traces.pointX.end(), TracePointX.begin());
    std::copy(layout.traces.pixelX.begin(), layout.traces.pixelX.end(), TracePixelX.begin());
    BlueTraceY.fill(layout.traces.baseLinePixelY);
    YellowTraceY.fill(layout.traces.baseLinePixelY);
    layout_.applyPass(layout);
}

void SpecDisp::HideControls_Click()
{
    // Toggling the box switches between the normal and tall plot, so the picture and trace tables
    // are reset for the new mode. The layout as it now is then applies the toggle.
    PlotPicture->clear();
    resetTraceTables();
    layout_.applyToggle(layOutNow());
}
