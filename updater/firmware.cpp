#include "firmware.h"

#include "dialogs.h"
#include "pages.h"
#include "select_file_page.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdlib>

namespace romwright {

Firmware::Firmware(Dialogs& dialogs, std::chrono::milliseconds tick)
    : dialogs_(dialogs)
    , tick_(tick)
    , fatalExit_([] { std::_Exit(EXIT_FAILURE); })
{
}

Firmware::~Firmware()
{
    // Pages still loaded, and unloaded ones whose deletion is still pending.
    for (const QPointer<WizardPage>& page : created_)
        delete page.data();
    frmMain_.reset(); // closes the port with its control
}

void Firmware::Main()
{
    frmMain_ = std::make_unique<frmMain>(*this, tick_);
    frmMain_->build();
    loaded_ = {frmMain_.get()};
    current_ = frmMain_.get();
    frmMain_->Form_Load();
    frmMain_->show();

    settings.Port = -1;
    settings.Baud = 38400;
    settings.Product = -1;
    settings.ImageSize = -1;
    settings.FilePath.clear();
}

frmMain& Firmware::welcome() const
{
    Q_ASSERT(frmMain_);
    return *frmMain_;
}

SerialControl& Firmware::port() const
{
    return welcome().MSComm1;
}

// ---- time base -----------------------------------------------------------

void Firmware::DoEvents()
{
    processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void Firmware::DoPendingEvents()
{
    processEvents(QEventLoop::AllEvents);
}

void Firmware::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    if (ended_)
        return;
    ++yieldDepth_;
    QCoreApplication::processEvents(flags);
    --yieldDepth_;
    if (yieldDepth_ == 0)
        releaseRetired();
}

void Firmware::WaitSeconds(int16_t n)
{
    frmMain& page = welcome();
    page.disableTimer1();
    const int start = page.nCounter;
    page.enableTimer1();
    // The counter runs through 32768 values; count the ticks across its wrap.
    while (!ended_ && ((page.nCounter - start) & 0x7FFF) < n)
        DoEvents();
    page.disableTimer1();
}

void Firmware::SetBeginTimeout(int16_t n)
{
    frmMain& page = welcome();
    if (page.nTimeout != 0) {
        // Only one time-out can count at a time; arming a second is a fault of
        // the program itself, which nothing can recover from.
        dialogs_.message(nullptr, QStringLiteral("Error"), QStringLiteral("SetBeginTimeout re-entered, Fatal Error!"),
            Dialogs::Icon::Critical);
        fatalExit_();
        return;
    }
    page.disableTimer1();
    page.nTimeout = n;
    page.enableTimer1();
}

bool Firmware::TimeoutExpired() const
{
    return welcome().nTimeout == 0;
}

void Firmware::SetEndTimeout()
{
    frmMain& page = welcome();
    page.disableTimer1();
    page.nTimeout = 0;
}

// ---- pages ---------------------------------------------------------------

WizardPage* Firmware::createPage(PageId id)
{
    switch (id) {
    case PageId::ChooseProduct:
        return new ChooseProduct(*this);
    case PageId::ComPortSelect:
        return new ComPortSelect(*this);
    case PageId::SelectFirmwareFile:
        return new SelectFirmwareFile(*this);
    case PageId::CheckFirmwareVersion:
        return new CheckFirmwareVersion(*this);
    case PageId::CommError:
        return new CommError(*this);
    case PageId::DownloadFirmware:
        return new DownloadFirmware(*this);
    case PageId::Final:
        return new Final(*this);
    default:
        return new WizardPage(*this, id);
    }
}

WizardPage* Firmware::showPage(PageId id)
{
    if (ended_)
        return nullptr;
    if (id == PageId::frmMain) {
        current_ = frmMain_.get();
        frmMain_->show();
        return current_;
    }
    WizardPage* page = createPage(id);
    std::erase_if(created_, [](const QPointer<WizardPage>& gone) { return gone.isNull(); });
    created_.emplace_back(page);
    page->build();
    loaded_.push_back(page);
    current_ = page;
    page->Form_Load();
    return page;
}

void Firmware::unloadPage(WizardPage& page)
{
    if (&page == frmMain_.get()) {
        page.hide();
        return;
    }
    const auto found = std::find(loaded_.begin(), loaded_.end(), &page);
    if (found == loaded_.end())
        return;
    loaded_.erase(found);
    if (current_ == &page)
        current_ = nullptr;
    page.hide();
    // A page usually unloads itself from its own handler, which returns to the
    // event loop before a deferred delete runs. Inside a wait the loop is
    // entered below some handler that may belong to this very page; the page
    // then stays until the wait is over.
    if (yieldDepth_ > 0)
        retired_.emplace_back(&page);
    else
        page.deleteLater();
}

void Firmware::releaseRetired()
{
    for (const QPointer<WizardPage>& page : retired_)
        if (page)
            page->deleteLater();
    retired_.clear();
}

std::vector<WizardPage*> Firmware::loadedPages() const
{
    return loaded_;
}

QPoint Firmware::storedPosition() const
{
    return welcome().pos();
}

void Firmware::storePosition(const QWidget& page)
{
    welcome().move(page.pos());
}

void Firmware::End()
{
    if (ended_)
        return;
    ended_ = true;
    current_ = nullptr;
    if (frmMain_) {
        frmMain_->disableTimer1();
        frmMain_->nTimeout = 0; // a wait for a time-out in progress ends at once
        frmMain_->MSComm1.setOpen(false);
    }
    for (WizardPage* page : loaded_)
        page->hide();
    QCoreApplication::exit(0);
}

} // namespace romwright
