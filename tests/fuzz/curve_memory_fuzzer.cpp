// Feeds arbitrary bytes to the curve-memory reader as the contents of a memory
// file, then to the clamp, as a recall does. The first byte chooses what the
// file is read for; the rest is the file:
//   bits 0-2  CurveMemoryKind 0..7 (kinds outside 1..4 read as kind 0)
//   bit 3     stereo linked (ChannelConfiguration 1), which fills both equalizers
//   bits 4-5  the current stage 1..4
//   bit 6     the current equalizer 1 or 2
// Besides crashes and sanitizer reports it checks one promise: whatever the
// recall left in the settings, the writer stores as a memory whose values
// read back whole, one by one in their forms, and nothing after them.
#include "fuzz_checks.h"
#include "scratch_folder.h"

#include "settings/clamp.h"
#include "settings/curve_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "ui/ui_script.h"

#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// How many integers, then how many singles, a memory of the kind holds.
struct Layout {
    int integers;
    int singles;
};

Layout layoutOf(int16_t kind)
{
    switch (kind) {
    case 1:
    case 4:
        return {20, 0};
    case 2:
        return {6, 460};
    case 3:
        return {0, 460};
    default:
        return {0, 115};
    }
}

void requireReadsBackWhole(const QString& path, Layout layout)
{
    QFile file(path);
    fuzzchecks::require(file.open(QIODevice::ReadOnly), "a stored memory can be opened");
    setupfile::ItemReader reader(file);
    for (int i = 0; i < layout.integers; ++i)
        fuzzchecks::require(reader.readInteger().has_value(), "every stored integer reads back");
    for (int i = 0; i < layout.singles; ++i)
        fuzzchecks::require(reader.readSingle().has_value(), "every stored single reads back");
    fuzzchecks::require(reader.atEnd(), "a stored memory holds nothing after its values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !fuzzscratch::folder().isValid())
        return 0;
    const uint8_t choice = data[0];
    const QString memory = fuzzscratch::pathOf(QStringLiteral("QZ000.DAT"));
    {
        QFile file(memory);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }

    resetToProgramStart();
    InitSettings();
    ui::UiScript script;
    CurveMemoryKind = static_cast<int16_t>(choice & 7);
    Settings.ChannelConfiguration = (choice & 8) != 0 ? 1 : 0;
    Panel.CurrentStage = static_cast<int16_t>(1 + ((choice >> 4) & 3));
    Panel.CurrentEqualizer = static_cast<int16_t>(1 + ((choice >> 6) & 1));

    // As a recall does: the clamp takes what the file held.
    LoadCurveFile(memory);
    ClampSettings();
    const QString stored = fuzzscratch::pathOf(QStringLiteral("QZ001.DAT"));
    fuzzchecks::require(SaveCurveFile(stored), "whatever was read can be stored");
    fuzzchecks::requireNoErrorTrap(script);
    fuzzchecks::require(script.messageBoxes().empty(), "reading and storing a memory shows nothing");
    requireReadsBackWhole(stored, layoutOf(CurveMemoryKind));
    return 0;
}
