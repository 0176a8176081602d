// Replacing a file never destroys the copy already on disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

#include "core/safe_file.h"
#include "test_files.h"

namespace {

class SafeFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_F(SafeFile, CreatesAndReplacesWholeFiles)
{
    const QString target = path("KYVODATA.SET");
    EXPECT_TRUE(core::replaceFileContents(target, "first\r\nversion\r\n"));
    EXPECT_EQ(contentsOf(target), "first\r\nversion\r\n");
    // A shorter replacement leaves no tail of the longer one behind.
    EXPECT_TRUE(core::replaceFileContents(target, "2"));
    EXPECT_EQ(contentsOf(target), "2");
    EXPECT_TRUE(core::replaceFileContents(target, ""));
    EXPECT_EQ(contentsOf(target), "");
    EXPECT_EQ(entries(), QStringList{"KYVODATA.SET"});
}

TEST_F(SafeFile, KeepsThePermissionsOfTheReplacedFile)
{
    const QString target = path("a.zrd");
    put(target, "old");
    namespace fs = std::filesystem;
    const fs::perms perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(target.toStdString(), perms);
    ASSERT_TRUE(core::replaceFileContents(target, "new"));
    EXPECT_EQ(fs::status(target.toStdString()).permissions(), perms);
}

TEST_F(SafeFile, AFolderThatCannotTakeTheFileChangesNothing)
{
    EXPECT_FALSE(core::replaceFileContents(path("missing/folder/a.zrd"), "data"));
    EXPECT_FALSE(core::replaceFileContents(QString(), "data"));
    // The target names a folder: the rename is refused and the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_FALSE(core::replaceFileContents(path("sub"), "data"));
    EXPECT_TRUE(QFileInfo(path("sub")).isDir());
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(SafeFile, AWriteThatFailsPartWayLeavesThePreviousFileByteForByte)
{
    const QString target = path("KYVODATA.SET");
    const QByteArray previous(4000, 'p');
    put(target, previous);
    const QByteArray replacement(200000, 'n');
    {
        FileSizeLimit limit(8192);
        EXPECT_FALSE(core::replaceFileContents(target, replacement));
    }
    EXPECT_EQ(contentsOf(target), previous);
    // The half-written temporary file is gone too.
    EXPECT_EQ(entries(), QStringList{"KYVODATA.SET"});
    // With room again the same write goes through.
    EXPECT_TRUE(core::replaceFileContents(target, replacement));
    EXPECT_EQ(contentsOf(target), replacement);
}

} // namespace
