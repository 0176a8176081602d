/*
 * Builds and runs the limiter/compressor/expander window that CtlLCE and CtlLCE_EQ share; the two
 * differ only by a static row of differences. An edit moves along one path: a text box's take
 * helper sets its spin control, the spin's Change handler clamps the value and writes the working
 * field, then DrawTransferCurve recomputes Points, erases PreviousPoints, draws the new curve and
 * stores all six values, and DrawThresholdMarkers redraws the verticals. Mouse drags end on that
 * same path by setting spins. Busy shuts off drawing while many spins change at once. The eight
 * Drag flags tell which part of the curve the mouse holds.
 */
#include "equalizers/dynamics_window.h"

#include "core/numbers.h"
#include "equalizers/dynamics_labels.h"
#include "main/main_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/dialog_frame.h"
#include "ui/limited_text_box.h"
#include "ui/make_control.h"
#include "ui/picture.h"
#include "ui/trapped_connection.h"
#include "ui/up_down.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using dynamics::Drag;
using dynamics::Spin;

namespace {

// Filter window: FilterControl at 6840 and 1035 wide, OK at 8100 and 1035 wide, gain label at 180.
// The equalizer row below moves them to 6900/1395, 8400/735 and 240. Both rows are namespace-scope
// constants, so the reference differences_ keeps stays valid for the window's whole life.
constexpr DynamicsWindowDifferences kFilterDifferences{"CtlLCE", DynamicsWindowKind::Filter, 6840, 1035, 8100, 1035, 180};
constexpr DynamicsWindowDifferences kEqualizerDifferences{"CtlLCE_EQ", DynamicsWindowKind::Equalizer, 6900, 1395, 8400, 735, 240};

// Client area in twips, handed to setClientTwips; every placement below uses twips too.
constexpr int kClientWidth = 9480;
constexpr int kClientHeight = 6210;
// Full scale of Picture1 on both axes, set by setScale. The grid steps of 600 divide it into ten.
constexpr double kFull = dynamics::kPictureUnits;
// Pen width for the curve, the markers and their black erasures; the same width is what lets an
// erase cover its draw.
constexpr int kLineWidth = 3;

QFont boldFont(const QWidget& window)
{
    // A copy of the window's font in bold, so the window's own font is left as it is.
    QFont font = window.font();
    font.setBold(true);
    return font;
}

// Whether a box holds the number: text that reads as it, whatever its form.
bool holdsNumber(const QString& text, int value)
{
    // "-40.0" holds -40, so that text is left as typed. Text that does not parse, or parses to
    // another number, makes the caller rewrite the box.
    const std::optional<double> number = core::parseNumber(text);
    return number && *number == value;
}

} // namespace

DynamicsWindow::DynamicsWindow(const DynamicsWindowDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences)
{
    // buildControls must come before connectHandlers, because the last connection reaches
    // Meters->LCE_Timer, which only exists once the controls are built.
    dialogframe::setClientTwips(*this, kClientWidth, kClientHeight);
    buildControls();
    connectHandlers();
    // OK is neither the default nor the cancel button: Enter and Esc close nothing.
    setFrameButtons(OKButton, FilterControl);
    // Tab order matches the build order: each arrow before its box, then the buttons.
    setTabOrderChain({ExpRatioUpDown, ExpRatioText, CompRatioUpDown, CompRatioText, LimitThreshUpDown,
                      LimitThreshText, CompThreshUpDown, CompThreshText, AttackUpDown, AttackText, ReleaseUpDown,
                      ReleaseText, NagraButton, FilterControl, OKButton});
}

void DynamicsWindow::buildControls()
{
    const QFont bold = boldFont(*this);
    // Built in the order Tab goes: the picture, then each arrow before its box.
    Picture1 = ui::make<ui::Picture>(this, QStringLiteral("Picture1"), 1200, 180, 5250, 5250);
    Picture1->setBackColor(Qt::black);
    Picture1->setSunkenBorder(true);
    // Picture coordinates run 0..kFull on both axes, so the mouse handlers and drawSegment work in
    // curve units, not pixels.
    Picture1->setScale(0, 0, kFull, kFull);
    Picture1->clear();
    // Clicking the picture takes focus, so the text box being edited loses it and its LostFocus
    // handler runs.
    Picture1->setFocusPolicy(Qt::ClickFocus);

    // Every spin sits at x 8280 and every box at 8520; only the tops, ranges, starting text and
    // box limit vary from pair to pair.
    auto spinPair = [&](const char* spinName, int low, int high, int design, int spinTop, const char* boxName,
                        const char* boxText, int boxTop, int limit, ui::UpDown*& spin, ui::LimitedTextBox*& box) {
        spin = new ui::UpDown(low, high, design, this);
        spin->setObjectName(QString::fromLatin1(spinName));
        ui::placeTwips(*spin, 8280, spinTop, 240, 285);
        box = new ui::LimitedTextBox(QString::fromLatin1(boxText), this, limit);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setFont(bold);
        ui::placeTwips(*box, 8520, boxTop, 555, 300);
    };
    spinPair("ExpRatioUpDown", 10, 1000, 10, 315, "ExpRatioText", "1.0", 300, 4, ExpRatioUpDown, ExpRatioText);
    spinPair("CompRatioUpDown", 10, 1000, 10, 750, "CompRatioText", "1.0", 735, 4, CompRatioUpDown, CompRatioText);
    spinPair("LimitThreshUpDown", -90, 0, -1, 1185, "LimitThreshText", "-70", 1170, 3, LimitThreshUpDown,
             LimitThreshText);
    spinPair("CompThreshUpDown", -90, 0, -40, 1635, "CompThreshText", "-40", 1620, 3, CompThreshUpDown,
             CompThreshText);
    spinPair("AttackUpDown", 1, 250, 1, 2055, "AttackText", "250", 2040, 3, AttackUpDown, AttackText);
    spinPair("ReleaseUpDown", 50, 2000, 50, 2475, "ReleaseText", "2000", 2475, 4, ReleaseUpDown, ReleaseText);

    // Height 255 for every label. Captions come out in the regular font, unit labels in bold.
    auto label = [&](const char* name, const char* caption, int left, int top, int width, bool isBold) {
        auto* l = ui::make<QLabel>(this, QString::fromLatin1(name), QString::fromLatin1(caption), left, top, width, 255);
        if (isBold)
            l->setFont(bold);
        return l;
    };
    // The boxes' captions stand against their arrows, where their places end;
    // set flush left, the longest would start under the picture.
    for (QLabel* caption : {label("Label2", "Expansion Ratio:", 6360, 360, 1575, false),
                            label("Label1", "Compression Ratio:", 6720, 780, 1515, false),
                            label("Label16", "Limiting Threshold:", 6720, 1230, 1515, false),
                            label("Label15", "Compression Threshold:", 6360, 1650, 1875, false),
                            label("Label29", "Attack Time:", 7080, 2130, 1155, false),
                            label("Label31", "Release Time:", 7080, 2550, 1155, false)})
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Bold unit and ratio labels that sit beside the boxes.
    label("ExpRatioLabel", "1 :", 7980, 345, 270, true);
    label("CompRatioLabel", ": 1", 9060, 780, 330, true);
    label("Label4", "dB", 9120, 1230, 315, true);
    label("Label28", "dB", 9120, 1665, 315, true);
    label("Label30", "ms", 9120, 2085, 315, true);
    label("Label32", "ms", 9120, 2505, 315, true);

    NagraButton = ui::make<QPushButton>(this, QStringLiteral("NagraButton"), QStringLiteral("Set for Nagra Expansion"),
                                        6840, 3000, 2295, 375);
    // The meter component places GainBG and LCEGainLabel inside this frame.
    Frame1 = ui::make<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Current Gain"), 6840, 3600, 2295, 1815);
    // FilterControl's caption comes from the frame row's In/Out captions; its place and width come
    // from the differences row.
    FilterControl = ui::make<QPushButton>(this, QStringLiteral("FilterControl"), inOutOutCaption(row().inOutCaptions),
                                          differences_.filterControlLeft, 5700, differences_.filterControlWidth, 375);
    FilterControl->setFont(bold);
    OKButton = ui::make<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("&OK"), differences_.okLeft,
                                     5700, differences_.okWidth, 375);
    // Meters is built after Frame1 and Picture1, because its constructor draws on both.
    OKButton->setFont(bold);

    // The bars, their scales, the gain meter in Frame1, the marker on
    // Picture1 and LCE_Timer.
    Meters = new DynamicsMeter(*this, *this, *Frame1, differences_.gainLabelLeft);
}

void DynamicsWindow::connectHandlers()
{
    // Every handler goes through the trapped connection. Each spin reacts to changes, each text
    // box to key-up and focus loss, and the picture to all three mouse events.
    UI_CONNECT_TRAPPED(LimitThreshUpDown, &ui::UpDown::onChange, this, LimitThreshUpDown_Change);
    UI_CONNECT_TRAPPED(CompThreshUpDown, &ui::UpDown::onChange, this, CompThreshUpDown_Change);
    UI_CONNECT_TRAPPED(CompRatioUpDown, &ui::UpDown::onChange, this, CompRatioUpDown_Change);
    UI_CONNECT_TRAPPED(ExpRatioUpDown, &ui::UpDown::onChange, this, ExpRatioUpDown_Change);
    UI_CONNECT_TRAPPED(AttackUpDown, &ui::UpDown::onChange, this, AttackUpDown_Change);
    UI_CONNECT_TRAPPED(ReleaseUpDown, &ui::UpDown::onChange, this, ReleaseUpDown_Change);
    UI_CONNECT_TRAPPED(LimitThreshText, &ui::LimitedTextBox::onKeyUp, this, LimitThreshText_KeyUp);
    UI_CONNECT_TRAPPED(LimitThreshText, &ui::LimitedTextBox::onLostFocus, this, LimitThreshText_LostFocus);
    UI_CONNECT_TRAPPED(CompThreshText, &ui::LimitedTextBox::onKeyUp, this, CompThreshText_KeyUp);
    UI_CONNECT_TRAPPED(CompThreshText, &ui::LimitedTextBox::onLostFocus, this, CompThreshText_LostFocus);
    UI_CONNECT_TRAPPED(CompRatioText, &ui::LimitedTextBox::onKeyUp, this, CompRatioText_KeyUp);
    UI_CONNECT_TRAPPED(CompRatioText, &ui::LimitedTextBox::onLostFocus, this, CompRatioText_LostFocus);
    UI_CONNECT_TRAPPED(ExpRatioText, &ui::LimitedTextBox::onKeyUp, this, ExpRatioText_KeyUp);
    UI_CONNECT_TRAPPED(ExpRatioText, &ui::LimitedTextBox::onLostFocus, this, ExpRatioText_LostFocus);
    UI_CONNECT_TRAPPED(AttackText, &ui::LimitedTextBox::onKeyUp, this, AttackText_KeyUp);
    UI_CONNECT_TRAPPED(AttackText, &ui::LimitedTextBox::onLostFocus, this, AttackText_LostFocus);
    UI_CONNECT_TRAPPED(ReleaseText, &ui::LimitedTextBox::onKeyUp, this, ReleaseText_KeyUp);
    UI_CONNECT_TRAPPED(ReleaseText, &ui::LimitedTextBox::onLostFocus, this, ReleaseText_LostFocus);
    UI_CONNECT_TRAPPED(NagraButton, &QPushButton::clicked, this, NagraButton_Click);
    UI_CONNECT_TRAPPED(FilterControl, &QPushButton::clicked, this, FilterControl_Click);
    UI_CONNECT_TRAPPED(OKButton, &QPushButton::clicked, this, OKButton_Click);
    UI_CONNECT_TRAPPED(Picture1, &ui::Picture::onMouseDown, this, Picture1_MouseDown);
    UI_CONNECT_TRAPPED(Picture1, &ui::Picture::onMouseMove, this, Picture1_MouseMove);
    UI_CONNECT_TRAPPED(Picture1, &ui::Picture::onMouseUp, this, Picture1_MouseUp);
    // The meter timer's tick reaches the window's LCE_Timer_Timer, which passes it to Meters.
    UI_CONNECT_TRAPPED_TIMER(Meters->LCE_Timer, this, LCE_Timer_Timer);
}

// ---- Frame steps ----

void DynamicsWindow::loadStep()
{
    // While Busy is nonzero, both draw routines return at once. The spin handlers that
    // LoadLCESettings triggers then draw nothing, and the threshold and ratio handlers store
    // nothing. Attack and Release still store, because their handlers do not check Busy.
    Busy = -1;
    Yellow = QColor(255, 255, 0);
    Green = QColor(0, 255, 0);
    Red = QColor(255, 0, 0);
    White = QColor(255, 255, 255);
    Black = QColor(0, 0, 0);
    LightRed = QColor(255, 50, 50);
    DarkGrey = QColor(64, 64, 64);
    Cyan = QColor(0, 255, 255);
    GridGreen = QColor(0, 200, 0);
    // A window starts with no drag held.
    clearDragFlags();
    LoadLCESettings();
    loadInOutButton();
    // Loading draws nothing on the picture.
    update();
    Busy = 0;
}

// DrawTransferCurve also computes Points, whose knee heights the meter reads. It also stores the
// six values, so every activation marks a change.
void DynamicsWindow::activationStep()
{
    // The coefficient display does not follow this window.
    DrawTransferCurve(0);
    DrawThresholdMarkers(0);
    // The meter runs only while the window is active; OK stops it.
    Meters->LCE_Timer->start();
    // Only the equalizer window raises EqualizerViewActive; OKButton_Click lowers it again.
    if (differences_.kind == DynamicsWindowKind::Equalizer)
        EqualizerViewActive = -1;
}

// The unload is the frame's: neither the meter timer nor the equalizer-level
// requests are touched there, only OK stops them.
void DynamicsWindow::OKButton_Click()
{
    // Stops the meter before the window closes, so no tick runs against a closing window.
    Meters->LCE_Timer->stop();
    if (differences_.kind == DynamicsWindowKind::Equalizer)
        EqualizerViewActive = 0;
    closeWindow();
}

void DynamicsWindow::FilterControl_Click()
{
    pressInOut();
}

// Forwards the tick; the meter turns its own timer off and on around the work.
void DynamicsWindow::LCE_Timer_Timer()
{
    Meters->LCE_Timer_Timer();
}

int16_t DynamicsWindow::meterSlot() const
{
    // The equalizer window serving equalizer 2 reads slot 10 (2 + 8); the filter window's slot
    // depends on the channel configuration.
    return dynamicsLevelSlot(differences_.kind, Settings.ChannelConfiguration, servedIndex());
}

// ---- Values ----

dynamics::Values DynamicsWindow::workingValues() const
{
    // Aggregate order: limit, comp threshold, comp ratio, exp ratio, attack, release. It must
    // follow the field order of dynamics::Values.
    return {LimitThreshold, CompThreshold, CompRatio, ExpRatio, AttackTime, ReleaseTime};
}

dynamics::Values DynamicsWindow::storedValues() const
{
    // Filter windows read the stage tables, equalizer windows the equalizer tables, both by the
    // index the frame serves.
    return differences_.kind == DynamicsWindowKind::Filter ? dynamics::storedStageValues(servedIndex())
                                                           : dynamics::storedEqualizerValues(servedIndex());
}

void DynamicsWindow::LoadLCESettings()
{
    // All six are limited before any control is touched: the handlers that
    // the controls run compare against these.
    const dynamics::Values v = dynamics::limitedValues(storedValues());
    // Writing the fields before the controls means each triggered threshold handler finds its
    // value already equal and returns early. Each box also gets its text before its spin, so the
    // handler's text check finds it matching and leaves it alone.
    LimitThreshold = v.LimitThreshold;
    CompThreshold = v.CompThreshold;
    CompRatio = v.CompRatio;
    ExpRatio = v.ExpRatio;
    AttackTime = v.AttackTime;
    ReleaseTime = v.ReleaseTime;
    LimitThreshText->setText(dynamics::wholeNumberText(v.LimitThreshold));
    (void)LimitThreshUpDown->setValue(v.LimitThreshold);
    CompThreshText->setText(dynamics::wholeNumberText(v.CompThreshold));
    (void)CompThreshUpDown->setValue(v.CompThreshold);
    CompRatioText->setText(dynamics::ratioText(v.CompRatio));
    (void)CompRatioUpDown->setValue(dynamics::spinFromRatio(v.CompRatio));
    ExpRatioText->setText(dynamics::ratioText(v.ExpRatio));
    (void)ExpRatioUpDown->setValue(dynamics::spinFromRatio(v.ExpRatio));
    AttackText->setText(dynamics::wholeNumberText(v.AttackTime));
    (void)AttackUpDown->setValue(v.AttackTime);
    ReleaseText->setText(dynamics::wholeNumberText(v.ReleaseTime));
    (void)ReleaseUpDown->setValue(v.ReleaseTime);
}

void DynamicsWindow::StoreLCESettings()
{
    // A filter stage writes one set of stage entries.
    if (differences_.kind == DynamicsWindowKind::Filter) {
        const int16_t stage = servedIndex();
        Settings.LceLimitThreshold(stage) = LimitThreshold;
        Settings.LceCompThreshold(stage) = CompThreshold;
        Settings.LceCompRatio(stage) = CompRatio;
        Settings.LceExpRatio(stage) = ExpRatio;
        Settings.LceAttack(stage) = AttackTime;
        Settings.LceRelease(stage) = ReleaseTime;
    } else {
        const int16_t equalizer = servedIndex();
        auto write = [this](int slot) {
            Settings.LceEqLimitThreshold(slot) = LimitThreshold;
            Settings.LceEqCompThreshold(slot) = CompThreshold;
            Settings.LceEqCompRatio(slot) = CompRatio;
            Settings.LceEqExpRatio(slot) = ExpRatio;
            Settings.LceEqAttack(slot) = AttackTime;
            Settings.LceEqRelease(slot) = ReleaseTime;
        };
        // An equalizer's slot is equalizer + 8, the same slot its meter reads.
        write(equalizer + 8);
        // Linked stereo: both channels' equalizers carry the same dynamics.
        if (Settings.ChannelConfiguration == 1 && equalizer == 1)
            write(10);
    }
    // All stages marked (filter window) or the equalizer (equalizer window),
    // and the countdown set.
    markChange();
}

// ---- Drawing ----

void DynamicsWindow::CalculateLCECurve()
{
    // Keeps the curve now on screen, so the next draw can erase it in black. Running this twice
    // without drawing would lose the old curve and leave it on the picture.
    PreviousPoints = Points;
    Points = dynamics::transferCurve(workingValues());
}

void DynamicsWindow::drawSegment(double x1, double y1, double x2, double y2, const QColor& colour)
{
    // Cut to the picture in units first: the erase of a segment then cuts it
    // the same way and sets exactly the pixels its draw set.
    if (const auto cut = dynamics::clipToPicture({x1, y1, x2, y2}))
        Picture1->line(cut->x1, cut->y1, cut->x2, cut->y2, {colour, kLineWidth});
}

// A full-height vertical at x, cut like any other segment.
void DynamicsWindow::drawVertical(double x, const QColor& colour)
{
    drawSegment(x, 0, x, kFull, colour);
}

void DynamicsWindow::DrawTransferCurve(int16_t mode)
{
    // Returns during load and preset, so no drawing and no storing happen there.
    if (Busy != 0)
        return;
    // A mode lights one segment yellow. Mode 3 lights A-B (limiting), 2 lights B-C (compression)
    // and 1 lights C-D (expansion); mode 0 leaves all three white.
    const QColor limiting = mode == 3 ? Yellow : White;
    const QColor compression = mode == 2 ? Yellow : White;
    const QColor expansion = mode == 1 ? Yellow : White;
    CalculateLCECurve();
    const dynamics::TransferCurve& p = PreviousPoints;
    // Erases the previous curve in black. The erase can cut through grid lines, so the grid is
    // redrawn before the new curve goes on top.
    drawSegment(p.A.x, p.A.y, p.B.x, p.B.y, Black);
    drawSegment(p.B.x, p.B.y, p.C.x, p.C.y, Black);
    drawSegment(p.C.x, p.C.y, p.D.x, p.D.y, Black);
    const ui::Pen grid{GridGreen, 1, ui::PenStyle::Dotted};
    // Dotted grid at 600 through 5400 on each axis, nine lines each way, leaving the picture's
    // edges bare.
    for (int i = 1; i <= 9; ++i) {
        Picture1->line(0, 600 * i, kFull, 600 * i, grid);
        Picture1->line(600 * i, 0, 600 * i, kFull, grid);
    }
    const dynamics::TransferCurve& n = Points;
    drawSegment(n.A.x, n.A.y, n.B.x, n.B.y, limiting);
    drawSegment(n.B.x, n.B.y, n.C.x, n.C.y, compression);
    drawSegment(n.C.x, n.C.y, n.D.x, n.D.y, expansion);
    // Every redraw stores all six working values, whichever one changed.
    StoreLCESettings();
}

void DynamicsWindow::DrawThresholdMarkers(int16_t mode)
{
    // Reads PreviousPoints, which DrawTransferCurve has just set. Every caller runs the curve
    // first and then this.
    if (Busy != 0)
        return;
    const QColor compression = mode == 4 ? Yellow : Red;
    const QColor limiting = mode == 5 ? Yellow : Red;
    const ui::Pen repair{Green, 1, ui::PenStyle::Dotted};
    // Erasing an old marker blacks out any grid line under it. A marker at 3000 (3000 % 600 == 0)
    // gets its dotted line drawn again.
    const int previousC = PreviousPoints.C.x;
    drawVertical(previousC, Black);
    if (previousC % 600 == 0)
        Picture1->line(previousC, 0, previousC, kFull, repair);
    const int previousB = PreviousPoints.B.x;
    drawVertical(previousB, Black);
    // For B, an x of 0 is the picture's edge, where no grid line is drawn, so nothing is repaired
    // there.
    if (previousB != 0 && previousB % 600 == 0)
        Picture1->line(previousB, 0, previousB, kFull, repair);
    // With equal thresholds the limiting marker lies on top.
    drawVertical(Points.C.x, compression);
    drawVertical(Points.B.x, limiting);
}

// ---- Spin controls ----

void DynamicsWindow::LimitThreshUpDown_Change()
{
    // Keeps the limit at or above the compression threshold. With CompThreshold -40 and the spin
    // moved to -45, setValue(-40) runs this handler again, which stores -40 and redraws; this
    // outer run then finds -40 already stored and returns.
    if (LimitThreshUpDown->Value() < CompThreshold)
        (void)LimitThreshUpDown->setValue(CompThreshold); // runs this handler again
    const int value = LimitThreshUpDown->Value();
    if (value == LimitThreshold)
        return;
    LimitThreshold = static_cast<int16_t>(value);
    if (!holdsNumber(LimitThreshText->text(), value))
        LimitThreshText->setText(dynamics::wholeNumberText(value));
    // During a drag the held element stays yellow: the limit level segment (mode 3) or the limit
    // knee marker (mode 5).
    DrawTransferCurve(DragLimitLevel != 0 ? 3 : 0);
    DrawThresholdMarkers(DragLimitKnee != 0 ? 5 : 0);
}

void DynamicsWindow::CompThreshUpDown_Change()
{
    // Mirror rule: the compression threshold never rises above the limit.
    if (CompThreshUpDown->Value() > LimitThreshold)
        (void)CompThreshUpDown->setValue(LimitThreshold); // runs this handler again
    const int value = CompThreshUpDown->Value();
    if (value == CompThreshold)
        return;
    CompThreshold = static_cast<int16_t>(value);
    if (!holdsNumber(CompThreshText->text(), value))
        CompThreshText->setText(dynamics::wholeNumberText(value));
    DrawTransferCurve(0);
    DrawThresholdMarkers(DragCompKnee != 0 ? 4 : 0);
}

void DynamicsWindow::CompRatioUpDown_Change()
{
    // No early return, so every change of the ratio spin redraws and stores.
    CompRatio = dynamics::ratioFromSpin(CompRatioUpDown->Value());
    // A text that reads as the ratio stays as typed ("2.26" for 2.3).
    const std::optional<float> shown = dynamics::ratioInText(CompRatioText->text());
    // Rewrites the text only when it reads as another ratio or as no ratio at all.
    if (!shown || *shown != CompRatio)
        CompRatioText->setText(dynamics::ratioText(CompRatio));
    DrawTransferCurve(DragCompNearKnee != 0 ? 2 : 0);
    DrawThresholdMarkers(0);
}

void DynamicsWindow::ExpRatioUpDown_Change()
{
    ExpRatio = dynamics::ratioFromSpin(ExpRatioUpDown->Value());
    const std::optional<float> shown = dynamics::ratioInText(ExpRatioText->text());
    if (!shown || *shown != ExpRatio)
        ExpRatioText->setText(dynamics::ratioText(ExpRatio));
    DrawTransferCurve(DragExpLow != 0 ? 1 : 0);
    DrawThresholdMarkers(0);
}

void DynamicsWindow::AttackUpDown_Change()
{
    // Stores also while the window loads: nothing to draw, so Busy is not asked.
    AttackTime = static_cast<int16_t>(AttackUpDown->Value());
    AttackText->setText(dynamics::wholeNumberText(AttackTime));
    StoreLCESettings();
}

void DynamicsWindow::ReleaseUpDown_Change()
{
    // Same as Attack: the text is always rewritten and stored, without drawing.
    ReleaseTime = static_cast<int16_t>(ReleaseUpDown->Value());
    ReleaseText->setText(dynamics::wholeNumberText(ReleaseTime));
    StoreLCESettings();
}

// ---- Text boxes ----

bool DynamicsWindow::takeRatio(ui::LimitedTextBox& box, ui::UpDown& spin)
{
    // Fails on text that does not read as a ratio, and when the spin refuses the value.
    const std::optional<int> value = dynamics::ratioSpinFromText(box.text());
    return value && spin.setValue(*value);
}

bool DynamicsWindow::takeLimitThreshold()
{
    const std::optional<int> value = dynamics::thresholdFromText(LimitThreshText->text());
    // Typed limits must lie between CompThreshold and 0. A typed value below the compression
    // threshold is refused, while the spin handler would clamp it.
    return value && *value >= CompThreshold && *value <= 0 && LimitThreshUpDown->setValue(*value);
}

bool DynamicsWindow::takeCompThreshold()
{
    const std::optional<int> value = dynamics::thresholdFromText(CompThreshText->text());
    // Typed compression thresholds must lie between -90 and LimitThreshold.
    return value && *value >= -90 && *value <= LimitThreshold && CompThreshUpDown->setValue(*value);
}

bool DynamicsWindow::takeTime(ui::LimitedTextBox& box, ui::UpDown& spin)
{
    const std::optional<int> value = dynamics::timeFromText(box.text());
    return value && spin.setValue(*value);
}

// On key-up a refused entry is left as typed, so partial text such as "-" can still be finished.
void DynamicsWindow::LimitThreshText_KeyUp()
{
    (void)takeLimitThreshold();
}

// On focus loss a refused entry is replaced by the working value, so the box never keeps text the
// spin does not hold.
void DynamicsWindow::LimitThreshText_LostFocus()
{
    if (!takeLimitThreshold())
        LimitThreshText->setText(dynamics::wholeNumberText(LimitThreshold));
}

void DynamicsWindow::CompThreshText_KeyUp()
{
    (void)takeCompThreshold();
}

void DynamicsWindow::CompThreshText_LostFocus()
{
    if (!takeCompThreshold())
        CompThreshText->setText(dynamics::wholeNumberText(CompThreshold));
}

void DynamicsWindow::CompRatioText_KeyUp()
{
    (void)takeRatio(*CompRatioText, *CompRatioUpDown);
}

void DynamicsWindow::CompRatioText_LostFocus()
{
    if (!takeRatio(*CompRatioText, *CompRatioUpDown))
        CompRatioText->setText(dynamics::ratioText(CompRatio));
}

void DynamicsWindow::ExpRatioText_KeyUp()
{
    (void)takeRatio(*ExpRatioText, *ExpRatioUpDown);
}

void DynamicsWindow::ExpRatioText_LostFocus()
{
    if (!takeRatio(*ExpRatioText, *ExpRatioUpDown))
        ExpRatioText->setText(dynamics::ratioText(ExpRatio));
}

void DynamicsWindow::AttackText_KeyUp()
{
    (void)takeTime(*AttackText, *AttackUpDown);
}

void DynamicsWindow::AttackText_LostFocus()
{
    if (!takeTime(*AttackText, *AttackUpDown))
        AttackText->setText(dynamics::wholeNumberText(AttackTime));
}

void DynamicsWindow::ReleaseText_KeyUp()
{
    (void)takeTime(*ReleaseText, *ReleaseUpDown);
}

void DynamicsWindow::ReleaseText_LostFocus()
{
    if (!takeTime(*ReleaseText, *ReleaseUpDown))
        ReleaseText->setText(dynamics::wholeNumberText(ReleaseTime));
}

void DynamicsWindow::Form_Click()
{
    // Ends an entry in a text box through its focus loss.
    Picture1->setFocus(Qt::MouseFocusReason);
}

// Only a left release inside the window's own area counts as a click on the form. The base class
// handles the event first.
void DynamicsWindow::mouseReleaseEvent(QMouseEvent* event)
{
    StageWindow::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ui::runTrapped(QStringLiteral("Form_Click"), [this] { Form_Click(); });
}

// ---- Preset ----

void DynamicsWindow::NagraButton_Click()
{
    // The limiting threshold goes first, so the old one does not hold the
    // compression threshold down.
    const dynamics::PresetSpins preset;
    // During the preset the handlers update fields and texts but draw nothing. Points therefore
    // still matches the curve on screen, and the single redraw at the end erases it correctly and
    // stores all six values.
    Busy = -1;
    (void)LimitThreshUpDown->setValue(preset.LimitThresh);
    (void)CompThreshUpDown->setValue(preset.CompThresh);
    (void)CompRatioUpDown->setValue(preset.CompRatio);
    (void)ExpRatioUpDown->setValue(preset.ExpRatio);
    (void)AttackUpDown->setValue(preset.Attack);
    (void)ReleaseUpDown->setValue(preset.Release);
    Busy = 0;
    DrawTransferCurve(0);
    DrawThresholdMarkers(0);
}

// ---- Mouse ----

void DynamicsWindow::clearDragFlags()
{
    // Set flags hold -1, clear ones 0.
    DragTiedKnee = 0;
    DragCompKnee = 0;
    DragLimitKnee = 0;
    DragCompNearKnee = 0;
    DragCompNearLimit = 0;
    DragExpLow = 0;
    DragExpHigh = 0;
    DragLimitLevel = 0;
}

// MouseDown clears all flags before setting one, so at most one is set through it. TiedKnee is
// swapped for its decided drag in MouseMove.
void DynamicsWindow::setDragFlag(Drag drag)
{
    switch (drag) {
    case Drag::TiedKnee: DragTiedKnee = -1; break;
    case Drag::CompKnee: DragCompKnee = -1; break;
    case Drag::LimitKnee: DragLimitKnee = -1; break;
    case Drag::CompNearKnee: DragCompNearKnee = -1; break;
    case Drag::CompNearLimit: DragCompNearLimit = -1; break;
    case Drag::ExpLow: DragExpLow = -1; break;
    case Drag::ExpHigh: DragExpHigh = -1; break;
    case Drag::LimitLevel: DragLimitLevel = -1; break;
    case Drag::None: break;
    }
}

Drag DynamicsWindow::currentDrag() const
{
    // Checked in a fixed order; the first set flag wins.
    if (DragTiedKnee != 0)
        return Drag::TiedKnee;
    if (DragCompKnee != 0)
        return Drag::CompKnee;
    if (DragLimitKnee != 0)
        return Drag::LimitKnee;
    if (DragCompNearKnee != 0)
        return Drag::CompNearKnee;
    if (DragCompNearLimit != 0)
        return Drag::CompNearLimit;
    if (DragExpLow != 0)
        return Drag::ExpLow;
    if (DragExpHigh != 0)
        return Drag::ExpHigh;
    if (DragLimitLevel != 0)
        return Drag::LimitLevel;
    return Drag::None;
}

ui::UpDown* DynamicsWindow::spinOf(Spin spin) const
{
    switch (spin) {
    case Spin::LimitThresh: return LimitThreshUpDown;
    case Spin::CompThresh: return CompThreshUpDown;
    case Spin::CompRatio: return CompRatioUpDown;
    case Spin::ExpRatio: return ExpRatioUpDown;
    }
    // Reached only with a value outside the four listed spins.
    return nullptr;
}

void DynamicsWindow::Picture1_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    // Any button ends a held drag; only the left button (1) starts one.
    clearDragFlags();
    if (button != 1)
        return;
    // The grabbed element turns yellow at once. A tied knee lights B's vertical until a move
    // decides which threshold follows.
    const Drag drag = dynamics::hitTest(Points, workingValues(), x, y);
    const dynamics::TransferCurve& p = Points;
    switch (drag) {
    case Drag::TiedKnee:
    case Drag::LimitKnee:
        drawVertical(p.B.x, Yellow);
        break;
    case Drag::LimitLevel:
        drawSegment(p.A.x, p.A.y, p.B.x, p.B.y, Yellow);
        break;
    case Drag::CompNearKnee:
    case Drag::CompNearLimit:
        drawSegment(p.B.x, p.B.y, p.C.x, p.C.y, Yellow);
        break;
    case Drag::CompKnee:
        drawVertical(p.C.x, Yellow);
        break;
    case Drag::ExpLow:
    case Drag::ExpHigh:
        drawSegment(p.C.x, p.C.y, p.D.x, p.D.y, Yellow);
        break;
    case Drag::None:
        break;
    }
    setDragFlag(drag);
}

void DynamicsWindow::Picture1_MouseMove(int button, int shift, double x, double y)
{
    if (button != 1)
        return;
    const Drag drag = currentDrag();
    if (drag == Drag::None)
        return;
    if (drag == Drag::TiedKnee) {
        // The first move inside the picture decides which threshold follows.
        const Drag decided = dynamics::resolveTiedKnee(Points, x);
        if (decided == Drag::None)
            return;
        DragTiedKnee = 0;
        setDragFlag(decided);
        // Runs again with the decided flag, so this same move already moves the threshold.
        Picture1_MouseMove(button, shift, x, y);
        return;
    }
    // The new value goes through the spin, so its Change handler clamps, stores and redraws with
    // the held element highlighted.
    if (const auto setting = dynamics::dragMove(drag, Points, workingValues(), x, y))
        (void)spinOf(setting->spin)->setValue(setting->value);
}

void DynamicsWindow::Picture1_MouseUp(int button, int shift, double x, double y)
{
    (void)button;
    (void)shift;
    (void)x;
    (void)y;
    // Any button's release ends the drag and redraws without highlight, which also stores the
    // values.
    clearDragFlags();
    DrawTransferCurve(0);
    DrawThresholdMarkers(0);
}

// ---- The twins ----

CtlLCE::CtlLCE() : DynamicsWindow(kFilterDifferences) {}

// The twins differ only in the differences row they pass in.
CtlLCE_EQ::CtlLCE_EQ() : DynamicsWindow(kEqualizerDifferences) {}
