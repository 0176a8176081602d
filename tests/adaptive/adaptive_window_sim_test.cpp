// The adaptive window opened from the main window over a link to the
// simulated unit: the bytes its controls make the poll step's update run send.
#include "stage_window_fixture.h"

#include "adaptive/adaptive_window.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QLabel>
#include <QtTest/QTest>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A command packet: "?MP", command, value low and high byte, checksum.
sim::Bytes command(int number, int value)
{
    const auto c = static_cast<uint8_t>(number);
    const auto lo = static_cast<uint8_t>(value & 0xFF);
    const auto hi = static_cast<uint8_t>((value >> 8) & 0xFF);
    return {0x3F, 0x4D, 0x50, c, lo, hi, static_cast<uint8_t>(-(c + lo + hi))};
}

// The value of the first command packet of that number, if one was sent.
std::optional<int> firstValue(const std::vector<sim::Bytes>& packets, int number)
{
    for (const sim::Bytes& p : packets) {
        if (p.size() == 7 && p[1] == 0x4D && p[3] == number)
            return p[4] | p[5] << 8;
    }
    return std::nullopt;
}

class AdaptiveWindowSimTest : public StageWindowTest {
protected:
    void SetUp() override
    {
        StageWindowTest::SetUp();
        connectUnit();
        Settings.OneChFilterSize(1) = 119;
        Settings.OneChThreshold(1) = -10;
        useSetup(0, 0, {FilterType::OneChannelAdaptive});
        settleUnit();
    }
};

TEST_F(AdaptiveWindowSimTest, SizeStepTo120SendsLengthBlockCodeAndRestart)
{
    openFilterWindow(1, [&](ui::Form& form) {
        auto& window = dynamic_cast<Ctl1CH&>(form);
        window.HScroll1->setFocus();
        QTest::keyClick(window.HScroll1->focusProxy() ? window.HScroll1->focusProxy() : window.HScroll1,
                        Qt::Key_Right);
        EXPECT_EQ(Settings.OneChFilterSize(1), 128);
        EXPECT_EQ(window.FilterSize->text(), " 128");
        EXPECT_EQ(Panel.SettingsSendCountdown, 7);
        serveCountdown();
    });
    ASSERT_TRUE(unit().waitForPackets(1, std::chrono::seconds(5)));
    const std::vector<sim::Bytes> packets = receivedPackets();
    // Before the step the unit had length byte 118 and block code 3 (a filter
    // taken tap by tap); from 128 up it counts units of 4 taps, block code 0.
    ASSERT_TRUE(firstValue(packets, 51).has_value());
    EXPECT_EQ(*firstValue(packets, 51) >> 8, 31);
    ASSERT_TRUE(firstValue(packets, 56).has_value());
    EXPECT_EQ(*firstValue(packets, 56) >> 11, 0);
    EXPECT_EQ(firstValue(packets, 85), 0x7FFF);
    EXPECT_EQ(firstValue(packets, 86), 0x7FFF);
    EXPECT_EQ(packets.at(0), command(51, *firstValue(packets, 51)));
    bool restart = false;
    for (const sim::Bytes& p : packets)
        restart = restart || p == command(89, 0x0080);
    EXPECT_TRUE(restart);
}

TEST_F(AdaptiveWindowSimTest, ThresholdMinus20SendsItsWord)
{
    openFilterWindow(1, [&](ui::Form& form) {
        auto& window = dynamic_cast<Ctl1CH&>(form);
        window.Threshold_Scroll->setValue(20);
        EXPECT_EQ(Settings.OneChThreshold(1), -20);
        serveCountdown();
    });
    ASSERT_TRUE(unit().waitForPackets(1, std::chrono::seconds(5)));
    EXPECT_EQ(receivedPackets(), (std::vector<sim::Bytes>{command(66, 3277)}));
}

} // namespace
