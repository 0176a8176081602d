// The updater with its real procedures installed, headless, against the
// simulated unit on a pseudo-terminal that COM1 points at. Time runs on a
// short tick, and the unit's clock follows the updater's time base: a tick
// counts only once the unit has said all it was to say by the tick's end and
// the updater has read it, and the unit's clock never runs past the end of a
// tick that has not counted yet. A busy machine that holds either side back
// then stretches the ticks; it never changes what happens within them.
#ifndef TESTS_UPDATER_SIM_FIXTURE_H
#define TESTS_UPDATER_SIM_FIXTURE_H

#include "firmware.h"
#include "pages.h"
#include "sim_boot_loader.h"
#include "support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// Notes every text a page shows on one of its labels, in order, as the page
// sets it: nothing depends on when the test gets to look.
class LabelTrail {
public:
    LabelTrail(romwright::WizardPage& page, QLabel* label);
    ~LabelTrail();
    LabelTrail(const LabelTrail&) = delete;
    LabelTrail& operator=(const LabelTrail&) = delete;
    const QStringList& texts() const { return texts_; }
    bool saw(const QString& text) const { return texts_.contains(text); }

private:
    void note(const QString& text);

    QStringList texts_;
    QMetaObject::Connection connection_;
};

// Runs `action` once `condition` holds, looking every millisecond while the
// event loop runs (also inside the updater's waits).
class When {
public:
    When(std::function<bool()> condition, std::function<void()> action);

private:
    QTimer timer_;
};

class UpdaterOnSim : public ::testing::Test {
protected:
    explicit UpdaterOnSim(std::chrono::milliseconds tick = std::chrono::milliseconds(20));

    void SetUp() override;

    romwright::WizardPage* current() const { return firmware.currentPage(); }
    std::string currentName() const;
    template <class Widget>
    Widget* find(const char* name) const
    {
        return current() != nullptr ? current()->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QString labelText(const char* name) const;
    // Presses a button as the operator would: only an enabled one reacts.
    void press(const char* name);

    // A firmware file for the product: the header "VELQ Firmware Version
    // <version>" (or the KYVO II's), `leadIn` bytes before the image.
    QString firmwareFile(int16_t product, const char* version = "3.31", int leadIn = 0,
        const char* name = "firmware.fwr");
    // The image the file at `path` carries: its last 262144 bytes.
    static sim::Bytes imageOf(const QString& path);

    // The version page as the wizard opens it, with the file checked and the
    // port and speed chosen.
    romwright::CheckFirmwareVersion& openVersionPage(int16_t product, int32_t baud, const char* fileVersion);
    // The download page as the wizard opens it, with the file checked.
    romwright::DownloadFirmware& openDownloadPage(int16_t product, const QString& file);

    // The port is closed and the unit sees it go (its thread needs no event
    // loop, and an ended program's loop returns at once).
    void expectPortClosed();

    const std::chrono::milliseconds tick;
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    // The unit outlives the updater: its line goes only after the port.
    sim::SimBootLoader unit;
    PortVariable com1;
    romwright::Firmware firmware;

private:
    // Counts the time base's tick as soon as the unit has caught up and the
    // updater has taken what the unit sent, unless the time base stopped in
    // the meantime.
    void tickWhenCaughtUp();
    QTimer catchUp_;
    long tickPasses_ = 0;                // the time base's timer fired
    std::optional<long> unreadSince_;    // the pass that found bytes unread
};

} // namespace testing_support

#endif
