/*
 * Builds the drop dialog and the two mouse-drawn curve windows, and ties their buttons and plot
 * events to a curve_edit::CurveEdit model. EDGEDrop leaves its choice in the globals DropProceed
 * and DropDecibels, which EditButton_Click reads once the modal run ends. On load, a
 * CurveDrawnWindow makes a fresh model and fills it from the table. New or Edit starts a drawing,
 * each mouse release on the plot becomes a CurveEdit::click whose result is drawn, and complete
 * hands the finished curve to commitCurve. Handlers that may let other events run hold a QPointer
 * to the window and stop if it has gone.
 */
#include "equalizers/curve_drawn_window.h"

#include "core/numbers.h"
#include "main/mem_select.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/busy.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/picture.h"
#include "ui/trapped_connection.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

using curve_edit::CurveOwner;

// Plot edges in the plot's twips. The cursor spans kPlotTop..kPlotBottom and is kept between
// kCursorLeft and kCursorRight, which are the x of point 0 and of the last point.
constexpr double kPlotTop = 100;
constexpr double kPlotBottom = 2470;
constexpr double kCursorLeft = 500;
constexpr double kCursorRight = 6900;
// Overlay key of the red cursor line, so it can be replaced or removed without redrawing the plot
// image.
const QString kCursorKey = QStringLiteral("cursor");

const QColor kCyan(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGridGreen(0, 128, 0);

// Rows of formName, owner, client height, y of the "-10" label and the drop caption. The EDGE row
// passes nullptr, so the dialog keeps its own title.
const CurveWindowDifferences kHiResDifferences{"CtlHiRes", CurveOwner::HiResStage, 3120, 395, "Hi-Res Graphic Edit"};
const CurveWindowDifferences kEdgeDifferences{"CtlEDGE", CurveOwner::SpectralEqualizer, 3135, 360, nullptr};

ui::Pen solid(const QColor& color)
{
    return ui::Pen{color, 1, ui::PenStyle::Solid};
}

ui::Pen dotted(const QColor& color)
{
    return ui::Pen{color, 1, ui::PenStyle::Dotted};
}

double graphY(float dB)
{
    return DbToGraphY(dB);
}

// Lets CurrentStage or CurrentEqualizer name the served one while the memory
// chooser, which works on the current one, is open.
CurrentScope servedAsCurrent(const curve_edit::CurveTarget& target)
{
    // HiResStage maps to the stage scope and any other owner to the equalizer scope, both with the
    // served index.
    return {target.owner == CurveOwner::HiResStage ? CurrentScope::Stage : CurrentScope::Equalizer, target.index};
}

}  // namespace

// ---------------------------------------------------------------------------
// The drop dialog.

EDGEDrop::EDGEDrop() : ui::Form(kFormName)
{
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("Spectral Graphic Edit"));
    // No close box: only its two buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialogframe::setClientTwips(*this, 5715, 3225);
    setHelpTopic(29);
    Label1 = ui::make<QLabel>(
        this, QStringLiteral("Label1"),
        QStringLiteral("Select amount in dB by which to drop the trace prior to editing.  Click on Proceed to drop "
                       "trace and continue edit, or click on Cancel to abort.   NOTE:  If you select Proceed, you "
                       "will next need to define the portion of the trace to be edited by clicking on the left and "
                       "right edges of the edit region."),
        360, 120, 5055, 1215);
    Label1->setWordWrap(true);
    // Two columns of four: i 0..3 at left 480, i 4..7 at 2160, each column stepping 360 down from
    // 1440. For example, i 5 sits at 2160, 1800.
    static const char* const captions[] = {"0dB (No Drop)", "5dB", "10dB", "15dB", "20dB", "25dB", "30dB", "35dB"};
    for (int i = 0; i < 8; ++i) {
        const int left = i < 4 ? 480 : 2160;
        const int top = 1440 + (i % 4) * 360;
        DropSelect.add(i, ui::make<QRadioButton>(this, QStringLiteral("DropSelect(%1)").arg(i),
                                                 QString::fromLatin1(captions[i]), left, top, 1455, 255));
    }
    UI_CONNECT_TRAPPED(&DropSelect, &ui::OptionGroup::onClick, this, DropSelect_Click);
    Command1 = ui::make<QPushButton>(this, QStringLiteral("Command1"), QStringLiteral("Proceed"), 3960, 1800, 1215, 375);
    Command2 = ui::make<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("Cancel"), 3960, 2400, 1215, 375);
    setDefaultButton(Command1);
    setCancelButton(Command2);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

// Centring happens on each load, since the same form name is unloaded and loaded again for every
// Edit.
void EDGEDrop::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    // Anything that closes the dialog but Proceed counts as Cancel.
    DropProceed = 0;
    DropDecibels = 0;
    DropSelect.clearAll();
    // Selecting 0 keeps the shown choice equal to DropDecibels 0.
    DropSelect.select(0);
}

void EDGEDrop::DropSelect_Click(int index)
{
    // Each option is 5 dB deeper than the one before: index 3 gives 15 dB.
    DropDecibels = static_cast<float>(index * 5);
}

void EDGEDrop::Command1_Click()
{
    // The result is set before the unload, because the caller reads it only after the modal run
    // ends.
    DropProceed = 1;
    ui::Windows::unload(kFormName);
}

void EDGEDrop::Command2_Click()
{
    DropProceed = 0;
    ui::Windows::unload(kFormName);
}

// ---------------------------------------------------------------------------
// The curve windows.

CurveDrawnWindow::CurveDrawnWindow(const CurveWindowDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences),
      edit_(curve_edit::lastPointOf(differences.owner))
{
    // Only the client height differs between the two windows; the width stays 9045 twips.
    dialogframe::setClientTwips(*this, 9045, differences.clientHeight);
    setMouseTracking(true);
    const bool hiRes = differences.owner == CurveOwner::HiResStage;

    NewButton = ui::make<QPushButton>(this, QStringLiteral("NewButton"), QStringLiteral("New"), 240, 120, 1335, 495);
    EditButton = ui::make<QPushButton>(this, QStringLiteral("EditButton"), QStringLiteral("Edit"), 240, 720, 1335, 375);
    AutoScaleButton = ui::make<QPushButton>(this, QStringLiteral("AutoScaleButton"), QStringLiteral("Normalize"), 240,
                                            1200, 1335, 375);
    StoreButton = ui::make<QPushButton>(this, QStringLiteral("StoreButton"), QStringLiteral("Store"), 240, 1680, 615, 375);
    RecallButton =
        ui::make<QPushButton>(this, QStringLiteral("RecallButton"), QStringLiteral("Recall"), 840, 1680, 735, 375);
    InOutButton = ui::make<QPushButton>(this, QStringLiteral("InOutButton"),
                                        hiRes ? QStringLiteral("Filter Out") : QStringLiteral("Equalizer Out"), 240,
                                        2160, 1335, 375);
    OKButton = ui::make<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"), 240, 2640, 1335, 375);
    // Abort takes OK's place and stays hidden until a drawing starts; setEditButtons swaps the
    // two.
    AbortButton = ui::make<QPushButton>(this, QStringLiteral("AbortButton"), QStringLiteral("Abort"), 240, 2640, 1335, 375);
    AbortButton->hide();
    DCClickLabel = ui::make<QLabel>(
        this, QStringLiteral("DCClickLabel"),
        QStringLiteral("The first mouse click in the graph region determines the DC ( O Hz ) level."), 120, 840, 1515,
        1155);
    DCClickLabel->setWordWrap(true);

    FilterDisplay = ui::make<ui::Picture>(this, QStringLiteral("FilterDisplay"), 1680, 120, 7275, 2895);
    FilterDisplay->setBackColor(Qt::black);
    // With the twips scale, the plot's drawing and mouse coordinates share the units of kPlotTop,
    // kCursorLeft and the curve_edit geometry.
    FilterDisplay->setTwipsScale();
    FilterDisplay->clear();

    // Labels on the plot let mouse events pass through, so moves and releases over a label still
    // reach the plot's handlers.
    auto plotLabel = [this](const QString& name, const QString& caption, int left, int top, const QColor& color) {
        auto* label = ui::make<QLabel>(FilterDisplay, name, caption, left, top, 480, 225);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    static const char* const levels[] = {"0dB", "-10", "-20", "-30", "-40", "-50", "-60"};
    for (int i = 0; i <= 6; ++i) {
        // Label tops: "0dB" at 0, "-10" at the row's firstAxisY, the rest at 395 per step. For
        // example, "-30" sits at 1185.
        const int top = i == 0 ? 0 : (i == 1 ? differences.firstAxisY : 395 * i);
        AxesLabel[static_cast<std::size_t>(i)] =
            plotLabel(QStringLiteral("AxesLabel(%1)").arg(i), QString::fromLatin1(levels[i]), 120, top, Qt::white);
    }
    AxesLabel[7] = plotLabel(QStringLiteral("AxesLabel(7)"), QStringLiteral("0"), 480, 2640, Qt::white);
    AxesLabel[8] = plotLabel(QStringLiteral("AxesLabel(8)"), QStringLiteral("Freq:"), 1920, 2640, Qt::white);
    MarkerXLabel = plotLabel(QStringLiteral("MarkerXLabel"), QStringLiteral("90000"), 2400, 2640, Qt::white);
    AxesLabel[9] = plotLabel(QStringLiteral("AxesLabel(9)"), QStringLiteral("Hz"), 3120, 2640, Qt::white);
    AxesLabel[10] = plotLabel(QStringLiteral("AxesLabel(10)"), QStringLiteral("Atten:"), 3720, 2640, Qt::white);
    MarkerYLabel = plotLabel(QStringLiteral("MarkerYLabel"), QStringLiteral("-00.0"), 4320, 2640, kCyan);
    AxesLabel[11] = plotLabel(QStringLiteral("AxesLabel(11)"), QStringLiteral("dB"), 4920, 2640, kCyan);
    Bandwidth = plotLabel(QStringLiteral("Bandwidth"), QStringLiteral("20000"), 5640, 2640, Qt::white);
    AxesLabel[12] = plotLabel(QStringLiteral("AxesLabel(12)"), QStringLiteral("Hz"), 6960, 2640, Qt::white);

    setFrameButtons(OKButton, InOutButton);
    setTabOrderChain({NewButton, EditButton, AutoScaleButton, StoreButton, RecallButton, InOutButton, OKButton});
    // The window opens on OK, its default button: Enter then closes it as the
    // operator expects, where the focus on New would start a curve and take
    // the stage out of the signal path.
    setFirstFocus(OKButton);

    // The plot reports the button, the shift state and x, y in its twips scale to the three
    // handlers.
    FilterDisplay->onMouseDown = [this](int b, int s, double x, double y) { FilterDisplay_MouseDown(b, s, x, y); };
    FilterDisplay->onMouseMove = [this](int b, int s, double x, double y) { FilterDisplay_MouseMove(b, s, x, y); };
    FilterDisplay->onMouseUp = [this](int b, int s, double x, double y) { FilterDisplay_MouseUp(b, s, x, y); };
    UI_CONNECT_TRAPPED(NewButton, &QPushButton::clicked, this, NewButton_Click);
    UI_CONNECT_TRAPPED(EditButton, &QPushButton::clicked, this, EditButton_Click);
    UI_CONNECT_TRAPPED(AutoScaleButton, &QPushButton::clicked, this, AutoScaleButton_Click);
    UI_CONNECT_TRAPPED(StoreButton, &QPushButton::clicked, this, StoreButton_Click);
    UI_CONNECT_TRAPPED(RecallButton, &QPushButton::clicked, this, RecallButton_Click);
    UI_CONNECT_TRAPPED(InOutButton, &QPushButton::clicked, this, InOutButton_Click);
    UI_CONNECT_TRAPPED(OKButton, &QPushButton::clicked, this, OKButton_Click);
    UI_CONNECT_TRAPPED(AbortButton, &QPushButton::clicked, this, AbortButton_Click);
}

double CurveDrawnWindow::pointX(int i) const
{
    // Each owner has its own table of point x positions in Settings.
    const auto x = differences_.owner == CurveOwner::HiResStage ? Settings.HiResPointX(i) : Settings.EdgePointX(i);
    return static_cast<double>(x);
}

void CurveDrawnWindow::loadStep()
{
    // A fresh model drops any edit state left from an earlier load. cursorX_ -999 means no cursor
    // line is shown.
    edit_ = curve_edit::CurveEdit(curve_edit::lastPointOf(differences_.owner));
    cursorX_ = -999;
    FilterDisplay->removeOverlay(kCursorKey);
    DCClickLabel->hide();
    MarkerXLabel->setText(QStringLiteral("-----"));
    MarkerYLabel->setText(QStringLiteral("----"));
    Bandwidth->setText(curve_edit::bandwidthText(Settings.SampleFrequency));
    loadInOutButton();
    // The In/Out state is captured once per load. setEditButtons and switchIn/switchOut reuse it
    // instead of asking the button, which is disabled while drawing.
    inOutAllowed_ = InOutButton->isEnabled();
    // The model is idle here, so this full redraw reads the curve from the table.
    DrawCurvePlot(1);
}

void CurveDrawnWindow::unloadStep()
{
    // An unload while a curve is drawn, or while a finished one waits for
    // its commit, abandons it and puts the stage back in.
    if (edit_.drawingActive() || completing_)
        abortEdit();
}

void CurveDrawnWindow::refreshFromTable()
{
    // While a drawing is under way the table is not read, so its points never overwrite those
    // being drawn.
    if (!edit_.drawingActive())
        edit_.setCurve(curve_edit::readCurve(target()));
}

void CurveDrawnWindow::DrawCurvePlot(int16_t full)
{
    refreshFromTable();
    ui::Picture& plot = *FilterDisplay;
    plot.clear();
    const ui::Pen white = solid(Qt::white);
    // The frame lies one unit outside the plot (499/6901, 90), so a trace on the edge columns 500
    // and 6900 is not covered.
    plot.line(499, 90, 499, 2470, white);
    plot.line(499, 2470, 6901, 2470, white);
    plot.line(6901, 2470, 6901, 90, white);
    plot.line(6901, 90, 499, 90, white);
    // Five dotted rows, 395 apart from 495 to 2075, mark -10 to -50 dB.
    for (int y = 495; y <= 2075; y += 395)
        plot.line(500, y, 6900, y, dotted(kGridGreen));
    // Seven dotted columns, 800 apart from 1300 to 6100.
    for (int x = 1300; x <= 6100; x += 800)
        plot.line(x, kPlotTop, x, kPlotBottom, dotted(kGridGreen));

    const int last = edit_.lastPoint();
    // The curve's segments in one painting, each as the canvas draws a
    // one-pixel solid line.
    auto trace = [&](int from, int to) {
        // A range with no segment draws nothing; callers rely on this for an empty part.
        if (from >= to)
            return;
        QPainter painter;
        plot.beginPainting(painter, kCyan);
        QPoint start = plot.pixelAt(pointX(from), graphY(edit_.point(from)));
        for (int i = from; i < to; ++i) {
            const QPoint end = plot.pixelAt(pointX(i + 1), graphY(edit_.point(i + 1)));
            painter.drawLine(start, end);
            start = end;
        }
        painter.end();
    };
    // The edit view traces only the parts outside the region, between red edges. With last 100,
    // left 30 and right 60, it draws edges at points 30 and 61 and traces 0..30 and 61..100.
    // During New (left 0, right last) it shows only the grid.
    if (full != 0) {
        trace(0, last);
    } else {
        const int left = edit_.editLeft();
        const int right = edit_.editRight();
        // The left part is drawn only when the region starts after point 0.
        if (left != 0 && left > 0) {
            plot.line(pointX(left), kPlotTop, pointX(left), kPlotBottom, dotted(kRed));
            trace(0, std::max(left, 1));
        }
        if (right != last) {
            plot.line(pointX(right + 1), kPlotTop, pointX(right + 1), kPlotBottom, dotted(kRed));
            // The right part needs at least one segment, from right+1 to last.
            if (right <= last - 2)
                trace(right + 1, last);
        }
    }
    plot.update();
}

void CurveDrawnWindow::showPoint(int16_t point, float level)
{
    // Frequency as a whole number and level with one decimal.
    MarkerXLabel->setText(core::formatNumber(
        curve_edit::pointFrequency(differences_.owner, point, Settings.SampleFrequency), "0"));
    MarkerYLabel->setText(core::formatNumber(static_cast<double>(level), "0.0"));
}

void CurveDrawnWindow::showReadout(double x, double y)
{
    // The plot x and y become a point index and a level limited to -60..0 dB. The model then
    // decides which of them to show, depending on its state.
    const int16_t j = curve_edit::pointIndexAt(x, edit_.lastPoint());
    const float d = curve_edit::levelAt(y);
    const curve_edit::Readout shown = edit_.readout(j, d);
    if (shown.hideDcHint)
        DCClickLabel->hide();
    if (shown.zeroFrequency) {
        MarkerXLabel->setText(core::formatNumber(0.0, "0"));
        MarkerYLabel->setText(core::formatNumber(static_cast<double>(shown.level), "0.0"));
    } else {
        showPoint(shown.point, shown.level);
    }
}

void CurveDrawnWindow::FilterDisplay_MouseDown(int button, int, double x, double y)
{
    // Only a left press shows a readout; the drawing itself is driven by releases.
    if (button == 1)
        showReadout(x, y);
}

void CurveDrawnWindow::FilterDisplay_MouseMove(int, int, double x, double y)
{
    // The cursor is drawn only while idle. x is limited to the plot, so a move at 7000 puts it at
    // 6900.
    if (!edit_.drawingActive()) {
        // The cursor lives on the overlay, so moving it leaves the plot's
        // image as it was.
        const double at = std::clamp(x, kCursorLeft, kCursorRight);
        ui::OverlayItem line;
        line.kind = ui::OverlayItem::Kind::Line;
        line.x1 = at;
        line.x2 = at;
        line.y1 = kPlotTop;
        line.y2 = kPlotBottom;
        line.pen = solid(kRed);
        FilterDisplay->setOverlay(kCursorKey, line);
        FilterDisplay->update();
        cursorX_ = at;
    }
    showReadout(x, y);
}

void CurveDrawnWindow::removeCursor()
{
    // The overlay is removed only when a cursor is shown and no drawing is under way. The -999
    // reset happens in every case.
    if (cursorX_ != -999 && !edit_.drawingActive()) {
        FilterDisplay->removeOverlay(kCursorKey);
        FilterDisplay->update();
    }
    cursorX_ = -999;
}

void CurveDrawnWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Moves that reach the window itself, rather than the plot, mean the pointer has left the
    // plot, so the cursor goes.
    removeCursor();
    StageWindow::mouseMoveEvent(event);
}

void CurveDrawnWindow::FilterDisplay_MouseUp(int, int, double x, double y)
{
    // Releases matter only during a drawing; while idle a release does nothing.
    if (!edit_.drawingActive())
        return;
    const int16_t j = curve_edit::pointIndexAt(x, edit_.lastPoint());
    const float d = curve_edit::levelAt(y);
    const curve_edit::ClickResult result = edit_.click(j, d);
    switch (result.kind) {
    case curve_edit::ClickKind::None:
        return;
    case curve_edit::ClickKind::RegionEdge:
        // The redraw in edit view shows the chosen edges, and after the second edge the cleared
        // region.
        DrawCurvePlot(0);
        return;
    case curve_edit::ClickKind::DcLevel:
        // A red dot of radius 10 marks the DC level at point 0.
        FilterDisplay->circle(pointX(0), graphY(edit_.point(0)), 10, solid(kRed), kRed);
        FilterDisplay->update();
        break;
    case curve_edit::ClickKind::Point:
        // A yellow segment joins the previous point to the new one. The full trace waits for the
        // redraw after completion.
        FilterDisplay->line(pointX(result.from), graphY(edit_.point(result.from)), pointX(result.point),
                            graphY(edit_.point(result.point)), solid(kYellow));
        FilterDisplay->update();
        break;
    }
    if (result.complete)
        complete(result.point);
}

void CurveDrawnWindow::complete(int16_t point)
{
    // The plot is disabled so that no further release reaches the now idle model during the
    // commit.
    AbortButton->hide();
    ui::setBusyPointer(true);
    FilterDisplay->setEnabled(false);
    // The last line shows while the unit is brought up to date. Other events
    // run here: a close or the main window's rebuild may unload this window,
    // and then nothing more is done (the curve is not committed).
    const QPointer<CurveDrawnWindow> self(this);
    // The finished curve is copied before events run. An event that redraws the plot reloads edit_
    // from the table, because the model is idle now, and the table does not hold this curve yet.
    const std::vector<float> finished = edit_.curve();
    // completing_ makes an unload during processEvents abort, which puts the stage back in.
    completing_ = true;
    QCoreApplication::processEvents();
    // A new window may have been loaded under the same form name, so the check compares the
    // registered window as well as whether this one still exists.
    if (self.isNull() || ui::Windows::find(differences_.formName) != self.data()) {
        ui::setBusyPointer(false);
        return;
    }
    showPoint(point, edit_.point(point));
    // A box of the update run may let the window be unloaded too; the curve
    // has reached the table then, and the unload puts the stage back in.
    curve_edit::commitCurve(target(), finished);
    if (self.isNull() || ui::Windows::find(differences_.formName) != self.data()) {
        ui::setBusyPointer(false);
        return;
    }
    // Switching in after the commit means the stage re-enters the path with the new curve.
    completing_ = false;
    switchIn(inOutAllowed_);
    DrawCurvePlot(1);
    FilterDisplay->setEnabled(true);
    setEditButtons(true);
}

void CurveDrawnWindow::setEditButtons(bool idle)
{
    // In idle mode the edit buttons are shown and enabled. While drawing, all of them and In/Out
    // are hidden, leaving only Abort.
    for (QPushButton* button : {NewButton, EditButton, AutoScaleButton, StoreButton, RecallButton, OKButton}) {
        button->setEnabled(idle);
        button->setVisible(idle);
    }
    // In/Out stays disabled while idle if it was disabled when the window loaded.
    InOutButton->setEnabled(idle && inOutAllowed_);
    InOutButton->setVisible(idle);
    AbortButton->setVisible(!idle);
    // Esc presses Abort while it is shown; Enter presses OK while idle.
    setCancelButton(idle ? nullptr : AbortButton);
    setDefaultButton(idle ? OKButton : nullptr);
}

void CurveDrawnWindow::backup()
{
    // Backs up the table's curve for the served target before each change.
    curve_edit::backupCurve(target());
}

void CurveDrawnWindow::NewButton_Click()
{
    if (edit_.drawingActive())
        return;
    if (differences_.owner == CurveOwner::SpectralEqualizer)
        Synthesis.EqualizerChanged(servedIndex()) = 0;
    // Reading the table first makes startNew's undo copy the table's curve.
    refreshFromTable();
    setEditButtons(false);
    removeCursor();
    // The stage leaves the signal path while points are drawn. abortEdit and complete switch it
    // back in.
    switchOut(inOutAllowed_);
    backup();
    edit_.startNew();
    DCClickLabel->show();
    DrawCurvePlot(0);
}

void CurveDrawnWindow::EditButton_Click()
{
    if (edit_.drawingActive())
        return;
    // Any leftover dialog is unloaded so that the next load runs Form_Load and resets the choice.
    ui::Windows::unload(EDGEDrop::kFormName);
    auto* drop = ui::Windows::loadAs<EDGEDrop>();
    if (drop == nullptr)
        return;
    if (differences_.dropCaption != nullptr)
        drop->setWindowTitle(QString::fromLatin1(differences_.dropCaption));
    const QPointer<CurveDrawnWindow> self(this);
    // showModal runs events, so the window may be unloaded meanwhile; hence the QPointer check
    // after it.
    drop->showModal();
    ui::Windows::unload(EDGEDrop::kFormName);
    if (self.isNull() || DropProceed == 0)
        return;
    refreshFromTable();
    setEditButtons(false);
    removeCursor();
    MarkerXLabel->setText(QStringLiteral("-----"));
    MarkerYLabel->setText(QStringLiteral("----"));
    backup();
    // startEdit awaits the region edges. Until the first edge is chosen, a full redraw shows the
    // lowered curve.
    edit_.startEdit(DropDecibels);
    DrawCurvePlot(1);
}

void CurveDrawnWindow::AutoScaleButton_Click()
{
    if (edit_.drawingActive())
        return;
    ui::setBusyPointer(true);
    MarkerXLabel->setText(QStringLiteral("-----"));
    MarkerYLabel->setText(QStringLiteral("----"));
    backup();
    refreshFromTable();
    // The table is read just before normalizing, so the committed curve is the table's curve moved
    // to peak at 0 dB.
    edit_.normalize();
    const QPointer<CurveDrawnWindow> self(this);
    curve_edit::commitCurve(target(), edit_.curve());
    // The commit may let the window be unloaded; if so, the redraw is skipped.
    if (self.isNull())
        return;
    switchIn(inOutAllowed_);
    DrawCurvePlot(1);
}

void CurveDrawnWindow::abortEdit()
{
    // Restores the curve as it was when the edit began, then leaves drawing mode.
    edit_.abort();
    DCClickLabel->hide();
    switchIn(inOutAllowed_);
}

void CurveDrawnWindow::AbortButton_Click()
{
    if (!edit_.drawingActive())
        return;
    abortEdit();
    DrawCurvePlot(1);
    setEditButtons(true);
}

int16_t CurveDrawnWindow::recallOrStore(int16_t mode)
{
    const CurrentScope served = servedAsCurrent(target());
    // Opens the memory chooser for the owner's kind of curve in store or recall mode, and returns
    // its result.
    return ChooseCurveMemory(curve_edit::memoryKindOf(differences_.owner), mode);
}

void CurveDrawnWindow::StoreButton_Click()
{
    if (!edit_.drawingActive())
        recallOrStore(kCurveMemoryStore);
}

void CurveDrawnWindow::RecallButton_Click()
{
    if (edit_.drawingActive())
        return;
    const QPointer<CurveDrawnWindow> self(this);
    const int16_t result = recallOrStore(kCurveMemoryRecall);
    // Only a result of 0 goes on to resend the recalled curve.
    if (self.isNull() || result != 0)
        return;
    ui::setBusyPointer(true);
    // The chooser writes the table, so the model is reloaded before the commit and the redraw.
    refreshFromTable();
    CommitCurve();
    if (self.isNull())
        return;
    switchIn(inOutAllowed_);
    DrawCurvePlot(1);
}

void CurveDrawnWindow::CommitCurve()
{
    // Resends the table's curve for the served target unchanged.
    curve_edit::commitCurve(target(), curve_edit::readCurve(target()));
}

// differences_ is a reference, so these rows must outlive the windows; namespace-scope constants
// do.
CtlHiRes::CtlHiRes() : CurveDrawnWindow(kHiResDifferences) {}

CtlEDGE::CtlEDGE() : CurveDrawnWindow(kEdgeDifferences) {}
