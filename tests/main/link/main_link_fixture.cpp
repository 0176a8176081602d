/*
 * Sets up the main window tests against the simulated unit. prepareLinkAndUnit resets the unit,
 * link, indicators and update run, and swaps the library's port write for one that counts calls
 * and bytes. SetUp then registers a window whose load runs only prepareWindow and fetches it
 * through the registry. settle waits until the unit has taken as many bytes as were counted, so
 * commands and sentPackets read a complete log.
 */
#include "main_link_fixture.h"

#include "link/device_shadow.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "link/update_driver.h"
#include "main/level_meters.h"
#include "main/main_state.h"
#include "main/poll_step.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/stage_parameters.h"
#include "link/update_driver.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>

namespace {

// Only the window's own first steps: the tests run start-up's procedures one
// by one.
class PreparedMainWindow : public RavazaControl {
public:
    void Form_Load() override { prepareWindow(); }
};

// Shared by countedWrite and the fixture; prepareLinkAndUnit zeroes them each test.
std::atomic<int> writes{0};
std::atomic<size_t> bytesWritten{0};
decltype(velq::Functions::WriteComm) underlyingWrite = nullptr;

int16_t countedWrite(int16_t id, const uint8_t* buffer, int16_t count)
{
    ++writes;
    // A negative count adds nothing, so bytesWritten never shrinks.
    bytesWritten += static_cast<size_t>(std::max<int16_t>(count, 0));
    return underlyingWrite(id, buffer, count);
}

} // namespace

void MainWindowTest::SetUp()
{
    prepareLinkAndUnit();
    ui::Windows::registerWindow(RavazaControl::kFormName, [] { return new PreparedMainWindow; });
    main = &ui::Windows::get<RavazaControl>();
}

void MainWindowTest::prepareLinkAndUnit()
{
    LinkTest::SetUp();
    // The fixture opened the link the way a connect does; these tests connect
    // themselves.
    DisconnectVELQ();
    script.clear();
    unit.clearLog();
    LinkIndicators = LinkIndicatorState{};
    updateRunStandInForTests() = {};

    unit.setLiveDataReplies(true);
    // Baselines, so the since-start counts leave out what the base fixture's own connect did.
    closesAtStart = closeCalls();
    recordsAtStart = settingsRecords().size();
    writes = 0;
    bytesWritten = 0;
    // Captured before the swap below; otherwise countedWrite would call itself.
    underlyingWrite = velq::lib().WriteComm;
    velq::libraryForTests().WriteComm = countedWrite;

    ui::Windows::resetForTests();
}

void MainWindowTest::TearDown()
{
    ui::Windows::resetForTests();
    // Runs pending deleteLater calls so the windows are gone before the base teardown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    updateRunStandInForTests() = {};
    LinkTest::TearDown();
}

void MainWindowTest::connectToUnit()
{
    InitComPort(*main);
    ASSERT_EQ(Link.PortOpen, -1);
    ASSERT_TRUE(script.messageBoxes().empty()) << boxTitle(0).toStdString();
}

std::vector<int> MainWindowTest::commands()
{
    settle();
    std::vector<int> all;
    for (const sim::CommandPacket& packet : unit.packets())
        all.push_back(packet.command);
    return all;
}

void MainWindowTest::awaitPollReply()
{
    ASSERT_TRUE(panelSees(static_cast<uint16_t>(Link.PollReplyLength)));
}

void MainWindowTest::tick(int times)
{
    for (int i = 0; i < times; ++i)
        main->BargraphTimer_Timer();
}

int MainWindowTest::writeCalls()
{
    return writes;
}

std::vector<sim::Bytes> MainWindowTest::sentPackets()
{
    settle();
    return packetBytes();
}

void MainWindowTest::settle()
{
    // Real time, not the racing clock; on timeout ASSERT_LT fails and returns from settle.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (unit.settledBytes() < bytesWritten) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the unit did not take what was sent";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int MainWindowTest::closesSinceStart() const
{
    return closeCalls() - closesAtStart;
}

std::vector<DCB16> MainWindowTest::recordsSinceStart() const
{
    const std::vector<DCB16> all = settingsRecords();
    return {all.begin() + static_cast<std::ptrdiff_t>(recordsAtStart), all.end()};
}

QColor segmentColour(const MeterBox& box, int segment)
{
    // Segment 1's middle is half a segment height up, segment 2's one and a half.
    const double middle = kBargraphSegmentHeight * (segment - 0.5);
    const QRect pixels = meterBoxPixels(box, 0, middle, kBargraphWidth, middle);
    return box.image().pixelColor(box.width() / 2, pixels.top());
}

int visibleSegments(const MeterBox& box)
{
    // A partly shown segment is not counted: a scale 2.5 segments high gives 2.
    return static_cast<int>(std::floor(box.ScaleHeight / kBargraphSegmentHeight));
}
