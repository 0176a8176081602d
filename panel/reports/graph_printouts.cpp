/*
 * Draws the graph printouts (spectrum analyzer, coefficient display, graphic filter or equalizer
 * response, and inverse filter response) onto a PagePrinter in twips, relative to an origin taken
 * from the print position at column 15. A standalone printout starts with the heading block and
 * ends the document. The embedded forms that graphPrintouts hands to the setup report do neither.
 * Each body runs inside trapped: a failed require throws PrintoutFailure, and any std::exception
 * ends the printout with false, keeping what was already printed. The analyzer and coefficient
 * printouts read their state from their windows through interfaces, and only while those windows
 * are shown.
 */
#include "reports/graph_printouts.h"

#include "adaptive/sif_labels.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/program_info.h"
#include "equalizers/curve_edit.h"
#include "link/display_windows.h"
#include "link/polls.h"
#include "main/main_window_controls.h"
#include "main/program_identity.h"
#include "reports/report_printing.h"
#include "reports/setup_report.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "ui/form.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <exception>
#include <limits>

namespace reports {

namespace {

// The columns are print columns for printText, not twips.
constexpr double kPrintoutPointSize = 9;
constexpr int kGraphColumn = 15;
constexpr int kHeadingColumn = 10;
constexpr int kDescriptionColumn = 15;
constexpr int kDescriptionIndent = 15;
// A graph that would start with less than this below it begins a new page.
constexpr double kRoomForAGraph = 4500;

// The dB graphs: 0 dB at y 100, 395 twips for 10 dB.
constexpr int kDbStep = 395;
// Each row is 100 + 395·k: 495 is -10 dB and 2865 is -70 dB, which is also the bottom edge of the
// analyzer frame.
constexpr std::array<int, 7> kDbGridRows = {495, 890, 1285, 1680, 2075, 2470, 2865};

// Spectrum printout.
constexpr int kSpectrumPoints = 920;
// 920 points 7 twips apart run from x 500 to 500 + 7·919 = 6933, just inside the frame's right
// edge at 6939.
constexpr int kSpectrumLeft = 500;
constexpr int kSpectrumStep = 7;
// The grid columns are 805 twips apart, starting 805 to the right of the left edge at 500.
constexpr std::array<int, 7> kSpectrumColumns = {1305, 2110, 2915, 3720, 4525, 5330, 6135};

// Response printouts.
constexpr std::array<int, 7> kResponseColumns = {1300, 2100, 2900, 3700, 4500, 5300, 6100};
// These are the last point indexes, so the loops draw points 0..459 (460 points) and 0..114 (115
// points).
constexpr int kHiResLastPoint = 459;
constexpr int kSpectralGraphicLastPoint = 114;
constexpr int kSifLastPoint = 459;

// Coefficient printout.
constexpr int kCoefBoxWidth = 6669;
constexpr int kCoefBoxHeight = 2303;
// The zero row is half the box height: 2303 / 2 ≈ 1152. The trace is clamped 20 twips inside the
// top and bottom edges.
constexpr int kCoefZeroRow = 1152;
constexpr int kCoefTopLimit = 20;
constexpr int kCoefBottomLimit = 2283;
// The window start plus the span must not pass this index.
constexpr int kLastCoefficient = 8192;
// The grid rows are about 230.3 twips apart, one tenth of the box height. The fifth row coincides
// with the zero row.
constexpr std::array<int, 9> kCoefGridRows = {230, 461, 691, 922, 1152, 1382, 1613, 1843, 2074};

struct ScaleOption {
    const char* top;
    const char* bottom;
    double scale;
};
// Each label is 1 / scale. With scale 1 a coefficient of 8388608 rises 8388608 · 1 / 65536 · 9 =
// 1152 twips from the zero row, which is the box top labelled +1.0. With scale 2 half that value
// reaches the same height, labelled +0.5.
constexpr std::array<ScaleOption, 8> kScaleOptions = {{{"+1.0", "-1.0", 1},
                                                      {"+0.5", "-0.5", 2},
                                                      {"+0.2", "-0.2", 5},
                                                      {"+0.1", "-0.1", 10},
                                                      {"+0.05", "-0.05", 20},
                                                      {"+0.02", "-0.02", 50},
                                                      {"+0.01", "-0.01", 100},
                                                      {"+0.005", "-0.005", 200}}};

// A printout cannot go on: it ends with false, leaving what it printed.
class PrintoutFailure : public core::RunTimeError {
public:
    using core::RunTimeError::RunTimeError;
};

// The thrown failure unwinds to trapped, which turns it into false.
void require(bool condition, const char* what)
{
    if (!condition)
        throw PrintoutFailure(what);
}

struct Origin {
    int x = 0;
    int y = 0;
    // Turns a graph-relative offset into an absolute page point.
    QPointF at(double dx, double dy) const { return QPointF(x + dx, y + dy); }
};

// The graph origin: an empty item at column 15 without line end, and the
// print position there in whole twips. The graph's farthest coordinates must
// stay within the 16-bit positions the printer is given.
Origin takeOrigin(PagePrinter& printer, int farthestX, int farthestY)
{
    // An empty item printed at the graph column without a line end only moves the print position,
    // and that position becomes the origin.
    printer.printText(QString(), kGraphColumn, false);
    const Origin origin{core::toInt16(printer.currentX()), core::toInt16(printer.currentY())};
    constexpr int kLargest = std::numeric_limits<int16_t>::max();
    // The check fails before anything is drawn. For example, an origin y of 30000 with a farthest
    // y of 3500 gives 33500, which is past 32767.
    require(origin.x + farthestX <= kLargest && origin.y + farthestY <= kLargest, "graph beyond the page positions");
    return origin;
}

void textAt(PagePrinter& printer, const Origin& origin, double dx, double dy, const QString& text)
{
    printer.printTextAt(text, origin.x + dx, origin.y + dy);
}

// Text at a place, ending the line there.
void lineAt(PagePrinter& printer, const Origin& origin, double dx, double dy, const QString& text)
{
    printer.setCurrentX(origin.x + dx);
    printer.setCurrentY(origin.y + dy);
    // With the line end, later text starts on the line below this one.
    printer.printText(text, 0, true);
}

void newPage(PagePrinter& printer)
{
    require(printer.newPage(), "the printer refused a new page");
}

void endDocumentIf(PagePrinter& printer, bool standalone)
{
    // Embedded printouts leave ending the document to the report that contains them.
    if (standalone)
        require(printer.endDocument(), "the printer failed to print the document");
}

// A box from its four corners, drawn as the printouts always draw it: left
// edge down, bottom edge right, right edge up, top edge back.
void drawBox(PagePrinter& printer, const Origin& o, int left, int top, int right, int bottom)
{
    // Setting the style here keeps a box drawn after a dotted grid from coming out dotted.
    printer.setLineStyle(LineStyle::Solid);
    printer.drawLine(o.at(left, top), o.at(left, bottom));
    printer.drawLine(o.at(left, bottom), o.at(right, bottom));
    printer.drawLine(o.at(right, bottom), o.at(right, top));
    printer.drawLine(o.at(right, top), o.at(left, top));
}

// The dotted grid of a dB graph; the style is solid again afterwards.
template <std::size_t Columns>
void drawDbGrid(PagePrinter& printer, const Origin& o, int rows, int left, int right,
                const std::array<int, Columns>& columns, int bottom)
{
    printer.setLineStyle(LineStyle::Dotted);
    for (int i = 0; i < rows; ++i) {
        // Rows are taken from the top: 6 rows draw 495..2470 and 5 rows draw 495..2075, leaving
        // the bottom edge to the box.
        const int y = kDbGridRows[static_cast<std::size_t>(i)];
        printer.drawLine(o.at(left, y), o.at(right, y));
    }
    for (int x : columns)
        printer.drawLine(o.at(x, 100), o.at(x, bottom));
    printer.setLineStyle(LineStyle::Solid);
}

void printHeading(PagePrinter& printer, const QString& title, int emptyLinesFirst, const PrintoutHeading& heading)
{
    printer.setFont(reportFont(kPrintoutPointSize));
    // Page 1's header carries the description and the date the printout was taken.
    require(PrintPageHeader(printer, 1, heading.description, heading.printed.date()), "page header");
    for (int i = 0; i < emptyLinesFirst; ++i)
        printer.printEmptyLine();
    printer.printText(title, kHeadingColumn, true);
    printer.printEmptyLine();
    printer.printText(program::title() + QStringLiteral(" Ravaza Control Version ") +
                          QString::number(program::versionMajor()) + QStringLiteral(".") +
                          QString::number(program::versionMinor()),
                      kHeadingColumn, true);
    const QLocale locale = QLocale::system();
    printer.printText(QStringLiteral("Setup Report for ") +
                          locale.toString(heading.printed.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
                          locale.toString(heading.printed.time(), QLocale::ShortFormat),
                      kHeadingColumn, true);
    printer.printText(QStringLiteral("Description:"), kHeadingColumn, true);
    // The description wraps as in the report; its lines come indented there.
    QString lines;
    AppendDescriptionLines(heading.description, lines);
    // Each line ends in '\r', so the split leaves one empty piece after the last line, which the
    // next line drops.
    QStringList split = lines.split(QLatin1Char('\r'));
    split.removeLast();  // after the last line's end
    for (const QString& line : split)
        printer.printText(line.mid(kDescriptionIndent), kDescriptionColumn, true);
    printer.printEmptyLine();
    const SettingsModel& S = Settings;
    printer.printText(QStringLiteral("System Settings:"), kHeadingColumn, true);
    printer.printText(QStringLiteral("Bandwidth: ") + heading.bandwidth, kDescriptionColumn, true);
    // For example, 48000 prints as "48.0000 kHz".
    printer.printText(QStringLiteral("Sample Frequency: ") +
                          core::formatNumber(static_cast<double>(S.SampleFrequency) / 1000.0, "0.0000") +
                          QStringLiteral(" kHz"),
                      kDescriptionColumn, true);
    printer.printText(QStringLiteral("Configuration: ") + heading.configuration, kDescriptionColumn, true);
    printer.printText(QStringLiteral("Number DSP Stages: ") + heading.stages, kDescriptionColumn, true);
    printer.printText(QStringLiteral("Adaptation: ") +
                          (S.AdaptEnabled != 0 ? QStringLiteral("Enabled") : QStringLiteral("Disabled")),
                      kDescriptionColumn, true);
    printer.printText(QStringLiteral("Processor: ") + (S.ProcessorIn != 0 ? QStringLiteral("In") : QStringLiteral("Out")),
                      kDescriptionColumn, true);
}

const PrintoutHeading& requireHeading(const std::optional<PrintoutHeading>& heading)
{
    // Called while the printHeading arguments are built, so a standalone printout without a
    // heading fails before any output.
    require(heading.has_value(), "no heading");
    return *heading;
}

// The page check of the analyzer printout.
void newPageWhenLow(PagePrinter& printer, bool& started)
{
    // started records whether a new page was begun. That happens when less than 4500 twips are
    // left: on a 15840-twip page, any y past 11340 starts a new page.
    started = printer.currentY() > printer.pageHeight() - kRoomForAGraph;
    if (started)
        newPage(printer);
}

// The y of a spectrum level on its graph: level 192 on the 0 dB row and one
// level 70/185 dB, within the frame as on screen.
double spectrumY(uint8_t level)
{
    // Each level below 192 moves the point down 2765 / 185 ≈ 14.95 twips, so level 7 lies 2765
    // twips below the top row. The result is clamped to the frame.
    const double y = kGraphTopY + (192.0 - level) * 2765.0 / 185.0;
    return std::clamp(y, static_cast<double>(kGraphTopY), static_cast<double>(kGraphBottomY));
}

// Two empty lines, the graph origin, and the dB frame of the analyzer with
// its grid and labels.
Origin printSpectrumFrame(PagePrinter& printer, const AnalyzerPrintState& state)
{
    printer.printEmptyLine();
    printer.printEmptyLine();
    // The farthest y, 3500, is the averager line printed under the graph.
    const Origin o = takeOrigin(printer, 6939, 3500);
    drawBox(printer, o, 499, 90, 6939, 2865);
    // Six grid rows, because the seventh row at 2865 is the bottom edge of the box.
    drawDbGrid(printer, o, 6, 500, 6938, kSpectrumColumns, 2865);
    textAt(printer, o, 0, 0, QStringLiteral("0dB"));
    // The labels -10 to -70 sit 395 twips apart, level with the grid rows.
    for (int k = 1; k <= 7; ++k)
        textAt(printer, o, 0, kDbStep * k, QStringLiteral("-") + QString::number(10 * k));
    textAt(printer, o, 480, 3035, QStringLiteral("0"));
    textAt(printer, o, 6500, 3035, state.bandwidth + QStringLiteral(" Hz"));
    return o;
}

// A graph of one trace: frame, trace, marker and the trace's label lines.
void printSpectrumGraph(PagePrinter& printer, const AnalyzerPrintState& state, bool yellow)
{
    const Origin o = printSpectrumFrame(printer, state);
    // The yellow trace reads SpectrumBufferB and the blue trace reads SpectrumBufferA.
    const auto& buffer = yellow ? LiveData.SpectrumBufferB : LiveData.SpectrumBufferA;
    printer.setCurrentX(o.x + kSpectrumLeft);
    // The pen starts at the frame's bottom-left corner, so the first lineTo rises from the bottom
    // edge to the first point.
    printer.setCurrentY(o.y + 2865);
    for (int p = 0; p < kSpectrumPoints; ++p)
        printer.lineTo(o.at(kSpectrumLeft + kSpectrumStep * p, spectrumY(buffer[static_cast<std::size_t>(p)])));

    // The marker uses the trace's 7-twip step: marker point 100 falls at x 1200.
    const double xm = kSpectrumLeft + kSpectrumStep * static_cast<double>(state.markerPoint);
    printer.drawLine(o.at(xm, 100), o.at(xm, 2864));

    textAt(printer, o, 500, -200,
           (yellow ? QStringLiteral("Yellow Trace: ") + state.yellowSignal : QStringLiteral("Blue Trace: ") + state.blueSignal) +
               QStringLiteral("   Gain: ") + (yellow ? state.yellowGain : state.blueGain));
    textAt(printer, o, 1000, 3000,
           QStringLiteral("Freq: ") + state.markerFrequency + QStringLiteral(" Hz    Mag: ") +
               (yellow ? state.yellowMarker : state.blueMarker) + QStringLiteral(" dB"));
    printer.setCurrentX(o.x);
    printer.setCurrentY(o.y + 3500);
    const bool exponential = state.averagerMode == QLatin1String("Exponential");
    // In exponential mode the line stays open so the number of averages follows on the same line.
    printer.printText(QStringLiteral("Averager Mode:") + state.averagerMode, 0, !exponential);
    if (exponential)
        printer.printText(QStringLiteral("  (Num. Avgs =") + state.numAverages + QStringLiteral(")"), 0, true);
}

template <class Body>
bool trapped(Body&& body)
{
    // Any std::exception from the body, including a failed require, becomes false.
    try {
        return body();
    } catch (const std::exception&) {
        return false;
    }
}

bool windowShown(const char* name)
{
    const ui::Form* window = ui::Windows::find(name);
    return window != nullptr && window->isVisible();
}

} // namespace

std::optional<PrintoutHeading> currentPrintoutHeading()
{
    try {
        // Without a loaded main window there is no heading. A standalone printout then fails in
        // requireHeading.
        const MainWindowControls* main = loadedMainWindowControls();
        if (main == nullptr)
            return std::nullopt;
        PrintoutHeading heading;
        heading.description = Settings.SetupDescriptionText;
        heading.printed = QDateTime::currentDateTime();
        using Options = MainWindowControls::OptionButtons;
        heading.bandwidth = main->optionCaption(Options::Bandwidth, Settings.BandwidthIndex);
        heading.configuration = main->optionCaption(Options::Configuration, Settings.ChannelConfiguration);
        // The stage-count options start at one stage, so four stages read option 3.
        heading.stages = main->optionCaption(Options::StageCount, Settings.DspStageCount - 1);
        return heading;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool PrintSpectrumAnalyzer(PagePrinter& printer, bool standalone, const AnalyzerPrintState& state,
                           const std::optional<PrintoutHeading>& heading)
{
    return trapped([&] {
        if (standalone)
            printHeading(printer, QStringLiteral("Spectrum Analyzer Data"), 1, requireHeading(heading));
        printer.setFontSize(kPrintoutPointSize);
        bool started = false;
        // Checks for room before the first graph. started tells the second check's caller whether
        // that check opened a new page.
        newPageWhenLow(printer, started);
        // Option 2 prints both traces, blue first, then yellow. Option 0 prints only the blue
        // trace and option 1 only the yellow one.
        if (state.traceOption == 2) {
            printSpectrumGraph(printer, state, false);
            newPageWhenLow(printer, started);
            // Only when the second graph stays on the same page do two extra empty lines separate
            // the two graphs.
            if (!started) {
                printer.printEmptyLine();
                printer.printEmptyLine();
            }
            printSpectrumGraph(printer, state, true);
        } else if (state.traceOption == 0 || state.traceOption == 1) {
            printSpectrumGraph(printer, state, state.traceOption == 1);
        } else {
            // No trace chosen: the frame alone.
            printSpectrumFrame(printer, state);
        }
        printer.printEmptyLine();
        endDocumentIf(printer, standalone);
        return true;
    });
}

bool PrintSpectrumAnalyzer(PagePrinter& printer, bool standalone)
{
    // A hidden or missing analyzer window prints nothing and returns false.
    if (!windowShown(kAnalyzerWindow))
        return false;
    const auto* view = ui::Windows::findInterface<AnalyzerPrintView>(kAnalyzerWindow);
    if (view == nullptr)
        return false;
    // Only a standalone printout needs the heading, so only then is it read from the main window.
    return PrintSpectrumAnalyzer(printer, standalone, view->analyzerPrintState(),
                                 standalone ? currentPrintoutHeading() : std::nullopt);
}

bool PrintCoefficientDisplay(PagePrinter& printer, bool standalone, const CoefDisplayPrintState& state,
                             const std::optional<PrintoutHeading>& heading)
{
    return trapped([&] {
        // Everything that could fail is settled before the first output.
        int n = 0;
        // "All" spans the chosen filter's length plus one: filterSelect 0..3 means stages 1..4.
        // Any other zoom takes the number at the start of the zoom caption. Without a zoom
        // selection n stays 0, and the next check fails.
        if (state.zoomSelected) {
            if (state.zoomIsAll) {
                require(state.filterSelect >= 0 && state.filterSelect <= 3, "no such filter");
                n = Device.StageFilterLength(state.filterSelect + 1) + 1;
            } else {
                n = core::toInt32(core::leadingNumber(state.zoomCaption));
            }
        }
        require(n > 0, "no coefficients to span");
        // The loop below reads indexes windowStart through windowStart + n, so their sum must stay
        // within kLastCoefficient.
        require(state.windowStart >= 0 && state.windowStart + n <= kLastCoefficient, "past the coefficients");
        // A scale option outside 0..7 gives scale 0: the trace lies flat on the zero row and the
        // ±labels are left out.
        const bool scaled = state.scaleOption >= 0 && state.scaleOption <= 7;
        const double scale = scaled ? kScaleOptions[static_cast<std::size_t>(state.scaleOption)].scale : 0;
        // The marker's position counts from the window start, in coefficients.
        const double marker = core::leadingNumber(state.coefNumber) - state.windowStart;
        // For example, a span of 1024 gives 6669 / 1024 ≈ 6.51 twips per coefficient.
        const double step = static_cast<double>(kCoefBoxWidth) / n;

        if (standalone)
            printHeading(printer, QStringLiteral("Coefficient Display Data"), 2, requireHeading(heading));
        printer.printEmptyLine();
        printer.printEmptyLine();
        // The farthest y, 2700, is the Time line under the box.
        const Origin o = takeOrigin(printer, kCoefBoxWidth, 2700);

        drawBox(printer, o, 0, 0, kCoefBoxWidth, kCoefBoxHeight);
        printer.setLineStyle(LineStyle::Dotted);
        for (int y : kCoefGridRows)
            printer.drawLine(o.at(10, y), o.at(6665, y));
        // The middle vertical line at 3338 is about half the box width.
        printer.drawLine(o.at(3338, 0), o.at(3338, kCoefBoxHeight));
        printer.setLineStyle(LineStyle::Solid);

        textAt(printer, o, -300, 1050, QStringLiteral("0"));
        if (scaled) {
            const ScaleOption& option = kScaleOptions[static_cast<std::size_t>(state.scaleOption)];
            textAt(printer, o, -600, 0, QLatin1String(option.top));
            textAt(printer, o, -600, 2100, QLatin1String(option.bottom));
        }
        textAt(printer, o, 0, 2400, state.xAxisMin + QStringLiteral(" msec"));
        textAt(printer, o, 6200, 2400, state.xAxisMax + QStringLiteral(" msec"));
        lineAt(printer, o, 900, 2700,
               QStringLiteral("Time: ") + state.markerX + QStringLiteral(" msec  (Coef # ") + state.coefNumber +
                   QStringLiteral(")  Value: ") + state.markerY);
        textAt(printer, o, 0, -200, state.filterCaption);
        textAt(printer, o, 3000, -200, QStringLiteral("# of Coefs Displayed: ") + state.zoomCaption);

        printer.setCurrentX(o.x);
        printer.setCurrentY(o.y + kCoefZeroRow);
        const int last = state.windowStart + n;
        // Draws a staircase: each coefficient rises or falls to its level and then runs one step
        // to the right. The last of the n + 1 values gets no run, so the trace ends exactly at the
        // box's right edge.
        for (int i = state.windowStart; i <= last; ++i) {
            // At scale 10 a coefficient of 65536 gives 1152 - 90 = 1062. A value past the limits
            // is held 20 twips inside the box.
            double y = kCoefZeroRow - LiveData.CoefBuffer[static_cast<std::size_t>(i)] * scale / 65536 * 9;
            if (y > kCoefBottomLimit)
                y = kCoefBottomLimit;
            else if (y < kCoefTopLimit)
                y = kCoefTopLimit;
            const double x = o.x + step * (i - state.windowStart);
            printer.lineTo(QPointF(x, o.y + y));
            if (i != last)
                printer.lineTo(QPointF(x + step, o.y + y));
        }

        // The marker line sits in the middle of its coefficient's step.
        const double xm = step * marker + step / 2;
        printer.drawLine(o.at(xm, 0), o.at(xm, kCoefBoxHeight));

        printer.setCurrentX(o.x);
        printer.setCurrentY(o.y + 2500);
        printer.printEmptyLine();
        printer.printEmptyLine();
        endDocumentIf(printer, standalone);
        return true;
    });
}

bool PrintCoefficientDisplay(PagePrinter& printer, bool standalone)
{
    if (!windowShown(kCoefDisplayWindow))
        return false;
    const auto* view = ui::Windows::findInterface<CoefDisplayPrintView>(kCoefDisplayWindow);
    if (view == nullptr)
        return false;
    return PrintCoefficientDisplay(printer, standalone, view->coefDisplayPrintState(),
                                   standalone ? currentPrintoutHeading() : std::nullopt);
}

bool PrintGraphicFilterResponse(PagePrinter& printer, bool standalone, int curveIndex, bool isEqualizer)
{
    return trapped([&] {
        const SettingsModel& S = Settings;
        // The index must lie within the first range of the curve table being printed.
        if (isEqualizer)
            require(curveIndex >= S.SpectralGraphicCurve.low1 && curveIndex <= S.SpectralGraphicCurve.high1,
                    "no such equalizer");
        else
            require(curveIndex >= S.HiResCurve.low1 && curveIndex <= S.HiResCurve.high1, "no such stage");
        // The window's bandwidth label, from the same function the window uses.
        const QString bandwidth = curve_edit::bandwidthText(S.SampleFrequency);

        // The farthest y, 2670, is the empty line printed after the graph.
        const Origin o = takeOrigin(printer, 6901, 2670);
        drawBox(printer, o, 499, 90, 6901, 2470);
        // Five grid rows: the sixth, at 2470, is the bottom edge of the box.
        drawDbGrid(printer, o, 5, 500, 6900, kResponseColumns, 2470);
        textAt(printer, o, 0, 0, QStringLiteral("0dB"));
        for (int k = 1; k <= 6; ++k)
            textAt(printer, o, 0, kDbStep * k, QStringLiteral("-") + QString::number(10 * k));
        textAt(printer, o, 480, 2640, QStringLiteral("0"));
        textAt(printer, o, 6500, 2640, bandwidth + QStringLiteral(" Hz"));

        const auto point = [&](int i) {
            // x comes from the table of point positions and y from the curve's dB value through
            // DbToGraphY, the same mapping as on screen.
            return isEqualizer ? o.at(S.EdgePointX(i), DbToGraphY(S.SpectralGraphicCurve(curveIndex, i)))
                               : o.at(S.HiResPointX(i), DbToGraphY(S.HiResCurve(curveIndex, i)));
        };
        const int lastPoint = isEqualizer ? kSpectralGraphicLastPoint : kHiResLastPoint;
        const QPointF first = point(0);
        // The pen moves to the first point without drawing, so no line joins the trace to an
        // earlier position.
        printer.setCurrentX(first.x());
        printer.setCurrentY(first.y());
        for (int i = 1; i <= lastPoint; ++i)
            printer.lineTo(point(i));

        printer.setCurrentX(o.x);
        printer.setCurrentY(o.y + 2670);
        printer.printEmptyLine();
        endDocumentIf(printer, standalone);
        return true;
    });
}

bool PrintInverseFilterResponse(PagePrinter& printer, bool standalone, int stage)
{
    return trapped([&] {
        const SettingsModel& S = Settings;
        require(stage >= S.SifShape.low1 && stage <= S.SifShape.high1, "no such stage");
        const int gain = S.SifGain(stage);
        // The window's bandwidth label, from the same function the window uses.
        const QString bandwidth = sifValueLabels(static_cast<int16_t>(stage)).AnalyzerBandwidth;

        const Origin o = takeOrigin(printer, 6901, 3065);
        drawBox(printer, o, 499, 90, 6901, 2865);
        drawDbGrid(printer, o, 6, 500, 6900, kResponseColumns, 2865);
        // The labels count down from the stage's gain: a gain of 12 labels the rows 12, 2, -8, …
        // -58.
        for (int k = 0; k <= 7; ++k)
            textAt(printer, o, 0, kDbStep * k, core::plainNumber(gain - 10 * k));
        textAt(printer, o, 480, 3035, QStringLiteral("0"));
        textAt(printer, o, 6500, 3035, bandwidth + QStringLiteral(" Hz"));

        // The pen starts at point 0 without drawing, and the loop joins points 1..459.
        printer.setCurrentX(o.x + S.SIFPointX(0));
        printer.setCurrentY(o.y + DbToGraphY(S.SifShape(stage, 0)));
        for (int i = 1; i <= kSifLastPoint; ++i)
            printer.lineTo(o.at(S.SIFPointX(i), DbToGraphY(S.SifShape(stage, i))));

        printer.setCurrentX(o.x);
        printer.setCurrentY(o.y + 3065);
        printer.printEmptyLine();
        endDocumentIf(printer, standalone);
        return true;
    });
}

ReportGraphs graphPrintouts()
{
    // Every function here prints the embedded form, with no heading and no end of document. The
    // analyzer and coefficient printouts still return false while their window is not shown.
    ReportGraphs graphs;
    graphs.spectrumAnalyzer = [](PagePrinter& printer) { return PrintSpectrumAnalyzer(printer, false); };
    graphs.coefficientDisplay = [](PagePrinter& printer) { return PrintCoefficientDisplay(printer, false); };
    graphs.inverseFilterResponse = [](PagePrinter& printer, int stage) {
        return PrintInverseFilterResponse(printer, false, stage);
    };
    graphs.graphicFilterResponse = [](PagePrinter& printer, int curveIndex, bool isEqualizer) {
        return PrintGraphicFilterResponse(printer, false, curveIndex, isEqualizer);
    };
    return graphs;
}

} // namespace reports
