// The wizard driven headlessly: its pages, their captions and buttons, the move
// table forward and back for both products, the error pages with their step
// arithmetic, the stored position, and the ways out.
#include "firmware.h"
#include "firmware_file.h"
#include "page_texts.h"
#include "pages.h"
#include "select_file_page.h"
#include "support.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using romwright::Firmware;
using romwright::PageId;
using romwright::WizardPage;
using testing_support::ScriptedDialogs;

namespace {

// One time-base second lasts this long in these tests, so the short waits in the cancel tests end
// quickly.
constexpr auto kTick = 20ms;

QString stepCaption(int step)
{
    return QStringLiteral("Romwright - Step %1").arg(step);
}

class WizardTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    QTemporaryDir folder;
    // Declared after dialogs and folder, so it is built after both and destroyed before them;
    // dialogs is passed by reference.
    Firmware firmware{dialogs, kTick};

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Main shows the welcome page, which is where every test starts.
        firmware.Main();
    }

    // Null once the program has ended and no page remains.
    WizardPage* current() const { return firmware.currentPage(); }
    std::string currentName() const
    {
        return current() != nullptr ? current()->objectName().toStdString() : std::string("(no page)");
    }
    // Looks a child up by object name on the current page only, so a button of a page left behind
    // is never found; null when there is no page or no such child.
    template <class Widget>
    Widget* find(const char* name) const
    {
        return current() != nullptr ? current()->findChild<Widget*>(QString::fromLatin1(name)) : nullptr;
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QString labelText(const char* name) const
    {
        const QLabel* label = find<QLabel>(name);
        return label != nullptr ? label->text() : QStringLiteral("(no label)");
    }
    template <class Page>
    Page& pageAs() const
    {
        // Throws instead of using ASSERT, since a googletest fatal assertion can only be used in a
        // function returning void.
        auto* page = dynamic_cast<Page*>(current());
        if (page == nullptr)
            throw std::runtime_error("unexpected page " + currentName());
        return *page;
    }

    // Presses a button as the operator would: only an enabled one reacts.
    void press(const char* name)
    {
        // A fatal assertion here returns only from press, not from the calling test, which then
        // carries on and fails on the next check.
        QPushButton* pressed = button(name);
        ASSERT_NE(pressed, nullptr) << name << " on " << currentName();
        ASSERT_TRUE(pressed->isEnabled()) << name << " on " << currentName();
        pressed->click();
    }
    // Setting the index emits the same change signal an operator's choice would; the combo is
    // assumed to exist.
    void choose(const char* combo, int index) { find<QComboBox>(combo)->setCurrentIndex(index); }

    QString firmwareFile(int16_t product, const char* name = "good.fwr")
    {
        // Product 1 gets the VELQ header and every other value the KYVO2 header, in a file of the
        // full image length so it is accepted.
        const QByteArray header = product == 1 ? "VELQ Firmware Version 3.31" : "KYVO2 Firmware Version 3.31";
        return testing_support::writeFirmwareFile(folder.path(), QString::fromLatin1(name), romwright::kImageLength,
            header);
    }
    // A 1000-byte file with a junk header, which the file page refuses with ErrorInFile.
    QString brokenFile() { return testing_support::writeFirmwareFile(folder.path(), "broken.fwr", 1000, "junk"); }

    void browse(const QString& path)
    {
        // Queues the open dialog's answer before Browse is pressed; with no answer queued the
        // dialog is cancelled.
        dialogs.openAnswers.push_back({true, path});
        press("Command1");
    }
    void toFilePage(int16_t product)
    {
        // Welcome, then ChooseProduct, then ComPortSelect, where index 0 picks port 1 (index i
        // gives Port i + 1), and on to SelectFirmwareFile at the default speed.
        press("NextButton");
        choose("Combo1", product);
        press("NextButton");
        choose("Combo1", 0);
        press("NextButton");
    }
    void toVersionPage(int16_t product)
    {
        toFilePage(product);
        browse(firmwareFile(product));
        // From the file page to the close-software page, then to the version page.
        press("NextButton");
        press("NextButton");
        ASSERT_EQ(currentName(), "CheckFirmwareVersion");
    }
    void toDownloadPage(int16_t product)
    {
        toVersionPage(product);
        // The first press runs without a version query installed and must leave the page as it is.
        press("Command1"); // without a query installed this changes nothing
        firmware.setVersionQuery([](romwright::CheckFirmwareVersion& page) { page.NextButton()->setEnabled(true); });
        press("Command1");
        // Four moves: version page to turn-off, cover, DIP switches and download, steps 6 to 9.
        for (int i = 0; i < 4; ++i)
            press("NextButton");
        ASSERT_EQ(currentName(), "DownloadFirmware");
    }

    // Exactly one page besides the welcome page is loaded, and only the
    // current page is visible.
    void expectOnePageShown() const
    {
        // The welcome page stays loaded at index 0; every other page is unloaded when left, so
        // only the current one joins it.
        const std::vector<WizardPage*> loaded = firmware.loadedPages();
        ASSERT_EQ(loaded.size(), 2u) << currentName();
        EXPECT_EQ(loaded[1], current());
        EXPECT_TRUE(current()->isVisible());
        EXPECT_FALSE(firmware.welcome().isVisible());
    }
};

// ---- the welcome page ------------------------------------------------------

TEST_F(WizardTest, WelcomePageOpensCentredWithoutStepOrPrevious)
{
    EXPECT_EQ(currentName(), "frmMain");
    EXPECT_TRUE(firmware.welcome().isVisible());
    EXPECT_EQ(firmware.welcome().windowTitle(), QStringLiteral("Romwright"));
    EXPECT_EQ(labelText("Label1"), romwright::pageText(1007));
    EXPECT_EQ(button("Previous"), nullptr);
    EXPECT_TRUE(button("NextButton")->isEnabled());
    EXPECT_EQ(button("NextButton")->text(), QStringLiteral("&Next"));
    EXPECT_EQ(button("Cancel")->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(firmware.WizardStep, 0);
    // Every page is 451 by 340, as PageButtonsTest checks for the others.
    EXPECT_EQ(firmware.welcome().size(), QSize(451, 340));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred with integer halves: on a 1920 by 1080 screen the page sits at 960 - 225 and 540 -
    // 170, that is 735, 370.
    EXPECT_EQ(firmware.welcome().pos(), QPoint(screen.width() / 2 - 451 / 2, screen.height() / 2 - 340 / 2));

    const romwright::UpdaterSettings& settings = firmware.settings;
    // -1 marks Port, Product and ImageSize as not chosen yet; the speed starts at 38400.
    EXPECT_EQ(settings.Port, -1);
    EXPECT_EQ(settings.Baud, 38400);
    EXPECT_EQ(settings.Product, -1);
    EXPECT_EQ(settings.ImageSize, -1);
    EXPECT_TRUE(settings.FilePath.isEmpty());
    EXPECT_EQ(settings.FileVersion, 0.0f);
}

TEST_F(WizardTest, WelcomePageComesBackFromTheProductPage)
{
    press("NextButton");
    EXPECT_EQ(currentName(), "ChooseProduct");
    EXPECT_EQ(current()->windowTitle(), stepCaption(1));
    expectOnePageShown();

    press("Previous");
    EXPECT_EQ(currentName(), "frmMain");
    EXPECT_TRUE(firmware.welcome().isVisible());
    EXPECT_EQ(firmware.welcome().windowTitle(), QStringLiteral("Romwright"));
    EXPECT_EQ(firmware.WizardStep, 0);
    // Going back unloads the product page, leaving only the welcome page loaded.
    EXPECT_EQ(firmware.loadedPages().size(), 1u);

    press("NextButton");
    EXPECT_EQ(current()->windowTitle(), stepCaption(1));
}

// ---- the whole row, forward and back -----------------------------------------

class WalkTest : public WizardTest, public ::testing::WithParamInterface<int16_t> {};

struct Stop {
    std::string page;
    int step;
};

// Steps 1 to 10 in order; product 1 takes the VELQ pages and every other value the KYVO2 pages.
std::vector<Stop> stops(int16_t product)
{
    const bool velq = product == 1;
    return {{"ChooseProduct", 1}, {"ComPortSelect", 2}, {"SelectFirmwareFile", 3},
        {velq ? "CloseSoftwareVELQ" : "CloseSoftwareKYVO2", 4}, {"CheckFirmwareVersion", 5},
        {velq ? "TurnOffVELQ" : "TurnOffKYVO2", 6}, {velq ? "RemoveVELQCover" : "RemoveKYVO2Cover", 7},
        {velq ? "VELQDIPSwitches" : "KYVO2DIPSwitches", 8}, {"DownloadFirmware", 9}, {"Final", 10}};
}

TEST_P(WalkTest, ForwardThroughEveryPageAndBackKeepsTheChoices)
{
    const int16_t product = GetParam();
    const QString path = firmwareFile(product);
    bool downloadSawRunningPage = false;
    // The query stub shows the result line and lets the operator on, as a successful query does.
    firmware.setVersionQuery([](romwright::CheckFirmwareVersion& page) {
        page.Label3()->setText(romwright::pageText(1041));
        page.Label3()->show();
        page.NextButton()->setEnabled(true);
    });
    firmware.setFirmwareDownload([&](romwright::DownloadFirmware& page) {
        // Records whether the page was in its running state when the download was called: Previous
        // and Command1 disabled, Cancel enabled, progress bar and both labels shown, the info text
        // empty.
        downloadSawRunningPage = !page.Previous()->isEnabled() && !page.Command1()->isEnabled()
            && page.Cancel()->isEnabled() && page.ProgressBar1()->isVisible() && page.InfoLabel()->isVisible()
            && page.InfoLabel()->text().isEmpty() && page.WarningLabel()->isVisible();
        // Returning true counts as success, so the wizard moves on to Final by itself.
        return true;
    });

    press("NextButton");
    for (const Stop& stop : stops(product)) {
        SCOPED_TRACE(stop.page);
        ASSERT_EQ(currentName(), stop.page);
        EXPECT_EQ(current()->windowTitle(), stepCaption(stop.step));
        EXPECT_EQ(firmware.WizardStep, stop.step);
        expectOnePageShown();
        ASSERT_NE(button("Previous"), nullptr);
        EXPECT_TRUE(button("Previous")->isEnabled());
        EXPECT_TRUE(button("Cancel")->isEnabled());

        if (stop.page == "ChooseProduct") {
            // Next waits for a choice; the combo starts with nothing selected.
            EXPECT_FALSE(button("NextButton")->isEnabled());
            EXPECT_EQ(find<QComboBox>("Combo1")->currentIndex(), -1);
            choose("Combo1", product);
            EXPECT_EQ(firmware.settings.Product, product);
        } else if (stop.page == "ComPortSelect") {
            EXPECT_FALSE(button("NextButton")->isEnabled());
            EXPECT_EQ(find<QComboBox>("Combo1")->currentIndex(), -1);
            EXPECT_EQ(find<QComboBox>("Combo2")->currentText(), QStringLiteral("38400"));
            choose("Combo2", 0);
            EXPECT_EQ(firmware.settings.Baud, 9600);
            // A speed alone does not enable Next; only the port does, and index 8 gives Port 9.
            EXPECT_FALSE(button("NextButton")->isEnabled()) << "a speed alone does not let the operator on";
            choose("Combo1", 8);
            EXPECT_EQ(firmware.settings.Port, 9);
        } else if (stop.page == "SelectFirmwareFile") {
            EXPECT_FALSE(button("NextButton")->isEnabled());
            browse(path);
        } else if (stop.page == "CheckFirmwareVersion") {
            EXPECT_FALSE(button("NextButton")->isEnabled());
            EXPECT_FALSE(find<QLabel>("Label2")->isVisible());
            EXPECT_FALSE(find<QLabel>("Label3")->isVisible());
            press("Command1");
        } else if (stop.page == "DownloadFirmware") {
            EXPECT_EQ(button("NextButton"), nullptr);
            EXPECT_FALSE(find<QProgressBar>("ProgressBar1")->isVisible());
            press("Command1");
            EXPECT_TRUE(downloadSawRunningPage);
            // The successful download has already moved to Final, so Next is not pressed here.
            continue;
        } else if (stop.page == "Final") {
            EXPECT_EQ(button("NextButton")->text(), QStringLiteral("&Finish"));
            // Finish would end the program, so the forward walk stops on this page.
            continue;
        }
        press("NextButton");
    }

    // And back again, one page at a time.
    std::vector<Stop> back = stops(product);
    // Final is the current page, so the way back starts with the page before it.
    back.pop_back();
    for (auto stop = back.rbegin(); stop != back.rend(); ++stop) {
        SCOPED_TRACE(stop->page);
        press("Previous");
        ASSERT_EQ(currentName(), stop->page);
        EXPECT_EQ(current()->windowTitle(), stepCaption(stop->step));
        expectOnePageShown();
        if (stop->page == "ChooseProduct") {
            EXPECT_EQ(find<QComboBox>("Combo1")->currentIndex(), product);
            EXPECT_TRUE(button("NextButton")->isEnabled());
        } else if (stop->page == "ComPortSelect") {
            EXPECT_EQ(find<QComboBox>("Combo1")->currentText(), QStringLiteral("COM 9"));
            EXPECT_EQ(find<QComboBox>("Combo2")->currentText(), QStringLiteral("9600"));
            EXPECT_TRUE(button("NextButton")->isEnabled());
        } else if (stop->page == "SelectFirmwareFile") {
            EXPECT_EQ(find<QLineEdit>("Text1")->text(), path);
            EXPECT_TRUE(button("NextButton")->isEnabled());
        } else if (stop->page == "CheckFirmwareVersion") {
            // A page keeps nothing from an earlier visit.
            EXPECT_FALSE(button("NextButton")->isEnabled());
            EXPECT_FALSE(find<QLabel>("Label3")->isVisible());
        } else if (stop->page == "DownloadFirmware") {
            EXPECT_TRUE(button("Command1")->isEnabled());
            EXPECT_FALSE(find<QProgressBar>("ProgressBar1")->isVisible());
        } else if (button("NextButton") != nullptr) {
            // Pages with nothing to choose let the operator straight on.
            EXPECT_TRUE(button("NextButton")->isEnabled());
        }
    }
    // The last Previous, from ChooseProduct, returns to the welcome page at step 0.
    press("Previous");
    EXPECT_EQ(currentName(), "frmMain");
    EXPECT_TRUE(firmware.welcome().isVisible());
    EXPECT_EQ(firmware.WizardStep, 0);
}

// Each walk runs once per product, named after it.
INSTANTIATE_TEST_SUITE_P(Products, WalkTest, ::testing::Values(int16_t{0}, int16_t{1}),
    [](const ::testing::TestParamInfo<int16_t>& info) { return info.param == 1 ? "VELQ" : "KYVO2"; });

// ---- the error pages and their steps --------------------------------------------

class ErrorPageTest : public WizardTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(ErrorPageTest, FailedQueryGoesBackToThePortPageOrOverrides)
{
    const int16_t product = GetParam();
    const char* turnOff = product == 1 ? "TurnOffVELQ" : "TurnOffKYVO2";
    toVersionPage(product);
    testing_support::Pty pty;
    testing_support::PortVariable variable(1, pty.slavePath());
    // The stub opens the port and then fails, so the test can see the error page close it.
    firmware.setVersionQuery([this](romwright::CheckFirmwareVersion& page) {
        ASSERT_TRUE(firmware.port().setOpen(true));
        page.failQuery();
    });

    press("Command1");
    ASSERT_EQ(currentName(), "CommError");
    EXPECT_FALSE(firmware.port().isOpen());
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright"));
    // WizardStep stays at the port page's step, so Previous goes back there.
    EXPECT_EQ(firmware.WizardStep, 2);
    EXPECT_EQ(button("NextButton"), nullptr);
    EXPECT_EQ(button("Command1")->text(), QStringLiteral("&Override"));
    EXPECT_TRUE(labelText("Label1").contains(romwright::ProductTitle(product)));
    ASSERT_EQ(dialogs.beeps.size(), 1u);
    EXPECT_EQ(dialogs.beeps[0].page, QStringLiteral("CommError"));
    // CommError beeps after it has been shown, unlike ErrorInFile.
    EXPECT_TRUE(dialogs.beeps[0].pageVisible) << "the error page beeps once it is shown";
    expectOnePageShown();

    press("Previous");
    ASSERT_EQ(currentName(), "ComPortSelect");
    EXPECT_EQ(current()->windowTitle(), stepCaption(2));

    // The ordinary road to the version page again, and this time override.
    press("NextButton");
    press("NextButton");
    press("NextButton");
    ASSERT_EQ(currentName(), "CheckFirmwareVersion");
    EXPECT_EQ(current()->windowTitle(), stepCaption(5));
    press("Command1");
    ASSERT_EQ(currentName(), "CommError");
    // Override skips the failed check and goes on to the turn-off page at step 6.
    press("Command1");
    ASSERT_EQ(currentName(), turnOff);
    EXPECT_EQ(current()->windowTitle(), stepCaption(6));
    expectOnePageShown();

    press("Previous");
    ASSERT_EQ(currentName(), "CheckFirmwareVersion");
    EXPECT_EQ(current()->windowTitle(), stepCaption(5));
    // Back on a rebuilt version page, Next is disabled again.
    EXPECT_FALSE(button("NextButton")->isEnabled());
}

TEST_P(ErrorPageTest, RefusedFileShowsErrorInFileThenTheFilePageAgain)
{
    const int16_t product = GetParam();
    toFilePage(product);
    const QString rejected = brokenFile();
    browse(rejected);
    press("NextButton");
    ASSERT_EQ(currentName(), "ErrorInFile");
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright"));
    EXPECT_EQ(labelText("Label1"), romwright::pageText(1029));
    EXPECT_EQ(button("NextButton"), nullptr);
    // WizardStep stays at the file page's step, which Previous returns to.
    EXPECT_EQ(firmware.WizardStep, 3);
    ASSERT_EQ(dialogs.beeps.size(), 1u);
    EXPECT_FALSE(dialogs.beeps[0].pageVisible) << "ErrorInFile beeps just before it shows itself";
    expectOnePageShown();

    press("Previous");
    ASSERT_EQ(currentName(), "SelectFirmwareFile");
    EXPECT_EQ(current()->windowTitle(), stepCaption(3));
    // The refused path stays in the box and Next stays enabled, so the operator may try the same
    // file again.
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), rejected);
    EXPECT_TRUE(button("NextButton")->isEnabled());
}

TEST_P(ErrorPageTest, FailedDownloadShowsCommError2ThenTheDownloadPageAgain)
{
    toDownloadPage(GetParam());
    bool succeed = false;
    // The stub reads succeed when called, so changing it later changes the next download's
    // outcome.
    firmware.setFirmwareDownload([&](romwright::DownloadFirmware&) { return succeed; });

    press("Command1");
    ASSERT_EQ(currentName(), "CommError2");
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright"));
    EXPECT_EQ(labelText("Label1"), romwright::pageText(1059));
    EXPECT_EQ(button("NextButton"), nullptr);
    ASSERT_EQ(dialogs.beeps.size(), 1u);
    EXPECT_TRUE(dialogs.beeps[0].pageVisible);
    expectOnePageShown();

    press("Previous");
    ASSERT_EQ(currentName(), "DownloadFirmware");
    EXPECT_EQ(current()->windowTitle(), stepCaption(9));
    EXPECT_TRUE(button("Previous")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
    // The download page is rebuilt, so the info label from the failed run is gone.
    EXPECT_FALSE(find<QLabel>("InfoLabel")->isVisible());

    succeed = true;
    press("Command1");
    ASSERT_EQ(currentName(), "Final");
    EXPECT_EQ(current()->windowTitle(), stepCaption(10));
    press("Previous");
    EXPECT_EQ(current()->windowTitle(), stepCaption(9));
}

INSTANTIATE_TEST_SUITE_P(Products, ErrorPageTest, ::testing::Values(int16_t{0}, int16_t{1}),
    [](const ::testing::TestParamInfo<int16_t>& info) { return info.param == 1 ? "VELQ" : "KYVO2"; });

TEST_F(WizardTest, ButtonsOfTheWorkingStepsWaitForTheirProcedures)
{
    // Until the version query and the download are plugged in, their buttons
    // leave the page as it is.
    toVersionPage(1);
    press("Command1");
    EXPECT_EQ(currentName(), "CheckFirmwareVersion");
    EXPECT_FALSE(button("NextButton")->isEnabled());

    // showPage jumps straight to the download page without the steps before it.
    firmware.showPage(PageId::DownloadFirmware);
    press("Command1");
    EXPECT_EQ(currentName(), "DownloadFirmware");
    EXPECT_TRUE(button("Previous")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_FALSE(find<QProgressBar>("ProgressBar1")->isVisible());
}

// ---- what each page carries ------------------------------------------------------

struct PageButtons {
    PageId page;
    bool next;
    bool previous;
    const char* command1; // caption, or nullptr for none
    bool stepInCaption;
};

void PrintTo(const PageButtons& c, std::ostream* os)
{
    *os << romwright::pageSpec(c.page).name;
}

class PageButtonsTest : public WizardTest, public ::testing::WithParamInterface<PageButtons> {};

TEST_P(PageButtonsTest, CarriesItsButtons)
{
    const PageButtons& expected = GetParam();
    // Pages with a step caption show this WizardStep, not a number of their own; error pages show
    // only the product name.
    firmware.WizardStep = 4;
    firmware.showPage(expected.page);
    EXPECT_EQ(button("NextButton") != nullptr, expected.next);
    EXPECT_EQ(button("Previous") != nullptr, expected.previous);
    ASSERT_NE(button("Cancel"), nullptr);
    EXPECT_EQ(button("Cancel")->text(), QStringLiteral("&Cancel"));
    if (expected.previous) {
        EXPECT_EQ(button("Previous")->text(), QStringLiteral("&Previous"));
    }
    if (expected.command1 == nullptr) {
        EXPECT_EQ(button("Command1"), nullptr);
    } else {
        EXPECT_EQ(button("Command1")->text(), QString::fromLatin1(expected.command1));
    }
    EXPECT_EQ(current()->windowTitle(), expected.stepInCaption ? stepCaption(4) : QStringLiteral("Romwright"));
    EXPECT_EQ(current()->size(), QSize(451, 340));
    // Every page carries the picture label.
    EXPECT_NE(find<QLabel>("Picture1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageButtonsTest,
    ::testing::Values(PageButtons{PageId::ChooseProduct, true, true, nullptr, true},
        PageButtons{PageId::ComPortSelect, true, true, nullptr, true},
        PageButtons{PageId::SelectFirmwareFile, true, true, "&Browse", true},
        PageButtons{PageId::ErrorInFile, false, true, nullptr, false},
        PageButtons{PageId::CloseSoftwareKYVO2, true, true, nullptr, true},
        PageButtons{PageId::CloseSoftwareVELQ, true, true, nullptr, true},
        PageButtons{PageId::CheckFirmwareVersion, true, true, "&Check Firmware", true},
        PageButtons{PageId::CommError, false, true, "&Override", false},
        PageButtons{PageId::TurnOffKYVO2, true, true, nullptr, true},
        PageButtons{PageId::TurnOffVELQ, true, true, nullptr, true},
        PageButtons{PageId::RemoveKYVO2Cover, true, true, nullptr, true},
        PageButtons{PageId::RemoveVELQCover, true, true, nullptr, true},
        PageButtons{PageId::KYVO2DIPSwitches, true, true, nullptr, true},
        PageButtons{PageId::VELQDIPSwitches, true, true, nullptr, true},
        PageButtons{PageId::DownloadFirmware, false, true, "&Update Firmware", true},
        PageButtons{PageId::CommError2, false, true, nullptr, false},
        PageButtons{PageId::Final, true, true, nullptr, true}),
    [](const ::testing::TestParamInfo<PageButtons>& info) {
        return std::string(romwright::pageSpec(info.param.page).name);
    });

struct ComposedText {
    PageId page;
    int16_t product;
    const char* label;
    const char* text;
};

void PrintTo(const ComposedText& c, std::ostream* os)
{
    *os << romwright::pageSpec(c.page).name << '.' << c.label << " product " << c.product;
}

class ComposedTextTest : public WizardTest, public ::testing::WithParamInterface<ComposedText> {};

TEST_P(ComposedTextTest, NamesTheChosenProduct)
{
    // The product is set before the page loads, since its texts are put together with the product
    // name when the page is built.
    firmware.settings.Product = GetParam().product;
    firmware.showPage(GetParam().page);
    EXPECT_EQ(labelText(GetParam().label).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ComposedTextTest,
    ::testing::Values(
        ComposedText{PageId::ComPortSelect, 1, "Label1",
            "Select the Communications Port (COM Port) to which the VELQ is connected.  This is the same COM Port "
            "that is used when operating the device.  The most common COM Ports are marked with an asterisk (*)."},
        ComposedText{PageId::ComPortSelect, 0, "Label2",
            "Select the Baud rate at which the KYVO II communicates.  The default is given in the box to the "
            "right.  If you have changed this value in the control software select the same value in box to the "
            "right."},
        ComposedText{PageId::CommError, 0, "Label1",
            "An error occured while identifying the firmware version.  Please make sure the KYVO II is ON and "
            "the correct COM Port is selected.  Click Previous to try again."},
        ComposedText{PageId::CommError, 1, "Label6",
            "If one of the above problems has occurred, proceed with the firmware update by clicking the Override "
            "button instead of the Previous button."},
        ComposedText{PageId::DownloadFirmware, 1, "Label3", "2. Power ON the VELQ."},
        ComposedText{PageId::DownloadFirmware, 0, "Label1",
            "Once all the DIP switches are set to the ON position reattach the power cord to the KYVO II and "
            "ensure that the serial (RS-232) cable is attached properly.   Do the following in the listed order.  "
            "If not, the firmware update process will not successfully complete.  If this process is completed "
            "correctly, you will see a progress bar appear at the bottom of this window indicating the progress "
            "of the update."},
        ComposedText{PageId::RemoveVELQCover, 1, "Label1",
            "1. Remove the four front bezzel screws located in pairs on each side of the front panel.  Use a "
            "Phillips type screwdriver.  After the screws have been removed also remove the blue plastic corner "
            "covers."},
        ComposedText{PageId::KYVO2DIPSwitches, 0, "Label2",
            "2. Set all the DIP switches in the ON position (as shown in the picture to the left).  The ON "
            "position is toward the arrow on the switch and to the front of the KYVO II."}));

TEST_F(WizardTest, PortPageListsPortsAndSpeeds)
{
    firmware.showPage(PageId::ComPortSelect);
    QStringList ports;
    for (int i = 0; i < find<QComboBox>("Combo1")->count(); ++i)
        ports << find<QComboBox>("Combo1")->itemText(i);
    // Nine ports, the first two starred.
    EXPECT_EQ(ports.join(QLatin1Char('|')),
        QStringLiteral("*COM 1|*COM 2|COM 3|COM 4|COM 5|COM 6|COM 7|COM 8|COM 9"));
    QStringList speeds;
    for (int i = 0; i < find<QComboBox>("Combo2")->count(); ++i)
        speeds << find<QComboBox>("Combo2")->itemText(i);
    EXPECT_EQ(speeds.join(QLatin1Char('|')), QStringLiteral("9600|14400|19200|38400"));

    choose("Combo1", 1);
    // The combo index is one below the port number: index 1 gives Port 2.
    EXPECT_EQ(firmware.settings.Port, 2);
    // Speed indexes 0 to 3 give 9600, 14400, 19200 and 38400.
    for (const auto& [index, baud] : {std::pair{0, 9600}, std::pair{1, 14400}, std::pair{2, 19200}, std::pair{3, 38400}}) {
        choose("Combo2", index);
        EXPECT_EQ(firmware.settings.Baud, baud);
    }
}

TEST_F(WizardTest, PortPageShowsAnUnlistedSpeedAs38400)
{
    for (const auto& [baud, shown] : {std::pair{9600, "9600"}, std::pair{14400, "14400"}, std::pair{19200, "19200"},
             std::pair{57600, "38400"}}) {
        firmware.settings.Baud = baud;
        WizardPage* page = firmware.showPage(PageId::ComPortSelect);
        EXPECT_EQ(find<QComboBox>("Combo2")->currentText(), QString::fromLatin1(shown)) << baud;
        // Unloading makes the next showPage build a fresh page that reads settings.Baud again.
        firmware.unloadPage(*page);
    }
}

// ---- position ----------------------------------------------------------------------

TEST_F(WizardTest, EveryMoveKeepsTheWizardWhereTheOperatorPutIt)
{
    press("NextButton");
    // The first page opens where the welcome page sits.
    EXPECT_EQ(current()->pos(), firmware.welcome().pos());

    // Each new page opens where the operator last moved the previous one, going forward or back.
    current()->move(123, 77);
    choose("Combo1", 1);
    press("NextButton");
    ASSERT_EQ(currentName(), "ComPortSelect");
    EXPECT_EQ(current()->pos(), QPoint(123, 77));

    current()->move(210, 95);
    press("Previous");
    ASSERT_EQ(currentName(), "ChooseProduct");
    EXPECT_EQ(current()->pos(), QPoint(210, 95));

    current()->move(60, 40);
    press("Previous");
    ASSERT_EQ(currentName(), "frmMain");
    // The welcome page also takes over the position, though it was loaded the whole time.
    EXPECT_EQ(firmware.welcome().pos(), QPoint(60, 40));
}

TEST_F(WizardTest, ErrorPagesOpenAndLeaveAtTheMovedPosition)
{
    toFilePage(1);
    browse(brokenFile());
    // Moving the file page before Next must carry the position into the error page and back.
    current()->move(300, 20);
    press("NextButton");
    ASSERT_EQ(currentName(), "ErrorInFile");
    EXPECT_EQ(current()->pos(), QPoint(300, 20));
    current()->move(30, 200);
    press("Previous");
    EXPECT_EQ(current()->pos(), QPoint(30, 200));
}

// ---- ways out ------------------------------------------------------------------------

struct WayOut {
    PageId page;
    bool titleBar; // closed from the title bar instead of Cancel
};

void PrintTo(const WayOut& c, std::ostream* os)
{
    *os << romwright::pageSpec(c.page).name << (c.titleBar ? " title bar" : " Cancel");
}

class WayOutTest : public WizardTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WayOutTest, EndsTheProgramWithThePortClosed)
{
    testing_support::Pty pty;
    testing_support::PortVariable variable(1, pty.slavePath());
    // The port is opened on the pty first, so the checks below show every way out closes it.
    ASSERT_TRUE(firmware.port().setOpen(true));
    // The welcome page is already shown; every other page is brought up with showPage.
    WizardPage* page = GetParam().page == PageId::frmMain ? &firmware.welcome() : firmware.showPage(GetParam().page);
    if (GetParam().titleBar)
        page->close();
    else
        page->findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    EXPECT_TRUE(firmware.ended());
    EXPECT_FALSE(firmware.port().isOpen());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(firmware.welcome().isVisible());
    // Leaving asks nothing and shows no message.
    EXPECT_TRUE(dialogs.messages.empty()) << "nothing is asked";
}

INSTANTIATE_TEST_SUITE_P(Pages, WayOutTest,
    ::testing::Values(WayOut{PageId::frmMain, false}, WayOut{PageId::frmMain, true},
        WayOut{PageId::ChooseProduct, false}, WayOut{PageId::SelectFirmwareFile, true},
        WayOut{PageId::ErrorInFile, false}, WayOut{PageId::CheckFirmwareVersion, false},
        WayOut{PageId::CheckFirmwareVersion, true}, WayOut{PageId::CommError, false},
        WayOut{PageId::TurnOffVELQ, true}, WayOut{PageId::DownloadFirmware, false},
        WayOut{PageId::DownloadFirmware, true}, WayOut{PageId::CommError2, false}, WayOut{PageId::Final, false},
        WayOut{PageId::Final, true}),
    [](const ::testing::TestParamInfo<WayOut>& info) {
        return std::string(romwright::pageSpec(info.param.page).name) + (info.param.titleBar ? "TitleBar" : "Cancel");
    });

TEST_F(WizardTest, WelcomeCancelUnloadsEveryPage)
{
    press("NextButton");
    // A second page loaded while the first is still current makes three, counting the welcome
    // page.
    firmware.showPage(PageId::ComPortSelect);
    ASSERT_EQ(firmware.loadedPages().size(), 3u);
    // Called directly because the welcome page is not current, so press would find the Cancel
    // button of ComPortSelect.
    firmware.welcome().Cancel_Click();
    EXPECT_TRUE(firmware.ended());
    // Only the welcome page is left loaded.
    EXPECT_EQ(firmware.loadedPages().size(), 1u);
}

TEST_F(WizardTest, FinishEndsTheProgram)
{
    firmware.showPage(PageId::Final);
    press("NextButton");
    EXPECT_TRUE(firmware.ended());
    // Finish ends the program and leaves no current page.
    EXPECT_EQ(current(), nullptr);
}

TEST_F(WizardTest, CancelDuringAQueryWaitEndsAtOnce)
{
    toVersionPage(1);
    testing_support::Pty pty;
    testing_support::PortVariable variable(1, pty.slavePath());
    bool returned = false;
    firmware.setVersionQuery([&](romwright::CheckFirmwareVersion& page) {
        ASSERT_TRUE(firmware.port().setOpen(true));
        // The timer uses the page as its context, so it does not fire if the page is gone by then.
        QTimer::singleShot(3 * kTick, &page, [&page] { page.Cancel()->click(); });
        firmware.WaitSeconds(1000);
        returned = true;
        // failQuery after the program has ended must show no error page and no beep.
        page.failQuery(); // too late: the program is ending
    });
    press("Command1");
    EXPECT_TRUE(returned);
    EXPECT_TRUE(firmware.ended());
    EXPECT_FALSE(firmware.port().isOpen());
    EXPECT_EQ(current(), nullptr);
    EXPECT_TRUE(dialogs.beeps.empty());
}

TEST_F(WizardTest, PageLeftDuringAWaitOutlivesItsRunningHandler)
{
    // The page is left while its own handler waits; the handler must still find
    // it alive when the wait returns, and its late result must change nothing.
    toVersionPage(0);
    firmware.setVersionQuery([this](romwright::CheckFirmwareVersion& page) {
        // Previous is clicked while the handler is still inside its five-second wait.
        QTimer::singleShot(2 * kTick, &page, [&page] { page.Previous()->click(); });
        firmware.WaitSeconds(5);
        page.Label2()->setText(QStringLiteral("still here"));
        // These run after the wait returns, on a page that has already been left; they must not
        // bring it back or show an error page.
        page.failQuery();
    });
    press("Command1");
    EXPECT_EQ(currentName(), "CloseSoftwareKYVO2");
    EXPECT_EQ(current()->windowTitle(), stepCaption(4));
    expectOnePageShown();
    // Lets deferred work on the left page run; the current page must not change.
    testing_support::pumpEvents(3 * kTick); // lets the left page go
    EXPECT_EQ(currentName(), "CloseSoftwareKYVO2");
}

} // namespace
