/*
 * Builds and runs the coefficient display window: controls are created and placed through a layout
 * table, handlers are wired, and Form_Load resets the panel's coefficient state before pressing
 * the hidden Display Init. Display Init picks filter 0 and runs Command1_Click, which synthesizes
 * changed stages, sets the scroll bar's range to the stage's last tap, picks the smallest zoom
 * that covers it and relabels that option "All". The scroll bar's value is the marker;
 * UpdateCoefMarker slides Panel.CoefWindowStart to keep it in view, redraws trace and marker and
 * rewrites the readouts. A 100 ms timer draws the trace on every tick and the grid and marker on
 * every fourth, all from the shared Panel, LiveData and Settings state.
 */
#include "displays/coef_disp.h"

#include "core/library.h"
#include "core/numbers.h"
#include "link/link_indicators.h"
#include "link/polls.h"
#include "main/main_window_controls.h"
#include "reports/graph_printouts.h"
#include "reports/page_printer.h"
#include "settings/channel_labels.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/printer.h"
#include "ui/trapped_connection.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using displaylayout::ControlPlace;
using displaylayout::Shown;
using displaylayout::kSizeLeftAlone;

// The window's controls as its layout table numbers them.
enum ControlId : int {
    kYAxisMaxLabel,
    kYAxisZeroLabel,
    kYAxisMinLabel,
    kXAxisMinLabel,
    kAxesLabel1,
    kXAxisMaxLabel,
    kAxesLabel7,
    kAxesLabel2,
    kMarkerXLabel,
    kAxesLabel3,
    kAxesLabel4,
    kCoefNumberLabel,
    kAxesLabel5,
    kAxesLabel6,
    kMarkerYLabel,
    kLabel1,
    kHScroll1,
    kFindPeak,
    kFrame1,
    kFrame2,
    kFrame3,
    kHideControls,
    kPrintButton,
    kCloseButton,
    kVScaleControl0,
    // The three option groups take consecutive blocks of 8, 8 and 13 ids after kCloseButton, so
    // option i of a group is its block's first id plus i, and kControlCount is one past the last
    // zoom option.
    kFilterSelectControl0 = kVScaleControl0 + 8,
    kZoomControl0 = kFilterSelectControl0 + 8,
    kControlCount = kZoomControl0 + 13,
};

constexpr int kZoomSteps = 13;
// The number of coefficients each zoom option spans: the first seven double from 32, and the rest
// step by 1024 up to 8192, the whole buffer.
constexpr std::array<int, kZoomSteps> kZoomLength = {32, 64, 128, 256, 512, 1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192};

// Caption of the scale option, the multiplier handed to the library's draw call, and the y-axis
// labels, which are ±1 divided by the multiplier (5X shows ±0.2).
struct ScaleStep {
    const char* caption;
    double scale;
    const char* top;
    const char* bottom;
};
constexpr std::array<ScaleStep, 8> kScaleSteps = {{
    {"1X", 1, "+1.0", "-1.0"},
    {"2X", 2, "+0.5", "-0.5"},
    {"5X", 5, "+0.2", "-0.2"},
    {"10X", 10, "+0.1", "-0.1"},
    {"20X", 20, "+0.05", "-0.05"},
    {"50X", 50, "+0.02", "-0.02"},
    {"100X", 100, "+0.01", "-0.01"},
    {"200X", 200, "+0.005", "-0.005"},
}};

constexpr double kFullScale = 8388608; // 1.0 in the taps' 1.23 fixed point
// Highest tap index in the 8192-entry buffer, and the highest column the marker may take, one
// below the 0..512 column tables' top.
constexpr int kLastCoefficient = 8191;
constexpr int kLastMarkerColumn = 511;

// The plot's frame and grid, normal and large plot, in display units.
struct PlotGrid {
    // The frame rectangle, the span of the dotted horizontal grid rows, the x of the vertical
    // centre line and the marker's vertical extent; kLargeGrid is used while Hide Controls is
    // checked.
    int frameLeft, frameTop, frameRight, frameBottom;
    int gridLeft, gridRight;
    std::array<int, 9> rows;
    int middleX;
    int markerTop, markerBottom;
};
constexpr PlotGrid kNormalGrid = {640, 120, 7309, 2423, 650, 7305,
                                  {350, 581, 811, 1042, 1272, 1502, 1733, 1963, 2194}, 3978, 120, 2423};
constexpr PlotGrid kLargeGrid = {716, 206, 8186, 4168, 728, 8182,
                                 {602, 999, 1395, 1792, 2188, 2583, 2980, 3376, 3774}, 4455, 206, 4168};

// label() rows are always shown, with their flag after the shown mode false only for kHScroll1,
// and keepsLeft set for the three y-axis labels; autoLabel leaves width and height to the label.
// Frames show with the controls, buttons are kept, and each option row names its frame as the last
// field.
std::vector<ControlPlace> buildCoefLayoutRows()
{
    const auto label = [](int id, int left, int top, int width, int height, bool keepsLeft = false) {
        return ControlPlace{id, left, top, width, height, Shown::Always, id != kHScroll1, true, keepsLeft};
    };
    const auto autoLabel = [&](int id, int left, int top) { return label(id, left, top, kSizeLeftAlone, kSizeLeftAlone); };
    std::vector<ControlPlace> rows = {
        label(kYAxisMaxLabel, 30, 120, 600, 195, true),
        label(kYAxisZeroLabel, 300, 1200, 180, 195, true),
        label(kYAxisMinLabel, 30, 2280, 600, 195, true),
        label(kXAxisMinLabel, 120, 2520, 855, 195),
        autoLabel(kAxesLabel1, 1080, 2520),
        label(kXAxisMaxLabel, 6000, 2520, 855, 195),
        autoLabel(kAxesLabel7, 6960, 2520),
        autoLabel(kAxesLabel2, 1320, 2760),
        label(kMarkerXLabel, 1800, 2760, 735, 195),
        autoLabel(kAxesLabel3, 2640, 2760),
        autoLabel(kAxesLabel4, 3240, 2760),
        autoLabel(kCoefNumberLabel, 3960, 2760),
        autoLabel(kAxesLabel5, 4440, 2760),
        autoLabel(kAxesLabel6, 4800, 2760),
        autoLabel(kMarkerYLabel, 5400, 2760),
        autoLabel(kLabel1, 120, 3120),
        label(kHScroll1, 960, 3120, 5055, 255),
        label(kFindPeak, 6120, 3120, 1095, 255),
        {kFrame1, 7410, 0, 975, 3855, Shown::WithControls, true, false, false},
        {kFrame2, 0, 3465, 7350, 1095, Shown::WithControls, true, false, false},
        {kFrame3, 0, 4560, 7350, 1095, Shown::WithControls, true, false, false},
        {kHideControls, 240, 5880, 1575, 255, Shown::Kept, true, false, false},
        {kPrintButton, 6000, 5880, 975, 375, Shown::Kept, true, false, false},
        {kCloseButton, 7320, 5880, 975, 375, Shown::Kept, true, false, false},
    };
    // The scale options stack bottom to top: option 0 (1X) gets top 240 + 7 * 360 = 2760 and
    // option 7 gets top 240.
    for (int i = 0; i <= 7; ++i)
        rows.push_back({kVScaleControl0 + i, 120, 240 + (7 - i) * 360, 760, 255, Shown::Unmanaged, true, false, false,
                        kFrame1});
    // Two rows of four: option 5 lands at x 240 + 1 * 1560 = 1800 in the second row, at top 720.
    for (int i = 0; i <= 7; ++i)
        rows.push_back({kFilterSelectControl0 + i, 240 + (i % 4) * 1560, i <= 3 ? 360 : 720, 1455, 255,
                        Shown::Unmanaged, true, false, false, kFrame2});
    // Seven options in the first row and six in the second; option 9 is column 2 of the second
    // row, at x 240 + 2 * 840 = 1920.
    for (int i = 0; i < kZoomSteps; ++i)
        rows.push_back({kZoomControl0 + i, 240 + (i <= 6 ? i : i - 7) * 840, i <= 6 ? 360 : 720, 1015, 255,
                        Shown::Unmanaged, true, false, false, kFrame3});
    return rows;
}

// Keeps a stored zoom index inside 0..12, so kZoomLength is never indexed outside its range.
int zoomIndexLimited(int index)
{
    return std::clamp(index, 0, kZoomSteps - 1);
}

// The filter's last index as the stage was last computed; the buffer holds
// no more than 8192 taps.
int lastIndexOfStage(int stage)
{
    // A stage outside 1..4 reads as last index 0, so the scroll bar then spans one tap.
    if (stage < 1 || stage > 4)
        return 0;
    return std::clamp<int>(Device.StageFilterLength(static_cast<int16_t>(stage)), 0, kLastCoefficient);
}

// Samples over the sample rate in milliseconds: 480 samples at 48000 Hz give "10.000".
QString milliseconds(double samples)
{
    return core::formatNumber(samples / static_cast<double>(Settings.SampleFrequency) * 1000, "0.000");
}

} // namespace

// Both statics are built on the first call and shared by every later caller. The 650 and 6656 /
// 512 (13 units per column) here are the same numbers moveMarkerByMouse uses to turn a mouse x
// into a coefficient.
const displaylayout::DisplayLayoutTable& coefDisplayLayoutTable()
{
    static const std::vector<ControlPlace> rows = buildCoefLayoutRows();
    static const displaylayout::DisplayLayoutTable table{
        CoefDisp::kScaleWidth,
        CoefDisp::kScaleHeight,
        8760,
        6720,
        1.12,
        1.72,
        {0, CoefDisp::kLastColumn, 650, 6656.0 / 512, 1263, 2172},
        true,
        rows,
    };
    return table;
}

// The controls must exist before connectHandlers wires them and before the first placement at
// design size.
CoefDisp::CoefDisp()
    : displaylayout::LiveDisplayWindow(kFormName, coefDisplayLayoutTable(), kDesignClientWidthTwips,
                                       kDesignClientHeightTwips)
{
    setWindowTitle(QStringLiteral("Coefficient Display"));
    buildControls();
    connectHandlers();
    placeAtDesignSize();
}

CoefDisp::~CoefDisp() = default;

void CoefDisp::buildControls()
{
    // The picture is built first and lowered after all the other controls, so it stays beneath
    // them.
    buildPlotPicture();

    const auto bindLabel = [this](int id, const char* name, const char* caption) {
        QLabel* label = ui::make<QLabel>(this, QLatin1String(name), QLatin1String(caption));
        layout_.bind(id, label);
        return label;
    };
    YAxisMaxLabel = bindLabel(kYAxisMaxLabel, "YAxisMaxLabel", "+1.0");
    YAxisZeroLabel = bindLabel(kYAxisZeroLabel, "YAxisZeroLabel", " 0");
    YAxisMinLabel = bindLabel(kYAxisMinLabel, "YAxisMinLabel", "-1.0");
    XAxisMinLabel = bindLabel(kXAxisMinLabel, "XAxisMinLabel", "000.000");
    XAxisMaxLabel = bindLabel(kXAxisMaxLabel, "XAxisMaxLabel", "000.000");
    MarkerXLabel = bindLabel(kMarkerXLabel, "MarkerXLabel", "000.000");
    CoefNumberLabel = bindLabel(kCoefNumberLabel, "CoefNumberLabel", "4095");
    MarkerYLabel = bindLabel(kMarkerYLabel, "MarkerYLabel", "-9.999");
    Label1 = bindLabel(kLabel1, "Label1", "Marker:");
    const std::array<std::pair<int, const char*>, 7> axes = {{{kAxesLabel1, "msec"},
                                                              {kAxesLabel2, "Time:"},
                                                              {kAxesLabel3, "msec"},
                                                              {kAxesLabel4, "(Coef #"},
                                                              {kAxesLabel5, ")"},
                                                              {kAxesLabel6, "Value:"},
                                                              {kAxesLabel7, "msec"}}};
    // The axes array is in caption order, not id order; AxesLabel(i) takes entry i - 1, and
    // kAxesLabel7 lies between kAxesLabel1 and kAxesLabel2 among the ids.
    for (int i = 1; i <= 7; ++i) {
        const QByteArray name = "AxesLabel(" + QByteArray::number(i) + ")";
        AxesLabel(i) = bindLabel(axes[static_cast<size_t>(i - 1)].first, name.constData(), axes[static_cast<size_t>(i - 1)].second);
    }
    // ScaleMessage, Command1 and DisplayInit are not bound to the layout and stay hidden; the code
    // reaches the two buttons through pressDisplayInit and direct handler calls.
    ScaleMessage = ui::make<QLabel>(this, QStringLiteral("ScaleMessage"), QString());
    ScaleMessage->hide();

    // The range starts as the full buffer; Command1_Click narrows it to the selected stage's last
    // index. A large change of 32 equals the smallest zoom.
    HScroll1 = new ui::ScrollBar(Qt::Horizontal, 0, kLastCoefficient, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setSmallChange(1);
    HScroll1->setLargeChange(32);
    layout_.bind(kHScroll1, HScroll1);

    FindPeak = ui::make<QPushButton>(this, QStringLiteral("FindPeak"), QStringLiteral("Find Peak "));
    layout_.bind(kFindPeak, FindPeak);
    PrintButton = ui::make<QPushButton>(this, QStringLiteral("PrintButton"), QStringLiteral("Print"));
    layout_.bind(kPrintButton, PrintButton);
    CloseButton = ui::make<QPushButton>(this, QStringLiteral("CloseButton"), QStringLiteral("Close"));
    layout_.bind(kCloseButton, CloseButton);
    HideControls = ui::make<QCheckBox>(this, QStringLiteral("HideControls"), QStringLiteral("HideControls"));
    layout_.bind(kHideControls, HideControls);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Full"));
    Command1->hide();
    DisplayInit = ui::make<QPushButton>(this, QStringLiteral("DisplayInit"), QStringLiteral("Display Init"));
    DisplayInit->hide();

    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Scale"));
    layout_.bind(kFrame1, Frame1);
    Frame2 = ui::make<QGroupBox>(this, QStringLiteral("Frame2"), QStringLiteral("Filter Select"));
    layout_.bind(kFrame2, Frame2);
    Frame3 = ui::make<QGroupBox>(this, QStringLiteral("Frame3"), QStringLiteral("Coefficients to Display"));
    layout_.bind(kFrame3, Frame3);
    for (int i = 0; i <= 7; ++i) {
        auto* option = ui::make<QRadioButton>(Frame1, QStringLiteral("VScaleControl(%1)").arg(i),
                                              QLatin1String(kScaleSteps[static_cast<size_t>(i)].caption));
        VScaleControl.add(i, option);
        layout_.bind(kVScaleControl0 + i, option);
    }
    for (int i = 0; i <= 7; ++i) {
        auto* option = ui::make<QRadioButton>(Frame2, QStringLiteral("FilterSelectControl(%1)").arg(i),
                                              coefDisplayOptionCaption(i, Settings.ChannelConfiguration));
        FilterSelectControl_.add(i, option);
        layout_.bind(kFilterSelectControl0 + i, option);
        // Only the first four stand for stages of this unit.
        option->setVisible(i <= 3);
    }
    for (int i = 0; i < kZoomSteps; ++i) {
        auto* option = ui::make<QRadioButton>(Frame3, QStringLiteral("ZoomControl(%1)").arg(i),
                                              QString::number(kZoomLength[static_cast<size_t>(i)]));
        ZoomControl.add(i, option);
        layout_.bind(kZoomControl0 + i, option);
    }
    PlotPicture->lower();

    // The timer is only started at the end of Form_Load, once the window's state is set.
    CoefTimer = new QTimer(this);
    CoefTimer->setObjectName(QStringLiteral("CoefTimer"));
    CoefTimer->setInterval(100);
}

void CoefDisp::connectHandlers()
{
    UI_CONNECT_TRAPPED_TIMER(CoefTimer, this, CoefTimer_Timer);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(DisplayInit, &QPushButton::clicked, this, DisplayInit_Click);
    UI_CONNECT_TRAPPED(&FilterSelectControl_, &ui::OptionGroup::onClick, this, FilterSelectControl_Click);
    UI_CONNECT_TRAPPED(&ZoomControl, &ui::OptionGroup::onClick, this, ZoomControl_Click);
    UI_CONNECT_TRAPPED(&VScaleControl, &ui::OptionGroup::onClick, this, VScaleControl_Click);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onChange, this, HScroll1_Change);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onScroll, this, HScroll1_Scroll);
    UI_CONNECT_TRAPPED(FindPeak, &QPushButton::clicked, this, FindPeak_Click);
    UI_CONNECT_TRAPPED(PrintButton, &QPushButton::clicked, this, PrintButton_Click);
    UI_CONNECT_TRAPPED(CloseButton, &QPushButton::clicked, this, CloseButton_Click);
    UI_CONNECT_TRAPPED(HideControls, &QCheckBox::toggled, this, HideControls_Click);
}

// A checked Hide Controls box selects the large grid and the large trace tables.
bool CoefDisp::largePlot() const
{
    return HideControls->isChecked();
}

// With zoom index 4 (512) and a scroll bar maximum of 299 this gives 300.
int CoefDisp::windowLength() const
{
    const int length = kZoomLength[static_cast<size_t>(zoomIndexLimited(Panel.CoefZoomIndex))];
    return std::min(length, HScroll1->Max() + 1);
}

// The & 7 masks keep the scale and filter indexes within 0..7 (9 becomes 1). The trace tables are
// reset before Display Init runs, and the grid and marker are drawn before the timer starts, so
// the first tick finds everything in place.
void CoefDisp::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    PlotPicture->clear();
    LiveData.CoefBuffer.fill(0);
    RedrawTick = 0;
    // The window still has its design scale (twips) here; the first layout
    // pass measures again and sets the display units.
    ClientWidthTwips = core::toInt32(scaleWidth_);
    ClientHeightTwips = core::toInt32(scaleHeight_);
    resetTraceTables();
    Panel.CoefScaleIndex = static_cast<int16_t>(Panel.CoefScaleIndex & 7);
    Panel.CoefFilterSelect = static_cast<int16_t>(Panel.CoefFilterSelect & 7);
    Panel.CoefMarkerColumn = 0;
    Panel.CoefZoomIndex = static_cast<int16_t>(zoomIndexLimited(Panel.CoefZoomIndex));
    pressDisplayInit();
    DrawCoefGrid();
    UpdateCoefMarker();
    CoefTimer->start();
}

// Point X (display units per column) feeds drawMarkerLine, pixel X feeds drawCoefs, and every
// trace Y starts at the base line; Form_Resize fills the same tables from its layout pass.
void CoefDisp::resetTraceTables()
{
    const displaylayout::TraceTables tables = displaylayout::traceTables(
        coefDisplayLayoutTable(), ClientWidthTwips, ClientHeightTwips, scaleWidth_, scaleHeight_, largePlot());
    std::copy(tables.pointX.begin(), tables.pointX.end(), CoefPointX.begin());
    std::copy(tables.pixelX.begin(), tables.pixelX.end(), CoefPixelX.begin());
    CoefTraceY.fill(tables.baseLinePixelY);
    PixelsPerUnitY = tables.pixelsPerUnitY;
}

void CoefDisp::pressDisplayInit()
{
    ui::press(*DisplayInit);
}

void CoefDisp::repaintDisplay()
{
    PlotPicture->repaint();
}

void CoefDisp::setCloseAndPrintEnabled(bool enabled)
{
    CloseButton->setEnabled(enabled);
    PrintButton->setEnabled(enabled);
}

void CoefDisp::CoefTimer_Timer()
{
    // The tick advances even while the window is hidden; on a visible window the grid and marker
    // are redrawn every fourth tick (400 ms), and the trace on every tick.
    RedrawTick = static_cast<int16_t>((RedrawTick + 1) % 4);
    if (!isVisible() || isMinimized())
        return;
    if (RedrawTick == 0) {
        DrawCoefGrid();
        UpdateCoefMarker();
    }
    drawCoefs();
}

void CoefDisp::drawCoefs()
{
    // The library draws the buffer from Panel.CoefWindowStart onto the trace surface, using the
    // vertical scale, the coefficients per column and the window's three column tables.
    const velq::Functions& lib = velq::lib();
    lib.DrawCoefs(traceSurface(lib).deviceContext(), PixelsPerUnitY, VerticalScale, CoefsPerColumn,
                  static_cast<uint16_t>(Panel.CoefWindowStart), LiveData.CoefBuffer.data(), CoefTraceY.data(),
                  CoefPixelX.data());
}

void CoefDisp::Command1_Click()
{
    // A minimized window keeps its state; Form_Resize calls this again when the window comes back.
    if (isMinimized())
        return;
    PlotPicture->clear();
    LiveData.CoefBuffer.fill(0);
    const displaylayout::TraceTables tables = displaylayout::traceTables(
        coefDisplayLayoutTable(), ClientWidthTwips, ClientHeightTwips, scaleWidth_, scaleHeight_, largePlot());
    CoefTraceY.fill(tables.baseLinePixelY);
    Panel.CoefMarkerColumn = 0;

    // Stages are synthesized before their length is read, so the range reflects the present
    // settings; filter select 0 means stage 1.
    SynthesizeChangedStages();
    const int last = lastIndexOfStage(Panel.CoefFilterSelect + 1);

    HScroll1->setRange(0, last);
    HScroll1->setValue(0);

    // The smallest zoom covering the whole filter: a last index of 999 passes 32..512 and stops at
    // 1024 (k = 5); 8191 stops at index 12 through the loop bound.
    int k = 0;
    while (k < kZoomSteps - 1 && kZoomLength[static_cast<size_t>(k)] < last + 1)
        ++k;
    Panel.CoefZoomIndex = static_cast<int16_t>(k);

    // Design units become twips through the client width over the scale width, then pixels through
    // kTwipsPerPixel; the "All" option gets the wider 2000 units.
    const double twipsAcross = ClientWidthTwips / scaleWidth_;
    const auto setWidth = [&](QRadioButton* option, int units) {
        const int twips = core::toInt32(units * twipsAcross);
        QRect geometry = option->geometry();
        geometry.setWidth(core::toInt32(twips / static_cast<double>(ui::kTwipsPerPixel)));
        option->setGeometry(geometry);
    };
    for (int i = 0; i < k; ++i) {
        ZoomControl.button(i)->setText(QString::number(kZoomLength[static_cast<size_t>(i)]));
        setWidth(ZoomControl.button(i), 855);
    }
    // The option spanning the whole filter reads as "All" with its count, such as "All1000";
    // options above it are hidden.
    ZoomControl.button(k)->setText(QStringLiteral("All") + core::plainNumber(last + 1));
    setWidth(ZoomControl.button(k), 2000);
    for (int i = 0; i < kZoomSteps; ++i)
        ZoomControl.button(i)->setVisible(i <= k);

    // Clearing and then selecting is the same pair FindPeak uses to run ZoomControl_Click again,
    // which sets the window start and CoefsPerColumn for the new zoom.
    ZoomControl.clearAll();
    ZoomControl.select(k);
    HScroll1_Change();
    // Each restart returns the vertical scale to 1X.
    VScaleControl.select(0);
    drawCoefs();
}

void CoefDisp::DisplayInit_Click()
{
    // The handler is called directly with 0 after the selection, so the stage is re-read and the
    // display restarts.
    FilterSelectControl_.select(0);
    HScroll1->setValue(0);
    FilterSelectControl_Click(0);
}

void CoefDisp::FilterSelectControl_Click(int index)
{
    Panel.CoefFilterSelect = static_cast<int16_t>(index);
    Command1_Click();
}

void CoefDisp::ZoomControl_Click(int index)
{
    // The raw index is stored, but only the clamped one indexes kZoomLength.
    Panel.CoefZoomIndex = static_cast<int16_t>(index);
    int length = kZoomLength[static_cast<size_t>(zoomIndexLimited(index))];
    const int last = HScroll1->Max();
    int start = 0;
    // The window is centred on the marker: last 999, length 256 and marker 900 give start 772, and
    // since 772 + 256 passes 999 the start becomes 999 - 256 = 743. A zoom at least as long as the
    // filter shows everything from 0.
    if (length < last + 1) {
        start = std::max(HScroll1->Value() - length / 2, 0);
        // The end of the filter: the window stops one short of it, as it always has.
        if (last < start + length)
            start = std::max(last - length, 0);
    } else {
        length = last + 1;
    }
    Panel.CoefWindowStart = core::toInt16(start);
    // With 256 coefficients this is 0.5 coefficients per column of the 512-column plot.
    CoefsPerColumn = length / 512.0;
    HScroll1_Change();
    const int marker = HScroll1->Value();
    XAxisMinLabel->setText(milliseconds(Panel.CoefWindowStart));
    XAxisMaxLabel->setText(milliseconds(Panel.CoefWindowStart + length));
    MarkerXLabel->setText(milliseconds(marker));
    CoefNumberLabel->setText(core::plainNumber(marker));
    CoefNumberLabel->adjustSize();
}

void CoefDisp::VScaleControl_Click(int index)
{
    Panel.CoefScaleIndex = static_cast<int16_t>(index);
    // An index outside 0..7 shows the 1X row, though CoefScaleIndex keeps the raw index.
    const ScaleStep& step = kScaleSteps[index >= 0 && index <= 7 ? static_cast<size_t>(index) : 0];
    YAxisMaxLabel->setText(QLatin1String(step.top));
    YAxisMinLabel->setText(QLatin1String(step.bottom));
    VerticalScale = step.scale;
}

// Both a finished change and a drag of the scroll bar move the marker.
void CoefDisp::HScroll1_Change()
{
    UpdateCoefMarker();
}

void CoefDisp::HScroll1_Scroll()
{
    UpdateCoefMarker();
}

void CoefDisp::DrawCoefGrid()
{
    const PlotGrid& grid = largePlot() ? kLargeGrid : kNormalGrid;
    QPainter painter;
    // The frame is drawn with the pen beginPainting sets up; the grid rows and centre line then
    // use a dotted olive pen.
    PlotPicture->beginPainting(painter, Qt::white);
    const QPoint topLeft = toPixels(grid.frameLeft, grid.frameTop);
    const QPoint topRight = toPixels(grid.frameRight, grid.frameTop);
    const QPoint bottomRight = toPixels(grid.frameRight, grid.frameBottom);
    const QPoint bottomLeft = toPixels(grid.frameLeft, grid.frameBottom);
    painter.drawLine(topLeft, topRight);
    painter.drawLine(topRight, bottomRight);
    painter.drawLine(bottomRight, bottomLeft);
    painter.drawLine(bottomLeft, topLeft);

    QPen dotted = painter.pen();
    dotted.setColor(QColor(128, 128, 0));
    dotted.setStyle(Qt::DotLine);
    painter.setPen(dotted);
    for (int row : grid.rows)
        painter.drawLine(toPixels(grid.gridLeft, row), toPixels(grid.gridRight, row));
    painter.drawLine(toPixels(grid.middleX, grid.frameTop), toPixels(grid.middleX, grid.frameBottom));
    painter.end();
    // The changed rectangle grows by one pixel on each side so the frame's edge lines are
    // included.
    PlotPicture->imageChanged(QRect(topLeft, bottomRight).normalized().adjusted(-1, -1, 1, 1));
}

// The column is clamped to 0..512 before it indexes CoefPointX, and the x is in display units
// converted by toPixels.
void CoefDisp::drawMarkerLine(int column, const QColor& colour)
{
    const PlotGrid& grid = largePlot() ? kLargeGrid : kNormalGrid;
    const double x = CoefPointX[static_cast<size_t>(std::clamp(column, 0, kLastColumn))];
    const QPoint top = toPixels(x, grid.markerTop);
    const QPoint bottom = toPixels(x, grid.markerBottom);
    PlotPicture->drawLine(top.x(), top.y(), bottom.x(), bottom.y(), colour);
}

void CoefDisp::UpdateCoefMarker()
{
    const int length = windowLength();
    const double columnsPerCoefficient = 512.0 / length;

    // The previous marker is overdrawn in black, the picture's background, before the window may
    // move.
    drawMarkerLine(Panel.CoefMarkerColumn, Qt::black);

    const int marker = HScroll1->Value();
    // The window slides just far enough to hold the marker: length 256, start 0 and marker 300
    // give start 45; a marker of 10 afterwards gives start 10.
    if (marker > Panel.CoefWindowStart + length - 1)
        Panel.CoefWindowStart = core::toInt16(marker - length + 1);
    else if (marker < Panel.CoefWindowStart)
        Panel.CoefWindowStart = core::toInt16(marker);

    // The trace is drawn before the new marker, so the red line lies on top of it.
    drawCoefs();

    // The centre of the marker's span of columns: length 256 gives 2 columns per coefficient, so
    // marker 300 at start 45 gives 255 * 2 + 1 = 511.
    const double middle = (marker - Panel.CoefWindowStart) * columnsPerCoefficient + columnsPerCoefficient / 2;
    const int column = std::clamp<int32_t>(core::toInt32(middle), 0, kLastMarkerColumn);
    drawMarkerLine(column, Qt::red);
    Panel.CoefMarkerColumn = static_cast<int16_t>(column);

    XAxisMinLabel->setText(milliseconds(Panel.CoefWindowStart));
    XAxisMaxLabel->setText(milliseconds(Panel.CoefWindowStart + length));
    MarkerXLabel->setText(milliseconds(marker));
    CoefNumberLabel->setText(core::plainNumber(marker));
    CoefNumberLabel->adjustSize();
    // The stored 1.23 value over 2^23: 4194304 reads as 0.5000.
    const int32_t value = LiveData.CoefBuffer[static_cast<size_t>(std::clamp(marker, 0, kLastCoefficient))];
    MarkerYLabel->setText(core::formatNumber(value / kFullScale, "0.0000"));
    MarkerYLabel->adjustSize();
    ScaleMessage->setText(QString());
}

void CoefDisp::FindPeak_Click()
{
    // The largest magnitude over the stage's taps; only a strictly larger one replaces the best,
    // so among equal peaks the earliest index wins.
    const int last = std::min(HScroll1->Max(), kLastCoefficient);
    int best = 0;
    long long bestMagnitude = std::llabs(LiveData.CoefBuffer[0]);
    for (int i = 1; i <= last; ++i) {
        const long long magnitude = std::llabs(LiveData.CoefBuffer[static_cast<size_t>(i)]);
        if (magnitude > bestMagnitude) {
            best = i;
            bestMagnitude = magnitude;
        }
    }
    HScroll1->setValue(best);
    // Choosing the zoom again centres the window on the peak.
    ZoomControl.clearAll();
    ZoomControl.select(zoomIndexLimited(Panel.CoefZoomIndex));
}

void CoefDisp::moveMarkerByMouse(int button, double x)
{
    // Only button 1 moves the marker.
    if (button != 1)
        return;
    const int last = HScroll1->Max();
    const int length = std::min(kZoomLength[static_cast<size_t>(zoomIndexLimited(Panel.CoefZoomIndex))], last + 1);
    const double perColumn = length / 512.0;
    // On the large plot x is first divided by 1.12; then 650 is removed and the rest divided by 13
    // units per column. With x 1300 on the normal plot and 512 coefficients shown, this is
    // coefficient window start + 50.
    const double offset = largePlot() ? x / 1.12 - 650 : x - 650;
    const double index = std::floor(perColumn * (offset / 13)) + Panel.CoefWindowStart;
    // The result is clamped to the buffer, then to the scroll bar's maximum, before it moves the
    // marker.
    const int limited = static_cast<int>(std::clamp(index, 0.0, static_cast<double>(kLastCoefficient)));
    HScroll1->setValue(std::min(limited, last));
}

reports::CoefDisplayPrintState CoefDisp::coefDisplayPrintState() const
{
    // Gives an empty caption when the group has nothing selected.
    const auto caption = [](const ui::OptionGroup& group) {
        const int selected = group.selected();
        return selected >= 0 ? group.button(selected)->text() : QString();
    };
    reports::CoefDisplayPrintState state;
    state.windowStart = Panel.CoefWindowStart;
    state.filterSelect = Panel.CoefFilterSelect;
    state.scaleOption = VScaleControl.selected();
    const int zoom = ZoomControl.selected();
    state.zoomSelected = zoom >= 0;
    state.zoomCaption = caption(ZoomControl);
    // The "All" option is the last one shown; the window shows the options up
    // to the filter's length.
    int lastShown = -1;
    for (int i = 0; i < kZoomSteps; ++i) {
        if (!ZoomControl.button(i)->isHidden())
            lastShown = i;
    }
    state.zoomIsAll = zoom >= 0 && zoom == lastShown;
    state.filterCaption = caption(FilterSelectControl_);
    state.xAxisMin = XAxisMinLabel->text();
    state.xAxisMax = XAxisMaxLabel->text();
    state.markerX = MarkerXLabel->text();
    state.coefNumber = CoefNumberLabel->text();
    state.markerY = MarkerYLabel->text();
    return state;
}

void CoefDisp::PrintButton_Click()
{
    // A failure of the dialog or the printer ends the handler without a message.
    try {
        // Cancel prints nothing and shows nothing.
        if (!ui::showPrinterDialog(QStringLiteral("COEFFICIENTS.PDF"), this))
            return;
        // The block ends the printer object before any error message is shown; printed stays false
        // when the printer is not active or the printout fails.
        bool printed = false;
        {
            reports::PainterPagePrinter printer(&ui::currentPrinter());
            printed = printer.active() && reports::PrintCoefficientDisplay(printer, true);
        }
        if (!printed)
            ui::messageBox(QStringLiteral("Print Error"), QStringLiteral("Error printing coefficient display, check printer."), ui::MessageButtons::Ok,
                           ui::MessageIcon::Critical);
    } catch (const std::exception&) {
    }
}

void CoefDisp::CloseButton_Click()
{
    // Closing always ends by asking for the settings to be sent, with or without the main window.
    if (MainWindowControls* main = loadedMainWindowControls()) {
        main->restoreAfterLiveDisplay();
    } else {
        // Without the main window: the same steps on the displays and the link status.
        Panel.DisplayMode = 0;
        hide();
        if (ui::Form* analyzer = ui::Windows::find(kAnalyzerWindow))
            analyzer->hide();
        setConnectionStatus(Link.PortOpen != 0 ? kStatusLinkUp : kStatusPortClosed);
    }
    requestSettingsSend();
}

void CoefDisp::Form_Unload(bool& cancel)
{
    // With Close enabled, unloading acts as Close and leaves cancel unset; setCloseAndPrintEnabled
    // is how the other window blocks it.
    if (CloseButton->isEnabled()) {
        CloseButton_Click();
        return;
    }
    cancel = true;
    ui::messageBox(QStringLiteral("Closing the Coefficient Display"),
                   QStringLiteral("You must first close the filter control window before closing the Coefficient Display."),
                   ui::MessageButtons::Ok, ui::MessageIcon::Information);
}

void CoefDisp::Form_Resize()
{
    // A pass that does not go on only records a minimized window, so the next pass can see that
    // the window came back.
    if (!passGoesOn()) {
        if (displaylayout::windowStateOf(*this) == displaylayout::WindowState::Minimized)
            LastWindowState = static_cast<int16_t>(displaylayout::WindowState::Minimized);
        return;
    }
    const displaylayout::DisplayLayout layout = layOutClient();
    std::copy(layout.traces.pointX.begin(), layout.traces.pointX.end(), CoefPointX.begin());
    std::copy(layout.traces.pixelX.begin(), layout.traces.pixelX.end(), CoefPixelX.begin());
    CoefTraceY.fill(layout.traces.baseLinePixelY);
    PixelsPerUnitY = layout.traces.pixelsPerUnitY;
    // New trace tables invalidate the old marker column, so it returns to 0 like in
    // HideControls_Click.
    Panel.CoefMarkerColumn = 0;
    layout_.applyPass(layout);

    // Back from minimized: the display starts over.
    const displaylayout::WindowState now = displaylayout::windowStateOf(*this);
    if (now != displaylayout::WindowState::Minimized && LastWindowState == 1)
        Command1_Click();
    LastWindowState = static_cast<int16_t>(now);
}

void CoefDisp::HideControls_Click()
{
    // The plot changes size, so the image is cleared and the trace tables are recomputed; the grid
    // returns on the timer's next fourth tick.
    PlotPicture->clear();
    resetTraceTables();
    Panel.CoefMarkerColumn = 0;
    layout_.applyToggle(layOutNow());
}
