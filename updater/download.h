// The firmware download behind the download page's "Update Firmware" button:
// the boot loader's dialogue at 9600 baud, the image sent as 132-byte blocks
// that the unit acknowledges one by one, and the unit's checksum of what it
// received compared with the image's byte sum.
#ifndef UPDATER_DOWNLOAD_H
#define UPDATER_DOWNLOAD_H

#include "updater_settings.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace romwright {

class DownloadFirmware;

namespace control {
constexpr char SOH = 1;
constexpr char EOT = 4;
constexpr char ACK = 6;
constexpr char NAK = 21;
} // namespace control

constexpr int kBlockData = 128;
constexpr int kBlockLength = kBlockData + 4;

// The image to send, read once from the chosen file: its last ImageSize
// bytes. Nothing when the file no longer passes the file check (shorter or
// longer than allowed, a header without the product's name) or names another
// version than the one the file check read, so a file changed since then is
// neither sent nor "verified" against a sum that includes padding.
std::optional<QByteArray> readFirmwareImage(const UpdaterSettings& settings);

// Block n (from 1) of the image: SOH, n mod 256 and its complement to 255, the
// 128 image bytes from 128 x (n - 1), and their sum mod 256.
QByteArray transferBlock(const QByteArray& image, int n);

// The checksum the boot loader reported after the transfer: the first
// occurrence of "Checksum" (any letter case) followed, 11 characters from its
// start, by "0x" and four characters; `digits` are those four, `end` the
// position after them. Nothing until such a line has come.
struct ChecksumReport {
    QByteArray digits;
    qsizetype end = 0;
};
std::optional<ChecksumReport> findChecksumReport(const QByteArray& text);

// Whether the reported digits name the image's 16-bit byte sum: the sum in
// hexadecimal, padded with zeros to the reported length, in any letter case.
bool checksumAgrees(const QByteArray& digits, int32_t checksum);

// Sends the image: waits for the boot loader's first NAK (also in `carried`,
// the text that came with its last prompt), then every block until the unit
// acknowledges it (ten tries each), then EOT (ten tries). Adds each image byte
// once to `checksum`, kept mod 65536. On success the port stays open and
// `carried` holds what came after the ACK of EOT; on failure the port is
// closed and the armed time limit disarmed.
bool SendFirmwareImage(DownloadFirmware& page, const QByteArray& image, int32_t& checksum, QByteArray& carried);

// The whole boot-loader dialogue for the chosen product; true only when the
// unit reported the image's checksum. The port is closed on every return.
bool UpdateFirmware(DownloadFirmware& page);

} // namespace romwright

#endif
