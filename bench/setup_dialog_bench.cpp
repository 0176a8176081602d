// Opening the Open Setup File window on a large folder: 20,000 setup files and
// 20,000 other files, the folder both the current one and that of the current
// setup file. The window is timed from its creation (and opening steps) to
// its first paint. The references are one listing of the folder's setup files
// into a list widget, the least the window must do to show them; and the same
// list widget shown, up to its first paint, which adds what showing 20,000
// entries costs any list widget (each entry is measured for the layout).
//
// Run on the offscreen platform (set here when QT_QPA_PLATFORM is not), the
// cases best interleaved (--benchmark_enable_random_interleaving=true).
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "ui/folder_lists.h"
#include "settings/settings.h"
#include "main/setup_dialogs.h"
#include "ui/form.h"
#include "ui/ui_script.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <malloc.h>

#include <memory>

namespace {

constexpr int kSetupFiles = 20000;
constexpr int kOtherFiles = 20000;

// The folder, made once for all the cases; it is the current folder while
// they run.
class LargeFolder {
public:
    LargeFolder()
    {
        if (!dir_.isValid())
            return;
        const QByteArray setup("\"KYVO\"\r\n\"bench\"\r\n0\r\n");
        for (int i = 0; i < kSetupFiles; ++i) {
            if (!put(QStringLiteral("hall%1.zrd").arg(i, 5, 10, QLatin1Char('0')), setup))
                return;
        }
        for (int i = 0; i < kOtherFiles; ++i) {
            if (!put(QStringLiteral("hall%1.txt").arg(i, 5, 10, QLatin1Char('0')), "notes"))
                return;
        }
        ready_ = QDir::setCurrent(dir_.path());
    }
    ~LargeFolder()
    {
        QDir::setCurrent(QDir::rootPath());
    }
    LargeFolder(const LargeFolder&) = delete;
    LargeFolder& operator=(const LargeFolder&) = delete;

    bool ready() const { return ready_; }
    QString path() const { return QDir::cleanPath(dir_.path()); }

private:
    bool put(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir dir_;
    bool ready_ = false;
};

LargeFolder& largeFolder()
{
    static LargeFolder folder;
    return folder;
}

// Counts the paints of a window.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void destroyUnloadedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList setupFilesOf(const QString& folder)
{
    return QDir(folder).entryList(QStringList{QStringLiteral("*.zrd")}, QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

// (a) The reference: the folder's setup files listed into a list widget.
void listFolderIntoListWidget(benchmark::State& state)
{
    if (!largeFolder().ready()) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    const QString folder = largeFolder().path();
    int entries = 0;
    for (auto _ : state) {
        auto list = std::make_unique<QListWidget>();
        list->addItems(setupFilesOf(folder));
        entries = list->count();
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

// (a') The same list widget, the size of the window's file list, shown up to
// its first paint.
void listFolderIntoShownListWidget(benchmark::State& state)
{
    if (!largeFolder().ready()) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    const QString folder = largeFolder().path();
    int entries = 0;
    for (auto _ : state) {
        auto list = std::make_unique<QListWidget>();
        list->resize(209, 149);
        list->addItems(setupFilesOf(folder));
        PaintWatch watch;
        list->installEventFilter(&watch);
        list->show();
        while (!watch.painted)
            QCoreApplication::processEvents();
        state.PauseTiming();
        entries = list->count();
        list->removeEventFilter(&watch);
        list.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

// (b) File > Open: the window loaded (its opening steps run) and shown, up to
// its first paint.
void openSetupFileWindow(benchmark::State& state)
{
    if (!largeFolder().ready()) {
        state.SkipWithError("cannot make the folder");
        return;
    }
    // A box the window might show is recorded, not waited for.
    ui::UiScript script;
    InitSettings();
    Settings.SetupFileName = largeFolder().path() + QStringLiteral("/hall00000.zrd");
    int entries = 0;
    for (auto _ : state) {
        RecSet& window = ui::Windows::get<RecSet>();
        PaintWatch watch;
        window.installEventFilter(&watch);
        window.show();
        while (!watch.painted)
            QCoreApplication::processEvents();
        state.PauseTiming();
        entries = window.File1->count();
        window.removeEventFilter(&watch);
        ui::Windows::unload(RecSet::kFormName);
        destroyUnloadedWindows();
        Settings.SetupFileName = largeFolder().path() + QStringLiteral("/hall00000.zrd");
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
}

// Ten runs each, medians compared.
BENCHMARK(listFolderIntoListWidget)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(listFolderIntoShownListWidget)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(openSetupFileWindow)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Fixed heap thresholds: by default the C library learns them from the
    // frees so far, so whether a case's large lists come from fresh pages
    // (slow to touch the first time) would depend on the cases run before it.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    return runWidgetBenchmarks(argc, argv);
}
