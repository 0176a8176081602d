/*
 * Shared test plumbing: one QApplication for the whole program, a recorder for the updater's
 * dialogs, a pseudo-terminal whose master side the tests drive while the code under test opens the
 * slave, COMn environment variables that map port numbers to device paths, generated firmware
 * files, and a check that a call leaves a FIFO unopened. Pty and PortVariable go together: the
 * variable names the pty's slave path, so opening that port number reaches the pty.
 */
#include "support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <pty.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

// One application object for the whole test program (offscreen platform).
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Static because QApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "updater_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
        // Otherwise closing the last page window would quit the application that every test's
        // event loops run in.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        delete application_;
        application_ = nullptr;
    }

private:
    QApplication* application_ = nullptr;
};

// Registered during static initialization; gtest owns the environment and runs SetUp before the
// first test and TearDown after the last.
[[maybe_unused]] ::testing::Environment* const qtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void ScriptedDialogs::message(QWidget*, const QString& title, const QString& text, Icon icon)
{
    messages.push_back({title, text, icon});
}

romwright::OpenFileResult ScriptedDialogs::openFile(QWidget*, const romwright::OpenFileRequest& request)
{
    openRequests.push_back(request);
    // Once the scripted answers run out, every further request gets {true, empty path}; each
    // request is recorded either way.
    if (openAnswers.empty())
        return {true, QString()};
    const romwright::OpenFileResult answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::beep(QWidget* page)
{
    // Records which page beeped and whether it was visible at that moment.
    beeps.push_back({page->objectName(), page->isVisible()});
}

void pumpEvents(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// The master is made non-blocking so that readMaster can poll and read without hanging when
// nothing has arrived.
Pty::Pty()
{
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    path_ = name;
    // The port under test opens the slave itself.
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty()
{
    ::close(master_);
}

QByteArray Pty::readMaster(size_t count, std::chrono::milliseconds timeout) const
{
    QByteArray bytes;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (static_cast<size_t>(bytes.size()) < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 10);
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, n);
    }
    return bytes;
}

void Pty::writeMaster(const QByteArray& bytes) const
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // Loops over partial writes; a write that returns zero or an error throws instead of
        // retrying.
        if (n <= 0)
            throw std::runtime_error("writing to the pty master failed");
        done += n;
    }
}

// Sets COM<n> to the device, overwriting any earlier value; the destructor unsets it outright.
PortVariable::PortVariable(int portNumber, const std::string& device)
    : name_("COM" + std::to_string(portNumber))
{
    ::setenv(name_.c_str(), device.c_str(), 1);
}

PortVariable::~PortVariable()
{
    ::unsetenv(name_.c_str());
}

QString writeFirmwareFile(const QString& folder, const QString& name, qint64 length, const QByteArray& header,
    qint64 headerOffset)
{
    QByteArray bytes(length, '\0');
    // Every byte value appears, and no run of letters forms a header by chance.
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 151 + 7) & 0xFF);
    // Header bytes overwrite the filler from headerOffset and stop at the file's end. The filler
    // (i * 151 + 7) & 0xFF steps by an odd number, so any 256 consecutive bytes hold each value
    // once: 7, 158, 53, and so on.
    for (qint64 i = 0; i < header.size() && headerOffset + i < length; ++i)
        bytes[headerOffset + i] = header[i];
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test firmware file");
    return path;
}

void expectFifoLeftAlone(const QString& path, const std::function<void()>& call)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0) << path.toStdString();
    std::atomic<bool> done{false};
    std::atomic<bool> freed{false};
    // Captures done, freed and name by reference; the join below keeps them alive until the thread
    // ends.
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done)
            return;
        // Set before the freeing open, so the expectation fails whenever the call was still
        // running after 5 seconds.
        freed = true;
        // Opening the other end frees a blocked opening; closing it ends a
        // blocked read.
        const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    });
    call();
    done = true;
    watchdog.join();
    EXPECT_FALSE(freed) << "the FIFO was opened and held the caller";
}

} // namespace testing_support
