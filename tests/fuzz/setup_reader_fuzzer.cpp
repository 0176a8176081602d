// Feeds arbitrary bytes to the setup-file reader. Besides crashes and
// sanitizer reports it checks one promise: whatever the reader took into the
// settings, the writer turns into a file that the reader takes whole.
#include "settings/settings.h"
#include "settings/setup_file.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

setupfile::ReadOutcome read(QByteArray bytes, int16_t applyStartupItems)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return setupfile::readSetupItems(buffer, applyStartupItems);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    resetToProgramStart();
    InitSettings();
    // The first byte chooses the start-up flag and whether settings are
    // loading, so every path of the reader is reached.
    const int16_t applyStartupItems = size > 0 && (data[0] & 1) != 0 ? 1 : 0;
    Settings.SettingsLoading = size > 0 && (data[0] & 2) != 0 ? -1 : 0;
    read(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), applyStartupItems);

    const QByteArray written = setupfile::setupFileContents(0);
    Settings.SettingsLoading = 0;
    const setupfile::ReadOutcome again = read(written, 1);
    if (again.status != setupfile::ReadOutcome::Status::Complete || again.itemsRead != setupfile::kItemCount)
        std::abort();
    return 0;
}
