// The control panel's processor use while a live display is open, against the
// meters alone, and its start-up against a bare window of 60 buttons, all in
// one run.
//
// The program runs itself once per case, each a process of its own with the
// offscreen platform, against a simulated unit that this program keeps on a
// pseudo-terminal (COM1), pacing the line at the panel's speed (38400 baud
// from factory defaults) and changing its meter levels and analyzer frames
// every 50 ms as a unit with a signal would. The cases run interleaved,
// `rounds` times (3 by default):
//  - meters:   connected, displays off: the main window's meters alone;
//  - analyzer: the spectrum analyzer open, both traces;
//  - coef:     the coefficient display open;
//  each settles, then measures its processor time and the paint events of
//  all its widgets over ten seconds of wall time;
//  - startup:  the program's own start-up (splash, working settings from an
//    empty folder, connect, the setup sent, the displays loaded hidden): its
//    peak resident size and the time until the displays are loaded;
//  - bare:     a window of 60 push buttons shown: its peak resident size and
//    the time until it has painted.
// The figures are ratios: each display's processor time against the meters'
// of the same round, the start-up's peak size and time against the bare
// window's.
//
//   $ build-rel/bin/spectrum_analyzer_idle [rounds]
//
// Not a test: the figures depend on the machine.
#include "displays/coef_disp.h"
#include "displays/spectrum_analyzer.h"
#include "link/display_windows.h"
#include "program/window_registration.h"
#include "link/polls.h"
#include "main/ravaza_control.h"
#include "main/splash.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "sim_unit.h"
#include "ui/form.h"
#include "ui/picture.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMeasured = std::chrono::seconds(10);

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void runEvents(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        runEvents(std::chrono::milliseconds(5));
    }
    return true;
}

// Counts the paint events of every widget of the program: those of the
// pictures (plots and meters), of the windows themselves (their background)
// and of all other controls.
class PaintCounter : public QObject {
public:
    int pictures = 0;
    int windows = 0;
    int controls = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        if (qobject_cast<ui::Picture*>(watched) != nullptr)
            ++pictures;
        else if (static_cast<QWidget*>(watched)->isWindow())
            ++windows;
        else
            ++controls;
        return false;
    }
};

// ---- the cases, each in a process of its own ----

int runBare(int argc, char** argv, Clock::time_point started)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* grid = new QGridLayout(&window);
    for (int i = 0; i < 60; ++i)
        grid->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i + 1), &window), i / 6, i % 6);
    PaintCounter painted;
    window.installEventFilter(&painted);
    window.show();
    if (!runUntil([&] { return painted.windows > 0; }, std::chrono::seconds(30)))
        return 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("RESULT bare rss=%ld seconds=%.4f cpu=%.4f\n", peakResidentKilobytes(), seconds, processorSeconds());
    return 0;
}

bool connectPanel()
{
    registerAllWindows();
    ui::Windows::load(VELQStart::kFormName);
    return runUntil(
        [] {
            return Link.LinkInitialised == -1 && Link.PortOpen == -1 && ui::Windows::find(kAnalyzerWindow) != nullptr
                && ui::Windows::find(kCoefDisplayWindow) != nullptr;
        },
        std::chrono::seconds(120));
}

void exitPanel()
{
    if (auto* main = ui::Windows::loadAs<RavazaControl>())
        main->ExitCom_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int runStartup(int argc, char** argv, Clock::time_point started)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!connectPanel()) {
        std::fprintf(stderr, "spectrum_analyzer_idle: the panel did not connect\n");
        return 1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("RESULT startup rss=%ld seconds=%.4f cpu=%.4f\n", peakResidentKilobytes(), seconds,
                processorSeconds());
    std::fflush(stdout);
    exitPanel();
    return 0;
}

int runDisplay(int argc, char** argv, const std::string& mode)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!connectPanel()) {
        std::fprintf(stderr, "spectrum_analyzer_idle: the panel did not connect\n");
        return 1;
    }
    RavazaControl& mainWindow = *ui::Windows::loadAs<RavazaControl>();
    // The setup the connect sent is through before anything is measured.
    runEvents(std::chrono::seconds(2));
    if (mode == "analyzer") {
        mainWindow.ViewDisplayCom_Click(2);
        ui::Windows::loadAs<SpecDisp>()->DisplayTraceControl.select(2);
    } else if (mode == "coef") {
        mainWindow.ViewDisplayCom_Click(1);
    }
    runEvents(std::chrono::seconds(2));

    int spectrumFrames = 0;
    QTimer frameCheck;
    QObject::connect(&frameCheck, &QTimer::timeout, [&] {
        spectrumFrames += LiveData.SpectrumBufferB[0] != 0xA5 ? 1 : 0;
        LiveData.SpectrumBufferB[0] = 0xA5;
    });
    if (mode == "analyzer")
        frameCheck.start(100);

    PaintCounter painted;
    app.installEventFilter(&painted);
    const double before = processorSeconds();
    const auto start = Clock::now();
    runEvents(kMeasured);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double used = processorSeconds() - before;
    app.removeEventFilter(&painted);
    frameCheck.stop();
    const double ticks = wall * 10;
    std::printf("RESULT %s cpu=%.5f pictures=%.3f windows=%.3f controls=%.3f frames=%.2f mode=%d\n", mode.c_str(),
                used / wall, painted.pictures / ticks, painted.windows / ticks, painted.controls / ticks,
                spectrumFrames / wall, Panel.DisplayMode);
    std::fflush(stdout);
    exitPanel();
    return 0;
}

// ---- the run: the simulated unit and the cases interleaved ----

struct CaseResult {
    bool ok = false;
    std::map<std::string, double> values;
};

// A unit with a signal: meter levels and both analyzer frames change every 50 ms.
class LivelyUnit {
public:
    LivelyUnit()
    {
        unit_.setLiveDataReplies(true);
        unit_.setLinePaced(true);
        vary();
        thread_ = std::thread([this] {
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                vary();
            }
        });
    }
    ~LivelyUnit()
    {
        stop_ = true;
        thread_.join();
    }
    LivelyUnit(const LivelyUnit&) = delete;
    LivelyUnit& operator=(const LivelyUnit&) = delete;

    const std::string& devicePath() const { return unit_.devicePath(); }

private:
    void vary()
    {
        std::uniform_int_distribution<int> noise(-6, 6);
        sim::StatusFields status;
        for (size_t k = 0; k < status.meters.size(); ++k)
            status.meters[k] = static_cast<uint16_t>(std::clamp(4000 + 800 * noise(random_), 1, 20000));
        unit_.setStatusFields(status);
        sim::Bytes blue(1024), yellow(1024);
        for (size_t i = 0; i < blue.size(); ++i) {
            // A falling spectrum with a few peaks, and the noise of a live signal.
            const double shape = 170 - 60.0 * static_cast<double>(i) / 1024 + (i % 97 == 0 ? 15 : 0);
            blue[i] = static_cast<uint8_t>(std::clamp(shape + noise(random_), 0.0, 255.0));
            yellow[i] = static_cast<uint8_t>(std::clamp(shape - 20 + noise(random_), 0.0, 255.0));
        }
        unit_.setSpectrumFrames(blue, yellow);
    }

    sim::SimUnit unit_;
    std::mt19937 random_{40};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

CaseResult runCase(const std::string& program, const std::string& mode)
{
    CaseResult result;
    LivelyUnit unit;
    // An empty folder: factory settings, and nothing the run writes stays.
    char folderTemplate[] = "/tmp/xeb-idle-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr)
        return result;
    const std::string command = "cd '" + std::string(folder) + "' && QT_QPA_PLATFORM=offscreen COM1='"
                                + unit.devicePath() + "' '" + program + "' --case " + mode;
    FILE* output = popen(command.c_str(), "r");
    if (output != nullptr) {
        char line[512];
        while (std::fgets(line, sizeof line, output) != nullptr) {
            if (std::strncmp(line, "RESULT ", 7) != 0)
                continue;
            result.ok = true;
            char* rest = line + 7;
            rest += std::strcspn(rest, " ");
            for (char* field = std::strtok(rest, " \n"); field != nullptr; field = std::strtok(nullptr, " \n")) {
                if (char* equals = std::strchr(field, '=')) {
                    *equals = '\0';
                    result.values[field] = std::strtod(equals + 1, nullptr);
                }
            }
        }
        result.ok = pclose(output) == 0 && result.ok;
    }
    std::filesystem::remove_all(folder);
    return result;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int runAll(const std::string& program, int rounds)
{
    const std::vector<std::string> cases = {"meters", "analyzer", "coef", "startup", "bare"};
    std::map<std::string, std::vector<CaseResult>> results;
    for (int round = 1; round <= rounds; ++round) {
        for (const std::string& mode : cases) {
            CaseResult result = runCase(program, mode);
            if (!result.ok) {
                std::fprintf(stderr, "spectrum_analyzer_idle: the %s case failed\n", mode.c_str());
                return 1;
            }
            std::printf("round %d %-8s", round, mode.c_str());
            for (const auto& [name, value] : result.values)
                std::printf(" %s=%g", name.c_str(), value);
            std::printf("\n");
            std::fflush(stdout);
            results[mode].push_back(std::move(result));
        }
    }

    const auto ratios = [&](const std::string& mode, const std::string& reference, const std::string& value) {
        std::vector<double> r;
        for (int i = 0; i < rounds; ++i)
            r.push_back(results[mode][static_cast<size_t>(i)].values[value]
                        / results[reference][static_cast<size_t>(i)].values[value]);
        return r;
    };
    const auto column = [&](const std::string& mode, const std::string& value) {
        std::vector<double> v;
        for (const CaseResult& r : results[mode])
            v.push_back(r.values.at(value));
        return v;
    };
    std::printf("\nmedian of %d rounds\n", rounds);
    for (const std::string& mode : {std::string("meters"), std::string("analyzer"), std::string("coef")}) {
        std::printf("%-8s %6.2f %% of a core, %.2f x the meters' processor time; paints per tick: %.2f pictures, "
                    "%.2f windows, %.2f other controls\n",
                    mode.c_str(), 100 * median(column(mode, "cpu")), median(ratios(mode, "meters", "cpu")),
                    median(column(mode, "pictures")), median(column(mode, "windows")),
                    median(column(mode, "controls")));
    }
    std::printf("analyzer %.2f new frames a second\n", median(column("analyzer", "frames")));
    std::printf("startup  peak resident %.2f x the bare window's; time to the displays loaded %.2f x the bare "
                "window's time to its first paint; processor time %.2f x\n",
                median(ratios("startup", "bare", "rss")), median(ratios("startup", "bare", "seconds")),
                median(ratios("startup", "bare", "cpu")));
    std::printf("         (peak resident %.0f kB against %.0f kB)\n", median(column("startup", "rss")),
                median(column("bare", "rss")));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point started = Clock::now();
    if (argc >= 3 && std::strcmp(argv[1], "--case") == 0) {
        const std::string mode = argv[2];
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (mode == "bare")
            return runBare(argc, argv, started);
        if (mode == "startup")
            return runStartup(argc, argv, started);
        return runDisplay(argc, argv, mode);
    }
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    return runAll(program, rounds);
}
