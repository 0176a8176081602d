// Maximize and restore of the live displays on screens narrower and wider
// than their proportion, as a window manager does them: the state is reported
// first and the size follows (or, on a restore, may not have followed yet).
// The restored window is laid out at its restored size and no size correction
// takes it past the screen's available area.
#include <gtest/gtest.h>

#include "displays/coef_disp.h"
#include "displays/display_window.h"
#include "displays/spectrum_analyzer.h"
#include "panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/ui_script.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <functional>
#include <string>

namespace {

struct Screen {
    const char* name;
    QRect area;
};

const Screen kScreens[] = {
    {"1280 x 1024", QRect(0, 0, 1280, 1024)},
    {"1920 x 1080", QRect(0, 0, 1920, 1080)},
};

struct Display {
    const char* name;
    double proportion;  // of the minimum outer size: the narrowest kept
    QSize minimumOuterPixels;
    std::function<displaylayout::LiveDisplayWindow&()> show;
};

class DisplayRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPanelState();
        Settings.DspStageCount = 2;
        Settings.SampleFrequency = 7200;
        Settings.BandwidthIndex = 0;
        SynthesizeChangedStages();
    }
    void TearDown() override
    {
        displaylayout::setAvailableScreenAreaForTests(std::nullopt);
        forgetWindows();
    }

    const Display displays_[2] = {
        {"coefficient display", 8760.0 / 6720, QSize(584, 448),
         []() -> displaylayout::LiveDisplayWindow& {
             Device.StageFilterLength(1) = 255;
             CoefDisp& d = *ui::Windows::loadAs<CoefDisp>();
             d.pressDisplayInit();
             d.show();
             QApplication::processEvents();
             return d;
         }},
        {"spectrum analyzer", 7575.0 / 6330, QSize(505, 422),
         []() -> displaylayout::LiveDisplayWindow& {
             SpecDisp& d = *ui::Windows::loadAs<SpecDisp>();
             d.show();
             QApplication::processEvents();
             return d;
         }},
    };

    static void unloadBoth()
    {
        ui::Windows::unload(CoefDisp::kFormName);
        ui::Windows::unload(SpecDisp::kFormName);
        QApplication::processEvents();
    }

    ui::UiScript script;
};

TEST_F(DisplayRestore, MaximizeThenRestoreGivesBackTheSizeBeforeLaidOutAtIt)
{
    for (const Screen& screen : kScreens) {
        displaylayout::setAvailableScreenAreaForTests(screen.area);
        for (const Display& display : displays_) {
            const std::string what = std::string(display.name) + " on " + screen.name;
            displaylayout::LiveDisplayWindow& d = display.show();
            const QSize frame = d.frameGeometry().size() - d.size();
            d.resize(1000, 700);
            QApplication::processEvents();
            const QSize normal = d.size();
            ASSERT_EQ(d.ClientWidthTwips, normal.width() * 15) << what;

            // Maximized by the window manager: the state, then the screen's
            // size; no correction in the maximized state.
            d.overrideWindowState(Qt::WindowMaximized);
            const QSize maximized = screen.area.size() - frame;
            ASSERT_NE(d.windowHandle(), nullptr);
            d.windowHandle()->resize(maximized);
            QApplication::processEvents();
            EXPECT_EQ(d.size(), maximized) << what;
            EXPECT_EQ(d.ClientWidthTwips, maximized.width() * 15) << what;

            // Restored: the normal state is reported while the window still
            // has the maximized size.
            d.overrideWindowState(Qt::WindowNoState);
            QApplication::processEvents();
            EXPECT_EQ(d.size(), normal) << what;
            EXPECT_EQ(d.ClientWidthTwips, normal.width() * 15) << what;
            EXPECT_EQ(d.ClientHeightTwips, normal.height() * 15) << what;
            EXPECT_LE(d.frameGeometry().width(), screen.area.width()) << what;
            unloadBoth();
        }
    }
}

// The window manager's two orders: the state reported before the place and
// size follow, or after them. Restored, the window stands where it stood and
// as large as it was before it was maximized, whichever order, and whatever
// a pass of the maximized window did; a screen that shrank meanwhile keeps it
// on the screen.
TEST_F(DisplayRestore, MaximizeThenRestoreComesBackToThePlaceAndSizeItHadBefore)
{
    struct Case {
        const char* what;
        bool stateFirst;
        QRect restoreScreen;  // the screen at the restore
        QPoint at;            // where the operator put the frame
    };
    const Case cases[] = {
        {"the state first", true, QRect(0, 0, 1280, 1024), QPoint(150, 120)},
        {"the place first", false, QRect(0, 0, 1280, 1024), QPoint(150, 120)},
        {"on a screen that shrank meanwhile", true, QRect(0, 0, 800, 600), QPoint(600, 400)},
    };
    for (const Case& c : cases) {
        for (const Display& display : displays_) {
            const std::string what = std::string(display.name) + ", " + c.what;
            displaylayout::setAvailableScreenAreaForTests(QRect(0, 0, 1280, 1024));
            displaylayout::LiveDisplayWindow& d = display.show();
            d.move(c.at);
            QApplication::processEvents();
            const QRect before = d.geometry();
            const QMargins frame(before.left() - d.frameGeometry().left(), before.top() - d.frameGeometry().top(),
                                 d.frameGeometry().right() - before.right(),
                                 d.frameGeometry().bottom() - before.bottom());
            ASSERT_EQ(d.frameGeometry().topLeft(), c.at) << what;

            const QRect maximized = QRect(0, 0, 1280, 1024) - frame;
            ASSERT_NE(d.windowHandle(), nullptr);
            if (c.stateFirst)
                d.overrideWindowState(Qt::WindowMaximized);
            d.windowHandle()->setGeometry(maximized);
            QApplication::processEvents();
            if (!c.stateFirst)
                d.overrideWindowState(Qt::WindowMaximized);
            QApplication::processEvents();
            ASSERT_EQ(d.geometry(), maximized) << what;

            displaylayout::setAvailableScreenAreaForTests(c.restoreScreen);
            // The state first: the window manager gives no place of its own.
            // The place first: the one it gives is the place before.
            if (!c.stateFirst)
                d.windowHandle()->setGeometry(before);
            d.overrideWindowState(Qt::WindowNoState);
            QApplication::processEvents();
            QRect expected = before;
            const QRect screenInside = c.restoreScreen - frame;
            if (!screenInside.contains(before)) {
                expected.moveBottomRight(screenInside.bottomRight());
                ASSERT_TRUE(screenInside.contains(expected)) << what;
            }
            EXPECT_EQ(d.geometry(), expected) << what;
            EXPECT_EQ(d.ClientWidthTwips, expected.width() * 15) << what;
            EXPECT_EQ(d.ClientHeightTwips, expected.height() * 15) << what;
            unloadBoth();
        }
    }
}

// The window opens at its minimum outer size, frame and all: a size its
// proportion keeps, so that no pass changes it; centred on the screen.
TEST_F(DisplayRestore, TheOpeningSizeIsTheMinimumOuterSizeAndAPassKeepsIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const Display& display : displays_) {
        displaylayout::LiveDisplayWindow& d = display.show();
        const QSize opening = d.frameGeometry().size();
        EXPECT_EQ(opening, display.minimumOuterPixels) << display.name;
        EXPECT_NE(d.size(), opening) << display.name << ": the frame is counted";
        EXPECT_LE((d.frameGeometry().center() - screen.center()).manhattanLength(), 2) << display.name;
        d.Form_Resize();
        QApplication::processEvents();
        EXPECT_EQ(d.frameGeometry().size(), opening) << display.name;
        EXPECT_EQ(d.ClientWidthTwips, d.width() * 15) << display.name;
        EXPECT_EQ(d.ClientHeightTwips, d.height() * 15) << display.name;
        unloadBoth();
    }
}

// Before the window system has shown a window its frame is not known: the
// window counts the frame of a shown window of the program, as it will have
// the same. Once shown, its own frame holds, none included.
TEST(DisplayFrame, AWindowNotYetShownCountsTheFrameOfAShownWindow)
{
    QWidget framed;
    framed.resize(200, 100);
    framed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&framed));
    const QSize frame = framed.frameGeometry().size() - framed.size();
    ASSERT_FALSE(frame.isNull()) << "the platform frames its windows";

    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    frameless.resize(200, 100);
    EXPECT_EQ(displaylayout::frameExtraPixels(frameless), frame) << "not yet shown";
    frameless.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frameless));
    EXPECT_EQ(displaylayout::frameExtraPixels(frameless), QSize(0, 0)) << "shown without a frame";
    EXPECT_EQ(displaylayout::frameExtraPixels(framed), frame) << "its own";

    // A maximized window lends no frame: it may have lost its borders.
    QWidget later(nullptr, Qt::FramelessWindowHint);
    framed.overrideWindowState(Qt::WindowMaximized);
    EXPECT_EQ(displaylayout::frameExtraPixels(later), QSize(0, 0));
    framed.overrideWindowState(Qt::WindowNoState);
    EXPECT_EQ(displaylayout::frameExtraPixels(later), frame);
    framed.hide();
    EXPECT_EQ(displaylayout::frameExtraPixels(later), QSize(0, 0)) << "no shown window to go by";
}

// A window as high as the screen: the proportion widens it as far as the
// screen reaches, never past it.
TEST_F(DisplayRestore, TheProportionNeverWidensAWindowPastTheScreen)
{
    for (const Screen& screen : kScreens) {
        displaylayout::setAvailableScreenAreaForTests(screen.area);
        for (const Display& display : displays_) {
            const std::string what = std::string(display.name) + " on " + screen.name;
            displaylayout::LiveDisplayWindow& d = display.show();
            const QSize frame = d.frameGeometry().size() - d.size();
            const int height = screen.area.height() - frame.height();
            // Narrower than both displays' proportions.
            const int width = screen.area.height() * 23 / 20 - frame.width();
            d.resize(width, height);
            QApplication::processEvents();
            // Widened to the proportion, as far as the screen reaches.
            const int wanted = static_cast<int>(std::ceil(screen.area.height() * display.proportion));
            if (wanted >= screen.area.width()) {
                EXPECT_EQ(d.frameGeometry().width(), screen.area.width()) << what;
            } else {
                EXPECT_NEAR(d.frameGeometry().width(), wanted, 1) << what;
            }
            EXPECT_EQ(d.frameGeometry().height(), screen.area.height()) << what;
            // Laid out at the size it has.
            EXPECT_EQ(d.ClientWidthTwips, d.width() * 15) << what;
            EXPECT_EQ(d.ClientHeightTwips, height * 15) << what;
            unloadBoth();
        }
    }
}

} // namespace
