/*
 * Drives the curve windows of the high-resolution graphic filter and the spectral graphic
 * equalizer with simulated clicks, keys and button presses. It then checks what each edit leaves
 * in Settings and on the plot. The helpers map plot twips to widget pixels through the canvas, so
 * a click lands where a point is meant. Each test loads a setup, records update runs and opens the
 * window with a callback that works while it is shown. Nested dialogs are answered by a modal
 * runner, which is cleared once it has run.
 */
#include "equalizers/curve_drawn_window.h"

#include "folders.h"
#include "stage_window_fixture.h"

#include "main/mem_select.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/picture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <vector>

namespace {

// Adds plot-level mouse helpers and a scratch work folder to the stage window fixture.
class CurveWindowTest : public StageWindowTest {
protected:
    // A press and release of the left button at plot twips (x, y), through
    // the canvas mapping.
    static void clickAt(CurveDrawnWindow& w, double x, double y)
    {
        const QPoint at = w.FilterDisplay->widgetPointAt(x, y);
        QTest::mousePress(w.FilterDisplay, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(w.FilterDisplay, Qt::LeftButton, Qt::NoModifier, at);
    }
    static void moveTo(CurveDrawnWindow& w, double x, double y)
    {
        QTest::mouseMove(w.FilterDisplay, w.FilterDisplay->widgetPointAt(x, y));
    }
    // The level a click at plot y stores, after the mapping's rounding.
    static float levelOfClick(CurveDrawnWindow& w, double y)
    {
        // Only the y of the mapped pixel matters. It is read back in plot units, so the expected
        // level includes the pixel rounding the window itself sees.
        const QPoint at = w.FilterDisplay->widgetPointAt(500, y);
        return curve_edit::levelAt(w.FilterDisplay->unitsAtWidget(QPointF(at)).y());
    }
    void editRegion(int firstEdge, int secondEdge);
    // New, Edit and Normalize leave their backup in the current folder.
    WorkFolder work_;
    // Scans the 513 entries 0..512 for any level above zero; the tests expect none during a
    // drawing or after a commit.
    static bool anyMarker(int stage)
    {
        for (int i = 0; i <= 512; ++i)
            if (Settings.HiResCurve(stage, i) > 0.0f)
                return true;
        return false;
    }
};

// New starts a drawing with Abort shown in place of OK. The first click sets point 0, and a click
// past the right edge ends the drawing, commits points 0..459 as a straight line and sends one
// update run.
TEST_F(CurveWindowTest, NewWithADcClickAndAClickBeyondTheRightEdgeCommitsAStraightLine)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    recordUpdateRuns();
    bool checked = false;
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        EXPECT_EQ(w.Bandwidth->text().toStdString(), "3234");
        ui::press(*w.NewButton);
        EXPECT_TRUE(w.AbortButton->isVisibleTo(&w));
        EXPECT_FALSE(w.OKButton->isVisibleTo(&w));
        EXPECT_TRUE(w.DCClickLabel->isVisibleTo(&w));
        // The table keeps its curve while the new one is drawn.
        EXPECT_FALSE(anyMarker(1));
        clickAt(w, 3000, 495);
        // Point 0's red dot.
        const QPoint dot = w.FilterDisplay->pixelAt(w.pointX(0), DbToGraphY(w.edit().point(0)));
        EXPECT_EQ(w.FilterDisplay->image().pixelColor(dot), QColor(255, 0, 0));
        EXPECT_TRUE(updateRuns.empty());
        clickAt(w, 7200, 1680);
        EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
        const float first = levelOfClick(w, 495);
        const float last = levelOfClick(w, 1680);
        // Point i is expected at first + (last - first) * i / 459, so point 0 carries the first
        // click's level and point 459 the last's.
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
        // The cursor is tracked in plot units, at the x of the last move.
        EXPECT_EQ(w.cursorX(), w.FilterDisplay->unitsAtWidget(QPointF(w.FilterDisplay->widgetPointAt(4000, 1500))).x());
        checked = true;
    });
    EXPECT_TRUE(checked);
}

// Stage 1 holds -5 and stage 2 holds -7, and the window serves stage 2. Unloading mid-drawing,
// after the current stage has moved to 1, must leave both curves as they were and send no update.
TEST_F(CurveWindowTest, ClosingMidEditRestoresAndCommitsNothingOnTheServedStageOnly)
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
        clickAt(w, 600, 495);
        clickAt(w, 2000, 800);
        // A rebuild moves the current stage before it unloads the window.
        Panel.CurrentStage = 1;
        ui::Windows::unload(CtlHiRes::kFormName);
    });
    EXPECT_TRUE(updateRuns.empty());
    for (int i = 0; i <= 459; ++i) {
        ASSERT_EQ(Settings.HiResCurve(1, i), -5.0f) << i;
        ASSERT_EQ(Settings.HiResCurve(2, i), -7.0f) << i;
    }
}

// Edit opens the drop dialog, where DropProceed is expected to be 0. Choice 7 lowers the edit copy
// from -40 to -60 while Settings keeps -40, and Abort restores the copy without an update.
TEST_F(CurveWindowTest, EditWithADropThenAbortRestoresTheCurve)
{
    useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
    for (int i = 0; i <= 114; ++i)
        Settings.SpectralGraphicCurve(1, i) = -40.0f;
    recordUpdateRuns();
    openEqualizerWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlEDGE&>(form);
        ui::setModalRunner([](ui::Form& drop) {
            auto& d = static_cast<EDGEDrop&>(drop);
            EXPECT_EQ(DropProceed, 0);
            d.DropSelect[7]->click();
            ui::press(*d.Command1);
        });
        ui::press(*w.EditButton);
        ui::setModalRunner({});
        EXPECT_EQ(w.edit().point(10), -60.0f);
        EXPECT_EQ(Settings.SpectralGraphicCurve(1, 10), -40.0f);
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
    // 114 columns span 6400 twips from x = 500; adding half a column aims at a column's centre,
    // never a boundary.
    return 500.0 + (j + 0.5) * 6400.0 / 114.0;
}

// Scans the pixel column under plot x, from plot y 100 to 2470, for a pixel of exactly the given
// colour.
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
    const int order[2] = {firstEdge, secondEdge};
    {
        useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
        for (int i = 0; i <= 114; ++i)
            Settings.SpectralGraphicCurve(1, i) = -20.0f;
        recordUpdateRuns();
        updateRuns.clear();
        openEqualizerWindow(1, [&](ui::Form& form) {
            auto& w = static_cast<CtlEDGE&>(form);
            // The drop dialog is confirmed with no choice made, which leaves the edit choosing a
            // region.
            ui::setModalRunner([](ui::Form& drop) { ui::press(*static_cast<EDGEDrop&>(drop).Command1); });
            ui::press(*w.EditButton);
            ui::setModalRunner({});
            ASSERT_TRUE(w.edit().choosingRegion());
            clickAt(w, edgeX(order[0]), 1000);
            clickAt(w, edgeX(order[1]), 1000);
            // Either click order must give the same region, edges 50 and 100, with points 51..100
            // marked above zero for drawing while Settings still holds -20.
            EXPECT_EQ(w.edit().editLeft(), 50);
            EXPECT_EQ(w.edit().editRight(), 100);
            for (int i = 0; i <= 114; ++i)
                EXPECT_EQ(w.edit().point(i) > 0.0f, i >= 51 && i <= 100) << i;
            EXPECT_EQ(Settings.SpectralGraphicCurve(1, 75), -20.0f);
            ui::Picture& plot = *w.FilterDisplay;
            // The edge columns 50 and 101 show red, and no inner point shows the committed cyan.
            EXPECT_TRUE(columnHas(plot, w.pointX(50), QColor(255, 0, 0)));
            EXPECT_TRUE(columnHas(plot, w.pointX(101), QColor(255, 0, 0)));
            for (int i = 52; i <= 99; ++i)
                EXPECT_FALSE(columnHas(plot, w.pointX(i), QColor(0, 255, 255))) << i;
            // The first drawing click lands right of the left edge.
            clickAt(w, edgeX(30), 1000);
            // A click at column 30, left of the region, still starts at 51. The click at x 7000
            // lies beyond the last column, so it ends and commits the drawing, changing point 75
            // but not point 30.
            EXPECT_EQ(w.edit().editLeft(), 51);
            clickAt(w, 7000, 1000);
            EXPECT_FALSE(w.edit().drawingActive());
            EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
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

// Recall is cancelled in the chooser and sends nothing. AutoScale then lifts the whole curve so
// its peak is 0: the -12 at point 200 goes to 0 and every -30 to -18, with one update run.
TEST_F(CurveWindowTest, NormalizeCommitsAndRecallCancelledSendsNothing)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    for (int i = 0; i <= 459; ++i)
        Settings.HiResCurve(1, i) = i == 200 ? -12.0f : -30.0f;
    recordUpdateRuns();
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        ui::setModalRunner([](ui::Form& chooser) { ui::press(*static_cast<MemSelect&>(chooser).Command2); });
        ui::press(*w.RecallButton);
        ui::setModalRunner({});
        EXPECT_TRUE(updateRuns.empty());
        ui::press(*w.AutoScaleButton);
        EXPECT_EQ(updateRuns, std::vector<int16_t>{0});
        EXPECT_EQ(Settings.HiResCurve(1, 200), 0.0f);
        EXPECT_EQ(Settings.HiResCurve(1, 0), -18.0f);
    });
}

// Escape while idle keeps the window loaded, but during a drawing it aborts and brings back OK
// with Settings untouched. Return on OK then closes the window, and no update is expected from any
// of this.
TEST_F(CurveWindowTest, EnterPressesOkWhileIdleAndEscAbortsAnEdit)
{
    useSetup(0, 0, {FilterType::HiResGraphic});
    recordUpdateRuns();
    openFilterWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlHiRes&>(form);
        QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(ui::Windows::isLoaded(CtlHiRes::kFormName));
        ui::press(*w.NewButton);
        clickAt(w, 600, 800);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.edit().drawingActive());
        EXPECT_TRUE(w.OKButton->isVisibleTo(&w));
        EXPECT_EQ(Settings.HiResCurve(1, 0), 0.0f);
        w.OKButton->setFocus();
        QTest::keyClick(w.OKButton, Qt::Key_Return);
        EXPECT_FALSE(ui::Windows::isLoaded(CtlHiRes::kFormName));
    });
    EXPECT_TRUE(updateRuns.empty());
}

// Before any move the x readout shows dashes. Over column 10 it reads 281 (10 x 7200 / 256 is
// 281.25) with the stored -25.0. After New, the same kind of move reads 0 and -40.0.
TEST_F(CurveWindowTest, TheReadoutFollowsTheEditState)
{
    useSetup(0, 0, {}, {EqualizerType::SpectralGraphic});
    for (int i = 0; i <= 114; ++i)
        Settings.SpectralGraphicCurve(1, i) = -25.0f;
    recordUpdateRuns();
    openEqualizerWindow(1, [&](ui::Form& form) {
        auto& w = static_cast<CtlEDGE&>(form);
        EXPECT_EQ(w.MarkerXLabel->text().toStdString(), "-----");
        moveTo(w, edgeX(10), 1680);
        EXPECT_EQ(w.MarkerXLabel->text().toStdString(), "281");  // 10 x 7200 / 256
        EXPECT_EQ(w.MarkerYLabel->text().toStdString(), "-25.0");
        ui::press(*w.NewButton);
        moveTo(w, edgeX(12), 1680);
        EXPECT_EQ(w.MarkerXLabel->text().toStdString(), "0");
        EXPECT_EQ(w.MarkerYLabel->text().toStdString(), "-40.0");
        ui::press(*w.AbortButton);
    });
}

}  // namespace
