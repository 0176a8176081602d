// The Stand-Alone menu and its AuxCtl window: what the window offers, and the
// one command its OK sends, against the simulated unit.
#include "fast_clock.h"
#include "link_fixture.h"
#include "menus_fixture.h"

#include "main/aux_memory.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/busy.h"
#include "ui/controls.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <atomic>
#include <functional>

namespace {

// Runs the Stand-Alone menu's item for memory index m (0..9) with the operator
// choosing option `option` and pressing OK (or Cancel), the storage question
// answered by the script.
void chooseInWindow(int16_t memoryIndex, int option, bool ok, const std::function<void(AuxCtl&)>& look = {})
{
    // The runner takes the place of the window's modal loop and is called with the AuxCtl form
    // once the menu item shows it, so it has to be installed before the trigger below.
    ui::setModalRunner([option, ok, look](ui::Form& form) {
        auto& window = static_cast<AuxCtl&>(form);
        // The look callback sees the window as it opened, before this helper changes its choice.
        if (look)
            look(window);
        // The option is selected before the button is pressed so that OK reads it; Command1 is OK
        // and Command2 is Cancel.
        window.AuxOption.select(option);
        ui::press(ok ? *window.Command1 : *window.Command2);
    });
    ui::Windows::get<RavazaControl>().MemorySelect(memoryIndex)->trigger();
}

QString storageQuestion(const char* number)
{
    // The number is spliced in twice exactly as passed, leading space included: " 10" gives
    // "Memory 10 will be lost" and "in Memory 10?".
    const QString n = QLatin1String(number);
    return QStringLiteral("Storing settings in Stand-Alone memory could require 30 seconds to complete.  Any previous "
                          "settings stored in Memory") +
           n + QStringLiteral(" will be lost.  Are you sure that you wish to store new settings in Memory") + n +
           QStringLiteral("?\r\n\r\nSuggestion: Also store settings in Setup file, since Stand-Alone memories "
                          "cannot be remotely retrieved.");
}

} // namespace

// ---------------------------------------------------------------------------
// Against the unit

class StandAloneStoreTest : public LinkTest {
protected:
    void SetUp() override
    {
        // The fresh start is the link fixture's; the menus' own preparation
        // follows it.
        LinkTest::SetUp();
        prepareMenusPanel();
    }
    void TearDown() override
    {
        cleanUpWindows();
        LinkTest::TearDown();
    }
};

TEST_F(StandAloneStoreTest, OkAndYesSendCommand127WithMemoryAndAuxFunction)
{
    struct Case {
        int16_t memoryIndex;  // menu item; the memory's number is one more
        int option;
        // The parameter expected with command 127 for this memory and option.
        uint16_t value;
    };
    // Between them the cases use the first and last memories and every option from 0 to 6 except
    // 2, with memory index 9 tried under two options.
    const Case cases[] = {
        {9, 6, 153}, {4, 1, 68}, {0, 0, 0}, {3, 5, 23}, {8, 0, 128}, {7, 4, 83}, {9, 3, 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memoryIndex);
        startCase();
        // Yes answers the storage question that follows OK; the No test shows that nothing is sent
        // without it.
        script.answer(ui::MessageAnswer::Yes);
        chooseInWindow(c.memoryIndex, c.option, true);
        // Waits up to 5 s for the one command packet before comparing it.
        ASSERT_TRUE(unit.waitForPackets(1, std::chrono::seconds(5)));
        EXPECT_EQ(packetBytes(), std::vector<sim::Bytes>{sim::commandPacket(127, c.value)});
        // The chosen option is kept as the Stand-Alone auxiliary switch function.
        EXPECT_EQ(StandAlone.AuxSwitchFunction, c.option);
        // The storage question is the only box, so a completed store adds no message.
        EXPECT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_FALSE(ui::Windows::isLoaded(AuxCtl::kFormName));
        EXPECT_FALSE(ui::busyPointer());
    }
}

TEST_F(StandAloneStoreTest, TheStoreWaitsLongForItsAcknowledge)
{
    // Each byte of the acknowledge comes 10 s (then 45 s) after the one
    // before: far beyond the 2.45 s an ordinary command waits, still within
    // this command's minute.
    for (const int32_t gap : {1000, 4500}) {
        SCOPED_TRACE(gap);
        startCase();
        // The gap is in hundredths of a second between the bytes of the "!OK" reply.
        unit.queueAnswers(127, {trickle("!OK", gap)});
        script.answer(ui::MessageAnswer::Yes);
        chooseInWindow(9, 6, true);
        // Only one packet: the slow reply is accepted without a second try.
        EXPECT_EQ(packetBytes(), std::vector<sim::Bytes>{sim::commandPacket(127, 153)});
        // The port stays open at -1, whereas an unlinked panel shows 0.
        EXPECT_EQ(Link.PortOpen, -1);
        EXPECT_EQ(script.messageBoxes().size(), 1u);
    }
}

TEST_F(StandAloneStoreTest, TheStoreGivesTheUnitAMinuteOfSilence)
{
    // A unit that stays silent is asked again only after a full minute
    // without a byte; the second try is acknowledged.
    unit.queueAnswers(127, {silence(), say("!OK")});
    script.answer(ui::MessageAnswer::Yes);
    // The clock is read before the trigger, which returns only after the second try has been
    // acknowledged.
    const int32_t start = fastclock::now();
    chooseInWindow(4, 1, true);
    const int32_t elapsed = velq::elapsedHundredths(start, fastclock::now());
    EXPECT_EQ(packetBytes(), (std::vector<sim::Bytes>{sim::commandPacket(127, 68), sim::commandPacket(127, 68)}));
    // 6000 hundredths is the full minute of silence that comes before the repeat.
    EXPECT_GE(elapsed, 6000);
    EXPECT_EQ(Link.PortOpen, -1);
    EXPECT_EQ(script.messageBoxes().size(), 1u);
}

TEST_F(StandAloneStoreTest, WhileStoringThePointerIsBusyAndOkIsHidden)
{
    // These are written inside the unit's responder and read by the test, hence atomic; window
    // stays null until the window has been seen open.
    std::atomic<AuxCtl*> window{nullptr};
    std::atomic<int> seen{0};
    std::atomic<bool> busy{false};
    std::atomic<bool> okVisible{true};
    // The unit notes the window's state as the command reaches it.
    unit.setResponder([&](const sim::CommandPacket& packet) -> std::optional<sim::Bytes> {
        // Only a command 127 that arrives after the window was seen open is noted.
        if (AuxCtl* w = window.load(); packet.command == 127 && w != nullptr) {
            busy = ui::busyPointer();
            okVisible = !w->Command1->isHidden();
            ++seen;
        }
        // The responder only observes and supplies no answer of its own.
        return std::nullopt;
    });
    script.answer(ui::MessageAnswer::Yes);
    // Before OK is pressed the pointer is normal and OK is visible.
    chooseInWindow(9, 6, true, [&](AuxCtl& w) {
        window = &w;
        EXPECT_FALSE(ui::busyPointer());
        EXPECT_FALSE(w.Command1->isHidden());
    });
    EXPECT_EQ(seen.load(), 1);
    EXPECT_TRUE(busy.load());
    EXPECT_FALSE(okVisible.load());
    // Afterwards the pointer is back to normal.
    EXPECT_FALSE(ui::busyPointer());
}

TEST_F(StandAloneStoreTest, NoOrCancelSendsNothing)
{
    script.answer(ui::MessageAnswer::No);
    // OK is pressed, but the storage question is answered No.
    chooseInWindow(9, 6, true);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // The title carries the memory's number, one more than index 9; the question is a Yes/No
    // warning with default button 1.
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{QStringLiteral("Memory 10 Storage"), storageQuestion(" 10"),
                                     ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 1}));
    EXPECT_FALSE(ui::Windows::isLoaded(AuxCtl::kFormName));

    // Cancel asks nothing, so the box count stays at one.
    chooseInWindow(2, 3, false);
    EXPECT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_FALSE(ui::Windows::isLoaded(AuxCtl::kFormName));

    // A 200 ms wait shows that no command arrives late from either opening.
    EXPECT_FALSE(unit.waitForPackets(1, std::chrono::milliseconds(200)));
    EXPECT_TRUE(unit.packets().empty());
}

// ---------------------------------------------------------------------------
// The window

class AuxWindowTest : public MenusTest {};

TEST_F(AuxWindowTest, OptionsOfferedFollowTheConfiguration)
{
    struct Case {
        int16_t configuration;
        int16_t stages;
        bool rightAdapt;     // option 5
        bool filters234;     // option 6
    };
    // In these cases option 5 appears whenever the configuration is not 0, and option 6 only with
    // configuration 0 and two or more stages.
    const Case cases[] = {
        {0, 1, false, false}, {0, 2, false, true}, {0, 4, false, true},
        {1, 1, true, false},  {1, 2, true, false}, {2, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configuration << "/" << c.stages);
        Settings.ChannelConfiguration = c.configuration;
        Settings.DspStageCount = c.stages;
        std::vector<bool> shown;
        // Cancel is pressed, so the offered options are only read and nothing is stored.
        chooseInWindow(0, 0, false, [&](AuxCtl& window) {
            for (int i = 0; i <= 6; ++i)
                shown.push_back(!window.AuxOption.button(i)->isHidden());
        });
        const std::vector<bool> expected = {true, true, true, true, true, c.rightAdapt, c.filters234};
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(AuxWindowTest, EachOpeningIsAFreshWindowNamedForItsMemory)
{
    // A window left loaded with another choice is replaced.
    ui::Windows::ensureRegistered<AuxCtl>();
    // The leftover window has option 4 selected, and the window shown below must not keep it.
    ui::Windows::get<AuxCtl>().AuxOption.select(4);

    struct Case {
        int16_t memoryIndex;
        const char* caption;
    };
    const Case cases[] = {{2, "Memory 3 Auxiliary Switch Function"}, {9, "Memory 10 Auxiliary Switch Function"}};
    for (const Case& c : cases) {
        QString caption;
        int selected = -1;
        int16_t function = -1;
        // These are read while the window is open, before the helper selects option 0, so they
        // show the state at opening.
        chooseInWindow(c.memoryIndex, 0, false, [&](AuxCtl& window) {
            caption = window.windowTitle();
            selected = window.AuxOption.selected();
            function = StandAlone.AuxSwitchFunction;
            EXPECT_EQ(window.Label1->text(),
                      QStringLiteral("Select desired function of STAND-ALONE \"AUX\" switch on front panel.  Click "
                                     "on OK to program switch."));
        });
        EXPECT_EQ(caption, QLatin1String(c.caption));
        EXPECT_EQ(selected, 0);
        EXPECT_EQ(function, 0);
        // The menu index itself, not the memory's number, is kept as the current Stand-Alone
        // memory.
        EXPECT_EQ(StandAlone.StandAloneMemoryIndex, c.memoryIndex);
    }
}

TEST_F(AuxWindowTest, WithoutALinkTheStoreSendsAndSaysNothing)
{
    // Port 0 means no link is open in this fixture.
    ASSERT_EQ(Link.PortOpen, 0);
    script.answer(ui::MessageAnswer::Yes);
    chooseInWindow(4, 1, true);
    EXPECT_EQ(script.messageBoxes().size(), 1u);
    // No box beyond the storage question was shown, so the missing link raises no error.
    EXPECT_EQ(script.unscripted(), 0);
    EXPECT_FALSE(ui::Windows::isLoaded(AuxCtl::kFormName));
    EXPECT_FALSE(ui::busyPointer());
}
