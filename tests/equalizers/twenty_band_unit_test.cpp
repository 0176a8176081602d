// A twenty-band equalizer edit against the simulated unit: the parameter
// block the unit synthesizes the equalizer's slot from.
#include "equalizers/twenty_band_window.h"

#include "settings/panel_state.h"
#include "settings/settings.h"
#include "stage_window_fixture.h"
#include "ui/controls.h"

#include <array>
#include <cstdint>

namespace {

class TwentyBandUnitTest : public StageWindowTest {};

TEST_F(TwentyBandUnitTest, OneDecibelOnTheLowestBandReachesTheUnitAsItsGainWord)
{
    connectUnit();
    useSetup(0, 0, {FilterType::Lowpass}, {EqualizerType::TwentyBandGraphic});
    settleUnit();

    openEqualizerWindow(1, [this](ui::Form& window) {
        static_cast<CtlEq&>(window).GainSlider(0)->setValue(1);
        serveCountdown();
    });
    ASSERT_EQ(Link.PortOpen, -1);

    const std::optional<sim::Synthesis> last = lastSynthesis(9);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->type, 8);
    // 32767 x 10^(-1/20) = 29204 (0x7214) for band 0, full gain for the rest.
    std::array<uint8_t, 96> block{};
    block[0] = 0x14;
    block[1] = 0x72;
    for (std::size_t b = 1; b < 20; ++b) {
        block[2 * b] = 0xFF;
        block[2 * b + 1] = 0x7F;
    }
    EXPECT_EQ(last->block, block);
    const std::vector<sim::Bytes> packets = receivedPackets();
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.back(), sim::commandPacket(192, 0x8008));
}

} // namespace
