// The coefficient display against the simulated unit: the filter chosen on
// the display is what the main window's poll step reads, from that filter's
// slot, and its taps are what the display draws.
#include "main_link_fixture.h"

#include "displays/coef_disp.h"
#include "link/polls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

namespace {

class CoefDisplayUnitTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->BargraphTimer->start();
    }
};

sim::Bytes commandPacket(uint8_t command, uint16_t value)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto checksum = static_cast<uint8_t>(0x100 - ((command + low + high) & 0xFF));
    return {0x3F, 0x4D, 0x50, command, low, high, checksum};
}

TEST_F(CoefDisplayUnitTest, TheChosenFilterIsReadFromItsSlotAndDrawn)
{
    struct Case {
        const char* what;
        int16_t configuration;
        int option;  // FilterSelectControl
        int slot;    // where the unit keeps that stage's taps
    };
    const Case cases[] = {
        {"mono, \"Filter 2\"", 0, 1, 2},
        {"stereo, option 2: the right channel's first stage", 2, 2, 2},
        {"stereo, option 1: the left channel's second stage", 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = 2;
        Settings.SampleFrequency = 7200;
        SynthesizeChangedStages();
        const auto stage = static_cast<int16_t>(c.option + 1);
        Device.StageFilterLength(stage) = 255;  // one block of taps
        std::vector<int32_t> taps(256, 0);
        taps[40] = 4194304;   // +0.5
        taps[41] = -2097152;  // -0.25
        unit.setStoredTaps(c.slot, taps);
        // Another slot holds other taps: only the chosen one may show.
        unit.setStoredTaps(c.slot == 2 ? 1 : 2, std::vector<int32_t>(256, 1000000));

        CoefDisp& display = *ui::Windows::loadAs<CoefDisp>();
        // Shown without running the event loop: the poll timer's ticks are the test's.
        display.show();
        Panel.DisplayMode = 1;
        Panel.SettingsSendCountdown = 0;
        display.FilterSelectControl().clearAll();
        display.FilterSelectControl().select(c.option);
        EXPECT_EQ(Panel.CoefFilterSelect, c.option);
        unit.clearLog();

        tick();
        awaitPollReply();
        tick();
        ASSERT_EQ(sentPackets().size(), 1u);
        // Command 91 asks for block 0 of the slot, counted from 0.
        EXPECT_EQ(sentPackets()[0], commandPacket(91, static_cast<uint16_t>((c.slot - 1) * 4096)));
        EXPECT_EQ(LiveData.CoefBuffer[40], 4194304);
        EXPECT_EQ(LiveData.CoefBuffer[41], -2097152);
        EXPECT_EQ(LiveData.CoefBuffer[0], 0);

        // 256 taps over 512 columns: tap 40 is columns 80 and 81.
        display.RedrawTick = 1;
        display.CoefTimer_Timer();
        const QImage& image = display.PlotPicture->image();
        const auto row = [&](double units) { return static_cast<int>(std::trunc(units * display.PixelsPerUnitY)); };
        EXPECT_EQ(image.pixel(display.CoefPixelX[80], row(1263 - 4194304 / 65536.0 * 9)), 0xFFFFFF00u);
        EXPECT_EQ(image.pixel(display.CoefPixelX[82], row(1263 + 2097152 / 65536.0 * 9)), 0xFFFFFF00u);
        display.HScroll1->setValue(40);
        EXPECT_EQ(display.MarkerYLabel->text(), "0.5000");
    }
}

} // namespace
