/*
 * Handles storing the unit's settings in one of its stand-alone memories. A Stand-Alone menu item
 * records the memory index in StandAlone, unloads any old AuxCtl and shows a fresh one modal.
 * Form_Load resets the AUX choice to option 0 and shows only the options valid for the present
 * configuration. Each option click stores its index in AuxSwitchFunction. OK asks for
 * confirmation, then packs the memory index and AUX function into one store command. The window is
 * unloaded whether or not anything was sent.
 */
#include "main/aux_memory.h"

#include "core/numbers.h"
#include "link/device_commands.h"
#include "link/exchange.h"
#include "main/ravaza_control.h"
#include "settings/settings.h"
#include "link/link_busy.h"
#include "ui/busy.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/trapped_connection.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// Entry i is the caption of option button i, and i is also the AUX function value sent with the
// store.
constexpr std::array<const char*, kAuxFunctionCount> kAuxCaptions = {
    "Does nothing (disabled)",
    "Toggles Limiter In and Out",
    "Toggles Input HPF In and Out",
    "Toggles AGC In and Out",
    "Toggles Output HPF In and Out",
    "Toggles Right Channel Adapt/Freeze",
    "Toggles Adapt/Freeze for Filters 2,3,4",
};

// Client area size in twips, passed to setClientTwips in the constructor.
constexpr int kClientWidth = 5535;
constexpr int kClientHeight = 3975;

// The pointer goes back to normal when the store ends, however it ends.
class HourglassWhileStoring {
public:
    // The destructor restores the pointer on every exit from the scope, including one by
    // exception.
    HourglassWhileStoring() { ui::setBusyPointer(true); }
    ~HourglassWhileStoring() { ui::setBusyPointer(false); }
    HourglassWhileStoring(const HourglassWhileStoring&) = delete;
    HourglassWhileStoring& operator=(const HourglassWhileStoring&) = delete;
};

// Text wraps inside the given box and starts at its top-left corner.
QLabel* wrappedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                     int height)
{
    QLabel* label = ui::make<QLabel>(parent, name, text, left, top, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Every push button on this window gets the same size.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    return ui::make<QPushButton>(parent, name, caption, left, top, 1335, 375);
}

} // namespace

// The index is 0-based and the caption is 1-based, so index 2 gives "Memory" followed by
// plainNumber(3).
QString memoryName(int16_t memoryIndex)
{
    return QStringLiteral("Memory") + core::plainNumber(memoryIndex + 1);
}

AuxCtl::AuxCtl() : ui::Form(kFormName)
{
    dialogframe::setClientTwips(*this, kClientWidth, kClientHeight);
    Label1 = wrappedLabel(this, "Label1",
                          QStringLiteral("Select desired function of STAND-ALONE \"AUX\" switch on front panel.  "
                                         "Click on OK to program switch."),
                          120, 120, 5295, 495);
    // Options are stacked 300 twips apart from a top of 720, so option 6 sits at 2520, above
    // Label2 at 2880.
    for (int i = 0; i < kAuxFunctionCount; ++i) {
        AuxOption.add(i, ui::make<QRadioButton>(this, QStringLiteral("AuxOption(%1)").arg(i),
                                                QLatin1String(kAuxCaptions[static_cast<std::size_t>(i)]), 360,
                                                720 + 300 * i, 4815, 255));
    }
    Label2 = wrappedLabel(this, "Label2",
                          QStringLiteral("Note:  AUX switch, if enabled, will override screen control setting."),
                          120, 2880, 5295, 435);
    Command1 = button(this, "Command1", QStringLiteral("&OK"), 1200, 3420);
    Command2 = button(this, "Command2", QStringLiteral("&Cancel"), 2880, 3420);

    UI_CONNECT_TRAPPED(&AuxOption, &ui::OptionGroup::onClick, this, AuxOption_Click);
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    // Escape acts as Cancel.
    setCancelButton(Command2);
}

void AuxCtl::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    setWindowTitle(memoryName(StandAlone.StandAloneMemoryIndex) + QStringLiteral(" Auxiliary Switch Function"));
    // Every load starts from function 0 with option 0 selected. A hidden option 5 or 6 therefore
    // can never remain the choice.
    StandAlone.AuxSwitchFunction = 0;
    AuxOption.select(0);
    const SettingsModel& S = Settings;
    const bool stereo = S.ChannelConfiguration != 0;
    // Option 5 is shown only in stereo. Option 6 is shown only in mono with at least two stages.
    AuxOption.button(5)->setVisible(stereo);
    AuxOption.button(6)->setVisible(!stereo && S.DspStageCount >= 2);
}

void AuxCtl::AuxOption_Click(int index)
{
    // The button index is stored as is, so it stays within 0..6.
    StandAlone.AuxSwitchFunction = core::toInt16(index);
}

void AuxCtl::Command1_Click()
{
    const QString memory = memoryName(StandAlone.StandAloneMemoryIndex);
    const QString number = core::plainNumber(StandAlone.StandAloneMemoryIndex + 1);
    const ui::MessageAnswer answer = ui::messageBox(
        memory + QStringLiteral(" Storage"),
        QStringLiteral("Storing settings in Stand-Alone memory could require 30 seconds to complete.  Any previous "
                       "settings stored in Memory") +
            number + QStringLiteral(" will be lost.  Are you sure that you wish to store new settings in Memory") +
            number + QStringLiteral("?") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("Suggestion: Also store settings in Setup file, since Stand-Alone memories cannot be "
                           "remotely retrieved."),
        ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 1);
    // Only Yes stores; No just closes the window.
    if (answer == ui::MessageAnswer::Yes) {
        // The hourglass is built before LinkBusy, so it is released after it. Hiding OK keeps a
        // second press away while the store command waits for the unit.
        const HourglassWhileStoring hourglass;
        Command1->hide();
        const LinkBusy linkBusy;
        int16_t command = CmdStoreStandAloneMemory;
        int32_t value =
            devicecommand::standAloneMemoryValue(StandAlone.StandAloneMemoryIndex, StandAlone.AuxSwitchFunction);
        // The stand-alone memory timeout is used for this command rather than the short one used
        // for other commands.
        int16_t timeout = kStandAloneMemoryTimeout;
        TransmitVELQCommand(command, value, timeout);
    }
    // Both the hourglass and the busy link have been released by this point.
    ui::Windows::unload(kFormName);
}

void AuxCtl::Command2_Click()
{
    ui::Windows::unload(kFormName);
}

void RavazaControl::MemorySelect_Click(int16_t index)
{
    StandAlone.StandAloneMemoryIndex = index;
    // Every use starts from a fresh window.
    ui::Windows::unload(AuxCtl::kFormName);
    ui::Windows::get<AuxCtl>().showModal();
}

void connectStandAloneMenu(RavazaControl& main)
{
    // Each menu item passes its own index i, 0..9, to the handler.
    for (int16_t i = 0; i <= 9; ++i)
        UI_CONNECT_TRAPPED(main.MemorySelect(i), &QAction::triggered, &main, MemorySelect_Click, i);
}
