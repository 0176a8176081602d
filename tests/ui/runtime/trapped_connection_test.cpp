// Connections of controls to their handlers: every event reaches its handler
// with the bound index and the event's own index, and a failing handler shows
// the standard box titled with the handler's name. A timer stands still while
// the box of its failed tick is up.
#include "ui/controls.h"
#include "ui/trapped_connection.h"
#include "ui/ui_script.h"

#include "../../core/qstring_print.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ui::MessageAnswer;

// A window with a control of each kind and a handler for each that records
// its call and then fails when asked to.
class HandlerWindow : public QWidget {
public:
    // Every control is built before any connection is made, because each UI_CONNECT_TRAPPED call
    // takes the control's pointer. The array buttons are connected one at a time with their own i
    // as the bound index.
    HandlerWindow()
    {
        Command1 = new QPushButton(this);
        for (int16_t i = 0; i <= 1; ++i)
            ZeroLevel[i] = new QPushButton(this);
        LevelSlider = new ui::ScrollBar(Qt::Vertical, 255, 96, this);
        for (int i = 0; i <= 2; ++i)
            Option.add(i, new QRadioButton(this));
        ViewCom = new QAction(this);
        ViewCom->setCheckable(true);

        UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
        // The trailing i is the bound index, so a click on ZeroLevel[1] reaches ZeroLevel_Click
        // with 1, as the "button of an array" case expects.
        for (int16_t i = 0; i <= 1; ++i)
            UI_CONNECT_TRAPPED(ZeroLevel[i], &QPushButton::clicked, this, ZeroLevel_Click, i);
        // The scroll bar's change carries no index; its handler reads Value() itself, so
        // setValue(192) is recorded as "LevelSlider_Change 192".
        UI_CONNECT_TRAPPED(LevelSlider, &ui::ScrollBar::onChange, this, LevelSlider_Change);
        // The group's onClick supplies the event's own index: Option.select(2) arrives as
        // Option_Click(2) with nothing bound here.
        UI_CONNECT_TRAPPED(&Option, &ui::OptionGroup::onClick, this, Option_Click);
        UI_CONNECT_TRAPPED(ViewCom, &QAction::triggered, this, ViewCom_Click);
    }

    void Command1_Click() { ran("Command1_Click"); }
    void ZeroLevel_Click(int16_t index) { ran("ZeroLevel_Click " + std::to_string(index)); }
    void LevelSlider_Change() { ran("LevelSlider_Change " + std::to_string(LevelSlider->Value())); }
    void Option_Click(int16_t index) { ran("Option_Click " + std::to_string(index)); }
    // This reports the check state as it is when the handler runs, which is what
    // AMenuItemsCheckMarkIsItsHandlers compares before and after trigger().
    void ViewCom_Click()
    {
        ran(std::string("ViewCom_Click seeing ") + (ViewCom->isChecked() ? "checked" : "unchecked"));
    }

    QPushButton* Command1 = nullptr;
    QPushButton* ZeroLevel[2] = {};
    ui::ScrollBar* LevelSlider = nullptr;
    ui::OptionGroup Option;
    QAction* ViewCom = nullptr;

    // Holds every handler call in order. Each call is pushed before a possible throw, so a failing
    // handler still shows up here.
    std::vector<std::string> calls;
    bool failing = false;

private:
    // Records first and then throws when failing is set. The failure test relies on that order to
    // see the call and the box together.
    void ran(const std::string& call)
    {
        calls.push_back(call);
        if (failing)
            throw std::runtime_error("handler failed");
    }
};

struct EventCase {
    const char* event;
    std::function<void(HandlerWindow&)> fire;
    std::string call;
    // The expected box title: the handler's name followed by "_Err".
    const char* boxTitle;
};

const std::vector<EventCase> kEvents = {
    {"button", [](HandlerWindow& w) { w.Command1->click(); }, "Command1_Click", "Command1_Click_Err"},
    {"button of an array", [](HandlerWindow& w) { w.ZeroLevel[1]->click(); }, "ZeroLevel_Click 1",
     "ZeroLevel_Click_Err"},
    {"scroll bar change", [](HandlerWindow& w) { w.LevelSlider->setValue(192); }, "LevelSlider_Change 192",
     "LevelSlider_Change_Err"},
    {"option of a group", [](HandlerWindow& w) { w.Option.select(2); }, "Option_Click 2", "Option_Click_Err"},
    {"menu item", [](HandlerWindow& w) { w.ViewCom->trigger(); }, "ViewCom_Click seeing unchecked",
     "ViewCom_Click_Err"},
};

// A fresh script and window for each case keep calls and the log from carrying over. An empty log
// shows that a handler that succeeds brings up no box.
TEST(TrappedConnection, EachEventRunsItsHandlerWithItsIndex)
{
    for (const EventCase& c : kEvents) {
        ui::UiScript script;
        HandlerWindow window;
        c.fire(window);
        EXPECT_EQ(window.calls, std::vector<std::string>{c.call}) << c.event;
        EXPECT_TRUE(script.log().empty()) << c.event;
    }
}

TEST(TrappedConnection, AFailingHandlerShowsTheBoxNamedAfterIt)
{
    // Both answers are run against every event. Only Yes adds an end request; No lets the run go
    // on. Either way the box is Yes/No with the critical icon.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        for (const EventCase& c : kEvents) {
            ui::UiScript script;
            script.answer(answer);
            HandlerWindow window;
            window.failing = true;
            c.fire(window);
            EXPECT_EQ(window.calls, std::vector<std::string>{c.call}) << c.event;
            ASSERT_EQ(script.messageBoxes().size(), 1u) << c.event;
            EXPECT_EQ(script.messageBoxes()[0],
                      (ui::MessageBoxRequest{c.boxTitle, "Error, do you wish to stop?", ui::MessageButtons::YesNo,
                                             ui::MessageIcon::Critical, 0}))
                << c.event;
            EXPECT_EQ(script.endRequests(), answer == MessageAnswer::Yes ? 1 : 0) << c.event;
        }
    }
}

// trigger() on a checkable action would flip it. Here the state after each trigger equals the
// state before it, unchecked then checked, and the handler sees that same state.
TEST(TrappedConnection, AMenuItemsCheckMarkIsItsHandlers)
{
    ui::UiScript script;
    HandlerWindow window;
    // The item's own toggle is undone before the handler runs, either way.
    window.ViewCom->trigger();
    EXPECT_FALSE(window.ViewCom->isChecked());
    window.ViewCom->setChecked(true);
    window.ViewCom->trigger();
    EXPECT_TRUE(window.ViewCom->isChecked());
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"ViewCom_Click seeing unchecked", "ViewCom_Click seeing checked"}));
}

// A window whose timer's tick fails.
class TickingWindow : public QWidget {
public:
    TickingWindow()
    {
        Timer1 = new QTimer(this);
        // Long enough that only the test makes it tick.
        Timer1->setInterval(60000);
        // Connects the tick through the trapped timer connection, which stops the timer while the
        // failure box is up.
        UI_CONNECT_TRAPPED_TIMER(Timer1, this, Timer1_Timer);
    }

    // With stopsItself set, the handler stops the timer before throwing. The last case shows that
    // such a timer is not restarted after the box.
    void Timer1_Timer()
    {
        ++ticks;
        if (stopsItself)
            Timer1->stop();
        throw std::runtime_error("tick failed");
    }

    QTimer* Timer1 = nullptr;
    int ticks = 0;
    bool stopsItself = false;
};

void tick(QTimer& timer)
{
    // Emits timeout directly through the meta-object so the tick happens at once instead of after
    // the interval. The assertion fails if the invocation is refused.
    ASSERT_TRUE(QMetaObject::invokeMethod(&timer, "timeout"));
}

TEST(TrappedConnection, ATimerStandsStillWhileTheBoxOfItsFailedTickIsUp)
{
    struct Case {
        const char* what;
        bool stopsItself;
        MessageAnswer answer;
        bool runningAfter;
    };
    for (const Case& c : {Case{"No starts it again", false, MessageAnswer::No, true},
                          Case{"Yes leaves it stopped", false, MessageAnswer::Yes, false},
                          Case{"a timer its handler stopped stays stopped", true, MessageAnswer::No, false}}) {
        ui::UiScript script;
        script.answer(c.answer);
        TickingWindow window;
        window.stopsItself = c.stopsItself;
        std::vector<bool> runningDuringBox;
        // Captures isActive() at the moment the box is shown. The expected {false} proves the
        // timer is stopped during the box in every case.
        script.onBox = [&](const ui::MessageBoxRequest&) { runningDuringBox.push_back(window.Timer1->isActive()); };
        // Starting the timer first makes the stop for the box, and any restart after No,
        // observable.
        window.Timer1->start();
        tick(*window.Timer1);
        EXPECT_EQ(window.ticks, 1) << c.what;
        ASSERT_EQ(script.messageBoxes().size(), 1u) << c.what;
        EXPECT_EQ(script.messageBoxes()[0].title, "Timer1_Timer_Err") << c.what;
        EXPECT_EQ(runningDuringBox, std::vector<bool>{false}) << c.what;
        EXPECT_EQ(window.Timer1->isActive(), c.runningAfter) << c.what;
        EXPECT_EQ(script.endRequests(), c.answer == MessageAnswer::Yes ? 1 : 0) << c.what;
    }
}

} // namespace
