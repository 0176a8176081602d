// The simulated unit as the firmware updater meets it: the far end of a
// pseudo-terminal. Test equipment only; sim_boot_loader_main.cpp also runs it
// as a small program of its own.
//
// In application mode it is the unit's running firmware and answers the
// version request (3F 4D 50 82 00 00 7E). In boot mode (DIP switches ON) every
// opening of the port is a power-on: the loader prints its banner and asks
// "Do you wish to download new firmware [y/n]?", takes "y", asks "Are you
// sure ...", takes "y", erases, says "Standing by to receive firmware..." and
// sends a NAK once a tick until a block begins. It takes 132-byte blocks (SOH,
// number, its complement, 128 data bytes, their sum): a good block is ACKed
// and kept, a repeat of the last good one is ACKed and dropped, a bad one is
// NAKed. EOT is ACKed and followed by the checksum line of what it kept.
//
// Delays are counted in ticks: in tests the tick is as short as the updater's
// time base tick. With pacing on, every byte takes its time on the line at the
// speed the updater set, in both directions, as on a serial cable (a pty
// alone passes bytes on at once). Each fault can be scripted: silence or a
// late answer in any phase, replies to a block or to EOT, a byte spoiled on
// the line, a wrong checksum, texts glued together or trickled, a hang-up, a
// receiver that stops taking bytes off the line.
#ifndef TESTS_SIM_SIM_BOOT_LOADER_H
#define TESTS_SIM_SIM_BOOT_LOADER_H

#include "sim_unit.h"

#include <atomic>
#include <chrono>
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

// The line settings the updater side set, as the pty reports them.
struct LineFormat {
    uint32_t baud = 0;
    bool eightDataBits = false;
    bool parity = false;
    bool twoStopBits = false;
};
LineFormat readLineFormat(int fd);

namespace boot {
constexpr uint8_t SOH = 1;
constexpr uint8_t EOT = 4;
constexpr uint8_t ACK = 6;
constexpr uint8_t NAK = 21;
} // namespace boot

class SimBootLoader {
public:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Application, Boot };

    // A scripted reply in place of the usual one, sent `delayTicks` after what
    // it answers; no bytes is silence.
    struct Reply {
        Bytes bytes;
        double delayTicks = 0;
    };

    struct VersionScript {
        std::optional<Bytes> reply = versionReply("100", "331"); // nothing: silence
        double delayTicks = 0;    // after the request
        size_t splitAt = 0;       // > 0: the reply goes in two pieces ...
        double splitGapTicks = 0; // ... the second this much after the first
    };

    struct BootScript {
        // When each text comes, in ticks; nothing: never.
        std::optional<double> firstPrompt = 1.0;  // after the port opens (power-on)
        std::optional<double> secondPrompt = 0.1; // after the first "y"
        std::optional<double> standby = 1.0;      // after the second "y" (erasing)
        std::optional<double> firstNak = 0.5;     // after the standby text
        std::optional<double> checksumLine = 0.5; // after the ACK of EOT
        std::string banner = "\r\nBoot loader 1.00\r\n";
        std::string firstPromptText = "Do you wish to download new firmware [y/n]?";
        std::string secondPromptText = "\r\nAre you sure you wish to download new firmware [y/n]?";
        std::string standbyText = "\r\nErasing flash...\r\nStanding by to receive firmware...";
        // The checksum line for a 16-bit sum; empty: "\r\nChecksum = 0x%04X\r\n".
        std::function<std::string(uint16_t)> checksumText;
        int checksumError = 0;         // added to the sum it reports
        bool byteByByte = false;       // every text goes out one byte per write
        bool nakWithStandby = false;   // the first NAK in the same write as the standby text
        bool nakEveryTick = true;      // standing by, the NAK comes again every tick
        bool staleNak = false;         // a standing-by NAK crosses block 1 on the line
        bool checksumWithAck = false;  // the checksum line in the same write as the ACK of EOT
        std::map<int, std::vector<Reply>> blockReplies; // block (from 1): replies to its first receipts
        std::vector<Reply> eotReplies; // replies to the first EOTs
        std::map<int, int> spoilByte;  // block: data byte spoiled on the line on its first receipt
        int hangUpAfterBlock = 0;      // hangs up when this block has come (0: never)
        // Its receiver jams when this block has come (0: never): it reads the
        // line no more, so the pty's buffer and then the updater's fill, yet
        // it goes on acknowledging a block every twentieth of a tick.
        int deafAfterBlock = 0;
    };

    explicit SimBootLoader(std::chrono::milliseconds tick = std::chrono::seconds(1));
    ~SimBootLoader();
    SimBootLoader(const SimBootLoader&) = delete;
    SimBootLoader& operator=(const SimBootLoader&) = delete;

    const std::string& devicePath() const { return path_; }
    std::chrono::milliseconds tick() const { return tick_; }

    // Set while the port is closed: they take effect at the next opening.
    void setMode(Mode mode);
    void setVersionScript(VersionScript script);
    void setBootScript(BootScript script);
    // Bytes take their time on the line at the speed the updater set.
    void setPacing(bool pacing);
    // Sends the loader's next text (a question, the standby text, a NAK, the
    // checksum line) now, as if its delay had just run out; tests tie it to
    // the updater's own countdown this way.
    void speakNow();

    // Ties the loader's clock to the updater's time base, whose ticks a test
    // counts: the clock stands at the start of the tick until endTick() takes
    // it to the tick's end (what is due by then is said before the tick
    // counts), and tickCounted() starts the next tick. What comes in during a
    // tick is answered as of its start, so a loader that is early or late by
    // some ticks stays so however the machine holds either side back. Bytes
    // meant to go apart within a tick (a text in pieces) still go out a
    // little apart in real time.
    void followTicks();
    void endTick();
    void tickCounted();
    // Bytes the unit sent while nobody held the port: they wait in the line's
    // input for the next opening (call while the port is closed).
    void leaveInput(const Bytes& bytes);
    // Closes the master side for good: the updater side sees a hang-up.
    void hangUp();
    // The unit has done everything that was due by now: it has read what the
    // updater side sent, noticed an opening of the port, and nothing it
    // received, owes or was to say is waiting for its thread. Tests count
    // the updater's time only then, so a starved thread cannot make the unit
    // late; a unit waiting for its own (late) time is caught up.
    bool caughtUp() const;
    // Since the port was last opened: bytes this side wrote to the line and
    // bytes it read from it; and whether its receiver is jammed on purpose.
    uint64_t bytesWrittenSinceOpen() const;
    uint64_t bytesReadSinceOpen() const;
    bool jammed() const;

    // What the updater side did.
    bool portHeld() const;           // it has the port open now
    int opens() const;               // how often it opened the port
    Bytes received() const;          // every byte it sent
    int versionRequests() const;
    LineFormat requestLine() const;  // the line at the last version request
    // Boot mode, since the last power-on:
    LineFormat bootLine() const;     // the line at the first answer
    Bytes answers() const;           // what came before the transfer ("yy")
    Bytes image() const;             // the data of the blocks kept, in order
    int blocksKept() const;
    int blockWrites(int block) const; // how often block n (from 1) came
    int eotWrites() const;
    bool checksumReported() const;
    // From the first byte of block 1 to the end of the first EOT on the line.
    std::optional<Clock::duration> transferTime() const;

private:
    enum class BootState {
        Off,
        PoweringOn,
        FirstQuestion,
        SecondQuestionDue,
        SecondQuestion,
        Erasing,
        StandingBy,
        Receiving,
        Reporting,
        Done,
    };
    struct TimedByte {
        uint8_t byte;
        Clock::time_point at;
    };

    // A copy of what the loader's thread keeps, taken under its lock.
    template <class T>
    T locked(const T& member) const
    {
        std::lock_guard lock(mutex_);
        return member;
    }

    void run();
    // The loader's clock: real time, or the ticks' time once it follows them.
    // Call with the lock held.
    Clock::time_point now() const;
    void opened(Clock::time_point now);
    void closed();
    void closeMaster();
    bool lineIsRaw() const;
    Clock::duration byteTime() const;
    Clock::duration ticks(double count) const;
    void readInput(Clock::time_point now);
    void serveDue(Clock::time_point now);
    std::optional<Clock::time_point> nextEvent() const;
    void flushOutput(Clock::time_point now);
    void send(const Bytes& bytes, Clock::time_point notBefore);
    void sendText(const std::string& text, Clock::time_point at, const Bytes& tail = {});
    void handleByte(uint8_t byte, Clock::time_point at);
    void handleVersionByte(uint8_t byte, Clock::time_point at);
    void handleTransferByte(uint8_t byte, Clock::time_point at);
    void handleBlock(Clock::time_point at);
    void handleEot(Clock::time_point at);
    void fireDeadline(Clock::time_point at);
    Bytes checksumLine() const;

    const std::chrono::milliseconds tick_;
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;

    mutable std::mutex mutex_;
    // Following the ticks: where the tick began on the loader's clock,
    // whether the clock stands at its end, and when the next piece of a text
    // may go out (real time).
    bool followsTicks_ = false;
    Clock::time_point tickStart_{};
    bool tickEnded_ = false;
    static constexpr std::chrono::microseconds kPieceGap{300};
    Clock::time_point nextPieceReal_{};
    int master_ = -1;
    Mode mode_ = Mode::Application;
    bool pacing_ = false;
    VersionScript versionScript_;
    BootScript bootScript_;

    bool held_ = false;
    int opens_ = 0;
    uint64_t writtenSinceOpen_ = 0;
    uint64_t readSinceOpen_ = 0;
    std::deque<TimedByte> incoming_; // read, not yet on the far end of the line
    std::deque<TimedByte> outgoing_; // queued, not yet due or not yet taken by the pty
    Clock::time_point inputFree_{};
    Clock::time_point outputFree_{};
    bool outputBlocked_ = false;
    bool deaf_ = false; // reads the line no more
    Bytes received_;

    Bytes requestWindow_;
    int versionRequests_ = 0;
    LineFormat requestLine_;

    BootState state_ = BootState::Off;
    BootScript session_; // the script of the running power-on
    std::optional<Clock::time_point> deadline_;
    std::optional<Clock::time_point> blockGap_;
    Bytes block_;
    LineFormat bootLine_;
    Bytes answers_;
    Bytes image_;
    std::map<int, int> writes_;
    int eotWrites_ = 0;
    bool checksumReported_ = false;
    std::optional<Clock::time_point> transferStart_;
    std::optional<Clock::time_point> transferEnd_;
};

} // namespace sim

#endif
