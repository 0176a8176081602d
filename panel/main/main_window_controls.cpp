// The main window's side of MainWindowControls (main/main_window_controls.h).
#include "main/main_window_controls.h"

#include "main/ravaza_control.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/geometry.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <string>

// Reaches the main window by name through the window registry, loading it as ui::Windows::load
// does, and hands it out as its MainWindowControls interface; during shut-down the result is
// nullptr.
MainWindowControls* mainWindowControls()
{
    return ui::Windows::loadInterface<MainWindowControls>(kMainWindowName);
}

// Unlike mainWindowControls this never loads the window: it returns the main window only if it is
// already loaded, else nullptr.
MainWindowControls* loadedMainWindowControls()
{
    return ui::Windows::findInterface<MainWindowControls>(kMainWindowName);
}

MainWindowControls& requiredMainWindowControls()
{
    // A null window becomes std::runtime_error naming the window, so a caller that cannot go on
    // without it fails through its error trap instead of dereferencing nullptr.
    MainWindowControls* main = mainWindowControls();
    if (main == nullptr)
        throw std::runtime_error(std::string(kMainWindowName) + " is not available while the program shuts down");
    return *main;
}

namespace {

using Switch = MainWindowControls::SignalSwitch;
using Options = MainWindowControls::OptionButtons;

// The index picks the stage or the equalizer only for StageInOut, EqualizerInOut and StageClear;
// the other switches are single buttons and ignore it. A value outside the enum falls out of the
// switch into the logic_error.
QPushButton* switchButton(const RavazaControl& main, Switch which, int16_t index)
{
    switch (which) {
    case Switch::StageInOut:
        return main.FilterOutButton(index);
    case Switch::EqualizerInOut:
        return main.EqInOutButton(index);
    case Switch::StageClear:
        return main.StageClear(index);
    case Switch::InputHighPass:
        return main.InputHPFButton;
    case Switch::OutputHighPass:
        return main.OutputHPFButton;
    case Switch::Limiter:
        return main.LimiterButton;
    case Switch::Agc:
        return main.AGCButton;
    }
    throw std::logic_error("no such switch");
}

// The caption a switch's button shows while its function is out.
QString outCaption(Switch which)
{
    switch (which) {
    case Switch::StageInOut:
        return QStringLiteral("Filter Out");
    case Switch::EqualizerInOut:
        return QStringLiteral("Equalizer Out");
    case Switch::InputHighPass:
        return QStringLiteral("&IHPF Out");
    case Switch::OutputHighPass:
        return QStringLiteral("&OHPF Out");
    case Switch::Limiter:
        return QStringLiteral("&Limiter Out");
    case Switch::Agc:
        return QStringLiteral("A&GC Out");
    // StageClear has no Out caption; its empty string makes switchReadsOut answer false without
    // reading the button.
    case Switch::StageClear:
        break;
    }
    return {};
}

// The option buttons, as const as the window they are asked of.
template <class Main>
auto& optionGroup(Main& main, Options which)
{
    switch (which) {
    case Options::Bandwidth:
        return main.BWButton;
    case Options::Configuration:
        return main.ConfigButton;
    case Options::StageCount:
        return main.StageButton;
    }
    throw std::logic_error("no such option group");
}

} // namespace

QString RavazaControl::switchCaption(SignalSwitch which, int16_t index) const
{
    return switchButton(*this, which, index)->text();
}

bool RavazaControl::switchEnabled(SignalSwitch which, int16_t index) const
{
    return switchButton(*this, which, index)->isEnabled();
}

bool RavazaControl::switchReadsOut(SignalSwitch which, int16_t index) const
{
    // The comparison is exact, the & mnemonic marker included: Limiter reads out only while its
    // button text is "&Limiter Out", and any other text, such as an In caption, gives false.
    const QString out = outCaption(which);
    return !out.isEmpty() && switchCaption(which, index) == out;
}

void RavazaControl::pressSwitch(SignalSwitch which, int16_t index)
{
    // The interface promises that this runs the button's handler as the operator's click does, so
    // the main window reacts as if the switch had been clicked.
    ui::press(*switchButton(*this, which, index));
}

void RavazaControl::captionFreezeButton(int16_t stage, const QString& caption)
{
    FreezeButton(stage)->setText(caption);
}

void RavazaControl::checkPanelHeadphoneControl(bool checked)
{
    PanelHeadphoneEnableCom->setChecked(checked);
}

void RavazaControl::pressOption(OptionButtons which, int index)
{
    ui::OptionGroup& group = optionGroup(*this, which);
    // The group is cleared before index is selected, so no earlier selection stays set beside the
    // chosen one.
    group.clearAll();
    group.select(index);
}

QString RavazaControl::optionCaption(OptionButtons which, int index) const
{
    const QRadioButton* button = optionGroup(*this, which).button(index);
    // An index with no button in the group throws, which keeps the interface's std::out_of_range
    // promise.
    if (button == nullptr)
        throw std::out_of_range("no such option");
    return button->text();
}

void RavazaControl::takeFocus()
{
    // The window is activated first, then given the focus within it.
    activateWindow();
    setFocus();
}

void RavazaControl::restoreAfterLiveDisplay()
{
    RestoreRavazaControl();
}

double RavazaControl::meterHeightTwips() const
{
    // Bargraph1 stands for all the meters: its pixel height is converted to twips.
    return ui::pixelsToTwips(Bargraph1->height());
}

double RavazaControl::meterScaleHeight() const
{
    // The vertical units the bars are drawn in; with meterHeightTwips this tells how many of the
    // 42 segments of 82 units fit in the box.
    return Bargraph1->ScaleHeight;
}

QString RavazaControl::stageFrameCaption(int16_t stage) const
{
    return StageFrame(stage)->title();
}

bool RavazaControl::stageFrameHidden(int16_t stage) const
{
    return StageFrame(stage)->isHidden();
}

QString RavazaControl::stageTypeText(int16_t stage) const
{
    return FilterCombo(stage)->currentText();
}

QString RavazaControl::equalizerFrameCaption(int16_t equalizer) const
{
    return EqFrame(equalizer)->title();
}

bool RavazaControl::equalizerFrameHidden(int16_t equalizer) const
{
    return EqFrame(equalizer)->isHidden();
}

QString RavazaControl::equalizerTypeText(int16_t equalizer) const
{
    return EQCombo(equalizer)->currentText();
}

QString RavazaControl::gainLabelText(int input) const
{
    return GainLabel(input)->text();
}
