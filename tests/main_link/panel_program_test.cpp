// The XEB-III program itself against the simulated unit on a pty: started
// headless in an empty folder with COM1 pointing at the unit, it connects,
// sends its whole setup and then polls the levels; connected and idle it
// leaves the processor free.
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
            execle(program, program, static_cast<char*>(nullptr), envp.data());
            _exit(127);
        }
    }
    ~PanelProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    PanelProcess(const PanelProcess&) = delete;
    PanelProcess& operator=(const PanelProcess&) = delete;

    pid_t pid() const { return pid_; }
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
