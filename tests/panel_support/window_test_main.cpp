// The entry point of the panel's window test programs: the offscreen
// platform, an application object in the program's face, and, once every
// test has run, a look at each message box the tests made the panel show:
// each must read whole in that face.
#include "message_box_fit.h"

#include "ui/ui_script.h"
#include "ui/window_font.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <sstream>

namespace {

class MessageBoxesReadWhole : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::ostringstream faults;
        for (const std::string& fault : messageBoxFaults(ui::UiScript::everyBoxTaken()))
            faults << "\n  " << fault;
        EXPECT_TRUE(faults.str().empty()) << "message boxes the tests showed that do not read whole:" << faults.str();
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does: every text in the windows' face.
    ui::useWindowFaceEverywhere();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new MessageBoxesReadWhole);
    return RUN_ALL_TESTS();
}
