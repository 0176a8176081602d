/*
 * Runs the headphone window, which maps each of its controls onto a headphone field of Settings
 * and requests a settings send after every change. The two amplifier lists come from
 * headphoneSourceItems, and a list index is the stored source code plus 4, since codes start at
 * -4. Form_Load fills the lists for the present setup, clamps stored values into what the controls
 * can show, and calls handlers itself where setting a control fires none. The Enable Panel
 * Controls box sets both panel flags, mirrors its state to the main window, and disables the
 * editing controls and greys their labels while checked.
 */
#include "signal_path/headphone_control.h"

#include "signal_path/path_correction.h"
#include "signal_path/signal_path_support.h"
#include "core/numbers.h"
#include "main/control_windows.h"
#include "main/main_window_controls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>

namespace {

// Volume codes run from 255 at the top of the slider to 96 at the bottom; 192 is the 0 dB position
// that the Zero button restores.
constexpr int kVolumeTop = 255;
constexpr int kVolumeBottom = 96;
constexpr int kVolumeZeroDb = 192;
// Source code of list index 0, so index i stands for code i - 4.
constexpr int kFirstCode = -4;
// Label colour while the panel holds the controls.
const QColor kGreyText(128, 128, 128);

void changed()
{
    // Every handler ends here, so each change requests a settings send; the sending itself is left
    // to requestSettingsSend.
    requestSettingsSend();
}

// A stored source code as the list can show it.
int16_t shownCode(int16_t code, int lastCode)
{
    // Clamps into -4..lastCode. For example, with lastCode 7 a stored 20 shows and is stored as 7,
    // and a stored -9 as -4.
    return static_cast<int16_t>(std::clamp<int>(code, kFirstCode, lastCode));
}

} // namespace

QStringList headphoneSourceItems(int16_t channelConfiguration, int16_t stageCount)
{
    // Mono gives eight inputs, two outputs and one item per stage. Two stages give 12 items with
    // codes -4..7, where code 4 is Equalizer Output and code 6 is Filter 1 Output.
    QStringList items;
    if (channelConfiguration == 0) {
        for (const char* input : {"Pri", "Ref1", "Ref2", "Ref3"})
            items << QLatin1String(input) + QStringLiteral(" In (Pre-Delay)");
        for (const char* input : {"Pri", "Ref1", "Ref2", "Ref3"})
            items << QLatin1String(input) + QStringLiteral(" In (Post-Delay)");
        items << QStringLiteral("Equalizer Output") << QStringLiteral("Line Output");
        for (int16_t k = 1; k <= stageCount; ++k)
            items << QStringLiteral("Filter ") + core::plainNumber(k) + QStringLiteral(" Output");
        return items;
    }
    // Either stereo configuration gives eight inputs, four outputs and a left and a right item per
    // stage, so two stages give 16 items with codes -4..11.
    for (const char* input : {"Left", "Right", "LRef", "RRef"})
        items << QLatin1String(input) + QStringLiteral(" In (Pre-Delay)");
    for (const char* input : {"Left", "Right", "LRef", "RRef"})
        items << QLatin1String(input) + QStringLiteral(" In (Post-Delay)");
    items << QStringLiteral("Left EQ Output") << QStringLiteral("Right EQ Output") << QStringLiteral("Left Line Output")
          << QStringLiteral("Right Line Output");
    for (int16_t k = 1; k <= stageCount; ++k) {
        items << QStringLiteral("Left Filt ") + core::plainNumber(k) + QStringLiteral(" Output");
        items << QStringLiteral("Right Filt ") + core::plainNumber(k) + QStringLiteral(" Output");
    }
    return items;
}

// Lays out the controls at fixed twip positions inside one raised frame, with OK as the default
// button.
HeadphoneControl::HeadphoneControl() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Headphone Control"));
    dialogframe::setClientTwips(*this, 5400, 4800);

    Frame3D1 = ui::make<QFrame>(this, "Frame3D1", 60, 60, 5280, 4680);
    Frame3D1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFrame* f = Frame3D1;
    LeftAmpLabel = ui::make<QLabel>(f, "LeftAmpLabel", QStringLiteral("Left Amplifier:"), 120, 120, 2400, 255);
    LeftAmpCombo = ui::make<QComboBox>(f, "LeftAmpCombo", 120, 375, 2400, 315);
    RightAmpLabel = ui::make<QLabel>(f, "RightAmpLabel", QStringLiteral("Right Amplifier:"), 2700, 120, 2400, 255);
    RightAmpCombo = ui::make<QComboBox>(f, "RightAmpCombo", 2700, 375, 2400, 315);

    SelectLabel = ui::make<QLabel>(f, "SelectLabel", QStringLiteral("Listen To:"), 120, 900, 1500, 255);
    const std::array<const char*, 3> ears = {"Both", "Left Only", "Right Only"};
    for (int k = 0; k <= 2; ++k) {
        auto* option = ui::make<QRadioButton>(f, QStringLiteral("SignalSelect(%1)").arg(k),
                                              QLatin1String(ears[static_cast<std::size_t>(k)]), 120, 1200 + 300 * k,
                                              1500, 255);
        SignalSelect.add(k, option);
    }

    VolumeScrollLabel = ui::make<QLabel>(f, "VolumeScrollLabel", QStringLiteral("Volume"), 2040, 900, 900, 255);
    // Built with its load range and the 0 dB position, so that the load's
    // range step moves nothing before the stored volume is read.
    VolumeScroll = new ui::ScrollBar(Qt::Vertical, kVolumeTop, kVolumeBottom, f);
    VolumeScroll->setObjectName(QStringLiteral("VolumeScroll"));
    VolumeScroll->setValue(kVolumeZeroDb);
    ui::placeTwips(*VolumeScroll, 2280, 1200, 255, 1200);
    VolumeLabel = ui::make<QLabel>(f, "VolumeLabel", QStringLiteral("+99dB"), 2640, 1500, 1000, 255);
    ZeroButton = ui::make<QPushButton>(f, "ZeroButton", QStringLiteral("0"), 2640, 1860, 375, 315);
    ZeroButton->setToolTip(QStringLiteral("Set to Zero dB"));

    BalanceScrollLabel = ui::make<QLabel>(f, "BalanceScrollLabel", QStringLiteral("Balance"), 120, 2640, 1200, 255);
    BalanceLeftLabel = ui::make<QLabel>(f, "BalanceLeftLabel", QStringLiteral("Left"), 120, 2940, 600, 255);
    // Balance runs from -60 to 60, with 0 as the centre that the Center button restores.
    BalanceScroll = new ui::ScrollBar(Qt::Horizontal, -60, 60, f);
    BalanceScroll->setObjectName(QStringLiteral("BalanceScroll"));
    BalanceScroll->setValue(0);
    ui::placeTwips(*BalanceScroll, 780, 2940, 3600, 255);
    BalanceRightLabel = ui::make<QLabel>(f, "BalanceRightLabel", QStringLiteral("Right"), 4440, 2940, 600, 255);
    Command1 = ui::make<QPushButton>(f, "Command1", QStringLiteral("Center"), 2040, 3300, 1000, 315);
    Command1->setToolTip(QStringLiteral("Center Balance"));

    ControlEnable = ui::make<QCheckBox>(f, "ControlEnable", QStringLiteral("Enable Panel Controls"), 120, 4080, 2400, 315);
    CloseButton = ui::make<QPushButton>(f, "CloseButton", QStringLiteral("OK"), 3600, 4020, 1440, 375);
    CloseButton->setToolTip(QStringLiteral("Dismiss Window"));
    setDefaultButton(CloseButton);

    // The operator's choice in a list; code selects and calls the handler.
    UI_CONNECT_TRAPPED(LeftAmpCombo, &QComboBox::activated, this, LeftAmpCombo_Click);
    UI_CONNECT_TRAPPED(RightAmpCombo, &QComboBox::activated, this, RightAmpCombo_Click);
    UI_CONNECT_TRAPPED(&SignalSelect, &ui::OptionGroup::onClick, this, SignalSelect_Click);
    UI_CONNECT_TRAPPED(VolumeScroll, &ui::ScrollBar::onChange, this, VolumeScroll_Change);
    UI_CONNECT_TRAPPED(VolumeScroll, &ui::ScrollBar::onScroll, this, VolumeScroll_Scroll);
    UI_CONNECT_TRAPPED(ZeroButton, &QPushButton::clicked, this, ZeroButton_Click);
    UI_CONNECT_TRAPPED(BalanceScroll, &ui::ScrollBar::onChange, this, BalanceScroll_Change);
    UI_CONNECT_TRAPPED(BalanceScroll, &ui::ScrollBar::onScroll, this, BalanceScroll_Scroll);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    // A value set from code is a click as well, once per change.
    UI_CONNECT_TRAPPED(ControlEnable, &QCheckBox::toggled, this, ControlEnable_Click);
    UI_CONNECT_TRAPPED(CloseButton, &QPushButton::clicked, this, CloseButton_Click);
}

void HeadphoneControl::Form_Load()
{
    SettingsModel& S = Settings;
    // 1.
    signalpath::centreUnlessDisplayShown(*this);

    // 2.-4. The lists of the present setup; a stored code outside them (files
    // do not check the codes) shows and is stored as the nearer end.
    const QStringList items = headphoneSourceItems(S.ChannelConfiguration, S.DspStageCount);
    // Codes run from -4 to items.size() - 5; with 12 items, lastCode is 7.
    const int lastCode = static_cast<int>(items.size()) + kFirstCode - 1;
    ui::refill(*LeftAmpCombo, items);
    ui::refill(*RightAmpCombo, items);
    // Written back so that the stored codes match what the lists show.
    S.HeadphoneLeftSource = shownCode(S.HeadphoneLeftSource, lastCode);
    S.HeadphoneRightSource = shownCode(S.HeadphoneRightSource, lastCode);
    LeftAmpCombo->setCurrentIndex(S.HeadphoneLeftSource - kFirstCode);
    // setCurrentIndex does not emit activated, so each handler is called directly to store the
    // code and request a send.
    LeftAmpCombo_Click();
    RightAmpCombo->setCurrentIndex(S.HeadphoneRightSource - kFirstCode);
    RightAmpCombo_Click();

    // 5.
    S.HeadphoneMute = 0;

    // 6. Checking the box runs its handler, which sets both flags to 1.
    if ((S.PanelHeadphoneEnabled & 1) != 0 || (S.PanelHeadphoneEnabled2 & 1) != 0)
        ControlEnable->setChecked(true);

    // 7. The label is written even when the stored volume is where the slider
    // was built (0 dB), which moves nothing.
    VolumeScroll->setRange(kVolumeTop, kVolumeBottom);
    // For a stored 192 on a freshly built form, setValue leaves 192, no onChange fires, and the
    // explicit call below stores the value and writes the caption.
    const int before = VolumeScroll->Value();
    VolumeScroll->setValue(S.HeadphoneVolume);
    if (VolumeScroll->Value() == before)
        VolumeScroll_Change();

    // 8.
    BalanceScroll->setRange(-60, 60);
    // A stored balance equal to the slider's current position fires no handler; Settings already
    // holds that value, and the final send below covers it.
    BalanceScroll->setValue(S.HeadphoneBalance);

    // 9.
    S.HeadphoneListenTo = static_cast<int16_t>(std::clamp<int>(S.HeadphoneListenTo, 0, 2));
    // The value is clamped and stored before the option is selected, so a stored 5 becomes 2
    // (Right Only).
    SignalSelect.select(S.HeadphoneListenTo);

    // 10.
    changed();
}

void HeadphoneControl::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The cancel flag is left as given, so this form never stops its own unload.
    restoreAfterControlWindow();
}

void HeadphoneControl::ControlEnable_Click()
{
    SettingsModel& S = Settings;
    // Checked sets both flags to 1 and unchecked sets both to 0, and the main window's matching
    // check follows.
    const bool panelHolds = ControlEnable->isChecked();
    S.PanelHeadphoneEnabled = panelHolds ? 1 : 0;
    S.PanelHeadphoneEnabled2 = S.PanelHeadphoneEnabled;
    if (MainWindowControls* main = signalpath::mainWindow())
        main->checkPanelHeadphoneControl(panelHolds);
    // Every editing control is disabled while the box is checked. The box itself and OK stay
    // enabled, so the window can still be released or closed.
    for (QWidget* w : {static_cast<QWidget*>(LeftAmpCombo), static_cast<QWidget*>(RightAmpCombo),
                       static_cast<QWidget*>(VolumeScroll), static_cast<QWidget*>(BalanceScroll),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(ZeroButton)})
        w->setEnabled(!panelHolds);
    for (int k = 0; k <= 2; ++k)
        SignalSelect.button(k)->setEnabled(!panelHolds);
    // Labels turn grey (128, 128, 128) while their controls are disabled, and take back the window
    // text colour otherwise.
    const QColor text = panelHolds ? kGreyText : signalpath::windowTextColour();
    for (QLabel* label : {LeftAmpLabel, RightAmpLabel, SelectLabel, VolumeScrollLabel, VolumeLabel,
                          BalanceScrollLabel, BalanceLeftLabel, BalanceRightLabel})
        signalpath::setTextColour(*label, text);
    changed();
}

void HeadphoneControl::LeftAmpCombo_Click()
{
    // List index 0 is code -4, so index 10 stores 6.
    Settings.HeadphoneLeftSource = static_cast<int16_t>(LeftAmpCombo->currentIndex() + kFirstCode);
    changed();
}

void HeadphoneControl::RightAmpCombo_Click()
{
    Settings.HeadphoneRightSource = static_cast<int16_t>(RightAmpCombo->currentIndex() + kFirstCode);
    changed();
}

void HeadphoneControl::SignalSelect_Click(int index)
{
    // Index 0 is both ears, 1 is left only and 2 is right only.
    Settings.HeadphoneListenTo = static_cast<int16_t>(index);
    changed();
}

void HeadphoneControl::BalanceScroll_Change()
{
    Settings.HeadphoneBalance = static_cast<int16_t>(BalanceScroll->Value());
    changed();
}

void HeadphoneControl::BalanceScroll_Scroll()
{
    // Dragging stores and sends each position passed, not only the final one.
    BalanceScroll_Change();
}

void HeadphoneControl::Command1_Click()
{
    // Fires the change handler only when the balance is not already 0; that handler then stores
    // the value and requests the send.
    BalanceScroll->setValue(0);
}

void HeadphoneControl::VolumeScroll_Change()
{
    const int code = VolumeScroll->Value();
    Settings.HeadphoneVolume = static_cast<int16_t>(code);
    // The caption follows each new code through headphoneVolumeCaption.
    VolumeLabel->setText(headphoneVolumeCaption(code));
    changed();
}

void HeadphoneControl::VolumeScroll_Scroll()
{
    VolumeScroll_Change();
}

void HeadphoneControl::ZeroButton_Click()
{
    // Moving to 192 runs the change handler, which stores the value and rewrites the caption,
    // unless the slider is already there.
    VolumeScroll->setValue(kVolumeZeroDb);
}

void HeadphoneControl::CloseButton_Click()
{
    // Nothing is sent here; the handlers have already stored every change.
    ui::Windows::unload(kFormName);
}
