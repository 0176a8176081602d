// The updater's frame: the entry procedure Main, the settings record and the
// step number every page reads and writes, the page registry that loads a page
// afresh on every visit, the wizard position, the one-second time base, and the
// end of the program.
//
// The version query and the firmware download are separate procedures that
// plug into their pages through setVersionQuery and setFirmwareDownload.
#ifndef UPDATER_FIRMWARE_H
#define UPDATER_FIRMWARE_H

#include "updater_settings.h"
#include "wizard_page.h"

#include <QEventLoop>
#include <QPoint>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace romwright {

class CheckFirmwareVersion;
class Dialogs;
class DownloadFirmware;
class SerialControl;
class frmMain;

class Firmware {
public:
    // `tick` is the length of the time base's "second" (tests run it faster).
    explicit Firmware(Dialogs& dialogs, std::chrono::milliseconds tick = std::chrono::seconds(1));
    ~Firmware();
    Firmware(const Firmware&) = delete;
    Firmware& operator=(const Firmware&) = delete;

    // Shows the welcome page and sets the settings record to its start values.
    void Main();

    UpdaterSettings settings;
    int16_t WizardStep = 0;

    // The time base. Every wait yields to the event loop, so the pages stay
    // usable while it lasts.
    void WaitSeconds(int16_t n);
    void SetBeginTimeout(int16_t n);
    bool TimeoutExpired() const;
    void SetEndTimeout();
    // One pass of the event loop: handles what is pending, or sleeps until
    // something arrives (the running timer or the port guarantee that).
    void DoEvents();
    // Handles what is pending without sleeping: a reader that has just taken
    // bytes still lets the time base tick and the buttons work.
    void DoPendingEvents();

    frmMain& welcome() const;
    // The program's serial-port control (on the welcome page).
    SerialControl& port() const;
    Dialogs& dialogs() const { return dialogs_; }
    std::chrono::milliseconds tick() const { return tick_; }

    // Loads a page afresh (the welcome page is only shown again) and shows it.
    WizardPage* showPage(PageId id);
    // Unloads a page; the welcome page is only hidden.
    void unloadPage(WizardPage& page);
    // The page the operator is on.
    WizardPage* currentPage() const { return current_; }
    bool isCurrent(const WizardPage& page) const { return !ended_ && current_ == &page; }
    // Every loaded page in load order, the welcome page first.
    std::vector<WizardPage*> loadedPages() const;

    // The wizard's position, kept in the welcome page's left and top.
    QPoint storedPosition() const;
    void storePosition(const QWidget& page);

    // Ends the program at once: the port is closed, every page disappears and
    // the event loop is told to finish.
    void End();
    bool ended() const { return ended_; }

    // The version query run by the version page's "Check Firmware" button. It
    // reports through the page: its status and result lines, its Next button,
    // or its failQuery().
    using VersionQuery = std::function<void(CheckFirmwareVersion&)>;
    void setVersionQuery(VersionQuery query) { versionQuery_ = std::move(query); }
    const VersionQuery& versionQuery() const { return versionQuery_; }

    // The boot-loader dialogue run by the download page's "Update Firmware"
    // button; true when the unit confirmed the new image.
    using FirmwareDownload = std::function<bool(DownloadFirmware&)>;
    void setFirmwareDownload(FirmwareDownload download) { firmwareDownload_ = std::move(download); }
    const FirmwareDownload& firmwareDownload() const { return firmwareDownload_; }

    // What ends the program after the fatal time-out message (tests replace it).
    void setFatalExit(std::function<void()> fatalExit) { fatalExit_ = std::move(fatalExit); }

private:
    void processEvents(QEventLoop::ProcessEventsFlags flags);
    WizardPage* createPage(PageId id);
    void releaseRetired();

    Dialogs& dialogs_;
    std::chrono::milliseconds tick_;
    std::unique_ptr<frmMain> frmMain_;
    std::vector<WizardPage*> loaded_;
    WizardPage* current_ = nullptr;
    // Pages unloaded while a wait was yielding: one of their handlers may still
    // be on the stack below the wait, so they are deleted only later.
    std::vector<QPointer<WizardPage>> retired_;
    std::vector<QPointer<WizardPage>> created_;
    int yieldDepth_ = 0;
    bool ended_ = false;
    VersionQuery versionQuery_;
    FirmwareDownload firmwareDownload_;
    std::function<void()> fatalExit_;
};

} // namespace romwright

#endif
