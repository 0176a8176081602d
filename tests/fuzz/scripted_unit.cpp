#include "scripted_unit.h"

#include "fuzz_checks.h"
#include "link/device_commands.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_indicators.h"
#include "link/main_window_link.h"
#include "link/polls.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/form.h"

#include "velqlib32.h"

#include <QApplication>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>

namespace scriptedunit {
namespace {

// Each look at the clock moves it on by half a second: a wait of 2.45 s for a
// silent unit ends after five looks.
constexpr int32_t kHundredthsPerLook = 50;

struct State {
    std::span<const uint8_t> script;
    size_t next = 0;               // where the next answer starts in the script
    std::deque<uint8_t> arriving;  // released, not yet in the receive queue
    std::deque<uint8_t> received;  // the receive queue
    size_t perLook = 0;            // bytes arriving per look; 0: all at once
    uint16_t errorWord = 0;        // reported by the next look
    int32_t clock = 0;             // hundredths, as the library's clock reads
    size_t written = 0;
    bool open = true;              // until the panel closes the port
};

State state;

void arrive(size_t count)
{
    const size_t n = std::min(count, state.arriving.size());
    state.received.insert(state.received.end(), state.arriving.begin(), state.arriving.begin() + static_cast<long>(n));
    state.arriving.erase(state.arriving.begin(), state.arriving.begin() + static_cast<long>(n));
}

void releaseAnswer()
{
    const std::span<const uint8_t> script = state.script;
    if (state.next + 3 > script.size()) {
        state.next = script.size();
        return;
    }
    const uint8_t control = script[state.next];
    const size_t length = (script[state.next + 1] | script[state.next + 2] << 8) & 0x7FF;
    const size_t from = state.next + 3;
    const size_t to = std::min(from + length, script.size());
    state.next = to;

    constexpr uint16_t kErrorWords[] = {0, COMM_FRAMING, COMM_OVERRUN, COMM_CARRIER_LOST};
    constexpr size_t kPaces[] = {0, 1, 7, 64};
    state.errorWord = static_cast<uint16_t>(state.errorWord | kErrorWords[control & 3]);
    state.perLook = kPaces[(control >> 2) & 3];
    state.arriving.insert(state.arriving.end(), script.begin() + static_cast<long>(from),
                          script.begin() + static_cast<long>(to));
    if (state.perLook == 0)
        arrive(state.arriving.size());
}

// Like the library's port: once closed, the id reaches nothing.
bool ours(int16_t id)
{
    return state.open && id == kPortId;
}

int16_t openPort(const char*, int16_t, int16_t)
{
    return kPortId;
}

int16_t writePort(int16_t id, const uint8_t*, int16_t count)
{
    if (!ours(id) || count < 0)
        return VELQ_FAILED;
    ++state.written;
    releaseAnswer();
    return count;
}

int16_t closePort(int16_t id)
{
    if (!ours(id))
        return VELQ_FAILED;
    state.open = false;
    return 0;
}

int16_t flushPort(int16_t id, int16_t queue)
{
    if (!ours(id) || queue < 0 || queue > 1)
        return VELQ_BAD_ID_OR_QUERY;
    // The receive queue empties; what is still on the line arrives later.
    if (queue == 1)
        state.received.clear();
    return 0;
}

int16_t lookAtPort(int16_t id, COMSTAT16* status)
{
    if (!ours(id) || status == nullptr)
        return VELQ_BAD_ID_OR_QUERY;
    arrive(state.perLook == 0 ? state.arriving.size() : state.perLook);
    status->Status = 0;
    status->ReceiveCount = static_cast<uint16_t>(std::min<size_t>(state.received.size(), 0xFFFF));
    status->TransmitCount = 0;
    return static_cast<int16_t>(std::exchange(state.errorWord, uint16_t{0}));
}

int16_t setPortState(const DCB16* dcb)
{
    return dcb != nullptr && ours(dcb->Id) ? int16_t{0} : int16_t{VELQ_FAILED};
}

// A reading moves the clock on by a look; a pause by its length, and lets
// the rest of an answer arrive.
int32_t virtualClock(int16_t n)
{
    if (n > 0) {
        state.clock += n;
        arrive(state.arriving.size());
    } else {
        state.clock += kHundredthsPerLook;
    }
    state.clock %= velq::kHundredthsPerDay;
    return state.clock;
}

void start(std::span<const uint8_t> script, bool answerAtOnce)
{
    state = State{};
    state.script = script;
    // Close to midnight, so that long runs cross the day boundary too.
    state.clock = velq::kHundredthsPerDay - 3000;

    velq::Functions f;
    f.OpenComm = openPort;
    f.ReadComm = ::ReadComm;
    f.WriteComm = writePort;
    f.CloseComm = closePort;
    f.FlushComm = flushPort;
    f.GetCommError = lookAtPort;
    f.SetCommState16 = setPortState;
    f.WaitHundredths = virtualClock;
    // The library's own code for the rest, linked in.
    f.MinMax = ::MinMax;
    f.CalculateIFFT = ::CalculateIFFT;
    f.GrabSpectrum = ::GrabSpectrum;
    f.GrabCoefs = ::GrabCoefs;
    f.DrawSpectrum = ::DrawSpectrum;
    f.DrawCoefs = ::DrawCoefs;
    f.VelqRegisterSurface = ::VelqRegisterSurface;
    f.VelqReleaseSurface = ::VelqReleaseSurface;
    velq::installLibraryForTests(f);

    if (answerAtOnce)
        releaseAnswer();
}

} // namespace

void startWithLinkUp(std::span<const uint8_t> script, int16_t pendingReplyLength)
{
    resetToProgramStart();
    InitSettings();
    resetStageComputation();
    Unit = UnitStatusState{};
    LiveData = LiveDataBuffers{};
    SifLabels = SifLabelState{};
    LinkIndicators = LinkIndicatorState{};
    stopFollowingSampleRate();
    Link.PortId = kPortId;
    Link.PortOpen = -1;
    if (pendingReplyLength > 0) {
        Link.PollReplyPending = 20;
        Link.PollReplyLength = pendingReplyLength;
    }
    start(script, pendingReplyLength > 0);
}

namespace {

// The main window's part in a sample-rate change: the DSP setup talks to the
// unit at once. A window needs the application object, made once.
class SampleRateFollower : public ui::Form, public MainWindowLink {
public:
    SampleRateFollower() : ui::Form(kMainWindowName) {}
    void linkIndicatorsChanged() override {}
    void unitSampleRateModeChanged() override
    {
        int16_t command = CmdSetStageFlags;
        int32_t value = 0;
        int16_t timeout = kUpdateCommandTimeout;
        TransmitVELQCommand(command, value, timeout);
    }
    int32_t pollIntervalMilliseconds() const override { return kDefaultPollIntervalMilliseconds; }
};

void ensureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

} // namespace

void pollUntilDone(int mostCalls, const std::function<void()>& poll)
{
    for (int call = 0; call < mostCalls && Link.PortOpen == -1; ++call) {
        if (Link.PollReplyPending == 0 && scriptDone())
            return;
        poll();
    }
}

void startedAtElevenKilohertz()
{
    Link.LinkInitialised = -1;
    Settings.BandwidthIndex = 4;
    ensureApplication();
    ui::Windows::registerWindow(kMainWindowName, [] { return new SampleRateFollower; });
    ui::Windows::load(kMainWindowName);
}

void stopFollowingSampleRate()
{
    if (ui::Windows::isRegistered(kMainWindowName)) {
        ui::Windows::unregisterWindow(kMainWindowName);
        delete ui::Windows::find(kMainWindowName);
    }
}

void requireLinkStateInRange()
{
    using fuzzchecks::require;
    require(Link.PollReplyPending >= 0 && Link.PollMissCount >= 0, "the poll counts never go below 0");
    const int16_t length = Link.PollReplyLength;
    require(length == 0 || length == 8 || length == 46 || length == 815 || length == 1070,
            "an outstanding reply has the length of one of the polls");
    for (int k = 1; k <= 6; ++k)
        require(Unit.MeterLevels(k) >= 0, "meter levels are 0..32767");
    for (int i = 1; i <= 10; ++i) {
        require(Unit.LevelArray(i) >= 0 && Unit.LevelArray(i) <= 0xFFFF, "slot levels are 0..65535");
        require(Unit.SlotOverloadBits(i) >= 0 && Unit.SlotOverloadBits(i) <= 15, "overload bits are a nibble");
    }
    require(Unit.UnitStatusWord >= 0 && Unit.UnitStatusWord <= 0xFFFF && Unit.OverloadStatus >= 0 &&
                Unit.OverloadStatus <= 0xFFFF,
            "the status and overload words are 16-bit");
    require(Unit.UnitFlag200 == ((Unit.UnitStatusWord & 0x200) != 0 ? -1 : 0),
            "the status flag follows the status word");
    static const QRegularExpression version(QStringLiteral("^(Unknown|[0-9]\\.[0-9][0-9])$"));
    require(version.match(Unit.FirmwareVersion).hasMatch() && version.match(Unit.BootRomVersion).hasMatch(),
            "versions are d.dd or Unknown");
    for (int32_t c : LiveData.CoefBuffer)
        require(c >= -8388608 && c <= 8388607, "coefficients are 24-bit");
    require(LiveData.CoefBuffer[8192] == LiveData.CoefBuffer[8191], "the element past the last repeats it");
}

bool scriptDone()
{
    return state.next >= state.script.size();
}

size_t packetsWritten()
{
    return state.written;
}

} // namespace scriptedunit

// The port's read, in place of the library's: the library's grabs linked into
// the program call it as well.
int16_t ReadComm(int16_t id, uint8_t* buffer, int16_t count)
{
    using scriptedunit::state;
    if (!scriptedunit::ours(id) || count < 0 || (buffer == nullptr && count > 0))
        return VELQ_FAILED;
    const size_t n = std::min(static_cast<size_t>(count), state.received.size());
    std::copy_n(state.received.begin(), n, buffer);
    state.received.erase(state.received.begin(), state.received.begin() + static_cast<long>(n));
    return static_cast<int16_t>(n);
}
