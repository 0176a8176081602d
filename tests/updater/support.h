// Shared test equipment for the updater: the application object, a scripted
// stand-in for the dialogs, pseudo-terminals, COMn variables, generated
// firmware files and an event pump.
#ifndef TESTS_UPDATER_SUPPORT_H
#define TESTS_UPDATER_SUPPORT_H

#include "dialogs.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Answers the updater's dialogs from a script and records what was asked.
class ScriptedDialogs : public romwright::Dialogs {
public:
    struct Message {
        QString title;
        QString text;
        Icon icon;
    };
    struct Beep {
        QString page;
        bool pageVisible; // whether the page was already shown when it beeped
    };

    void message(QWidget* parent, const QString& title, const QString& text, Icon icon) override;
    romwright::OpenFileResult openFile(QWidget* parent, const romwright::OpenFileRequest& request) override;
    void beep(QWidget* page) override;

    // Answers of the open dialog, in order; with none left it is cancelled.
    std::deque<romwright::OpenFileResult> openAnswers;

    std::vector<Message> messages;
    std::vector<Beep> beeps;
    std::vector<romwright::OpenFileRequest> openRequests;
};

// Runs the event loop for the given time.
void pumpEvents(std::chrono::milliseconds duration);

// A pseudo-terminal whose master side the test holds; the slave is the port.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    const std::string& slavePath() const { return path_; }
    int masterFd() const { return master_; }
    // Reads from the master until `count` bytes came or the time is up.
    QByteArray readMaster(size_t count, std::chrono::milliseconds timeout) const;
    void writeMaster(const QByteArray& bytes) const;

private:
    int master_ = -1;
    std::string path_;
};

// Points COMn at a device for the lifetime of the object.
class PortVariable {
public:
    PortVariable(int portNumber, const std::string& device);
    ~PortVariable();
    PortVariable(const PortVariable&) = delete;
    PortVariable& operator=(const PortVariable&) = delete;

private:
    std::string name_;
};

// Writes a file of `length` bytes: a byte pattern with `header` placed at
// `headerOffset`. Returns its path.
QString writeFirmwareFile(const QString& folder, const QString& name, qint64 length, const QByteArray& header,
    qint64 headerOffset = 0);

// Makes a FIFO at `path` and runs `call`, which is not to open it. Should the
// call block in the opening or the reading, a writer comes and goes after
// five seconds to free it, and the test fails.
void expectFifoLeftAlone(const QString& path, const std::function<void()>& call);

} // namespace testing_support

#endif
