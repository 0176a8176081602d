// The main window's rebuild from the settings, the stage buttons' shape by
// filter type, and the return to the state without a live display.
#include "main/ravaza_control.h"

#include "link/link_indicators.h"
#include "link/display_windows.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/type_table.h"
#include "ui/geometry.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace {

QString caption(bool in, const char* inCaption, const char* outCaption)
{
    return QLatin1String(in ? inCaption : outCaption);
}

// 2CH Adaptive, or a code no type has, which the window lookup takes as 2CH
// Adaptive.
bool isAdaptiveOrUnknown(int16_t filterType)
{
    return filterTypeOf(filterType).value_or(FilterType::TwoChannelAdaptive) == FilterType::TwoChannelAdaptive;
}

// Loads a control window hidden, so that it reads its stage's settings through
// its own controls; nullptr while no such window is registered.
ui::Form* loadHidden(const char* name)
{
    return ui::Windows::load(name);
}

} // namespace

void RavazaControl::ConfigRavazaControl()
{
    SettingsModel& S = Settings;

    // 1. Input level sliders: a full range first, so that no stored level is
    // cut before it is set; then the range the sliders offer, which moves a
    // level outside it to the nearer end (and runs the change handler again).
    for (int i = 0; i <= 3; ++i)
        LevelSlider(i)->setRange(32767, -32768);
    for (int i = 0; i <= 3; ++i)
        LevelSlider(i)->setValue(S.InputLevel(i + 1));
    for (int i = 0; i <= 3; ++i)
        LevelSlider(i)->setRange(255, 96);

    // 2. The high-pass dialogs re-read their cutoffs through their sliders.
    for (const char* dialog : {"IHPFSetup", "OHPFSetup"}) {
        if (loadHidden(dialog) != nullptr)
            ui::Windows::unload(dialog);
    }

    // 3.
    LimiterButton->setText(caption(S.LimiterIn != 0, "&Limiter In", "&Limiter Out"));

    // 4. Adaptation.
    const bool adapt = S.AdaptEnabled != 0;
    AdaptFreezeButton->setText(caption(adapt, "&Adapt Enabled", "&Adapt Disabled"));
    for (int stage = 1; stage <= 4; ++stage) {
        FreezeButton(stage)->setEnabled(adapt);
        FreezeButton(stage)->setText(caption(adapt && S.StageFreeze(stage) != 0, "Adapt", "Freeze"));
    }

    // 5. Processor bypass: with the processor out every switch reads "Out" and
    // is disabled; the stored switch settings stay as they are.
    const bool processor = S.ProcessorIn != 0;
    ProcessBypassButton->setText(caption(processor, "&Processor In", "&Processor Out"));
    for (int stage = 1; stage <= 4; ++stage) {
        FilterOutButton(stage)->setEnabled(processor);
        FilterOutButton(stage)->setText(caption(processor && S.StageFilterIn(stage) != 0, "Filter In", "Filter Out"));
    }
    for (int eq = 1; eq <= 2; ++eq) {
        EqInOutButton(eq)->setEnabled(processor);
        EqInOutButton(eq)->setText(caption(processor && S.EqualizerIn(eq) != 0, "Equalizer In", "Equalizer Out"));
    }
    InputHPFButton->setEnabled(processor);
    InputHPFButton->setText(caption(processor && S.InputHpfIn != 0, "&IHPF In", "&IHPF Out"));
    OutputHPFButton->setEnabled(processor);
    OutputHPFButton->setText(caption(processor && S.OutputHpfIn != 0, "&OHPF In", "&OHPF Out"));
    AGCButton->setEnabled(processor);
    AGCButton->setText(caption(processor && S.AgcIn != 0, "A&GC In", "A&GC Out"));

    // 6.-7. Type combos: selected while disabled, so their handlers (which act
    // only on an enabled combo) leave the stage's settings alone. A code with
    // no list entry selects nothing.
    for (int stage = 1; stage <= 4; ++stage) {
        FilterCombo(stage)->setEnabled(false);
        const int16_t type = S.StageFilterType(stage);
        FilterCombo(stage)->setCurrentIndex(type < FilterCombo(stage)->count() ? type : -1);
        ConfigureFilterStageButtons(static_cast<int16_t>(stage));
        FilterCombo(stage)->setEnabled(true);
    }
    for (int eq = 1; eq <= 2; ++eq) {
        EQCombo(eq)->setEnabled(false);
        const int16_t type = S.EqualizerType(eq);
        EQCombo(eq)->setCurrentIndex(type < EQCombo(eq)->count() ? type : -1);
        EQCombo(eq)->setEnabled(true);
    }

    // 8. Range repair.
    if (S.ChannelConfiguration != 1 && S.ChannelConfiguration != 2)
        S.ChannelConfiguration = 0;
    if (S.BandwidthIndex < 1 || S.BandwidthIndex > 5)
        S.BandwidthIndex = 0;

    // 9. Each stage's control window re-reads the stage. An open adaptive
    // window stays open (its filter-size dialog may be what runs this); any
    // other is closed.
    for (int16_t stage = 1; stage <= 4; ++stage) {
        Panel.CurrentStage = stage;
        const int16_t type = S.StageFilterType(stage);
        const char* name = filterWindowName(type);
        if (ui::Form* window = loadHidden(name)) {
            const bool adaptive = type == typeCode(FilterType::OneChannelAdaptive) || isAdaptiveOrUnknown(type);
            if (!adaptive || !window->isVisible())
                ui::Windows::unload(name);
        }
        if (isAdaptiveOrUnknown(type)) {
            StageClear(stage)->setVisible(true);
            FreezeButton(stage)->setVisible(true);
            ui::placeTwips(*FilterOutButton(stage), 120, 840, 1455, 255);
            S.StageFilterType(stage) = typeCode(FilterType::TwoChannelAdaptive);
        }
    }

    // 10. Likewise each equalizer's window.
    for (int16_t eq = 1; eq <= 2; ++eq) {
        Panel.CurrentEqualizer = eq;
        const char* name = equalizerWindowName(S.EqualizerType(eq));
        if (loadHidden(name) != nullptr)
            ui::Windows::unload(name);
    }
}

void RavazaControl::ConfigureFilterStageButtons(const int16_t& stage)
{
    const int16_t type = Settings.StageFilterType(stage);
    const bool adaptive = isAdaptiveCode(type);
    StageClear(stage)->setVisible(adaptive);
    FreezeButton(stage)->setVisible(adaptive);
    // Without the two buttons the In/Out button also covers their row.
    if (adaptive)
        ui::placeTwips(*FilterOutButton(stage), 120, 840, 1455, 255);
    else
        ui::placeTwips(*FilterOutButton(stage), 120, 960, 1455, 375);
}

void RavazaControl::RestoreRavazaControl()
{
    Panel.DisplayMode = 0;
    for (const char* display : {kAnalyzerWindow, kCoefDisplayWindow}) {
        if (ui::Form* window = loadHidden(display))
            window->hide();
    }
    ViewDisplayCom(2)->setChecked(false);
    ViewDisplayCom(1)->setChecked(false);
    ViewDisplayCom(3)->setChecked(true);
    setConnectionStatus(Link.PortOpen != 0 ? kStatusLinkUp : kStatusPortClosed);
}
