/*
 * Setup dialogs for the input and output high-pass filters, the limiter and the AGC. The two
 * filter dialogs are one class, told apart by a table holding the form name, caption, settings
 * members reached through member pointers, and main-window switch. Each load centres the dialog,
 * shows the stored settings and reads the main window's switch to label the in/out button. Each
 * option click or slider move writes one settings field and requests a send. Switching a stage in
 * or out is left to the main window's switch, which the dialog presses.
 */
#include "signal_path/signal_path_dialogs.h"

#include "signal_path/signal_path_labels.h"
#include "signal_path/signal_path_support.h"
#include "core/numbers.h"
#include "main/control_windows.h"
#include "main/main_window_controls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Fields in order: form name, window caption, the cutoff and in/out members of SettingsModel, the
// main-window switch, and the in and out captions.
constexpr HighPassDifferences kInputHighPass = {
    "IHPFSetup", "Input HPF Setup", &SettingsModel::InputHpfCutoff, &SettingsModel::InputHpfIn,
    MainWindowControls::SignalSwitch::InputHighPass, "&IHPF In", "&IHPF Out"};
constexpr HighPassDifferences kOutputHighPass = {
    "OHPFSetup", "Output HPF Setup", &SettingsModel::OutputHpfCutoff, &SettingsModel::OutputHpfIn,
    MainWindowControls::SignalSwitch::OutputHighPass, "&OHPF In", "&OHPF Out"};

// The slider's reach once loaded; the design range is wider, so that setting
// the stored value before the range cannot clip it.
constexpr int kLowestCutoff = 100;
constexpr int kHighestCutoff = 500;

// Each setting written in these dialogs ends with this request to send.
void changed()
{
    requestSettingsSend();
}

// Builds an option array in a frame: option i at the place the layout gives.
template <class Place>
void addOptions(ui::OptionGroup& group, QGroupBox* frame, const char* name, const QStringList& captions, Place place)
{
    // Makes one option per caption: option i takes group index i and the name "name(i)", so the
    // caption list decides how many options exist.
    for (int i = 0; i < captions.size(); ++i) {
        const QRect at = place(i);
        auto* option = ui::make<QRadioButton>(frame, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i),
                                              captions.at(i), at.x(), at.y(), at.width(), at.height());
        group.add(i, option);
    }
}

// Row 0 sits 300 twips down its frame, and each later row 300 twips lower.
QRect optionRow(int row)
{
    return QRect(120, 300 + 300 * row, 1800, 255);
}

} // namespace

// ---------------------------------------------------------------------------
// High-pass filter dialogs

HighPassSetup::HighPassSetup(const HighPassDifferences& differences) : ui::Form(differences.formName), differences_(differences)
{
    setWindowTitle(QLatin1String(differences.caption));
    dialogframe::setClientTwips(*this, 3600, 1800);

    Frame3D1 = ui::make<QFrame>(this, "Frame3D1", 120, 120, 3360, 1020);
    Frame3D1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label2 = ui::make<QLabel>(Frame3D1, "Label2", QStringLiteral("Cutoff Frequency"), 120, 120, 1800, 255);
    CutoffLabel = ui::make<QLabel>(Frame3D1, "CutoffLabel", QStringLiteral("150"), 2040, 120, 600, 255);
    CutoffLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1 = ui::make<QLabel>(Frame3D1, "Label1", QStringLiteral("Hz"), 2700, 120, 400, 255);
    // Built with the wide design range 0..32767, so the load can set the stored value before
    // narrowing it. The small step of 10 and large step of 50 positions are one and five rounding
    // steps.
    HScroll1 = new ui::ScrollBar(Qt::Horizontal, 0, 32767, Frame3D1);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    ui::placeTwips(*HScroll1, 120, 540, 3120, 255);
    HScroll1->setSmallChange(10);
    HScroll1->setLargeChange(50);

    HPFInOutButton = ui::make<QPushButton>(this, "HPFInOutButton", QStringLiteral("HPF In"), 120, 1260, 1620, 375);
    OKButton = ui::make<QPushButton>(this, "OKButton", QStringLiteral("OK"), 1860, 1260, 1620, 375);
    setDefaultButton(OKButton);

    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onChange, this, HScroll1_Change);
    UI_CONNECT_TRAPPED(HScroll1, &ui::ScrollBar::onScroll, this, HScroll1_Scroll);
    UI_CONNECT_TRAPPED(HPFInOutButton, &QPushButton::clicked, this, HPFInOutButton_Click);
    UI_CONNECT_TRAPPED(OKButton, &QPushButton::clicked, this, OKButton_Click);
}

// The two filter dialogs differ only in the table handed to the shared constructor.
IHPFSetup::IHPFSetup() : HighPassSetup(kInputHighPass) {}

OHPFSetup::OHPFSetup() : HighPassSetup(kOutputHighPass) {}

// Rounds a position to the nearest 10, with halves going to even: 155 gives 15.5, rounded to 16,
// so 160; 145 gives 14.5, rounded to 14, so 140.
int16_t HighPassSetup::cutoffAt(int position)
{
    return core::toInt16(10.0 * core::roundHalfEven(position / 10.0));
}

void HighPassSetup::Form_Load()
{
    signalpath::centreUnlessDisplayShown(*this);

    // With no main window, or with its switch disabled, the button is greyed and reads out,
    // whatever the setting says.
    const MainWindowControls* main = signalpath::mainWindow();
    const bool mainEnabled = main != nullptr && main->switchEnabled(differences_.mainSwitch);
    HPFInOutButton->setEnabled(mainEnabled);
    const bool in = mainEnabled && Settings.*differences_.in != 0;
    HPFInOutButton->setText(QLatin1String(in ? differences_.inCaption : differences_.outCaption));

    // Setup files do not check the cutoff: it is taken into the slider's
    // reach before it is rounded, which is where the range step below would
    // put it anyway, and keeps a value such as 32767 from overflowing the
    // rounding.
    const int stored = std::clamp<int>(Settings.*differences_.cutoff, kLowestCutoff, kHighestCutoff);
    const int16_t cutoff = cutoffAt(stored);
    // The label is written straight from the rounded cutoff, so it is right even when setting the
    // slider raises no change.
    CutoffLabel->setText(core::plainNumber(cutoff));
    HScroll1->setValue(cutoff);
    // The value comes before the range: the slider still has its design range when the value is
    // set, and the narrowing afterwards finds the value already inside 100..500.
    HScroll1->setRange(kLowestCutoff, kHighestCutoff);
}

void HighPassSetup::Form_Unload(bool& cancel)
{
    (void)cancel;
    restoreAfterControlWindow();
}

void HighPassSetup::HScroll1_Change()
{
    // A drag to 237 stores and shows 240; the stored cutoff is always a multiple of 10.
    const int16_t cutoff = cutoffAt(HScroll1->Value());
    CutoffLabel->setText(core::plainNumber(cutoff));
    Settings.*differences_.cutoff = cutoff;
    changed();
}

void HighPassSetup::HScroll1_Scroll()
{
    HScroll1_Change();
}

void HighPassSetup::HPFInOutButton_Click()
{
    // The caption the filter is about to take; the main window's button
    // then switches it.
    const bool goingIn = Settings.*differences_.in == 0;
    HPFInOutButton->setText(QLatin1String(goingIn ? differences_.inCaption : differences_.outCaption));
    // With no main window the caption still changes, but the filter is not switched.
    if (MainWindowControls* main = signalpath::mainWindow())
        main->pressSwitch(differences_.mainSwitch);
}

// formName() holds the table's form name, so each filter dialog unloads itself.
void HighPassSetup::OKButton_Click()
{
    ui::Windows::unload(formName());
}

// ---------------------------------------------------------------------------
// Limiter

LimiterSetup::LimiterSetup() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Limiter Setup"));
    dialogframe::setClientTwips(*this, 4200, 3060);

    Frame1 = ui::make<QGroupBox>(this, "Frame1", QStringLiteral("Release Time"), 120, 120, 2040, 1560);
    // Release options stack downward in caption order.
    addOptions(LimiterTCButton, Frame1, "LimiterTCButton", limiterReleaseCaptions(), optionRow);
    Frame3 = ui::make<QGroupBox>(this, "Frame3", QStringLiteral("Threshold"), 2280, 120, 1800, 1560);
    addOptions(LimiterTHButton, Frame3, "LimiterTHButton", limiterThresholdCaptions(),
               [](int i) { return QRect(120, 300 + 300 * i, 1560, 255); });
    Frame2 = ui::make<QGroupBox>(this, "Frame2", QStringLiteral("Link"), 120, 1800, 2040, 1020);
    // "Linked" above "Independent".
    addOptions(LimiterLinkButton, Frame2, "LimiterLinkButton", linkCaptions(), [](int i) { return optionRow(1 - i); });
    // Command2 hands the limiter's in/out to the main window; Command1 is OK.
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Limiter Out"), 2280, 1920, 1800, 375);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 2280, 2400, 1800, 375);
    setDefaultButton(Command1);
    // OK is both the default and the cancel button.
    setCancelButton(Command1);

    UI_CONNECT_TRAPPED(&LimiterTHButton, &ui::OptionGroup::onClick, this, LimiterTHButton_Click);
    UI_CONNECT_TRAPPED(&LimiterTCButton, &ui::OptionGroup::onClick, this, LimiterTCButton_Click);
    UI_CONNECT_TRAPPED(&LimiterLinkButton, &ui::OptionGroup::onClick, this, LimiterLinkButton_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

void LimiterSetup::Form_Load()
{
    SettingsModel& S = Settings;
    signalpath::centreUnlessDisplayShown(*this);
    // The stored release and threshold indices are passed through their option functions and
    // written back before selecting, so setting and selection agree; the link index is mapped for
    // the selection only.
    S.LimiterReleaseIndex = limiterReleaseOption(S.LimiterReleaseIndex);
    LimiterTCButton.select(S.LimiterReleaseIndex);
    S.LimiterThresholdIndex = limiterThresholdOption(S.LimiterThresholdIndex);
    LimiterTHButton.select(S.LimiterThresholdIndex);
    LimiterLinkButton.select(linkOption(S.LimiterLink));
    // The link frame appears only in stereo.
    Frame2->setVisible(S.ChannelConfiguration != 0);
    const MainWindowControls* main = signalpath::mainWindow();
    // The caption follows what the main window's limiter switch reads, not a setting; with no main
    // window it reads Limiter In.
    const bool out = main != nullptr && main->switchReadsOut(MainWindowControls::SignalSwitch::Limiter);
    Command2->setText(out ? QStringLiteral("Limiter Out") : QStringLiteral("Limiter In"));
}

void LimiterSetup::Form_Unload(bool& cancel)
{
    (void)cancel;
    restoreAfterControlWindow();
}

void LimiterSetup::LimiterTHButton_Click(int index)
{
    Settings.LimiterThresholdIndex = static_cast<int16_t>(index);
    changed();
}

void LimiterSetup::LimiterTCButton_Click(int index)
{
    Settings.LimiterReleaseIndex = static_cast<int16_t>(index);
    changed();
}

void LimiterSetup::LimiterLinkButton_Click(int index)
{
    Settings.LimiterLink = static_cast<int16_t>(index);
    changed();
}

void LimiterSetup::Command1_Click()
{
    ui::Windows::unload(kFormName);
}

void LimiterSetup::Command2_Click()
{
    if (MainWindowControls* main = signalpath::mainWindow())
        main->pressSwitch(MainWindowControls::SignalSwitch::Limiter);
    // The caption flips from its own current text after the main switch is pressed; no setting is
    // read here.
    const bool wasIn = Command2->text() == QLatin1String("Limiter In");
    Command2->setText(wasIn ? QStringLiteral("Limiter Out") : QStringLiteral("Limiter In"));
}

// ---------------------------------------------------------------------------
// AGC

AGCSetup::AGCSetup() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("AGC Setup"));
    dialogframe::setClientTwips(*this, 4200, 3060);

    Frame1 = ui::make<QGroupBox>(this, "Frame1", QStringLiteral("Release Time"), 120, 120, 2040, 1560);
    // Index 3 (the shortest) at the top.
    addOptions(AGCTCButton, Frame1, "AGCTCButton", agcReleaseCaptions(), [](int i) { return optionRow(3 - i); });
    Frame3 = ui::make<QGroupBox>(this, "Frame3", QStringLiteral("Maximum Gain"), 2280, 120, 1800, 1560);
    addOptions(AGCRangeButton, Frame3, "AGCRangeButton", agcMaxGainCaptions(),
               [](int i) { return QRect(i < 4 ? 120 : 960, 300 + 300 * (i % 4), 780, 255); });
    Frame2 = ui::make<QGroupBox>(this, "Frame2", QStringLiteral("Link"), 120, 1800, 2040, 1020);
    addOptions(AGCLinkButton, Frame2, "AGCLinkButton", linkCaptions(), [](int i) { return optionRow(1 - i); });
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("A&GC Out"), 2280, 1920, 1800, 375);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 2280, 2400, 1800, 375);
    setDefaultButton(Command1);
    setCancelButton(Command1);

    UI_CONNECT_TRAPPED(&AGCRangeButton, &ui::OptionGroup::onClick, this, AGCRangeButton_Click);
    UI_CONNECT_TRAPPED(&AGCTCButton, &ui::OptionGroup::onClick, this, AGCTCButton_Click);
    UI_CONNECT_TRAPPED(&AGCLinkButton, &ui::OptionGroup::onClick, this, AGCLinkButton_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

void AGCSetup::Form_Load()
{
    SettingsModel& S = Settings;
    signalpath::centreUnlessDisplayShown(*this);
    // All three AGC indices are passed through their option functions and written back before
    // selecting.
    S.AgcReleaseIndex = agcReleaseOption(S.AgcReleaseIndex);
    AGCTCButton.select(S.AgcReleaseIndex);
    S.AgcMaxGainIndex = agcMaxGainOption(S.AgcMaxGainIndex);
    AGCRangeButton.select(S.AgcMaxGainIndex);
    S.AgcLink = linkOption(S.AgcLink);
    AGCLinkButton.select(S.AgcLink);
    Frame2->setVisible(S.ChannelConfiguration != 0);
    const MainWindowControls* main = signalpath::mainWindow();
    // The AGC button is greyed with no main window or with its switch disabled, and then reads
    // Out.
    const bool mainEnabled = main != nullptr && main->switchEnabled(MainWindowControls::SignalSwitch::Agc);
    Command2->setEnabled(mainEnabled);
    Command2->setText(mainEnabled && S.AgcIn != 0 ? QStringLiteral("A&GC In") : QStringLiteral("A&GC Out"));
}

void AGCSetup::Form_Unload(bool& cancel)
{
    (void)cancel;
    restoreAfterControlWindow();
}

// The window is hidden, not unloaded, when it loses the focus.
void AGCSetup::Form_LostFocus()
{
    hide();
}

// The base class handles the event first; the lost-focus handler then runs under the error trap.
void AGCSetup::focusOutEvent(QFocusEvent* event)
{
    ui::Form::focusOutEvent(event);
    ui::runTrapped(QStringLiteral("Form_LostFocus"), [this] { Form_LostFocus(); });
}

void AGCSetup::AGCRangeButton_Click(int index)
{
    Settings.AgcMaxGainIndex = static_cast<int16_t>(index);
    changed();
}

void AGCSetup::AGCTCButton_Click(int index)
{
    Settings.AgcReleaseIndex = static_cast<int16_t>(index);
    changed();
}

void AGCSetup::AGCLinkButton_Click(int index)
{
    Settings.AgcLink = static_cast<int16_t>(index);
    changed();
}

void AGCSetup::Command1_Click()
{
    ui::Windows::unload(kFormName);
}

// Works like the limiter's button, but this one also requests a send after flipping the caption.
void AGCSetup::Command2_Click()
{
    if (MainWindowControls* main = signalpath::mainWindow())
        main->pressSwitch(MainWindowControls::SignalSwitch::Agc);
    const bool wasIn = Command2->text() == QLatin1String("A&GC In");
    Command2->setText(wasIn ? QStringLiteral("A&GC Out") : QStringLiteral("A&GC In"));
    changed();
}
