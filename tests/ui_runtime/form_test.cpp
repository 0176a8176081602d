// The window registry: create on first use, hidden loads, unloads, shut-down
// and modal runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include <string>
#include <vector>

#include "ui/form.h"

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
