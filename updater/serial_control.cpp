/*
 * Wraps one QSerialPort behind a numbered port and text line settings, both kept while the port is
 * closed. Opening resolves the device path, takes an exclusive advisory flock, then applies the
 * line; closing releases the lock first. Counts and input first pull bytes the kernel already
 * holds into QSerialPort's buffer, so callers polling without an event loop still see them.
 * Failures store a message and return false, and the byte tallies restart at each open.
 */
#include "serial_control.h"

#include <sys/file.h>
#include <sys/ioctl.h>

#include <QStringList>

#include <cstdlib>

namespace romwright {

SerialControl::SerialControl() = default;

SerialControl::~SerialControl()
{
    close();
}

QString SerialControl::devicePath(int portNumber)
{
    if (portNumber < 1 || portNumber > 9)
        return {};
    const QByteArray variable = "COM" + QByteArray::number(portNumber);
    // For example, COM3 set to /dev/ttyUSB0 maps port 3 there; a variable that is set but empty
    // falls back to the default.
    if (const char* mapped = std::getenv(variable.constData()); mapped != nullptr && *mapped != '\0')
        return QString::fromLocal8Bit(mapped);
    // Port 1 is /dev/ttyS0, port 9 is /dev/ttyS8.
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

bool SerialControl::setPortNumber(int portNumber)
{
    // The number only reaches the device name in open(), so changing it while open would leave
    // portNumber() naming another device.
    if (isOpen())
        return fail(QStringLiteral("the port number cannot change while the port is open"));
    if (portNumber < 1 || portNumber > 9)
        return fail(QStringLiteral("port number %1 is not 1 to 9").arg(portNumber));
    portNumber_ = portNumber;
    return true;
}

std::optional<SerialControl::LineSettings> SerialControl::parseSettings(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // Exactly four fields: "9600,n,8" and "9600,n,8,1," both fail.
    if (fields.size() != 4)
        return std::nullopt;
    LineSettings line;

    bool ok = false;
    const QString baud = fields[0].trimmed();
    line.baud = baud.toInt(&ok);
    // toInt accepts a leading '+', so it is rejected here; zero and negative speeds fail too. "
    // 19200 " passes after trimming.
    if (!ok || line.baud <= 0 || baud.startsWith(QLatin1Char('+')))
        return std::nullopt;

    // Parity letters are case-insensitive, so "N" works like "n".
    const QString parity = fields[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        line.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        line.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        line.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        line.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        line.parity = QSerialPort::SpaceParity;
    else
        return std::nullopt;

    const QString data = fields[2].trimmed();
    if (data == QLatin1String("5"))
        line.dataBits = QSerialPort::Data5;
    else if (data == QLatin1String("6"))
        line.dataBits = QSerialPort::Data6;
    else if (data == QLatin1String("7"))
        line.dataBits = QSerialPort::Data7;
    else if (data == QLatin1String("8"))
        line.dataBits = QSerialPort::Data8;
    else
        return std::nullopt;

    const QString stop = fields[3].trimmed();
    if (stop == QLatin1String("1"))
        line.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        line.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        line.stopBits = QSerialPort::TwoStop;
    else
        return std::nullopt;
    return line;
}

bool SerialControl::setSettings(const QString& text)
{
    const std::optional<LineSettings> line = parseSettings(text);
    if (!line)
        return fail(QStringLiteral("invalid line settings \"%1\"").arg(text));
    // While open, the line is applied first, and a refusal leaves line_ and the stored text
    // unchanged.
    if (isOpen() && !applyLine(*line))
        return false;
    line_ = *line;
    settingsText_ = text;
    return true;
}

bool SerialControl::applyLine(const LineSettings& line)
{
    // Settings are applied in order and the first refusal stops the rest; flow control is always
    // off.
    if (!port_.setBaudRate(line.baud) || !port_.setParity(line.parity) || !port_.setDataBits(line.dataBits)
        || !port_.setStopBits(line.stopBits) || !port_.setFlowControl(QSerialPort::NoFlowControl))
        return fail(QStringLiteral("the line settings were refused: %1").arg(port_.errorString()));
    return true;
}

bool SerialControl::isOpen() const
{
    return port_.isOpen();
}

bool SerialControl::setOpen(bool open)
{
    // An already open port returns true without reopening, so its tallies are kept.
    if (open)
        return isOpen() || this->open();
    close();
    return true;
}

bool SerialControl::open()
{
    const QString path = devicePath(portNumber_);
    port_.setPortName(path);
    taken_ = given_ = 0;
    if (!port_.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("%1 cannot be opened: %2").arg(path, port_.errorString()));
    // The control panel keeps others out with an advisory lock on the device;
    // take the same lock, so neither program can open a port the other holds,
    // not even as root (which the terminal's own exclusive mode lets through).
    if (::flock(static_cast<int>(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
        // Closed directly rather than through close(), since no lock was taken.
        port_.close();
        return fail(QStringLiteral("%1 is held by another program").arg(path));
    }
    if (!applyLine(line_)) {
        // The refusal message is kept across close() so lastError() still says why.
        const QString why = error_;
        close();
        error_ = why;
        return false;
    }
    return true;
}

void SerialControl::close()
{
    if (!port_.isOpen())
        return;
    ::flock(static_cast<int>(port_.handle()), LOCK_UN);
    port_.close();
}

void SerialControl::collectPending()
{
    if (!isOpen())
        return;
    int queued = 0;
    // FIONREAD reports bytes the kernel holds; only then does a zero-timeout wait read them in
    // without blocking.
    if (::ioctl(static_cast<int>(port_.handle()), FIONREAD, &queued) == 0 && queued > 0)
        port_.waitForReadyRead(0);
}

int SerialControl::waitingCount()
{
    collectPending();
    return isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

int SerialControl::unsentCount()
{
    if (!isOpen())
        return 0;
    int queued = 0;
    // TIOCOUTQ counts bytes in the driver's queue; a failed query counts as 0. Ten bytes still in
    // Qt's buffer plus four in the driver give 14.
    if (::ioctl(static_cast<int>(port_.handle()), TIOCOUTQ, &queued) != 0)
        queued = 0;
    return static_cast<int>(port_.bytesToWrite()) + queued;
}

QByteArray SerialControl::input()
{
    collectPending();
    if (!isOpen()) {
        // A closed port gives the same empty result as an open one with nothing waiting;
        // lastError() tells them apart.
        fail(QStringLiteral("the port is not open"));
        return {};
    }
    const QByteArray bytes = port_.readAll();
    taken_ += bytes.size();
    return bytes;
}

bool SerialControl::output(const QByteArray& bytes)
{
    if (!isOpen())
        return fail(QStringLiteral("the port is not open"));
    // A short write counts as failure and given_ stays unchanged.
    if (port_.write(bytes) != bytes.size())
        return fail(QStringLiteral("writing failed: %1").arg(port_.errorString()));
    // Hand the bytes to the driver now rather than on the next event-loop pass,
    // as a serial driver's transmit queue would take them.
    port_.flush();
    given_ += bytes.size();
    return true;
}

bool SerialControl::fail(const QString& why)
{
    // A later success does not clear the message.
    error_ = why;
    return false;
}

} // namespace romwright
