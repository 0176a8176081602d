/*
 * Backs the path delay dialog. Each of the four delays is held as a slider position, a sample
 * count and a millisecond value, and every edit runs from position to samples to milliseconds to
 * box text before a settings send. Typed text is turned back into a position at the present sample
 * frequency, so a typed value shows snapped once the box is left or Enter is pressed. The load
 * saves the headphone routing, forces the alignment state and fills the controls, and the unload
 * writes the saved routing back. The monitor options, mute and volume write the headphone settings
 * directly, each followed by a send.
 */
#include "signal_path/path_correction.h"

#include "signal_path/signal_path_support.h"
#include "core/numbers.h"
#include "core/path_delay.h"
#include "main/control_windows.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/trapped_connection.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// The two volume bounds are handed to the vertical slider in this order, 255 first; 192 is the
// code that both the zero button and the caption treat as 0 dB.
constexpr int kVolumeTop = 255;
constexpr int kVolumeBottom = 96;
constexpr int kVolumeZeroDb = 192;
// The lowest delay slider position, which Zero All Delays sets on every slider.
constexpr int kNoDelayPosition = -32768;

// A monitor option: its caption and the source codes given to the left and right headphone
// amplifiers.
struct MonitorPair {
    const char* caption;
    int16_t left;
    int16_t right;
};
// Sources 0..3 are inputs 1..4 after the delays.
constexpr std::array<MonitorPair, 3> kMonoPairs = {{{"Pri/Ref1", 0, 1}, {"Pri/Ref2", 0, 2}, {"Pri/Ref3", 0, 3}}};
// In stereo, sources 0 and 1 are the left and right inputs and 2 and 3 their references, so
// Left/Right listens to both main inputs.
constexpr std::array<MonitorPair, 3> kStereoPairs = {{{"Left/LRef", 0, 2}, {"Right/RRef", 1, 3}, {"Left/Right", 0, 1}}};
// Delay row captions; row i belongs to input i + 1 and so to source code i.
constexpr std::array<const char*, 4> kMonoRows = {"Pri:", "Ref1:", "Ref2:", "Ref3:"};
constexpr std::array<const char*, 4> kStereoRows = {"Left:", "Right:", "LRef:", "RRef:"};

// Picks the table by the channel configuration in force at each call, so a configuration changed
// between loads is followed; option must be 0..2.
const MonitorPair& monitorPair(int option)
{
    const auto& pairs = Settings.ChannelConfiguration != 0 ? kStereoPairs : kMonoPairs;
    return pairs[static_cast<std::size_t>(option)];
}

// Read afresh on each conversion, so positions and milliseconds follow the bandwidth setting
// currently in force.
float sampleFrequency()
{
    return core::pathDelaySampleFrequency(Settings.BandwidthIndex);
}

// Every edit in this dialog ends with this request to send the settings.
void changed()
{
    requestSettingsSend();
}

} // namespace

// Half a decibel per code step from 192: 255 gives (255 - 192) / 2 = 31.5, shown as "+31.5dB"; 191
// gives -0.5, shown as "-0.5dB", because the number carries its own minus sign.
QString headphoneVolumeCaption(int code)
{
    if (code == kVolumeZeroDb)
        return QStringLiteral("0dB");
    const QString dB = core::formatNumber((code - kVolumeZeroDb) / 2.0, "0.0") + QStringLiteral("dB");
    return code > kVolumeZeroDb ? QStringLiteral("+") + dB : dB;
}

// Lays the dialog out in twips and wires each control to its handler. The delay labels and monitor
// options take mono captions here, and the load renames them.
PathCorrection::PathCorrection() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Path Delay"));
    dialogframe::setClientTwips(*this, 6000, 5400);

    Label1 = ui::make<QLabel>(this, "Label1",
                              QStringLiteral("Specify front-end delay for each input signal.  Listen through "
                                             "headphones to audibly align References with Primary."),
                              120, 120, 5760, 480);
    Label1->setWordWrap(true);
    const std::array<const char*, 4> unitNames = {"Label3", "Label2", "Label4", "Label5"};
    // Rows sit 720 twips apart, input 1 at 720 and input 4 at 2880, each with its box on top and
    // its slider 330 twips below.
    for (int16_t i = 1; i <= 4; ++i) {
        const int top = 720 + (i - 1) * 720;
        DelayLabel(i - 1) = ui::make<QLabel>(this, QStringLiteral("DelayLabel(%1)").arg(i - 1),
                                             QLatin1String(kMonoRows[static_cast<std::size_t>(i - 1)]), 120,
                                             top + 120, 840, 255);
        DelayBox(i) = ui::make<QLineEdit>(this, QStringLiteral("DelayBox(%1)").arg(i), QStringLiteral("0"), 1080, top,
                                          3000, 315);
        // The dialog filters the box's own events and turns focus changes and Enter into the box
        // handlers.
        DelayBox(i)->installEventFilter(this);
        // The full 16-bit range of positions; the position-to-samples conversion decides how many
        // samples each position stands for.
        DelayScroll(i) = new ui::ScrollBar(Qt::Horizontal, -32768, 32767, this);
        DelayScroll(i)->setObjectName(QStringLiteral("DelayScroll(%1)").arg(i));
        ui::placeTwips(*DelayScroll(i), 1080, top + 330, 3000, 255);
        DelayScroll(i)->setSmallChange(1);
        DelayScroll(i)->setLargeChange(100);
        UnitLabel(i) = ui::make<QLabel>(this, QLatin1String(unitNames[static_cast<std::size_t>(i - 1)]),
                                        QStringLiteral("milliseconds"), 4200, top + 120, 1300, 255);
    }

    Frame3D1 = ui::make<QFrame>(this, "Frame3D1", 120, 3660, 5760, 1080);
    Frame3D1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    for (int k = 0; k <= 2; ++k) {
        auto* option = ui::make<QRadioButton>(Frame3D1, QStringLiteral("MonitorSelect(%1)").arg(k),
                                              QLatin1String(kMonoPairs[static_cast<std::size_t>(k)].caption), 120,
                                              60 + 300 * k, 1800, 255);
        MonitorSelect.add(k, option);
    }
    MuteSelect = ui::make<QCheckBox>(Frame3D1, "MuteSelect", QStringLiteral("Mute"), 2160, 60, 1200, 255);
    VolumeScrollLabel = ui::make<QLabel>(Frame3D1, "VolumeScrollLabel", QStringLiteral("Volume"), 3480, 60, 900, 255);
    VolumeLabel = ui::make<QLabel>(Frame3D1, "VolumeLabel", QStringLiteral("+99.5dB"), 3480, 360, 960, 255);
    // Built with its load range and the 0 dB position, so that the load's
    // range step moves nothing before the stored volume is read.
    VolumeScroll = new ui::ScrollBar(Qt::Vertical, kVolumeTop, kVolumeBottom, Frame3D1);
    VolumeScroll->setObjectName(QStringLiteral("VolumeScroll"));
    VolumeScroll->setValue(kVolumeZeroDb);
    ui::placeTwips(*VolumeScroll, 4560, 60, 255, 960);
    VolumeZero = ui::make<QPushButton>(Frame3D1, "VolumeZero", QStringLiteral("0"), 4920, 420, 375, 315);
    // The mute, volume slider, its labels and its zero button stay hidden unless the load finds
    // that the front panel does not hold the headphone controls.
    for (QWidget* w : {static_cast<QWidget*>(MuteSelect), static_cast<QWidget*>(VolumeScrollLabel),
                       static_cast<QWidget*>(VolumeLabel), static_cast<QWidget*>(VolumeScroll),
                       static_cast<QWidget*>(VolumeZero)})
        w->setVisible(false);

    ZeroButton = ui::make<QPushButton>(this, "ZeroButton", QStringLiteral("Zero All Delays"), 120, 4860, 2400, 375);
    OKButton = ui::make<QPushButton>(this, "OKButton", QStringLiteral("OK"), 3480, 4860, 2400, 375);
    setDefaultButton(OKButton);

    // Each delay slider passes its own row index, 1..4, to the shared handlers.
    for (int16_t i = 1; i <= 4; ++i) {
        UI_CONNECT_TRAPPED(DelayScroll(i), &ui::ScrollBar::onChange, this, DelayScroll_Change, i);
        UI_CONNECT_TRAPPED(DelayScroll(i), &ui::ScrollBar::onScroll, this, DelayScroll_Scroll, i);
    }
    UI_CONNECT_TRAPPED(&MonitorSelect, &ui::OptionGroup::onClick, this, MonitorSelect_Click);
    // A value set from code is a click as well, once per change.
    UI_CONNECT_TRAPPED(MuteSelect, &QCheckBox::toggled, this, MuteSelect_Click);
    UI_CONNECT_TRAPPED(VolumeScroll, &ui::ScrollBar::onChange, this, VolumeScroll_Change);
    UI_CONNECT_TRAPPED(VolumeScroll, &ui::ScrollBar::onScroll, this, VolumeScroll_Scroll);
    UI_CONNECT_TRAPPED(VolumeZero, &QPushButton::clicked, this, VolumeZero_Click);
    UI_CONNECT_TRAPPED(ZeroButton, &QPushButton::clicked, this, ZeroButton_Click);
    UI_CONNECT_TRAPPED(OKButton, &QPushButton::clicked, this, OKButton_Click);
}

void PathCorrection::Form_Load()
{
    SettingsModel& S = Settings;
    // 1.
    signalpath::centreUnlessDisplayShown(*this);

    // 2. Captions by configuration.
    const bool stereo = S.ChannelConfiguration != 0;
    // Rows and monitor options are renamed on every load, so a configuration switched since
    // construction still shows the right names.
    for (int i = 0; i <= 3; ++i)
        DelayLabel(i)->setText(QLatin1String((stereo ? kStereoRows : kMonoRows)[static_cast<std::size_t>(i)]));
    for (int k = 0; k <= 2; ++k)
        MonitorSelect.button(k)->setText(QLatin1String(monitorPair(k).caption));

    // 3.-4. The stored delays as shown, then taken as typed: snapped to the
    // present sample frequency.
    for (int16_t i = 1; i <= 4; ++i)
        DelayBox(i)->setText(core::pathDelayText(S.PathDelayMs(i)));
    // Runs the lost-focus path for each row: text to position, then position to samples,
    // milliseconds and back to text. Stored values that fall between sample steps are replaced by
    // the snapped ones and sent.
    for (int16_t i = 1; i <= 4; ++i)
        DelayBox_LostFocus(i);

    // 5. The alignment state: primary (left) to the left ear, the first
    // reference (right) to the right ear, centred, both ears, not handed to
    // the front panel.
    savedListenTo_ = S.HeadphoneListenTo;
    savedBalance_ = S.HeadphoneBalance;
    savedPanelHeadphoneEnabled2_ = S.PanelHeadphoneEnabled2;
    savedLeftSource_ = S.HeadphoneLeftSource;
    savedRightSource_ = S.HeadphoneRightSource;
    // Mute is cleared without being saved, unlike the five fields above.
    S.HeadphoneMute = 0;
    S.HeadphoneListenTo = 0;
    S.HeadphoneBalance = 0;
    S.PanelHeadphoneEnabled2 = 0;
    S.HeadphoneLeftSource = 0;
    S.HeadphoneRightSource = 1;

    // 6. The label is written even when the stored volume is where the slider
    // was built (0 dB), which moves nothing.
    VolumeScroll->setRange(kVolumeTop, kVolumeBottom);
    const int before = VolumeScroll->Value();
    VolumeScroll->setValue(S.HeadphoneVolume);
    if (VolumeScroll->Value() == before)
        VolumeScroll_Change();

    // 7. The volume is the panel's own while the unit's front panel does not
    // hold the headphone controls.
    if (S.PanelHeadphoneEnabled == 0) {
        for (QWidget* w : {static_cast<QWidget*>(VolumeScroll), static_cast<QWidget*>(VolumeZero),
                           static_cast<QWidget*>(VolumeLabel), static_cast<QWidget*>(VolumeScrollLabel),
                           static_cast<QWidget*>(MuteSelect)})
            w->setVisible(true);
    }
    // 8.
    changed();
}

// restoreAfterControlWindow runs first, then the five fields saved by the load are written back
// together before a single send.
void PathCorrection::Form_Unload(bool& cancel)
{
    (void)cancel;
    SettingsModel& S = Settings;
    restoreAfterControlWindow();
    S.PanelHeadphoneEnabled2 = savedPanelHeadphoneEnabled2_;
    S.HeadphoneLeftSource = savedLeftSource_;
    S.HeadphoneRightSource = savedRightSource_;
    S.HeadphoneBalance = savedBalance_;
    S.HeadphoneListenTo = savedListenTo_;
    changed();
}

void PathCorrection::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // The dialog opens with OK in hand: Enter closes it until a delay box is
    // entered.
    OKButton->setFocus();
}

// Only the four delay boxes are handled; any other watched object goes straight to the base
// filter. This filter consumes nothing itself, and its return value is the base filter's answer.
bool PathCorrection::eventFilter(QObject* watched, QEvent* event)
{
    for (int16_t i = 1; i <= 4; ++i) {
        if (watched != DelayBox(i))
            continue;
        // Once unloaded the dialog takes nothing more from its boxes (a box
        // loses the focus as the window goes away).
        if (ui::Windows::find(kFormName) != this)
            break;
        switch (event->type()) {
        case QEvent::FocusIn:
            ui::runTrapped(QStringLiteral("DelayBox_GotFocus"), [&] { DelayBox_GotFocus(i); });
            break;
        case QEvent::FocusOut: {
            // Leaving the box for another control, not the window losing its
            // activation (another program, a menu popping up).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                ui::runTrapped(QStringLiteral("DelayBox_LostFocus"), [&] { DelayBox_LostFocus(i); });
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                ui::runTrapped(QStringLiteral("DelayBox_KeyPress"), [&] { DelayBox_KeyPress(i, 13); });
            break;
        }
        default:
            break;
        }
        // Ends the search once the matching box has been dealt with.
        break;
    }
    return ui::Form::eventFilter(watched, event);
}

// Works in one direction only: the slider position sets the sample count, the samples set the
// milliseconds, and the box shows those milliseconds, so box, slider and settings agree after each
// call.
void PathCorrection::DelayScroll_Change(int16_t index)
{
    SettingsModel& S = Settings;
    S.PathDelaySamples(index) = core::pathDelaySamplesAtPosition(DelayScroll(index)->Value());
    S.PathDelayMs(index) = core::pathDelayMs(S.PathDelaySamples(index), sampleFrequency());
    DelayBox(index)->setText(core::pathDelayText(S.PathDelayMs(index)));
    changed();
}

// Dragging is treated like a finished change, so settings are sent while the thumb moves.
void PathCorrection::DelayScroll_Scroll(int16_t index)
{
    DelayScroll_Change(index);
}

// The typed text becomes a slider position at the present sample frequency.
void PathCorrection::DelayBox_LostFocus(int16_t index)
{
    DelayScroll(index)->setValue(core::pathDelayPositionOfText(DelayBox(index)->text(), sampleFrequency()));
    // Also when the position stayed: the box shows the snapped value.
    DelayScroll_Change(index);
}

void PathCorrection::DelayBox_GotFocus(int16_t index)
{
    (void)index;
    // Enter in a box takes the typed value; from now on it closes nothing.
    setDefaultButton(nullptr);
}

// Only Enter (13) acts: it commits the box as leaving it would, without moving the focus.
void PathCorrection::DelayBox_KeyPress(int16_t index, int keyAscii)
{
    if (keyAscii == 13)
        DelayBox_LostFocus(index);
}

// The option index picks the pair from the current configuration's table; both ears are set before
// the one send.
void PathCorrection::MonitorSelect_Click(int index)
{
    const MonitorPair& pair = monitorPair(index);
    Settings.HeadphoneLeftSource = pair.left;
    Settings.HeadphoneRightSource = pair.right;
    changed();
}

void PathCorrection::MuteSelect_Click()
{
    Settings.HeadphoneMute = MuteSelect->isChecked() ? 1 : 0;
    changed();
}

// The slider position is itself the stored volume code, so the slider range is the code range.
void PathCorrection::VolumeScroll_Change()
{
    const int code = VolumeScroll->Value();
    Settings.HeadphoneVolume = static_cast<int16_t>(code);
    VolumeLabel->setText(headphoneVolumeCaption(code));
    changed();
}

void PathCorrection::VolumeScroll_Scroll()
{
    VolumeScroll_Change();
}

// Only the slider is moved; the stored volume, the label and the send come from the slider's
// change handler.
void PathCorrection::VolumeZero_Click()
{
    VolumeScroll->setValue(kVolumeZeroDb);
}

// Asks first. On Yes each slider goes to its lowest position, and the sliders' change handlers
// store and send the new delays.
void PathCorrection::ZeroButton_Click()
{
    const ui::MessageAnswer answer =
        ui::messageBox(QStringLiteral("Path Delay Zero"), QStringLiteral("All path delays will be set to zero.  Proceed?"),
                       ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 0);
    if (answer != ui::MessageAnswer::Yes)
        return;
    for (int16_t i = 1; i <= 4; ++i)
        DelayScroll(i)->setValue(kNoDelayPosition);
}

// Closes through the window registry by form name.
void PathCorrection::OKButton_Click()
{
    ui::Windows::unload(kFormName);
}
