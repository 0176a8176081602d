// The main window's controls, menus and captions as the load lays them out,
// the placement on the screen, and the splash window.
#include "panel_fixture.h"

#include "core/program_info.h"
#include "main/connection.h"
#include "main/program_identity.h"
#include "main/splash.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/geometry.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Coordinates are in twips and relative to the control's parent. For example, StageButton(0) at
// 120,360 lies inside the DSP stage frame, not inside the window.
struct Placement {
    const char* name;
    int left, top, width, height;
    const char* caption;  // nullptr: not a captioned control
};

// Gives the visible caption of a button (radio buttons included), a label or a group box. Any
// other widget yields an empty string.
QString captionOf(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

class LayoutTest : public PanelTest {};

TEST_F(LayoutTest, ControlsSitWhereTheLayoutPutsThem)
{
    RavazaControl& w = mainWindow();
    // Array entries such as "StageFrame(3)" are looked up under exactly that object name.
    const Placement rows[] = {
        {"InputFrame", 30, 0, 1815, 5775, "Input Levels"},
        {"LeftInLabel", 320, 360, 495, 255, "Left"},
        {"RightInLabel", 1020, 360, 495, 255, "Right"},
        {"Bargraph1", 345, 600, 255, 2745, nullptr},
        {"Bargraph2", 1065, 600, 255, 2745, nullptr},
        {"LeftBarGraphLabel(0)", 705, 600, 255, 135, "OL"},
        {"LeftBarGraphLabel(9)", 720, 2760, 255, 135, "-24"},
        {"LeftBarGraphLabel(11)", 705, 3240, 255, 135, "-39"},
        {"GainLabel(0)", 45, 3375, 735, 255, "+99dB"},
        {"GainLabel(1)", 765, 3375, 735, 255, "+99dB"},
        {"LevelSlider(0)", 345, 3615, 255, 1035, nullptr},
        {"LevelSlider(1)", 1065, 3615, 255, 1035, nullptr},
        {"ZeroLevel(0)", 600, 3990, 255, 255, "0"},
        {"ZeroLevel(1)", 1320, 3990, 255, 255, "0"},
        {"LimiterButton", 70, 4755, 1660, 300, "&Limiter Out"},
        {"LimiterSetupButton", 70, 5055, 1660, 300, "Limiter Setup"},
        {"InputHPFButton", 70, 5355, 970, 300, "&IHPF Out"},
        {"Command22", 1050, 5355, 690, 300, "Setup"},
        {"BandwidthFrame", 1880, 0, 2055, 1575, "System Bandwidth"},
        {"ConfigFrame", 1880, 1600, 2055, 1455, "Configuration"},
        {"DSPStageFrame", 1880, 3120, 2055, 1215, "Number DSP Stages"},
        {"StageButton(0)", 120, 360, 495, 255, "2"},
        {"StageButton(1)", 120, 680, 495, 255, "3"},
        {"StageButton(2)", 720, 360, 495, 255, "4"},
        {"StageButton(3)", 720, 680, 495, 255, "5"},
        {"OversizeIndicator", 240, 960, 1440, 195, "Oversized Filters"},
        {"StageFrame(1)", 3960, 0, 1695, 1435, nullptr},
        {"StageFrame(2)", 3960, 1600, 1695, 1435, nullptr},
        {"StageFrame(3)", 5680, 0, 1695, 1435, nullptr},
        {"StageFrame(4)", 5680, 1600, 1695, 1435, nullptr},
        {"FilterCombo(3)", 120, 240, 1455, 345, nullptr},
        {"StageSelectButton(3)", 120, 580, 700, 260, "Select"},
        {"StageControlButton(3)", 810, 580, 765, 260, "Control"},
        {"FilterOutButton(3)", 120, 840, 1455, 255, "Filter Out"},
        {"FreezeButton(3)", 120, 1080, 855, 255, "Freeze"},
        {"StageClear(3)", 960, 1080, 615, 255, "Clear"},
        {"EqFrame(1)", 3960, 3120, 1695, 1215, "Left/Right Eq"},
        {"EqFrame(2)", 5680, 3120, 1695, 1215, "Right Equalizer"},
        {"EQCombo(2)", 120, 240, 1455, 345, nullptr},
        {"EqualizerSelectButton(2)", 120, 580, 700, 260, "Select"},
        {"EqualizerControlButton(2)", 810, 580, 765, 260, "Control"},
        {"EqInOutButton(2)", 120, 840, 1455, 255, "Equalizer Out"},
        {"FilterClearButton", 1890, 4395, 1510, 375, "&Clear All"},
        {"AdaptFreezeButton", 3405, 4395, 2085, 375, "&Adapt Disabled"},
        {"ProcessBypassButton", 5490, 4395, 1880, 375, "&Processor Out"},
        {"Command2", 1890, 4920, 2055, 375, "Co&efficient Display"},
        {"Command1", 1890, 5340, 2055, 375, "&Spectrum Analyzer"},
        {"InfoPicture", 6180, 4920, 545, 545, nullptr},
        {"InfoLabel", 5640, 5520, 1635, 195, nullptr},
        // Right of the Spectrum Analyzer button, which would cover its start.
        {"LegalNoticeLabel", 3960, 5340, 1825, 495, nullptr},
        {"OutputFrame", 7410, 0, 1425, 5775, "Output Levels"},
        {"LeftOutLabel", 210, 360, 495, 255, "Left"},
        {"RightOutLabel", 810, 360, 495, 255, "Right"},
        {"Bargraph3", 210, 600, 255, 2745, nullptr},
        {"Bargraph4", 945, 600, 255, 2745, nullptr},
        {"OutputBarGraphLabel(5)", 570, 1800, 252, 132, "-9"},
        {"OutputHPFButton", 110, 3600, 1220, 375, "&OHPF Out"},
        {"Command23", 110, 4005, 1220, 375, "OHPF Setup"},
        {"AGCButton", 110, 4740, 1220, 375, "A&GC In"},
        {"AGCSetupButton", 110, 5145, 1220, 375, "AGC Setup"},
        {"Command20", 5295, 4800, 870, 255, "Path &Delay"},
        {"Command21", 5295, 5070, 870, 255, "Headphones"},
    };
    for (const Placement& row : rows) {
        SCOPED_TRACE(row.name);
        // `findChild` searches all descendants, so controls nested in frames are found from the
        // window.
        const auto* control = w.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        // The twips are converted to pixels the same way the layout converts them, so the two
        // rectangles compare exactly.
        EXPECT_EQ(control->geometry(), ui::twipsRect(row.left, row.top, row.width, row.height));
        if (row.caption != nullptr) {
            // Rows without a caption skip this check, because `captionOf` returns nothing useful
            // for meters, combos or pictures.
            EXPECT_EQ(captionOf(control), QString::fromLatin1(row.caption));
        }
    }
    // Tooltips and the legal notice are set outside the placement table, so they are checked one
    // by one.
    EXPECT_EQ(w.Command22->toolTip(), "Setup IHPF");
    EXPECT_EQ(w.BWButton.button(3)->toolTip(), "Select 8 kHz Bandwidth");
    EXPECT_EQ(w.StageButton.button(7)->toolTip(), "9 DSP Stages including EQ");
    EXPECT_EQ(w.LegalNoticeLabel->text(), program::legalNotice());
    EXPECT_EQ(w.windowTitle(), program::title() + " Ravaza Control Panel");
}

TEST_F(LayoutTest, PathDelayAndHeadphoneButtonsCoverNoOtherControl)
{
    RavazaControl& w = mainWindow();
    // Both openers sit directly on the client area, so they are compared with their siblings
    // there. A control inside a frame is covered through its frame.
    for (QPushButton* opener : {w.Command20, w.Command21}) {
        ASSERT_EQ(opener->parentWidget(), w.Client);
        for (QObject* child : w.Client->children()) {
            auto* other = qobject_cast<QWidget*>(child);
            // Controls the load hides are skipped, because a hidden overlap is never seen.
            if (other == nullptr || other == opener || !other->isVisibleTo(&w))
                continue;
            EXPECT_FALSE(opener->geometry().intersects(other->geometry()))
                << opener->objectName().toStdString() << " covers " << other->objectName().toStdString();
        }
    }
}

TEST_F(LayoutTest, HiddenControlsAndTheMetersShortenedScale)
{
    RavazaControl& w = mainWindow();
    // Besides the extra meters and gain controls, the load hides the oversize indicator, stage
    // frames 4..8 and all eight stage buttons. An apply brings these back as the setup allows.
    std::vector<QWidget*> hidden = {w.Bargraph5,       w.Bargraph6,       w.LRefInLabel, w.RRefInLabel,
                                    w.GainLabel(2),    w.GainLabel(3),    w.LevelSlider(2), w.LevelSlider(3),
                                    w.ZeroLevel(2),    w.ZeroLevel(3),    w.OversizeIndicator, w.StageFrame(4)};
    // Scale labels 12..14 are hidden on the left and output meters, and the middle and right meter
    // scales are hidden entirely.
    for (int i = 12; i <= 14; ++i) {
        hidden.push_back(w.LeftBarGraphLabel(i));
        hidden.push_back(w.OutputBarGraphLabel(i));
    }
    for (int i = 0; i <= 14; ++i) {
        hidden.push_back(w.MiddleBarGraphLabel(i));
        hidden.push_back(w.RightBarGraphLabel(i));
    }
    for (int i = 0; i <= 7; ++i)
        hidden.push_back(w.StageButton.button(i));
    for (int i = 5; i <= 8; ++i)
        hidden.push_back(w.StageFrame(i));
    for (QWidget* control : hidden)
        EXPECT_TRUE(control->isHidden()) << control->objectName().toStdString();
    // A hidden label still carries its text, here the bottom mark of the longer scale.
    EXPECT_EQ(w.LeftBarGraphLabel(14)->text(), "-63");

    for (QWidget* control : std::vector<QWidget*>{w.LeftBarGraphLabel(11), w.StageFrame(3), w.InfoLabel,
                                                  w.LegalNoticeLabel, w.Bargraph4, w.GainLabel(1)})
        EXPECT_FALSE(control->isHidden()) << control->objectName().toStdString();

    // The segments are sized for the designed box; its shorter height gets a
    // stretched scale.
    for (MeterBox* box : {w.Bargraph1, w.Bargraph2, w.Bargraph3, w.Bargraph4})
        EXPECT_DOUBLE_EQ(box->ScaleHeight, 2745.0 * 3495.0 / 3435.0) << box->objectName().toStdString();
}

TEST_F(LayoutTest, TypeCombosListTheTypesInCodeOrder)
{
    RavazaControl& w = mainWindow();
    for (int stage = 1; stage <= 4; ++stage) {
        // Each of the four stage combos lists all 17 filter types, with item index equal to type
        // code.
        ASSERT_EQ(w.FilterCombo(stage)->count(), 17);
        EXPECT_EQ(w.FilterCombo(stage)->itemText(0), "2CH Adaptive");
        EXPECT_EQ(w.FilterCombo(stage)->itemText(11), "Spectral Inverse");
        EXPECT_EQ(w.FilterCombo(stage)->itemText(16), "Compressor/Expander");
    }
    for (int eq = 1; eq <= 2; ++eq)
        EXPECT_EQ(w.EQCombo(eq)->count(), 4);
    EXPECT_EQ(w.EQCombo(2)->itemText(1), "Spectral Graphic");
    // `QStringList::value` gives an empty string past the end, so the empty entries at 17 and 4
    // confirm the lists hold exactly 17 and 4 names.
    EXPECT_EQ(filterTypeNameList().value(15), "Inverse Comb");
    EXPECT_TRUE(filterTypeNameList().value(17).isEmpty());
    EXPECT_EQ(equalizerTypeNameList().value(3), "Compressor/Expander");
    EXPECT_TRUE(equalizerTypeNameList().value(4).isEmpty());
}

TEST_F(LayoutTest, MenuBar)
{
    RavazaControl& w = mainWindow();
    QStringList bar;
    for (QAction* a : w.MenuBar->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "Setti&ngs", "&View", "S&tand-Alone", "&Report-Generator", "&Help"}));

    // Separators are shown as "-" so they can be checked as items in the list.
    const auto items = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    const QString title = program::title();
    EXPECT_EQ(items(w.FileCom), QStringList({"&New Filter Configuration", "&Save Setup File", "&Open Setup File",
                                             "&View/Edit File Description", "E&xit"}));
    EXPECT_EQ(items(w.SettingsCom), QStringList({"&Connect to " + title, "&Disconnect from " + title, "-",
                                                 "Connect &Settings", "DS&P Settings", "-",
                                                 "&Enable Panel Input Level Controls",
                                                 "Enable Panel &Headphone Controls"}));
    EXPECT_EQ(items(w.LocalConnectSetup), QStringList({"&Com Port", "&Baud Rate"}));
    EXPECT_EQ(items(w.ComPortCom),
              QStringList({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"}));
    EXPECT_EQ(items(w.BaudRateCom), QStringList({"9600 baud", "14400 baud", "19200 baud", "38400 baud"}));
    EXPECT_EQ(items(w.ViewCom), QStringList({"&Coefficient Display", "&Spectrum Analyzer", "&Displays Off"}));
    EXPECT_EQ(items(w.StandAloneCom), QStringList({"Memory&1", "Memory&2", "Memory&3", "Memory&4", "Memory&5",
                                                   "Memory&6", "Memory&7", "Memory&8", "Memory&9", "Memory1&0"}));
    EXPECT_EQ(items(w.ReportGeneratorCom), QStringList({"Print Report To &Printer", "Print Report To &File",
                                                        "&Append Report To File", "&How To Print Screens"}));
    EXPECT_EQ(items(w.HelpCom), QStringList({"&Contents", "&Fast Start Instructions", "&How To Print Screens",
                                             "&About Ravaza Control Program"}));
    // All ten stand-alone memory items are enabled and visible at load.
    for (int i = 0; i <= 9; ++i) {
        EXPECT_TRUE(w.MemorySelect(i)->isEnabled()) << i;
        EXPECT_TRUE(w.MemorySelect(i)->isVisible()) << i;
    }
    EXPECT_TRUE(w.ViewDisplayCom(3)->isChecked());
    // The icon timer runs from the load every 250 ms. The bargraph timer is set to 50 ms but stays
    // stopped.
    EXPECT_EQ(w.IconTimer->interval(), 250);
    EXPECT_TRUE(w.IconTimer->isActive());
    EXPECT_EQ(w.BargraphTimer->interval(), 50);
    EXPECT_FALSE(w.BargraphTimer->isActive());
}

TEST_F(LayoutTest, PlacementOnTheScreen)
{
    // All sizes are in twips, and the window's designed outer size is 8945 by 6465.
    struct Case {
        int screenWidth, screenHeight;  // twips
        int left, top;                  // where start-up centres the window
        int width, height;              // outer size after the fit
    };
    // Vertically: (9000 − 6465) / 2 = 1267.5, which rounds to the even 1268.
    const Case cases[] = {
        // (12000 - 8945) / 2 = 1527.5: the half goes to the even neighbour.
        {12000, 9000, 1528, 1268, 8945, 6465},
        {11000, 8000, 1028, 768, 8945, 6465},
        // Narrower or lower than the window: placed at 0 and made 1000 twips
        // smaller than the screen; not centred again.
        {8000, 9000, 0, 1268, 7000, 6465},
        {12000, 6000, 1528, 0, 8945, 5000},
        {7000, 5000, 0, 0, 6000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        // Each case reloads the window, so its centring and fit start from the designed size and
        // not from a size an earlier case already shrank.
        ui::Windows::resetForTests();
        RavazaControl& w = mainWindow();
        const QSize screen(c.screenWidth, c.screenHeight);
        EXPECT_EQ(w.centredPositionTwips(screen), QPoint(c.left, c.top));
        w.fitToScreen(screen);
        EXPECT_EQ(w.outerSizeTwips(), QSize(c.width, c.height));
        // The client area shrinks with the outer size.
        EXPECT_EQ(w.Client->width(), ui::twipsToPixels(c.width - 110));
        EXPECT_EQ(w.Client->height(), ui::twipsToPixels(c.height - 690));
    }
}

class SplashTest : public PanelTest {};

TEST_F(SplashTest, ShowsWhatStartsThenHandsOverToTheMainWindow)
{
    useRealMainWindow();
    const QString exe = programFolder() + "/XEB-III";
    {
        QFile file(exe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("program");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 3, 7), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    std::vector<std::string> seenAtConnect;
    // The connect runs while the splash is up. This captures what the splash shows then, and
    // checks that the main window is already loaded but not yet shown.
    connectStandIn = [&] {
        const auto* splash = ui::Windows::findAs<VELQStart>();
        ASSERT_NE(splash, nullptr);
        seenAtConnect = {splash->windowTitle().toStdString(), splash->VersionLabel->text().toStdString(),
                         splash->RevDateLabel->text().toStdString(), splash->LegalNoticeLabel->text().toStdString(),
                         std::to_string(Settings.SettingsLoading)};
        EXPECT_FALSE(ui::Windows::findAs<RavazaControl>()->isVisible());
    };

    ui::Windows::load(VELQStart::kFormName);

    const std::string title = program::title().toStdString();
    // Settings loading reads −1 during the connect and 0 once the main window takes over.
    EXPECT_EQ(seenAtConnect, (std::vector<std::string>{"Initializing " + title,
                                                       title + " Ravaza Control Software Version 11.26",
                                                       "Compilation Date:  7 March 2026",
                                                       program::legalNotice().toStdString(), "-1"}));
    // After the hand-over the splash is unloaded and the main window is visible, and the file
    // being found means no warning was raised.
    EXPECT_FALSE(ui::Windows::isLoaded(VELQStart::kFormName));
    ASSERT_TRUE(ui::Windows::isLoaded(RavazaControl::kFormName));
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(Settings.SettingsLoading, 0);
    EXPECT_TRUE(script.messageBoxes().empty());
}

// No program file is written here, so the splash warns that the file is missing and dates the
// label with today's date.
TEST_F(SplashTest, WithoutTheProgramFileTheDateIsTodays)
{
    useRealMainWindow();
    QString revDate;
    connectStandIn = [&] { revDate = ui::Windows::findAs<VELQStart>()->RevDateLabel->text(); };

    ui::Windows::load(VELQStart::kFormName);

    ASSERT_EQ(script.messageBoxes().size(), 1U);
    const ui::MessageBoxRequest box = script.messageBoxes().at(0);
    EXPECT_EQ(box.title, "File Not Found");
    EXPECT_EQ(box.text, "Executable file not found on disk.  Please click on OK to continue");
    EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(box.buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(revDate, "Compilation Date:  " + program::longDate(QDate::currentDate()));
    EXPECT_TRUE(mainWindow().isVisible());
}

} // namespace
