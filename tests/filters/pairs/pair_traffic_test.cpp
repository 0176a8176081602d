// What the notch and comb windows' edits put on the line: the exact packets
// the next poll step's update run sends to the simulated unit.
#include "stage_window_fixture.h"

#include "filters/comb_window.h"
#include "filters/notch_window.h"
#include "link/update_driver.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

class PairTrafficTest : public StageWindowTest {
protected:
    // The synthesis of slot 1 from a parameter block that starts with these
    // bytes, zeros after: data packets 0 and 1, then command 192.
    static std::vector<sim::Bytes> synthesisOfSlot1(std::initializer_list<uint8_t> blockStart, uint16_t command)
    {
        std::array<uint8_t, 48> first{};
        std::copy(blockStart.begin(), blockStart.end(), first.begin());
        return {sim::dataPacket(0, first), sim::dataPacket(1, {}), sim::commandPacket(192, command)};
    }
};

TEST_F(PairTrafficTest, NotchWidthOneStepRightSendsTheStagesSynthesis)
{
    connectUnit();
    Settings.NotchFrequency(1) = 1000;
    Settings.NotchWidth(1) = 100;
    Settings.NotchDepth(1) = 20;
    useSetup(0, 0, {FilterType::Notch});
    settleUnit();

    openFilterWindow(1, [](ui::Form& form) {
        auto& w = dynamic_cast<CtlNotch&>(form);
        w.HScroll2->setValue(w.HScroll2->Value() + w.HScroll2->SmallChange());
    });
    EXPECT_EQ(Settings.NotchWidth(1), 99);
    serveCountdown();
    // 1000 Hz, 0, W 99, the depth word of 20 dB; slot 1, on-board type 3.
    EXPECT_EQ(receivedPackets(), synthesisOfSlot1({0xE8, 0x03, 0x00, 0x00, 0x63, 0x00, 0x33, 0x73}, 0x0003));
}

TEST_F(PairTrafficTest, OpeningTheCombWindowAloneSendsTheDelayItPushed)
{
    connectUnit();
    useSetup(0, 1, {FilterType::Comb});
    settleUnit();
    // The stage as the inverse comb window may leave it: a fundamental of
    // 2400 Hz above the limit of 1000 Hz, already on the unit.
    Settings.CombDelay(1) = 5;
    Settings.CombLimit(1) = 1000;
    Settings.CombDepth(1) = 20;
    Settings.CombHarmonics(1) = 0;
    MarkAllStagesChanged();
    UpdateProcessor(0);
    unit().clearLog();

    openFilterWindow(1);
    EXPECT_EQ(Settings.CombDelay(1), 12);
    serveCountdown();
    // D 12, 1000 Hz, 0, minus the depth word of 20 dB (all harmonics); slot
    // 1, on-board type 7.
    EXPECT_EQ(receivedPackets(), synthesisOfSlot1({0x0C, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x8A, 0x99}, 0x0007));
}

} // namespace
