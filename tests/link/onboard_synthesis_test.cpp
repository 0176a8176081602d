// On-board synthesis and the equalizer slot update against the simulated
// unit: the parameter block it records, the command that names slot and type,
// the attempts, and the Spectral Graphic download.
#include "link_fixture.h"
#include "traffic_log.h"

#include "fast_clock.h"
#include "link/data_packets.h"
#include "link/link_indicators.h"
#include "link/onboard_synthesis.h"
#include "link/parameter_block.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

using Bytes = sim::Bytes;

// Adds a maximum frequency and helpers that pass copies of their arguments to the synthesis entry
// points, which take their int16_t arguments by reference, and then check that the copies come
// back unchanged.
class SynthesisTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        Settings.MaxFrequency = 16172; // the DSP setup's value at 16 kHz
    }

    static void synthesize(int16_t slot)
    {
        int16_t s = slot;
        SynthesizeOnboard(s);
        EXPECT_EQ(s, slot);
    }

    static void updateEqualizer(int16_t equalizer, int16_t type)
    {
        int16_t e = equalizer;
        int16_t t = type;
        UpdateChannelEqualizer(e, t);
        EXPECT_EQ(e, equalizer);
        EXPECT_EQ(t, type);
    }

    // Concatenates `times` copies of one attempt: 3 copies of {"LP0", "LP1", "192:1007"} give nine
    // entries.
    static std::vector<std::string> repeated(int times, const std::vector<std::string>& attempt)
    {
        std::vector<std::string> log;
        for (int i = 0; i < times; ++i)
            log.insert(log.end(), attempt.begin(), attempt.end());
        return log;
    }
};

// The exact failure text for port COM2, the port the fixture opens.
const QString kSynthesisFailed = "Communications have failed with XEB III on port COM2 while synthesizing filters.  "
                                 "Please check all settings and connections, then attempt reconnect.";

// Parameter words go out as little-endian 16-bit values: 1000 = 0x03E8 becomes E8 03, 24 becomes
// 18 00 and 10362 = 0x287A becomes 7A 28, then zeros fill the 48-byte payload. The second packet
// is all zeros, and its last byte must be 0xFF.
TEST_F(SynthesisTest, LowpassSlotSendsItsFourWordsThenCommand192)
{
    Device.DevSlotType(3) = 1;
    Device.DevSlotParam1(3) = 1000;
    Device.DevSlotParam2(3) = 0;
    Device.DevSlotParam3(3) = 24;
    Device.DevSlotParam4(3) = 10362;
    synthesize(3);
    // Across this file's cases, the thousands digit of the 192 argument is the slot less one (slot
    // 3 gives 2, slot 2 gives 1, slot 10 gives 9), and the lower digits are the synthesis type.
    EXPECT_EQ(trafficLog(unit), (std::vector<std::string>{"LP0", "LP1", "192:2001"}));
    const std::vector<sim::DataPacket> sent = unit.dataPackets();
    Bytes payload0{0xE8, 0x03, 0x00, 0x00, 0x18, 0x00, 0x7A, 0x28};
    payload0.resize(48, 0x00);
    EXPECT_EQ(Bytes(sent[0].payload.begin(), sent[0].payload.end()), payload0);
    EXPECT_EQ(Bytes(sent[1].payload.begin(), sent[1].payload.end()), Bytes(48, 0x00));
    EXPECT_EQ(sent[1].bytes.back(), 0xFF);
    ASSERT_EQ(unit.syntheses().size(), 1u);
    EXPECT_EQ(unit.syntheses()[0].slot, 3);
    EXPECT_EQ(unit.syntheses()[0].type, 1);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SynthesisTest, BlockIsReadFromTheSlotsOwnTables)
{
    // Slot 4 carries the values; slot 3 holds others that must not leak in.
    for (int slot : {3, 4}) {
        // Slot 4 uses m = 1 and slot 3 uses m = 3, so every field differs between the two: gain
        // 15, for example, is 15 in slot 4 and 45 % 41 = 4 in slot 3.
        const int m = slot == 4 ? 1 : 3;
        for (int b = 0; b < 20; ++b)
            Settings.GraphicGains(slot, b) = static_cast<int16_t>((b * m) % 41);
        for (int k = 0; k < 4; ++k) {
            Settings.DualParCenter(slot, k) = 0.05f * static_cast<float>(k + m);
            Settings.DualParWidth(slot, k) = 0.5f * static_cast<float>(k + 1);
            Settings.DualParBoost(slot, k) = static_cast<int16_t>(4 * k - 6 * m);
            Settings.DualParSubstageIn(slot, k) = static_cast<int16_t>(k % 2);
        }
        Settings.DualParInputAtten(slot) = static_cast<int16_t>(100 + 20 * m);
        Settings.LceEqAttack(slot) = static_cast<int16_t>(7 * m);
        Settings.LceEqRelease(slot) = static_cast<int16_t>(300 * m);
        Settings.LceEqLimitThreshold(slot) = static_cast<int16_t>(-3 * m);
        Settings.LceEqCompThreshold(slot) = static_cast<int16_t>(-20 * m);
        Settings.LceEqCompRatio(slot) = 2.0f * static_cast<float>(m);
        Settings.LceEqExpRatio(slot) = 1.5f * static_cast<float>(m);
    }
    Settings.MaxFrequency = 8086;

    std::array<int16_t, 20> gains{};
    for (int b = 0; b < 20; ++b)
        gains[static_cast<size_t>(b)] = static_cast<int16_t>(b % 41);
    std::array<protocol::ParametricSubstage, 4> substages{};
    for (int k = 0; k < 4; ++k)
        substages[static_cast<size_t>(k)] = {0.05f * static_cast<float>(k + 1), 0.5f * static_cast<float>(k + 1),
                                             static_cast<int16_t>(4 * k - 6), static_cast<int16_t>(k % 2)};
    // These are slot 4's values with m = 1 (attack 7, release 300, thresholds -3 and -20, ratios 2
    // and 1.5) under MaxFrequency 8086; 120 in the parametric block is its input attenuation 100 +
    // 20.
    protocol::CompressorExpander compander{8086, 7, 300, -3, -20, 2.0f, 1.5f};

    struct Case {
        int16_t type;
        protocol::ParameterBlock block;
        std::string command;
    };
    const Case cases[] = {
        {8, protocol::graphicBlock(gains), "192:3008"},
        {9, protocol::parametricBlock(120, substages), "192:3009"},
        {11, protocol::compressorExpanderBlock(compander), "192:3009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Clears the unit's log, so each case's traffic and syntheses are its own.
        startCase();
        Device.DevSlotType(4) = c.type;
        synthesize(4);
        EXPECT_EQ(trafficLog(unit), (std::vector<std::string>{"LP0", "LP1", c.command}));
        ASSERT_EQ(unit.syntheses().size(), 1u);
        EXPECT_EQ(unit.syntheses()[0].block, c.block);
    }
}

TEST_F(SynthesisTest, AttemptsResendBothPacketsBeforeTheCommand)
{
    Device.DevSlotType(2) = 7;
    struct Case {
        const char* name;
        std::function<void()> script;
        std::vector<std::string> traffic;
        std::vector<int16_t> pauses;
        bool linkUp;
    };
    const std::vector<std::string> attempt{"LP0", "LP1", "192:1007"};
    // A retry request pauses before the next attempt: 245 hundredths after one on 192, 235 after
    // one on parameter packet 1. When packet 1 is retried, only that packet is resent. In the
    // five-refusal case only the third answer's retry request leaves a pause, and when packet 0
    // fails five times, packet 1 and command 192 are never sent.
    const Case cases[] = {
        {"silence on 192 twice", [&] { unit.queueAnswers(192, {silence(), silence()}); }, repeated(3, attempt), {},
         true},
        {"a retry request on 192 pauses 2.45 s",
         [&] { unit.queueAnswers(192, {say("!RT")}); }, repeated(2, attempt), {245}, true},
        {"a retry request on parameter packet 1 pauses 2.35 s",
         [&] { unit.queueDataAnswers(1, {say("!RT")}); }, {"LP0", "LP1", "LP1", "192:1007"}, {235}, true},
        {"192 refused five times",
         [&] { unit.queueAnswers(192, {say("!NO"), silence(), say("!RT"), say("OK"), say("!RT")}); },
         repeated(5, attempt), {245}, false},
        {"parameter packet 0 fails five tries",
         [&] { unit.queueDataAnswers(0, {silence(), silence(), silence(), silence(), silence()}); },
         {"LP0", "LP0", "LP0", "LP0", "LP0"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        c.script();
        // Failing cases preload OK for the single failure box they expect.
        if (!c.linkUp)
            script.answer(ui::MessageAnswer::Ok);
        synthesize(2);
        EXPECT_EQ(trafficLog(unit), c.traffic);
        EXPECT_EQ(fastclock::pauses(), c.pauses);
        // PortOpen is -1 while the link is up and 0 once a failure has given it up.
        EXPECT_EQ(Link.PortOpen, c.linkUp ? -1 : 0);
        if (c.linkUp) {
            EXPECT_TRUE(script.messageBoxes().empty());
            continue;
        }
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0],
                  (ui::MessageBoxRequest{"XEB III Communications Failure", kSynthesisFailed, ui::MessageButtons::Ok,
                                         ui::MessageIcon::Warning, 0}));
        EXPECT_EQ(LinkIndicators.IconTimerTag, "2");
    }
}

TEST_F(SynthesisTest, EqualizerTypesChooseTheSynthesisType)
{
    struct Case {
        int16_t equalizer;
        int16_t type;
        int16_t slotType;
        std::string command;
    };
    // Equalizer e stands for slot e + 8; code 7 matches no type and still sets slot type 8, the
    // same as the graphic.
    const Case cases[] = {
        {1, typeCode(EqualizerType::TwentyBandGraphic), 8, "192:8008"},
        {1, typeCode(EqualizerType::DualParametric), 9, "192:8009"},
        {2, typeCode(EqualizerType::CompressorExpander), 11, "192:9009"},
        {2, 7, 8, "192:9008"}, // a code no type has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "equalizer " << c.equalizer << " type " << c.type);
        startCase();
        updateEqualizer(c.equalizer, c.type);
        EXPECT_EQ(Device.DevSlotType(c.equalizer + 8), c.slotType);
        EXPECT_EQ(trafficLog(unit), (std::vector<std::string>{"LP0", "LP1", c.command}));
    }
}

class SpectralGraphicTest : public SynthesisTest {
protected:
    // Equalizer slots 9 and 10 hold 246 taps each, and both curves sit at 0 dB below point 60 and
    // at -24 dB from point 60 to point 128.
    void SetUp() override
    {
        SynthesisTest::SetUp();
        Device.SlotLength(9) = 246;
        Device.SlotLength(10) = 246;
        for (int e = 1; e <= 2; ++e)
            for (int i = 0; i <= 128; ++i)
                Settings.SpectralGraphicCurve(e, i) = i < 60 ? 0.0f : -24.0f;
    }

    // Reads all 256 table entries, 0 through 255, including those past the slot's 246 taps.
    static std::vector<float> taps(int slot)
    {
        std::vector<float> t;
        for (int i = 0; i <= 255; ++i)
            t.push_back(Synthesis.CoefficientTable(slot, i));
        return t;
    }
};

TEST_F(SpectralGraphicTest, CurveIsDesignedIntoTapsAndDownloaded)
{
    struct Case {
        const char* name;
        int16_t configuration;
        int16_t equalizer;
        int slot;
        std::vector<std::string> stores;
    };
    // An independent equalizer 2 stores only into slot 10; with the channels linked, equalizer 1
    // stores into slots 9 and 10 and equalizer 2 sends nothing. Each store follows a download of
    // 16 data packets.
    const Case cases[] = {
        {"independent equalizer 2", 2, 2, 10, {"90:9000"}},
        {"linked equalizer 1 stores into both slots", 1, 1, 9, {"90:8000", "90:9000"}},
        {"linked equalizer 2 is left to equalizer 1", 1, 2, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        Settings.ChannelConfiguration = c.configuration;
        Device.DevSlotType(c.slot) = 3;
        updateEqualizer(c.equalizer, typeCode(EqualizerType::SpectralGraphic));
        EXPECT_EQ(Device.DevSlotType(c.slot), 3) << "the slot type stays";
        std::vector<std::string> expected;
        if (!c.stores.empty()) {
            expected = dataPacketNames(0, 16);
            expected.insert(expected.end(), c.stores.begin(), c.stores.end());
        }
        EXPECT_EQ(trafficLog(unit), expected);
        // The taps are computed whether or not they are sent.
        const std::vector<float> t = taps(c.slot);
        // A peak above 0.1 shows the design ran even in the case that sends nothing.
        EXPECT_GT(*std::max_element(t.begin(), t.end()), 0.1f);
        for (size_t i = 0; !c.stores.empty() && i < t.size(); ++i)
            ASSERT_EQ(unit.storedTaps(c.slot)[i], protocol::tapToDeviceValue(t[i])) << "tap " << i;
    }
}

TEST_F(SpectralGraphicTest, TapsAreTheCurvesResponseCentredOnTap122UnderAHannWindow)
{
    // The slot holds 246 taps, designed at 256 points: the response of the
    // curve (points 0..114, nothing from 115 on) is the inverse transform of
    // its even spectrum, h[k] = (X0 + X128 cos(pi k) + 2 sum X_j cos(2 pi j k / 256)) / 256,
    // centred on tap 246 / 2 - 1 = 122 and windowed over 246 taps; tap 245 is 0.
    Link.PortOpen = 0;
    // Whatever an earlier design left in the buffer plays no part.
    for (int i = 0; i <= 4095; ++i)
        Synthesis.SynthesisBuffer(0, i) = 1.0f;
    updateEqualizer(2, typeCode(EqualizerType::SpectralGraphic));
    const std::vector<float> t = taps(10);

    std::array<double, 129> gain{};
    // Points 115 to 128 stay zero from the array's value initialisation; 0 dB gives a gain of 1
    // and -24 dB about 0.063.
    for (int j = 0; j <= 114; ++j)
        gain[static_cast<size_t>(j)] = std::pow(10.0, Settings.SpectralGraphicCurve(2, j) / 20.0);
    const auto response = [&](int k) {
        double sum = gain[0] + gain[128] * std::cos(3.141592653589793 * k);
        for (int j = 1; j <= 127; ++j)
            sum += 2.0 * gain[static_cast<size_t>(j)] * std::cos(2.0 * 3.141592653589793 * j * k / 256.0);
        return sum / 256.0;
    };
    for (int i = 0; i <= 244; ++i) {
        // The window is zero at tap 0 and reaches 1 halfway between taps 122 and 123.
        const double window = 0.5 - 0.5 * std::cos(i * 6.283185526 / 245.0);
        // The response depends on distance from tap 122 alone, so taps 120 and 124 both use
        // response(2).
        ASSERT_NEAR(t[static_cast<size_t>(i)], window * response(std::abs(i - 122)), 1e-5) << "tap " << i;
    }
    EXPECT_EQ(t[245], 0.0f);
    EXPECT_EQ(std::max_element(t.begin(), t.begin() + 246) - t.begin(), 122);
}

TEST_F(SpectralGraphicTest, PointNeverDrawnCountsAsZeroDecibels)
{
    // The not-drawn marker 9999 has no power that fits a number; it is taken
    // as 0 dB, as the curve window shows it, instead of turning every tap
    // into garbage.
    Link.PortOpen = 0;
    Settings.SpectralGraphicCurve(1, 70) = 0.0f;
    updateEqualizer(1, typeCode(EqualizerType::SpectralGraphic));
    const std::vector<float> atZero = taps(9);

    // The same design, with point 70 now holding the marker, must give taps identical to the 0 dB
    // run.
    Settings.SpectralGraphicCurve(1, 70) = 9999.0f;
    updateEqualizer(1, typeCode(EqualizerType::SpectralGraphic));
    const std::vector<float> marked = taps(9);
    EXPECT_EQ(marked, atZero);
    for (float tap : marked)
        ASSERT_TRUE(std::isfinite(tap));
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_TRUE(unitReceivedNothing()) << "no link: computed, not sent";
}

TEST_F(SynthesisTest, NoLinkBuildsButSendsNothing)
{
    // With no link, both entry points build their data, but no byte and no box may appear.
    Link.PortOpen = 0;
    Device.DevSlotType(1) = 2;
    synthesize(1);
    updateEqualizer(2, typeCode(EqualizerType::CompressorExpander));
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SynthesisTest, SlotOutsideTheTableGoesToTheErrorTrapBeforeAnythingIsSent)
{
    // Slot 11 lies outside the slot tables: two error-trap boxes come up, both answered No,
    // nothing reaches the unit, and the link stays up.
    script.answer(ui::MessageAnswer::No).answer(ui::MessageAnswer::No);
    synthesize(11);
    ASSERT_EQ(script.messageBoxes().size(), 2u);
    EXPECT_EQ(script.messageBoxes()[0].title, "SynthesizeOnboard_Err");
    EXPECT_EQ(script.messageBoxes()[1].title, "SynthesizeOnboard_Err");
    EXPECT_TRUE(unitReceivedNothing());
    EXPECT_EQ(Link.PortOpen, -1);
}

} // namespace
