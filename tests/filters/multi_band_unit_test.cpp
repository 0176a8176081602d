// Build of the multiple notch window against the simulated unit: the bytes it
// sends, the taps the unit stores, and what those taps do to a signal.
#include "filters/multi_band_window.h"

#include "filters/lowpass_window.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "sent_packets.h"
#include "stage_window_fixture.h"
#include "ui/controls.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

SettingsModel& S = Settings;

// A tap as the download puts it on the line: scaled to 24 bits in single
// precision, limited, rounded half to even.
int32_t tapOnTheLine(float tap)
{
    const float x = tap * 8388607.0f;
    if (x > 8388607.0f)
        return 8388607;
    if (x < -8388608.0f)
        return -8388608;
    return static_cast<int32_t>(std::nearbyint(x));
}

class MultiBandUnitTest : public StageWindowTest {
protected:
    std::vector<SentPacket> sends() { return sentPackets(unit()); }

    // Stage 1 a multiple notch with notch 1 at 1000 Hz, 21 bins wide, the
    // unit up to date; then Build pressed in the opened window.
    void buildNotchAt1000(int16_t configuration, std::initializer_list<FilterType> stages)
    {
        S.MultiNotchFrequency(1, 1) = 1000;
        S.MultiNotchWidth(1, 1) = 21;
        connectUnit();
        useSetup(configuration, 0, stages);
        settleUnit();
        openFilterWindow(1, [](ui::Form& window) { ui::press(*static_cast<MultiBandWindow&>(window).SynthButton); });
        ASSERT_EQ(Link.PortOpen, -1);
        ASSERT_TRUE(script.messageBoxes().empty());
    }
};

TEST_F(MultiBandUnitTest, BuildDownloadsTheStagesTapsAndStoresThemInItsSlot)
{
    buildNotchAt1000(0, {FilterType::MultipleNotch});

    EXPECT_EQ(sends(), coefficientDownload({0x0000}));
    const std::vector<sim::Bytes> packets = receivedPackets();
    ASSERT_EQ(packets.size(), 68u);
    EXPECT_EQ(packets[64], (sim::Bytes{0x3F, 0x4D, 0x50, 0x5A, 0x00, 0x00, 0xA6}));
    EXPECT_EQ(packets[67], (sim::Bytes{0x3F, 0x4D, 0x50, 0x5A, 0x03, 0x00, 0xA3}));

    const std::vector<int32_t> stored = unit().storedTaps(1);
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ(stored[static_cast<std::size_t>(k)], tapOnTheLine(Synthesis.CoefficientTable(1, k))) << "tap " << k;

    // The taps are the wanted gain less one: a full cut at the notch, nothing
    // away from it.
    EXPECT_GE(tapResponse(stored, 1024, 1000, 7200), 0.99);
    for (const double away : {0.0, 500.0, 2000.0})
        EXPECT_LE(tapResponse(stored, 1024, away, 7200), 0.01) << away << " Hz";
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 0);
}

// Linked channels: one run of packets, stored into the left slot and its twin.
TEST_F(MultiBandUnitTest, InStereoLinkedOneDownloadIsStoredInBothChannels)
{
    buildNotchAt1000(1, {FilterType::MultipleNotch});
    EXPECT_EQ(sends(), coefficientDownload({0x0000, 0x1000}));
    EXPECT_EQ(unit().storedTaps(2), unit().storedTaps(1));
}

// The build ends with the stage's computation: a later edit of another stage
// sends that stage's parameters alone, and no taps again.
TEST_F(MultiBandUnitTest, AnEditInAnotherStagesWindowAfterBuildSendsNoTaps)
{
    buildNotchAt1000(0, {FilterType::MultipleNotch, FilterType::Lowpass});
    unit().clearLog();

    openFilterWindow(2, [this](ui::Form& window) {
        static_cast<CtlLPF&>(window).HScroll1->setValue(1100);
        serveCountdown();
    });

    // The lowpass's parameter block (packets 0 and 1) and its synthesis.
    EXPECT_EQ(sends(), (std::vector<SentPacket>{{true, 0, 0}, {true, 1, 0}, {false, 192, 0x1001}}));
    EXPECT_EQ(S.LowpassCutoff(2), 1100);
}

} // namespace
