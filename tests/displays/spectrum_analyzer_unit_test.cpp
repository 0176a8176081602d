// The spectrum analyzer against the simulated unit: what its handlers store
// reaches the unit through the main window's update run as the exact command
// words, and the frames and status the unit sends back are drawn and
// labelled.
#include "main_link_fixture.h"

#include "displays/spectrum_analyzer.h"
#include "link/polls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <functional>

namespace {

class SpecDisplayUnitTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->BargraphTimer->start();
    }

    // The analyzer loaded and shown, its first update run sent and forgotten.
    SpecDisp& analyzer()
    {
        SpecDisp& d = *ui::Windows::loadAs<SpecDisp>();
        // Shown without running the event loop: the poll timer's ticks are the test's.
        d.show();
        Panel.DisplayMode = 2;
        tick();  // the load's countdown: the update run
        sentPackets();
        unit.clearLog();
        Panel.SettingsSendCountdown = 0;
        return d;
    }

    // The packets of one command the unit received.
    std::vector<sim::Bytes> packetsOf(uint8_t command)
    {
        std::vector<sim::Bytes> found;
        for (const sim::Bytes& packet : sentPackets())
            if (packet.size() >= 4 && packet[3] == command)
                found.push_back(packet);
        return found;
    }
};

sim::Bytes commandPacket(uint8_t command, uint16_t value)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto checksum = static_cast<uint8_t>(0x100 - ((command + low + high) & 0xFF));
    return {0x3F, 0x4D, 0x50, command, low, high, checksum};
}

TEST_F(SpecDisplayUnitTest, HandlersReachTheUnitAsCommandWords)
{
    struct Case {
        const char* what;
        std::function<void()> before;  // settings the analyzer loads with
        std::function<void(SpecDisp&)> act;
        uint8_t command;
        std::vector<uint16_t> values;  // what that command carried, in order
    };
    const Case cases[] = {
        {"3 averages, Exponential",
         [] {
             Settings.AveragerMode = 1;
             Settings.NumAveragesExp = 5;
         },
         [](SpecDisp& d) { d.NumAveragesScroll->setValue(3); }, 151, {0x1313}},
        {"Peak Hold",
         [] {
             Settings.AveragerMode = 1;
             Settings.NumAveragesExp = 6;
         },
         [](SpecDisp& d) { ui::press(*d.AveragerModeButton); }, 151, {static_cast<uint16_t>(6 * 257 + 0x4040)}},
        {"Freeze", [] { Settings.AnalyzerRunFlag = 1; }, [](SpecDisp& d) { ui::press(*d.AveragerOnOffButton); }, 150,
         {0x8080}},
        {"Clear", [] { Settings.AnalyzerRunFlag = 1; }, [](SpecDisp& d) { ui::press(*d.AveragerClearButton); }, 150,
         {0x4040}},
        {"yellow gain 20 dB", [] {}, [](SpecDisp& d) { d.YellowTraceGainControl->setValue(-20); }, 157, {1280}},
        {"a signal choice restarts the averager", [] { Settings.AnalyzerRunFlag = 0; },
         [](SpecDisp& d) { d.YellowSignalSelectControl->setCurrentRow(2); }, 150, {0x4040}},
        {"marker init resends the averaging unchanged",
         [] {
             Settings.AveragerMode = 1;
             Settings.NumAveragesExp = 3;
         },
         [](SpecDisp& d) { d.pressMarkerInitButton(); }, 151, {0x1313}},
        {"Close runs and restarts", [] { Settings.AnalyzerRunFlag = 0; }, [](SpecDisp& d) { ui::press(*d.Command4); },
         150, {0x4040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startCase();
        Settings.DspStageCount = 2;
        Settings.SampleFrequency = 7200;
        Settings.AveragerMode = 0;
        Settings.NumAveragesExp = 0;
        Settings.AnalyzerRunFlag = 1;
        Settings.AveragerClear = 0;
        Settings.YellowTraceGain = 0;
        Settings.BlueTraceGain = 0;
        Settings.YellowSignalSelect = 0;
        Settings.BlueSignalSelect = 0;
        Settings.TraceSelect = 0;
        c.before();
        SpecDisp& d = analyzer();
        c.act(d);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        tick();
        std::vector<sim::Bytes> expected;
        for (uint16_t value : c.values)
            expected.push_back(commandPacket(c.command, value));
        EXPECT_EQ(packetsOf(c.command), expected);
        ui::Windows::unload(SpecDisp::kFormName);
    }
}

TEST_F(SpecDisplayUnitTest, ASignalChoiceSendsItsTapAndZeroGain)
{
    startCase();
    Settings.DspStageCount = 2;
    Settings.YellowTraceGain = 20;
    SpecDisp& d = analyzer();
    d.YellowSignalSelectControl->setCurrentRow(3);
    tick();
    EXPECT_EQ(packetsOf(157), std::vector<sim::Bytes>{commandPacket(157, 128)});
    EXPECT_EQ(packetsOf(40).size(), 1u);
    EXPECT_EQ(packetsOf(150), std::vector<sim::Bytes>{commandPacket(150, 0x4040)});
}

TEST_F(SpecDisplayUnitTest, ARampFromTheUnitIsDrawnAsTheYellowTrace)
{
    startCase();
    Settings.DspStageCount = 2;
    sim::Bytes ramp(1024), flat(1024, 0);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(i * 192 / 1023);
    unit.setLiveDataReplies(true);
    unit.setSpectrumFrames(flat, ramp);
    sim::StatusFields status;
    status.overloadWord = 0x8000;
    unit.setStatusFields(status);
    Settings.TraceSelect = 1;
    SpecDisp& d = analyzer();

    tick();
    awaitPollReply();
    tick();
    EXPECT_EQ(sentPackets().front(), commandPacket(159, 0));
    EXPECT_EQ(LiveData.SpectrumBufferB[500], ramp[500]);

    d.RedrawTick = 1;
    d.SpecTimer_Timer();
    const QImage& image = d.PlotPicture->image();
    const double scale = d.pixelsPerUnit();
    // The last point ends the line: its own pixel is left out. Near the end
    // two points may share a pixel, and a line of no length draws nothing:
    // the last point looked at starts a line that goes somewhere.
    int nearEnd = 918;
    while (d.TracePixelX[static_cast<size_t>(nearEnd)] == d.TracePixelX[static_cast<size_t>(nearEnd + 1)])
        --nearEnd;
    for (int i : {1, 200, 500, nearEnd}) {
        const int units = std::clamp(100 + static_cast<int>(std::trunc((192 - ramp[static_cast<size_t>(i)]) * 14.945945945945947)), 100, 2865);
        const int y = static_cast<int>(std::trunc(units * scale));
        EXPECT_EQ(d.YellowTraceY[static_cast<size_t>(i)], y) << i;
        EXPECT_EQ(image.pixel(d.TracePixelX[static_cast<size_t>(i)], y), 0xFFFFFF00u) << i;
    }
    EXPECT_EQ(d.YellowTraceOVLDisplay->text(), "OVL");
    EXPECT_EQ(d.BlueTraceOVLDisplay->text(), "Gain");
    EXPECT_TRUE(script.messageBoxes().empty());
}

} // namespace
