#include "filters/multi_band_window.h"

#include "link/update_driver.h"
#include "main/main_window_controls.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/dialog_frame.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/trapped_connection.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

constexpr int kBandsPerPage = 8;
// The frequency sliders' design end; loading sets it to MaxFrequency.
constexpr int kDesignMaxFrequency = 16000;

const MultiBandDifferences kNotchDifferences{CtlMNotch::kFormName, MultiBandKind::Notch, "Notch", "Multiple Notch Destroy",
                                   9510, 3300};
const MultiBandDifferences kSlotDifferences{CtlMSlot::kFormName, MultiBandKind::Slot, "Slot", "Multiple Slot Destroy", 9480,
                                  3210};

bool isFrequencySlider(int16_t index)
{
    return index % 2 == 1;
}

int bandOf(int16_t index)
{
    return (index + 1) / 2;
}

// A horizontal slider of a band; dragging its thumb changes the value step by
// step, each step running the Scroll handler, which runs the Change handler.
ui::ScrollBar* makeBandSlider(QWidget* frame, int16_t index, int minEnd, int maxEnd, int top, int largeChange)
{
    auto* slider = new ui::ScrollBar(Qt::Horizontal, minEnd, maxEnd, frame, ui::DragReports::ChangePerStep);
    slider->setObjectName(QStringLiteral("HScroll") + QString::number(index));
    ui::placeTwips(*slider, 120, top, 1695, 255);
    slider->setSmallChange(1);
    slider->setLargeChange(largeChange);
    return slider;
}

} // namespace

MultiBandWindow::MultiBandWindow(const MultiBandDifferences& differences)
    : StageWindow(stageWindowRow(differences.formName)), differences_(differences)
{
    dialogframe::setClientTwips(*this, differences.clientWidth, differences.clientHeight);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    const QString band = QLatin1String(differences.bandName);
    for (int n = 1; n <= kMultiBandCount; ++n) {
        // Band n and band n + 8 share a place: one page shows 1..8, the other 9..16.
        const int left = 120 + 2040 * ((n - 1) % 4);
        const int top = ((n - 1) / 4) % 2 == 0 ? 120 : 1680;
        const QString number = QString::number(n);
        Frame(n) = ui::make<QGroupBox>(this, QStringLiteral("Frame") + number,
                                       band + number + QStringLiteral(" Freq/Width"), left, top, 1935, 1455);
        FrequencyLabel(n) =
            ui::make<QLabel>(Frame(n), band + number + QStringLiteral("Freq"), QString(), 120, 240, 1095, 255);
        ui::make<QLabel>(Frame(n), QStringLiteral("FreqUnit") + number, QStringLiteral("Hz"), 1320, 240, 375, 255);
        WidthLabel(n) =
            ui::make<QLabel>(Frame(n), band + number + QStringLiteral("Width"), QString(), 120, 840, 1095, 255);
        ui::make<QLabel>(Frame(n), QStringLiteral("WidthUnit") + number, QStringLiteral("Hz"), 1320, 840, 375, 255);
        HScroll(2 * n - 1) =
            makeBandSlider(Frame(n), static_cast<int16_t>(2 * n - 1), 0, kDesignMaxFrequency, 480, 50);
        HScroll(2 * n) =
            makeBandSlider(Frame(n), static_cast<int16_t>(2 * n), kMinWidthPosition, kMaxWidthPosition, 1080, 10);
    }
    SynthButton = ui::make<QPushButton>(this, "SynthButton", QStringLiteral("Build"), 8400, 120, 855, 855);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Destroy"), 8400, 1080, 855, 495);
    Command4 = ui::make<QPushButton>(this, "Command4", QStringLiteral("Control 9-16"), 8227, 1680, 1200, 375);
    // The sliders of the page not shown are hidden with their frame, so Tab
    // passes them by.
    std::vector<QWidget*> order;
    for (int16_t i = 1; i <= 2 * kMultiBandCount; ++i)
        order.push_back(HScroll(i));
    for (QWidget* button : {SynthButton, Command2, Command4})
        order.push_back(button);
    const FilterButtons buttons = finishFilterWindow({8280, 2160, 1095, 375}, {8400, 2640, 855, 495}, order);
    Command3 = buttons.inOut;
    Command1 = buttons.ok;

    for (int16_t i = 1; i <= 2 * kMultiBandCount; ++i) {
        UI_CONNECT_TRAPPED(HScroll(i), &ui::ScrollBar::onChange, this, HScroll_Change, i);
        UI_CONNECT_TRAPPED(HScroll(i), &ui::ScrollBar::onScroll, this, HScroll_Scroll, i);
    }
    UI_CONNECT_TRAPPED(SynthButton, &QPushButton::clicked, this, SynthButton_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    UI_CONNECT_TRAPPED(Command4, &QPushButton::clicked, this, Command4_Click);
}

void MultiBandWindow::loadStep()
{
    showPage(1);
    for (int n = 1; n <= kMultiBandCount; ++n)
        HScroll(2 * n - 1)->setRange(0, Settings.MaxFrequency);
    for (int n = 1; n <= kMultiBandCount; ++n)
        HScroll(2 * n)->setRange(kMinWidthPosition, kMaxWidthPosition);

    const int16_t stage = servedIndex();
    for (int n = 1; n <= kMultiBandCount; ++n) {
        HScroll(2 * n - 1)->setValue(multiBandFrequency(differences_.kind, stage, n));
        HScroll(2 * n)->setValue(widthPositionOf(multiBandWidth(differences_.kind, stage, n)));
    }
    // Every label written, whether its slider moved or not; this also stores
    // every width anew as the odd width of its slider position.
    for (int16_t i = 1; i <= 2 * kMultiBandCount; ++i)
        HScroll_Change(i);
    loadInOutButton();
}

void MultiBandWindow::HScroll_Change(int16_t index)
{
    // Editing the list sends nothing and marks nothing: Build does.
    const int16_t stage = servedIndex();
    const int n = bandOf(index);
    const auto value = static_cast<int16_t>(HScroll(index)->Value());
    if (isFrequencySlider(index)) {
        multiBandFrequency(differences_.kind, stage, n) = value;
        FrequencyLabel(n)->setText(multiBandFrequencyText(value));
    } else {
        const int16_t width = widthAtPosition(value);
        multiBandWidth(differences_.kind, stage, n) = width;
        WidthLabel(n)->setText(multiBandWidthText(width, Settings.SampleFrequency, Device.SlotLength(stage)));
    }
}

void MultiBandWindow::HScroll_Scroll(int16_t index)
{
    HScroll_Change(index);
}

void MultiBandWindow::SynthButton_Click()
{
    const int16_t stage = servedIndex();
    ui::setBusyPointer(true);
    SynthButton->setEnabled(false);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    const bool inOutWasEnabled = Command3->isEnabled();
    Command3->setEnabled(false);
    Command4->setEnabled(false);

    Synthesis.StageBuilt(stage) = -1;
    MarkAllStagesChanged();
    // Designs the stage's taps from its list and downloads them; it puts the
    // pointer back and leaves the countdown at 0. The stage's next
    // computation ends the build, so later list edits reach the unit with
    // the next Build (or a full resend), not with every unrelated edit.
    runUpdateProcessor(0);

    // A bypassed stage is put in, unless the processor is bypassed.
    if (inOutWasEnabled && Command3->text() == QLatin1String("Filter Out"))
        pressInOut();

    SynthButton->setEnabled(true);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    Command4->setEnabled(true);
    Command3->setEnabled(inOutWasEnabled);
}

void MultiBandWindow::Command2_Click()
{
    const ui::MessageAnswer answer = ui::messageBox(
        QLatin1String(differences_.destroyTitle), QStringLiteral("Are you sure that you wish to destroy the filter?"),
        ui::MessageButtons::YesNo, ui::MessageIcon::Warning, 1);
    if (answer != ui::MessageAnswer::Yes)
        return;
    const int16_t stage = servedIndex();
    // Both twins end the build: an emptied list is computed on the PC again
    // only after the next Build.
    Synthesis.StageBuilt(stage) = 0;
    for (int n = 1; n <= kMultiBandCount; ++n) {
        multiBandFrequency(differences_.kind, stage, n) = 0;
        multiBandWidth(differences_.kind, stage, n) = 0;
    }
    // The whole load again, for the stage this window serves.
    {
        const CurrentScope served(CurrentScope::Stage, stage);
        Form_Load();
    }
    if (MainWindowControls* main = mainWindowControls())
        main->pressSwitch(MainWindowControls::SignalSwitch::StageClear, stage);
}

void MultiBandWindow::Command4_Click()
{
    // Asked of the frame itself, so that it holds in a window not shown.
    showPage(Frame(1)->isHidden() ? 1 : 2);
}

void MultiBandWindow::showPage(int page)
{
    for (int n = 1; n <= kMultiBandCount; ++n)
        Frame(n)->setVisible((n <= kBandsPerPage) == (page == 1));
    Command4->setText(page == 1 ? QStringLiteral("Control 9-16") : QStringLiteral("Control 1-8"));
}

CtlMNotch::CtlMNotch() : MultiBandWindow(kNotchDifferences) {}
CtlMSlot::CtlMSlot() : MultiBandWindow(kSlotDifferences) {}
