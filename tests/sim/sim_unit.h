// The simulated unit: the far end of a pseudo-terminal that speaks the unit's
// side of the command protocol. Test equipment only.
//
// The panel side opens devicePath() (point a COMn variable at it). A thread on
// the master side collects "?MP" command packets, checks their checksums,
// records them and answers "!OK"; tests can make it silent, make it ask for a
// retry, hang up, or take over the reply to any packet.
#ifndef TESTS_SIM_SIM_UNIT_H
#define TESTS_SIM_SIM_UNIT_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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

    // No answer at all to command packets.
    void setSilent(bool silent);
    // Answer the next `times` packets of this command with "!RT" instead of "!OK".
    void answerRetryFor(uint8_t command, int times);
    // Reply to packets with a bad checksum (default "!RT").
    void setBadChecksumReply(Bytes reply);
    // Take over the reply to a packet: return the bytes to send, or nothing to
    // fall back to the default behaviour.
    void setResponder(std::function<std::optional<Bytes>(const CommandPacket&)> responder);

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
    void consume();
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
    std::vector<CommandPacket> packets_;
    Bytes received_;
    Bytes pending_; // bytes not yet parsed into a packet
};

} // namespace sim

#endif
