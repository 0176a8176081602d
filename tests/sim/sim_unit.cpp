#include "sim_unit.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace sim {

Bytes commandPacket(uint8_t command, uint16_t value)
{
    const auto low = static_cast<uint8_t>(value & 0xFF);
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto checksum = static_cast<uint8_t>(0u - command - low - high);
    return {'?', 'M', 'P', command, low, high, checksum};
}

Bytes bytesOf(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

Bytes statusHead(const char* tag, const StatusFields& fields)
{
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
    retries_[command] = times;
}

void SimUnit::queueAnswers(uint8_t command, std::vector<Answer> answers)
{
    std::lock_guard lock(mutex_);
    auto& queue = scripted_[command];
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
    reply(bytes);
}

void SimUnit::hangUp()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

// Called with the mutex held.
void SimUnit::reply(const Bytes& bytes)
{
    size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
    }
}

void SimUnit::run()
{
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        const int r = ::poll(&p, 1, 5);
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
        // Answers go out after the lock is released: a trickle takes its time,
        // and the test thread may look at the log meanwhile.
        std::vector<Answer> out;
        size_t total = 0;
        {
            std::lock_guard lock(mutex_);
            received_.insert(received_.end(), buffer, buffer + n);
            pending_.insert(pending_.end(), buffer, buffer + n);
            consume(out);
            total = settled_ + static_cast<size_t>(n);
            changed_.notify_all();
        }
        for (const Answer& answer : out) {
            if (answer.gap.count() != 0)
                settled_ = total;
            deliver(answer);
        }
        settled_ = total;
    }
}

// Runs on the unit's thread, without the mutex: only this thread writes to or
// closes the master while the thread runs.
void SimUnit::deliver(const Answer& answer)
{
    if (answer.gap.count() == 0) {
        std::lock_guard lock(mutex_);
        reply(answer.bytes);
    } else {
        for (uint8_t byte : answer.bytes) {
            std::this_thread::sleep_for(answer.gap);
            std::lock_guard lock(mutex_);
            reply({byte});
        }
    }
    if (answer.hangUp) {
        std::lock_guard lock(mutex_);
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
        // Resynchronise on the packet header; stray bytes are dropped, a header
        // cut short at the end of what has arrived is kept.
        const auto headerFrom = [&](size_t i) {
            static constexpr uint8_t header[] = {'?', 'M', 'P'};
            for (size_t k = 0; k < 3 && i + k < pending_.size(); ++k)
                if (pending_[i + k] != header[k])
                    return false;
            return true;
        };
        size_t start = 0;
        while (start < pending_.size() && !headerFrom(start))
            ++start;
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start));
        if (pending_.size() < 7)
            return;
        CommandPacket packet;
        packet.bytes.assign(pending_.begin(), pending_.begin() + 7);
        pending_.erase(pending_.begin(), pending_.begin() + 7);
        packet.command = packet.bytes[3];
        packet.value = static_cast<uint16_t>(packet.bytes[4] | (packet.bytes[5] << 8));
        packet.checksumOk = static_cast<uint8_t>(packet.bytes[3] + packet.bytes[4] + packet.bytes[5] + packet.bytes[6]) == 0;
        packets_.push_back(packet);

        if (silent_)
            continue;
        if (responder_) {
            if (auto custom = responder_(packet)) {
                out.push_back({*custom});
                continue;
            }
        }
        if (!packet.checksumOk) {
            out.push_back({badChecksumReply_});
            continue;
        }
        if (auto it = scripted_.find(packet.command); it != scripted_.end() && !it->second.empty()) {
            out.push_back(it->second.front());
            it->second.pop_front();
            continue;
        }
        if (auto it = retries_.find(packet.command); it != retries_.end() && it->second > 0) {
            --it->second;
            out.push_back({{'!', 'R', 'T'}});
            continue;
        }
        switch (packet.command) {
        case 130: out.push_back({version_}); break;
        case 232: out.push_back({statusBlock(status_)}); break;
        default: out.push_back({{'!', 'O', 'K'}}); break;
        }
    }
}

} // namespace sim
