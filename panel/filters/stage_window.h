// The frame of every stage and equalizer control window: one class that each
// window derives from, set up by the window's row of stageWindowRow() (the row
// is part of the window's identity, registered by its folder).
//
// What the frame does, so that a window only adds its own controls and steps:
//  - The served index. Form_Load records CurrentStage (filter windows) or
//    CurrentEqualizer (equalizer windows) once; servedIndex() is what every
//    handler indexes the tables by, never CurrentStage itself. The main
//    window's rebuild moves CurrentStage from stage to stage while windows
//    are loaded, and a handler that runs then (an unload step, a nested
//    change) must still act on its own stage.
//  - Centring. Form_Load centres the window on the screen first, unless the
//    coefficient display or the spectrum analyzer is loaded and visible (a
//    display that is not loaded is never loaded to ask). The window's client
//    size must therefore be set in its constructor.
//  - The In/Out button: loadInOutButton() mirrors the main window's button
//    (enabled state and caption), pressInOut() presses the main window's
//    button and then toggles its own caption, switchIn()/switchOut() run the
//    In/Out step when the button reads "Out"/"In" (the automatic switch-in of
//    the windows that put a bypassed stage back in after an edit).
//  - markChange(): all stages marked changed (filter windows) or the served
//    equalizer marked for rebuilding (equalizer windows), then the countdown
//    set to 5, so that the poll step brings the unit up to date.
//  - Activation: a window whose row says it shows its stage makes the
//    coefficient display show the served stage; a window with its own
//    activation overrides activationStep().
//  - Unload: the window's own unloadStep() first, then what every window
//    gives back to the main window (restoreAfterControlWindow), also for a
//    window that was never shown.
//  - Keys: the row's OK role names the default and cancel buttons (Enter and
//    Esc, ui::Form), the help topic is the row's (F1). The first control of
//    the tab order (setTabOrderChain), or the one setFirstFocus names, has
//    the focus when the window shows.
//  - Sliders: a slider whose Scroll handler runs its Change handler is built
//    with ui::DragReports::ChangePerStep (ui::makeLabelledSlider's default),
//    so a drag runs the handler once per step and not again at the release;
//    the keys of ui::ScrollBar move it.
//  - The filter windows' construction tail: finishFilterWindow() makes the
//    In/Out and OK buttons, sets the tab order and wires the buttons and the
//    sliders (STAGE_SLIDER_STEPS names a slider's Change handler).
//
// A window of the frame:
//
//   class CtlNotch : public StageWindow {
//       Q_OBJECT
//   public:
//       static constexpr const char* kFormName = "CtlNotch";
//       CtlNotch() : StageWindow(stageWindowRow(kFormName))
//       {
//           dialogframe::setClientTwips(*this, 4680, 2490);
//           ... controls (ui::makeLabelledSlider, ui::make) ...
//           const FilterButtons buttons = finishFilterWindow(
//               {3000, 1320, 1095, 375}, {3000, 1800, 1095, 615}, {HScroll1, HScroll2, HScroll3},
//               {STAGE_SLIDER_STEPS(HScroll1, HScroll1), STAGE_SLIDER_STEPS(HScroll2, HScroll2), ...});
//           Command3 = buttons.inOut;
//           Command1 = buttons.ok;
//       }
//       void HScroll1_Change()
//       {
//           Settings.NotchFrequency(servedIndex()) = ...;
//           ... labels ...
//           markChange();
//       }
//   protected:
//       void loadStep() override { ... sliders from the tables ...; loadInOutButton(); }
//   };
//
// Registration: each window folder's registration function registers its
// windows (filters/filter_windows.h for this folder).
#ifndef PANEL_FILTERS_STAGE_WINDOW_H
#define PANEL_FILTERS_STAGE_WINDOW_H

#include "main/main_window_controls.h"
#include "ui/form.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ui {
class ScrollBar;
}

// Which index a window serves: a filter stage (CurrentStage, 1..4) or an
// equalizer (CurrentEqualizer, 1..2).
enum class ServedKind { Stage, Equalizer };

// Which buttons Enter and Esc press.
enum class OkRole {
    DefaultAndCancel, // OK is the default and the cancel button: Enter and Esc press it
    DefaultOnly,      // Enter presses OK; Esc presses nothing
    Neither,          // neither key presses OK
};

// What the window does when it becomes the active window.
enum class Activation {
    ShowsStage, // the coefficient display shows the served stage
    None,       // nothing
    Own,        // the window's own activationStep()
};

// The captions of the window's In/Out button (the main window's button the
// window mirrors is chosen by ServedKind).
enum class InOutCaptions {
    Filter,    // "Filter Out" / "Filter In"
    Equalizer, // "Equalizer Out" / "Equalizer In"
};

struct StageWindowRow {
    const char* formName;
    const char* caption;  // the stored caption; the opening appends its suffix
    int helpTopic;        // F1
    ServedKind serves;
    InOutCaptions inOutCaptions;
    OkRole okRole;
    Activation activation;
};

// The row of a stage or equalizer window by its form name ("CtlLPF",
// "CtPar2Eq" ...), from the registered window identities (filters/window_identity.h);
// throws std::logic_error for a name without a row (not registered, or a
// window that keeps its row itself: the adaptive and spectral inverse ones).
const StageWindowRow& stageWindowRow(std::string_view formName);
// Every registered row, in the order of registration.
std::vector<StageWindowRow> stageWindowRows();

// The two captions of an In/Out button.
QString inOutOutCaption(InOutCaptions captions);
QString inOutInCaption(InOutCaptions captions);

class StageWindow : public ui::Form {
    Q_OBJECT
public:
    explicit StageWindow(const StageWindowRow& row, QWidget* parent = nullptr);

    const StageWindowRow& row() const { return row_; }

    // The stage (1..4) or equalizer (1..2) recorded at Form_Load; 0 before.
    int16_t servedIndex() const { return served_; }
    // The coefficient slot of the served equalizer (9, 10); of a stage window,
    // its stage.
    int16_t servedSlot() const
    {
        return row_.serves == ServedKind::Equalizer ? static_cast<int16_t>(served_ + 8) : served_;
    }

    // Records the served index, centres (unless a live display is visible),
    // then runs the window's loadStep(). Windows add their steps there.
    void Form_Load() final;
    // The row's activation: ShowsStage shows the served stage in the
    // coefficient display, Own runs activationStep().
    void Form_Activate() final;
    // The window's unloadStep() first, then the main window and the display
    // buttons given back (restoreAfterControlWindow). The unload is never
    // cancelled.
    void Form_Unload(bool& cancel) final;

    // The In/Out step: presses the main window's button of the served stage
    // (FilterOutButton) or equalizer (EqInOutButton), whose handler switches
    // it, marks the change and sets the countdown; then toggles this window's
    // own caption ("Out" becomes "In", anything else "Out").
    void pressInOut();
    // The automatic switch-in: when the In/Out button may be pressed and reads
    // the "Out" caption, runs the In/Out step. "May be pressed" is the
    // button's enabled state, or `allowed` where a window keeps its own flag.
    // Returns whether the step ran.
    bool switchIn();
    bool switchIn(bool allowed);
    // The same with the "In" caption: takes a stage that is in out of the
    // signal path.
    bool switchOut();
    bool switchOut(bool allowed);

    // A filter window marks all stages changed, an equalizer window its
    // equalizer (EqualizerChanged := -1); then SettingsSendCountdown := 5.
    void markChange();

    // Unloads this window (the OK button's handler).
    void closeWindow();

    QPushButton* okButton() const { return okButton_; }
    QPushButton* inOutButton() const { return inOutButton_; }

protected:
    // The window's own loading, after the served index and the centring.
    // Windows of filter types call loadInOutButton() as their last step;
    // equalizer windows where their load puts it.
    virtual void loadStep() {}
    // Runs first in Form_Unload (abandoning an unfinished edit); by then the
    // window must only touch its served index.
    virtual void unloadStep() {}
    // Activation of a window whose row says Own.
    virtual void activationStep() {}

    // Names the OK and In/Out buttons (either may be nullptr): OK becomes the
    // default and/or cancel button as the row says.
    void setFrameButtons(QPushButton* ok, QPushButton* inOut);
    // The In/Out button's load step: filter windows enable it while the
    // processor is in and read "Filter Out" exactly when the main window's
    // FilterOutButton of the stage does; equalizer windows enable it exactly
    // when the main window's EqInOutButton of the equalizer is enabled and
    // read the "Out" caption exactly when that button reads "Equalizer Out".
    void loadInOutButton();
    // The tab order, first to last; the first one has the focus when the
    // window is shown.
    void setTabOrderChain(std::initializer_list<QWidget*> controls);
    // The control that has the focus when the window shows, for a window
    // whose first control of the tab order must not take Enter: a focused
    // button takes Enter rather than the default button.
    void setFirstFocus(QWidget* control) { firstControl_ = control; }

    // Where a control stands in the window, in twips.
    struct TwipsPlace {
        int left, top, width, height;
    };
    // A slider whose Scroll event (the thumb dragged) runs the same step as
    // its Change event; each event runs under the trap titled with its own
    // handler's name. Made by STAGE_SLIDER_STEPS.
    struct SliderSteps {
        ui::ScrollBar* slider;
        void (StageWindow::*change)();
        const char* changeProcedure;
        const char* scrollProcedure;
    };
    struct FilterButtons {
        QPushButton* inOut;
        QPushButton* ok;
    };
    // The construction tail every filter window shares: the In/Out button
    // "Command3" ("Filter In") and the OK button "Command1" made at their
    // places and named the frame's buttons; the tab order through
    // `tabOrder`, then In/Out, then OK; the buttons' clicks running the In/Out
    // step (Command3_Click) and closing the window (Command1_Click); and each
    // of `sliders` wired.
    FilterButtons finishFilterWindow(TwipsPlace inOut, TwipsPlace ok, std::vector<QWidget*> tabOrder,
                                     std::initializer_list<SliderSteps> sliders = {});
    // finishFilterWindow() for the windows of three sliders HScroll1 to
    // HScroll3 (lowpass/highpass, notch/slot): the tab order runs HScroll1,
    // HScroll3, HScroll2; In/Out and OK stand in a column at `buttonLeft`;
    // the window's Command3 and Command1 are set.
    template <class Window>
    void finishThreeSliderWindow(Window& window, int buttonLeft);

    void showEvent(QShowEvent* event) override;

private:
    // The main window's In/Out switch of the served stage or equalizer.
    MainWindowControls::SignalSwitch mainInOutSwitch() const;
    bool runInOutWhenCaption(const QString& caption, bool allowed);
    void chainTabOrder(const std::vector<QWidget*>& controls);

    const StageWindowRow& row_;
    int16_t served_ = 0;
    QPointer<QPushButton> okButton_;
    QPointer<QPushButton> inOutButton_;
    QPointer<QWidget> firstControl_;
};

// The steps of a slider: its Change and Scroll events both run the window's
// <name>_Change handler, under the traps "<name>_Change" and "<name>_Scroll".
// STAGE_SLIDER_STEPS is for a window's own constructor.
#define STAGE_SLIDER_STEPS_OF(Window, slider, name)                                                        \
    StageWindow::SliderSteps                                                                              \
    {                                                                                                     \
        (slider), static_cast<void (StageWindow::*)()>(&Window::name##_Change), #name "_Change",          \
            #name "_Scroll"                                                                               \
    }
#define STAGE_SLIDER_STEPS(slider, name) STAGE_SLIDER_STEPS_OF(std::remove_cvref_t<decltype(*this)>, slider, name)

template <class Window>
void StageWindow::finishThreeSliderWindow(Window& window, int buttonLeft)
{
    const FilterButtons buttons =
        finishFilterWindow({buttonLeft, 1320, 1095, 375}, {buttonLeft, 1800, 1095, 615},
                           {window.HScroll1, window.HScroll3, window.HScroll2},
                           {STAGE_SLIDER_STEPS_OF(Window, window.HScroll1, HScroll1),
                            STAGE_SLIDER_STEPS_OF(Window, window.HScroll2, HScroll2),
                            STAGE_SLIDER_STEPS_OF(Window, window.HScroll3, HScroll3)});
    window.Command3 = buttons.inOut;
    window.Command1 = buttons.ok;
}

#endif
