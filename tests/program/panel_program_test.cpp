// The XEB-III program itself against the simulated unit on a pty: started
// headless in an empty folder with COM1 pointing at the unit, it connects,
// sends its whole setup and then polls the levels; connected and idle it
// leaves the processor free. A stop signal ends it as its close box does.
#include <gtest/gtest.h>

#include "sim_unit.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A temporary folder, removed with what the program left in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/xeb-panel-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made != nullptr)
            path_ = made;
    }
    ~ScratchFolder()
    {
        if (!path_.empty())
            std::system(("rm -rf '" + path_ + "'").c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The panel program as a child process; stopped when the object goes.
class PanelProcess {
public:
    PanelProcess(const std::string& folder, const std::string& port)
    {
        // The environment is built before the fork: the child only changes
        // folder and runs the program.
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("COM", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0)
                continue;
            env_.push_back(entry);
        }
        env_.push_back("COM1=" + port);
        const std::string errors = folder + "/stderr.txt";
        env_.push_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (std::string& entry : env_)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const char* program = XEB_PANEL_PROGRAM;

        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            // The sanitizers' reports, for the test to show.
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                dup2(fd, 2);
            execle(program, program, static_cast<char*>(nullptr), envp.data());
            _exit(127);
        }
    }
    ~PanelProcess()
    {
        if (pid_ > 0 && stop(SIGTERM) < 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    PanelProcess(const PanelProcess&) = delete;
    PanelProcess& operator=(const PanelProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Sends the signal and waits up to a minute for the program to end: its
    // wait status, or -1 when it is still running.
    int stop(int signal)
    {
        kill(pid_, signal);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool running() const
    {
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }

    // Processor time used so far, in seconds (user and system).
    double cpuSeconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // Fields after the command name, which is in parentheses and may hold blanks.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::vector<std::string> f((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
        // utime and stime are fields 14 and 15 of the line, 12 and 13 here.
        const double ticks = std::stod(f.at(11)) + std::stod(f.at(12));
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    std::vector<std::string> env_;
    pid_t pid_ = -1;
};

size_t countOf(const std::vector<sim::CommandPacket>& packets, int command)
{
    size_t n = 0;
    for (const sim::CommandPacket& p : packets)
        n += p.command == command ? 1 : 0;
    return n;
}

// Waits until the unit has received at least `count` packets of `command`.
bool awaitCommands(const sim::SimUnit& unit, int command, size_t count, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (countOf(unit.packets(), command) >= count)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a file written with CR LF line ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Nothing holds the panel's side of the line open any more.
bool lineHungUp(const sim::SimUnit& unit)
{
    pollfd p{unit.masterFd(), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLHUP) != 0;
}

} // namespace

TEST(PanelProgram, ConnectsSendsItsSetupPollsAndIdlesWithoutSpinning)
{
    sim::SimUnit unit;
    sim::StatusFields fields;
    fields.meters = {20675, 20675, 0, 0, 20675, 20675};
    unit.setStatusFields(fields);
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());

    PanelProcess panel(folder.path(), unit.devicePath());
    ASSERT_GT(panel.pid(), 0);

    // The connect's status read, then the polls: 232 again and again.
    ASSERT_TRUE(awaitCommands(unit, 232, 5, std::chrono::seconds(60))) << "the panel does not poll";
    ASSERT_TRUE(panel.running());

    const std::vector<sim::CommandPacket> packets = unit.packets();
    ASSERT_GT(packets.size(), 8u);
    EXPECT_EQ(packets[0].bytes, (sim::Bytes{0x3F, 0x4D, 0x50, 0x80, 0x00, 0x00, 0x80}));
    EXPECT_EQ(packets[1].command, 130);
    EXPECT_EQ(packets[2].command, 232);
    // The whole setup went out between the status read and the first poll.
    size_t firstPoll = 3;
    while (firstPoll < packets.size() && packets[firstPoll].command != 232)
        ++firstPoll;
    EXPECT_GT(firstPoll, 10u) << "no setup was sent";
    for (size_t i = firstPoll; i < packets.size(); ++i)
        EXPECT_EQ(packets[i].command, 232) << "packet " << i;
    for (const sim::CommandPacket& p : packets)
        EXPECT_TRUE(p.checksumOk);

    // Connected and idle: the poll timer's waits sleep.
    const double before = panel.cpuSeconds();
    const size_t pollsBefore = countOf(unit.packets(), 232);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(10s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cores = (panel.cpuSeconds() - before) / seconds;
    const size_t polls = countOf(unit.packets(), 232) - pollsBefore;
    std::printf("[ measure  ] idle connected panel: %.3f of one core over %.1f s, %zu level polls\n", cores,
                seconds, polls);
    RecordProperty("idle_cores_permille", static_cast<int>(cores * 1000));
    EXPECT_LT(cores, 0.5);
    EXPECT_GT(polls, 0u);
    EXPECT_TRUE(panel.running());
}

// A stop signal runs the shut-down of the close box: the port is let go, the
// working settings are written (a sanitizer build also checks that nothing
// leaks at that end), and the next start reads them.
TEST(PanelProgram, StopSignalEndsItAsTheCloseBoxDoesAndTheNextStartReadsItsSettings)
{
    sim::SimUnit unit;
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string working = folder.path() + "/KYVODATA.SET";
    const std::string errors = folder.path() + "/stderr.txt";
    // Item 5 of the working settings: the local speed index, plus 256 times
    // the modem's.
    constexpr size_t kBaudItem = 4;

    struct Run {
        int signal;
        uint32_t expectedBaud;
    };
    // First from the shipped factory file (38400 baud), then from what the
    // first run wrote, with its speed changed to 19200 baud.
    for (const Run run : {Run{SIGTERM, 38400}, Run{SIGINT, 19200}}) {
        SCOPED_TRACE(run.signal == SIGTERM ? "SIGTERM" : "SIGINT");
        unit.clearLog();
        PanelProcess panel(folder.path(), unit.devicePath());
        ASSERT_GT(panel.pid(), 0);
        ASSERT_TRUE(awaitCommands(unit, 232, 3, std::chrono::seconds(60))) << "the panel does not poll";
        EXPECT_EQ(unit.lineBaud(), run.expectedBaud);
        const std::string before = readFile(working);

        const int status = panel.stop(run.signal);
        ASSERT_NE(status, -1) << "the panel did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "wait status " << status << "\n" << readFile(errors);
        EXPECT_TRUE(lineHungUp(unit));
        const std::string after = readFile(working);
        ASSERT_FALSE(after.empty()) << "no working settings were written";
        std::vector<std::string> lines = linesOf(after);
        ASSERT_GT(lines.size(), kBaudItem);
        EXPECT_EQ(lines[0], "\"KYVO\"");
        EXPECT_EQ(lines[kBaudItem], run.signal == SIGTERM ? "771" : "770");
        if (run.signal == SIGTERM) {
            EXPECT_TRUE(before.empty());
            lines[kBaudItem] = "770";
            std::ofstream(working, std::ios::binary | std::ios::trunc) << joinLines(lines);
        }
    }
}
