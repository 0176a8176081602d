/*
 * Handles the main window's stage and processing switch buttons. Each toggle decides the new state
 * from the button's current caption, not from the setting. It writes the other caption and the
 * matching Settings value, then asks for the settings to be sent. A Switch bundles a button, its
 * two captions, the setting it writes and the value stored for "in", so one toggle serves the
 * filters, equalizers, high-pass filters, limiter and AGC. The processor bypass and adapt-enable
 * buttons also enable or disable the buttons they govern and rewrite those captions from the kept
 * settings. connectStageSwitches sets the tool tips and wires every button and the headphone panel
 * action to its handler.
 */
#include "main/stage_switches.h"

#include "main/control_windows.h"
#include "main/headphone_panel_switch.h"
#include "main/ravaza_control.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "ui/error_trap.h"
#include "ui/trapped_connection.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

namespace {

// The caption without its access-key marks ("&" before a letter, "&&" for an
// ampersand): a desktop theme may add marks of its own to a button's text, and
// the caption must still read as the state it stands for.
QString withoutAccessKeys(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An "&" is dropped and the character after it is kept as it is. So "&&" yields one "&",
        // "A&GC In" yields "AGC In", and an "&" at the very end is dropped.
        if (caption.at(i) == QLatin1Char('&')) {
            ++i;
            if (i == caption.size())
                break;
        }
        plain.append(caption.at(i));
    }
    return plain;
}

bool captionReads(const QPushButton& button, const char* caption)
{
    // Both sides are stripped, so a button showing "IHPF In" or "&IHPF In" matches the caption
    // "&IHPF In".
    return withoutAccessKeys(button.text()) == withoutAccessKeys(QLatin1String(caption));
}

// One caption-driven switch: its button, its two captions and the setting
// it writes, with the value that stands for "in".
struct Switch {
    QPushButton* button;
    const char* inCaption;
    const char* outCaption;
    // Written by toggle: 0 for out, inValue for in.
    int16_t& setting;
    // The stage filters store -1 for in; every other switch stores 1.
    int16_t inValue;
};

// Toggles from the caption: the in caption turns the switch out, any other
// caption turns it in. Returns true when it is now in.
bool toggle(const Switch& s)
{
    // A caption that reads as neither counts as out, so the click turns such a button in.
    const bool wasIn = captionReads(*s.button, s.inCaption);
    s.button->setText(QLatin1String(wasIn ? s.outCaption : s.inCaption));
    s.setting = wasIn ? int16_t{0} : s.inValue;
    return !wasIn;
}

// Changes that affect the stages first mark all stages changed. Every change then requests a
// settings send.
void changed(bool marksStages)
{
    if (marksStages)
        MarkAllStagesChanged();
    requestSettingsSend();
}

Switch stageSwitch(RavazaControl& main, int16_t stage)
{
    return {main.FilterOutButton(stage), "Filter In", "Filter Out", Settings.StageFilterIn(stage), -1};
}
Switch equalizerSwitch(RavazaControl& main, int16_t eq)
{
    return {main.EqInOutButton(eq), "Equalizer In", "Equalizer Out", Settings.EqualizerIn(eq), 1};
}
Switch inputHpfSwitch(RavazaControl& main)
{
    return {main.InputHPFButton, "&IHPF In", "&IHPF Out", Settings.InputHpfIn, 1};
}
Switch outputHpfSwitch(RavazaControl& main)
{
    return {main.OutputHPFButton, "&OHPF In", "&OHPF Out", Settings.OutputHpfIn, 1};
}
Switch agcSwitch(RavazaControl& main)
{
    return {main.AGCButton, "A&GC In", "A&GC Out", Settings.AgcIn, 1};
}

// The switches the processor bypass disables and shows as out.
std::vector<Switch> bypassedSwitches(RavazaControl& main)
{
    // Nine switches: four stage filters, two equalizers, the two high-pass filters and AGC. The
    // limiter is not among them and stays usable while bypassed.
    std::vector<Switch> switches;
    for (int16_t stage = 1; stage <= 4; ++stage)
        switches.push_back(stageSwitch(main, stage));
    for (int16_t eq = 1; eq <= 2; ++eq)
        switches.push_back(equalizerSwitch(main, eq));
    switches.push_back(inputHpfSwitch(main));
    switches.push_back(outputHpfSwitch(main));
    switches.push_back(agcSwitch(main));
    return switches;
}

} // namespace

void RavazaControl::FilterOutButton_Click(int16_t stage)
{
    toggle(stageSwitch(*this, stage));
    changed(true);
}

void RavazaControl::EqInOutButton_Click(int16_t eq)
{
    toggle(equalizerSwitch(*this, eq));
    changed(true);
}

void RavazaControl::InputHPFButton_Click()
{
    toggle(inputHpfSwitch(*this));
    changed(false);
}

void RavazaControl::OutputHPFButton_Click()
{
    toggle(outputHpfSwitch(*this));
    changed(false);
}

void RavazaControl::LimiterButton_Click()
{
    toggle({LimiterButton, "&Limiter In", "&Limiter Out", Settings.LimiterIn, 1});
    changed(false);
}

void RavazaControl::AGCButton_Click()
{
    toggle(agcSwitch(*this));
    changed(false);
}

void RavazaControl::ProcessBypassButton_Click()
{
    // toggle returns true when the processor is now in.
    const bool in = toggle({ProcessBypassButton, "&Processor In", "&Processor Out", Settings.ProcessorIn, 1});
    // Bypassed, every switch reads "Out"; back in, each shows its kept setting.
    for (const Switch& s : bypassedSwitches(*this)) {
        s.button->setEnabled(in);
        // With the processor in, a switch shows its in caption only when its setting is nonzero.
        // Bypassed, all show out, but their settings are left untouched, so coming back in
        // restores each caption.
        s.button->setText(QLatin1String(in && s.setting != 0 ? s.inCaption : s.outCaption));
    }
    changed(true);
}

void RavazaControl::FreezeButton_Click(int16_t stage)
{
    int16_t& freeze = Settings.StageFreeze(stage);
    // 0 becomes -1, and any nonzero value becomes 0.
    freeze = freeze == 0 ? int16_t{-1} : int16_t{0};
    // The caption tells what the stage does now.
    FreezeButton(stage)->setText(freeze != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze"));
    changed(true);
}

void RavazaControl::AdaptFreezeButton_Click()
{
    // Decided from the caption like toggle: "&Adapt Enabled" turns adaptation off, and any other
    // caption turns it on.
    const bool enable = !captionReads(*AdaptFreezeButton, "&Adapt Enabled");
    AdaptFreezeButton->setText(enable ? QStringLiteral("&Adapt Enabled") : QStringLiteral("&Adapt Disabled"));
    Settings.AdaptEnabled = enable ? 1 : 0;
    for (int16_t stage = 1; stage <= 4; ++stage) {
        QPushButton& freeze = *FreezeButton(stage);
        freeze.setEnabled(enable);
        // Disabled, each freeze button reads "Freeze" whatever its setting. Enabled, it reads
        // "Adapt" where StageFreeze is nonzero. The per-stage settings are not changed here.
        freeze.setText(enable && Settings.StageFreeze(stage) != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze"));
    }
    changed(false);
}

void RavazaControl::StageClear_Click(int16_t stage)
{
    // The stage's next computation restarts its adaptive filter.
    Settings.StageClearRequest(stage) = -1;
    changed(true);
}

void RavazaControl::FilterClearButton_Click()
{
    for (int16_t stage = 1; stage <= 4; ++stage) {
        // Only stages whose filter type is an adaptive code are cleared. Each cleared stage marks
        // the stages and requests a send on its own, so this makes up to four requests, or none
        // when no stage is adaptive.
        if (isAdaptiveCode(Settings.StageFilterType(stage)))
            StageClear_Click(stage);
    }
}

void RavazaControl::AGCSetupButton_Click()
{
    openControlWindow("AGCSetup", true, QString(), true);
}

void RavazaControl::LimiterSetupButton_Click()
{
    openControlWindow("LimiterSetup", true, QString(), true);
}

void RavazaControl::Command22_Click()
{
    openControlWindow("IHPFSetup", false, QString(), true);
}

void RavazaControl::Command23_Click()
{
    openControlWindow("OHPFSetup", false, QString(), true);
}

void RavazaControl::Command20_Click()
{
    openControlWindow(kPathCorrectionWindow, false, QString(), true);
}

void RavazaControl::Command21_Click()
{
    // The Settings item may have left the dialog loaded hidden; its source
    // lists were filled for the DSP setup of that load, which may have changed
    // since (a code means another tap in mono than in stereo).
    openControlWindow(kHeadphoneControlWindow, true, QString(), true);
}

void RavazaControl::PanelHeadphoneEnableCom_Click()
{
    // Without the headphone dialog nothing happens.
    HeadphonePanelSwitch* dialog = ui::Windows::loadInterface<HeadphonePanelSwitch>(kHeadphoneControlWindow);
    if (dialog == nullptr)
        return;
    QCheckBox& box = dialog->ControlEnableBox();
    // The box is flipped and then the dialog's own click handler runs, as if the operator had
    // clicked the box there.
    box.setChecked(!box.isChecked());
    dialog->ControlEnable_Click();
}

namespace {

// The tool tips tell the operator what each switch does; the captions tell
// its state.
void setSwitchToolTips(RavazaControl& main)
{
    // Stages run 1 to 4 and equalizers 1 to 2, the same ranges the handlers and bypassedSwitches
    // use.
    for (int16_t stage = 1; stage <= 4; ++stage) {
        main.FilterOutButton(stage)->setToolTip(QStringLiteral("Place Filter In or Out"));
        main.FreezeButton(stage)->setToolTip(QStringLiteral("Set Filter Coeffs to Freeze or Adapt"));
        main.StageClear(stage)->setToolTip(QStringLiteral("Clear Adaptive Filter"));
    }
    for (int16_t eq = 1; eq <= 2; ++eq)
        main.EqInOutButton(eq)->setToolTip(QStringLiteral("Set Equalizer In or Out"));
    main.InputHPFButton->setToolTip(QStringLiteral("Set Input High Pass Filter In or Out"));
    main.OutputHPFButton->setToolTip(QStringLiteral("Set Output High Pass Filter In or Out"));
    main.LimiterButton->setToolTip(QStringLiteral("Set Limiter In or Out"));
    main.AGCButton->setToolTip(QStringLiteral("Set Automatic Gain Control In or Out"));
    main.AdaptFreezeButton->setToolTip(QStringLiteral("Enable or Disable Adaptive Filters"));
    main.FilterClearButton->setToolTip(QStringLiteral("Clear all Adaptive Filters (Restart Filters)"));
    main.ProcessBypassButton->setToolTip(QStringLiteral("Engage or Disengage all Filters"));
    main.AGCSetupButton->setToolTip(QStringLiteral("Adjust AGC Settings"));
    main.LimiterSetupButton->setToolTip(QStringLiteral("Adjust Limiter Settings"));
    main.Command22->setToolTip(QStringLiteral("Setup IHPF"));
    main.Command23->setToolTip(QStringLiteral("Adjust OHPF Settings"));
}

} // namespace

void connectStageSwitches(RavazaControl& main)
{
    // The tool tips are set once, while wiring; only the handlers change the captions.
    setSwitchToolTips(main);
    for (int16_t stage = 1; stage <= 4; ++stage) {
        // The stage or equalizer index is bound at connection time and passed to the handler on
        // every click.
        UI_CONNECT_TRAPPED(main.FilterOutButton(stage), &QPushButton::clicked, &main, FilterOutButton_Click, stage);
        UI_CONNECT_TRAPPED(main.FreezeButton(stage), &QPushButton::clicked, &main, FreezeButton_Click, stage);
        UI_CONNECT_TRAPPED(main.StageClear(stage), &QPushButton::clicked, &main, StageClear_Click, stage);
    }
    for (int16_t eq = 1; eq <= 2; ++eq)
        UI_CONNECT_TRAPPED(main.EqInOutButton(eq), &QPushButton::clicked, &main, EqInOutButton_Click, eq);
    UI_CONNECT_TRAPPED(main.InputHPFButton, &QPushButton::clicked, &main, InputHPFButton_Click);
    UI_CONNECT_TRAPPED(main.OutputHPFButton, &QPushButton::clicked, &main, OutputHPFButton_Click);
    UI_CONNECT_TRAPPED(main.LimiterButton, &QPushButton::clicked, &main, LimiterButton_Click);
    UI_CONNECT_TRAPPED(main.AGCButton, &QPushButton::clicked, &main, AGCButton_Click);
    UI_CONNECT_TRAPPED(main.ProcessBypassButton, &QPushButton::clicked, &main, ProcessBypassButton_Click);
    UI_CONNECT_TRAPPED(main.AdaptFreezeButton, &QPushButton::clicked, &main, AdaptFreezeButton_Click);
    UI_CONNECT_TRAPPED(main.FilterClearButton, &QPushButton::clicked, &main, FilterClearButton_Click);
    UI_CONNECT_TRAPPED(main.AGCSetupButton, &QPushButton::clicked, &main, AGCSetupButton_Click);
    UI_CONNECT_TRAPPED(main.LimiterSetupButton, &QPushButton::clicked, &main, LimiterSetupButton_Click);
    UI_CONNECT_TRAPPED(main.Command22, &QPushButton::clicked, &main, Command22_Click);
    UI_CONNECT_TRAPPED(main.Command23, &QPushButton::clicked, &main, Command23_Click);
    UI_CONNECT_TRAPPED(main.Command20, &QPushButton::clicked, &main, Command20_Click);
    UI_CONNECT_TRAPPED(main.Command21, &QPushButton::clicked, &main, Command21_Click);
    // The headphone enable is a menu action, so it connects triggered rather than clicked.
    UI_CONNECT_TRAPPED(main.PanelHeadphoneEnableCom, &QAction::triggered, &main, PanelHeadphoneEnableCom_Click);
}
