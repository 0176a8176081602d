// The firmware file check. A firmware file (".fwr") holds a 262144-byte image at
// its end and at most 40 bytes before it; its first 40 bytes are read as a text
// header that names the product and its version.
#ifndef UPDATER_FIRMWARE_FILE_H
#define UPDATER_FIRMWARE_FILE_H

#include "updater_settings.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <optional>

namespace romwright {

constexpr int32_t kImageLength = 262144;
constexpr int kHeaderLength = 40;

// Checks the file at settings.FilePath for settings.Product: the header must
// name the product (in any letter case), hold a version at the product's fixed
// place and the file must be 262144 to 262184 bytes long. Fills FileVersion and
// ImageSize as it goes, so both keep their new values when only the length
// test fails. Reads the file, never changes it.
bool ValidateFirmwareFile(UpdaterSettings& settings);

// Opens `file` for reading, but only a regular file: a FIFO or a device
// typed as the path would hold the program in the opening or the reading.
bool openFirmwareFile(QFile& file);

// A decimal number with a point ("3.31", " 3.3"), blanks around it allowed.
std::optional<float> parseVersion(const QByteArray& text);

// The version a file's first 40 bytes give for the product: they must name the
// product (in any letter case) and hold a number at the product's fixed place.
std::optional<float> headerVersion(const QByteArray& header, int16_t product);

} // namespace romwright

#endif
