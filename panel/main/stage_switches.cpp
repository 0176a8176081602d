#include "main/stage_switches.h"

#include "main/control_windows.h"
#include "main/ravaza_control.h"
#include "main/trapped_click.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "ui/error_trap.h"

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
    return withoutAccessKeys(button.text()) == withoutAccessKeys(QLatin1String(caption));
}

// One caption-driven switch: its button, its two captions and the setting
// it writes, with the value that stands for "in".
struct Switch {
    QPushButton* button;
    const char* inCaption;
    const char* outCaption;
    int16_t& setting;
    int16_t inValue;
};

// Toggles from the caption: the in caption turns the switch out, any other
// caption turns it in. Returns true when it is now in.
bool toggle(const Switch& s)
{
    const bool wasIn = captionReads(*s.button, s.inCaption);
    s.button->setText(QLatin1String(wasIn ? s.outCaption : s.inCaption));
    s.setting = wasIn ? int16_t{0} : s.inValue;
    return !wasIn;
}

void changed(bool marksStages)
{
    if (marksStages)
        MarkAllStagesChanged();
    Panel.SettingsSendCountdown = 5;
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

void FilterOutButton_Click(RavazaControl& main, int16_t stage)
{
    toggle(stageSwitch(main, stage));
    changed(true);
}

void EqInOutButton_Click(RavazaControl& main, int16_t eq)
{
    toggle(equalizerSwitch(main, eq));
    changed(true);
}

void InputHPFButton_Click(RavazaControl& main)
{
    toggle(inputHpfSwitch(main));
    changed(false);
}

void OutputHPFButton_Click(RavazaControl& main)
{
    toggle(outputHpfSwitch(main));
    changed(false);
}

void LimiterButton_Click(RavazaControl& main)
{
    toggle({main.LimiterButton, "&Limiter In", "&Limiter Out", Settings.LimiterIn, 1});
    changed(false);
}

void AGCButton_Click(RavazaControl& main)
{
    toggle(agcSwitch(main));
    changed(false);
}

void ProcessBypassButton_Click(RavazaControl& main)
{
    const bool in = toggle({main.ProcessBypassButton, "&Processor In", "&Processor Out", Settings.ProcessorIn, 1});
    // Bypassed, every switch reads "Out"; back in, each shows its kept setting.
    for (const Switch& s : bypassedSwitches(main)) {
        s.button->setEnabled(in);
        s.button->setText(QLatin1String(in && s.setting != 0 ? s.inCaption : s.outCaption));
    }
    changed(true);
}

void FreezeButton_Click(RavazaControl& main, int16_t stage)
{
    int16_t& freeze = Settings.StageFreeze(stage);
    freeze = freeze == 0 ? int16_t{-1} : int16_t{0};
    // The caption tells what the stage does now.
    main.FreezeButton(stage)->setText(freeze != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze"));
    changed(true);
}

void AdaptFreezeButton_Click(RavazaControl& main)
{
    const bool enable = !captionReads(*main.AdaptFreezeButton, "&Adapt Enabled");
    main.AdaptFreezeButton->setText(enable ? QStringLiteral("&Adapt Enabled") : QStringLiteral("&Adapt Disabled"));
    Settings.AdaptEnabled = enable ? 1 : 0;
    for (int16_t stage = 1; stage <= 4; ++stage) {
        QPushButton& freeze = *main.FreezeButton(stage);
        freeze.setEnabled(enable);
        freeze.setText(enable && Settings.StageFreeze(stage) != 0 ? QStringLiteral("Adapt") : QStringLiteral("Freeze"));
    }
    changed(false);
}

void StageClear_Click(RavazaControl& main, int16_t stage)
{
    (void)main;
    // The stage's next computation restarts its adaptive filter.
    Settings.StageClearRequest(stage) = -1;
    changed(true);
}

void FilterClearButton_Click(RavazaControl& main)
{
    for (int16_t stage = 1; stage <= 4; ++stage) {
        if (isAdaptiveCode(Settings.StageFilterType(stage)))
            StageClear_Click(main, stage);
    }
}

void AGCSetupButton_Click(RavazaControl& main)
{
    (void)main;
    openControlWindow("AGCSetup", true, QString(), true);
}

void LimiterSetupButton_Click(RavazaControl& main)
{
    (void)main;
    openControlWindow("LimiterSetup", true, QString(), true);
}

void Command22_Click(RavazaControl& main)
{
    (void)main;
    openControlWindow("IHPFSetup", false, QString(), true);
}

void Command23_Click(RavazaControl& main)
{
    (void)main;
    openControlWindow("OHPFSetup", false, QString(), true);
}

namespace {

// The tool tips tell the operator what each switch does; the captions tell
// its state.
void setSwitchToolTips(RavazaControl& main)
{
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
    setSwitchToolTips(main);
    for (int16_t stage = 1; stage <= 4; ++stage) {
        connectTrappedClick(main, main.FilterOutButton(stage), "FilterOutButton_Click",
                     [stage](RavazaControl& w) { FilterOutButton_Click(w, stage); });
        connectTrappedClick(main, main.FreezeButton(stage), "FreezeButton_Click",
                     [stage](RavazaControl& w) { FreezeButton_Click(w, stage); });
        connectTrappedClick(main, main.StageClear(stage), "StageClear_Click",
                     [stage](RavazaControl& w) { StageClear_Click(w, stage); });
    }
    for (int16_t eq = 1; eq <= 2; ++eq)
        connectTrappedClick(main, main.EqInOutButton(eq), "EqInOutButton_Click",
                     [eq](RavazaControl& w) { EqInOutButton_Click(w, eq); });
    connectTrappedClick(main, main.InputHPFButton, "InputHPFButton_Click", InputHPFButton_Click);
    connectTrappedClick(main, main.OutputHPFButton, "OutputHPFButton_Click", OutputHPFButton_Click);
    connectTrappedClick(main, main.LimiterButton, "LimiterButton_Click", LimiterButton_Click);
    connectTrappedClick(main, main.AGCButton, "AGCButton_Click", AGCButton_Click);
    connectTrappedClick(main, main.ProcessBypassButton, "ProcessBypassButton_Click", ProcessBypassButton_Click);
    connectTrappedClick(main, main.AdaptFreezeButton, "AdaptFreezeButton_Click", AdaptFreezeButton_Click);
    connectTrappedClick(main, main.FilterClearButton, "FilterClearButton_Click", FilterClearButton_Click);
    connectTrappedClick(main, main.AGCSetupButton, "AGCSetupButton_Click", AGCSetupButton_Click);
    connectTrappedClick(main, main.LimiterSetupButton, "LimiterSetupButton_Click", LimiterSetupButton_Click);
    connectTrappedClick(main, main.Command22, "Command22_Click", Command22_Click);
    connectTrappedClick(main, main.Command23, "Command23_Click", Command23_Click);
}
