/*
 * Simulates the unit at the far end of a pseudo-terminal, with one worker thread that owns the
 * line. run() polls the master, notices an opening once the other side has made the line raw,
 * reads input into timed queues and serves what has fallen due. Every byte in either queue carries
 * the time its last bit reaches the far end, so with pacing each byte costs ten bit times at the
 * baud the updater set. serveDue works through deadlines, block-gap timeouts and incoming bytes in
 * time order. handleByte hands bytes to the version-request matcher or to the boot state machine,
 * whose replies are queued through send. All state sits under one mutex, which the public
 * accessors take and which the thread drops only around sleeping and ppoll.
 */
#include "sim_boot_loader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace sim {

namespace {

// The exact bytes of a version request; in application mode a sliding window of this length is
// compared against it.
const Bytes kVersionRequest = commandPacket(130, 0);

bool contains(const Bytes& bytes, uint8_t byte)
{
    return std::find(bytes.begin(), bytes.end(), byte) != bytes.end();
}

} // namespace

// The thread is started last, after master_ and path_ are set, because run() reads master_ under
// the lock from its first pass.
SimBootLoader::SimBootLoader(std::chrono::milliseconds tick)
    : tick_(tick)
{
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    path_ = name;
    // The updater side opens the slave itself; until it does, the master
    // reports a hang-up.
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { run(); });
}

// stop_ is atomic, so run() sees it without the lock; the thread is joined before the master is
// closed, so it never polls a closed descriptor.
SimBootLoader::~SimBootLoader()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    closeMaster();
}

void SimBootLoader::setMode(Mode mode)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

void SimBootLoader::setVersionScript(VersionScript script)
{
    std::lock_guard lock(mutex_);
    versionScript_ = std::move(script);
}

void SimBootLoader::setBootScript(BootScript script)
{
    std::lock_guard lock(mutex_);
    bootScript_ = std::move(script);
}

void SimBootLoader::setPacing(bool pacing)
{
    std::lock_guard lock(mutex_);
    pacing_ = pacing;
}

// Acts only while the port is held in boot mode. It sets the deadline to now even when none was
// set, so the next serveDue calls fireDeadline for whatever the current state is.
void SimBootLoader::speakNow()
{
    std::lock_guard lock(mutex_);
    if (held_ && mode_ == Mode::Boot)
        deadline_ = now();
}

void SimBootLoader::followTicks()
{
    std::lock_guard lock(mutex_);
    followsTicks_ = true;
    // The loader's clock restarts from the real present; from here on only tickCounted and endTick
    // move it.
    tickStart_ = Clock::now();
    tickEnded_ = false;
}

void SimBootLoader::endTick()
{
    std::lock_guard lock(mutex_);
    tickEnded_ = true;
}

void SimBootLoader::tickCounted()
{
    std::lock_guard lock(mutex_);
    if (!followsTicks_)
        return;
    // Adds exactly one tick and never reads the real clock, so the loader's time advances only
    // with the ticks a test counts.
    tickStart_ += tick_;
    tickEnded_ = false;
}

// Example with tick_ 10 ms: after followTicks at T, now() is T; after endTick it is T+10 ms; after
// tickCounted it is T+10 ms again until the next endTick gives T+20 ms.
SimBootLoader::Clock::time_point SimBootLoader::now() const
{
    if (!followsTicks_)
        return Clock::now();
    return tickEnded_ ? tickStart_ + tick_ : tickStart_;
}

void SimBootLoader::leaveInput(const Bytes& bytes)
{
    std::lock_guard lock(mutex_);
    // Ignored while someone holds the port; after a hang-up master_ is -1 and the bytes are
    // dropped.
    if (master_ < 0 || held_)
        return;
    // Raw, so the pty neither echoes the bytes back here nor holds them for a
    // line end; the updater side sets its own mode when it opens.
    termios t{};
    if (::tcgetattr(master_, &t) != 0)
        return;
    ::cfmakeraw(&t);
    ::tcsetattr(master_, TCSANOW, &t);
    size_t done = 0;
    // master_ is non-blocking, so a full pty buffer makes write return -1 and ends the loop,
    // leaving the rest unwritten.
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

void SimBootLoader::hangUp()
{
    std::lock_guard lock(mutex_);
    closeMaster();
}

bool SimBootLoader::caughtUp() const
{
    std::lock_guard lock(mutex_);
    // With no master there is nothing left to serve, so a hung-up unit counts as caught up.
    if (master_ < 0)
        return true;
    // A jammed receiver leaves the input unread on purpose.
    int unread = 0;
    if (!deaf_ && ::ioctl(master_, FIONREAD, &unread) == 0 && unread > 0)
        return false;
    if (!held_) {
        // Somebody holds the port with the line made raw, and the thread has
        // not noticed the opening yet.
        pollfd p{master_, 0, 0};
        // A poll error or a hang-up means no opening is pending. A line not yet raw means the
        // updater has not finished opening it, and run() waits for that too.
        return ::poll(&p, 1, 0) < 0 || (p.revents & POLLHUP) != 0 || !lineIsRaw();
    }
    // Anything whose time has come on the loader's clock still needs the thread, including a
    // deadline that speakNow moved to now.
    const Clock::time_point now = this->now();
    const std::optional<Clock::time_point> next = nextEvent();
    if (next && *next <= now)
        return false;
    // Due bytes the pty would not take yet are still owed.
    return outgoing_.empty() || outgoing_.front().at > now;
}

uint64_t SimBootLoader::bytesWrittenSinceOpen() const
{
    return locked(writtenSinceOpen_);
}

uint64_t SimBootLoader::bytesReadSinceOpen() const
{
    return locked(readSinceOpen_);
}

bool SimBootLoader::jammed() const
{
    return locked(deaf_);
}

bool SimBootLoader::portHeld() const
{
    return locked(held_);
}

int SimBootLoader::opens() const
{
    return locked(opens_);
}

Bytes SimBootLoader::received() const
{
    return locked(received_);
}

int SimBootLoader::versionRequests() const
{
    return locked(versionRequests_);
}

LineFormat SimBootLoader::requestLine() const
{
    return locked(requestLine_);
}

LineFormat SimBootLoader::bootLine() const
{
    return locked(bootLine_);
}

Bytes SimBootLoader::answers() const
{
    return locked(answers_);
}

Bytes SimBootLoader::image() const
{
    return locked(image_);
}

int SimBootLoader::blocksKept() const
{
    std::lock_guard lock(mutex_);
    // Each kept block adds exactly 128 bytes to image_, so the division is exact.
    return static_cast<int>(image_.size() / 128);
}

int SimBootLoader::blockWrites(int block) const
{
    std::lock_guard lock(mutex_);
    const auto found = writes_.find(block);
    return found == writes_.end() ? 0 : found->second;
}

int SimBootLoader::eotWrites() const
{
    return locked(eotWrites_);
}

bool SimBootLoader::checksumReported() const
{
    return locked(checksumReported_);
}

std::optional<SimBootLoader::Clock::duration> SimBootLoader::transferTime() const
{
    std::lock_guard lock(mutex_);
    // Both are set only after block 1's SOH and the first EOT have arrived in the current
    // power-on.
    if (!transferStart_ || !transferEnd_)
        return std::nullopt;
    return *transferEnd_ - *transferStart_;
}

// ---- the line ----------------------------------------------------------------

// Called with the mutex held.
void SimBootLoader::closeMaster()
{
    // A second call, for example hangUp after a scripted hang-up, does nothing. closed() resets
    // the session so the thread stops serving it.
    if (master_ < 0)
        return;
    ::close(master_);
    master_ = -1;
    closed();
}

bool SimBootLoader::lineIsRaw() const
{
    // Until the updater side has made the line raw, the pty would echo what
    // is written here back to this side.
    termios t{};
    // Raw here means ICANON and ECHO are both cleared; a failing tcgetattr counts as not raw.
    return ::tcgetattr(master_, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == 0;
}

SimBootLoader::Clock::duration SimBootLoader::byteTime() const
{
    if (!pacing_)
        return Clock::duration::zero();
    // A reported rate of 0 falls back to 9600. Example: at 9600 baud a byte takes 10 / 9600 s,
    // about 1.04 ms; at 115200 baud, about 87 µs.
    uint32_t baud = readLineFormat(master_).baud;
    if (baud == 0)
        baud = 9600;
    // A start bit, eight data bits and a stop bit.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / baud));
}

SimBootLoader::Clock::duration SimBootLoader::ticks(double count) const
{
    // Fractional counts are allowed: with tick_ 1000 ms, ticks(0.05) is 50 ms.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(tick_) * count);
}

void SimBootLoader::opened(Clock::time_point now)
{
    // Every opening resets the per-open counters and queues, and sets both line-free times to now,
    // so pacing starts fresh.
    held_ = true;
    ++opens_;
    writtenSinceOpen_ = readSinceOpen_ = 0;
    incoming_.clear();
    outgoing_.clear();
    outputBlocked_ = false;
    deaf_ = false;
    inputFree_ = outputFree_ = now;
    requestWindow_.clear();
    if (mode_ == Mode::Application)
        return;
    // Boot mode: the operator switches the unit on.
    session_ = bootScript_;
    state_ = BootState::PoweringOn;
    deadline_.reset();
    // With no firstPrompt the deadline stays unset, so the banner comes only if speakNow forces
    // it.
    if (session_.firstPrompt)
        deadline_ = now + ticks(*session_.firstPrompt);
    blockGap_.reset();
    block_.clear();
    bootLine_ = {};
    answers_.clear();
    image_.clear();
    writes_.clear();
    eotWrites_ = 0;
    checksumReported_ = false;
    transferStart_.reset();
    transferEnd_.reset();
}

void SimBootLoader::closed()
{
    // Only what drives the line is reset; image, writes, answers and received bytes stay readable
    // after the updater lets go.
    held_ = false;
    state_ = BootState::Off;
    deadline_.reset();
    blockGap_.reset();
    incoming_.clear();
    outgoing_.clear();
    outputBlocked_ = false;
    deaf_ = false;
}

void SimBootLoader::run()
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // After a hang-up the thread idles here until stop_ is set.
        if (master_ < 0) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lock.lock();
            continue;
        }
        Clock::time_point now = this->now();
        if (held_) {
            // What has come is taken in before what falls due is served: a
            // thread held back must not find a block stopped halfway whose
            // rest is waiting on the line.
            if (!deaf_)
                readInput(now);
            serveDue(now);
            if (master_ < 0)
                continue;
        }
        // Sleep until the next byte, text or answer is due, or input comes.
        auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::milliseconds(5));
        // The wait is at most 5 ms, shortened to the next event; an event that is already due
        // gives zero.
        if (const std::optional<Clock::time_point> next = nextEvent())
            wait = std::clamp(std::chrono::duration_cast<std::chrono::nanoseconds>(*next - now),
                std::chrono::nanoseconds::zero(), wait);
        // A piece held back for its gap: look again when the gap is over.
        if (followsTicks_ && wait == std::chrono::nanoseconds::zero())
            wait = std::chrono::duration_cast<std::chrono::nanoseconds>(kPieceGap);
        // Input is not watched while jammed, so the pty's buffer fills. POLLOUT is watched only
        // after a write met EAGAIN.
        pollfd p{master_, static_cast<short>((deaf_ ? 0 : POLLIN) | (outputBlocked_ ? POLLOUT : 0)), 0};
        // The wait never exceeds 5 ms, so it fits the nanoseconds field with zero seconds.
        const timespec timeout{0, static_cast<long>(wait.count())};
        // The lock is dropped around ppoll so the test thread's setters and accessors can run
        // meanwhile.
        lock.unlock();
        const int ready = ::ppoll(&p, 1, &timeout, nullptr);
        lock.lock();
        // hangUp may have closed the master during the wait.
        if (master_ < 0 || ready < 0)
            continue;
        if (p.revents & POLLHUP) {
            // Nobody holds the port: the master reports that at once, so
            // sleep instead of spinning.
            if (held_)
                closed();
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lock.lock();
            continue;
        }
        now = this->now();
        // The master stops reporting a hang-up once the slave is opened. That counts as an opening
        // only after the updater has made the line raw, so this side never writes into a line that
        // would echo.
        if (!held_) {
            if (!lineIsRaw())
                continue;
            opened(now);
        }
        if (p.revents & POLLOUT)
            outputBlocked_ = false;
        if ((p.revents & POLLIN) && !deaf_)
            readInput(now);
    }
}

void SimBootLoader::readInput(Clock::time_point now)
{
    uint8_t buffer[4096];
    // At most 4096 bytes per call; anything more waits for the next poll.
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0)
        return;
    readSinceOpen_ += static_cast<uint64_t>(n);
    const Clock::duration perByte = byteTime();
    for (ssize_t i = 0; i < n; ++i) {
        received_.push_back(buffer[i]);
        // A byte is here once its last bit has come down the line.
        const Clock::time_point at = std::max(now, inputFree_) + perByte;
        inputFree_ = at;
        incoming_.push_back({buffer[i], at});
    }
}

std::optional<SimBootLoader::Clock::time_point> SimBootLoader::nextEvent() const
{
    std::optional<Clock::time_point> next;
    const auto consider = [&next](std::optional<Clock::time_point> at) {
        if (at && (!next || *at < *next))
            next = at;
    };
    if (!incoming_.empty())
        consider(incoming_.front().at);
    // Blocked output is left out because it waits on POLLOUT, not on time.
    if (!outgoing_.empty() && !outputBlocked_)
        consider(outgoing_.front().at);
    consider(deadline_);
    consider(blockGap_);
    return next;
}

void SimBootLoader::serveDue(Clock::time_point now)
{
    // Everything that is due, in the order of its time on the line.
    for (;;) {
        std::optional<Clock::time_point> byteAt;
        if (!incoming_.empty() && incoming_.front().at <= now)
            byteAt = incoming_.front().at;
        // A deadline or gap goes first only if it is strictly earlier than the due byte. On a tie
        // the byte wins, so a byte arriving at the gap's very instant still completes its block.
        const bool deadlineDue = deadline_ && *deadline_ <= now && (!byteAt || *deadline_ < *byteAt);
        const bool gapDue = blockGap_ && *blockGap_ <= now && (!byteAt || *blockGap_ < *byteAt);
        if (deadlineDue) {
            const Clock::time_point at = *deadline_;
            deadline_.reset();
            fireDeadline(at);
        } else if (gapDue) {
            // A block stopped halfway: what came is dropped and the block asked for again.
            const Clock::time_point at = *blockGap_;
            blockGap_.reset();
            block_.clear();
            send({boot::NAK}, at);
        } else if (byteAt) {
            const TimedByte byte = incoming_.front();
            incoming_.pop_front();
            handleByte(byte.byte, byte.at);
        } else {
            break;
        }
        // A handler may have hung up through hangUpAfterBlock; after that nothing may touch the
        // line.
        if (master_ < 0)
            return;
    }
    // Output is flushed only after every due input and deadline is served, so replies queued in
    // this pass can leave together.
    flushOutput(now);
}

void SimBootLoader::send(const Bytes& bytes, Clock::time_point notBefore)
{
    const Clock::duration perByte = byteTime();
    for (uint8_t byte : bytes) {
        // Each byte starts no earlier than notBefore and no earlier than the previous byte's end.
        // Example at 1 ms per byte, with outputFree_ at T+5 ms and notBefore T: two bytes fall due
        // at T+6 and T+7 ms.
        const Clock::time_point at = std::max(notBefore, outputFree_) + perByte;
        outputFree_ = at;
        outgoing_.push_back({byte, at});
    }
}

void SimBootLoader::sendText(const std::string& text, Clock::time_point at, const Bytes& tail)
{
    Bytes bytes = bytesOf(text);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    if (!session_.byteByByte) {
        send(bytes, at);
        return;
    }
    // One byte per write, a little apart, so the reader meets the text in
    // pieces.
    for (size_t i = 0; i < bytes.size(); ++i)
        send({bytes[i]}, at + std::chrono::microseconds(300 * static_cast<long>(i)));
}

void SimBootLoader::flushOutput(Clock::time_point now)
{
    Bytes due;
    // Due bytes are taken from the front in order, and each pass makes only one write.
    for (const TimedByte& byte : outgoing_) {
        if (byte.at > now)
            break;
        // A clock that follows the ticks makes bytes meant to go apart
        // (a text in pieces) due together: they still go out one time's bytes
        // per write, a little apart.
        if (followsTicks_ && !due.empty() && byte.at != outgoing_.front().at)
            break;
        due.push_back(byte.byte);
    }
    if (due.empty() || outputBlocked_)
        return;
    if (followsTicks_) {
        const Clock::time_point real = Clock::now();
        if (real < nextPieceReal_)
            return;
        nextPieceReal_ = real + kPieceGap;
    }
    const ssize_t n = ::write(master_, due.data(), due.size());
    if (n > 0) {
        writtenSinceOpen_ += static_cast<uint64_t>(n);
        // After a short write the untaken bytes stay at the front for the next pass.
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + n);
    } else if (n < 0 && errno == EAGAIN) {
        // The pty is full; run() waits for POLLOUT, and nextEvent ignores the output until then.
        outputBlocked_ = true;
    } else if (n < 0 && errno != EINTR) {
        // Any other error drops the queue; EINTR leaves it for a retry.
        outgoing_.clear();
    }
}

// ---- the unit's side ---------------------------------------------------------

void SimBootLoader::handleByte(uint8_t byte, Clock::time_point at)
{
    if (mode_ == Mode::Application) {
        handleVersionByte(byte, at);
        return;
    }
    switch (state_) {
    case BootState::FirstQuestion:
    case BootState::SecondQuestion:
        answers_.push_back(byte);
        // Every byte is recorded as an answer, but only y or Y moves on; any other answer leaves
        // the question open, and no prompt is repeated.
        if (byte != 'y' && byte != 'Y')
            break;
        if (state_ == BootState::FirstQuestion) {
            // The line format is sampled at the first yes, and this is what bootLine reports.
            bootLine_ = readLineFormat(master_);
            state_ = BootState::SecondQuestionDue;
            if (session_.secondPrompt)
                deadline_ = at + ticks(*session_.secondPrompt);
        } else {
            state_ = BootState::Erasing;
            if (session_.standby)
                deadline_ = at + ticks(*session_.standby);
        }
        break;
    case BootState::StandingBy:
    case BootState::Receiving:
        handleTransferByte(byte, at);
        break;
    default:
        // Before the questions or after the transfer, bytes are only recorded.
        answers_.push_back(byte); // not asked for: noted, not answered
        break;
    }
}

void SimBootLoader::handleVersionByte(uint8_t byte, Clock::time_point at)
{
    // The window holds the most recent bytes, up to the request's length, so a request is found
    // anywhere in the stream, even after noise. It is cleared after a match so that no byte counts
    // toward two requests.
    requestWindow_.push_back(byte);
    if (requestWindow_.size() > kVersionRequest.size())
        requestWindow_.erase(requestWindow_.begin());
    if (requestWindow_ != kVersionRequest)
        return;
    requestWindow_.clear();
    ++versionRequests_;
    requestLine_ = readLineFormat(master_);
    if (!versionScript_.reply)
        return;
    const Bytes& reply = *versionScript_.reply;
    const Clock::time_point first = at + ticks(versionScript_.delayTicks);
    // With splitAt 0 or past the end the reply goes whole. Example: a 10-byte reply with splitAt 4
    // goes as 4 bytes, then 6 bytes splitGapTicks later.
    if (versionScript_.splitAt == 0 || versionScript_.splitAt >= reply.size()) {
        send(reply, first);
        return;
    }
    const auto split = reply.begin() + static_cast<std::ptrdiff_t>(versionScript_.splitAt);
    send(Bytes(reply.begin(), split), first);
    send(Bytes(split, reply.end()), first + ticks(versionScript_.splitGapTicks));
}

void SimBootLoader::handleTransferByte(uint8_t byte, Clock::time_point at)
{
    // Mid-block every byte is data, SOH or EOT included, and each one pushes the gap timeout one
    // tick further on. The 132nd byte completes the block.
    if (!block_.empty()) {
        block_.push_back(byte);
        blockGap_ = at + tick_;
        if (block_.size() == 132) {
            blockGap_.reset();
            handleBlock(at);
            block_.clear();
        }
        return;
    }
    if (byte == boot::SOH) {
        // The first SOH ends standing by: the repeating NAK deadline is cleared and the transfer
        // time starts.
        if (state_ == BootState::StandingBy) {
            state_ = BootState::Receiving;
            deadline_.reset(); // no more standing-by NAKs
            transferStart_ = at;
            if (session_.staleNak)
                send({boot::NAK}, at);
        }
        block_.push_back(byte);
        blockGap_ = at + tick_;
    } else if (byte == boot::EOT) {
        handleEot(at);
    }
    // Anything else between blocks is line noise: ignored.
}

void SimBootLoader::handleBlock(Clock::time_point at)
{
    // Block numbers are one byte, so they compare modulo 256: with 255 blocks kept the next is
    // 256, expected as byte 0. A block one below that is a repeat and counts against that number
    // in writes_; any other number counts against the expected one.
    const int expected = static_cast<int>(image_.size() / 128) + 1;
    const auto number = static_cast<uint8_t>(block_[1]);
    const bool isNext = number == static_cast<uint8_t>(expected);
    const bool isRepeat = !isNext && expected > 1 && number == static_cast<uint8_t>(expected - 1);
    const int which = isRepeat ? expected - 1 : expected;
    const int receipt = ++writes_[which];
    if (receipt == 1) {
        // Only the first receipt is spoiled, so the block resent after the NAK comes in intact.
        if (const auto spoil = session_.spoilByte.find(which); spoil != session_.spoilByte.end())
            block_[3 + static_cast<size_t>(spoil->second)] ^= 0xFF;
    }

    unsigned sum = 0;
    for (size_t i = 3; i < 131; ++i)
        sum += block_[i];
    // Intact means SOH, a number and complement that add up to 255, and a last byte equal to the
    // low byte of the data sum; block 1, for example, carries 1 and 254.
    const bool intact = block_[0] == boot::SOH && block_[1] + block_[2] == 255 && (sum & 0xFF) == block_[131];

    Reply reply{{boot::NAK}, 0};
    if (intact && (isNext || isRepeat))
        reply.bytes = {boot::ACK};
    // Delaying the ACK of block 1 lets the stale NAK queued at the SOH reach the line first, on
    // its own.
    if (which == 1 && receipt == 1 && session_.staleNak)
        reply.delayTicks = 4; // the stale NAK goes first, on its own
    // A scripted reply replaces the computed one for the listed first receipts; later receipts
    // fall back to ACK or NAK.
    if (const auto scripted = session_.blockReplies.find(which);
        scripted != session_.blockReplies.end() && static_cast<size_t>(receipt) <= scripted->second.size())
        reply = scripted->second[static_cast<size_t>(receipt) - 1];

    // Data is kept only for the next block, and only when the reply holds an ACK, so a good block
    // met with a scripted NAK keeps nothing and stays the next block.
    if (intact && isNext && contains(reply.bytes, boot::ACK))
        image_.insert(image_.end(), block_.begin() + 3, block_.begin() + 131);
    if (!reply.bytes.empty())
        send(reply.bytes, at + ticks(reply.delayTicks));
    // Jamming stops reads and arms the deadline that, in Receiving, sends an ACK every 0.05 tick.
    if (session_.deafAfterBlock == which && !deaf_) {
        deaf_ = true;
        deadline_ = at + ticks(0.05);
    }
    // closeMaster clears the outgoing queue, so the reply queued just above never leaves.
    if (session_.hangUpAfterBlock == which)
        closeMaster();
}

void SimBootLoader::handleEot(Clock::time_point at)
{
    // Every EOT is counted; only the first one stamps the transfer end.
    const int receipt = ++eotWrites_;
    if (receipt == 1)
        transferEnd_ = at;
    Reply reply{{boot::ACK}, 0};
    if (static_cast<size_t>(receipt) <= session_.eotReplies.size())
        reply = session_.eotReplies[static_cast<size_t>(receipt) - 1];
    // Only a reply that holds an ACK counts as programmed; silence or a scripted NAK leaves the
    // state as it was, and a later EOT is handled the same way.
    const bool programmed = contains(reply.bytes, boot::ACK);
    // The ACK and the checksum line are queued in one send, back to back, so they can reach the
    // pty in one write.
    if (programmed && session_.checksumWithAck) {
        Bytes both = reply.bytes;
        const Bytes line = checksumLine();
        both.insert(both.end(), line.begin(), line.end());
        send(both, at + ticks(reply.delayTicks));
        checksumReported_ = true;
        state_ = BootState::Done;
        return;
    }
    if (!reply.bytes.empty())
        send(reply.bytes, at + ticks(reply.delayTicks));
    if (programmed) {
        state_ = BootState::Reporting;
        // Without a checksumLine delay it stays in Reporting with no deadline; only speakNow can
        // bring the line out.
        if (session_.checksumLine)
            deadline_ = at + ticks(reply.delayTicks + *session_.checksumLine);
    }
}

Bytes SimBootLoader::checksumLine() const
{
    unsigned sum = 0;
    for (uint8_t byte : image_)
        sum += byte;
    // The byte sum is cut to 16 bits after checksumError is added. Example: 128 bytes of 0xFF sum
    // to 32640, which is reported as 0x7F80.
    const auto reported = static_cast<uint16_t>((sum + static_cast<unsigned>(session_.checksumError)) & 0xFFFF);
    if (session_.checksumText)
        return bytesOf(session_.checksumText(reported));
    char text[32];
    std::snprintf(text, sizeof text, "\r\nChecksum = 0x%04X\r\n", reported);
    return bytesOf(text);
}

void SimBootLoader::fireDeadline(Clock::time_point at)
{
    // Acts on the state the deadline was set for. A deadline that falls in a state with no case,
    // such as one forced by speakNow while a question waits, is only cleared.
    switch (state_) {
    case BootState::PoweringOn:
        sendText(session_.banner + session_.firstPromptText, at);
        state_ = BootState::FirstQuestion;
        break;
    case BootState::SecondQuestionDue:
        sendText(session_.secondPromptText, at);
        state_ = BootState::SecondQuestion;
        break;
    case BootState::Erasing:
        state_ = BootState::StandingBy;
        if (session_.nakWithStandby) {
            sendText(session_.standbyText, at, {boot::NAK});
            // Re-arming each tick repeats the standing-by NAK until the first SOH clears the
            // deadline.
            if (session_.nakEveryTick)
                deadline_ = at + tick_;
        } else {
            sendText(session_.standbyText, at);
            if (session_.firstNak)
                deadline_ = at + ticks(*session_.firstNak);
        }
        break;
    case BootState::StandingBy:
        send({boot::NAK}, at);
        if (session_.nakEveryTick)
            deadline_ = at + tick_;
        break;
    case BootState::Receiving:
        // Only a jammed receiver re-arms the deadline here: it keeps sending an ACK every 0.05
        // tick for blocks it never reads.
        if (deaf_) {
            // Acknowledges blocks it never reads.
            send({boot::ACK}, at);
            deadline_ = at + ticks(0.05);
        }
        break;
    case BootState::Reporting: {
        const Bytes line = checksumLine();
        send(line, at);
        checksumReported_ = true;
        state_ = BootState::Done;
        break;
    }
    default:
        break;
    }
}

} // namespace sim
