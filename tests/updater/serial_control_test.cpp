// The serial-port control against a pseudo-terminal: line settings on the tty,
// bytes through unchanged, exclusive opening.
#include "serial_control.h"
#include "support.h"
#include "tty_speed.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;
using romwright::SerialControl;
using testing_support::PortVariable;
using testing_support::Pty;
using testing_support::readTtyLine;

namespace {

// The port number whose COM variable each fixture test points at the pty slave.
constexpr int kPort = 3;

// All 128 byte values from 0x80 to 0xFF, which a port that translates characters or strips the
// eighth bit would alter.
QByteArray highBytes()
{
    QByteArray bytes;
    for (int value = 0x80; value <= 0xFF; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// Waits, as the wizard does, by letting the event loop run between polls.
bool waitForWaiting(SerialControl& control, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Runs a 10 ms event-loop pass each round and returns false after 5 seconds.
    while (control.waitingCount() < count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class SerialControlTest : public ::testing::Test {
protected:
    Pty pty;
    // Declared after pty because it reads pty.slavePath(). Members are destroyed in reverse order,
    // so control closes before the variable and the pty go.
    PortVariable variable{kPort, pty.slavePath()};
    SerialControl control;

    // Port 3 resolves through the COM3 variable to the pty, so every open in these tests reaches
    // the slave.
    void SetUp() override { ASSERT_TRUE(control.setPortNumber(kPort)); }
};

TEST(SerialControlDevice, PortNumberNamesDevice)
{
    // With no variable set, port n maps to /dev/ttyS(n-1); numbers outside 1 to 9 give an empty
    // path.
    EXPECT_EQ(SerialControl::devicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialControl::devicePath(9), QStringLiteral("/dev/ttyS8"));
    EXPECT_TRUE(SerialControl::devicePath(0).isEmpty());
    EXPECT_TRUE(SerialControl::devicePath(10).isEmpty());
    // A COMn variable overrides the default name for that port, and it is removed when mapped
    // leaves scope.
    PortVariable mapped(4, "/dev/ttyUSB0");
    EXPECT_EQ(SerialControl::devicePath(4), QStringLiteral("/dev/ttyUSB0"));
}

struct SpeedCase {
    const char* settings;
    uint32_t speed;
};

void PrintTo(const SpeedCase& c, std::ostream* os)
{
    *os << c.settings;
}

class SerialSettingsTest : public SerialControlTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SerialSettingsTest, SettingsTextReachesTheTty)
{
    ASSERT_TRUE(control.setSettings(QString::fromLatin1(GetParam().settings)));
    ASSERT_TRUE(control.setOpen(true)) << control.lastError().toStdString();
    // The speeds and frame bits are read from the tty itself through the master, not from the
    // control.
    const testing_support::TtyLine line = readTtyLine(pty.masterFd());
    ASSERT_TRUE(line.ok);
    EXPECT_EQ(line.outputSpeed, GetParam().speed);
    EXPECT_EQ(line.inputSpeed, GetParam().speed);
    EXPECT_TRUE(line.eightDataBits);
    EXPECT_FALSE(line.parity);
    EXPECT_FALSE(line.twoStopBits);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SerialSettingsTest,
    ::testing::Values(SpeedCase{"9600,n,8,1", 9600}, SpeedCase{"14400,n,8,1", 14400},
        SpeedCase{"19200,n,8,1", 19200}, SpeedCase{"38400,n,8,1", 38400}));

TEST_F(SerialControlTest, SettingsChangedWhileOpenApplyAtOnce)
{
    ASSERT_TRUE(control.setSettings(QStringLiteral("38400,n,8,1")));
    ASSERT_TRUE(control.setOpen(true));
    // Changing the text on an open port reprograms the tty without reopening it.
    ASSERT_TRUE(control.setSettings(QStringLiteral("14400,n,8,1")));
    EXPECT_EQ(readTtyLine(pty.masterFd()).outputSpeed, 14400u);
    EXPECT_EQ(control.settings(), QStringLiteral("14400,n,8,1"));
}

TEST_F(SerialControlTest, MalformedSettingsAreRefusedAndKeepTheOldOnes)
{
    // Each of these is refused: a wrong field count, a wrong separator, a speed that is
    // non-numeric or not positive, parity other than n, nine data bits, and three stop bits.
    for (const char* text : {"", "9600,n,8", "9600;n;8;1", "fast,n,8,1", "0,n,8,1", "-9600,n,8,1", "9600,x,8,1",
             "9600,n,9,1", "9600,n,8,3", "9600,n,8,1,1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(control.setSettings(QString::fromLatin1(text)));
        // Each refusal keeps the default text, which these tests show to be 9600,n,8,1.
        EXPECT_EQ(control.settings(), QStringLiteral("9600,n,8,1"));
    }
}

TEST_F(SerialControlTest, PortNumberIsOneToNineAndFixedWhileOpen)
{
    EXPECT_FALSE(control.setPortNumber(0));
    EXPECT_FALSE(control.setPortNumber(10));
    EXPECT_EQ(control.portNumber(), kPort);
    ASSERT_TRUE(control.setOpen(true));
    // Changing the number while the port is open fails and keeps the old number; after closing,
    // the change is accepted.
    EXPECT_FALSE(control.setPortNumber(5));
    EXPECT_EQ(control.portNumber(), kPort);
    control.setOpen(false);
    EXPECT_TRUE(control.setPortNumber(5));
}

TEST_F(SerialControlTest, HighBytesTravelUnchangedBothWays)
{
    ASSERT_TRUE(control.setOpen(true)) << control.lastError().toStdString();
    const QByteArray bytes = highBytes();

    ASSERT_TRUE(control.output(bytes));
    EXPECT_EQ(pty.readMaster(static_cast<size_t>(bytes.size()), 5s).toHex(), bytes.toHex());

    pty.writeMaster(bytes);
    // Waits until all 128 bytes are counted as waiting; input() then returns them and empties the
    // count.
    ASSERT_TRUE(waitForWaiting(control, static_cast<int>(bytes.size())));
    EXPECT_EQ(control.waitingCount(), bytes.size());
    EXPECT_EQ(control.input().toHex(), bytes.toHex());
    EXPECT_EQ(control.waitingCount(), 0);
}

TEST_F(SerialControlTest, WaitingCountSeesBytesWithoutTheEventLoop)
{
    // A driver's receive count does not wait for the program to look.
    ASSERT_TRUE(control.setOpen(true));
    pty.writeMaster(QByteArray("!VER123331"));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Sleeps without processing events, so waitingCount must ask the driver itself for the ten
    // bytes to show up.
    while (control.waitingCount() < 10 && std::chrono::steady_clock::now() < deadline)
        ::usleep(1000);
    EXPECT_EQ(control.input(), QByteArray("!VER123331"));
}

TEST_F(SerialControlTest, ClosedPortNeitherReadsNorWrites)
{
    EXPECT_FALSE(control.isOpen());
    EXPECT_FALSE(control.output(QByteArray("x")));
    EXPECT_EQ(control.waitingCount(), 0);
    EXPECT_TRUE(control.input().isEmpty());
    EXPECT_TRUE(control.setOpen(false));
}

TEST_F(SerialControlTest, PortHeldByAnotherControlIsRefused)
{
    SerialControl holder;
    ASSERT_TRUE(holder.setPortNumber(kPort));
    ASSERT_TRUE(holder.setOpen(true));
    // A second control on the same device is refused while the first holds it, and lastError says
    // why.
    EXPECT_FALSE(control.setOpen(true));
    EXPECT_FALSE(control.isOpen());
    EXPECT_FALSE(control.lastError().isEmpty());
    holder.setOpen(false);
    EXPECT_TRUE(control.setOpen(true)) << control.lastError().toStdString();
}

TEST_F(SerialControlTest, PortHeldByTheControlPanelIsRefused)
{
    // The control panel holds its port with an exclusive advisory lock.
    const int panel = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(panel, 0);
    // The lock is taken on a separate descriptor of the slave, as another program would hold it.
    ASSERT_EQ(::flock(panel, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(control.setOpen(true));
    EXPECT_FALSE(control.isOpen());
    ::close(panel);
    // Closing the lock's descriptor releases the lock, so opening succeeds.
    EXPECT_TRUE(control.setOpen(true)) << control.lastError().toStdString();
}

TEST_F(SerialControlTest, OpenPortKeepsTheControlPanelOut)
{
    ASSERT_TRUE(control.setOpen(true));
    const int panel = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(panel, 0);
    // The open control holds an exclusive flock, so a non-blocking exclusive request on a new
    // descriptor fails.
    EXPECT_NE(::flock(panel, LOCK_EX | LOCK_NB), 0);
    ::close(panel);
}

TEST(SerialControlMissing, MissingDeviceFailsToOpen)
{
    // COM3 points at a path that does not exist, so the open fails and the control stays closed.
    PortVariable variable(kPort, "/nonexistent/tty");
    SerialControl control;
    ASSERT_TRUE(control.setPortNumber(kPort));
    EXPECT_FALSE(control.setOpen(true));
    EXPECT_FALSE(control.isOpen());
}

} // namespace
