// The frame of every stage and equalizer control window: one class that each
// window derives from, set up by the window's row of stageWindowRow().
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
//    the tab order (setTabOrderChain) has the focus when the window shows.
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
//           Command1 = ui::make<QPushButton>(this, "Command1", "OK", ...);
//           Command3 = ui::make<QPushButton>(this, "Command3", "Filter In", ...);
//           setFrameButtons(Command1, Command3);
//           setTabOrderChain({HScroll1, HScroll2, HScroll3, Command3, Command1});
//           UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
//           UI_CONNECT_TRAPPED(Command3, &QPushButton::clicked, this, Command3_Click);
//           UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onChange, this, HScroll1_Change);
//       }
//       void Command1_Click() { closeWindow(); }
//       void Command3_Click() { pressInOut(); }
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

#include "ui/form.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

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
// "CtPar2Eq" ...); throws std::logic_error for a name without a row.
const StageWindowRow& stageWindowRow(std::string_view formName);
// Every row, in the order of the filter types, then the equalizer types.
const std::vector<StageWindowRow>& stageWindowRows();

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

    void showEvent(QShowEvent* event) override;

private:
    // The main window's In/Out button of the served index; nullptr while no
    // main window can be had.
    QPushButton* mainInOutButton() const;
    bool runInOutWhenCaption(const QString& caption, bool allowed);

    const StageWindowRow& row_;
    int16_t served_ = 0;
    QPointer<QPushButton> okButton_;
    QPointer<QPushButton> inOutButton_;
    QPointer<QWidget> firstControl_;
};

#endif
