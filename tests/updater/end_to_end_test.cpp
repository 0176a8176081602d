// The whole wizard with its real procedures, from the welcome page to the
// closing page, against the simulated unit: the version query on the
// running firmware, then the download to the boot loader, for both products.
#include "sim_fixture.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <string>

using testing_support::UpdaterOnSim;

namespace {

// `choose` sets a combo's index directly. `next` presses NextButton and checks the page name and
// its step title.
class EndToEnd : public UpdaterOnSim, public ::testing::WithParamInterface<int16_t> {
protected:
    void choose(const char* combo, int index) { find<QComboBox>(combo)->setCurrentIndex(index); }
    // Its ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test.
    void next(const char* expectedPage, int step)
    {
        press("NextButton");
        ASSERT_EQ(currentName(), expectedPage);
        EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright - Step %1").arg(step));
    }
};

TEST_P(EndToEnd, WelcomeToFinalWithTheImageDelivered)
{
    const int16_t product = GetParam();
    const bool velq = product == 1;
    // Product 1 gets a file with a 40-byte lead-in, product 0 one with none.
    const QString file = firmwareFile(product, "3.31", velq ? 40 : 0);
    sim::SimBootLoader::VersionScript running;
    // The running firmware replies to the version query with "330", while the file is 3.31. Label3
    // must therefore ask for an update.
    running.reply = sim::versionReply("100", "330");
    unit.setVersionScript(running);

    ASSERT_NO_FATAL_FAILURE(next("ChooseProduct", 1));
    choose("Combo1", product);
    ASSERT_NO_FATAL_FAILURE(next("ComPortSelect", 2));
    choose("Combo1", 0); // "*COM 1"
    choose("Combo2", 1); // 14400
    ASSERT_NO_FATAL_FAILURE(next("SelectFirmwareFile", 3));
    // Queued before Command1, so the browse dialog returns this file.
    dialogs.openAnswers.push_back({true, file});
    press("Command1");
    ASSERT_NO_FATAL_FAILURE(next(velq ? "CloseSoftwareVELQ" : "CloseSoftwareKYVO2", 4));
    ASSERT_NO_FATAL_FAILURE(next("CheckFirmwareVersion", 5));

    press("Command1");
    EXPECT_EQ(labelText("Label3"), QStringLiteral("Your firmware needs updating.  Click Next to proceed with update."));
    EXPECT_EQ(unit.versionRequests(), 1);
    // The query runs at the 14400 picked on step 2, while the boot line later runs at 9600.
    EXPECT_EQ(unit.requestLine().baud, 14400u);
    expectPortClosed();

    ASSERT_NO_FATAL_FAILURE(next(velq ? "TurnOffVELQ" : "TurnOffKYVO2", 6));
    // The operator switches the unit off and sets its DIP switches to ON.
    unit.setMode(sim::SimBootLoader::Mode::Boot);
    ASSERT_NO_FATAL_FAILURE(next(velq ? "RemoveVELQCover" : "RemoveKYVO2Cover", 7));
    ASSERT_NO_FATAL_FAILURE(next(velq ? "VELQDIPSwitches" : "KYVO2DIPSwitches", 8));
    ASSERT_NO_FATAL_FAILURE(next("DownloadFirmware", 9));

    press("Command1");
    ASSERT_EQ(currentName(), "Final");
    EXPECT_EQ(current()->windowTitle(), QStringLiteral("Romwright - Step 10"));
    EXPECT_EQ(unit.bootLine().baud, 9600u);
    EXPECT_EQ(unit.answers(), sim::bytesOf("yy"));
    EXPECT_TRUE(unit.image() == imageOf(file));
    EXPECT_FALSE(firmware.port().isOpen());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.beeps.empty());

    press("NextButton"); // "&Finish"
    EXPECT_TRUE(firmware.ended());
}

INSTANTIATE_TEST_SUITE_P(Products, EndToEnd, ::testing::Values(int16_t{0}, int16_t{1}),
    [](const ::testing::TestParamInfo<int16_t>& info) { return info.param == 1 ? "VELQ" : "KYVO2"; });

} // namespace
