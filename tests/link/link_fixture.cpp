/*
 * Prepares each link test around the simulated unit. SetUp saves the library's real functions,
 * installs the fast clock and swaps four library functions for wrappers that count, record or
 * inject before calling the saved ones. The clock's quiet test compares the bytes the unit has
 * settled with the bytes written, so virtual time races only once the unit has caught up. The
 * settings records and the close count share one mutex, while the byte count is atomic because the
 * clock reads it from inside its own lock. The remaining helpers wait in real time, build answers
 * and read the scripted boxes.
 */
#include "link_fixture.h"

#include "fast_clock.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "link/unit_status.h"
#include "panel_state.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::mutex mutex;
std::vector<DCB16> records;
int closes = 0;
std::atomic<size_t> written{0};
// Filled in SetUp after the restore, so each wrapper calls the library and never itself.
velq::Functions real;

// Counted before the bytes go out, so that the clock stops racing before the
// unit can see them; whatever did not go out is taken back.
int16_t countingWriteComm(int16_t id, const uint8_t* buffer, int16_t count)
{
    // Worked example: count 10 and a result of -4 means 4 went out, so 6 are taken back; a result
    // of -1 takes back all 10; a result of 10 takes back nothing. A negative count adds and
    // removes nothing.
    written += static_cast<size_t>(std::max<int16_t>(count, 0));
    const int16_t result = real.WriteComm(id, buffer, count);
    // A failed write reports minus what went out, or -1 when nothing did.
    const int16_t sent = result >= 0 ? result : result == -1 ? int16_t{0} : static_cast<int16_t>(-result);
    written -= static_cast<size_t>(std::max<int16_t>(count, 0) - std::min(sent, count));
    return result;
}

int16_t recordingSetCommState(const DCB16* dcb)
{
    {
        std::lock_guard lock(mutex);
        records.push_back(*dcb);
    }
    return real.SetCommState16(dcb);
}

int16_t countingCloseComm(int16_t id)
{
    {
        std::lock_guard lock(mutex);
        ++closes;
    }
    return real.CloseComm(id);
}

} // namespace

void LinkTest::SetUp()
{
    resetPanelState();

    // The restore must come before the copy, or real would hold wrappers left by an earlier test.
    velq::restoreLibraryForTests();
    real = velq::lib();
    // Reset before install, so the first quiet test compares the unit's settled bytes with zero.
    written = 0;
    // Time races only while the unit has dealt with everything the panel sent.
    fastclock::install(kClockFactor, [this] { return unit.settledBytes() >= written; });
    {
        std::lock_guard lock(mutex);
        records.clear();
        closes = 0;
    }
    velq::libraryForTests().WriteComm = countingWriteComm;
    // Wraps the real GetCommError so that line errors the test injects show up in the panel's
    // error word.
    velq::libraryForTests().GetCommError = sim::errorWordWithLineErrors(real.GetCommError);
    velq::libraryForTests().SetCommState16 = recordingSetCommState;
    velq::libraryForTests().CloseComm = countingCloseComm;

    setenv("COM2", unit.devicePath().c_str(), 1);
    Settings.LocalPortIndex = 2;
    openLink();
}

void LinkTest::openLink()
{
    Link.PortId = velq::lib().OpenComm("COM2", 4096, 4096);
    ASSERT_GE(Link.PortId, 0);
    exchange::clearQueues();
    int16_t dtrOn = -1;
    // SetComPortState with -1 (DTR on) must report -1; the settings record it makes is cleared
    // just below, so each test sees only the records of its own calls.
    ASSERT_EQ(SetComPortState(dtrOn), -1);
    Link.PortOpen = -1;
    std::lock_guard lock(mutex);
    records.clear();
    closes = 0;
}

void LinkTest::startCase()
{
    // Only a case that left the link down reopens it, so consecutive cases share one open port.
    if (Link.PortOpen != -1)
        openLink();
    unit.clearLog();
    fastclock::clearPauses();
    script.clear();
    LinkIndicators = LinkIndicatorState{};
}

void LinkTest::TearDown()
{
    Link.PortOpen = -1; // close the port whatever the test left
    DisconnectVELQ();
    fastclock::uninstall();
    unsetenv("COM2");
}

std::vector<DCB16> LinkTest::settingsRecords()
{
    std::lock_guard lock(mutex);
    return records;
}

int LinkTest::closeCalls()
{
    std::lock_guard lock(mutex);
    return closes;
}

std::vector<sim::Bytes> LinkTest::packetBytes() const
{
    std::vector<sim::Bytes> all;
    for (const sim::CommandPacket& packet : unit.packets())
        all.push_back(packet.bytes);
    return all;
}

bool LinkTest::panelSees(uint16_t count)
{
    // Uses the real GetCommError, not the wrapper, so injected line errors cannot disturb the
    // count; polls every millisecond for at most 5 s of real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    COMSTAT16 status{};
    while (std::chrono::steady_clock::now() < until) {
        real.GetCommError(Link.PortId, &status);
        if (status.ReceiveCount >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool LinkTest::unitReceivedNothing() const
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return unit.received().empty();
}

void LinkTest::pollReplyPartlyIn(const std::string& begins, size_t arrived, int16_t length)
{
    Link.PollReplyPending = 20;
    Link.PollReplyLength = length;
    Link.PollMissCount = 3;
    sim::Bytes early = sim::bytesOf(begins);
    // Pads with 0x55 up to `arrived`: begins "OK" with arrived 5 gives 'O', 'K', 0x55, 0x55, 0x55;
    // an `arrived` shorter than `begins` cuts it.
    early.resize(arrived, 0x55);
    unit.send(early);
    ASSERT_TRUE(panelSees(static_cast<uint16_t>(arrived)));
}

sim::Answer LinkTest::trickle(const std::string& text, int32_t gapHundredths)
{
    sim::Answer answer{sim::bytesOf(text)};
    // At the factor of 20, a gap of 20 hundredths becomes 200000 / 20 = 10000 µs, that is 10 ms of
    // real time.
    answer.gap = std::chrono::duration_cast<std::chrono::milliseconds>(fastclock::realTimeFor(gapHundredths));
    return answer;
}

QString LinkTest::boxTitle(size_t i) const
{
    // at() throws if the script holds fewer boxes than i + 1.
    return script.messageBoxes().at(i).title;
}

QString LinkTest::boxText(size_t i) const
{
    return script.messageBoxes().at(i).text;
}
