// The limiter and AGC dialogs: the options store their index, the load
// normalises what files leave, the link group follows the configuration, the
// in/out buttons work through the main window's, the report's wording, the
// keys, and what reaches the unit.
#include "signal_path_fixture.h"

#include "signal_path/signal_path_labels.h"
#include "signal_path/signal_path_dialogs.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The option of a group that bears a caption.
QRadioButton* optionCaptioned(const ui::OptionGroup& group, const QString& caption)
{
    // Scans indexes 0 to 7 and returns the first button with exactly this caption, or null when
    // none matches; callers below dereference the result unchecked.
    for (int i = 0; i <= 7; ++i) {
        if (QRadioButton* b = group.button(i); b != nullptr && b->text() == caption)
            return b;
    }
    return nullptr;
}

class LimiterAgcTest : public SignalPathTest {};

TEST_F(LimiterAgcTest, ClickStoresTheOptionsIndex)
{
    // A configuration other than 0 shows the link group, so the link options below are in use.
    start(0, 1);
    struct Case {
        const char* window;
        const char* caption;
        int16_t SettingsModel::*setting;
        int16_t before;
        int16_t stored;
    };
    // Each before value differs from the stored one, so every click is a real change that must arm
    // the countdown; the pairs give the captions' indexes, e.g. "-12dB" is threshold 2 and "35dB"
    // is maximum gain 6.
    const Case cases[] = {
        {"LimiterSetup", "-12dB", &SettingsModel::LimiterThresholdIndex, 0, 2},
        {"LimiterSetup", "-6dB", &SettingsModel::LimiterThresholdIndex, 3, 0},
        {"LimiterSetup", "1.0 seconds", &SettingsModel::LimiterReleaseIndex, 0, 3},
        {"LimiterSetup", "0.250 seconds", &SettingsModel::LimiterReleaseIndex, 0, 1},
        {"LimiterSetup", "Independent", &SettingsModel::LimiterLink, 1, 0},
        {"LimiterSetup", "Linked", &SettingsModel::LimiterLink, 0, 1},
        {"AGCSetup", "50 milliseconds", &SettingsModel::AgcReleaseIndex, 0, 3},
        {"AGCSetup", "400 milliseconds", &SettingsModel::AgcReleaseIndex, 2, 0},
        {"AGCSetup", "35dB", &SettingsModel::AgcMaxGainIndex, 0, 6},
        {"AGCSetup", "5dB", &SettingsModel::AgcMaxGainIndex, 4, 0},
        {"AGCSetup", "20dB", &SettingsModel::AgcMaxGainIndex, 0, 3},
        {"AGCSetup", "Independent", &SettingsModel::AgcLink, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.caption);
        Settings.*c.setting = c.before;
        ui::Form* window = ui::Windows::load(c.window);
        QRadioButton* option = nullptr;
        // Searches every radio button in the window, not one group; if two share a caption the
        // last one found wins.
        for (QRadioButton* b : window->findChildren<QRadioButton*>()) {
            if (b->text() == QLatin1String(c.caption))
                option = b;
        }
        ASSERT_NE(option, nullptr);
        Panel.SettingsSendCountdown = 0;
        option->click();
        EXPECT_EQ(Settings.*c.setting, c.stored);
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);
        ui::Windows::unload(c.window);
    }
}

TEST_F(LimiterAgcTest, LoadReplacesIndexesTheDialogsDoNotOffer)
{
    start(0, 1);
    struct Case {
        int16_t SettingsModel::*setting;
        int16_t stored;
        int16_t loaded;
    };
    // A release or threshold outside 0 to 3 loads as 0, and any nonzero link loads as 1; values in
    // range stay.
    const Case limiterCases[] = {{&SettingsModel::LimiterReleaseIndex, 7, 0},
                                 {&SettingsModel::LimiterReleaseIndex, 2, 2},
                                 {&SettingsModel::LimiterThresholdIndex, -1, 0},
                                 {&SettingsModel::LimiterThresholdIndex, 3, 3},
                                 {&SettingsModel::LimiterLink, 5, 1},
                                 {&SettingsModel::LimiterLink, 0, 0}};
    for (const Case& c : limiterCases) {
        Settings.*c.setting = c.stored;
        auto& d = load<LimiterSetup>();
        EXPECT_EQ(Settings.*c.setting, c.loaded) << c.stored;
        ui::Windows::unload(d.formName());
    }
    // The same rules for the AGC, whose maximum gain has seven options, so 6 stays while 9 and -2
    // become 0.
    const Case agcCases[] = {{&SettingsModel::AgcReleaseIndex, 7, 0},   {&SettingsModel::AgcReleaseIndex, 3, 3},
                             {&SettingsModel::AgcMaxGainIndex, 9, 0},   {&SettingsModel::AgcMaxGainIndex, 6, 6},
                             {&SettingsModel::AgcMaxGainIndex, -2, 0},  {&SettingsModel::AgcLink, 5, 1},
                             {&SettingsModel::AgcLink, 0, 0}};
    for (const Case& c : agcCases) {
        Settings.*c.setting = c.stored;
        auto& d = load<AGCSetup>();
        EXPECT_EQ(Settings.*c.setting, c.loaded) << c.stored;
        ui::Windows::unload(d.formName());
    }

    // The option shown is the one of the stored index: "400 milliseconds"
    // for a release of 7.
    Settings.AgcReleaseIndex = 7;
    auto& agc = load<AGCSetup>();
    // Index 0 of the release group is selected after the load replaced 7 by 0.
    EXPECT_EQ(agc.AGCTCButton.selected(), 0);
    EXPECT_EQ(agc.AGCTCButton.button(0)->text(), "400 milliseconds");
}

TEST_F(LimiterAgcTest, LinkGroupIsShownOnlyInStereo)
{
    // start() is not called, so only the load's own handling of ChannelConfiguration decides the
    // frame's visibility.
    for (int16_t configuration : {0, 1, 2}) {
        SCOPED_TRACE(configuration);
        Settings.ChannelConfiguration = configuration;
        auto& limiter = load<LimiterSetup>();
        auto& agc = load<AGCSetup>();
        // isVisibleTo answers for the dialog's own layout without the dialog being shown.
        EXPECT_EQ(limiter.Frame2->isVisibleTo(&limiter), configuration != 0);
        EXPECT_EQ(agc.Frame2->isVisibleTo(&agc), configuration != 0);
        ui::Windows::unload(LimiterSetup::kFormName);
        ui::Windows::unload(AGCSetup::kFormName);
    }
}

TEST_F(LimiterAgcTest, InOutButtonsPressTheMainWindowsAndTwoPressesRestoreEverything)
{
    start(0, 1);
    auto& limiter = load<LimiterSetup>();
    ASSERT_EQ(Settings.LimiterIn, 0);
    // The dialog's limiter captions carry no & while the main window's do.
    EXPECT_EQ(limiter.Command2->text(), "Limiter Out");
    limiter.Command2->click();
    EXPECT_EQ(Settings.LimiterIn, 1);
    EXPECT_EQ(main->LimiterButton->text(), "&Limiter In");
    EXPECT_EQ(limiter.Command2->text(), "Limiter In");
    limiter.Command2->click();
    EXPECT_EQ(Settings.LimiterIn, 0);
    EXPECT_EQ(main->LimiterButton->text(), "&Limiter Out");
    EXPECT_EQ(limiter.Command2->text(), "Limiter Out");

    auto& agc = load<AGCSetup>();
    const int16_t agcIn = Settings.AgcIn;
    const QString caption = agc.Command2->text();
    const QString mainCaption = main->AGCButton->text();
    // The AGC state is whatever start left, so the test works from its captured value rather than
    // a fixed one.
    EXPECT_EQ(caption, agcIn != 0 ? "A&GC In" : "A&GC Out");
    agc.Command2->click();
    EXPECT_NE(Settings.AgcIn, agcIn);
    EXPECT_EQ(agc.Command2->text(), Settings.AgcIn != 0 ? "A&GC In" : "A&GC Out");
    EXPECT_EQ(main->AGCButton->text(), agc.Command2->text());
    agc.Command2->click();
    EXPECT_EQ(Settings.AgcIn, agcIn);
    EXPECT_EQ(agc.Command2->text(), caption);
    EXPECT_EQ(main->AGCButton->text(), mainCaption);
    ui::Windows::unload(AGCSetup::kFormName);

    // A disabled main button: the dialog's is disabled and reads "Out".
    Settings.AgcIn = 1;
    main->AGCButton->setEnabled(false);
    auto& disabled = load<AGCSetup>();
    EXPECT_FALSE(disabled.Command2->isEnabled());
    EXPECT_EQ(disabled.Command2->text(), "A&GC Out");
}

TEST_F(LimiterAgcTest, CaptionsOfTheStoredSettingsAreTheDialogsOwn)
{
    // The report's wording, without loading a dialog.
    EXPECT_EQ(limiterReleaseCaption(2), "0.500 seconds");
    EXPECT_EQ(agcMaxGainCaption(4), "25dB");
    EXPECT_EQ(limiterThresholdCaption(3), "-15dB");
    EXPECT_EQ(agcReleaseCaption(3), "50 milliseconds");
    EXPECT_EQ(limiterLinkCaption(0), "Independent");
    EXPECT_EQ(agcLinkCaption(1), "Linked");
    // What the loads would make of values the options do not offer.
    EXPECT_EQ(agcReleaseCaption(7), "400 milliseconds");
    EXPECT_EQ(agcMaxGainCaption(-1), "5dB");
    EXPECT_EQ(limiterThresholdCaption(4), "-6dB");
    EXPECT_EQ(limiterLinkCaption(5), "Linked");
    // The caption functions must not load a dialog as a side effect.
    EXPECT_FALSE(ui::Windows::isLoaded(LimiterSetup::kFormName));
    EXPECT_FALSE(ui::Windows::isLoaded(AGCSetup::kFormName));

    // Every index's caption is the caption of the dialog's option.
    Settings.ChannelConfiguration = 1;
    auto& limiter = load<LimiterSetup>();
    auto& agc = load<AGCSetup>();
    // Runs to 6 for the seven gain options; the four release and threshold options are checked up
    // to 3 and the two link options up to 1.
    for (int16_t i = 0; i <= 6; ++i) {
        SCOPED_TRACE(i);
        if (i <= 3) {
            EXPECT_EQ(limiterReleaseCaption(i), limiter.LimiterTCButton.button(i)->text());
            EXPECT_EQ(limiterThresholdCaption(i), limiter.LimiterTHButton.button(i)->text());
            EXPECT_EQ(agcReleaseCaption(i), agc.AGCTCButton.button(i)->text());
        }
        if (i <= 1) {
            EXPECT_EQ(limiterLinkCaption(i), limiter.LimiterLinkButton.button(i)->text());
            EXPECT_EQ(agcLinkCaption(i), agc.AGCLinkButton.button(i)->text());
        }
        EXPECT_EQ(agcMaxGainCaption(i), agc.AGCRangeButton.button(i)->text());
    }
}

TEST_F(LimiterAgcTest, ThresholdAndMaximumGainReachTheUnit)
{
    start();
    auto& limiter = load<LimiterSetup>();
    auto& agc = load<AGCSetup>();
    EXPECT_EQ(sendChanges(), std::vector<Sent>{});
    optionCaptioned(limiter.LimiterTHButton, "-12dB")->click();
    // The threshold change sends only command 8.
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{8, 5193}}));
    // Out, linked (mono), release 1.0 s: 0 in bits 12-13.
    ASSERT_EQ(Settings.LimiterIn, 0);
    optionCaptioned(limiter.LimiterTCButton, "1.0 seconds")->click();
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{4, 0x4FFF}}));
    ASSERT_EQ(Settings.AgcIn, 0);
    ASSERT_EQ(Settings.AgcLink, 1);
    optionCaptioned(agc.AGCRangeButton, "35dB")->click();
    // The maximum gain goes out as command 20 and then in the AGC word of command 19, whose low
    // byte 0x49 is the same 73.
    EXPECT_EQ(sendChanges(), (std::vector<Sent>{{20, 73}, {19, 0x4049}}));
}

// The release times stand with "50 milliseconds" (index 3) at the top and
// "400 milliseconds" (index 0) at the bottom: an arrow at either end goes
// round to the other end, never back against its direction, and the unit
// receives each choice.
TEST_F(LimiterAgcTest, ReleaseTimeArrowsAtTheEndsGoRoundToTheOtherEnd)
{
    start();
    auto& agc = load<AGCSetup>();
    // Keys reach the radio buttons only in an active window, so the dialog is shown and activated
    // first.
    agc.show();
    QApplication::setActiveWindow(&agc);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&agc));
    // Starts from the bottom option and drains the traffic so the first case sees only its own
    // command.
    optionCaptioned(agc.AGCTCButton, "400 milliseconds")->click();
    sendChanges();
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
        int16_t stored;
        std::vector<Sent> sent;
    };
    // The release index in bits 12-13 of the AGC word; the rest stays.
    const Case cases[] = {
        {"400 milliseconds", Qt::Key_Down, "50 milliseconds", 3, {{19, 0x78FF}}},
        {"50 milliseconds", Qt::Key_Up, "400 milliseconds", 0, {{19, 0x48FF}}},
        {"400 milliseconds", Qt::Key_Up, "200 milliseconds", 1, {{19, 0x58FF}}},
        {"200 milliseconds", Qt::Key_Down, "400 milliseconds", 0, {{19, 0x48FF}}},
    };
    // The cases run in order, each starting where the last one ended; in the sent word bits 12 and
    // 13 hold the new index, 0x78FF having 3 there, 0x58FF 1 and 0x48FF 0, while bit 14 and the
    // low bits stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.key == Qt::Key_Down ? " Down" : " Up"));
        QRadioButton* from = optionCaptioned(agc.AGCTCButton, QString::fromLatin1(c.from));
        ASSERT_TRUE(from->isChecked());
        from->setFocus();
        QTest::keyClick(from, c.key);
        QRadioButton* to = optionCaptioned(agc.AGCTCButton, QString::fromLatin1(c.to));
        EXPECT_TRUE(to->isChecked());
        // The focus moves with the check, so a further arrow acts from the new option.
        EXPECT_EQ(QApplication::focusWidget(), to);
        EXPECT_EQ(Settings.AgcReleaseIndex, c.stored);
        EXPECT_EQ(sendChanges(), c.sent);
    }
}

TEST_F(LimiterAgcTest, EscCloseBoxAndOkUnloadAndTheOpenersLoadAfresh)
{
    start(0, 1);
    // Escape, the close box and Return must each unload the dialog.
    for (const char* name : {"LimiterSetup", "AGCSetup"}) {
        SCOPED_TRACE(name);
        ui::Form* d = ui::Windows::load(name);
        d->show();
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(ui::Windows::isLoaded(name));
        // Runs the deletions posted meanwhile, so the next load does not meet a window still
        // waiting to be deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        d = ui::Windows::load(name);
        d->show();
        d->close();
        EXPECT_FALSE(ui::Windows::isLoaded(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        d = ui::Windows::load(name);
        d->show();
        QTest::keyClick(d, Qt::Key_Return);
        EXPECT_FALSE(ui::Windows::isLoaded(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A dialog left loaded (for instance by an earlier hidden load) with an
    // index gone stale: the opener loads it afresh.
    load<AGCSetup>();
    // Changed after the load, so the loaded dialog still shows the old option; only a fresh load
    // turns 7 into 0.
    Settings.AgcReleaseIndex = 7;
    load<LimiterSetup>();
    Settings.LimiterThresholdIndex = 9;
    // Checks that the opener shows the window before running it modally.
    operatorDoes = [](ui::Form& window) { EXPECT_TRUE(window.isVisible()); };
    // Each opener records its dialog in modalShown in the order clicked; the zeros afterwards show
    // that the loads ran afresh.
    main->AGCSetupButton->click();
    main->LimiterSetupButton->click();
    EXPECT_EQ(modalShown, (std::vector<std::string>{"AGCSetup", "LimiterSetup"}));
    EXPECT_EQ(Settings.AgcReleaseIndex, 0);
    EXPECT_EQ(Settings.LimiterThresholdIndex, 0);
}

TEST_F(LimiterAgcTest, AgcStaysShownWhenAnotherWindowIsActivated)
{
    start();
    auto& agc = load<AGCSetup>();
    agc.show();
    // Sent straight to the dialog, as another window's activation would deliver it; the dialog
    // must neither hide nor unload.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&agc, &deactivate);
    EXPECT_TRUE(agc.isVisible());
    EXPECT_TRUE(ui::Windows::isLoaded(AGCSetup::kFormName));
}

} // namespace
