// The updater's serial-port control: one port chosen by number, line settings
// given as a text such as "9600,n,8,1", an open flag, the counts of received
// bytes waiting and of bytes not yet sent, input and output as raw bytes.
//
// Port n is the device named by the environment variable COMn when it is set,
// otherwise /dev/ttyS(n-1). Opening is exclusive: a port that another program
// holds (the control panel, or a second control) cannot be opened. Every
// operation reports failure through its result; lastError() says why.
#ifndef UPDATER_SERIAL_CONTROL_H
#define UPDATER_SERIAL_CONTROL_H

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <optional>

namespace romwright {

class SerialControl {
public:
    SerialControl();
    ~SerialControl();
    SerialControl(const SerialControl&) = delete;
    SerialControl& operator=(const SerialControl&) = delete;

    // Port 1..9; refused while the port is open.
    bool setPortNumber(int portNumber);
    int portNumber() const { return portNumber_; }

    // "<baud>,<parity n|e|o|m|s>,<data bits 5..8>,<stop bits 1|1.5|2>"; applied
    // at once when the port is open, otherwise when it opens.
    bool setSettings(const QString& text);
    QString settings() const { return settingsText_; }

    bool isOpen() const;
    // True opens the port (doing nothing when it is open), false closes it.
    bool setOpen(bool open);

    // Received bytes waiting to be read.
    int waitingCount();
    // Bytes written but not yet on the line.
    int unsentCount();
    // Every waiting byte, removed from the receive queue.
    QByteArray input();
    // Queues bytes for sending, one byte per byte: nothing is re-encoded.
    bool output(const QByteArray& bytes);

    QString lastError() const { return error_; }

    // Bytes taken from the line by input() and handed to it by output() since
    // the port was last opened: a test tells by them whether bytes are still
    // on their way through the driver.
    qint64 bytesTaken() const { return taken_; }
    qint64 bytesGiven() const { return given_; }

    // The device that port n stands for; empty for a number outside 1..9.
    static QString devicePath(int portNumber);

private:
    struct LineSettings {
        qint32 baud = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    static std::optional<LineSettings> parseSettings(const QString& text);
    bool applyLine(const LineSettings& line);
    bool open();
    void close();
    // Moves what the kernel has already received into the port's buffer, so the
    // counts see it without waiting for the event loop.
    void collectPending();
    bool fail(const QString& why);

    QSerialPort port_;
    int portNumber_ = 1;
    QString settingsText_ = QStringLiteral("9600,n,8,1");
    LineSettings line_;
    QString error_;
    qint64 taken_ = 0;
    qint64 given_ = 0;
};

} // namespace romwright

#endif
