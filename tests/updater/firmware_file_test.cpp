// The firmware file check over generated files: length limits, where and how
// the header names the product, and the version at its fixed place.
#include "firmware_file.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using romwright::kImageLength;
using romwright::UpdaterSettings;
using romwright::ValidateFirmwareFile;

namespace {

// Stored in FileVersion before each check, so a case can tell whether the check wrote a version at
// all.
constexpr float kUntouched = -1.0f;

// One generated file and its expected outcome. The file is `length` bytes of filler with `header`
// written from `headerOffset`, checked for `product`.
struct FileCase {
    const char* name;
    int16_t product;
    qint64 length;
    const char* header;
    qint64 headerOffset;
    bool passes;
    std::optional<float> version; // nullopt: FileVersion and ImageSize untouched
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirmwareFileTest : public ::testing::TestWithParam<FileCase> {
protected:
    // Owned by each test, so each case's file is alone in its folder and is removed afterwards.
    QTemporaryDir folder;
};

TEST_P(FirmwareFileTest, Check)
{
    const FileCase& c = GetParam();
    ASSERT_TRUE(folder.isValid());
    UpdaterSettings settings;
    settings.Product = c.product;
    settings.FileVersion = kUntouched;
    // The header is cut off where the file ends, so TinyFile keeps only its first 30 bytes.
    settings.FilePath = testing_support::writeFirmwareFile(folder.path(), QStringLiteral("image.fwr"), c.length,
        QByteArray(c.header), c.headerOffset);
    QFile file(settings.FilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A snapshot of the contents, compared after the check to prove it wrote nothing.
    const QByteArray before = file.readAll();
    file.close();

    EXPECT_EQ(ValidateFirmwareFile(settings), c.passes);
    // A version means the header was read. The length cases expect it, with ImageSize set, even
    // when the check then fails, as OneByteShort and TinyFile show.
    if (c.version) {
        EXPECT_FLOAT_EQ(settings.FileVersion, *c.version);
        EXPECT_EQ(settings.ImageSize, kImageLength);
    } else {
        EXPECT_EQ(settings.FileVersion, kUntouched);
        EXPECT_EQ(settings.ImageSize, -1);
    }
    // Read only: the file is unchanged and nothing else appeared.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before);
    // Only image.fwr is in the folder, so the check left no other file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

constexpr qint64 kImage = kImageLength;

// Passing lengths run from kImage to kImage + 40 bytes. The product's name, in upper or lower
// case, must lie wholly within the first 40 bytes, and the version comes from bytes 22 to 25 of
// the file. TextEndsTheHeader puts the name at 19 to 39, which leaves "Q Fi" in the version place;
// TwoBlanksAhead leaves "n 3.", which parseVersion refuses below.
INSTANTIATE_TEST_SUITE_P(Files, FirmwareFileTest,
    ::testing::Values(
        FileCase{"ExactImage", 1, kImage, "VELQ Firmware Version 3.31", 0, true, 3.31f},
        FileCase{"OneByteShort", 1, kImage - 1, "VELQ Firmware Version 3.31", 0, false, 3.31f},
        FileCase{"FullLeadIn", 1, kImage + 40, "VELQ Firmware Version 3.31", 0, true, 3.31f},
        FileCase{"HalfLeadInOverlapsImage", 1, kImage + 20, "VELQ Firmware Version 3.31", 0, true, 3.31f},
        FileCase{"OneByteTooLong", 1, kImage + 41, "VELQ Firmware Version 3.31", 0, false, 3.31f},
        FileCase{"TinyFile", 1, 30, "VELQ Firmware Version 3.31", 0, false, 3.31f},
        FileCase{"LowerCase", 1, kImage, "velq firmware version 3.31", 0, true, 3.31f},
        FileCase{"UpperCase", 1, kImage, "VELQ FIRMWARE VERSION 2.07", 0, true, 2.07f},
        FileCase{"KyvoHeader", 0, kImage, "KYVO2 Firmware Version 1.50", 0, true, 1.5f},
        FileCase{"KyvoLowerCaseWithLeadIn", 0, kImage + 40, "kyvo2 firmware version 4.02", 0, true, 4.02f},
        // The text may float, the version does not: one blank ahead still
        // reads a number (the wrong one), two blanks do not.
        FileCase{"OneBlankAhead", 1, kImage, " VELQ Firmware Version 3.31", 0, true, 3.3f},
        FileCase{"TwoBlanksAhead", 1, kImage, "  VELQ Firmware Version 3.31", 0, false, std::nullopt},
        FileCase{"TextEndsTheHeader", 1, kImage, "VELQ Firmware Version", 19, false, std::nullopt},
        FileCase{"TextCrossesByte40", 1, kImage, "VELQ Firmware Version 3.31", 25, false, std::nullopt},
        FileCase{"TextAfterTheHeader", 1, kImage + 40, "VELQ Firmware Version 3.31", 40, false, std::nullopt},
        FileCase{"KyvoFileForVelq", 1, kImage, "KYVO2 Firmware Version 3.31", 0, false, std::nullopt},
        FileCase{"VelqFileForKyvo", 0, kImage, "VELQ Firmware Version 3.31", 0, false, std::nullopt},
        FileCase{"VersionNotANumber", 1, kImage, "VELQ Firmware Version x.31", 0, false, std::nullopt},
        FileCase{"VersionWithComma", 1, kImage, "VELQ Firmware Version 3,31", 0, false, std::nullopt},
        FileCase{"VersionMissing", 1, kImage, "VELQ Firmware Version     ", 0, false, std::nullopt}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Each path that names no regular file (empty, absent, or a directory) fails and leaves ImageSize
// at -1.
TEST(FirmwareFileMissing, NoFileFailsTheCheck)
{
    QTemporaryDir folder;
    for (const QString& path : {QString(), QDir(folder.path()).filePath(QStringLiteral("absent.fwr")), folder.path()}) {
        UpdaterSettings settings;
        settings.Product = 1;
        settings.FilePath = path;
        EXPECT_FALSE(ValidateFirmwareFile(settings)) << path.toStdString();
        EXPECT_EQ(settings.ImageSize, -1);
    }
}

TEST(FirmwareFileSpecial, FifoFailsTheCheckUnopened)
{
    QTemporaryDir folder;
    UpdaterSettings settings;
    settings.Product = 1;
    settings.FilePath = QDir(folder.path()).filePath(QStringLiteral("pipe.fwr"));
    // The check must turn the FIFO down without blocking on it. The helper frees a blocked open
    // after 5 seconds and then fails the test.
    testing_support::expectFifoLeftAlone(settings.FilePath, [&] { EXPECT_FALSE(ValidateFirmwareFile(settings)); });
    EXPECT_EQ(settings.ImageSize, -1);
}

TEST(FirmwareVersion, ReadsADecimalNumber)
{
    // parseVersion accepts blanks around plain digits with at most one point. Exponents, commas, a
    // second point, letters, or no digits give nullopt.
    const std::pair<const char*, std::optional<float>> cases[] = {{"3.31", 3.31f}, {" 3.3", 3.3f}, {"3.3 ", 3.3f},
        {"  12", 12.0f}, {"3.", 3.0f}, {".25", 0.25f}, {"x.31", std::nullopt}, {"3,31", std::nullopt},
        {"3.3.", std::nullopt}, {"1e2", std::nullopt}, {"    ", std::nullopt}, {"", std::nullopt},
        {"n 3.", std::nullopt}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::optional<float> version = romwright::parseVersion(QByteArray(text));
        ASSERT_EQ(version.has_value(), expected.has_value());
        if (expected) {
            EXPECT_FLOAT_EQ(*version, *expected);
        }
    }
}

} // namespace
