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
//
// It also takes "?LP" data packets (filter taps, synthesis parameters), keeps
// the taps stored per slot and the parameter blocks it was told to
// synthesize from, and answers the live-data requests with replies of their
// full length, once told to: "!EG" (234), "!CV" (91, from the stored taps),
// "!SY" (159) and "!SB" (160). What it sends never blocks the caller: bytes the line cannot
// take yet wait until the panel side reads.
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

// A 53-byte data packet "?LP", packet number, 48 payload bytes, checksum.
struct DataPacket {
    uint8_t number = 0;
    std::array<uint8_t, 48> payload{};
    bool checksumOk = true;
    Bytes bytes; // the 53 bytes as received
};
Bytes dataPacket(uint8_t number, const std::array<uint8_t, 48>& payload);

// Every packet the unit received, of either kind, in order.
struct Received {
    bool isData = false;
    CommandPacket command; // when !isData
    DataPacket data;       // when isData
};

// A parameter block the unit was told to synthesize a slot from: the payloads
// of data packets 0 and 1 that came before command 192, and what the command
// named. Words and longs are read low byte first.
struct Synthesis {
    int slot = 0;      // 1..16 (bits 12-15 of the value, plus one)
    uint16_t type = 0; // bits 0-11 of the value
    std::array<uint8_t, 96> block{};
    int16_t word(size_t offset) const;
    uint16_t unsignedWord(size_t offset) const;
    int32_t longWord(size_t offset) const;
};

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
// The 8-byte reply to command 234: "!EG", the level words of slots 9 and 10,
// the final byte.
Bytes equalizerLevelReply(uint16_t slot9, uint16_t slot10);
// The 815-byte reply to command 91: "!CV", the head's fields, the block byte,
// 768 sample bytes (256 samples, high byte first), the final byte.
Bytes coefficientReply(const StatusFields& fields, uint8_t blockByte, const Bytes& samples);
// The 1070-byte reply to command 159 ("!SY") or 160 ("!SB"): the head's
// fields, a 1024-byte frame, the final byte.
Bytes spectrumReply(const char* tag, const StatusFields& fields, const Bytes& frame);
// 24-bit samples, high byte first, from values (the low 24 bits of each).
Bytes samplesOf(const std::vector<int32_t>& values);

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

    // No answer at all to command or data packets.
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

    // Data packets, stored taps and parameter blocks. The unit acknowledges a
    // data packet with "!OK" and keeps its payload by packet number. Command 90
    // (value: slot - 1 in bits 12-15, block b below) stores the taps of
    // packets 16b..16b+15 in the slot; command 91 (slot - 1, block) answers
    // with that block of the slot's stored taps; command 192 records the
    // payloads of packets 0 and 1 as the slot's parameter block. A store or
    // synthesis happens only when the command gets the default "!OK".
    //
    // Answers the next data packets with this number with these, one per
    // packet, in order; afterwards "!OK" returns.
    void queueDataAnswers(uint8_t packetNumber, std::vector<Answer> answers);
    // The 8192 taps stored in a slot (1..16) as sign-extended 24-bit values,
    // zero where nothing was stored.
    std::vector<int32_t> storedTaps(int slot) const;
    void setStoredTaps(int slot, const std::vector<int32_t>& taps);
    std::vector<Synthesis> syntheses() const;
    // Answers the live-data requests 91, 159, 160 and 234 with their data
    // replies; until then they get "!OK" like any other command (tests of the
    // command exchange use them as plain commands).
    void setLiveDataReplies(bool on);
    // What the replies to commands 234 and 159/160 carry.
    void setEqualizerLevels(uint16_t slot9, uint16_t slot10);
    void setSpectrumFrames(const Bytes& blue, const Bytes& yellow);

    std::vector<DataPacket> dataPackets() const;
    std::vector<Received> traffic() const; // command and data packets in order
    bool waitForTraffic(size_t count, std::chrono::milliseconds timeout) const;
    // Bytes waiting to go out because the line took no more (the panel side
    // has not read what is queued there).
    size_t unsentBytes() const;
    // Paces the line as a real one at the speed the panel side set (lineBaud(),
    // 10 bits a byte, both ways at once): a packet counts as arrived only when
    // its bytes would have crossed the wire, and every answer goes out at that
    // rate. Off, the unit answers at once. Scripted trickles keep their own
    // pauses.
    void setLinePaced(bool paced);

    std::vector<CommandPacket> packets() const;
    Bytes received() const; // every byte the panel side sent
    void clearLog();
    bool waitForPackets(size_t count, std::chrono::milliseconds timeout) const;
    bool waitForBytes(size_t count, std::chrono::milliseconds timeout) const;
    // How many bytes the unit has received and dealt with since it started
    // (clearLog does not reset it): parsed, and
    // answered or left unanswered as scripted. A trickled answer counts as
    // dealt with once its first pause begins. Tests that run a fast clock
    // compare it with what the panel wrote, to let time race only while the
    // unit has nothing left to say.
    size_t settledBytes() const { return settled_; }

    // Sends bytes to the panel side.
    void send(const Bytes& bytes);
    // Closes the master side: the panel side sees a hang-up.
    void hangUp();

private:
    void run();
    void consume(std::vector<Answer>& out);
    void deliver(const Answer& answer, std::chrono::steady_clock::duration perByte);
    // The time of a byte on a paced line; zero when unpaced or the speed is unknown.
    std::chrono::steady_clock::duration pacedByteTime() const;
    void reply(const Bytes& bytes);
    void drainOutbox();
    void parseCommand(std::vector<Answer>& out);
    void parseData(std::vector<Answer>& out);
    Bytes defaultAnswer(const CommandPacket& packet);

    std::string path_;
    int master_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> settled_{0};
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
    Bytes outbox_;  // bytes for the panel side that the line has not taken yet
    std::map<uint8_t, std::deque<Answer>> dataScripted_;
    std::vector<DataPacket> dataPackets_;
    std::vector<Received> traffic_;
    std::map<uint8_t, std::array<uint8_t, 48>> staged_; // last payload of each packet number
    std::map<int, Bytes> storedTaps_;                   // per slot, 8192 samples of 3 bytes
    std::vector<Synthesis> syntheses_;
    bool liveData_ = false;
    std::atomic<bool> linePaced_{false};
    // When the bytes read so far, and the bytes sent so far, are through the
    // wire of a paced line (the unit's thread only).
    std::chrono::steady_clock::time_point inboundDone_{};
    std::chrono::steady_clock::time_point outboundDone_{};
    uint16_t equalizerLevels_[2] = {0, 0};
    Bytes blueFrame_ = Bytes(1024, 0);
    Bytes yellowFrame_ = Bytes(1024, 0);
};

} // namespace sim

#endif
