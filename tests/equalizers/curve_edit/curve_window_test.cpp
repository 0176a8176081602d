/*
 * Tests that drive the Hi-Res stage window (CtlHiRes) and the spectral graphic equalizer window
 * (CtlEDGE) through their shared CurveDrawnWindow base, using the StageWindowTest fixture to set
 * up stages, open a window and run the operator's steps inside it. Each test presses buttons and
 * clicks the plot in plot units, then checks the stored Settings rows, the recorded update runs,
 * the In/Out switches, the main window's captions and the plot's pixels. The edit flow they
 * exercise is New or Edit, clicks that place points, and a click past the right edge that commits
 * with one update run of mode 0, while Abort, Esc, a close or a rebuild restore the curve. Nested
 * dialogs (the drop dialog, the memory chooser) are answered by setting a modal runner just before
 * the press that opens them and clearing it right after.
 */
#include "equalizers/curve_drawn_window.h"

#include "folders.h"
#include "stage_window_fixture.h"

#include "link/update_driver.h"
#include "main/mem_select.h"
#include "main/ravaza_control.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/picture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Adds plot-clicking helpers to the stage-window fixture; every coordinate a test passes is in
// plot twips, not widget pixels.
class CurveWindowTest : public StageWindowTest {
protected:
    // A press and release of the left button at plot twips (x, y), through
    // the canvas mapping.
    static void clickAt(CurveDrawnWindow& w, double x, double y)
    {
        // The point is rounded to a whole widget pixel here, so the stored level can differ
        // slightly from the y asked for; levelOfClick gives the rounded value.
        const QPoint at = w.FilterDisplay->widgetPointAt(x, y);
        QTest::mousePress(w.FilterDisplay, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(w.FilterDisplay, Qt::LeftButton, Qt::NoModifier, at);
    }
    // A move with no button held, used to drive the cursor readout without placing a point.
    static void moveTo(CurveDrawnWindow& w, double x, double y)
    {
        QTest::mouseMove(w.FilterDisplay, w.FilterDisplay->widgetPointAt(x, y));
    }
    // The level a click at plot y stores, after the mapping's rounding.
    static float levelOfClick(CurveDrawnWindow& w, double y)
    {
        // Only y matters, so x is fixed at 500. Mapping to a pixel and back through unitsAtWidget
        // reproduces the rounding a real click goes through, which lets tests compare stored
        // levels exactly rather than with a tolerance.
        const QPoint at = w.FilterDisplay->widgetPointAt(500, y);
        return curve_edit::levelAt(w.FilterDisplay->unitsAtWidget(QPointF(at)).y());
    }
    void editRegion(int firstEdge, int secondEdge);
    // New, Edit and Normalize leave their backup in the current folder.
    WorkFolder work_;
    // Scans indices 0 to 512, past the 460 points a curve uses, so a positive value anywhere in
    // the stage's row is caught; positive values mark points still to be drawn in the edit buffer
    // and must never reach the stored row.
    static bool anyMarker(int stage)
    {
        for (int i = 0; i <= 512; ++i)
            if (Settings.HiResCurve(stage, i) > 0.0f)
                return true;
        return false;
    }
};

TEST_F(CurveWindowTest, NewWithADcClickAndAClickBeyondTheRightEdgeCommitsAStraightLine)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    recordUpdateRuns();
    bool checked = false;
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        // The bandwidth readout is filled in on load, before any edit.
        EXPECT_EQ(w.Bandwidth->text().toStdString(), "3234");
        ui::press(*w.NewButton);
        // After New the window is mid-edit: Abort shows, OK hides and the DC-click prompt appears.
        EXPECT_TRUE(w.AbortButton->isVisibleTo(&w));
        EXPECT_FALSE(w.OKButton->isVisibleTo(&w));
        EXPECT_TRUE(w.DCClickLabel->isVisibleTo(&w));
        // The table keeps its curve while the new one is drawn.
        EXPECT_FALSE(anyMarker(1));
        // The first click after New is the DC click; it sets point 0 at the clicked level whatever
        // its x.
        clickAt(w, 3000, 495);
        // Point 0's red dot.
        const QPoint dot = w.FilterDisplay->pixelAt(w.pointX(0), DbToGraphY(w.edit().point(0)));
        EXPECT_EQ(w.FilterDisplay->image().pixelColor(dot), QColor(255, 0, 0));
        // Nothing is sent while the curve is still being drawn.
        EXPECT_TRUE(updateRuns.empty());
        // x 7200 lies past the right edge, so this click ends the curve and commits it with
        // exactly one update run.
        clickAt(w, 7200, 1680);
        EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
        const float first = levelOfClick(w, 495);
        const float last = levelOfClick(w, 1680);
        // The commit fills points 0 to 459 by straight-line interpolation between the two clicks;
        // for example point 230 gets first + (last - first) * 230 / 459, about halfway between
        // them.
        for (int i = 0; i <= 459; ++i)
            EXPECT_NEAR(Settings.HiResCurve(1, i), first + (last - first) * static_cast<float>(i) / 459.0f, 1e-3)
                << i;
        EXPECT_FALSE(anyMarker(1));
        EXPECT_TRUE(w.OKButton->isVisibleTo(&w));
        EXPECT_FALSE(w.AbortButton->isVisibleTo(&w));
        // The committed curve in cyan at its points.
        for (int i : {0, 1, 100, 230, 458, 459}) {
            const QPoint p = w.FilterDisplay->pixelAt(w.pointX(i), DbToGraphY(Settings.HiResCurve(1, i)));
            EXPECT_EQ(w.FilterDisplay->image().pixelColor(p), QColor(0, 255, 255)) << i;
        }
        // The cursor never touches the retained image.
        const QImage before = w.FilterDisplay->image().copy();
        moveTo(w, 2000, 1000);
        moveTo(w, 4000, 1500);
        EXPECT_EQ(w.FilterDisplay->image(), before);
        // cursorX follows the last move, in plot units after the pixel rounding, not the 4000
        // asked for.
        EXPECT_EQ(w.cursorX(), w.FilterDisplay->unitsAtWidget(QPointF(w.FilterDisplay->widgetPointAt(4000, 1500))).x());
        checked = true;
    });
    EXPECT_TRUE(checked);
}

// The window serves stage 2 while CurrentStage is moved to 1 before the unload; neither row may
// change, so the restore must use the served stage rather than CurrentStage.
TEST_F(CurveWindowTest, ClosingMidEditRestoresAndCommitsNothingOnTheServedStageOnly)
{
    useSetup(0, 0, {FilterType::HiResGraphic, FilterType::HiResGraphic});
    for (int i = 0; i <= 459; ++i) {
        Settings.HiResCurve(1, i) = -5.0f;
        Settings.HiResCurve(2, i) = -7.0f;
    }
    recordUpdateRuns();
    // Two clicks leave the curve unfinished when the window is unloaded.
    openFilterWindow(2, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        ui::press(*w.NewButton);
        clickAt(w, 600, 495);
        clickAt(w, 2000, 800);
        // A rebuild moves the current stage before it unloads the window.
        Panel.CurrentStage = 1;
        ui::Windows::unload(CtlHiRes::kFormName);
    });
    // An edit ended by unload commits nothing and sends nothing.
    EXPECT_TRUE(updateRuns.empty());
    for (int i = 0; i <= 459; ++i) {
        ASSERT_EQ(Settings.HiResCurve(1, i), -5.0f) << i;
        ASSERT_EQ(Settings.HiResCurve(2, i), -7.0f) << i;
    }
}

TEST_F(CurveWindowTest, EditWithADropThenAbortRestoresTheCurve)
{
    useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
    for (int i = 0; i <= 114; ++i)
        Settings.SpectralGraphicCurve(1, i) = -40.0f;
    recordUpdateRuns();
    openEqualizerWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlEDGE&>(form);
        // The drop dialog runs modally inside the Edit press, so its answer is scripted here:
        // button 7 chosen, then Proceed (Command1).
        ui::setModalRunner([](ui::Form& drop) {
            auto& d = static_cast<EDGEDrop&>(drop);
            // Every load of the drop dialog starts with DropProceed at 0.
            EXPECT_EQ(DropProceed, 0);
            d.DropSelect.button(7)->click();
            ui::press(*d.Command1);
        });
        ui::press(*w.EditButton);
        ui::setModalRunner({});
        // The drop changes only the edit buffer; the stored row keeps -40 until a commit.
        EXPECT_EQ(w.edit().point(10), -60.0f);
        EXPECT_EQ(Settings.SpectralGraphicCurve(1, 10), -40.0f);
        // Abort puts the buffer back to the stored curve and ends drawing.
        ui::press(*w.AbortButton);
        EXPECT_EQ(w.edit().point(10), -40.0f);
        EXPECT_FALSE(w.edit().drawingActive());
    });
    EXPECT_TRUE(updateRuns.empty());
    EXPECT_EQ(Settings.SpectralGraphicCurve(1, 10), -40.0f);
}

// The centre of point j's column in the spectral graphic plot.
double edgeX(int j)
{
    // Point j's column centre: the 6400-twip plot width from x 500 is split into 114 spaces and j
    // + 0.5 centres it; for example j = 10 gives 500 + 10.5 * 56.14, about 1089.5.
    return 500.0 + (j + 0.5) * 6400.0 / 114.0;
}

// Scans one pixel column, from the pixel row of plot y 100 to that of plot y 2470, for any pixel
// of the given colour.
bool columnHas(ui::Picture& plot, double x, const QColor& color)
{
    const int px = plot.pixelAt(x, 0).x();
    for (int py = plot.pixelAt(0, 100).y(); py <= plot.pixelAt(0, 2470).y(); ++py)
        if (plot.image().pixelColor(px, py) == color)
            return true;
    return false;
}

// Edit with no drop, the region's edges clicked in the order given. (One
// opening per test: the nested dialog takes the fixture's modal runner.)
void CurveWindowTest::editRegion(int firstEdge, int secondEdge)
{
    // The edges may be clicked in either order; both tests expect the same region, so the window
    // sorts them.
    const int order[2] = {firstEdge, secondEdge};
    {
        useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
        for (int i = 0; i <= 114; ++i)
            Settings.SpectralGraphicCurve(1, i) = -20.0f;
        recordUpdateRuns();
        updateRuns.clear();
        openEqualizerWindow(1, [&](ui::Form& form) {
            auto& w = static_cast<CtlEDGE&>(form);
            // Proceed with no drop chosen leaves the window choosing a region instead of changing
            // levels.
            ui::setModalRunner([](ui::Form& drop) { ui::press(*static_cast<EDGEDrop&>(drop).Command1); });
            ui::press(*w.EditButton);
            ui::setModalRunner({});
            ASSERT_TRUE(w.edit().choosingRegion());
            clickAt(w, edgeX(order[0]), 1000);
            clickAt(w, edgeX(order[1]), 1000);
            // Edge clicks on points 50 and 100 give editLeft 50 and editRight 100 whatever their
            // order.
            EXPECT_EQ(w.edit().editLeft(), 50);
            EXPECT_EQ(w.edit().editRight(), 100);
            for (int i = 0; i <= 114; ++i)
                EXPECT_EQ(w.edit().point(i) > 0.0f, i >= 51 && i <= 100) << i;
            // Choosing the region stores nothing yet.
            EXPECT_EQ(Settings.SpectralGraphicCurve(1, 75), -20.0f);
            ui::Picture& plot = *w.FilterDisplay;
            // The region is bracketed in red at columns 50 and 101, and the old cyan curve is gone
            // from its interior.
            EXPECT_TRUE(columnHas(plot, w.pointX(50), QColor(255, 0, 0)));
            EXPECT_TRUE(columnHas(plot, w.pointX(101), QColor(255, 0, 0)));
            for (int i = 52; i <= 99; ++i)
                EXPECT_FALSE(columnHas(plot, w.pointX(i), QColor(0, 255, 255))) << i;
            // The first drawing click lands right of the left edge.
            clickAt(w, edgeX(30), 1000);
            // A click left of the region is taken as a click on its first point, 51.
            EXPECT_EQ(w.edit().editLeft(), 51);
            // x 7000 lies right of point 114's column centre (about 6928), so this click finishes
            // the region and commits.
            clickAt(w, 7000, 1000);
            EXPECT_FALSE(w.edit().drawingActive());
            EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
            // Point 30, outside the region, keeps its level; point 75, inside, is redrawn at a
            // level no higher than 0.
            EXPECT_EQ(Settings.SpectralGraphicCurve(1, 30), -20.0f);
            EXPECT_NE(Settings.SpectralGraphicCurve(1, 75), -20.0f);
            EXPECT_LE(Settings.SpectralGraphicCurve(1, 75), 0.0f);
        });
    }
}

TEST_F(CurveWindowTest, EditRegionClickedRightEdgeFirst)
{
    editRegion(100, 50);
}

TEST_F(CurveWindowTest, EditRegionClickedLeftEdgeFirst)
{
    editRegion(50, 100);
}

TEST_F(CurveWindowTest, NormalizeCommitsAndRecallCancelledSendsNothing)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    for (int i = 0; i <= 459; ++i)
        Settings.HiResCurve(1, i) = i == 200 ? -12.0f : -30.0f;
    recordUpdateRuns();
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        // The memory chooser is cancelled (Command2), so Recall must send nothing.
        ui::setModalRunner([](ui::Form& chooser) { ui::press(*static_cast<MemSelect&>(chooser).Command2); });
        ui::press(*w.RecallButton);
        ui::setModalRunner({});
        EXPECT_TRUE(updateRuns.empty());
        // Normalize shifts the whole curve so its highest point sits at 0 and commits at once: the
        // peak goes from -12 to 0 and every other point from -30 to -18.
        ui::press(*w.AutoScaleButton);
        EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
        EXPECT_EQ(Settings.HiResCurve(1, 200), 0.0f);
        EXPECT_EQ(Settings.HiResCurve(1, 0), -18.0f);
    });
}

TEST_F(CurveWindowTest, EnterPressesOkWhileIdleAndEscAbortsAnEdit)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    recordUpdateRuns();
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        // Esc while no edit is active leaves the window loaded.
        QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(ui::Windows::isLoaded(CtlHiRes::kFormName));
        ui::press(*w.NewButton);
        clickAt(w, 600, 800);
        // While a curve is drawn Enter presses nothing (OK is hidden).
        QTest::keyClick(&w, Qt::Key_Return);
        EXPECT_TRUE(w.edit().drawingActive());
        // Esc aborts; point 0 keeps its default 0.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.edit().drawingActive());
        EXPECT_TRUE(w.OKButton->isVisibleTo(&w));
        EXPECT_EQ(Settings.HiResCurve(1, 0), 0.0f);
        // With no button in the focus, Enter is OK's again.
        if (QWidget* focused = w.focusWidget())
            focused->clearFocus();
        ASSERT_EQ(qobject_cast<QPushButton*>(w.focusWidget()), nullptr);
        QTest::keyClick(&w, Qt::Key_Return);
        // OK closes the window; with no edit done, nothing is sent.
        EXPECT_FALSE(ui::Windows::isLoaded(CtlHiRes::kFormName));
    });
    EXPECT_TRUE(updateRuns.empty());
}

TEST_F(CurveWindowTest, TheReadoutFollowsTheEditState)
{
    useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
    for (int i = 0; i <= 114; ++i)
        Settings.SpectralGraphicCurve(1, i) = -25.0f;
    recordUpdateRuns();
    openEqualizerWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlEDGE&>(form);
        // Before any move the readout shows dashes.
        EXPECT_EQ(w.MarkerXLabel->text().toStdString(), "-----");
        moveTo(w, edgeX(10), 1680);
        // While idle the Y readout is the stored level of the point under the cursor.
        EXPECT_EQ(w.MarkerXLabel->text().toStdString(), "281");  // 10 x 7200 / 256
        EXPECT_EQ(w.MarkerYLabel->text().toStdString(), "-25.0");
        // After New, while the DC click is awaited, the readout shows 0 and -40.0 instead of the
        // point under the cursor.
        ui::press(*w.NewButton);
        moveTo(w, edgeX(12), 1680);
        EXPECT_EQ(w.MarkerXLabel->text().toStdString(), "0");
        EXPECT_EQ(w.MarkerYLabel->text().toStdString(), "-40.0");
        ui::press(*w.AbortButton);
    });
}


// The two windows with what tells their In/Out state.
struct WindowKind {
    const char* name;
    bool hiRes;
};
const WindowKind kBothWindows[] = {{"CtlHiRes", true}, {"CtlEDGE", false}};

// The main window's caption for stage 1's filter or equalizer 1, depending on the window.
QString mainInOutCaption(RavazaControl& main, bool hiRes)
{
    return hiRes ? main.FilterOutButton(1)->text() : main.EqInOutButton(1)->text();
}

// A nonzero switch means the stage or equalizer is in the signal path.
bool servedIn(bool hiRes)
{
    return (hiRes ? Settings.StageFilterIn(1) : Settings.EqualizerIn(1)) != 0;
}

// New takes the stage or equalizer out of the signal path while the curve is
// drawn; a finished curve, an Abort and a close all put it back in.
TEST_F(CurveWindowTest, AnEditSwitchesOutAndEveryEndSwitchesBackIn)
{
    enum class End { Complete, Abort, Close };
    // Six runs: both windows, each with the three ways an edit can end.
    for (const WindowKind& kind : kBothWindows) {
        for (const End end : {End::Complete, End::Abort, End::Close}) {
            SCOPED_TRACE(::testing::Message() << kind.name << " end " << int(end));
            // All switches start in, so New's switch-out is visible.
            Settings.ProcessorIn = 1;
            Settings.StageFilterIn(1) = 1;
            Settings.EqualizerIn(1) = 1;
            if (kind.hiRes)
                useSetup(0, 0, {FilterType::HiResGraphic});
            else
                useSetup(0, 0, {FilterType::Lowpass}, {EqualizerType::SpectralGraphic});
            recordUpdateRuns();
            const QString in = kind.hiRes ? "Filter In" : "Equalizer In";
            const QString out = kind.hiRes ? "Filter Out" : "Equalizer Out";
            // Cast to the shared base so one body serves both windows.
            auto operatorDoes = [&](ui::Form& form) {
                auto& w = static_cast<CurveDrawnWindow&>(form);
                EXPECT_EQ(w.InOutButton->text(), in);
                EXPECT_TRUE(w.inOutAllowed());
                // New switches out at once, and both the window's and the main window's captions
                // follow.
                ui::press(*w.NewButton);
                EXPECT_FALSE(servedIn(kind.hiRes));
                EXPECT_EQ(mainInOutCaption(mainWindow(), kind.hiRes), out);
                EXPECT_EQ(w.InOutButton->text(), out);
                clickAt(w, 600, 800);
                switch (end) {
                case End::Complete:
                    clickAt(w, 7200, 800);
                    EXPECT_EQ(w.InOutButton->text(), in);
                    break;
                case End::Abort:
                    ui::press(*w.AbortButton);
                    EXPECT_EQ(w.InOutButton->text(), in);
                    break;
                case End::Close:
                    ui::Windows::unload(kind.name);
                    break;
                }
            };
            if (kind.hiRes)
                openFilterWindow(1, operatorDoes);
            else
                openEqualizerWindow(1, operatorDoes);
            // After the window is gone, every end has switched back in.
            EXPECT_TRUE(servedIn(kind.hiRes));
            EXPECT_EQ(mainInOutCaption(mainWindow(), kind.hiRes), in);
            // Only a finished curve sends; Abort and Close send nothing.
            EXPECT_EQ(updateRuns, end == End::Complete ? std::vector<int16_t>{0} : std::vector<int16_t>{});
        }
    }
}

// Completion lets pending events run before it commits. A close or the main
// window's rebuild that unloads the window there ends the edit: nothing is
// committed, the curve stays as it was, and the window is not touched again.
TEST_F(CurveWindowTest, AWindowUnloadedWhileCompletingCommitsNothing)
{
    struct Case {
        const char* what;
        std::function<void()> pending;
    };
    // Each pending action unloads the window: directly, or through the main window's rebuild.
    const Case cases[] = {
        {"close", [] { ui::Windows::unload(CtlHiRes::kFormName); }},
        {"rebuild", [] { mainWindow().ConfigRavazaControl(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSetup(0, 0, {FilterType::HiResGraphic, FilterType::HiResGraphic});
        for (int i = 0; i <= 459; ++i) {
            Settings.HiResCurve(1, i) = -5.0f;
            Settings.HiResCurve(2, i) = -7.0f;
        }
        recordUpdateRuns();
        bool reached = false;
        openFilterWindow(2, [&](ui::Form& form) {
            auto& w = static_cast<CtlHiRes&>(form);
            ui::press(*w.NewButton);
            clickAt(w, 600, 495);
            // A zero-delay timer is left pending so it runs while completion lets events through.
            QTimer::singleShot(0, &mainWindow(), c.pending);
            // The release that reaches the right edge, as the canvas hands it on.
            w.FilterDisplay_MouseUp(1, 0, 7200, 1680);
            EXPECT_FALSE(ui::Windows::isLoaded(CtlHiRes::kFormName));
            reached = true;
        });
        ASSERT_TRUE(reached);
        // No commit happened, so both rows keep their levels and nothing was sent.
        EXPECT_TRUE(updateRuns.empty());
        for (int i = 0; i <= 459; ++i) {
            ASSERT_EQ(Settings.HiResCurve(1, i), -5.0f) << i;
            ASSERT_EQ(Settings.HiResCurve(2, i), -7.0f) << i;
        }
        // Both stages stay in, and stage 2's main-window caption reads Filter In.
        EXPECT_NE(Settings.StageFilterIn(1), 0);
        EXPECT_NE(Settings.StageFilterIn(2), 0);
        EXPECT_EQ(mainWindow().FilterOutButton(2)->text().toStdString(), "Filter In");
    }
}

// A window unloaded while the update run sends its curve (a box of the run
// lets other events through): the curve has been committed, and the stage is
// switched back in all the same.
TEST_F(CurveWindowTest, AWindowUnloadedWhileItsCurveIsSentSwitchesTheStageBackIn)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    // The update run is replaced so it records its mode and then unloads the window, as if events
    // ran during the send.
    updateRunStandInForTests().UpdateProcessor = [this](int16_t mode) {
        updateRuns.push_back(mode);
        ui::Windows::unload(CtlHiRes::kFormName);
    };
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        ui::press(*w.NewButton);
        EXPECT_EQ(Settings.StageFilterIn(1), 0);
        clickAt(w, 600, 800);
        // This click past the right edge commits and starts the update run, which unloads the
        // window.
        clickAt(w, 7200, 800);
        EXPECT_FALSE(ui::Windows::isLoaded(CtlHiRes::kFormName));
    });
    EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
    // The curve was stored before the send, at the level of y 800.
    EXPECT_LT(Settings.HiResCurve(1, 200), -10.0f);
    EXPECT_NE(Settings.StageFilterIn(1), 0);
    EXPECT_EQ(mainWindow().FilterOutButton(1)->text().toStdString(), "Filter In");
}

// The full redraw paints the curve's segments at once; its cyan pixels are
// exactly those of the segments drawn one by one as canvas lines.
TEST_F(CurveWindowTest, TheRedrawnCurveHasThePixelsOfItsSegments)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    // A jagged curve: (i * 7) % 400 cycles so levels range from 0 down to -51.87; for example
    // point 100 gets 700 % 400 = 300, so -39.
    for (int i = 0; i <= 459; ++i)
        Settings.HiResCurve(1, i) = -0.13f * static_cast<float>((i * 7) % 400);
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        ui::Picture& plot = *w.FilterDisplay;
        // The full redraw paints all segments in one go.
        w.DrawCurvePlot(1);
        const QImage redrawn = plot.image().copy();
        plot.clear();
        // The same 459 segments drawn one by one as one-pixel solid cyan canvas lines on a cleared
        // plot.
        for (int i = 0; i < 459; ++i)
            plot.line(w.pointX(i), DbToGraphY(Settings.HiResCurve(1, i)), w.pointX(i + 1),
                      DbToGraphY(Settings.HiResCurve(1, i + 1)), ui::Pen{QColor(0, 255, 255), 1, ui::PenStyle::Solid});
        const QImage lines = plot.image();
        ASSERT_EQ(redrawn.size(), lines.size());
        int cyan = 0;
        for (int y = 0; y < lines.height(); ++y) {
            for (int x = 0; x < lines.width(); ++x) {
                const bool inLines = lines.pixelColor(x, y) == QColor(0, 255, 255);
                cyan += inLines ? 1 : 0;
                // Pixels must be cyan in one image exactly where they are cyan in the other.
                ASSERT_EQ(redrawn.pixelColor(x, y) == QColor(0, 255, 255), inLines) << x << "," << y;
            }
        }
        // Guards against a vacuous match of two images with little or no cyan.
        EXPECT_GT(cyan, 400);
    });
}

// The main window's rebuild moves CurrentStage through every stage and
// unloads the window of each; with two Hi-Res stages the window editing stage
// 2 is unloaded while stage 1 is current. Stage 2 gets its curve back and is
// switched in again; stage 1 is left alone.
TEST_F(CurveWindowTest, ARebuildDuringAnEditRestoresTheServedStageOnly)
{
    useSetup(0, 0, {FilterType::HiResGraphic, FilterType::HiResGraphic});
    for (int i = 0; i <= 459; ++i) {
        Settings.HiResCurve(1, i) = -5.0f;
        Settings.HiResCurve(2, i) = -7.0f;
    }
    recordUpdateRuns();
    openFilterWindow(2, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        ui::press(*w.NewButton);
        EXPECT_EQ(Settings.StageFilterIn(2), 0);
        clickAt(w, 600, 495);
        clickAt(w, 2000, 800);
        // The rebuild unloads the window while the curve is half drawn.
        mainWindow().ConfigRavazaControl();
        EXPECT_FALSE(ui::Windows::isLoaded(CtlHiRes::kFormName));
    });
    EXPECT_TRUE(updateRuns.empty());
    // No marker value may be left in either row, up to index 512.
    for (int i = 0; i <= 512; ++i) {
        ASSERT_LE(Settings.HiResCurve(1, i), 0.0f) << i;
        ASSERT_LE(Settings.HiResCurve(2, i), 0.0f) << i;
    }
    // Stage 2 gets back its -7 and stage 1 is untouched.
    for (int i = 0; i <= 459; ++i) {
        ASSERT_EQ(Settings.HiResCurve(1, i), -5.0f) << i;
        ASSERT_EQ(Settings.HiResCurve(2, i), -7.0f) << i;
    }
    EXPECT_NE(Settings.StageFilterIn(1), 0);
    EXPECT_NE(Settings.StageFilterIn(2), 0);
    EXPECT_EQ(mainWindow().FilterOutButton(1)->text().toStdString(), "Filter In");
    EXPECT_EQ(mainWindow().FilterOutButton(2)->text().toStdString(), "Filter In");
}

// The rebuild loads each stage's window hidden and unloads it again: that
// alone changes no curve, no switch, sends nothing and writes no file.
TEST_F(CurveWindowTest, AHiddenLoadChangesNothing)
{
    useSetup(0, 0, {FilterType::HiResGraphic}, {EqualizerType::SpectralGraphic});
    for (int i = 0; i <= 459; ++i)
        Settings.HiResCurve(1, i) = -0.1f * static_cast<float>(i % 37);
    for (int i = 0; i <= 114; ++i)
        Settings.SpectralGraphicCurve(1, i) = -0.5f * static_cast<float>(i % 11);
    recordUpdateRuns();
    // Snapshots of both curves to compare after the hidden loads.
    const std::vector<float> hiRes = curve_edit::readCurve({curve_edit::CurveOwner::HiResStage, 1});
    const std::vector<float> spectral = curve_edit::readCurve({curve_edit::CurveOwner::SpectralEqualizer, 1});
    // The loads pick stage 1 and equalizer 1 from these.
    Panel.CurrentStage = 1;
    Panel.CurrentEqualizer = 1;
    for (const char* name : {CtlHiRes::kFormName, CtlEDGE::kFormName}) {
        // load leaves the form hidden; it is unloaded straight away, as the rebuild does.
        ASSERT_NE(ui::Windows::load(name), nullptr);
        EXPECT_FALSE(ui::Windows::find(name)->isVisible());
        ui::Windows::unload(name);
    }
    EXPECT_EQ(curve_edit::readCurve({curve_edit::CurveOwner::HiResStage, 1}), hiRes);
    EXPECT_EQ(curve_edit::readCurve({curve_edit::CurveOwner::SpectralEqualizer, 1}), spectral);
    EXPECT_EQ(Settings.StageFilterIn(1), 1);
    EXPECT_EQ(Settings.EqualizerIn(1), 1);
    // No settings send is scheduled.
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
    EXPECT_TRUE(updateRuns.empty());
    // No backup file was written into the work folder.
    EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());
}

// A backup that cannot be written is reported; the edit goes on and its
// curve is committed.
TEST_F(CurveWindowTest, ABackupThatCannotBeWrittenIsReportedAndTheEditGoesOn)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    recordUpdateRuns();
    // A folder where the backup file would go.
    ASSERT_TRUE(QDir::current().mkdir(QStringLiteral("QZ3010.DAT")));
    // The warning box is answered Ok by script.
    script.answer(ui::MessageAnswer::Ok);
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        ui::press(*w.NewButton);
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        const ui::MessageBoxRequest box = script.messageBoxes()[0];
        EXPECT_EQ(box.title.toStdString(), "File Error");
        EXPECT_EQ(box.text.toStdString(), "Cannot open file QZ3010.DAT for output.");
        EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
        // After the warning the edit goes on, still waiting for its DC click.
        EXPECT_TRUE(w.edit().awaitingDcClick());
        EXPECT_TRUE(w.AbortButton->isVisibleTo(&w));
        clickAt(w, 600, 800);
        clickAt(w, 7200, 800);
    });
    EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
    // A flat curve: the two clicks were at the same y.
    EXPECT_EQ(Settings.HiResCurve(1, 459), Settings.HiResCurve(1, 0));
    EXPECT_LT(Settings.HiResCurve(1, 0), -10.0f);
    // No box appeared beyond the scripted one.
    EXPECT_EQ(script.unscripted(), 0);
}

// The drop dialog: Enter is Proceed, Esc and any close Cancel, the arrows
// move the drop; every load starts from Cancel and no drop.
TEST_F(CurveWindowTest, TheDropDialogsKeysAndCloses)
{
    struct Case {
        const char* what;
        std::function<void(EDGEDrop&)> act;
        int16_t proceed;
        float decibels;
    };
    const Case cases[] = {
        {"Enter", [](EDGEDrop& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1, 0.0f},
        {"Esc", [](EDGEDrop& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0, 0.0f},
        {"Down Down, Enter",
         [](EDGEDrop& d) {
             // Arrow keys only move the radio selection in an active window.
             d.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
             d.DropSelect.button(0)->setFocus();
             // Two Down presses move from button 0 to button 2, then Return proceeds with that
             // drop.
             QTest::keyClick(d.DropSelect.button(0), Qt::Key_Down);
             QTest::keyClick(d.DropSelect.button(1), Qt::Key_Down);
             QTest::keyClick(d.DropSelect.button(2), Qt::Key_Return);
         },
         1, 10.0f},
        {"35 dB, Proceed",
         [](EDGEDrop& d) {
             // Button 7 chosen, then the dialog is ended three ways: Proceed, Cancel, and a plain
             // close.
             d.DropSelect.button(7)->click();
             ui::press(*d.Command1);
         },
         1, 35.0f},
        {"35 dB, Cancel",
         [](EDGEDrop& d) {
             d.DropSelect.button(7)->click();
             ui::press(*d.Command2);
         },
         0, 35.0f},
        {"35 dB, closed",
         [](EDGEDrop& d) {
             d.DropSelect.button(7)->click();
             d.close();
         },
         0, 35.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Globals preset to nonzero values so the checks below prove the load resets them.
        DropProceed = 1;
        DropDecibels = 20;
        auto* drop = ui::Windows::loadAs<EDGEDrop>();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(DropProceed, 0);
        EXPECT_EQ(DropDecibels, 0.0f);
        EXPECT_TRUE(drop->DropSelect.button(0)->isChecked());
        // The dialog has no title-bar close button.
        EXPECT_FALSE(drop->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        drop->show();
        c.act(*drop);
        // Every action closes the dialog.
        EXPECT_FALSE(ui::Windows::isLoaded(EDGEDrop::kFormName));
        EXPECT_EQ(DropProceed, c.proceed);
        // The caller reads the drop only after Proceed.
        if (c.proceed != 0) {
            EXPECT_EQ(DropDecibels, c.decibels);
        }
        ui::Windows::unload(EDGEDrop::kFormName);
        // Runs any deferred deletions from the close or unload before the next case loads the
        // dialog again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A recall puts the memory into the served stage's row (not CurrentStage's),
// sends it at once and shows it.
TEST_F(CurveWindowTest, ARecalledMemoryIsCommittedToTheServedStageAndShown)
{
    useSetup(0, 0, {FilterType::HiResGraphic, FilterType::HiResGraphic});
    // The memory's 460 levels: -0.125 * (i % 200), from 0 down to -24.875.
    std::vector<float> memory(460);
    for (int i = 0; i <= 459; ++i) {
        memory[static_cast<std::size_t>(i)] = -0.125f * static_cast<float>(i % 200);
        Settings.HiResCurve(2, i) = memory[static_cast<std::size_t>(i)];
    }
    // The memory is saved from stage 2 as it stands, then both rows are overwritten so a recall is
    // detectable.
    Panel.CurrentStage = 2;
    CurveMemoryKind = 3;
    // The 4 passed here is the same index as the chooser's Command1[4] pressed below.
    ASSERT_TRUE(SaveCurveFile(CurveMemoryFileName(3, 0, 4)));
    for (int i = 0; i <= 459; ++i) {
        Settings.HiResCurve(1, i) = -5.0f;
        Settings.HiResCurve(2, i) = -7.0f;
    }
    recordUpdateRuns();
    openFilterWindow(2, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        // CurrentStage is moved off the served stage inside the window; the recall must still
        // target stage 2.
        Panel.CurrentStage = 1;
        ui::setModalRunner([](ui::Form& chooser) { ui::press(*static_cast<MemSelect&>(chooser).Command1[4]); });
        ui::press(*w.RecallButton);
        ui::setModalRunner({});
        // Recall commits with one update run, fills the buffer and draws it in cyan.
        EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
        EXPECT_EQ(curve_edit::readCurve({curve_edit::CurveOwner::HiResStage, 2}), memory);
        EXPECT_EQ(w.edit().curve(), memory);
        for (int i : {0, 150, 199, 459}) {
            const QPoint p = w.FilterDisplay->pixelAt(w.pointX(i), DbToGraphY(memory[static_cast<std::size_t>(i)]));
            EXPECT_EQ(w.FilterDisplay->image().pixelColor(p), QColor(0, 255, 255)) << i;
        }
    });
    // CurrentStage is left as the test set it, and stage 1's row is untouched.
    EXPECT_EQ(Panel.CurrentStage, 1);
    for (int i = 0; i <= 459; ++i)
        ASSERT_EQ(Settings.HiResCurve(1, i), -5.0f) << i;
    EXPECT_TRUE(script.messageBoxes().empty());
}

// Both region edges on one point p choose p and p + 1; both on N choose
// N - 1 and N. One drawing click then finishes the region; nothing past N is
// read or written.
TEST_F(CurveWindowTest, RegionEdgesClickedTwiceOnOnePoint)
{
    struct Case {
        int point;
        int left;
        int right;
    };
    // Point 70 widens right to 70 and 71; point 114 has no right neighbour, so it widens left to
    // 113 and 114.
    const Case cases[] = {{70, 70, 71}, {114, 113, 114}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
        // Rows are filled to 128, past 114, so any write beyond the last point would show.
        for (int i = 0; i <= 128; ++i)
            Settings.SpectralGraphicCurve(1, i) = -20.0f;
        recordUpdateRuns();
        float level = 0;
        openEqualizerWindow(1, [&](ui::Form& form) {
            auto& w = static_cast<CtlEDGE&>(form);
            ui::setModalRunner([](ui::Form& drop) { ui::press(*static_cast<EDGEDrop&>(drop).Command1); });
            ui::press(*w.EditButton);
            ui::setModalRunner({});
            clickAt(w, edgeX(c.point), 1000);
            clickAt(w, edgeX(c.point), 1000);
            EXPECT_EQ(w.edit().editLeft(), c.left);
            EXPECT_EQ(w.edit().editRight(), c.right);
            EXPECT_TRUE(columnHas(*w.FilterDisplay, w.pointX(c.left), QColor(255, 0, 0)));
            // Column right + 1 only exists while right is below 114.
            if (c.right < 114) {
                EXPECT_TRUE(columnHas(*w.FilterDisplay, w.pointX(c.right + 1), QColor(255, 0, 0)));
            }
            // One drawing click finishes a two-point region.
            clickAt(w, edgeX(10), 1680);
            level = levelOfClick(w, 1680);
            EXPECT_FALSE(w.edit().drawingActive());
        });
        EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
        for (int i = 0; i <= 128; ++i)
            EXPECT_EQ(Settings.SpectralGraphicCurve(1, i), i == c.right ? level : -20.0f) << i;
        // Resets the fixture so the next case starts from a fresh setup.
        TearDown();
        SetUp();
    }
}

}  // namespace
