#include "link/polls.h"

#include "core/numbers.h"
#include "link/device_commands.h"
#include "link/exchange.h"
#include "core/library.h"
#include "link/link_messages.h"
#include "link/main_window_link.h"
#include "link/packets.h"
#include "link/sif_window.h"
#include "core/program_info.h"
#include "link/unit_status.h"
#include "settings/panel_state.h"
#include "settings/scales.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "link/link_busy.h"
#include "ui/error_trap.h"

namespace polling {

int16_t callsToWait(double k, int32_t intervalMs)
{
    return core::toInt16(k / static_cast<double>(intervalMs));
}

int16_t nextCoefBlock(int16_t block, int16_t lastTap)
{
    const auto next = static_cast<int16_t>((block + 1) & 0x1F);
    return next * 256 > lastTap ? int16_t{0} : next;
}

int16_t nextSpectrumTrace(int16_t current, int16_t traceSelect)
{
    const auto next = static_cast<int16_t>(current + 1);
    if (traceSelect == 1)
        return 0;
    if (traceSelect == 0)
        return 1;
    return static_cast<int16_t>(next & 1);
}

} // namespace polling

namespace {

// Reply lengths, and the k of each: the calls waited are k / interval.
constexpr int16_t kEqualizerLevelLength = 8;
constexpr auto kStatusBlockLength = static_cast<int16_t>(protocol::kStatusBlockLength);
constexpr auto kHeadLength = static_cast<int16_t>(protocol::kStatusHeadLength);
constexpr int16_t kCoefficientReplyLength = 815;
constexpr int16_t kSpectrumReplyLength = 1070;
constexpr double kShortReply = 1000;
constexpr double kLongReply = 10000;

int32_t timerInterval()
{
    const MainWindowLink* main = mainWindowForLink();
    return main != nullptr ? main->pollIntervalMilliseconds() : kDefaultPollIntervalMilliseconds;
}

bool linkOpen()
{
    return Link.PortOpen == -1;
}

void connectionLost(ui::ErrorTrap& trap)
{
    exchange::giveUpLink(trap, [] { return linkmessages::connectionLost(program::title()); });
}

// Puts the request on the line; no acknowledge is awaited, the reply is the data.
void sendRequest(uint8_t command, uint16_t value, double k, int16_t replyLength)
{
    const protocol::CommandPacket packet = protocol::buildCommandPacket(command, value);
    velq::lib().WriteComm(Link.PortId, packet.data(), protocol::kCommandPacketLength);
    Link.PollReplyPending = polling::callsToWait(k, timerInterval());
    Link.PollReplyLength = replyLength;
}

void forgetReply()
{
    Link.PollReplyPending = 0;
    Link.PollReplyLength = 0;
    Link.PollMissCount = 0;
}

// Looks at the outstanding reply: true when `replyLength` bytes are queued and
// the port flagged nothing, so the caller reads it. Otherwise counts the call
// against the reply, or the reply as missed, and gives the link up after an
// error word that says the line is gone or too many misses in a row.
bool replyComplete(ui::ErrorTrap& trap, int16_t replyLength)
{
    const int16_t errors = velq::lib().GetCommError(Link.PortId, &Link.CommStatus);
    if (Link.CommStatus.ReceiveCount >= replyLength && errors == 0)
        return true;
    const double missLimit = kLongReply / static_cast<double>(timerInterval());
    if (errors != 0) {
        exchange::clearQueues();
        Link.PollReplyPending = 0;
        Link.PollReplyLength = 0;
        ++Link.PollMissCount;
        if (Link.PollMissCount > missLimit || (errors & COMM_CARRIER_LOST) != 0)
            connectionLost(trap);
        return false;
    }
    --Link.PollReplyPending;
    if (Link.PollReplyPending == 0) {
        Link.PollReplyLength = 0;
        exchange::clearQueues();
        ++Link.PollMissCount;
        if (Link.PollMissCount > missLimit) {
            connectionLost(trap);
            Link.PollMissCount = 0;
        }
    }
    return false;
}

// One member of the family. `request` runs before a send and gives the
// command and value; `decode` gets the head bytes of a complete reply (tag
// still to be tested) and reads the rest of it from the port where it needs to.
struct Member {
    const char* procedure;
    int16_t replyLength;
    int16_t headLength;
    double k;
};

template <class Request, class Decode>
void poll(const Member& member, Request&& request, Decode&& decode)
{
    if (!linkOpen())
        return;
    // A box of a lost connection runs a nested event loop: no tick may start
    // another exchange meanwhile.
    LinkBusy busy;
    ui::ErrorTrap trap(QString::fromLatin1(member.procedure));
    if (Link.PollReplyPending == 0) {
        trap.run([&] {
            const auto [command, value] = request();
            sendRequest(command, value, member.k, member.replyLength);
        });
        return;
    }
    bool complete = false;
    trap.run([&] { complete = replyComplete(trap, member.replyLength); });
    if (!complete)
        return;
    trap.run([&] { decode(exchange::readReply(member.headLength)); });
    // Whatever the decoding left queued (the final byte at least) goes.
    trap.run([] {
        exchange::clearQueues();
        forgetReply();
    });
}

struct Request {
    uint8_t command;
    uint16_t value;
};

void showSifOverload()
{
    const bool overloaded = Unit.OverloadStatus / 0x8000 == 1;
    SifLabels.YellowTraceOVLDisplayCaption = overloaded ? QStringLiteral("OVL") : QStringLiteral("Gain");
    SifLabels.YellowMarkerLabelColor = overloaded ? QColor(255, 0, 0) : QColor(255, 255, 0);
    SifLabels.BlueMarkerLabelColor = overloaded ? QColor(255, 0, 0) : QColor(0, 255, 255);
    if (SifSpectrumWindow* window = loadedSifWindow())
        window->sifLabelsChanged();
}

// Each of the window's 512 points shows the louder of two neighbouring level
// bytes of the frame (positions 46 + 2i and 47 + 2i of the reply), beside the
// filter shape as it stands now.
void takeSifCurves(const QByteArray& reply)
{
    for (int i = 0; i <= 511; ++i) {
        const auto a = static_cast<uint8_t>(reply.at(45 + 2 * i));
        const auto b = static_cast<uint8_t>(reply.at(46 + 2 * i));
        const int16_t level = a > b ? a : b;
        Settings.SIFSpectrumY(i) = LevelToGraphY(level);
        Settings.SIFShapeTraceY(i) = Settings.SIFShapeY(i);
    }
    Settings.SIFSpectrumY(0) = Settings.SIFSpectrumY(1);
    Settings.SIFShapeTraceY(0) = Settings.SIFShapeTraceY(1);
}

} // namespace

void RequestBargraphData()
{
    poll({"RequestBargraphData", kStatusBlockLength, kHeadLength, kShortReply},
         [] { return Request{CmdReadStatus, 0}; },
         [](const exchange::Reply& head) {
             if (head.bytes.startsWith("!MG"))
                 DecodeStatusHead(head.data());
         });
}

void RequestEQData()
{
    poll({"RequestEQData", kEqualizerLevelLength, 7, kShortReply},
         [] { return Request{CmdReadEqualizerLevels, 0}; },
         [](const exchange::Reply& head) {
             if (!head.bytes.startsWith("!EG"))
                 return;
             const auto byte = [&](int position) { return static_cast<int32_t>(static_cast<uint8_t>(head.bytes.at(position - 1))); };
             Unit.LevelArray(9) = byte(4) + 256 * byte(5);
             Unit.LevelArray(10) = byte(6) + 256 * byte(7);
         });
}

void RequestCoefData(int16_t& stage, int16_t& block)
{
    poll({"RequestCoefData", kCoefficientReplyLength, kHeadLength, kLongReply},
         [&] {
             block = polling::nextCoefBlock(block, Device.StageFilterLength(stage));
             // The unit counts the slots from 0.
             const int slotIndex = coefficientSlot(stage, Settings.ChannelConfiguration) - 1;
             return Request{CmdReadCoefBlock, static_cast<uint16_t>(slotIndex * 4096 + block)};
         },
         [](const exchange::Reply& head) {
             if (!head.bytes.startsWith("!CV"))
                 return;
             DecodeStatusHead(head.data());
             // Straight from the receive queue: the block byte and 768 sample bytes.
             velq::lib().GrabCoefs(Link.PortId, LiveData.CoefBuffer.data());
         });
}

void RequestSpectrumData()
{
    poll({"RequestSpectrumData", kSpectrumReplyLength, kHeadLength, kLongReply},
         [] {
             Link.NextSpectrumTrace = polling::nextSpectrumTrace(Link.NextSpectrumTrace, Settings.TraceSelect);
             return Request{static_cast<uint8_t>(CmdReadYellowSpectrum + Link.NextSpectrumTrace), 0};
         },
         [](const exchange::Reply& head) {
             // The trace that arrives decides the buffer, not the one asked for.
             int16_t which = 0;
             if (head.bytes.startsWith("!SB"))
                 which = 1;
             else if (!head.bytes.startsWith("!SY"))
                 return;
             DecodeStatusHead(head.data());
             velq::lib().GrabSpectrum(Link.PortId, which, LiveData.SpectrumBufferA.data(),
                                      LiveData.SpectrumBufferB.data());
         });
}

void RequestSIFData()
{
    if (!linkOpen())
        return;
    LinkBusy busy;
    ui::ErrorTrap trap(QStringLiteral("RequestSIFData"));
    if (Link.PollReplyPending == 0) {
        trap.run([] { sendRequest(CmdReadYellowSpectrum, 0, kLongReply, kSpectrumReplyLength); });
        return;
    }
    bool complete = false;
    trap.run([&] { complete = replyComplete(trap, kSpectrumReplyLength); });
    if (!complete)
        return;
    exchange::Reply reply;
    trap.run([&] { reply = exchange::readReply(kSpectrumReplyLength); });
    // Purged and forgotten before the tag is looked at, so that a DSP setup
    // the status head sets off finds no reply outstanding.
    trap.run([] {
        exchange::clearQueues();
        forgetReply();
    });
    if (!reply.bytes.startsWith("!SB") && !reply.bytes.startsWith("!SY"))
        return;
    trap.run([&] { DecodeStatusHead(reply.data()); });
    trap.run([] { showSifOverload(); });
    if (reply.bytes.at(2) == 'Y')
        trap.run([&] { takeSifCurves(reply.bytes); });
}
