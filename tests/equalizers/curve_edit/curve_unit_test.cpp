// Drawn curves against the simulated unit: the bytes a finished curve sends
// and what the stored taps do to a signal.
#include "equalizers/curve_drawn_window.h"

#include "folders.h"
#include "link/update_driver.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "sent_packets.h"
#include "stage_window_fixture.h"
#include "ui/picture.h"

#include <QTest>

#include <cmath>
#include <complex>
#include <numbers>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

// `packets` coefficient packets, then command 90 with each value.
std::vector<SentPacket> download(int packets, std::initializer_list<int> storeValues)
{
    std::vector<SentPacket> sends;
    for (int n = 0; n < packets; ++n)
        sends.push_back({true, n, 0});
    for (const int value : storeValues)
        sends.push_back({false, 90, value});
    return sends;
}

class CurveUnitTest : public StageWindowTest {
protected:
    // The coefficient packets and store commands the unit received, in order.
    // (The New took the stage or equalizer out of the signal path; that
    // switch goes in the same run as its own commands, and the switch back in
    // follows at the next poll.)
    std::vector<SentPacket> tapSends()
    {
        std::vector<SentPacket> out;
        for (const sim::Received& r : unit().traffic()) {
            if (r.isData)
                out.push_back({true, r.data.number, 0});
            else if (r.command.command == 90)
                out.push_back({false, 90, r.command.value});
        }
        return out;
    }

    static void clickAt(CurveDrawnWindow& w, double x, double y)
    {
        const QPoint at = w.FilterDisplay->widgetPointAt(x, y);
        QTest::mousePress(w.FilterDisplay, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(w.FilterDisplay, Qt::LeftButton, Qt::NoModifier, at);
    }

    // New, the DC click and a click beyond the right edge, both at plot y:
    // a flat curve. Returns the level the clicks stored.
    static float drawFlat(CurveDrawnWindow& w, double y)
    {
        ui::press(*w.NewButton);
        clickAt(w, 3000, y);
        clickAt(w, 7200, y);
        return w.edit().point(0);
    }

    WorkFolder work_;
};

TEST_F(CurveUnitTest, AFlatHiResCurveSendsTheStagesTapsWhoseResponseIsTheCurve)
{
    connectUnit();
    useSetup(0, 0, {FilterType::HiResGraphic});
    settleUnit();
    float level = 0;
    openFilterWindow(1, [&](ui::Form& form) { level = drawFlat(static_cast<CtlHiRes&>(form), 595); });
    ASSERT_EQ(Link.PortOpen, -1);
    ASSERT_TRUE(script.messageBoxes().empty());
    ASSERT_LT(level, -10.0f);
    ASSERT_GT(level, -15.0f);
    for (int i = 0; i <= 459; ++i)
        ASSERT_EQ(Settings.HiResCurve(1, i), level) << i;

    EXPECT_EQ(tapSends(), download(64, {0x0000, 0x0001, 0x0002, 0x0003}));
    // The taps are the wanted gain less one.
    const std::vector<int32_t> stored = unit().storedTaps(1);
    const double expected = 1.0 - std::pow(10.0, static_cast<double>(level) / 20.0);
    for (const double frequency : {300.0, 1000.0, 2000.0, 3000.0})
        EXPECT_NEAR(tapResponse(stored, 1024, frequency, 7200), expected, 0.005) << frequency << " Hz";
    // Built once: the switch back in at the next poll sends no packet.
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);
    EXPECT_EQ(Settings.StageFilterIn(1), -1);
    unit().clearLog();
    serveCountdown();
    EXPECT_FALSE(unit().traffic().empty());
    EXPECT_TRUE(tapSends().empty());
}

// The equalizer's 256 taps go as 16 packets and one store into its slot; in
// stereo linked the same taps are stored in the right channel's slot too.
TEST_F(CurveUnitTest, ASpectralGraphicCurveSendsItsEqualizersSlot)
{
    struct Case {
        int16_t configuration;
        int16_t equalizer;
        std::vector<SentPacket> expected;
    };
    const Case cases[] = {
        {0, 1, download(16, {0x8000})},
        {2, 2, download(16, {0x9000})},
        {1, 1, download(16, {0x8000, 0x9000})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "configuration " << c.configuration << " equalizer " << c.equalizer);
        connectUnit();
        useSetup(c.configuration, 0, {FilterType::Lowpass},
                 {EqualizerType::SpectralGraphic, EqualizerType::SpectralGraphic});
        settleUnit();
        float level = 0;
        openEqualizerWindow(c.equalizer, [&](ui::Form& form) { level = drawFlat(static_cast<CtlEDGE&>(form), 900); });
        ASSERT_EQ(Link.PortOpen, -1);
        ASSERT_TRUE(script.messageBoxes().empty());
        EXPECT_EQ(Settings.SpectralGraphicCurve(c.equalizer, 60), level);
        EXPECT_EQ(tapSends(), c.expected);
        unit().clearLog();
        serveCountdown();
        EXPECT_TRUE(tapSends().empty());
        TearDown();
        SetUp();
    }
}

}  // namespace
