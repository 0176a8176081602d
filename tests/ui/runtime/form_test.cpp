// The window registry: create on first use, hidden loads, unloads, shut-down
// and modal runs; what every window does with Enter, Esc and F1, and its
// activation and resize handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "focus_mark.h"
#include "ui/form.h"
#include "ui/help.h"
#include "ui/ui_script.h"

namespace {

std::vector<std::string> events;

class Probe : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Probe";
    Probe() : ui::Form(kFormName) {}
    void Form_Load() override
    {
        events.push_back("load");
        // A load step that touches its own window finds it, not a second one.
        EXPECT_EQ(ui::Windows::find(kFormName), this);
    }
    void Form_Unload(bool& cancel) override
    {
        events.push_back("unload");
        cancel = refuseUnload;
    }
    bool refuseUnload = false;
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        ui::Windows::resetForTests();
        ui::setModalRunner(nullptr);
    }
    void TearDown() override
    {
        ui::Windows::resetForTests();
        ui::setModalRunner(nullptr);
    }
};

TEST_F(FormTest, CreatedOnceOnFirstUseAndHidden)
{
    EXPECT_FALSE(ui::Windows::isLoaded("Probe"));
    Probe& first = ui::Windows::get<Probe>();
    Probe& again = ui::Windows::get<Probe>();
    EXPECT_EQ(&first, &again);
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(events, std::vector<std::string>{"load"});
    EXPECT_TRUE(ui::Windows::isLoaded("Probe"));
}

TEST_F(FormTest, UnregisteredWindowsAreSkipped)
{
    EXPECT_FALSE(ui::Windows::isRegistered("NotBuiltYet"));
    EXPECT_EQ(ui::Windows::load("NotBuiltYet"), nullptr);
    EXPECT_TRUE(ui::Windows::unload("NotBuiltYet"));
}

TEST_F(FormTest, UnloadClearsTheSlotAtOnceAndDestroysLater)
{
    QPointer<Probe> probe = &ui::Windows::get<Probe>();
    EXPECT_TRUE(ui::Windows::unload("Probe"));
    EXPECT_FALSE(ui::Windows::isLoaded("Probe"));
    EXPECT_FALSE(probe.isNull()); // a handler of it may still be on the stack
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(probe.isNull());
    // The next use loads a fresh window.
    ui::Windows::get<Probe>();
    EXPECT_EQ(events, (std::vector<std::string>{"load", "unload", "load"}));
}

TEST_F(FormTest, CancelledUnloadKeepsTheWindow)
{
    Probe& probe = ui::Windows::get<Probe>();
    probe.refuseUnload = true;
    EXPECT_FALSE(ui::Windows::unload("Probe"));
    EXPECT_EQ(ui::Windows::find("Probe"), &probe);
    // The close box is an unload too.
    probe.show();
    probe.close();
    EXPECT_EQ(ui::Windows::find("Probe"), &probe);
    probe.refuseUnload = false;
    probe.close();
    EXPECT_FALSE(ui::Windows::isLoaded("Probe"));
}

TEST_F(FormTest, ShutDownSkipsClosingSteps)
{
    ui::Windows::get<Probe>().show();
    ui::Windows::shutDown();
    EXPECT_TRUE(ui::Windows::shuttingDown());
    EXPECT_FALSE(ui::Windows::isLoaded("Probe"));
    EXPECT_EQ(events, std::vector<std::string>{"load"});
}

TEST_F(FormTest, ModalWaitEndsWhenTheWindowUnloadsInsideIt)
{
    Probe& probe = ui::Windows::get<Probe>();
    QTimer::singleShot(10, [] { ui::Windows::unload("Probe"); });
    probe.showModal(); // returns: the unload ended the wait
    EXPECT_FALSE(ui::Windows::isLoaded("Probe"));
}

TEST_F(FormTest, ModalWaitEndsWhenHidden)
{
    Probe& probe = ui::Windows::get<Probe>();
    QTimer::singleShot(10, [&] { probe.hide(); });
    probe.showModal();
    EXPECT_TRUE(ui::Windows::isLoaded("Probe"));
    EXPECT_FALSE(probe.isVisible());
}

TEST_F(FormTest, TestsScriptTheModalRun)
{
    bool ran = false;
    ui::setModalRunner([&](ui::Form& form) {
        ran = true;
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.windowModality(), Qt::ApplicationModal);
    });
    Probe& probe = ui::Windows::get<Probe>();
    probe.showModal();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(probe.isVisible());
}

// A dialog with a default and a cancel button, another button and a text box;
// every press is logged by the button's caption.
class KeyProbe : public ui::Form {
public:
    KeyProbe() : ui::Form("KeyProbe")
    {
        for (QPushButton* b : {accept, cancel, other})
            connect(b, &QPushButton::clicked, this, [this, b] { pressed.push_back(b->text().toStdString()); });
        setDefaultButton(accept);
        setCancelButton(cancel);
    }

    QPushButton* accept = new QPushButton("Accept", this);
    QPushButton* cancel = new QPushButton("Cancel", this);
    QPushButton* other = new QPushButton("Other", this);
    QLineEdit* text = new QLineEdit(this);
    std::vector<std::string> pressed;
    // Presses of Enter and Esc that reached the window's own key handling.
    int keysReachingTheWindow = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            ++keysReachingTheWindow;
        ui::Form::keyPressEvent(event);
    }
};

// A key as the keyboard sends it: to the control that has the focus, else to
// the window; a control passes on what it does not take.
void typeKey(ui::Form& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = window.focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &window, key, modifiers);
}

TEST(FormKeys, EnterPressesTheFocusedOrTheDefaultButtonAndEscTheCancelButton)
{
    using Pressed = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(KeyProbe&)> arrange;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Pressed pressed;
    };
    const Case cases[] = {
        {"Enter, focus on nothing", [](KeyProbe&) {}, Qt::Key_Return, Qt::NoModifier, {"Accept"}},
        {"Enter, focus on another button", [](KeyProbe& w) { w.other->setFocus(); }, Qt::Key_Return,
         Qt::NoModifier, {"Other"}},
        {"Enter, focus on the cancel button", [](KeyProbe& w) { w.cancel->setFocus(); }, Qt::Key_Return,
         Qt::NoModifier, {"Cancel"}},
        {"Enter, focus on a text box", [](KeyProbe& w) { w.text->setFocus(); }, Qt::Key_Return, Qt::NoModifier,
         {"Accept"}},
        {"keypad Enter, focus on a text box", [](KeyProbe& w) { w.text->setFocus(); }, Qt::Key_Enter,
         Qt::KeypadModifier, {"Accept"}},
        {"Ctrl+Enter is no Enter", [](KeyProbe&) {}, Qt::Key_Return, Qt::ControlModifier, {}},
        // The focused default button is drawn as one, and a QPushButton that
        // is a default would press itself on any Enter.
        {"Ctrl+Enter is no Enter, focus on the default button", [](KeyProbe& w) { w.accept->setFocus(); },
         Qt::Key_Return, Qt::ControlModifier, {}},
        {"Shift+keypad Enter is no Enter, focus on the default button", [](KeyProbe& w) { w.accept->setFocus(); },
         Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, {}},
        {"Enter, focus on the default button", [](KeyProbe& w) { w.accept->setFocus(); }, Qt::Key_Return,
         Qt::NoModifier, {"Accept"}},
        {"Esc, focus on a text box", [](KeyProbe& w) { w.text->setFocus(); }, Qt::Key_Escape, Qt::NoModifier,
         {"Cancel"}},
        {"Esc, focus on another button", [](KeyProbe& w) { w.other->setFocus(); }, Qt::Key_Escape,
         Qt::NoModifier, {"Cancel"}},
        {"Enter, default disabled", [](KeyProbe& w) { w.accept->setEnabled(false); }, Qt::Key_Return,
         Qt::NoModifier, {}},
        {"Enter, default hidden", [](KeyProbe& w) { w.accept->hide(); }, Qt::Key_Return, Qt::NoModifier, {}},
        {"Enter, no default", [](KeyProbe& w) { w.setDefaultButton(nullptr); }, Qt::Key_Return, Qt::NoModifier,
         {}},
        {"Esc, cancel disabled", [](KeyProbe& w) { w.cancel->setEnabled(false); }, Qt::Key_Escape,
         Qt::NoModifier, {}},
        {"Esc, no cancel button", [](KeyProbe& w) { w.setCancelButton(nullptr); }, Qt::Key_Escape,
         Qt::NoModifier, {}},
        {"Esc, one button both default and cancel", [](KeyProbe& w) { w.setCancelButton(w.accept); },
         Qt::Key_Escape, Qt::NoModifier, {"Accept"}},
        {"Enter rule off, focus on nothing", [](KeyProbe& w) { w.setEnterPressesButtons(false); }, Qt::Key_Return,
         Qt::NoModifier, {}},
        {"Enter rule off, focus on another button",
         [](KeyProbe& w) {
             w.setEnterPressesButtons(false);
             w.other->setFocus();
         },
         Qt::Key_Return, Qt::NoModifier, {}},
        {"Enter rule off, Esc still cancels", [](KeyProbe& w) { w.setEnterPressesButtons(false); },
         Qt::Key_Escape, Qt::NoModifier, {"Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyProbe window;
        c.arrange(window);
        typeKey(window, c.key, c.modifiers);
        EXPECT_EQ(window.pressed, c.pressed);
        // A key the controls pass on reaches the window once.
        EXPECT_LE(window.keysReachingTheWindow, 1);
    }
}

TEST(FormKeys, F1OpensTheWindowsHelpTopic)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString document = folder.filePath("help.html");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ui::setHelpFile(document);
    ui::UiScript script;

    KeyProbe window;
    window.text->setFocus();
    typeKey(window, Qt::Key_F1);  // no topic: no help
    window.setHelpTopic(29);
    typeKey(window, Qt::Key_F1);
    window.other->setFocus();
    typeKey(window, Qt::Key_F1);
    EXPECT_EQ(script.helpShown(), (std::vector<ui::HelpRequest>{{document, 29}, {document, 29}}));
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_TRUE(window.pressed.empty());

    // Without the document F1 says that help is not installed.
    ui::setHelpFile(folder.filePath("missing.html"));
    typeKey(window, Qt::Key_F1);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_TRUE(script.messageBoxes()[0].text.startsWith("Help is not installed"));
    ui::setHelpFile(QString());
}

// The captions of the window's buttons drawn as the default button.
std::vector<std::string> drawnAsDefault(const KeyProbe& window)
{
    std::vector<std::string> marked;
    for (const QPushButton* b : {window.accept, window.cancel, window.other}) {
        if (b != nullptr && b->isDefault())
            marked.push_back(b->text().toStdString());
    }
    return marked;
}

TEST(FormKeys, TheButtonEnterWouldPressIsDrawnAsTheDefaultAndNoOther)
{
    using Buttons = std::vector<std::string>;
    struct Case {
        const char* what;
        // From the window shown and active, the focus in its text box;
        // `elsewhere` is another window of the program, shown.
        std::function<void(KeyProbe&, QWidget& elsewhere)> arrange;
        Buttons marked;  // also what Enter then presses
    };
    const Case cases[] = {
        {"focus on a text box", [](KeyProbe&, QWidget&) {}, {"Accept"}},
        {"focus on another button by code", [](KeyProbe& w, QWidget&) { w.other->setFocus(); }, {"Other"}},
        {"focus on the cancel button by Tab",
         [](KeyProbe& w, QWidget&) {
             w.accept->setFocus();
             QTest::keyClick(w.accept, Qt::Key_Tab);
             EXPECT_EQ(w.focusWidget(), w.cancel);
         },
         {"Cancel"}},
        {"back on the default button by Shift+Tab",
         [](KeyProbe& w, QWidget&) {
             w.cancel->setFocus();
             QTest::keyClick(w.cancel, Qt::Key_Backtab, Qt::ShiftModifier);
             EXPECT_EQ(w.focusWidget(), w.accept);
         },
         {"Accept"}},
        {"focus on another button by a click",
         [](KeyProbe& w, QWidget&) {
             QTest::mouseClick(w.other, Qt::LeftButton);
             w.pressed.clear();
         },
         {"Other"}},
        {"focus from a button back to the text box",
         [](KeyProbe& w, QWidget&) {
             w.other->setFocus();
             w.text->setFocus();
         },
         {"Accept"}},
        {"focus moved by code while another window is active",
         [](KeyProbe& w, QWidget& elsewhere) {
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             w.other->setFocus();
         },
         {"Other"}},
        {"the focused button disabled: the focus goes on",
         [](KeyProbe& w, QWidget&) {
             w.other->setFocus();
             w.other->setEnabled(false);
             EXPECT_EQ(w.focusWidget(), w.text);
         },
         {"Accept"}},
        {"the focused button destroyed",
         [](KeyProbe& w, QWidget&) {
             w.other->setFocus();
             delete w.other;
             w.other = nullptr;
         },
         {"Accept"}},
        {"default disabled", [](KeyProbe& w, QWidget&) { w.accept->setEnabled(false); }, {}},
        {"default disabled and enabled again",
         [](KeyProbe& w, QWidget&) {
             w.accept->setEnabled(false);
             w.accept->setEnabled(true);
         },
         {"Accept"}},
        {"default hidden", [](KeyProbe& w, QWidget&) { w.accept->hide(); }, {}},
        {"default hidden and shown again",
         [](KeyProbe& w, QWidget&) {
             w.accept->hide();
             w.accept->show();
         },
         {"Accept"}},
        {"default disabled while the focus is on another button",
         [](KeyProbe& w, QWidget&) {
             w.other->setFocus();
             w.accept->setEnabled(false);
         },
         {"Other"}},
        {"no default", [](KeyProbe& w, QWidget&) { w.setDefaultButton(nullptr); }, {}},
        {"another default", [](KeyProbe& w, QWidget&) { w.setDefaultButton(w.other); }, {"Other"}},
        {"Enter rule off", [](KeyProbe& w, QWidget&) { w.setEnterPressesButtons(false); }, {}},
        {"Enter rule off, focus on another button",
         [](KeyProbe& w, QWidget&) {
             w.setEnterPressesButtons(false);
             w.other->setFocus();
         },
         {}},
        {"Enter rule off and on again, focus on another button",
         [](KeyProbe& w, QWidget&) {
             w.setEnterPressesButtons(false);
             w.other->setFocus();
             w.setEnterPressesButtons(true);
         },
         {"Other"}},
    };
    QWidget elsewhere;
    ASSERT_TRUE(shownActive(elsewhere));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyProbe window;
        ASSERT_TRUE(shownActive(window));
        window.text->setFocus();
        c.arrange(window, elsewhere);
        EXPECT_EQ(drawnAsDefault(window), c.marked);
        window.keysReachingTheWindow = 0;
        typeKey(window, Qt::Key_Return);
        EXPECT_EQ(window.pressed, c.marked);
        // Once, as from any control that does not take Enter itself.
        EXPECT_EQ(window.keysReachingTheWindow, 1);
    }
}

// At its showing a window marks the button Enter presses then, also when the
// focus moved before its first showing or while it was hidden.
TEST(FormKeys, AWindowShownMarksTheButtonEnterPressesThen)
{
    KeyProbe window;
    window.cancel->setFocus();
    ASSERT_TRUE(shownActive(window));
    EXPECT_EQ(drawnAsDefault(window), std::vector<std::string>{"Cancel"});
    window.hide();
    window.other->setFocus();
    ASSERT_TRUE(shownActive(window));
    EXPECT_EQ(drawnAsDefault(window), std::vector<std::string>{"Other"});
    window.hide();
    window.text->setFocus();
    ASSERT_TRUE(shownActive(window));
    EXPECT_EQ(drawnAsDefault(window), std::vector<std::string>{"Accept"});
}

class ActivateProbe : public ui::Form {
public:
    explicit ActivateProbe(const char* name) : ui::Form(name) {}
    void Form_Activate() override { ++activations; }
    void Form_Resize() override { sizes.push_back(size()); }
    int activations = 0;
    std::vector<QSize> sizes;
};

TEST(FormHandlers, ActivateRunsEachTimeTheWindowBecomesActive)
{
    ActivateProbe first("First");
    ActivateProbe second("Second");
    const auto activate = [](ActivateProbe& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    ASSERT_TRUE(activate(first));
    EXPECT_EQ(first.activations, 1);
    ASSERT_TRUE(activate(second));
    ASSERT_TRUE(activate(first));
    EXPECT_EQ(first.activations, 2);
    EXPECT_EQ(second.activations, 1);
}

// Without a window manager nothing gives the keyboard on when the active
// window goes: the program hands it to the window shown or active last, so
// that the control with the focus there is drawn as focused when the keys
// reach it. It does so once its current step is done, which may hide more
// windows or show the next one itself. Once the operator has gone to another
// program, a window going takes nothing from it.
TEST(FormHandlers, AWindowGoingWithTheKeyboardHandsItOnAsAWindowManagerWould)
{
    struct Windows {
        ActivateProbe before{"Before"};
        ActivateProbe leaving{"Leaving"};
        ActivateProbe other{"Other"};
        QMessageBox box;
    };
    struct Case {
        const char* what;
        // From `before` active: what the program (or the operator) does; the
        // window that has the keyboard after, or none.
        std::function<QWidget*(Windows&)> act;
    };
    const Case cases[] = {
        {"a window goes",
         [](Windows& w) {
             EXPECT_TRUE(shownActive(w.leaving));
             w.leaving.hide();
             return &w.before;
         }},
        {"a message box goes",
         [](Windows& w) {
             EXPECT_TRUE(shownActive(w.box));
             w.box.hide();
             return &w.before;
         }},
        {"past a window shown and hidden meanwhile",
         [](Windows& w) {
             w.other.show();
             w.other.hide();
             EXPECT_TRUE(shownActive(w.leaving));
             w.leaving.hide();
             return &w.before;
         }},
        {"a box goes, then at once the window under it",
         [](Windows& w) {
             EXPECT_TRUE(shownActive(w.leaving));
             EXPECT_TRUE(shownActive(w.box));
             w.box.hide();
             w.leaving.hide();
             return &w.before;
         }},
        {"a window goes and the next is shown at once",
         [](Windows& w) {
             EXPECT_TRUE(shownActive(w.leaving));
             w.leaving.hide();
             w.other.show();
             return &w.other;
         }},
        {"a window goes while the operator is in another program",
         [](Windows& w) {
             EXPECT_TRUE(shownActive(w.leaving));
             QApplication::setActiveWindow(nullptr);
             QApplicationStateChangeEvent away(Qt::ApplicationInactive);
             QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
             w.leaving.hide();
             return static_cast<QWidget*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Windows windows;
        ASSERT_TRUE(shownActive(windows.before));
        QWidget* const expected = c.act(windows);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), expected);
        QApplicationStateChangeEvent back(Qt::ApplicationActive);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &back);
    }
}

TEST(FormHandlers, ResizeRunsWhenShownAndOnEveryNewSize)
{
    ActivateProbe window("Resized");
    window.resize(200, 100);
    EXPECT_TRUE(window.sizes.empty());  // hidden: nothing yet
    window.show();
    ASSERT_FALSE(window.sizes.empty());
    EXPECT_EQ(window.sizes.back(), QSize(200, 100));
    const std::size_t shown = window.sizes.size();
    window.resize(300, 150);
    ASSERT_EQ(window.sizes.size(), shown + 1);
    EXPECT_EQ(window.sizes.back(), QSize(300, 150));
}

} // namespace

namespace {

// A window of another class under Probe's name, as a test's stand-in would be.
class NotAProbe : public ui::Form {
    Q_OBJECT
public:
    NotAProbe() : ui::Form(Probe::kFormName) {}
};

// What a window implements for a lower layer to reach it.
class Greeting {
public:
    virtual ~Greeting() = default;
    virtual std::string greet() = 0;
};

class GreetingWindow : public ui::Form, public Greeting {
    Q_OBJECT
public:
    GreetingWindow() : ui::Form("GreetingWindow") {}
    std::string greet() override { return "hello"; }
};

} // namespace

TEST_F(FormTest, RegistryNeverHandsOutAWindowOfAnotherClass)
{
    ui::Windows::registerWindow(Probe::kFormName, [] { return new NotAProbe; });
    // Loaded by name it is there; as a Probe it is refused, loaded or not.
    EXPECT_THROW(ui::Windows::loadAs<Probe>(), std::logic_error);
    EXPECT_NE(ui::Windows::find(Probe::kFormName), nullptr);
    EXPECT_THROW(ui::Windows::findAs<Probe>(), std::logic_error);
    EXPECT_THROW(ui::Windows::get<Probe>(), std::logic_error);
    ui::Windows::unload(Probe::kFormName);
    ui::Windows::unregisterWindow(Probe::kFormName);

    // Its own class is handed out.
    EXPECT_NE(ui::Windows::loadAs<Probe>(), nullptr);
}

TEST_F(FormTest, InterfaceLookupFindsOnlyAWindowThatImplementsIt)
{
    ui::Windows::registerWindow("GreetingWindow", [] { return new GreetingWindow; });
    // Not loaded: find gives nothing, load loads it.
    EXPECT_EQ(ui::Windows::findInterface<Greeting>("GreetingWindow"), nullptr);
    Greeting* greeting = ui::Windows::loadInterface<Greeting>("GreetingWindow");
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->greet(), "hello");
    EXPECT_EQ(ui::Windows::findInterface<Greeting>("GreetingWindow"), greeting);
    // A window that does not implement it, and a name nobody registered.
    ui::Windows::registerWindow(Probe::kFormName, [] { return new Probe; });
    EXPECT_EQ(ui::Windows::loadInterface<Greeting>(Probe::kFormName), nullptr);
    EXPECT_EQ(ui::Windows::loadInterface<Greeting>("NoSuchWindow"), nullptr);
    ui::Windows::unregisterWindow("GreetingWindow");
    ui::Windows::unregisterWindow(Probe::kFormName);
}

#include "form_test.moc"
