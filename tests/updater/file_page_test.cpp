// The firmware file page: Browse and its dialog, the path box and Next, and
// that the file checked is the one the page shows.
#include "dialogs.h"
#include "firmware.h"
#include "firmware_file.h"
#include "select_file_page.h"
#include "support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using romwright::Firmware;
using romwright::PageId;
using romwright::SelectFirmwareFile;
using testing_support::ScriptedDialogs;

namespace {

// Builds a Firmware with scripted dialogs and a 20ms tick. SetUp runs Main, then picks product 1
// and port 1.
class FilePageTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    Firmware firmware{dialogs, 20ms};

    void SetUp() override
    {
        // ASSERT here skips the test body if the temporary folder could not be made.
        ASSERT_TRUE(folder.isValid());
        firmware.Main();
        firmware.settings.Product = 1;
        firmware.settings.Port = 1;
    }
    SelectFirmwareFile& open()
    {
        // Sets step 3 before showing the page. The cast throws if showPage returns another page
        // type.
        firmware.WizardStep = 3;
        return dynamic_cast<SelectFirmwareFile&>(*firmware.showPage(PageId::SelectFirmwareFile));
    }
    QString goodFile(const char* name = "good.fwr")
    {
        return testing_support::writeFirmwareFile(folder.path(), QString::fromLatin1(name), romwright::kImageLength,
            "VELQ Firmware Version 3.31");
    }
    // 77 bytes with unrelated text, so the check fails and Next leads to ErrorInFile.
    QString badFile() { return testing_support::writeFirmwareFile(folder.path(), "bad.fwr", 77, "nothing"); }
    std::string currentName() const
    {
        // "(none)" when no page is current, such as after the wizard ended.
        return firmware.currentPage() != nullptr ? firmware.currentPage()->objectName().toStdString() : "(none)";
    }
};

TEST_F(FilePageTest, BrowseOffersTheProductsFileAndShowsTheChoice)
{
    // The request carries the product's own file name even though CommonDialog1 held an earlier
    // choice. That earlier name never reaches the dialog.
    for (const auto& [product, offered] : {std::pair{int16_t{0}, "kyvofirm.fwr"}, std::pair{int16_t{1}, "velqfirm.fwr"}}) {
        firmware.settings.Product = product;
        SelectFirmwareFile& page = open();
        page.CommonDialog1.fileName = QStringLiteral("/earlier/choice.fwr");
        dialogs.openAnswers.push_back({true, QStringLiteral("/chosen/new.fwr")});
        page.Command1()->click();

        ASSERT_FALSE(dialogs.openRequests.empty());
        const romwright::OpenFileRequest& request = dialogs.openRequests.back();
        EXPECT_EQ(request.filter, QStringLiteral("Firmware Files (*.fwr)|*.fwr|All Files (*.*)|*.*"));
        EXPECT_EQ(request.fileName, QString::fromLatin1(offered));
        EXPECT_TRUE(request.hideReadOnly);
        EXPECT_EQ(page.Text1()->text(), QStringLiteral("/chosen/new.fwr"));
        EXPECT_TRUE(page.NextButton()->isEnabled());
        // Unloaded so each product starts from a fresh page.
        firmware.unloadPage(page);
    }
}

TEST_F(FilePageTest, CancelledOrFailedDialogChangesNothing)
{
    // An accepted dialog with an empty name and a refused dialog with a name both count as no
    // choice.
    for (const romwright::OpenFileResult& answer : {romwright::OpenFileResult{true, QString()},
             romwright::OpenFileResult{false, QStringLiteral("/ignored.fwr")}}) {
        SelectFirmwareFile& empty = open();
        dialogs.openAnswers.push_back(answer);
        empty.Command1()->click();
        EXPECT_TRUE(empty.Text1()->text().isEmpty());
        EXPECT_FALSE(empty.NextButton()->isEnabled());
        firmware.unloadPage(empty);

        firmware.settings.FilePath = QStringLiteral("/remembered.fwr");
        SelectFirmwareFile& remembered = open();
        dialogs.openAnswers.push_back(answer);
        remembered.Command1()->click();
        // The box keeps the path remembered from settings, and Next stays enabled.
        EXPECT_EQ(remembered.Text1()->text(), QStringLiteral("/remembered.fwr"));
        EXPECT_TRUE(remembered.NextButton()->isEnabled());
        firmware.unloadPage(remembered);
        // Cleared so the next answer starts from an empty setting.
        firmware.settings.FilePath.clear();
    }
}

TEST_F(FilePageTest, NextFollowsThePathBox)
{
    SelectFirmwareFile& page = open();
    EXPECT_FALSE(page.NextButton()->isEnabled());
    page.Text1()->setText(QStringLiteral("/typed"));
    EXPECT_TRUE(page.NextButton()->isEnabled());
    page.Text1()->clear();
    EXPECT_FALSE(page.NextButton()->isEnabled());
}

struct PathCase {
    const char* name;
    // Together with `browse`, says whether Browse ran and which file it returned.
    bool browseGood; // what Browse picked: the good file or the bad one (or nothing)
    bool browse;
    // Together with `type`, says whether a path was typed afterwards and which one.
    bool typeGood;   // what is then typed over the box (or nothing)
    bool type;
    const char* expectedPage;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class FilePathTest : public FilePageTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FilePathTest, TheFileCheckedIsTheFileShown)
{
    const PathCase& c = GetParam();
    const QString good = goodFile();
    const QString bad = badFile();
    SelectFirmwareFile& page = open();
    if (c.browse) {
        dialogs.openAnswers.push_back({true, c.browseGood ? good : bad});
        page.Command1()->click();
    }
    if (c.type)
        page.Text1()->setText(c.typeGood ? good : bad);
    const QString shown = page.Text1()->text();
    page.NextButton()->click();
    EXPECT_EQ(currentName(), c.expectedPage);
    // FilePath equals the text shown when Next was pressed, so the later of browsing and typing
    // decides.
    EXPECT_EQ(firmware.settings.FilePath, shown);
}

// Only a good file in the box at Next reaches the product's close-software page. Whatever was
// browsed before no longer counts.
INSTANTIATE_TEST_SUITE_P(Paths, FilePathTest,
    ::testing::Values(PathCase{"BrowsedGood", true, true, false, false, "CloseSoftwareVELQ"},
        PathCase{"BrowsedBad", false, true, false, false, "ErrorInFile"},
        PathCase{"BrowsedGoodThenTypedBad", true, true, false, true, "ErrorInFile"},
        PathCase{"BrowsedBadThenTypedGood", false, true, true, true, "CloseSoftwareVELQ"},
        PathCase{"TypedGoodWithoutBrowsing", false, false, true, true, "CloseSoftwareVELQ"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(FilePageTest, PreviousRemembersTheShownPathForTheNextVisit)
{
    SelectFirmwareFile& page = open();
    page.Text1()->setText(QStringLiteral("/typed/path.fwr"));
    // Previous stores the box text into settings.FilePath before going back to step 2.
    page.Previous()->click();
    EXPECT_EQ(currentName(), "ComPortSelect");
    EXPECT_EQ(firmware.settings.FilePath, QStringLiteral("/typed/path.fwr"));

    SelectFirmwareFile& again = open();
    EXPECT_EQ(again.Text1()->text(), QStringLiteral("/typed/path.fwr"));
    // A later visit fills both the box and the dialog's starting name from the stored path.
    EXPECT_EQ(again.CommonDialog1.fileName, QStringLiteral("/typed/path.fwr"));
    EXPECT_TRUE(again.NextButton()->isEnabled());

    // An emptied box leaves the remembered path alone.
    again.Text1()->clear();
    // With the box emptied, Previous leaves the stored path as it was.
    again.Previous()->click();
    EXPECT_EQ(firmware.settings.FilePath, QStringLiteral("/typed/path.fwr"));
}

// Pipe-separated description and pattern pairs become ";;"-joined entries, and "*.*" becomes "*".
// A description that lacks its patterns gets them in parentheses, with ";" turned into spaces.
TEST(FileFilter, BecomesQtsForm)
{
    EXPECT_EQ(romwright::qtFileFilter(QStringLiteral("Firmware Files (*.fwr)|*.fwr|All Files (*.*)|*.*")),
        QStringLiteral("Firmware Files (*.fwr);;All Files (*)"));
    EXPECT_EQ(romwright::qtFileFilter(QStringLiteral("Pictures|*.png;*.jpg")), QStringLiteral("Pictures (*.png *.jpg)"));
}

} // namespace
