/*
 * Plays the unit's side of the command protocol over a pseudo-terminal. Free functions build the
 * wire bytes: command and data packets, and the status, version, coefficient, spectrum and level
 * replies. SimUnit's thread polls the master, appends what it reads to pending_, and consume
 * splits that into command or data packets, logs them and picks answers, all under mutex_. The
 * answers are delivered after the lock is released, optionally paced at the line's speed, and
 * reach the line through outbox_, which reply and drainOutbox empty without ever blocking. The
 * test thread sets scripts and state and reads the logs through the same mutex, and waits on
 * changed_, which each read notifies.
 */
#include "sim_unit.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace sim {

Bytes commandPacket(uint8_t command, uint16_t value)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    // Chosen so that command, low, high and checksum add to zero modulo 256: command 130 with
    // value 0 gives 0 - 130 = 126, and 130 + 126 = 256.
    const auto checksum = static_cast<uint8_t>(0u - command - low - high);
    return {'?', 'M', 'P', command, low, high, checksum};
}

Bytes bytesOf(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

Bytes statusHead(const char* tag, const StatusFields& fields)
{
    // Exactly three characters of tag are taken, so tag must have at least three. The head comes
    // to 3 + 12 meter bytes + 2 + 2 + 8 level bytes + 8 unused + 10 overload bytes = 45.
    Bytes head = bytesOf(std::string(tag, 3));
    const auto word = [&](uint16_t w) {
        head.push_back(static_cast<uint8_t>(w & 0xFF));
        head.push_back(static_cast<uint8_t>(w >> 8));
    };
    for (uint16_t meter : fields.meters)
        word(meter);
    word(fields.statusWord);
    word(fields.overloadWord);
    for (uint16_t level : fields.slotLevels)
        word(level);
    head.insert(head.end(), fields.unused.begin(), fields.unused.end());
    // The unit sends the overload bytes of each pair of slots high slot first.
    for (size_t pair = 0; pair < 5; ++pair) {
        // Pair 0 puts slotOverload[1] (slot 2) on the line before slotOverload[0] (slot 1).
        head.push_back(fields.slotOverload[2 * pair + 1]);
        head.push_back(fields.slotOverload[2 * pair]);
    }
    return head;
}

Bytes statusBlock(const StatusFields& fields)
{
    Bytes block = statusHead("!MG", fields);
    block.push_back(fields.finalByte);
    return block;
}

Bytes versionReply(const std::string& bootRomDigits, const std::string& firmwareDigits)
{
    return bytesOf("!VER" + bootRomDigits + firmwareDigits);
}

Bytes dataPacket(uint8_t number, const std::array<uint8_t, 48>& payload)
{
    Bytes packet{'?', 'L', 'P', number};
    // The checksum covers the packet number and the payload but not the "?LP" header; the final
    // byte brings that sum to zero modulo 256.
    unsigned sum = number;
    for (uint8_t byte : payload) {
        packet.push_back(byte);
        sum += byte;
    }
    packet.push_back(static_cast<uint8_t>(0u - sum));
    return packet;
}

Bytes equalizerLevelReply(uint16_t slot9, uint16_t slot10)
{
    return {'!',
            'E',
            'G',
            static_cast<uint8_t>(slot9 & 0xFF),
            static_cast<uint8_t>(slot9 >> 8),
            static_cast<uint8_t>(slot10 & 0xFF),
            static_cast<uint8_t>(slot10 >> 8),
            0x0D};
}

Bytes coefficientReply(const StatusFields& fields, uint8_t blockByte, const Bytes& samples)
{
    Bytes reply = statusHead("!CV", fields);
    reply.push_back(blockByte);
    Bytes body = samples;
    // Short samples are padded with zeros and long ones cut, so the reply is always 45 + 1 + 768 +
    // 1 = 815 bytes.
    body.resize(768, 0);
    reply.insert(reply.end(), body.begin(), body.end());
    reply.push_back(fields.finalByte);
    return reply;
}

Bytes spectrumReply(const char* tag, const StatusFields& fields, const Bytes& frame)
{
    Bytes reply = statusHead(tag, fields);
    Bytes body = frame;
    // Padded or cut to 1024 bytes, giving 45 + 1024 + 1 = 1070 bytes whatever frame holds.
    body.resize(1024, 0);
    reply.insert(reply.end(), body.begin(), body.end());
    reply.push_back(fields.finalByte);
    return reply;
}

Bytes samplesOf(const std::vector<int32_t>& values)
{
    Bytes bytes;
    for (int32_t value : values) {
        // Only the low 24 bits reach the line, high byte first: -1 becomes FF FF FF and 0x01234567
        // becomes 23 45 67.
        const auto bits = static_cast<uint32_t>(value);
        bytes.push_back(static_cast<uint8_t>(bits >> 16));
        bytes.push_back(static_cast<uint8_t>(bits >> 8));
        bytes.push_back(static_cast<uint8_t>(bits));
    }
    return bytes;
}

int16_t Synthesis::word(size_t offset) const
{
    return static_cast<int16_t>(unsignedWord(offset));
}

uint16_t Synthesis::unsignedWord(size_t offset) const
{
    // block.at throws std::out_of_range when offset + 1 is past the 96 bytes.
    return static_cast<uint16_t>(block.at(offset) | (block.at(offset + 1) << 8));
}

int32_t Synthesis::longWord(size_t offset) const
{
    // The low word comes first: bytes 01 00 02 00 at the offset read as 0x00020001.
    return static_cast<int32_t>(static_cast<uint32_t>(unsignedWord(offset)) |
                                (static_cast<uint32_t>(unsignedWord(offset + 2)) << 16));
}

namespace {

// 8192 taps of 3 bytes each, 24576 bytes per slot, which is 32 blocks of 768.
constexpr size_t kSlotTapBytes = 8192 * 3;

// Unchecked indexing: callers rely on every storedTaps_ entry being resized to kSlotTapBytes.
int32_t sampleAt(const Bytes& bytes, size_t k)
{
    const uint32_t bits = (static_cast<uint32_t>(bytes[3 * k]) << 16) | (static_cast<uint32_t>(bytes[3 * k + 1]) << 8) |
                          bytes[3 * k + 2];
    // Sign-extend the 24-bit value.
    return static_cast<int32_t>(bits << 8) >> 8;
}

} // namespace

// Throws std::runtime_error when no pty can be opened. The master is made non-blocking so read
// returns at once and write reports EAGAIN instead of waiting while the line is full. The thread
// starts last, once path_ and master_ are set.
SimUnit::SimUnit()
{
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    path_ = name;
    // The slave stays closed until the panel side opens it; until then the
    // master reads nothing (poll reports a hang-up, which the loop sleeps over).
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

SimUnit::~SimUnit()
{
    // The thread sees stop_ within one 5 ms poll and returns. master_ is -1 after hangUp or a
    // scripted hang-up, so the descriptor is not closed twice.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    if (master_ >= 0)
        ::close(master_);
}

void SimUnit::setSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void SimUnit::answerRetryFor(uint8_t command, int times)
{
    std::lock_guard lock(mutex_);
    // Counts down in parseCommand, and only once no scripted answer is left for the command.
    retries_[command] = times;
}

void SimUnit::queueAnswers(uint8_t command, std::vector<Answer> answers)
{
    std::lock_guard lock(mutex_);
    auto& queue = scripted_[command];
    // Appends to the command's queue, so several calls accumulate answers in call order.
    queue.insert(queue.end(), answers.begin(), answers.end());
}

void SimUnit::setVersion(const std::string& bootRomDigits, const std::string& firmwareDigits)
{
    std::lock_guard lock(mutex_);
    version_ = versionReply(bootRomDigits, firmwareDigits);
}

void SimUnit::setStatusFields(const StatusFields& fields)
{
    std::lock_guard lock(mutex_);
    status_ = fields;
}

void SimUnit::queueDataAnswers(uint8_t packetNumber, std::vector<Answer> answers)
{
    std::lock_guard lock(mutex_);
    auto& queue = dataScripted_[packetNumber];
    queue.insert(queue.end(), answers.begin(), answers.end());
}

std::vector<int32_t> SimUnit::storedTaps(int slot) const
{
    std::lock_guard lock(mutex_);
    // A slot with nothing stored yields 8192 zeros.
    std::vector<int32_t> taps(8192, 0);
    if (auto it = storedTaps_.find(slot); it != storedTaps_.end())
        for (size_t k = 0; k < taps.size(); ++k)
            taps[k] = sampleAt(it->second, k);
    return taps;
}

void SimUnit::setStoredTaps(int slot, const std::vector<int32_t>& taps)
{
    std::lock_guard lock(mutex_);
    Bytes bytes = samplesOf(taps);
    // More than 8192 taps are cut and fewer are padded with zeros, keeping the full-size invariant
    // sampleAt relies on.
    bytes.resize(kSlotTapBytes, 0);
    storedTaps_[slot] = bytes;
}

std::vector<Synthesis> SimUnit::syntheses() const
{
    std::lock_guard lock(mutex_);
    return syntheses_;
}

void SimUnit::setLiveDataReplies(bool on)
{
    std::lock_guard lock(mutex_);
    liveData_ = on;
}

void SimUnit::setEqualizerLevels(uint16_t slot9, uint16_t slot10)
{
    std::lock_guard lock(mutex_);
    equalizerLevels_[0] = slot9;
    equalizerLevels_[1] = slot10;
}

void SimUnit::setSpectrumFrames(const Bytes& blue, const Bytes& yellow)
{
    std::lock_guard lock(mutex_);
    blueFrame_ = blue;
    yellowFrame_ = yellow;
}

std::vector<DataPacket> SimUnit::dataPackets() const
{
    std::lock_guard lock(mutex_);
    return dataPackets_;
}

std::vector<Received> SimUnit::traffic() const
{
    std::lock_guard lock(mutex_);
    return traffic_;
}

bool SimUnit::waitForTraffic(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // changed_ is notified after each read in run, so the predicate is checked as bytes arrive;
    // false means the timeout passed first.
    return changed_.wait_for(lock, timeout, [&] { return traffic_.size() >= count; });
}

size_t SimUnit::unsentBytes() const
{
    std::lock_guard lock(mutex_);
    return outbox_.size();
}

void SimUnit::setLinePaced(bool paced)
{
    // Atomic, so set without the mutex; run reads it through pacedByteTime on each read.
    linePaced_ = paced;
}

std::chrono::steady_clock::duration SimUnit::pacedByteTime() const
{
    if (!linePaced_)
        return {};
    const uint32_t baud = lineBaud();
    if (baud == 0)
        return {};
    // One start bit, eight data bits and one stop bit. At 9600 baud a byte takes 10 * 1e9 / 9600 =
    // 1041666 ns, about 1.04 ms.
    constexpr int64_t kBitsPerByte = 10;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::nanoseconds(kBitsPerByte * 1'000'000'000 / baud));
}

void SimUnit::setBadChecksumReply(Bytes reply)
{
    std::lock_guard lock(mutex_);
    badChecksumReply_ = std::move(reply);
}

void SimUnit::setResponder(std::function<std::optional<Bytes>(const CommandPacket&)> responder)
{
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

std::vector<CommandPacket> SimUnit::packets() const
{
    std::lock_guard lock(mutex_);
    return packets_;
}

Bytes SimUnit::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void SimUnit::clearLog()
{
    std::lock_guard lock(mutex_);
    packets_.clear();
    received_.clear();
    dataPackets_.clear();
    traffic_.clear();
    syntheses_.clear();
}

bool SimUnit::waitForPackets(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return packets_.size() >= count; });
}

bool SimUnit::waitForBytes(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

void SimUnit::send(const Bytes& bytes)
{
    std::lock_guard lock(mutex_);
    // Goes through the same outbox as scripted answers and never waits for the panel side to read.
    reply(bytes);
}

void SimUnit::hangUp()
{
    // Joining first leaves no thread writing to master_ when it is closed. stop_ stays true, so
    // the unit stays down from then on.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

// Called with the mutex held. Never waits: a pty takes only so much before
// the panel side reads, and a long reply sent before that would otherwise spin
// here with the log locked. What the line does not take at once goes out as
// the panel side reads (drainOutbox, from the unit's thread).
void SimUnit::reply(const Bytes& bytes)
{
    outbox_.insert(outbox_.end(), bytes.begin(), bytes.end());
    drainOutbox();
}

// Called with the mutex held.
void SimUnit::drainOutbox()
{
    while (master_ >= 0 && !outbox_.empty()) {
        const ssize_t n = ::write(master_, outbox_.data(), outbox_.size());
        if (n > 0) {
            // write may take only part of the outbox; only the n bytes taken are removed, keeping
            // the order of what remains.
            outbox_.erase(outbox_.begin(), outbox_.begin() + n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // The line is full: try again when it has room. Anything else (no
            // panel side) loses the bytes, as a line without a listener does.
            if (n < 0 && errno != EAGAIN)
                outbox_.clear();
            return;
        }
    }
}

void SimUnit::run()
{
    while (!stop_) {
        short events = POLLIN;
        {
            std::lock_guard lock(mutex_);
            // POLLOUT is asked for only while bytes wait, otherwise a writable line would wake
            // poll at once on every turn.
            if (!outbox_.empty())
                events |= POLLOUT;
        }
        pollfd p{master_, events, 0};
        // The 5 ms timeout bounds how long a stop request waits to be seen.
        const int r = ::poll(&p, 1, 5);
        if (r > 0 && (p.revents & POLLOUT)) {
            std::lock_guard lock(mutex_);
            drainOutbox();
        }
        if (r <= 0 || !(p.revents & POLLIN)) {
            // No slave open yet (or just closed): the master reports a hang-up at once.
            if (r > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        uint8_t buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        const std::chrono::steady_clock::duration perByte = pacedByteTime();
        if (perByte.count() != 0)
            inboundDone_ = std::max(std::chrono::steady_clock::now(), inboundDone_) + perByte * n;
        // Answers go out after the lock is released: a trickle takes its time,
        // and the test thread may look at the log meanwhile.
        std::vector<Answer> out;
        size_t total = 0;
        {
            std::lock_guard lock(mutex_);
            received_.insert(received_.end(), buffer, buffer + n);
            pending_.insert(pending_.end(), buffer, buffer + n);
            consume(out);
            // total is what will count as settled once these answers are out; settled_ itself is
            // not raised yet, so a test keeps waiting while answers are pending.
            total = settled_ + static_cast<size_t>(n);
            changed_.notify_all();
        }
        // On a paced line the unit hears a packet only once it is through.
        if (perByte.count() != 0 && !out.empty())
            std::this_thread::sleep_until(inboundDone_);
        for (const Answer& answer : out) {
            if (answer.gap.count() != 0)
                settled_ = total;
            deliver(answer, perByte);
        }
        settled_ = total;
    }
}

// Runs on the unit's thread, without the mutex: only this thread writes to or
// closes the master while the thread runs.
void SimUnit::deliver(const Answer& answer, std::chrono::steady_clock::duration perByte)
{
    if (answer.gap.count() == 0 && perByte.count() != 0) {
        // A paced line: each piece goes out when its last byte would be
        // through, counted on from the end of what was sent before.
        constexpr size_t kPiece = 16;
        // Starts after the previous answer is through, so answers sent in quick succession do not
        // overlap on the wire.
        const auto start = std::max(std::chrono::steady_clock::now(), outboundDone_);
        for (size_t from = 0; from < answer.bytes.size(); from += kPiece) {
            const size_t to = std::min(from + kPiece, answer.bytes.size());
            // Each 16-byte piece leaves when its last byte would be through: a 40-byte answer at 1
            // ms a byte goes out at start + 16, + 32 and + 40 ms.
            std::this_thread::sleep_until(start + perByte * static_cast<long>(to));
            std::lock_guard lock(mutex_);
            reply(Bytes(answer.bytes.begin() + static_cast<long>(from), answer.bytes.begin() + static_cast<long>(to)));
        }
        // An empty answer leaves outboundDone_ at start, sending nothing.
        outboundDone_ = start + perByte * static_cast<long>(answer.bytes.size());
    } else if (answer.gap.count() == 0) {
        std::lock_guard lock(mutex_);
        // An empty answer writes nothing, which is how a scripted silence works.
        reply(answer.bytes);
    } else {
        for (uint8_t byte : answer.bytes) {
            // Pauses come before each byte, including the first; trickles ignore line pacing.
            std::this_thread::sleep_for(answer.gap);
            std::lock_guard lock(mutex_);
            reply({byte});
        }
    }
    if (answer.hangUp) {
        // The bytes go out before the line is dropped, as far as the panel
        // side reads them within a while.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Waits at most 2 s for the panel side to read what is queued; whatever is left is dropped
        // with the line.
        while (unsentBytes() > 0 && std::chrono::steady_clock::now() < until) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 5);
            std::lock_guard lock(mutex_);
            drainOutbox();
        }
        std::lock_guard lock(mutex_);
        // Ends run's loop after this delivery; master_ becomes -1 so hangUp and the destructor do
        // not close it again.
        stop_ = true;
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
}

// Called with the mutex held: parses every complete packet in pending_ and
// collects the answers to send.
void SimUnit::consume(std::vector<Answer>& out)
{
    for (;;) {
        // Resynchronise on a packet header; stray bytes are dropped, a header
        // cut short at the end of what has arrived is kept. A data packet is
        // taken whole, so its payload is never read as packets of its own.
        const auto headerFrom = [&](size_t i, uint8_t kind) {
            const uint8_t header[] = {'?', kind, 'P'};
            // Only the bytes that have arrived are compared, so a header cut short at the end
            // matches: with "xx?M" pending, start stops at 2 and "?M" is kept for the next read.
            for (size_t k = 0; k < 3 && i + k < pending_.size(); ++k)
                if (pending_[i + k] != header[k])
                    return false;
            return true;
        };
        size_t start = 0;
        while (start < pending_.size() && !headerFrom(start, 'M') && !headerFrom(start, 'L'))
            ++start;
        // Bytes before the first header, or all of pending_ when none matches, are dropped for
        // good.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start));
        if (pending_.size() < 2)
            return;
        if (pending_[1] == 'L') {
            // A data packet is waited for in full, 53 bytes, so a '?' inside its payload is never
            // taken for a header.
            if (pending_.size() < 53)
                return;
            parseData(out);
        } else {
            if (pending_.size() < 7)
                return;
            parseCommand(out);
        }
    }
}

void SimUnit::parseCommand(std::vector<Answer>& out)
{
    CommandPacket packet;
    packet.bytes.assign(pending_.begin(), pending_.begin() + 7);
    pending_.erase(pending_.begin(), pending_.begin() + 7);
    packet.command = packet.bytes[3];
    packet.value = static_cast<uint16_t>(packet.bytes[4] | (packet.bytes[5] << 8));
    // Valid when command, value bytes and checksum add to zero modulo 256, the rule commandPacket
    // follows.
    packet.checksumOk = static_cast<uint8_t>(packet.bytes[3] + packet.bytes[4] + packet.bytes[5] + packet.bytes[6]) == 0;
    packets_.push_back(packet);
    traffic_.push_back({false, packet, {}});

    // A silent unit still logs the packet, and leaves scripted answers, retries and default side
    // effects untouched.
    if (silent_)
        return;
    // The responder comes before the checksum check, so it also sees and answers packets with bad
    // checksums.
    if (responder_) {
        if (auto custom = responder_(packet)) {
            out.push_back({*custom});
            return;
        }
    }
    if (!packet.checksumOk) {
        out.push_back({badChecksumReply_});
        return;
    }
    if (auto it = scripted_.find(packet.command); it != scripted_.end() && !it->second.empty()) {
        out.push_back(it->second.front());
        it->second.pop_front();
        return;
    }
    if (auto it = retries_.find(packet.command); it != retries_.end() && it->second > 0) {
        --it->second;
        out.push_back({{'!', 'R', 'T'}});
        return;
    }
    // Only this path reaches defaultAnswer, so a tap store or synthesis happens only when no other
    // answer was chosen.
    out.push_back({defaultAnswer(packet)});
}

void SimUnit::parseData(std::vector<Answer>& out)
{
    DataPacket packet;
    packet.bytes.assign(pending_.begin(), pending_.begin() + 53);
    pending_.erase(pending_.begin(), pending_.begin() + 53);
    packet.number = packet.bytes[3];
    unsigned sum = packet.number;
    for (size_t i = 0; i < packet.payload.size(); ++i) {
        packet.payload[i] = packet.bytes[4 + i];
        sum += packet.payload[i];
    }
    // bytes[52] is the checksum; it must bring the number plus payload to zero modulo 256.
    packet.checksumOk = static_cast<uint8_t>(sum + packet.bytes[52]) == 0;
    dataPackets_.push_back(packet);
    traffic_.push_back({true, {}, packet});
    if (packet.checksumOk)
        staged_[packet.number] = packet.payload;

    if (silent_)
        return;
    if (!packet.checksumOk) {
        out.push_back({badChecksumReply_});
        return;
    }
    if (auto it = dataScripted_.find(packet.number); it != dataScripted_.end() && !it->second.empty()) {
        out.push_back(it->second.front());
        it->second.pop_front();
        return;
    }
    out.push_back({{'!', 'O', 'K'}});
}

// Called with the mutex held: what the unit answers to a command nobody
// scripted, and what it does with it.
Bytes SimUnit::defaultAnswer(const CommandPacket& packet)
{
    // The top four bits of the value give slots 1..16: 0x3005 is slot 4 with 5 in the low bits.
    const int slot = (packet.value >> 12) + 1;
    const bool request = packet.command == 91 || packet.command == 159 || packet.command == 160 ||
                         packet.command == 234;
    // With live data off these requests get "!OK" and command 91 does not look at the stored taps.
    if (request && !liveData_)
        return {'!', 'O', 'K'};
    switch (packet.command) {
    case 130:
        return version_;
    case 232:
        return statusBlock(status_);
    case 234:
        return equalizerLevelReply(equalizerLevels_[0], equalizerLevels_[1]);
    case 159:
        return spectrumReply("!SY", status_, yellowFrame_);
    case 160:
        return spectrumReply("!SB", status_, blueFrame_);
    case 91: {
        // Five bits, blocks 0..31, and 32 * 768 = 24576 keeps the copy inside a full-size slot.
        const auto block = static_cast<uint8_t>(packet.value & 0x1F);
        Bytes samples(768, 0);
        if (auto it = storedTaps_.find(slot); it != storedTaps_.end())
            samples.assign(it->second.begin() + block * 768, it->second.begin() + (block + 1) * 768);
        return coefficientReply(status_, block, samples);
    }
    case 90: {
        // Block b is taps 256b..256b+255: the payloads of packets 16b..16b+15.
        const int block = packet.value & 0x0FFF;
        // Creates the slot's entry when absent, sized in full before anything is copied in.
        Bytes& taps = storedTaps_[slot];
        taps.resize(kSlotTapBytes, 0);
        // Block 2 takes packets 32..47, each 48 bytes at offset n * 48, 1536 to 2303. Blocks of 32
        // or more copy nothing but still answer "!OK"; packet numbers never staged leave the
        // slot's earlier bytes in place.
        for (int n = 16 * block; n < 16 * block + 16 && n < 256 && block < 32; ++n) {
            const auto it = staged_.find(static_cast<uint8_t>(n));
            if (it != staged_.end())
                std::copy(it->second.begin(), it->second.end(), taps.begin() + n * 48);
        }
        return {'!', 'O', 'K'};
    }
    case 192: {
        Synthesis synthesis;
        synthesis.slot = slot;
        synthesis.type = static_cast<uint16_t>(packet.value & 0x0FFF);
        // Packets 0 and 1 fill the 96-byte block in two halves; a half whose packet never arrived
        // stays zero.
        for (uint8_t n = 0; n < 2; ++n)
            if (auto it = staged_.find(n); it != staged_.end())
                std::copy(it->second.begin(), it->second.end(), synthesis.block.begin() + n * 48);
        syntheses_.push_back(synthesis);
        return {'!', 'O', 'K'};
    }
    default:
        return {'!', 'O', 'K'};
    }
}

} // namespace sim
