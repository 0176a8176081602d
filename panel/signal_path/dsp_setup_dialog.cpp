/*
 * Lets the operator choose bandwidth, channel configuration and stage count as pending values that
 * reach the settings only when Apply is pressed. Form_Load seeds the three pending fields from
 * Settings. A bandwidth or configuration click stores its index and runs LimitStageChoices, which
 * clamps the pending count and decides which stage options and the oversize label are shown; a
 * stage click only stores its count. Apply writes the pending values, presses one main window
 * option so that its handler re-applies the setup, and then leaves through the same path as
 * Cancel.
 */
#include "signal_path/dsp_setup_dialog.h"

#include "signal_path/signal_path_support.h"
#include "main/main_window_controls.h"
#include "settings/dsp_setup.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// Captions in BandwidthIndex order, so index 5 (16 kHz) is the one that stageLimit and
// offeredElsewhere single out.
constexpr std::array<const char*, 6> kBandwidths = {"3.2 kHz", "5.4 kHz", "6.5 kHz", "8.0 kHz", "11 kHz", "16 kHz"};
// Captions in ChannelConfiguration order; both helpers below treat 0 (mono) apart from the two
// stereo configurations.
constexpr std::array<const char*, 3> kConfigurations = {"Mono", "Stereo, Linked", "Stereo, Independent"};

// The most stages per channel of a bandwidth and configuration.
int16_t stageLimit(int16_t bandwidth, int16_t configuration)
{
    // Mono allows four stages, or three at 16 kHz; either stereo configuration allows two, or one
    // at 16 kHz. For example, stereo linked (1) at 16 kHz (5) gives 1, so a pending count of 2 is
    // cut to 1.
    if (configuration == 0)
        return bandwidth == 5 ? 3 : 4;
    return bandwidth == 5 ? 1 : 2;
}

// Which of the options 1..3 a different pending setup offers (option 0 keeps
// what the load gave it).
bool offeredElsewhere(int option, int16_t bandwidth, int16_t configuration)
{
    // The highest option index offered.
    int highest = 3;
    // Holds the highest option index, not a count. Mono offers up to index 3, or 2 at 16 kHz;
    // stereo offers up to 0 at 16 kHz, 1 at 11 kHz, 2 at 8 kHz and 3 below that. For example,
    // stereo at 11 kHz (4) shows only option 1 among options 1..3.
    if (configuration == 0) {
        if (bandwidth == 5)
            highest = 2;
    } else if (bandwidth == 5) {
        highest = 0;
    } else if (bandwidth == 4) {
        highest = 1;
    } else if (bandwidth == 3) {
        highest = 2;
    }
    return option <= highest;
}

// Presses an option of the main window so that its handler runs even when it
// is already the selected one: deselected first, then selected.
} // namespace

// Builds the controls at fixed twip positions and wires each handler through UI_CONNECT_TRAPPED,
// as closeEvent does for the close box through runTrapped.
DSPSetup::DSPSetup() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("DSP Settings"));
    dialogframe::setClientTwips(*this, 5400, 3000);

    Frame1 = ui::make<QGroupBox>(this, "Frame1", QStringLiteral("System Bandwidth"), 120, 120, 2400, 1320);
    // Bandwidth options fill two columns of three: indices 0..2 on the left and 3..5 on the right,
    // each row 300 twips below the one before.
    for (int i = 0; i <= 5; ++i) {
        auto* option = ui::make<QRadioButton>(Frame1, QStringLiteral("BWButton(%1)").arg(i),
                                              QLatin1String(kBandwidths[static_cast<std::size_t>(i)]),
                                              i < 3 ? 120 : 1260, 300 + 300 * (i % 3), 1020, 255);
        BWButton.add(i, option);
    }
    Frame2 = ui::make<QGroupBox>(this, "Frame2", QStringLiteral("Configuration"), 120, 1560, 2400, 1200);
    for (int i = 0; i <= 2; ++i) {
        auto* option = ui::make<QRadioButton>(Frame2, QStringLiteral("ConfigButton(%1)").arg(i),
                                              QLatin1String(kConfigurations[static_cast<std::size_t>(i)]), 120,
                                              300 + 300 * i, 2160, 255);
        ConfigButton.add(i, option);
    }
    Frame3 = ui::make<QGroupBox>(this, "Frame3", QStringLiteral("Number of DSP Stages"), 2700, 120, 2580, 1680);
    // Eight options in columns of three, where i / 3 picks the column and i % 3 the row. All start
    // hidden, and only LimitStageChoices shows any of them.
    for (int i = 0; i <= 7; ++i) {
        auto* option = ui::make<QRadioButton>(Frame3, QStringLiteral("StageButton(%1)").arg(i),
                                              QString::number(i + 2), 120 + 780 * (i / 3), 300 + 300 * (i % 3),
                                              660, 255);
        option->setVisible(false);
        StageButton.add(i, option);
    }
    // White on green and hidden until LimitStageChoices finds a stage of the applied setup
    // oversized.
    OversizeIndicator =
        ui::make<QLabel>(Frame3, "OversizeIndicator", QStringLiteral("Oversized Filters"), 120, 1260, 2340, 255);
    OversizeIndicator->setAutoFillBackground(true);
    QPalette colours = OversizeIndicator->palette();
    colours.setColor(QPalette::Window, QColor(0, 128, 0));
    colours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    OversizeIndicator->setPalette(colours);
    OversizeIndicator->setAlignment(Qt::AlignCenter);
    OversizeIndicator->setVisible(false);

    AcceptButton = ui::make<QPushButton>(this, "AcceptButton", QStringLiteral("Apply"), 2700, 1980, 1200, 375);
    CancelButton = ui::make<QPushButton>(this, "CancelButton", QStringLiteral("Cancel"), 4080, 1980, 1200, 375);
    setCancelButton(CancelButton);

    UI_CONNECT_TRAPPED(&BWButton, &ui::OptionGroup::onClick, this, BWButton_Click);
    UI_CONNECT_TRAPPED(&ConfigButton, &ui::OptionGroup::onClick, this, ConfigButton_Click);
    UI_CONNECT_TRAPPED(&StageButton, &ui::OptionGroup::onClick, this, StageButton_Click);
    UI_CONNECT_TRAPPED(AcceptButton, &QPushButton::clicked, this, AcceptButton_Click);
    UI_CONNECT_TRAPPED(CancelButton, &QPushButton::clicked, this, CancelButton_Click);
}

// Starts the pending values from the applied settings. The stage option index is the count minus
// 1, so a DspStageCount of 2 selects option 1.
void DSPSetup::Form_Load()
{
    // Centred whether or not a display is shown.
    dialogframe::centreOnScreen(*this);
    PendingBandwidth = Settings.BandwidthIndex;
    PendingConfiguration = Settings.ChannelConfiguration;
    PendingStageCount = Settings.DspStageCount;
    BWButton.select(PendingBandwidth);
    ConfigButton.select(PendingConfiguration);
    StageButton.select(PendingStageCount - 1);
}

void DSPSetup::LimitStageChoices()
{
    // The count is raised to 1 before the limit applies, so a stored 0 becomes 1.
    if (PendingStageCount < 1)
        PendingStageCount = 1;
    const int16_t limit = stageLimit(PendingBandwidth, PendingConfiguration);
    if (PendingStageCount > limit)
        PendingStageCount = limit;

    // Only for the setup already applied does the device's MaxStageCount decide which of options
    // 0..3 are visible and cap the count. The stage oversize flags of that setup also drive the
    // label, whose visibility is set only when it differs from what is shown.
    if (PendingBandwidth == Settings.BandwidthIndex && PendingConfiguration == Settings.ChannelConfiguration) {
        const int16_t maxStages = DspSetup.MaxStageCount;
        for (int i = 0; i <= 3; ++i)
            StageButton.button(i)->setVisible(i < maxStages);
        if (PendingStageCount > maxStages)
            PendingStageCount = maxStages;
        bool oversized = false;
        for (int stage = 1; stage <= 4; ++stage)
            oversized = oversized || Device.StageOversize(stage) > 0;
        if (OversizeIndicator->isVisibleTo(this) != oversized)
            OversizeIndicator->setVisible(oversized);
    } else {
        // For a setup not yet applied, the oversize flags are not consulted and the label is
        // hidden. Options 1..3 follow offeredElsewhere, option 0 keeps its visibility, and options
        // 4..7 are not touched.
        OversizeIndicator->setVisible(false);
        for (int i = 1; i <= 3; ++i)
            StageButton.button(i)->setVisible(offeredElsewhere(i, PendingBandwidth, PendingConfiguration));
    }
    // Re-selects after the clamps, so the marked option matches a count that may have been
    // lowered.
    StageButton.select(PendingStageCount - 1);
}

void DSPSetup::BWButton_Click(int index)
{
    PendingBandwidth = static_cast<int16_t>(index);
    LimitStageChoices();
}

void DSPSetup::ConfigButton_Click(int index)
{
    PendingConfiguration = static_cast<int16_t>(index);
    LimitStageChoices();
}

void DSPSetup::StageButton_Click(int index)
{
    // Only records the count, where index 0 is one stage; nothing else is updated until Apply.
    PendingStageCount = static_cast<int16_t>(index + 1);
}

void DSPSetup::AcceptButton_Click()
{
    SettingsModel& S = Settings;
    // Both buttons are disabled before the main window's handler runs, so neither can be pressed
    // again while the setup is re-applied.
    AcceptButton->setEnabled(false);
    CancelButton->setEnabled(false);
    // The applied values are kept so that, after the pending ones are written, the code can decide
    // which main window option to press.
    const int16_t bandwidth = S.BandwidthIndex;
    const int16_t configuration = S.ChannelConfiguration;
    const int16_t stages = S.DspStageCount;
    S.BandwidthIndex = PendingBandwidth;
    S.ChannelConfiguration = PendingConfiguration;
    S.DspStageCount = PendingStageCount;
    if (MainWindowControls* main = signalpath::mainWindow()) {
        // A configuration change alone also presses the bandwidth option, with the new bandwidth
        // index. Only when both are unchanged and the count differs is the stage-count option
        // pressed, at count minus 1. With nothing changed, or with no main window, nothing is
        // pressed, but the settings are still written.
        if (S.BandwidthIndex != bandwidth || S.ChannelConfiguration != configuration)
            main->pressOption(MainWindowControls::OptionButtons::Bandwidth, S.BandwidthIndex);
        else if (S.DspStageCount != stages)
            main->pressOption(MainWindowControls::OptionButtons::StageCount, S.DspStageCount - 1);
    }
    // Apply leaves through the Cancel path, which unloads the form and gives focus back to the
    // main window.
    CancelButton_Click();
}

void DSPSetup::CancelButton_Click()
{
    ui::Windows::unload(kFormName);
    if (MainWindowControls* main = signalpath::mainWindow())
        main->takeFocus();
}

void DSPSetup::closeEvent(QCloseEvent* event)
{
    // The close box is Cancel.
    event->ignore();
    // During shutdown the close is still ignored, but no cancel runs. Otherwise the cancel handler
    // runs under runTrapped, as the button's connection would run it.
    if (ui::Windows::shuttingDown())
        return;
    ui::runTrapped(QStringLiteral("CancelButton_Click"), [this] { CancelButton_Click(); });
}
