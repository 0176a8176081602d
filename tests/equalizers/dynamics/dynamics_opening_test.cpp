// The compressor/expander windows opened as the main window's Control buttons
// open them, on the stage window fixture, and their edits reaching the unit.
#include "stage_window_fixture.h"

#include "equalizers/dynamics_window.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/controls.h"

#include <QPushButton>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

class DynamicsOpeningTest : public StageWindowTest {};

// The compressor/expander block as the unit's formulas give it: attack and
// release as longs (2^31 - 1 over the attack in samples of a kilohertz of the
// bandwidth), thresholds as 256 x log2 of the level in 1/32768 steps, the
// compression ratio as 32768 / ratio, the expansion ratio x 16.
std::array<uint8_t, 16> dynamicsBlock(double maxFrequency, int attack, int release, int limit, double compRatio,
                                      int comp, double expRatio)
{
    auto roundEven = [](double v) { return static_cast<int64_t>(std::nearbyint(v)); };
    auto thresholdWord = [&](int dB) { return roundEven(256 * std::log2(32768 * std::pow(10.0, dB / 20.0)) + 0.5); };
    const int64_t longs[] = {roundEven(2147483647.0 / (maxFrequency / 1000 * attack)),
                             roundEven(2147483647.0 / (maxFrequency / 1000 * release))};
    const int64_t words[] = {thresholdWord(limit), roundEven(32768 / compRatio), thresholdWord(comp),
                             roundEven(16 * expRatio)};
    std::array<uint8_t, 16> block{};
    for (size_t l = 0; l < 2; ++l)
        for (size_t i = 0; i < 4; ++i)
            block[4 * l + i] = static_cast<uint8_t>(longs[l] >> (8 * i));
    for (size_t w = 0; w < 4; ++w) {
        block[8 + 2 * w] = static_cast<uint8_t>(words[w] & 0xFF);
        block[9 + 2 * w] = static_cast<uint8_t>((words[w] >> 8) & 0xFF);
    }
    return block;
}

TEST_F(DynamicsOpeningTest, ThePresetInEqualizer1sWindowIsSynthesizedInSlot9)
{
    useSetup(0, 0, {FilterType::Lowpass}, {EqualizerType::CompressorExpander});
    connectUnit();
    settleUnit();
    openEqualizerWindow(1, [](ui::Form& form) {
        auto& window = dynamic_cast<CtlLCE_EQ&>(form);
        EXPECT_EQ(window.windowTitle(), "Limiter/Compressor/Expander (Mono Equalizer)");
        ui::press(*window.NagraButton);
        ui::press(*window.OKButton);
    });
    EXPECT_EQ(ui::Windows::find(CtlLCE_EQ::kFormName), nullptr);
    serveCountdown();

    const std::array<uint8_t, 16> expected = dynamicsBlock(3200, 1, 100, 0, 1.0, 0, 2.0);
    EXPECT_EQ(expected, (std::array<uint8_t, 16>{0x00, 0x00, 0x00, 0x28, 0x66, 0x66, 0x66, 0x00, 0x00, 0x0F, 0x00,
                                                 0x80, 0x00, 0x0F, 0x20, 0x00}));
    const std::optional<sim::Synthesis> last = lastSynthesis(9);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->type, 9); // the compressor/expander is synthesized as type 9
    std::array<uint8_t, 16> sent{};
    std::copy_n(last->block.begin(), 16, sent.begin());
    EXPECT_EQ(sent, expected);
    for (size_t i = 16; i < 96; ++i)
        EXPECT_EQ(last->block[i], 0) << i;
    // The synthesize command 192 with the value 0x8009.
    const std::vector<sim::Bytes> packets = receivedPackets();
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(packets.back(), (sim::Bytes{0x3F, 0x4D, 0x50, 0xC0, 0x09, 0x80, 0xB7}));
}

TEST_F(DynamicsOpeningTest, OpeningEitherWindowStoresAndSetsTheCountdown)
{
    useSetup(0, 0, {FilterType::CompressorExpander}, {EqualizerType::CompressorExpander});
    recordUpdateRuns();
    Settings.LceAttack(1) = 1;
    Settings.LceRelease(1) = 50;
    Settings.LceEqAttack(9) = 1;
    Settings.LceEqRelease(9) = 50;
    Settings.LceCompThreshold(1) = -120;
    openFilterWindow(1, [](ui::Form& form) {
        // A load with attack 1 and release 50 stores nothing ...
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        // ... the activation does, the corrected values.
        form.Form_Activate();
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        EXPECT_EQ(Settings.LceCompThreshold(1), -90);
    });
    serveCountdown();
    openEqualizerWindow(1, [](ui::Form& form) {
        EXPECT_EQ(Panel.SettingsSendCountdown, 0);
        form.Form_Activate();
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
    });
    EXPECT_EQ(updateRuns.size(), 1u);
}

} // namespace
