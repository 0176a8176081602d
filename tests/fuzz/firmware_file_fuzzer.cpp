// Feeds arbitrary bytes to the updater's firmware file check and to the read
// of the image it sends. An image is 262144 bytes, far more than a fuzzer
// should have to invent, so the input gives the file's start and its length:
//   byte 0    bit 0: the product chosen (1 VELQ, 0 KYVO II)
//   byte 1    the file is 262016 + this many bytes long (lengths below, within
//             and above the allowed 262144..262184), or as long as the rest of
//             the input when that is longer
//   the rest  the file's first bytes; the file goes on with 0xFF, as an erased
//             memory reads
// Besides crashes and sanitizer reports it checks that the two readers agree:
// the image is read exactly when the file passed the check, and it is then the
// file's last 262144 bytes.
#include "download.h"
#include "firmware_file.h"
#include "scratch_folder.h"
#include "updater_settings.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr qsizetype kShortestLength = romwright::kImageLength - 128;

void require(bool kept, const char* promise)
{
    if (!kept) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || !fuzzscratch::folder().isValid())
        return 0;
    QByteArray contents(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const qsizetype length = std::max(contents.size(), kShortestLength + data[1]);
    contents.append(length - contents.size(), '\xFF');

    romwright::UpdaterSettings settings;
    settings.Product = static_cast<int16_t>(data[0] & 1);
    settings.FilePath = fuzzscratch::pathOf(QStringLiteral("image.fwr"));
    {
        QFile file(settings.FilePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
            return 0;
    }

    const bool passed = romwright::ValidateFirmwareFile(settings);
    // The read after a failed check finds the settings as the check left them.
    const std::optional<QByteArray> image = romwright::readFirmwareImage(settings);
    require(image.has_value() == passed, "the image is read exactly when the file passed the check");
    if (image)
        require(*image == contents.right(romwright::kImageLength), "the image is the file's last 262144 bytes");
    return 0;
}
