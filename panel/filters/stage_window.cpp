/*
 * Provides the shared frame behind every stage and equalizer control window: it looks up a
 * window's row among the registered identities, records which stage or equalizer the window
 * serves, and runs the window's own load, activation and unload steps in a fixed order around its
 * own work. The In/Out button mirrors the main window's switch for the served index, and pressing
 * it presses that switch. Form_Load must run before any handler, because servedIndex() stays 0
 * until then. finishFilterWindow builds the buttons, chains the tab order and wires buttons and
 * sliders to trapped handlers.
 */
#include "filters/stage_window.h"

#include "filters/window_identity.h"

#include "link/display_windows.h"
#include "main/channel_labels.h"
#include "main/control_windows.h"
#include "main/main_window_controls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QShowEvent>

#include <stdexcept>
#include <string>

namespace {

using enum ServedKind;
using enum OkRole;
using enum Activation;

// Visible asks the display only when it is loaded: loading a display to ask
// would start it (the analyzer's timer).
bool liveDisplayVisible()
{
    // Only windows already loaded are found here. A display that is hidden or not loaded leaves
    // the other name to be tried, and true is returned as soon as either one is visible.
    for (const char* name : {kCoefDisplayWindow, kAnalyzerWindow}) {
        if (const ui::Form* display = ui::Windows::find(name); display != nullptr && display->isVisible())
            return true;
    }
    return false;
}

} // namespace

// Identities registered with a null row are skipped, so a window that keeps its own row never
// appears here. The rows are copied, in registration order.
std::vector<StageWindowRow> stageWindowRows()
{
    std::vector<StageWindowRow> rows;
    for (const WindowIdentity& identity : windowIdentities()) {
        if (identity.row != nullptr)
            rows.push_back(*identity.row);
    }
    return rows;
}

// Linear scan by form name. Identities without a row are passed over, so asking for such a window
// throws just like asking for an unknown name.
const StageWindowRow& stageWindowRow(std::string_view formName)
{
    for (const WindowIdentity& identity : windowIdentities()) {
        if (identity.row != nullptr && formName == identity.row->formName)
            return *identity.row;
    }
    throw std::logic_error("no stage window row for " + std::string(formName));
}

QString inOutOutCaption(InOutCaptions captions)
{
    // Any value other than Filter gets the equalizer captions; inOutInCaption below chooses the
    // same way.
    return captions == InOutCaptions::Filter ? QStringLiteral("Filter Out") : QStringLiteral("Equalizer Out");
}

QString inOutInCaption(InOutCaptions captions)
{
    return captions == InOutCaptions::Filter ? QStringLiteral("Filter In") : QStringLiteral("Equalizer In");
}

// row_ is a reference to the row, so the row must outlive the window. The title is read from the
// row's caption as Latin-1.
StageWindow::StageWindow(const StageWindowRow& row, QWidget* parent) : ui::Form(row.formName, parent), row_(row)
{
    setWindowTitle(QString::fromLatin1(row.caption));
    setHelpTopic(row.helpTopic);
}

void StageWindow::Form_Load()
{
    // The index is read once, here; afterwards handlers use served_ even if the main window moves
    // CurrentStage on.
    served_ = row_.serves == Stage ? Panel.CurrentStage : Panel.CurrentEqualizer;
    // Centring comes before loadStep, so a window's load runs with the window already placed.
    if (!liveDisplayVisible())
        dialogframe::centreOnScreen(*this);
    loadStep();
}

void StageWindow::Form_Activate()
{
    switch (row_.activation) {
    case ShowsStage: {
        // The display shows the stage this window serves, whatever stage the
        // main window names at this moment.
        const CurrentScope served(CurrentScope::Stage, served_);
        // The scope object stays alive until the end of this case block, so the display call sees
        // the served stage as current.
        ShowStageInCoefDisplay();
        break;
    }
    case Own:
        activationStep();
        break;
    case None:
        break;
    }
}

void StageWindow::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The window's own step runs first, while served_ still holds its index. The give-back step
    // follows on every unload, and cancel is never set.
    unloadStep();
    restoreAfterControlWindow();
}

void StageWindow::setFrameButtons(QPushButton* ok, QPushButton* inOut)
{
    okButton_ = ok;
    inOutButton_ = inOut;
    // For example, DefaultOnly makes OK the default button, and the line below then clears the
    // cancel button; Neither clears both.
    setDefaultButton(row_.okRole != Neither ? ok : nullptr);
    setCancelButton(row_.okRole == DefaultAndCancel ? ok : nullptr);
}

void StageWindow::setTabOrderChain(std::initializer_list<QWidget*> controls)
{
    chainTabOrder(std::vector<QWidget*>(controls));
}

StageWindow::FilterButtons StageWindow::finishFilterWindow(TwipsPlace inOut, TwipsPlace ok,
                                                           std::vector<QWidget*> tabOrder,
                                                           std::initializer_list<SliderSteps> sliders)
{
    const FilterButtons buttons{
        ui::make<QPushButton>(this, "Command3", "Filter In", inOut.left, inOut.top, inOut.width, inOut.height),
        ui::make<QPushButton>(this, "Command1", "OK", ok.left, ok.top, ok.width, ok.height)};
    setFrameButtons(buttons.ok, buttons.inOut);
    // The frame's buttons are appended after the caller's controls, so Tab runs through the
    // window's controls, then In/Out, then OK.
    tabOrder.push_back(buttons.inOut);
    tabOrder.push_back(buttons.ok);
    chainTabOrder(tabOrder);

    ui::connectTrapped(buttons.ok, &QPushButton::clicked, this, "Command1_Click", &StageWindow::closeWindow);
    ui::connectTrapped(buttons.inOut, &QPushButton::clicked, this, "Command3_Click", &StageWindow::pressInOut);
    for (const SliderSteps& steps : sliders) {
        // Both the Change and the Scroll event run the same member function, each under its own
        // procedure name for the trap.
        ui::connectTrapped(steps.slider, &ui::ScrollBar::onChange, this, steps.changeProcedure, steps.change);
        ui::connectTrapped(steps.slider, &ui::ScrollBar::onScroll, this, steps.scrollProcedure, steps.change);
    }
    return buttons;
}

void StageWindow::chainTabOrder(const std::vector<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // The first control of every chain replaces firstControl_, so setFirstFocus must be called
        // after the chain to take effect. An empty list changes nothing.
        if (previous != nullptr)
            QWidget::setTabOrder(previous, control);
        else
            firstControl_ = control;
        previous = control;
    }
}

void StageWindow::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Only shows that the program asks for move the focus; a spontaneous show, such as a restore
    // by the window system, leaves the focus where it is.
    if (firstControl_ && !event->spontaneous())
        firstControl_->setFocus(Qt::TabFocusReason);
}

MainWindowControls::SignalSwitch StageWindow::mainInOutSwitch() const
{
    using enum MainWindowControls::SignalSwitch;
    return row_.serves == Stage ? StageInOut : EqualizerInOut;
}

void StageWindow::loadInOutButton()
{
    if (!inOutButton_)
        return;
    const MainWindowControls* main = mainWindowControls();
    // Without a main window the button counts as not bypassed and reads the "In" caption.
    const bool bypassed = main != nullptr && main->switchReadsOut(mainInOutSwitch(), served_);
    if (row_.serves == Stage)
        inOutButton_->setEnabled(Settings.ProcessorIn != 0);
    else
        inOutButton_->setEnabled(main != nullptr && main->switchEnabled(mainInOutSwitch(), served_));
    inOutButton_->setText(bypassed ? inOutOutCaption(row_.inOutCaptions) : inOutInCaption(row_.inOutCaptions));
}

void StageWindow::pressInOut()
{
    // The main switch is pressed even when this window has no In/Out button of its own.
    if (MainWindowControls* main = mainWindowControls())
        main->pressSwitch(mainInOutSwitch(), served_);
    if (!inOutButton_)
        return;
    const QString out = inOutOutCaption(row_.inOutCaptions);
    // Only the exact "Out" caption turns into "In"; any other text becomes "Out". For example,
    // "Filter Out" becomes "Filter In", and "Filter In" becomes "Filter Out".
    inOutButton_->setText(inOutButton_->text() == out ? inOutInCaption(row_.inOutCaptions) : out);
}

bool StageWindow::runInOutWhenCaption(const QString& caption, bool allowed)
{
    // A missing button, a disallowed press or any other caption returns false without pressing
    // anything.
    if (!inOutButton_ || !allowed || inOutButton_->text() != caption)
        return false;
    pressInOut();
    return true;
}

bool StageWindow::switchIn()
{
    // With no button, or a disabled one, allowed is false and nothing runs.
    return switchIn(inOutButton_ && inOutButton_->isEnabled());
}

bool StageWindow::switchIn(bool allowed)
{
    return runInOutWhenCaption(inOutOutCaption(row_.inOutCaptions), allowed);
}

bool StageWindow::switchOut()
{
    return switchOut(inOutButton_ && inOutButton_->isEnabled());
}

bool StageWindow::switchOut(bool allowed)
{
    return runInOutWhenCaption(inOutInCaption(row_.inOutCaptions), allowed);
}

void StageWindow::markChange()
{
    if (row_.serves == Stage)
        MarkAllStagesChanged();
    else
        Synthesis.EqualizerChanged(served_) = -1;
    // This runs for both kinds, after the mark, so the send sees the change already recorded.
    requestSettingsSend();
}

void StageWindow::closeWindow()
{
    // The window is unloaded by its form name, which runs Form_Unload and so the unload steps.
    ui::Windows::unload(formName());
}
