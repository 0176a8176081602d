#include "main/dsp_controls.h"

#include "core/numbers.h"
#include "link/device_shadow.h"
#include "main/control_windows.h"
#include "main/ravaza_control.h"
#include "main/type_choosers.h"
#include "main/channel_labels.h"
#include "link/display_windows.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/synthesis.h"
#include "link/update_driver.h"
#include "settings/type_table.h"
#include "ui/error_trap.h"
#include "ui/trapped_connection.h"
#include "ui/form.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr char kDspSettingsDialog[] = "DSPSetup";

enum Configuration : int16_t { Mono = 0, StereoLinked = 1, StereoIndependent = 2 };

// Keeps the three groups of DSP setup buttons from acting while code selects
// them; armed again however the selection ends.
class DisarmedDspButtons {
public:
    DisarmedDspButtons() { DspSetup.DspButtonsArmed = false; }
    ~DisarmedDspButtons() { DspSetup.DspButtonsArmed = true; }
    DisarmedDspButtons(const DisarmedDspButtons&) = delete;
    DisarmedDspButtons& operator=(const DisarmedDspButtons&) = delete;
};

// The most filter stages per channel the unit runs in a configuration and
// bandwidth.
int16_t stageLimit(int16_t configuration, int16_t bandwidthIndex)
{
    const bool widest = bandwidthIndex == 5;
    if (configuration == Mono)
        return widest ? 3 : 4;
    return widest ? 1 : 2;
}

// A new filter type starts with an empty list or a flat curve where the type
// keeps one; the previous entries belonged to whatever the stage was before.
void resetForFilterType(int16_t stage, int16_t filterType)
{
    SettingsModel& S = Settings;
    switch (filterType) {
    case typeCode(FilterType::MultipleNotch):  // all notches out
        for (int i = 1; i <= 16; ++i) {
            S.MultiNotchFrequency(stage, i) = 0;
            S.MultiNotchWidth(stage, i) = 0;
        }
        break;
    case typeCode(FilterType::MultipleSlot):
        for (int i = 1; i <= 16; ++i) {
            S.MultiSlotFrequency(stage, i) = 0;
            S.MultiSlotWidth(stage, i) = 0;
        }
        break;
    case typeCode(FilterType::SpectralInverse):
        for (int p = 0; p <= 512; ++p)
            S.SifShape(stage, p) = 0.0f;
        break;
    case typeCode(FilterType::HiResGraphic):  // flat at 0 dB, every point drawn
        for (int p = 0; p <= 512; ++p)
            S.HiResCurve(stage, p) = 0.0f;
        break;
    default:
        break;
    }
}

// What follows a new filter type for a stage, from the combo and the chooser
// alike: the buttons for the type; outside start-up the type's fresh data, a
// restart of the stage and a new computation; then the send and the
// coefficient display started over.
void takeNewFilterType(RavazaControl& main, int16_t stage)
{
    SettingsModel& S = Settings;
    main.ConfigureFilterStageButtons(stage);
    if (S.SettingsLoading == 0) {
        resetForFilterType(stage, S.StageFilterType(stage));
        S.StageClearRequest(stage) = -1;
        MarkAllStagesChanged();
        Synthesis.StageBuilt(stage) = 0;
    }
    requestSettingsSend();
    if (CoefDisplayLabelling* display = coefDisplayForLabelling())
        display->pressDisplayInit();
}

// Selects a combo entry as code selecting it does: its handler runs.
template <class Handler>
void selectEntry(QComboBox& combo, int16_t entry, Handler handler)
{
    combo.setCurrentIndex(entry);
    handler();
}

// Shows a chooser loaded afresh, captioned and preset, and returns its result
// (-1: cancelled). However it was put away, it is unloaded afterwards.
template <class Chooser>
int16_t runChooser(const QString& caption, int16_t current, int16_t& result)
{
    ui::Windows::unload(Chooser::kFormName);
    Chooser& chooser = ui::Windows::get<Chooser>();
    chooser.setWindowTitle(caption);
    result = current;
    chooser.List->setCurrentRow(current);
    chooser.showModal();
    ui::Windows::unload(Chooser::kFormName);
    return result;
}

} // namespace

void RavazaControl::BWButton_Click(int16_t index)
{
    if (!DspSetup.DspButtonsArmed)
        return;
    Settings.BandwidthIndex = index;
    ApplyDspConfiguration(*this);
}

void RavazaControl::ConfigButton_Click(int16_t index)
{
    if (!DspSetup.DspButtonsArmed)
        return;
    SettingsModel& S = Settings;
    // The processor switches go out again with the next run.
    DeviceShadow.SentProcessorIn = kShadowReset;
    if (index == StereoIndependent && S.ChannelConfiguration == StereoLinked) {
        // The right channel only stops copying the left: every stage and the
        // stage count stay, and the unit hears of it at once.
        S.ChannelConfiguration = StereoIndependent;
        LabelChannelControls();
        ConfigRavazaControl();
        runUpdateProcessor(0);
        return;
    }
    S.ChannelConfiguration = index;
    ApplyDspConfiguration(*this);
}

void ApplyDspConfiguration(RavazaControl& main)
{
    SettingsModel& S = Settings;
    if (S.DspStageCount < 1)
        S.DspStageCount = 1;
    const int16_t limit = stageLimit(S.ChannelConfiguration, S.BandwidthIndex);
    if (S.DspStageCount > limit)
        S.DspStageCount = limit;
    {
        const DisarmedDspButtons disarmed;
        main.StageButton.clearAll();
        main.StageButton.select(S.DspStageCount - 1);
    }
    const int16_t checkFit = 0;
    ApplyDSPSetup(checkFit);
}

void RavazaControl::StageButton_Click(int16_t index)
{
    if (!DspSetup.DspButtonsArmed)
        return;
    Settings.DspStageCount = static_cast<int16_t>(index + 1);
    LabelChannelControls();
    MarkAllStagesChanged();
    requestSettingsSend();
}

void RavazaControl::DSPChangeCom_Click()
{
    // Modal whatever the display state.
    if (ui::Form* dialog = ui::Windows::load(kDspSettingsDialog))
        dialog->showModal();
}

void RavazaControl::StageSelectButton_Click(int16_t index)
{
    SettingsModel& S = Settings;
    const int16_t chosen =
        runChooser<FilterSelect>(StageFrame(index)->title(), S.StageFilterType(index), ChosenFilterType);
    if (chosen == -1)
        return;
    // Also the type the stage has already: choosing it starts the stage over.
    S.StageFilterType(index) = chosen;
    selectEntry(*FilterCombo(index), chosen, [&] { FilterCombo_Click(index); });
    takeNewFilterType(*this, index);
}

void RavazaControl::FilterCombo_Click(int16_t index)
{
    QComboBox& combo = *FilterCombo(index);
    // The rebuild selects the entry of a disabled combo.
    if (!combo.isEnabled() || combo.currentIndex() < 0)
        return;
    Settings.StageFilterType(index) = static_cast<int16_t>(combo.currentIndex());
    takeNewFilterType(*this, index);
}

void RavazaControl::EqualizerSelectButton_Click(int16_t index)
{
    SettingsModel& S = Settings;
    const int16_t chosen =
        runChooser<EqSelect>(EqFrame(index)->title(), S.EqualizerType(index), ChosenEqualizerType);
    if (chosen == -1)
        return;
    S.EqualizerType(index) = chosen;
    selectEntry(*EQCombo(index), chosen, [&] { EQCombo_Click(index); });
    Synthesis.EqualizerChanged(index) = -1;
    requestSettingsSend();
}

void RavazaControl::EQCombo_Click(int16_t index)
{
    QComboBox& combo = *EQCombo(index);
    if (!combo.isEnabled() || combo.currentIndex() < 0)
        return;
    SettingsModel& S = Settings;
    S.EqualizerType(index) = static_cast<int16_t>(combo.currentIndex());
    Synthesis.EqualizerChanged(index) = -1;
    // Whatever the new type, the equalizer's drawn curve starts flat.
    if (S.SettingsLoading == 0) {
        for (int p = 0; p <= 128; ++p)
            S.SpectralGraphicCurve(index, p) = 0.0f;
    }
    requestSettingsSend();
}

QString filterCaptionSuffix(int16_t stage, int16_t channelConfiguration)
{
    QString channel = QStringLiteral("Filter");
    int16_t n = stage;
    const bool left = stage <= 2;
    if (channelConfiguration == StereoLinked && left) {
        channel = QStringLiteral("Left/Right Filter");
    } else if (channelConfiguration == StereoIndependent) {
        channel = left ? QStringLiteral("Left Filter") : QStringLiteral("Right Filter");
        if (!left)
            n = static_cast<int16_t>(stage - 2);
    }
    // The number keeps the blank of its sign: " (Filter  2)".
    return QStringLiteral(" (") + channel + QLatin1Char(' ') + core::plainNumber(n) + QLatin1Char(')');
}

QString equalizerCaptionSuffix(int16_t equalizer, int16_t channelConfiguration)
{
    if (equalizer == 1 && channelConfiguration == StereoLinked)
        return QStringLiteral(" (Left/Right Equalizer)");
    if (channelConfiguration == StereoIndependent)
        return equalizer == 1 ? QStringLiteral(" (Left Equalizer)") : QStringLiteral(" (Right Equalizer)");
    return QStringLiteral(" (Mono Equalizer)");
}

void RavazaControl::StageControlButton_Click(int16_t index)
{
    Panel.CurrentStage = index;
    ShowFilterControl(Settings.StageFilterType(index), filterCaptionSuffix(index, Settings.ChannelConfiguration));
}

void RavazaControl::EqualizerControlButton_Click(int16_t index)
{
    Panel.CurrentEqualizer = index;
    ShowEqualizerControl(Settings.EqualizerType(index), equalizerCaptionSuffix(index, Settings.ChannelConfiguration));
}

void ShowFilterControl(int16_t filterType, const QString& captionSuffix)
{
    // A code without a window opens nothing, and leaves the main window where
    // it is rather than hidden with nothing beside the display.
    if (!filterTypeOf(filterType))
        return;
    const bool modelessAllowed = filterType != typeCode(FilterType::SpectralInverse);
    openControlWindow(filterWindowName(filterType), true, captionSuffix, modelessAllowed);
}

void ShowEqualizerControl(int16_t equalizerType, const QString& captionSuffix)
{
    openControlWindow(equalizerWindowName(equalizerType), true, captionSuffix, true);
}

void connectDspControls(RavazaControl& main)
{
    UI_CONNECT_TRAPPED(&main.BWButton, &ui::OptionGroup::onClick, &main, BWButton_Click);
    UI_CONNECT_TRAPPED(&main.ConfigButton, &ui::OptionGroup::onClick, &main, ConfigButton_Click);
    UI_CONNECT_TRAPPED(&main.StageButton, &ui::OptionGroup::onClick, &main, StageButton_Click);
    UI_CONNECT_TRAPPED(main.DSPChangeCom, &QAction::triggered, &main, DSPChangeCom_Click);

    for (int16_t stage = 1; stage <= 4; ++stage) {
        UI_CONNECT_TRAPPED(main.StageSelectButton(stage), &QPushButton::clicked, &main, StageSelectButton_Click, stage);
        UI_CONNECT_TRAPPED(main.StageControlButton(stage), &QPushButton::clicked, &main, StageControlButton_Click,
                           stage);
        // The operator's choice, also of the entry already shown; code that
        // selects an entry runs the handler itself.
        UI_CONNECT_TRAPPED(main.FilterCombo(stage), &QComboBox::activated, &main, FilterCombo_Click, stage);
    }
    for (int16_t eq = 1; eq <= 2; ++eq) {
        UI_CONNECT_TRAPPED(main.EqualizerSelectButton(eq), &QPushButton::clicked, &main, EqualizerSelectButton_Click,
                           eq);
        UI_CONNECT_TRAPPED(main.EqualizerControlButton(eq), &QPushButton::clicked, &main,
                           EqualizerControlButton_Click, eq);
        UI_CONNECT_TRAPPED(main.EQCombo(eq), &QComboBox::activated, &main, EQCombo_Click, eq);
    }
}
