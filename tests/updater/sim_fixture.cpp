#include "sim_fixture.h"

#include "firmware_file.h"
#include "pages.h"
#include "procedures.h"

#include <QFile>

#include <stdexcept>
#include <thread>

namespace testing_support {

LabelTrail::LabelTrail(romwright::WizardPage& page, QLabel* label)
{
    note(label->text());
    connection_ = QObject::connect(&page, &romwright::WizardPage::textShown,
        [this, label](QLabel* shownOn, const QString& text) {
            if (shownOn == label)
                note(text);
        });
}

LabelTrail::~LabelTrail()
{
    QObject::disconnect(connection_);
}

void LabelTrail::note(const QString& text)
{
    if (texts_.isEmpty() || texts_.back() != text)
        texts_.append(text);
}

When::When(std::function<bool()> condition, std::function<void()> action)
{
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this, condition = std::move(condition), action = std::move(action)] {
        if (condition()) {
            timer_.stop();
            action();
        }
    });
    timer_.start();
}

UpdaterOnSim::UpdaterOnSim(std::chrono::milliseconds tick)
    : tick(tick)
    , unit(tick)
    , com1(1, unit.devicePath())
    , firmware(dialogs, tick)
{
}

void UpdaterOnSim::expectPortClosed()
{
    EXPECT_FALSE(firmware.port().isOpen());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (unit.portHeld() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(unit.portHeld());
}

void UpdaterOnSim::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    romwright::installProcedures(firmware);
    firmware.Main();
    unit.followTicks();

    romwright::frmMain& welcome = firmware.welcome();
    QObject::disconnect(&welcome.Timer1, &QTimer::timeout, &welcome, nullptr);
    QObject::connect(&welcome.Timer1, &QTimer::timeout, &welcome, [this] {
        // The timer fires at most once in a pass of the event loop, and
        // between two passes the updater's own loop runs: its ticks mark the
        // passes in which what the unit said is still unread.
        ++tickPasses_;
        if (!catchUp_.isActive())
            tickWhenCaughtUp();
    });
    catchUp_.setInterval(1);
    QObject::connect(&catchUp_, &QTimer::timeout, [this] { tickWhenCaughtUp(); });
}

void UpdaterOnSim::tickWhenCaughtUp()
{
    romwright::frmMain& welcome = firmware.welcome();
    if (!welcome.Timer1.isActive()) {
        catchUp_.stop();
        return;
    }
    // What the loader was to say within this tick is said before it counts,
    // and nothing either side wrote is still on its way through the driver
    // (a busy machine can hold bytes there for many ticks).
    unit.endTick();
    romwright::SerialControl& port = firmware.port();
    const bool inFlight = port.isOpen() && unit.portHeld()
        && ((!unit.jammed() && unit.bytesReadSinceOpen() < static_cast<uint64_t>(port.bytesGiven()))
            || static_cast<uint64_t>(port.bytesTaken() + port.waitingCount()) < unit.bytesWrittenSinceOpen());
    if (inFlight || !unit.caughtUp()) {
        catchUp_.start();
        return;
    }
    catchUp_.stop();
    // Bytes the unit sent that the updater has not taken yet came in this
    // very pass: a tick counted now would reach the updater's limit check
    // before its read, which on an idle machine comes first. The tick waits
    // for the updater to read them, or for a later tick of a wait that does
    // not read.
    if (port.waitingCount() > 0) {
        if (!unreadSince_)
            unreadSince_ = tickPasses_;
        if (tickPasses_ - *unreadSince_ < 2)
            return;
    }
    unreadSince_.reset();
    unit.tickCounted();
    welcome.Timer1_Timer();
}

std::string UpdaterOnSim::currentName() const
{
    return current() != nullptr ? current()->objectName().toStdString() : std::string("(no page)");
}

QString UpdaterOnSim::labelText(const char* name) const
{
    const QLabel* label = find<QLabel>(name);
    return label != nullptr ? label->text() : QStringLiteral("(no label)");
}

void UpdaterOnSim::press(const char* name)
{
    QPushButton* pressed = button(name);
    ASSERT_NE(pressed, nullptr) << name << " on " << currentName();
    ASSERT_TRUE(pressed->isEnabled()) << name << " on " << currentName();
    pressed->click();
}

QString UpdaterOnSim::firmwareFile(int16_t product, const char* version, int leadIn, const char* name)
{
    const QByteArray header = QByteArray(product == 1 ? "VELQ Firmware Version " : "KYVO2 Firmware Version ") + version;
    return writeFirmwareFile(folder.path(), QString::fromLatin1(name), romwright::kImageLength + leadIn, header);
}

sim::Bytes UpdaterOnSim::imageOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the test firmware file");
    const QByteArray image = file.readAll().right(romwright::kImageLength);
    return sim::Bytes(image.begin(), image.end());
}

romwright::CheckFirmwareVersion& UpdaterOnSim::openVersionPage(int16_t product, int32_t baud, const char* fileVersion)
{
    romwright::UpdaterSettings& settings = firmware.settings;
    settings.Product = product;
    settings.Port = 1;
    settings.Baud = baud;
    settings.FilePath = firmwareFile(product, fileVersion);
    if (!romwright::ValidateFirmwareFile(settings))
        throw std::runtime_error("the test firmware file does not pass the check");
    firmware.WizardStep = 5;
    return dynamic_cast<romwright::CheckFirmwareVersion&>(*firmware.showPage(romwright::PageId::CheckFirmwareVersion));
}

romwright::DownloadFirmware& UpdaterOnSim::openDownloadPage(int16_t product, const QString& file)
{
    romwright::UpdaterSettings& settings = firmware.settings;
    settings.Product = product;
    settings.Port = 1;
    settings.FilePath = file;
    if (!romwright::ValidateFirmwareFile(settings))
        throw std::runtime_error("the test firmware file does not pass the check");
    unit.setMode(sim::SimBootLoader::Mode::Boot);
    firmware.WizardStep = 9;
    return dynamic_cast<romwright::DownloadFirmware&>(*firmware.showPage(romwright::PageId::DownloadFirmware));
}

} // namespace testing_support
