#include "firmware_file.h"

#include <QFile>
#include <QFileInfo>

namespace romwright {

namespace {

struct HeaderLayout {
    const char* identification;
    int versionStart; // counting from 0
};

// The version sits right after the identification text and one separating
// character when the header begins with it ("VELQ Firmware Version 3.31").
HeaderLayout headerLayout(int16_t product)
{
    if (product == 1)
        return {"velq firmware version", 22};
    return {"kyvo2 firmware version", 23};
}

constexpr int kVersionLength = 4;

} // namespace

std::optional<float> parseVersion(const QByteArray& text)
{
    const QByteArray number = text.trimmed();
    qsizetype i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const float value = number.toFloat(&ok); // C locale, whatever the user's
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<float> headerVersion(const QByteArray& header, int16_t product)
{
    // Bytes, compared letter by letter without regard to case: the header is
    // never decoded as text.
    const QByteArray text = header.left(kHeaderLength);
    const HeaderLayout layout = headerLayout(product);
    if (!text.toLower().contains(layout.identification))
        return std::nullopt;
    return parseVersion(text.mid(layout.versionStart, kVersionLength));
}

bool openFirmwareFile(QFile& file)
{
    return !file.fileName().isEmpty() && QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadOnly);
}

bool ValidateFirmwareFile(UpdaterSettings& settings)
{
    QFile file(settings.FilePath);
    if (!openFirmwareFile(file))
        return false;

    const std::optional<float> version = headerVersion(file.read(kHeaderLength), settings.Product);
    if (!version)
        return false;
    settings.FileVersion = *version;
    settings.ImageSize = kImageLength;

    const qint64 length = file.size();
    file.close();
    return length >= settings.ImageSize && length <= settings.ImageSize + kHeaderLength;
}

} // namespace romwright
