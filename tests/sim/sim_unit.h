// The simulated unit: the far end of a pseudo-terminal that speaks the unit's
// side of the command protocol. Test equipment only.
//
// The panel side opens devicePath() (point a COMn variable at it). A thread on
// the master side collects "?MP" command packets, checks their checksums,
// records them and answers as the unit does: the version reply to command 130,
// the 46-byte status block to command 232, "!OK" to everything else. Tests can
// make it silent, make it ask for a retry, script the answers to one command
// (wrong, short or trickled replies, silence, a hang-up), hang up, or take over
// the reply to any packet.
#ifndef TESTS_SIM_SIM_UNIT_H
#define TESTS_SIM_SIM_UNIT_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

struct CommandPacket {
    uint8_t command = 0;
    uint16_t value = 0;
    bool checksumOk = true;
    Bytes bytes; // the 7 bytes as received
};

// Builds the 7-byte command packet "?MP", command, value low, value high, checksum.
Bytes commandPacket(uint8_t command, uint16_t value);

// The fields of the unit's status head as the unit puts them on the line. Words
// go low byte first; nothing is masked here, so a test can send the bits the
// panel must drop.
struct StatusFields {
    std::array<uint16_t, 6> meters{};       // positions 4-15
    uint16_t statusWord = 0;                // 16-17 (bit 0x200: the unit's status flag)
    uint16_t overloadWord = 0;              // 18-19 (0x4000 blue, 0x8000 yellow trace)
    std::array<uint16_t, 4> slotLevels{};   // 20-27, coefficient slots 1..4
    std::array<uint8_t, 8> unused{};        // 28-35
    std::array<uint8_t, 10> slotOverload{}; // overload byte of slots 1..10 (sent pair-swapped at 36-45)
    uint8_t finalByte = 0x0D;               // 46 (or the byte after the head's payload)
};

// The 45-byte status head with the given 3-character tag ("!MG", "!CV", ...).
Bytes statusHead(const char* tag, const StatusFields& fields);
// The 46-byte reply to command 232: "!MG", the head's fields, the final byte.
Bytes statusBlock(const StatusFields& fields);
// The 10-byte reply to command 130: "!VER", boot ROM digits, firmware digits
// ("102", "331" give "!VER102331").
Bytes versionReply(const std::string& bootRomDigits, const std::string& firmwareDigits);
// The bytes of a text, one per character.
Bytes bytesOf(const std::string& characters);

// One scripted answer to one packet.
struct Answer {
    Bytes bytes;                        // empty: silence
    std::chrono::milliseconds gap{0};   // pause before each byte: a trickle
    bool hangUp = false;                // close the line once the bytes are out
};

class SimUnit {
public:
    SimUnit();
    ~SimUnit();
    SimUnit(const SimUnit&) = delete;
    SimUnit& operator=(const SimUnit&) = delete;

    const std::string& devicePath() const { return path_; }
    // The master side, for tests that inspect the line settings the panel side
    // set (termios ioctls on a pty master act on the slave).
    int masterFd() const { return master_; }
    // The output speed the panel side set on the line (0 when unknown).
    uint32_t lineBaud() const;

    // No answer at all to command packets.
    void setSilent(bool silent);
    // Answer the next `times` packets of this command with "!RT" instead of "!OK".
    void answerRetryFor(uint8_t command, int times);
    // Reply to packets with a bad checksum (default "!RT").
    void setBadChecksumReply(Bytes reply);
    // Take over the reply to a packet: return the bytes to send, or nothing to
    // fall back to the default behaviour.
    void setResponder(std::function<std::optional<Bytes>(const CommandPacket&)> responder);
    // Answers the next packets of this command with these, one per packet, in
    // order (appended to any answers still queued); afterwards the default
    // behaviour returns.
    void queueAnswers(uint8_t command, std::vector<Answer> answers);
    // What the default replies to commands 130 and 232 carry.
    void setVersion(const std::string& bootRomDigits, const std::string& firmwareDigits);
    void setStatusFields(const StatusFields& fields);

    std::vector<CommandPacket> packets() const;
    Bytes received() const; // every byte the panel side sent
    void clearLog();
    bool waitForPackets(size_t count, std::chrono::milliseconds timeout) const;
    bool waitForBytes(size_t count, std::chrono::milliseconds timeout) const;

    // Sends bytes to the panel side.
    void send(const Bytes& bytes);
    // Closes the master side: the panel side sees a hang-up.
    void hangUp();

private:
    void run();
    void consume(std::vector<Answer>& out);
    void deliver(const Answer& answer);
    void reply(const Bytes& bytes);

    std::string path_;
    int master_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool silent_ = false;
    std::map<uint8_t, int> retries_;
    Bytes badChecksumReply_{'!', 'R', 'T'};
    std::function<std::optional<Bytes>(const CommandPacket&)> responder_;
    std::map<uint8_t, std::deque<Answer>> scripted_;
    Bytes version_ = versionReply("100", "331");
    StatusFields status_;
    std::vector<CommandPacket> packets_;
    Bytes received_;
    Bytes pending_; // bytes not yet parsed into a packet
};

} // namespace sim

#endif
