// The firmware download against the simulated boot loader, which lets every
// byte take its time on the line at 9600 baud as a serial cable does: the
// whole 262,144-byte image as 2048 acknowledged blocks. The transfer time is
// compared with what those blocks need on the wire alone (270,336 bytes at 960
// bytes a second: 281.6 s); the ratio shows what the program adds per block.
// One run takes about five minutes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

#include "dialogs.h"
#include "firmware.h"
#include "firmware_file.h"
#include "pages.h"
#include "procedures.h"
#include "sim_boot_loader.h"

namespace {

class SilentDialogs final : public romwright::Dialogs {
public:
    void message(QWidget*, const QString&, const QString&, Icon) override {}
    romwright::OpenFileResult openFile(QWidget*, const romwright::OpenFileRequest&) override { return {}; }
    void beep(QWidget*) override {}
};

constexpr double kWireSeconds = 2048.0 * 132.0 / 960.0;

QString writeFirmware(const QString& folder)
{
    QByteArray bytes(romwright::kImageLength, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 151 + 7) & 0xFF);
    bytes.replace(0, 26, "VELQ Firmware Version 3.31");
    const QString path = QDir(folder).filePath(QStringLiteral("velqfirm.fwr"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

void fullTransferAt9600(benchmark::State& state)
{
    double transfer = 0;
    double dialogue = 0;
    bool delivered = true;
    for (auto _ : state) {
        QTemporaryDir folder;
        sim::SimBootLoader unit; // one-second ticks, as the updater's
        unit.setMode(sim::SimBootLoader::Mode::Boot);
        unit.setPacing(true);
        ::setenv("COM1", unit.devicePath().c_str(), 1);

        SilentDialogs dialogs;
        romwright::Firmware firmware(dialogs);
        romwright::installProcedures(firmware);
        firmware.Main();
        firmware.settings.Product = 1;
        firmware.settings.Port = 1;
        firmware.settings.FilePath = writeFirmware(folder.path());
        if (!romwright::ValidateFirmwareFile(firmware.settings))
            std::abort();
        firmware.WizardStep = 9;
        auto& page =
            dynamic_cast<romwright::DownloadFirmware&>(*firmware.showPage(romwright::PageId::DownloadFirmware));

        const auto start = std::chrono::steady_clock::now();
        page.Command1()->click();
        dialogue = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        delivered = delivered && firmware.currentPage() != nullptr
            && firmware.currentPage()->id() == romwright::PageId::Final && unit.blocksKept() == 2048;
        const auto measured = unit.transferTime();
        transfer = measured ? std::chrono::duration<double>(*measured).count() : 0;
        state.SetIterationTime(transfer);
        ::unsetenv("COM1");
    }
    if (!delivered)
        state.SkipWithError("the image was not delivered");
    state.counters["transfer_s"] = transfer;
    state.counters["wire_s"] = kWireSeconds;
    state.counters["ratio"] = transfer / kWireSeconds;
    state.counters["dialogue_s"] = dialogue;
}

BENCHMARK(fullTransferAt9600)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
