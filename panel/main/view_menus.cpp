#include "main/view_menus.h"

#include "core/numbers.h"
#include "link/device_shadow.h"
#include "link/link_indicators.h"
#include "main/ravaza_control.h"
#include "link/display_windows.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/trapped_connection.h"
#include "ui/form.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int16_t kCoefficientDisplay = 1;
constexpr int16_t kSpectrumAnalyzer = 2;
constexpr int16_t kDisplaysOff = 3;

constexpr int kZeroDbLevel = 192;

// Showing or hiding a display touches it, which loads it (hidden) when it is
// not loaded; nullptr while no such window is registered.
ui::Form* display(const char* name)
{
    return ui::Windows::load(name);
}

void showDisplay(const char* name)
{
    if (ui::Form* window = display(name))
        window->show();
}

void hideDisplay(const char* name)
{
    if (ui::Form* window = display(name))
        window->hide();
}

bool analyzerVisible()
{
    const ui::Form* analyzer = ui::Windows::find(kAnalyzerWindow);
    return analyzer != nullptr && analyzer->isVisible();
}

void checkViewItem(RavazaControl& main, int16_t index)
{
    for (int16_t i = 1; i <= 3; ++i)
        main.ViewDisplayCom(i)->setChecked(i == index);
}

// The analyzer comes up with exponential averaging and the trace sources in
// the settings; presetSources first puts the sources back to the first input
// (yellow) and the first line output (blue).
void prepareAnalyzer(bool presetSources)
{
    SettingsModel& S = Settings;
    auto* controls = dynamic_cast<AnalyzerViewControls*>(display(kAnalyzerWindow));

    S.AveragerMode = 1;
    if (controls != nullptr) {
        controls->setAveragerModeCaption(QStringLiteral("Exponential"));
        controls->setAveragesControlsVisible(!controls->hideControlsChecked());
    }
    if (presetSources) {
        S.YellowSignalSelect = 0;
        S.BlueSignalSelect = S.ChannelConfiguration == 1 || S.ChannelConfiguration == 2 ? 4 : 3;
    }
    if (controls != nullptr) {
        // Each selection's handler restarts the averager and stores its index
        // back; read the blue one only after the yellow handler has run.
        controls->selectYellowSignal(S.YellowSignalSelect);
        controls->selectBlueSignal(S.BlueSignalSelect);
    }
}

void openAnalyzer(RavazaControl& main, bool presetSources)
{
    checkViewItem(main, kSpectrumAnalyzer);
    // An analyzer already shown keeps its averaging and its sources.
    if (!analyzerVisible())
        prepareAnalyzer(presetSources);
    showDisplay(kAnalyzerWindow);
    hideDisplay(kCoefDisplayWindow);
    Panel.DisplayMode = 2;
    requestSettingsSend();
}

void setLevelControlsOwnedByPanel(RavazaControl& main, bool panelOwnsLevels)
{
    main.PanelEnableCom->setChecked(panelOwnsLevels);
    for (int i = 0; i <= 1; ++i) {
        main.LevelSlider(i)->setEnabled(!panelOwnsLevels);
        main.ZeroLevel(i)->setEnabled(!panelOwnsLevels);
        main.GainLabel(i)->setVisible(!panelOwnsLevels);
    }
}

} // namespace

QString levelReadout(int level)
{
    if (level == kZeroDbLevel)
        return QStringLiteral("0dB");
    const QString gain = core::formatNumber((level - kZeroDbLevel) / 2.0, "0.0");
    return (level > kZeroDbLevel ? QStringLiteral("+") : QString()) + gain + QStringLiteral("dB");
}

void RavazaControl::ViewDisplayCom_Click(int16_t index)
{
    switch (index) {
    case kCoefficientDisplay:
        checkViewItem(*this, index);
        showDisplay(kCoefDisplayWindow);
        hideDisplay(kAnalyzerWindow);
        Panel.DisplayMode = 1;
        Settings.AnalyzerRunFlag = 1;
        Settings.AveragerClear = 1;
        break;
    case kSpectrumAnalyzer:
        openAnalyzer(*this, true);
        break;
    case kDisplaysOff:
        checkViewItem(*this, index);
        hideDisplay(kCoefDisplayWindow);
        hideDisplay(kAnalyzerWindow);
        Panel.DisplayMode = 0;
        setConnectionStatus(Link.PortOpen != 0 ? kStatusLinkUp : kStatusPortClosed);
        Settings.AnalyzerRunFlag = 1;
        Settings.AveragerClear = 1;
        break;
    default:
        break;
    }
    requestSettingsSend();
}

void RavazaControl::Command2_Click()
{
    ViewDisplayCom_Click(kCoefficientDisplay);
}

void RavazaControl::Command1_Click()
{
    // The button keeps the sources chosen before.
    openAnalyzer(*this, false);
}

void RavazaControl::PanelEnableCom_Click()
{
    int16_t& enabled = Settings.PanelLevelControlsEnabled;
    enabled = static_cast<int16_t>((1 - enabled) & 1);
    setLevelControlsOwnedByPanel(*this, enabled == 1);
    // The panel flags change with it; the four levels go out again with them.
    for (int input = 1; input <= 4; ++input)
        DeviceShadow.SentInputLevel(input) = kShadowReset;
    requestSettingsSend();
}

void RavazaControl::LevelSlider_Change(int16_t index)
{
    const int level = LevelSlider(index)->Value();
    Settings.InputLevel(index + 1) = core::toInt16(level);
    GainLabel(index)->setText(levelReadout(level));
    requestSettingsSend();
}

void RavazaControl::LevelSlider_Scroll(int16_t index)
{
    // The level follows the slider while it is dragged.
    LevelSlider_Change(index);
}

void RavazaControl::ZeroLevel_Click(int16_t index)
{
    LevelSlider(index)->setValue(kZeroDbLevel);
}

void connectViewMenus(RavazaControl& main)
{
    for (int16_t i = 1; i <= 3; ++i)
        UI_CONNECT_TRAPPED(main.ViewDisplayCom(i), &QAction::triggered, &main, ViewDisplayCom_Click, i);
    UI_CONNECT_TRAPPED(main.Command1, &QPushButton::clicked, &main, Command1_Click);
    UI_CONNECT_TRAPPED(main.Command2, &QPushButton::clicked, &main, Command2_Click);
    main.Command1->setToolTip(QStringLiteral("View Graphical Spectrum Analyzer"));
    main.Command2->setToolTip(QStringLiteral("View Graphical Display of Coefficients"));
    UI_CONNECT_TRAPPED(main.PanelEnableCom, &QAction::triggered, &main, PanelEnableCom_Click);
    for (int16_t i = 0; i <= 3; ++i) {
        UI_CONNECT_TRAPPED(main.LevelSlider(i), &ui::ScrollBar::onChange, &main, LevelSlider_Change, i);
        UI_CONNECT_TRAPPED(main.LevelSlider(i), &ui::ScrollBar::onScroll, &main, LevelSlider_Scroll, i);
        UI_CONNECT_TRAPPED(main.ZeroLevel(i), &QPushButton::clicked, &main, ZeroLevel_Click, i);
    }
}
