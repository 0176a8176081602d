// The frame every stage and equalizer window is built on: the In/Out button
// mirrored and pressed, the opening modal or beside a live display, what the
// unload gives back, activation, the served index, the keys.
#include "stage_window_fixture.h"
#include "folders.h"

#include "filters/lowpass_window.h"
#include "filters/stage_window.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/dialog_frame.h"
#include "ui/help.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

// The log is a function-local static shared by every FrameOnlyWindow and by the test bodies. SetUp
// clears it, and tests compare the whole sequence, so the order of entries is part of what they
// check.
std::vector<std::string>& frameLog()
{
    static std::vector<std::string> log;
    return log;
}

// A window of the frame with nothing of its own but an OK and an In/Out
// button, set up by any row: it stands for the windows of every row.
class FrameOnlyWindow : public StageWindow {
public:
    // Builds only what every stage window needs, on whatever row it is given. setFrameButtons
    // hands the OK and In/Out buttons to the frame, so it must run after both buttons exist; the
    // frame's keys, captions and closing then act on these two buttons.
    explicit FrameOnlyWindow(const StageWindowRow& row) : StageWindow(row)
    {
        dialogframe::setClientTwips(*this, 4680, 2490);
        HScroll1 = new ui::ScrollBar(Qt::Horizontal, 0, 10, this);
        HScroll1->setObjectName("HScroll1");
        Command3 = ui::make<QPushButton>(this, "Command3", "Filter In", 3120, 1320, 1095, 375);
        Command1 = ui::make<QPushButton>(this, "Command1", "OK", 3120, 1800, 1095, 615);
        setFrameButtons(Command1, Command3);
        // The slider heads the tab chain, as it does in the built filter windows, with the In/Out
        // button before OK.
        setTabOrderChain({HScroll1, Command3, Command1});
        // Both clicks are connected through the trapping macro, so a handler that throws is caught
        // at the connection and does not leave the event loop.
        UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
        UI_CONNECT_TRAPPED(Command3, &QPushButton::clicked, this, Command3_Click);
    }
    // closeWindow unloads through the frame. The unload test shows the frame runs this window's
    // unloadStep before it gives the main window back.
    void Command1_Click() { closeWindow(); }
    // pressInOut flips this window's own caption and switches the served stage or equalizer. The
    // toggle test shows it does not copy the main window's caption.
    void Command3_Click() { pressInOut(); }

    ui::ScrollBar* HScroll1;
    QPushButton* Command1;
    QPushButton* Command3;

protected:
    // Records the index served at load, for example "load 3" for a window loaded while
    // CurrentStage was 3. loadInOutButton then sets the In/Out caption and enabled state from the
    // main window's matching button.
    void loadStep() override
    {
        frameLog().push_back("load " + std::to_string(servedIndex()));
        loadInOutButton();
    }
    // Notes whether the main window is visible while this step runs. The unload test expects
    // "hidden", which proves the frame runs the window's step before showing the main window
    // again.
    void unloadStep() override
    {
        frameLog().push_back("unload step " + std::to_string(servedIndex()) + ", main window " +
                             (mainWindow().isVisible() ? "shown" : "hidden"));
    }
    // The frame calls this from Form_Activate. For the row the activation test uses, only this
    // entry appears and the coefficient display's log stays empty.
    void activationStep() override { frameLog().push_back("own activation"); }

private:
    // Fetches the one RavazaControl registered with the window manager. The frame-only window
    // reads it only to log its visibility.
    static RavazaControl& mainWindow() { return ui::Windows::get<RavazaControl>(); }
};

// A window whose buttons and slider come from the frame's construction tail
// for filter windows; its slider handler records each run and fails on demand.
class TailBuiltWindow : public StageWindow {
public:
    // Uses the CtlLPF row, so the window behaves as a lowpass window for the frame, serves
    // Panel.CurrentStage at load, and unloads by that name.
    TailBuiltWindow() : StageWindow(stageWindowRow("CtlLPF"))
    {
        dialogframe::setClientTwips(*this, 4680, 2490);
        // As the filter windows build theirs (ui::makeLabelledSlider).
        HScroll1 = new ui::ScrollBar(Qt::Horizontal, 0, 10, this, ui::DragReports::ChangePerStep);
        HScroll1->setObjectName("HScroll1");
        // Passes the In/Out and OK rectangles, the tab chain and the slider's event bindings to
        // the frame. The frame creates both buttons and returns them, and they are kept so tests
        // can press OK to unload.
        const FilterButtons buttons =
            finishFilterWindow({3120, 1320, 1095, 375}, {3120, 1800, 1095, 615}, {HScroll1},
                               {STAGE_SLIDER_STEPS(HScroll1, HScroll1)});
        Command3 = buttons.inOut;
        Command1 = buttons.ok;
    }
    // The value is pushed before the throw, so runs shows that the handler ran even when it fails.
    // The failure then appears as one message box whose title names the slider event.
    void HScroll1_Change()
    {
        runs.push_back(HScroll1->Value());
        if (failing)
            throw std::runtime_error("handler failed");
    }

    ui::ScrollBar* HScroll1;
    QPushButton* Command1;
    QPushButton* Command3;
    // Each case loads a fresh window, so this list only holds the runs of the current case.
    std::vector<int> runs;
    bool failing = false;

protected:
    // Overrides only the load step, so unloading and activation keep the frame's own behaviour.
    void loadStep() override { loadInOutButton(); }
};

class StageWindowFrameTest : public StageWindowTest {
protected:
    // The base SetUp runs first. The log is then cleared, and four lowpass stages with a
    // twenty-band graphic and a dual parametric equalizer are installed. The countdown is zeroed
    // last, so any 5 a test sees was set by the code it exercises.
    void SetUp() override
    {
        StageWindowTest::SetUp();
        frameLog().clear();
        recordUpdateRuns();
        useSetup(0, 0, {FilterType::Lowpass, FilterType::Lowpass, FilterType::Lowpass, FilterType::Lowpass},
                 {EqualizerType::TwentyBandGraphic, EqualizerType::DualParametric});
        Panel.SettingsSendCountdown = 0;
    }

    // The frame-only window of a row, loaded hidden for stage or equalizer `index`.
    static FrameOnlyWindow& loadFrameOnly(const char* name, int16_t index)
    {
        // stageWindowRow throws std::logic_error for a name with no row. Registering a factory
        // under the row's name makes the window manager build a FrameOnlyWindow in place of the
        // real window.
        const StageWindowRow& row = stageWindowRow(name);
        ui::Windows::registerWindow(name, [&row] { return new FrameOnlyWindow(row); });
        (row.serves == ServedKind::Stage ? Panel.CurrentStage : Panel.CurrentEqualizer) = index;
        // load returns the built form as a base pointer, and the cast recovers the FrameOnlyWindow
        // the factory made.
        return *dynamic_cast<FrameOnlyWindow*>(ui::Windows::load(name));
    }

    // Returns the top-left point that centres the window on the primary screen. For example, a
    // 1920 by 1080 area at the origin and a 400 by 300 window give (760, 390).
    static QPoint centredOnScreen(const QWidget& window)
    {
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        return {area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2};
    }

    // Resets the change flags of all four stages and both equalizers, and the send countdown.
    // After an action, any -1 or 5 a test reads therefore came from that action.
    static void clearChanges()
    {
        for (int s = 1; s <= 4; ++s)
            Synthesis.StageChanged(s) = 0;
        for (int e = 1; e <= 2; ++e)
            Synthesis.EqualizerChanged(e) = 0;
        Panel.SettingsSendCountdown = 0;
    }
};

// The table must hold exactly these eighteen rows, each found under its own form name. An unknown
// name throws, and the caption of the limiter equalizer row is checked as well.
TEST_F(StageWindowFrameTest, EveryWindowHasItsRow)
{
    const char* names[] = {"CtlLPF", "CtlHPF", "CtlBPF", "CtlBSF", "CtlComb", "CtlNotch", "CtlMNotch",
                           "CtlSlot", "CtlMSlot", "CtlHiRes", "Ctl20Ban", "CtlParEq", "CtlSpcht", "CtlLCE",
                           "CtlEq", "CtlEDGE", "CtPar2Eq", "CtlLCE_EQ"};
    for (const char* name : names)
        EXPECT_STREQ(stageWindowRow(name).formName, name);
    EXPECT_EQ(stageWindowRows().size(), std::size(names));
    EXPECT_THROW(stageWindowRow("CtlSIF"), std::logic_error);
    EXPECT_STREQ(stageWindowRow("CtlLCE_EQ").caption, "Limiter/Compressor/Expander");
}

// The enabled state follows the processor: 1 and -1 enable the button, 0 disables it. The caption
// is "Filter Out" only when the main button reads exactly that, so "filter out" in lower case
// yields "Filter In".
TEST_F(StageWindowFrameTest, FilterInOutButtonMirrorsTheMainButtonAndTheProcessor)
{
    struct Case {
        int16_t processorIn;
        const char* mainCaption;
        bool enabled;
        const char* caption;
    };
    const Case cases[] = {
        {1, "Filter In", true, "Filter In"},   {1, "Filter Out", true, "Filter Out"},
        {0, "Filter Out", false, "Filter Out"}, {0, "Filter In", false, "Filter In"},
        {-1, "Filter Out", true, "Filter Out"}, {1, "filter out", true, "Filter In"},
    };
    for (const Case& c : cases) {
        Settings.ProcessorIn = c.processorIn;
        mainWindow().FilterOutButton(3)->setText(c.mainCaption);
        Panel.CurrentStage = 3;
        // Unloading first makes each load run loadStep again rather than reuse a window left from
        // the previous case.
        ui::Windows::unload("CtlLPF");
        auto* window = ui::Windows::loadAs<CtlLPF>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Command3->isEnabled(), c.enabled) << c.processorIn << " " << c.mainCaption;
        EXPECT_EQ(window->Command3->text(), c.caption) << c.processorIn << " " << c.mainCaption;
    }
}

// The enabled state is copied from the main equalizer button. Each window keeps its own words:
// CtlEq shows Equalizer captions and CtPar2Eq shows Filter captions. A main caption of "Filter
// Out" still leaves CtlEq at "Equalizer In".
TEST_F(StageWindowFrameTest, EqualizerInOutButtonMirrorsTheMainButton)
{
    struct Case {
        const char* window;
        bool mainEnabled;
        const char* mainCaption;
        const char* caption;
    };
    const Case cases[] = {
        {"CtlEq", true, "Equalizer In", "Equalizer In"},   {"CtlEq", false, "Equalizer Out", "Equalizer Out"},
        {"CtlEq", true, "Filter Out", "Equalizer In"},     {"CtPar2Eq", true, "Equalizer Out", "Filter Out"},
        {"CtPar2Eq", false, "Equalizer In", "Filter In"},
    };
    for (const Case& c : cases) {
        mainWindow().EqInOutButton(2)->setEnabled(c.mainEnabled);
        mainWindow().EqInOutButton(2)->setText(c.mainCaption);
        ui::Windows::unload(c.window);
        FrameOnlyWindow& window = loadFrameOnly(c.window, 2);
        EXPECT_EQ(window.Command3->isEnabled(), c.mainEnabled) << c.window << " " << c.mainCaption;
        EXPECT_EQ(window.Command3->text(), c.caption) << c.window << " " << c.mainCaption;
    }
}

// The stage starts out of the path, with StageFilterIn 0 and "Filter Out". One press sets it to
// -1, turns both captions to "Filter In", marks all four stages changed and sets the countdown to
// 5. A second press returns it to 0 and "Filter Out".
TEST_F(StageWindowFrameTest, PressingInOutSwitchesTheStageAndFlipsBothCaptions)
{
    Settings.StageFilterIn(2) = 0;
    mainWindow().ConfigRavazaControl();
    ASSERT_EQ(mainWindow().FilterOutButton(2)->text(), "Filter Out");
    clearChanges();

    QString captionAtOpening;
    // With no display visible, the window opens modal and the callback runs while it is open. The
    // changes are cleared again inside the callback so only the press is counted.
    openFilterWindow(2, [&](ui::Form& form) {
        auto& window = dynamic_cast<CtlLPF&>(form);
        captionAtOpening = window.Command3->text();
        clearChanges();
        ui::press(*window.Command3);
        EXPECT_EQ(window.Command3->text(), "Filter In");
        EXPECT_EQ(mainWindow().FilterOutButton(2)->text(), "Filter In");
        EXPECT_EQ(Settings.StageFilterIn(2), -1);
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(Synthesis.StageChanged(s), -1) << s;
        EXPECT_EQ(Panel.SettingsSendCountdown, 5);

        ui::press(*window.Command3);
        EXPECT_EQ(window.Command3->text(), "Filter Out");
        EXPECT_EQ(mainWindow().FilterOutButton(2)->text(), "Filter Out");
        EXPECT_EQ(Settings.StageFilterIn(2), 0);
    });
    EXPECT_EQ(captionAtOpening, "Filter Out");
}

TEST_F(StageWindowFrameTest, TheWindowTogglesItsOwnCaptionRatherThanCopyingTheMainOne)
{
    // While both agree the two rules give the same captions; when the main
    // window's button was switched behind the window's back, the window's
    // button keeps toggling its own caption.
    Settings.StageFilterIn(1) = -1;
    mainWindow().ConfigRavazaControl();
    FrameOnlyWindow& window = loadFrameOnly("CtlNotch", 1);
    ASSERT_EQ(window.Command3->text(), "Filter In");
    // Pressing the main button flips only the main caption, so the two buttons now disagree. The
    // window's next press flips each caption from what it shows.
    ui::press(*mainWindow().FilterOutButton(1));
    ASSERT_EQ(mainWindow().FilterOutButton(1)->text(), "Filter Out");
    window.Command3_Click();
    EXPECT_EQ(mainWindow().FilterOutButton(1)->text(), "Filter In");
    EXPECT_EQ(window.Command3->text(), "Filter Out");
}

// An equalizer window's markChange flags only its own equalizer, as well as the countdown. A stage
// window's markChange flags all four stages, even when it serves stage 3, and leaves the equalizer
// flags alone.
TEST_F(StageWindowFrameTest, EqualizerWindowsSwitchAndMarkTheirEqualizer)
{
    Settings.EqualizerIn(1) = 1;
    mainWindow().ConfigRavazaControl();
    FrameOnlyWindow& window = loadFrameOnly("CtlEq", 1);
    ASSERT_EQ(window.Command3->text(), "Equalizer In");
    window.Command3_Click();
    EXPECT_EQ(window.Command3->text(), "Equalizer Out");
    EXPECT_EQ(mainWindow().EqInOutButton(1)->text(), "Equalizer Out");
    EXPECT_EQ(Settings.EqualizerIn(1), 0);

    clearChanges();
    window.markChange();
    EXPECT_EQ(Synthesis.EqualizerChanged(1), -1);
    EXPECT_EQ(Synthesis.EqualizerChanged(2), 0);
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(Synthesis.StageChanged(s), 0) << s;
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);

    FrameOnlyWindow& stageWindow = loadFrameOnly("CtlNotch", 3);
    clearChanges();
    stageWindow.markChange();
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(Synthesis.StageChanged(s), -1) << s;
    EXPECT_EQ(Synthesis.EqualizerChanged(1), 0);
    EXPECT_EQ(Panel.SettingsSendCountdown, 5);
}

// switchIn runs only from the "Filter Out" caption and switchOut only from "Filter In", and each
// returns whether it ran. With ProcessorIn 0 the button is disabled, so switchIn does nothing. The
// countdown reaches 5 only when a switch ran.
TEST_F(StageWindowFrameTest, SwitchInAndOutRunTheInOutStepOnlyFromTheMatchingCaption)
{
    struct Case {
        bool in;           // switchIn, else switchOut
        int16_t stageIn;   // StageFilterIn before
        int16_t processorIn;
        bool ran;
        const char* caption; // afterwards
    };
    const Case cases[] = {
        {true, 0, 1, true, "Filter In"},   {true, -1, 1, false, "Filter In"}, {true, 0, 0, false, "Filter Out"},
        {false, -1, 1, true, "Filter Out"}, {false, 0, 1, false, "Filter Out"},
    };
    for (const Case& c : cases) {
        Settings.StageFilterIn(1) = c.stageIn;
        Settings.ProcessorIn = c.processorIn;
        mainWindow().ConfigRavazaControl();
        ui::Windows::unload("CtlNotch");
        FrameOnlyWindow& window = loadFrameOnly("CtlNotch", 1);
        clearChanges();
        // The case picks the call; either way the returned flag must match whether the In/Out step
        // ran.
        EXPECT_EQ(c.in ? window.switchIn() : window.switchOut(), c.ran) << c.in << " " << c.stageIn;
        EXPECT_EQ(window.Command3->text(), c.caption) << c.in << " " << c.stageIn;
        EXPECT_EQ(Panel.SettingsSendCountdown, c.ran ? 5 : 0);
    }
    // A window's own flag stands in for the enabled state.
    Settings.StageFilterIn(1) = 0;
    Settings.ProcessorIn = 0;
    mainWindow().ConfigRavazaControl();
    ui::Windows::unload("CtlNotch");
    FrameOnlyWindow& window = loadFrameOnly("CtlNotch", 1);
    // The processor is off, so the button is disabled. The explicit flag replaces that state:
    // false refuses the switch, and true runs it and sets the caption to "Filter In".
    EXPECT_FALSE(window.switchIn(false));
    EXPECT_TRUE(window.switchIn(true));
    EXPECT_EQ(window.Command3->text(), "Filter In");
}

// Without a visible display, the window opens modal and centred on the primary screen. The main
// window stays shown while the window is open, and the window is unloaded once it closes.
TEST_F(StageWindowFrameTest, WithoutADisplayTheWindowOpensModalAndCentred)
{
    QPoint position;
    QPoint centred;
    openFilterWindow(1, [&](ui::Form& window) {
        position = window.pos();
        centred = centredOnScreen(window);
    });
    EXPECT_TRUE(openedModal());
    EXPECT_TRUE(mainShownWhileModal());
    EXPECT_EQ(position, centred);
    EXPECT_EQ(ui::Windows::find("CtlLPF"), nullptr);
}

// Each display is shown in turn with its DisplayMode: 1 for the coefficient display and 2 for the
// analyzer. The window then opens modeless at its own place, the main window is hidden, and Close
// and Print are disabled on both displays. The display is hidden at the end so the next pass
// starts with only its own display visible.
TEST_F(StageWindowFrameTest, BesideAVisibleDisplayTheWindowIsModelessAndNotMoved)
{
    for (const char* display : {kCoefDisplayWindow, kAnalyzerWindow}) {
        ui::Windows::load(display)->show();
        Panel.DisplayMode = display == std::string(kCoefDisplayWindow) ? 1 : 2;
        openFilterWindow(2);
        EXPECT_FALSE(openedModal()) << display;
        auto* window = loadedWindow<CtlLPF>();
        ASSERT_NE(window, nullptr) << display;
        EXPECT_TRUE(window->isVisible());
        EXPECT_NE(window->pos(), centredOnScreen(*window)) << display;
        EXPECT_FALSE(mainWindow().isVisible());
        EXPECT_FALSE(coefDisplay().closeAndPrintEnabled);
        EXPECT_FALSE(analyzer().closeAndPrintEnabled);

        // OK gives the main window back, with the focus, and the four buttons.
        ui::press(*window->Command1);
        EXPECT_EQ(ui::Windows::find("CtlLPF"), nullptr);
        EXPECT_TRUE(mainWindow().isVisible());
        EXPECT_EQ(mainWindow().focusWidget(), &mainWindow());
        EXPECT_TRUE(displayButtonsEnabled());
        ui::Windows::load(display)->hide();
    }
}

// Loading a filter window after both displays are unloaded must not load either display again,
// even though the frame checks whether one is visible.
TEST_F(StageWindowFrameTest, AskingWhetherADisplayIsVisibleLoadsNone)
{
    // The DSP setup loaded both; the program loads them on its own later.
    ui::Windows::unload(kCoefDisplayWindow);
    ui::Windows::unload(kAnalyzerWindow);
    Panel.CurrentStage = 1;
    ASSERT_NE(ui::Windows::loadAs<CtlLPF>(), nullptr);
    EXPECT_FALSE(ui::Windows::isLoaded(kCoefDisplayWindow));
    EXPECT_FALSE(ui::Windows::isLoaded(kAnalyzerWindow));
}

// The window is loaded hidden and never shown. The log proves that the window's unload step ran
// while the main window was still hidden. Afterwards, DisplayMode 1 brings the main window back
// and re-enables the display buttons, while DisplayMode 0 leaves both as they were.
TEST_F(StageWindowFrameTest, UnloadRunsTheWindowsStepFirstThenGivesTheMainWindowBack)
{
    struct Case {
        int16_t displayMode;
        bool mainVisibleAfter;
        bool buttonsEnabledAfter;
    };
    for (const Case& c : {Case{1, true, true}, Case{0, false, false}}) {
        Panel.DisplayMode = c.displayMode;
        mainWindow().hide();
        coefDisplay().closeAndPrintEnabled = false;
        analyzer().closeAndPrintEnabled = false;
        frameLog().clear();
        loadFrameOnly("CtlNotch", 3);  // hidden, never shown
        ui::Windows::unload("CtlNotch");
        EXPECT_EQ(frameLog(), (std::vector<std::string>{"load 3", "unload step 3, main window hidden"}));
        EXPECT_EQ(mainWindow().isVisible(), c.mainVisibleAfter) << c.displayMode;
        EXPECT_EQ(displayButtonsEnabled(), c.buttonsEnabledAfter) << c.displayMode;
    }
}

// The window serves stage 3 even after CurrentStage moves to 4. Activation selects option 2 and
// repaints, and CurrentStage is left at 4. A second activation logs nothing, because that option
// is already selected.
TEST_F(StageWindowFrameTest, ActivationShowsTheServedStageOnlyWhenAnotherIsShown)
{
    coefDisplay().options.select(0);
    coefDisplay().log.clear();
    Panel.CurrentStage = 3;
    auto* window = ui::Windows::loadAs<CtlLPF>();
    // The rebuild moves CurrentStage on while the window is loaded.
    Panel.CurrentStage = 4;
    window->Form_Activate();
    EXPECT_EQ(coefDisplay().options.selected(), 2);
    EXPECT_EQ(coefDisplay().log, (std::vector<std::string>{"option 2", "repaint"}));
    EXPECT_EQ(Panel.CurrentStage, 4);

    coefDisplay().log.clear();
    window->Form_Activate();
    EXPECT_TRUE(coefDisplay().log.empty());

    // Equalizer windows leave the display alone; a window with its own
    // activation runs it.
    loadFrameOnly("CtlEq", 1).Form_Activate();
    FrameOnlyWindow& own = loadFrameOnly("CtlLCE_EQ", 2);
    frameLog().clear();
    own.Form_Activate();
    EXPECT_TRUE(coefDisplay().log.empty());
    EXPECT_EQ(frameLog(), (std::vector<std::string>{"own activation"}));
}

// The slider writes the cutoff of the stage served at load, stage 2, even though CurrentStage has
// moved on to 4. Stage 4's value stays 2000.
TEST_F(StageWindowFrameTest, HandlersServeTheStageTheWindowWasLoadedFor)
{
    Settings.LowpassCutoff(2) = 1000;
    Settings.LowpassCutoff(4) = 2000;
    Panel.CurrentStage = 2;
    auto* window = ui::Windows::loadAs<CtlLPF>();
    Panel.CurrentStage = 4;
    window->HScroll1->setValue(1500);
    EXPECT_EQ(Settings.LowpassCutoff(2), 1500);
    EXPECT_EQ(Settings.LowpassCutoff(4), 2000);
    EXPECT_EQ(window->servedIndex(), 2);
}

// The row's OK role decides the keys. DefaultAndCancel closes on Enter and on Esc, DefaultOnly
// closes on Enter alone, and Neither closes on neither. Enter on the focused In/Out button presses
// it and never closes the window. F1 shows help once, with the row's topic.
TEST_F(StageWindowFrameTest, EnterEscAndF1FollowTheRow)
{
    enum class Key { Enter, Esc, EnterOnInOut, F1 };
    struct Case {
        OkRole role;
        Key key;
        bool unloaded;
    };
    const Case cases[] = {
        {OkRole::DefaultAndCancel, Key::Enter, true},  {OkRole::DefaultAndCancel, Key::Esc, true},
        {OkRole::DefaultAndCancel, Key::EnterOnInOut, false}, {OkRole::DefaultOnly, Key::Enter, true},
        {OkRole::DefaultOnly, Key::Esc, false},        {OkRole::DefaultOnly, Key::EnterOnInOut, false},
        {OkRole::Neither, Key::Enter, false},          {OkRole::Neither, Key::Esc, false},
        {OkRole::Neither, Key::EnterOnInOut, false},   {OkRole::DefaultAndCancel, Key::F1, false},
    };
    // An empty help document in a temporary folder gives F1 a file that exists. The block closes
    // the QFile before the keys are sent.
    QTemporaryDir helpFolder;
    const QString helpDocument = helpFolder.filePath("help.html");
    {
        QFile file(helpDocument);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The destructor puts back the previous help file even when an ASSERT leaves the test early.
    struct HelpFileBack {
        QString previous = ui::helpFile();
        ~HelpFileBack() { ui::setHelpFile(previous); }
    } helpFileBack;
    ui::setHelpFile(helpDocument);
    // The processor is on and stage 1 is in, so stage windows load with an enabled In/Out button
    // for the EnterOnInOut cases.
    Settings.ProcessorIn = 1;
    Settings.StageFilterIn(1) = -1;
    mainWindow().ConfigRavazaControl();
    for (const StageWindowRow& row : stageWindowRows()) {
        for (const Case& c : cases) {
            if (c.role != row.okRole)
                continue;
            const std::string what = std::string(row.formName) + " key " + std::to_string(int(c.key));
            // Equalizer windows copy the enabled state of the main equalizer button, so it is
            // enabled again before each load.
            mainWindow().EqInOutButton(1)->setEnabled(true);
            script.clear();
            FrameOnlyWindow& window = loadFrameOnly(row.formName, 1);
            const QString captionBefore = window.Command3->text();
            // The window is shown so the key events reach it as they would reach an open window.
            window.show();
            QWidget* target = &window;
            switch (c.key) {
            case Key::Enter:
                QTest::keyClick(target, Qt::Key_Return);
                break;
            case Key::Esc:
                QTest::keyClick(target, Qt::Key_Escape);
                break;
            case Key::EnterOnInOut:
                window.Command3->setFocus();
                QTest::keyClick(window.Command3, Qt::Key_Return);
                break;
            case Key::F1:
                QTest::keyClick(target, Qt::Key_F1);
                break;
            }
            EXPECT_EQ(ui::Windows::find(row.formName) == nullptr, c.unloaded) << what;
            if (c.key == Key::EnterOnInOut) {
                EXPECT_NE(window.Command3->text(), captionBefore) << what;
            }
            if (c.key == Key::F1) {
                ASSERT_EQ(script.helpShown().size(), 1u) << what;
                EXPECT_EQ(script.helpShown()[0].topic, row.helpTopic) << what;
            }
            ui::Windows::unload(row.formName);
            // Unloading and then flushing deferred deletes makes the next case build a new window,
            // not one still waiting to be deleted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The windows as built, opened from the main window. "First focus, Enter" is
// Enter on whatever has the focus as the window opens: it must do what the
// window's default button does (OK closes the window; a window without one
// does nothing), never press another button: the In/Out button keeps its
// caption, so the stage stays in the signal path.
TEST_F(StageWindowFrameTest, BuiltWindowsAnswerEnterAndEscAsTheirRowSays)
{
    enum class Key { FirstFocusEnter, Esc, EnterOnInOut };
    struct Case {
        std::variant<FilterType, EqualizerType> type;
        Key key;
        bool unloaded;
    };
    using enum Key;
    const Case cases[] = {
        {FilterType::TwoChannelAdaptive, FirstFocusEnter, true}, {FilterType::TwoChannelAdaptive, Esc, true},
        {FilterType::TwoChannelAdaptive, EnterOnInOut, false},   {FilterType::OneChannelAdaptive, FirstFocusEnter, true},
        {FilterType::OneChannelAdaptive, Esc, true},             {FilterType::OneChannelAdaptive, EnterOnInOut, false},
        {FilterType::Lowpass, FirstFocusEnter, true},            {FilterType::Lowpass, Esc, true},
        {FilterType::Lowpass, EnterOnInOut, false},              {FilterType::Highpass, FirstFocusEnter, true},
        {FilterType::Highpass, Esc, true},                       {FilterType::Highpass, EnterOnInOut, false},
        {FilterType::Bandpass, FirstFocusEnter, true},           {FilterType::Bandpass, Esc, true},
        {FilterType::Bandpass, EnterOnInOut, false},             {FilterType::Bandstop, FirstFocusEnter, true},
        {FilterType::Bandstop, Esc, true},                       {FilterType::Bandstop, EnterOnInOut, false},
        {FilterType::Comb, FirstFocusEnter, true},               {FilterType::Comb, Esc, true},
        {FilterType::Comb, EnterOnInOut, false},                 {FilterType::Notch, FirstFocusEnter, true},
        {FilterType::Notch, Esc, true},                          {FilterType::Notch, EnterOnInOut, false},
        {FilterType::MultipleNotch, FirstFocusEnter, true},      {FilterType::MultipleNotch, Esc, true},
        {FilterType::MultipleNotch, EnterOnInOut, false},        {FilterType::Slot, FirstFocusEnter, true},
        {FilterType::Slot, Esc, true},                           {FilterType::Slot, EnterOnInOut, false},
        {FilterType::MultipleSlot, FirstFocusEnter, true},       {FilterType::MultipleSlot, Esc, true},
        {FilterType::MultipleSlot, EnterOnInOut, false},         {FilterType::SpectralInverse, FirstFocusEnter, true},
        {FilterType::SpectralInverse, Esc, true},                {FilterType::SpectralInverse, EnterOnInOut, false},
        // The curve windows' OK is the default button only: Esc presses
        // nothing while no curve is drawn.
        {FilterType::HiResGraphic, FirstFocusEnter, true},       {FilterType::HiResGraphic, Esc, false},
        {FilterType::HiResGraphic, EnterOnInOut, false},         {FilterType::TwentyBandGraphic, FirstFocusEnter, true},
        {FilterType::TwentyBandGraphic, Esc, true},              {FilterType::TwentyBandGraphic, EnterOnInOut, false},
        // OK is neither the default nor the cancel button.
        {FilterType::TriParametric, FirstFocusEnter, false},     {FilterType::TriParametric, Esc, false},
        {FilterType::TriParametric, EnterOnInOut, false},        {FilterType::InverseComb, FirstFocusEnter, true},
        {FilterType::InverseComb, Esc, true},                    {FilterType::InverseComb, EnterOnInOut, false},
        {FilterType::CompressorExpander, FirstFocusEnter, false}, {FilterType::CompressorExpander, Esc, false},
        {FilterType::CompressorExpander, EnterOnInOut, false},
        {EqualizerType::TwentyBandGraphic, FirstFocusEnter, true}, {EqualizerType::TwentyBandGraphic, Esc, true},
        {EqualizerType::TwentyBandGraphic, EnterOnInOut, false},
        {EqualizerType::SpectralGraphic, FirstFocusEnter, true}, {EqualizerType::SpectralGraphic, Esc, false},
        {EqualizerType::SpectralGraphic, EnterOnInOut, false},
        {EqualizerType::DualParametric, FirstFocusEnter, false}, {EqualizerType::DualParametric, Esc, false},
        {EqualizerType::DualParametric, EnterOnInOut, false},
        {EqualizerType::CompressorExpander, FirstFocusEnter, false}, {EqualizerType::CompressorExpander, Esc, false},
        {EqualizerType::CompressorExpander, EnterOnInOut, false},
    };
    // Enter on the curve windows' New would leave its backup in the current folder.
    const WorkFolder work;
    ASSERT_TRUE(work.entered());
    Settings.ProcessorIn = 1;
    for (const Case& c : cases) {
        // The variant selects either a stage filter type for stage 1 or an equalizer type for
        // equalizer 1. ConfigRavazaControl then lets the main window open the matching window.
        const FilterType* stageType = std::get_if<FilterType>(&c.type);
        if (stageType != nullptr)
            Settings.StageFilterType(1) = typeCode(*stageType);
        else
            Settings.EqualizerType(1) = typeCode(std::get<EqualizerType>(c.type));
        mainWindow().ConfigRavazaControl();
        bool unloaded = false;
        std::string name;
        QString inOutBefore;
        QString inOutAfter;
        // Runs while the window is open. It sends the key to the widget that has the focus at
        // opening, or to the In/Out button, and then records whether the window unloaded.
        auto operatorDoes = [&](ui::Form& window) {
            name = window.formName();
            QPushButton* inOut = dynamic_cast<StageWindow&>(window).inOutButton();
            ASSERT_NE(inOut, nullptr);
            inOutBefore = inOutAfter = inOut->text();
            // The window may delete the button as it unloads. The QPointer turns null then, and
            // inOutAfter keeps the caption read before the key.
            const QPointer<QPushButton> inOutAlive = inOut;
            QWidget* focus = window.focusWidget();
            ASSERT_NE(focus, nullptr) << name;
            switch (c.key) {
            case FirstFocusEnter:
                QTest::keyClick(focus, Qt::Key_Return);
                break;
            case Esc:
                QTest::keyClick(focus, Qt::Key_Escape);
                break;
            case EnterOnInOut:
                inOut->setFocus();
                QTest::keyClick(inOut, Qt::Key_Return);
                break;
            }
            unloaded = !ui::Windows::isLoaded(window.formName());
            if (!inOutAlive.isNull())
                inOutAfter = inOutAlive->text();
        };
        if (stageType != nullptr)
            openFilterWindow(1, operatorDoes);
        else
            openEqualizerWindow(1, operatorDoes);
        EXPECT_EQ(unloaded, c.unloaded) << name << " key " << int(c.key);
        // Enter on the first focus and Esc must leave the In/Out caption as it was, so the stage
        // stays in the signal path.
        if (c.key != EnterOnInOut) {
            EXPECT_EQ(inOutAfter, inOutBefore) << name << " key " << int(c.key);
        }
    }
}

// Each slider event runs the change handler once: setting the value to 4 runs it with 4, and
// dragging to 3 runs it with 3. When the handler fails, exactly one message box appears, titled
// for the event that ran it.
TEST_F(StageWindowFrameTest, TheFilterTailRunsEachSliderEventUnderItsOwnName)
{
    struct Case {
        const char* event;
        std::function<void(ui::ScrollBar&)> fire;
        std::vector<int> runs;
        const char* boxTitle; // of the failing handler
    };
    const std::vector<Case> cases = {
        {"change from code", [](ui::ScrollBar& bar) { bar.setValue(4); }, {4}, "HScroll1_Change_Err"},
        // The step of the drag runs the change handler, the release nothing.
        {"thumb dragged", [](ui::ScrollBar& bar) { ui::drag(bar, {3}); }, {3}, "HScroll1_Scroll_Err"},
    };
    ui::Windows::registerWindow("CtlLPF", [] { return new TailBuiltWindow(); });
    Panel.CurrentStage = 1;
    for (const bool failing : {false, true}) {
        for (const Case& c : cases) {
            // A new window is loaded for each case, because the previous case's OK unloaded it.
            auto& window = *dynamic_cast<TailBuiltWindow*>(ui::Windows::load("CtlLPF"));
            window.failing = failing;
            script.clear();
            // The message box gets the scripted No answer, so it returns without waiting for the
            // user.
            if (failing)
                script.answer(ui::MessageAnswer::No);
            c.fire(*window.HScroll1);
            EXPECT_EQ(window.runs, c.runs) << c.event;
            std::vector<std::string> titles;
            for (const ui::MessageBoxRequest& box : script.messageBoxes())
                titles.push_back(box.title.toStdString());
            EXPECT_EQ(titles, failing ? std::vector<std::string>{c.boxTitle} : std::vector<std::string>{})
                << c.event;
            // OK is the frame's: it unloads the window.
            window.Command1->click();
            EXPECT_FALSE(ui::Windows::isLoaded("CtlLPF")) << c.event;
        }
    }
}

// The focus starts on the first slider's focus proxy. The walk skips widgets that take no focus or
// hand it to a proxy, and names a composite control by its parent. That gives the tab order of the
// remaining sliders and then the In/Out and OK buttons.
TEST_F(StageWindowFrameTest, TheFirstControlOfTheTabOrderHasTheFocusWhenShown)
{
    openFilterWindow(1, [](ui::Form& form) {
        auto& window = dynamic_cast<CtlLPF&>(form);
        EXPECT_EQ(window.focusWidget(), window.HScroll1->focusProxy());
        QWidget* next = window.HScroll1->focusProxy();
        std::vector<QString> order;
        for (int i = 0; i < 4; ++i) {
            next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() != nullptr)
                next = next->nextInFocusChain();
            order.push_back(next->parentWidget() == &window ? next->objectName() : next->parentWidget()->objectName());
        }
        EXPECT_EQ(order, (std::vector<QString>{"HScroll3", "HScroll2", "Command3", "Command1"}));
    });
}

} // namespace
