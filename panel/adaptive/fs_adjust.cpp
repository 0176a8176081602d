/*
 * Works out and shows the choices of the maximum filter size dialog, where option k stands for k +
 * 1 blocks of TapBlockSize taps. maxSizeOffer uses only its arguments: it offers every option up
 * to the stage's present block count, and increases only as far as the free blocks of the budget
 * allow. Form_Load gives it the device's oversize per entry, shows the offered buttons and selects
 * the kept one. OK writes the chosen size into the stage's one-channel or two-channel filter size.
 * It then reapplies the whole DSP setup when the block count changes, or requests a send when only
 * the size changed.
 */
#include "adaptive/fs_adjust.h"

#include "core/numbers.h"
#include "link/update_driver.h"
#include "main/apply_dsp_setup.h"
#include "settings/channel_labels.h"
#include "settings/dsp_setup.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/stage_parameters.h"
#include "settings/synthesis.h"
#include "settings/type_table.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Matches the eight radio buttons and the eight entries of each MaxSizeOffer array.
constexpr int kChoices = 8;

QString choiceCaption(const char* head, int16_t size)
{
    return QLatin1String(head) + core::plainNumber(size) + QStringLiteral(" taps");
}

} // namespace

MaxSizeOffer maxSizeOffer(int16_t configuration, int16_t stage, const std::array<int16_t, 4>& oversize,
                          int16_t blockSize)
{
    MaxSizeOffer offer;
    for (int k = 0; k < kChoices; ++k)
        offer.sizes[static_cast<size_t>(k)] = core::toInt16((k + 1) * blockSize);
    // Entries are numbered 1..4 and stored at index entry - 1.
    const auto blocks = [&oversize](int entry) { return oversize[static_cast<size_t>(entry - 1)]; };

    int used = 0;
    int free = 0;
    int c = 0;
    int lastOffered = 0;
    if (configuration == kMono) {
        // Each stage up to and including this one takes its oversize blocks plus its first block.
        // With oversize {1,0,2,0} and stage 3: used = 2 + 1 + 3 = 6, and c = 2.
        for (int s = 1; s <= stage; ++s)
            used += blocks(s) + 1;
        free = kMonoBlockBudget - used;
        c = blocks(stage);
        lastOffered = 7;
    } else {
        // Each channel's two stages take entries 1 and 3; the right channel's
        // stages (3, 4) count from its own first stage.
        const int first = stage <= 2 ? 0 : 2;
        // Stereo example: stage 4 has first = 2, so used = blocks(1) + 1 + blocks(3) + 1 and c =
        // blocks(3). Stage 3 reads entry 1 exactly as stage 1 does.
        for (int k = 1; k <= stage - first; ++k)
            used += blocks(2 * k - 1) + 1;
        free = kStereoBlockBudget - used;
        c = blocks(2 * (stage - first) - 1);
        lastOffered = 3;
    }
    // A block count no DSP setup leaves stays within the options.
    c = std::clamp(c, 0, kChoices - 1);

    // Options 0..c are always shown: the reductions below the present count and the "Keep" option
    // at it.
    for (int k = 0; k <= c; ++k) {
        const auto i = static_cast<size_t>(k);
        offer.shown[i] = true;
        offer.captions[i] = choiceCaption(k < c ? "Reduce Maximum Size to" : "Keep Maximum Size at", offer.sizes[i]);
    }
    offer.kept = static_cast<int16_t>(c);
    // Increases stop at the first option whose extra blocks exceed the free ones. For example,
    // with c = 1 and free = 2, options 2 and 3 show and option 4 does not. A zero or negative free
    // offers no increase, and stereo never goes past option 3 (4 blocks).
    for (int k = c + 1; k <= lastOffered; ++k) {
        if (k - c > free)
            break;
        const auto i = static_cast<size_t>(k);
        offer.shown[i] = true;
        offer.captions[i] = choiceCaption("Increase Maximum Size to", offer.sizes[i]);
    }
    return offer;
}

FSAdjust::FSAdjust() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Adjust Maximum Filter Size"));
    dialogframe::setClientTwips(*this, 4920, 4560);

    for (int k = 0; k < kChoices; ++k) {
        auto* option = ui::make<QRadioButton>(this, QStringLiteral("AdjustChoice%1").arg(k), QStringLiteral("Option1"),
                                              360, 240 + 330 * k, 4200, 255);
        // All options start hidden; Form_Load shows only the ones offered.
        option->setVisible(false);
        AdjustChoice.add(k, option);
    }
    Label1 = ui::make<QLabel>(this, "Label1",
                              QStringLiteral("Note: Increasing maximum size may cause subsequent stages to be reduced "
                                             "in size or dropped to accommodate extra taps."),
                              240, 2960, 4440, 855);
    Label1->setWordWrap(true);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 840, 3960, 1335, 375);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Cancel"), 2745, 3960, 1335, 375);
    setDefaultButton(Command1);
    setCancelButton(Command2);

    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
}

void FSAdjust::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    // The stage is captured at load, so OK writes to this stage even if CurrentStage changes while
    // the dialog is open.
    stage_ = Panel.CurrentStage;
    const std::array<int16_t, 4> oversize = {Device.StageOversize(1), Device.StageOversize(2),
                                             Device.StageOversize(3), Device.StageOversize(4)};
    const MaxSizeOffer offer =
        maxSizeOffer(Settings.ChannelConfiguration, stage_, oversize, DspSetup.TapBlockSize);
    MaxSizeChoices = offer.sizes;
    KeptChoice = offer.kept;
    for (int k = 0; k < kChoices; ++k) {
        const auto i = static_cast<size_t>(k);
        if (!offer.shown[i])
            continue;
        AdjustChoice.button(k)->setText(offer.captions[i]);
        AdjustChoice.button(k)->setVisible(true);
    }
    // Starting on the kept option means OK without a change takes the no-reapply branch.
    AdjustChoice.select(KeptChoice);
}

void FSAdjust::Command1_Click()
{
    // A negative selection writes nothing, and the dialog still unloads.
    const int chosen = AdjustChoice.selected();
    if (chosen >= 0) {
        SettingsModel& S = Settings;
        const int16_t size = MaxSizeChoices[static_cast<size_t>(chosen)];
        // Any filter type other than the one-channel adaptive one writes the two-channel size.
        const bool oneChannel = S.StageFilterType(stage_) == typeCode(FilterType::OneChannelAdaptive);
        // A reference, so the assignment below writes straight into the setting.
        int16_t& stored = oneChannel ? S.OneChFilterSize(stage_) : S.TwoChFilterSize(stage_);
        const bool sizeChanged = stored != size;
        stored = size;
        if (chosen != KeptChoice) {
            // The DSP setup refits every stage and sends everything; the
            // window that opened this dialog works on the stage and display
            // state it had before.
            const CurrentScope kept(CurrentScope::Stage, Panel.CurrentStage);
            // The display mode is 0 only while the setup is applied and is restored right after.
            const int16_t mode = Panel.DisplayMode;
            Panel.DisplayMode = 0;
            ApplyDSPSetup(1);
            Panel.DisplayMode = mode;
        } else if (sizeChanged) {
            // Keeping the maximum still sets the size to it; the unit learns a
            // new size only as after a move of the size slider.
            S.StageClearRequest(stage_) = -1;
            MarkAllStagesChanged();
            requestSettingsSend(SendDelay::AfterFilterSizeChange);
            // Set together with the clear request and the changed marks, as the size slider does.
            UpdateRun.CoefDisplayResetPending = -1;
        }
    }
    // Unloads in every path, including when nothing was selected.
    ui::Windows::unload(kFormName);
}

void FSAdjust::Command2_Click()
{
    ui::Windows::unload(kFormName);
}
