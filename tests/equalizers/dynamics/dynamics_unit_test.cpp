// The compressor/expander equalizer window against the simulated unit: what an
// edit makes the unit synthesize, and the equalizer-level requests while the
// window is active.
#include "main_link_fixture.h"

#include "equalizers/dynamics_window.h"
#include "main/main_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <QPushButton>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using ::testing::ElementsAre;

class DynamicsUnitTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Settings.ChannelConfiguration = 0; // mono
        Settings.BandwidthIndex = 0;       // 3.2 kHz
        Settings.EqualizerType(1) = 3;     // compressor/expander
        connectToUnit();
        // The runs that follow a connect are let through first.
        Panel.SettingsSendCountdown = 5;
        answeredTicks(6);
        settle();
        unit.clearLog();
    }

    // Ticks against a unit that answers at once.
    void answeredTicks(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (Link.PollReplyPending != 0)
                awaitPollReply();
            tick();
        }
    }

    static CtlLCE_EQ& openEqualizer1()
    {
        Panel.CurrentEqualizer = 1;
        CtlLCE_EQ& w = *ui::Windows::loadAs<CtlLCE_EQ>();
        w.Form_Activate();
        return w;
    }

    // The requests for live data among the commands the unit received.
    std::vector<int> liveDataRequests()
    {
        std::vector<int> requests;
        for (int command : commands())
            if (command == 232 || command == 234)
                requests.push_back(command);
        return requests;
    }
};

// The parameter block of a compressor/expander slot, worked out from the
// unit's formulas: attack and release as longs, thresholds as 256 x log2 of
// the level, the compression ratio as 32768 / ratio, the expansion ratio x 16.
std::array<uint8_t, 16> dynamicsBlock(double maxFrequency, int attack, int release, int limit, double compRatio,
                                      int comp, double expRatio)
{
    auto roundEven = [](double v) { return static_cast<int64_t>(std::nearbyint(v)); };
    const int64_t attackLong = roundEven(2147483647.0 / (maxFrequency / 1000 * attack));
    const int64_t releaseLong = roundEven(2147483647.0 / (maxFrequency / 1000 * release));
    auto thresholdWord = [&](int dB) { return roundEven(256 * std::log2(32768 * std::pow(10.0, dB / 20.0)) + 0.5); };
    const int64_t words[] = {thresholdWord(limit), roundEven(32768 / compRatio), thresholdWord(comp),
                             roundEven(16 * expRatio)};
    std::array<uint8_t, 16> block{};
    for (int i = 0; i < 4; ++i) {
        block[static_cast<size_t>(i)] = static_cast<uint8_t>(attackLong >> (8 * i));
        block[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(releaseLong >> (8 * i));
    }
    for (int i = 0; i < 4; ++i) {
        block[static_cast<size_t>(8 + 2 * i)] = static_cast<uint8_t>(words[i] & 0xFF);
        block[static_cast<size_t>(9 + 2 * i)] = static_cast<uint8_t>((words[i] >> 8) & 0xFF);
    }
    return block;
}

TEST_F(DynamicsUnitTest, ThePresetReachesTheUnitAsTheSynthesisOfTheEqualizersSlot)
{
    CtlLCE_EQ& w = openEqualizer1();
    ui::press(*w.NagraButton);
    answeredTicks(4);
    settle();

    const std::array<uint8_t, 16> expected = dynamicsBlock(3200, 1, 100, 0, 1.0, 0, 2.0);
    EXPECT_EQ(expected, (std::array<uint8_t, 16>{0x00, 0x00, 0x00, 0x28, 0x66, 0x66, 0x66, 0x00, 0x00, 0x0F, 0x00,
                                                 0x80, 0x00, 0x0F, 0x20, 0x00}));
    const std::vector<sim::Synthesis> syntheses = unit.syntheses();
    const sim::Synthesis* last = nullptr;
    for (const sim::Synthesis& s : syntheses)
        if (s.slot == 9)
            last = &s;
    ASSERT_NE(last, nullptr);
    // Command 192 with 0x8009: slot 9, sent as synthesis type 9.
    EXPECT_EQ(last->type, 9);
    std::array<uint8_t, 16> sent{};
    std::copy_n(last->block.begin(), 16, sent.begin());
    EXPECT_EQ(sent, expected);
    for (size_t i = 16; i < 96; ++i)
        EXPECT_EQ(last->block[i], 0) << i;
    bool commandSeen = false;
    for (const sim::Bytes& packet : sentPackets())
        if (packet == sim::Bytes{0x3F, 0x4D, 0x50, 0xC0, 0x09, 0x80, 0xB7})
            commandSeen = true;
    EXPECT_TRUE(commandSeen);
}

// Every other request asks for the equalizer levels (234), the others for the
// levels and status (232).
bool alternate(const std::vector<int>& requests)
{
    if (requests.size() < 4)
        return false;
    for (size_t i = 0; i + 1 < requests.size(); ++i)
        if (requests[i] == requests[i + 1])
            return false;
    return requests[0] == 234 || requests[1] == 234;
}

TEST_F(DynamicsUnitTest, EqualizerLevelsAreAskedEveryOtherPollWhileTheWindowIsActive)
{
    CtlLCE_EQ& w = openEqualizer1();
    // The activation stored, which brings one update run first.
    answeredTicks(2);
    unit.clearLog();
    answeredTicks(8);
    std::vector<int> requests = liveDataRequests();
    EXPECT_TRUE(alternate(requests)) << ::testing::PrintToString(requests);

    // OK while a level request is outstanding.
    if (requests.back() == 234)
        answeredTicks(1);
    ui::press(*w.OKButton);
    unit.clearLog();
    answeredTicks(8);
    requests = liveDataRequests();
    EXPECT_GE(requests.size(), 4u);
    EXPECT_THAT(requests, ::testing::Each(232));

    // Closed another way, the requests keep alternating.
    openEqualizer1();
    answeredTicks(2);
    ui::Windows::unload(CtlLCE_EQ::kFormName);
    EXPECT_EQ(EqualizerViewActive, -1);
    unit.clearLog();
    answeredTicks(8);
    requests = liveDataRequests();
    EXPECT_TRUE(alternate(requests)) << ::testing::PrintToString(requests);
}

} // namespace
