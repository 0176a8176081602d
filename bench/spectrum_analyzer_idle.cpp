// The control panel's processor use while the spectrum analyzer shows both
// traces, against a unit on a serial line (the simulated unit program:
// xeb-sim-unit prints the path to give as COM1). It runs the program's own
// start-up (splash, working settings from the current folder, connect, the
// whole setup sent), opens the analyzer through the View menu, shows both
// traces, lets it settle and then measures the process's processor time over
// ten seconds of wall time. With "meters" it leaves the displays off, for the
// connected panel's own figure.
//
//   $ build-release/bin/xeb-sim-unit            -> /dev/pts/7
//   $ COM1=/dev/pts/7 build-release/bench/spectrum_analyzer_idle [analyzer|meters]
//
// Not a test: the figure depends on the machine.
#include "displays/spectrum_analyzer.h"
#include "program/window_registration.h"
#include "link/polls.h"
#include "main/ravaza_control.h"
#include "main/splash.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/form.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/resource.h>

namespace {

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runEvents(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        runEvents(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool analyzer = argc < 2 || std::strcmp(argv[1], "meters") != 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("COM1")) {
        std::fprintf(stderr, "spectrum_analyzer_idle: COM1 must name the unit's line (xeb-sim-unit prints it)\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    registerAllWindows();
    ui::Windows::load(VELQStart::kFormName);
    if (!runUntil([] { return Link.LinkInitialised == -1 && Link.PortOpen == -1; }, std::chrono::seconds(60))) {
        std::fprintf(stderr, "spectrum_analyzer_idle: the panel did not connect\n");
        return 1;
    }
    RavazaControl& mainWindow = *ui::Windows::loadAs<RavazaControl>();
    // The setup the connect sent is through before anything is measured.
    runEvents(std::chrono::seconds(2));
    if (analyzer) {
        mainWindow.ViewDisplayCom_Click(2);
        SpecDisp& display = *ui::Windows::loadAs<SpecDisp>();
        display.DisplayTraceControl.select(2);
        runEvents(std::chrono::seconds(2));
    }

    int spectrumFrames = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        spectrumFrames += LiveData.SpectrumBufferB[0] != 0xA5 ? 1 : 0;
        LiveData.SpectrumBufferB[0] = 0xA5;
    });
    counter.start(100);

    const double before = processorSeconds();
    const auto start = std::chrono::steady_clock::now();
    runEvents(std::chrono::seconds(10));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double used = processorSeconds() - before;
    counter.stop();
    std::printf("%s: %.3f s of processor time over %.2f s wall = %.2f %% of one core; DisplayMode %d, "
                "TraceSelect %d, %d of %d 100 ms checks saw a new yellow frame\n",
                analyzer ? "analyzer, both traces" : "displays off", used, wall, 100.0 * used / wall,
                Panel.DisplayMode, Settings.TraceSelect, spectrumFrames, static_cast<int>(wall * 10));

    mainWindow.ExitCom_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
