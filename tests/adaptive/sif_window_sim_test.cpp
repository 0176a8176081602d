// The spectral inverse filter window opened from the main window over a link
// to the simulated unit: what its opening and closing tell the unit's
// analyzer, the poll while it is open, the live picture drawn from the unit's
// "!SY" replies, and Build and Recall downloading the stage's taps.
#include "sent_packets.h"
#include "stage_window_fixture.h"

#include "adaptive/sif_window.h"
#include "core/library.h"
#include "folders.h"
#include "link/polls.h"
#include "link/update_driver.h"
#include "main/mem_select.h"
#include "main/poll_step.h"
#include "main/ravaza_control.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/picture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

namespace {

SettingsModel& S = Settings;

const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kCyan = qRgb(0, 255, 255);

// A yellow-trace frame: point p's level in bytes 2p and 2p + 1.
sim::Bytes frameOf(const std::function<uint8_t(int)>& levelOfPoint)
{
    sim::Bytes frame(1024, 0);
    for (int p = 0; p < 512; ++p) {
        frame[static_cast<size_t>(2 * p)] = levelOfPoint(p);
        frame[static_cast<size_t>(2 * p + 1)] = levelOfPoint(p);
    }
    return frame;
}

sim::Bytes command(uint8_t number, uint16_t value)
{
    return sim::commandPacket(number, value);
}

// A packet in the order the unit got it: a data packet by its number, a
// command by number and value.
// The taps a frequency-sampling design gives for a shape (dB, points
// 0..459) and a gain, worked out here in double precision by a plain inverse
// transform: the wanted gain less one at 1/256 on entries 0..460 (point p on
// entry p + 1, entry 0 as entry 1), -1/256 above, as a real even spectrum of
// 1024 entries; centred on tap 511, Hann-windowed over 1023 taps, the last
// tap 0; each as the line carries it (24 bits, rounded).
std::vector<int32_t> designedTaps(const std::function<double(int)>& shapeDb, double gainDb)
{
    constexpr int kN = 1024;
    std::array<double, kN / 2 + 1> wanted{};
    for (int e = 0; e <= kN / 2; ++e) {
        if (e > 460) {
            wanted[static_cast<size_t>(e)] = -1.0 / 256.0;
            continue;
        }
        const double dB = shapeDb(e == 0 ? 0 : e - 1) + gainDb;
        wanted[static_cast<size_t>(e)] = (std::pow(10.0, dB / 20.0) - 1.0) / 256.0;
    }
    std::array<double, kN / 2 + 1> impulse{};
    for (int j = 0; j <= kN / 2; ++j) {
        double sum = wanted[0] + (j % 2 == 0 ? 1.0 : -1.0) * wanted[kN / 2];
        for (int k = 1; k < kN / 2; ++k)
            sum += 2.0 * wanted[static_cast<size_t>(k)] * std::cos(2.0 * std::numbers::pi * k * j / kN);
        impulse[static_cast<size_t>(j)] = sum / kN;
    }
    std::vector<int32_t> taps(kN, 0);
    for (int i = 0; i < kN - 1; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kN - 1));
        const double tap = window * impulse[static_cast<size_t>(std::abs(i - 511))];
        taps[static_cast<size_t>(i)] = static_cast<int32_t>(std::lround(tap * 8388607.0));
    }
    return taps;
}

// The largest difference between the unit's stored taps and the design (the
// single-precision transform may round a tap the other way).
int32_t largestTapDifference(const std::vector<int32_t>& stored, const std::vector<int32_t>& designed)
{
    int32_t largest = 0;
    for (size_t k = 0; k < designed.size(); ++k)
        largest = std::max(largest, std::abs(stored[k] - designed[k]));
    return largest;
}

class SifWindowSimTest : public StageWindowTest {
protected:
    void SetUp() override
    {
        StageWindowTest::SetUp();
        for (int16_t stage = 1; stage <= 2; ++stage) {
            S.SifLowerLimit(stage) = 50;
            S.SifUpperLimit(stage) = 300;
            S.SifRange(stage) = 20;
            S.SifGain(stage) = 6;
            S.SifMode(stage) = 1;
            S.SifOutputShape(stage) = 0;
            S.SifAveragesExp(stage) = 4;
            S.SifYellowTraceGain(stage) = 20;
            for (int p = 0; p <= 512; ++p)
                S.SifShape(stage, p) = -24.0f;
        }
        // The analyzer as the spectrum analyzer window left it.
        S.NumAveragesExp = 2;
        S.AveragerMode = 4;
        S.YellowTraceGain = 0;
        S.TraceSelect = 2;
        S.YellowSignalSelect = 0;
        S.BlueSignalSelect = 0;
        S.AnalyzerRunFlag = 1;
        connectUnit();
    }

    void useSifSetup(int16_t configuration = 0)
    {
        useSetup(configuration, 0, {FilterType::SpectralInverse, FilterType::SpectralInverse});
        settleUnit();
    }

    // One tick of the poll step, the reply to an outstanding request first
    // come in whole (the unit answers at once; the panel reads in its time).
    void tick()
    {
        if (Link.PollReplyPending != 0)
            awaitPollReply();
        PollDeviceData(mainWindow());
    }
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            tick();
    }
    // Collects an outstanding reply, so that nothing is left on the line.
    void finishPoll()
    {
        if (Link.PollReplyPending != 0)
            tick();
        ASSERT_EQ(Link.PollReplyPending, 0);
    }
    static void awaitPollReply()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        COMSTAT16 status{};
        while (std::chrono::steady_clock::now() < until) {
            velq::lib().GetCommError(Link.PortId, &status);
            if (status.ReceiveCount >= Link.PollReplyLength)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the poll reply did not come in";
    }

    std::vector<SentPacket> sends() { return sentPackets(unit()); }

    // Opens stage `stage`'s window from the main window; `operatorDoes` runs
    // while it is shown, after the activation the window system gives it.
    void openSif(int16_t stage, const std::function<void(CtlSIF&)>& operatorDoes)
    {
        openFilterWindow(stage, [&](ui::Form& form) {
            auto& window = dynamic_cast<CtlSIF&>(form);
            window.Form_Activate();
            operatorDoes(window);
        });
    }

    // How many pixels of the picture are of that colour.
    static int pixelsOf(const CtlSIF& w, QRgb colour)
    {
        const QImage& image = w.SpectrumDisplay->image();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == colour ? 1 : 0;
        return count;
    }
    static QRgb at(const CtlSIF& w, int x, int y)
    {
        return w.SpectrumDisplay->image().pixel(w.SpectrumDisplay->pixelAt(x, y));
    }
};

// Opening sets the unit's averaging, restarts it and sets the input gain (and
// the yellow trace's signal, with the blue one beside it, when the stage's
// input differs from what the analyzer showed); while open only the spectral
// inverse request goes out; closing gives the analyzer its own values back.
TEST_F(SifWindowSimTest, OpeningAndClosingSetTheAnalyzerAndOnlyTheSpectrumIsPolled)
{
    useSifSetup();
    struct Case {
        const char* name;
        int16_t yellowBefore;  // the analyzer's yellow signal: 0 stage 1's input, 2 the equalizer output
    };
    for (const Case& c : {Case{"same signal", 0}, Case{"other signal", 2}}) {
        SCOPED_TRACE(c.name);
        S.YellowSignalSelect = c.yellowBefore;
        UpdateProcessor(0);
        unit().clearLog();
        unit().setLiveDataReplies(false);
        const uint16_t chain1 = static_cast<uint16_t>(Device.ChainOutputNode(1) << 10);
        const uint16_t chain2 = static_cast<uint16_t>(Device.ChainOutputNode(2) << 10);
        const uint16_t equalizerOutput = static_cast<uint16_t>(Device.ChannelOutputNode(1));

        std::vector<sim::Bytes> opening, polling;
        openSif(1, [&](CtlSIF&) {
            serveCountdown();
            opening = receivedPackets();
            unit().clearLog();
            unit().setLiveDataReplies(true);
            ticks(6);
            finishPoll();
            polling = receivedPackets();
            unit().clearLog();
        });
        EXPECT_TRUE(openedModal());
        EXPECT_TRUE(mainShownWhileModal());
        serveCountdown();
        const std::vector<sim::Bytes> closing = receivedPackets();

        std::vector<sim::Bytes> expectOpening, expectClosing;
        if (c.yellowBefore != 0) {
            expectOpening = {command(40, chain1), command(41, chain2)};
            expectClosing = {command(40, chain1 | equalizerOutput), command(41, chain2)};
        }
        // Exponential averaging of 2^4, restarted, 20 dB (x 128); then the
        // peak hold of 2^2, restarted, 0 dB.
        for (const sim::Bytes& b : {command(151, 0x1414), command(150, 0x4040), command(157, 1280)})
            expectOpening.push_back(b);
        for (const sim::Bytes& b : {command(151, 0x4242), command(150, 0x4040), command(157, 128)})
            expectClosing.push_back(b);
        EXPECT_EQ(opening, expectOpening);
        EXPECT_EQ(polling, std::vector<sim::Bytes>(3, command(159, 0)));
        EXPECT_EQ(closing, expectClosing);
        EXPECT_EQ(Panel.DisplayMode, 0);
    }
}

// The picture from the unit's frames: nothing but erasing until the countdown
// from 16 has run out, then the yellow trace at the frame's level and the
// cyan shape over the grid and the red band markers; the overload the unit
// reports shows as "OVL" and red labels until it is gone.
TEST_F(SifWindowSimTest, LivePictureFollowsTheUnitsYellowTrace)
{
    useSifSetup();
    unit().setSpectrumFrames(sim::Bytes(1024, 0), frameOf([](int) { return uint8_t{160}; }));
    sim::StatusFields overloaded;
    overloaded.overloadWord = 0x8000;
    unit().setStatusFields(overloaded);

    openSif(1, [&](CtlSIF& w) {
        serveCountdown();
        unit().setLiveDataReplies(true);
        ticks(15);
        EXPECT_EQ(pixelsOf(w, kYellow), 0);
        EXPECT_EQ(pixelsOf(w, kCyan), 0);
        EXPECT_EQ(w.YellowTraceOVLDisplay->text(), QStringLiteral("OVL"));
        EXPECT_EQ(w.YellowMarkerLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(w.BlueMarkerLabel->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        tick();
        EXPECT_GT(pixelsOf(w, kYellow), 0);
        ticks(7);  // the other seven segments

        // Level 160 lies 48 levels below the 0 dB line: y 100 + 717; the
        // shape's -24 dB: y 100 + 948.
        for (int segment = 0; segment < 8; ++segment) {
            const int point = std::min(64 * segment + 40, 452);
            SCOPED_TRACE(point);
            const int x = S.SIFPointX(point);
            EXPECT_EQ(at(w, x, 817), kYellow);
            EXPECT_EQ(at(w, x, 1048), kCyan);
        }
        EXPECT_EQ(at(w, S.SIFPointX(50), 2000), qRgb(255, 0, 0));
        EXPECT_EQ(at(w, S.SIFPointX(300), 2000), qRgb(255, 0, 0));
        EXPECT_EQ(at(w, 499, 2000), qRgb(255, 255, 255));
        EXPECT_EQ(at(w, 6901, 2000), qRgb(255, 255, 255));
        int greenDots = 0;
        for (int x = 500; x <= 6900; x += 15)
            greenDots += at(w, x, 2470) == qRgb(0, 128, 0) ? 1 : 0;
        EXPECT_GT(greenDots, 50);

        // The reply in hand may still carry the overload: the next one does not.
        unit().setStatusFields(sim::StatusFields{});
        ticks(3);
        EXPECT_EQ(w.YellowTraceOVLDisplay->text(), QStringLiteral("Gain"));
        EXPECT_EQ(w.YellowMarkerLabel->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_EQ(w.BlueMarkerLabel->palette().color(QPalette::WindowText), QColor(0, 255, 255));
        finishPoll();
    });
}

// Build from the unit's spectrum: a band 100..149 about 38 dB louder than the
// rest, Attack Noise with a range of 20 dB, gives a shape of -20 dB there and
// 0 dB elsewhere; its 1024 taps go to the unit in 64 packets and are stored
// in the stage's slot (Stereo, Linked: in the twin slot too). The window's
// buttons stay disabled while the packets flow.
TEST_F(SifWindowSimTest, BuildDownloadsTheTapsOfTheShapeFromTheUnitsSpectrum)
{
    struct Case {
        const char* name;
        int16_t configuration;
        std::initializer_list<int> slotBases;
    };
    for (const Case& c : {Case{"mono", 0, {0x0000}}, Case{"stereo linked", 1, {0x0000, 0x1000}}}) {
        SCOPED_TRACE(c.name);
        useSifSetup(c.configuration);
        unit().setSpectrumFrames(sim::Bytes(1024, 0),
                                 frameOf([](int p) { return p >= 100 && p <= 149 ? uint8_t{200} : uint8_t{100}; }));
        std::atomic<int> packetsWhileDisabled{0};
        std::atomic<int> packetsWhileEnabled{0};
        openSif(1, [&](CtlSIF& w) {
            serveCountdown();
            unit().setLiveDataReplies(true);
            ticks(2);
            finishPoll();
            unit().clearLog();
            unit().setResponder([&](const sim::CommandPacket&) -> std::optional<sim::Bytes> {
                const bool disabled = !w.Command2->isEnabled() && !w.Command5->isEnabled() &&
                                      !w.Command7->isEnabled() && !w.Command1->isEnabled() && !w.Command6->isEnabled();
                ++(disabled ? packetsWhileDisabled : packetsWhileEnabled);
                return std::nullopt;
            });
            ui::press(*w.Command2);
            unit().setResponder({});
            for (QPushButton* b : {w.Command2, w.Command5, w.Command7, w.Command1, w.Command6})
                EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        });
        ASSERT_TRUE(script.messageBoxes().empty());
        EXPECT_EQ(sends(), coefficientDownload(c.slotBases));
        EXPECT_EQ(packetsWhileDisabled.load(), static_cast<int>(4 * c.slotBases.size()));
        EXPECT_EQ(packetsWhileEnabled.load(), 0);

        const auto expectedShape = [](int p) { return p >= 100 && p <= 149 ? -20.0 : 0.0; };
        for (int p = 0; p < 460; ++p)
            ASSERT_NEAR(S.SifShape(1, p), expectedShape(p), 1e-4) << p;
        const std::vector<int32_t> stored = unit().storedTaps(1);
        EXPECT_LE(largestTapDifference(stored, designedTaps(expectedShape, 6)), 1);
        if (c.slotBases.size() == 2) {
            EXPECT_EQ(unit().storedTaps(2), stored);
        }
        EXPECT_EQ(Synthesis.StageBuilt(1), 0);
        unit().clearLog();
    }
}

// A stage just made a spectral inverse filter and built at once: its bit
// stays low in the first command 74 until the taps are in, and the second
// command 74 raises it.
TEST_F(SifWindowSimTest, SecondStageFlagsRaiseTheInverseBitAfterTheTaps)
{
    useSetup(0, 0, {FilterType::Lowpass});
    settleUnit();
    QComboBox& combo = *mainWindow().FilterCombo(1);
    combo.setCurrentIndex(typeCode(FilterType::SpectralInverse));
    mainWindow().FilterCombo_Click(1);
    ASSERT_EQ(Panel.SettingsSendCountdown, 5);

    openSif(1, [&](CtlSIF& w) { ui::press(*w.Command2); });
    ASSERT_TRUE(script.messageBoxes().empty());
    const std::vector<SentPacket> all = sends();
    std::vector<size_t> flags, firstData, stores;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].data && all[i].number == 74)
            flags.push_back(i);
        if (!all[i].data && all[i].number == 90)
            stores.push_back(i);
        if (all[i].data && firstData.empty())
            firstData.push_back(i);
    }
    ASSERT_EQ(flags.size(), 2u);
    ASSERT_EQ(stores.size(), 4u);
    ASSERT_FALSE(firstData.empty());
    EXPECT_EQ(all[flags[0]].value & 0x8000, 0);
    EXPECT_EQ(all[flags[1]].value & 0x8000, 0x8000);
    EXPECT_LT(flags[0], firstData[0]);
    EXPECT_GT(flags[1], stores.back());
}

// A failing computation (no slot length) sends nothing to the unit.
TEST_F(SifWindowSimTest, BuildErrorSendsNothing)
{
    useSifSetup();
    openSif(1, [&](CtlSIF& w) {
        serveCountdown();
        unit().clearLog();
        Device.SlotLength(1) = 0;
        script.answer(ui::MessageAnswer::Ok);
        ui::press(*w.Command2);
        EXPECT_TRUE(w.Command2->isEnabled());
    });
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].text, QStringLiteral("SIF Calculation Error"));
    EXPECT_TRUE(unit().traffic().empty());
    EXPECT_EQ(S.SifShape(1, 0), -24.0f);
}

// Recall through the memory chooser: a chosen memory brings its shape, gain
// and limits back and downloads the taps of that shape; a cancelled recall
// changes nothing and sends nothing.
TEST_F(SifWindowSimTest, RecallDownloadsTheMemoryAndACancelledOneNothing)
{
    WorkFolder folder;
    ASSERT_TRUE(folder.entered());
    useSifSetup();
    const auto storedShape = [](int p) { return -0.05 * (p % 200); };
    for (int p = 0; p <= 512; ++p)
        S.SifShape(1, p) = static_cast<float>(storedShape(p));
    S.SifGain(1) = 12;
    Panel.CurrentStage = 1;
    CtlSIF& w = ui::Windows::get<CtlSIF>();
    ui::setModalRunner([](ui::Form& form) { ui::press(*static_cast<MemSelect&>(form).Command1[0]); });
    ui::press(*w.Command5);
    // What the window's load changed in the analyzer goes out first.
    UpdateProcessor(0);
    unit().clearLog();

    for (int p = 0; p <= 512; ++p)
        S.SifShape(1, p) = -3.0f;
    S.SifGain(1) = 2;
    ui::setModalRunner([](ui::Form& form) { ui::press(*static_cast<MemSelect&>(form).Command2); });
    ui::press(*w.Command7);
    EXPECT_EQ(CurveMemoryResult, -1);
    EXPECT_TRUE(unit().traffic().empty());
    EXPECT_EQ(S.SifShape(1, 10), -3.0f);
    EXPECT_EQ(S.SifGain(1), 2);
    EXPECT_EQ(Synthesis.StageBuilt(1), 0);

    ui::setModalRunner([](ui::Form& form) { ui::press(*static_cast<MemSelect&>(form).Command1[0]); });
    ui::press(*w.Command7);
    ASSERT_EQ(CurveMemoryResult, 0);
    ASSERT_TRUE(script.messageBoxes().empty());
    EXPECT_EQ(S.SifGain(1), 12);
    EXPECT_EQ(w.FilterGain->text(), QStringLiteral(" 12"));
    EXPECT_EQ(sends(), coefficientDownload({0x0000}));
    EXPECT_LE(largestTapDifference(unit().storedTaps(1), designedTaps(storedShape, 12)), 1);
    ui::Windows::unload(CtlSIF::kFormName);
}

} // namespace
