/*
 * Runs the Select Memory dialog, which stores the present curve in one of ten memories or recalls
 * one of them or the Previous memory. ChooseCurveMemory sets the shared CurveMemoryKind and
 * CurveMemoryMode, shows a fresh dialog modally and returns CurveMemoryResult. Form_Load sets that
 * result to 0 and picks the captions from the kind, the mode and the bandwidth; Cancel, Esc, the
 * close box and a failed store set it to -1. A memory button stores or loads the curve file for
 * the present kind and bandwidth, then unloads the dialog, which ends the modal show.
 */
#include "main/mem_select.h"

#include "settings/clamp.h"
#include "settings/curve_memory.h"
#include "settings/settings.h"
#include "ui/dialog_frame.h"
#include "ui/make_control.h"
#include "ui/trapped_connection.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace {

// The two window titles of one curve kind, indexed by CurveMemoryKindIndex.
struct CaptionPair {
    const char* store;
    const char* recall;
};

constexpr std::array<CaptionPair, 5> kCaptions = {{
    {"Store Spectral Graphic Equalizer", "Recall Spectral Graphic Equalizer"},
    {"Store 20-Band Graphic Equalizer", "Recall 20-Band Graphic Equalizer"},
    {"Store Spectral Inverse Filter", "Recall Spectral Inverse Filter"},
    {"Store Hi-Res Graphic Equalizer", "Recall Hi-Res Graphic Equalizer"},
    {"Store 20-Band Graphic Filter", "Recall 20-Band Graphic Filter"},
}};

// One heading per Settings.BandwidthIndex value, 0 to 5.
constexpr std::array<const char*, 6> kBandwidthMessages = {
    "3.2kHz BW Memories:", "5.4kHz BW Memories:", "6.5kHz BW Memories:",
    "8kHz BW Memories:",   "11kHz BW Memories:",  "15kHz BW Memories:",
};

const char* const kRecallNote =
    "The recallable memories are the memories that have been previously stored using the 'Store' button. They  are "
    "available to all filter stages and are configuration (.zrd) file independent.";
const char* const kStoreNote =
    "A stored memory is available to all filter stages and is configuration (.zrd) file independent.";

// Only kCurveMemoryStore means storing; every other mode recalls.
bool storing()
{
    return CurveMemoryMode == kCurveMemoryStore;
}

} // namespace

int16_t ChooseCurveMemory(int16_t kind, int16_t mode)
{
    // Unloading first makes the dialog that is shown a new one, so Form_Load runs with the kind
    // and mode set just below.
    ui::Windows::unload(MemSelect::kFormName);
    CurveMemoryKind = kind;
    CurveMemoryMode = mode;
    ui::Windows::get<MemSelect>().showModal();
    // A chooser the operator left without a choice is gone too.
    ui::Windows::unload(MemSelect::kFormName);
    // 0 after a memory was chosen, -1 after Cancel, Esc, the close box or a store that could not
    // be written.
    return CurveMemoryResult;
}

MemSelect::MemSelect() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Select Memory"));
    dialogframe::setClientTwips(*this, 5400, 3420);
    Label1 = ui::make<QLabel>(this, "Label1", QString(), 120, 120, 5160, 255);
    BWMessage = ui::make<QLabel>(this, "BWMessage", QString(), 120, 480, 5160, 255);
    for (int16_t n = 0; n < 10; ++n) {
        // Two rows of five, 1035 twips apart: n = 7 goes in the second row (top 1320) at left 120
        // + 2 × 1035 = 2190 and is captioned "8".
        const int left = 120 + (n % 5) * 1035;
        const int top = n < 5 ? 840 : 1320;
        const QByteArray name = "Command1(" + QByteArray::number(n) + ")";
        Command1[n] = ui::make<QPushButton>(this, name.constData(), QString::number(n + 1), left, top, 915, 375);
    }
    Command1[kPreviousCurveMemory] =
        ui::make<QPushButton>(this, "Command1(10)", QStringLiteral("Previous"), 120, 1800, 1950, 375);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Cancel"), 3330, 1800, 1950, 375);
    Label2 = ui::make<QLabel>(this, "Label2", QString(), 120, 2280, 5160, 1020);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Every memory button, Previous included, passes its own slot index to Command1_Click.
    for (int16_t n = 0; n <= kPreviousCurveMemory; ++n)
        UI_CONNECT_TRAPPED(Command1[n], &QPushButton::clicked, this, Command1_Click, n);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    // Esc leaves the chooser without a choice, as Cancel does.
    setCancelButton(Command2);
}

void MemSelect::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    CurveMemoryResult = 0;
    // A BandwidthIndex outside 0..5 shows the first heading instead of reading past the table.
    const int bandwidth = Settings.BandwidthIndex >= 0 && Settings.BandwidthIndex <= 5 ? Settings.BandwidthIndex : 0;
    BWMessage->setText(QLatin1String(kBandwidthMessages[static_cast<std::size_t>(bandwidth)]));
    Label2->setText(QLatin1String(storing() ? kStoreNote : kRecallNote));
    const CaptionPair& caption = kCaptions[static_cast<std::size_t>(CurveMemoryKindIndex(CurveMemoryKind))];
    setWindowTitle(QLatin1String(storing() ? caption.store : caption.recall));
    // Previous is offered only when recalling; there is nothing to store into it.
    Command1[kPreviousCurveMemory]->setVisible(!storing());
    Label1->setText(CurveMemoryKindIndex(CurveMemoryKind) == kSpectralInverseCurveKind
                        ? QStringLiteral("Click on desired memory.")
                        : QStringLiteral("Click on desired memory or press cancel to exit."));
}

void MemSelect::Command1_Click(int16_t index)
{
    // The file name depends on the kind, the bandwidth and the slot, so each bandwidth keeps its
    // own set of memories.
    const QString memory = CurveMemoryFileName(CurveMemoryKind, Settings.BandwidthIndex, index);
    if (storing()) {
        // Nothing was stored when the memory could not be written.
        if (!SaveCurveFile(memory))
            CurveMemoryResult = -1;
    } else {
        // The present curve goes to "Previous" only when it was kept safely
        // first: a scratch file that could not be written may hold an older
        // curve.
        const bool kept = SaveCurveFile(QString::fromLatin1(kCurveScratchFileName));
        LoadCurveFile(memory);
        // The recalled values are brought back into their ranges right after loading.
        ClampSettings();
        // The scratch copy of the curve that was just replaced becomes this kind and bandwidth's
        // Previous memory, so recalling Previous restores it.
        if (kept)
            CopyCurveScratchToPrevious(CurveMemoryFileName(CurveMemoryKind, Settings.BandwidthIndex, kPreviousCurveMemory));
    }
    // Unloading ends the modal show in ChooseCurveMemory; the result stays 0 unless a store
    // failed.
    ui::Windows::unload(kFormName);
}

void MemSelect::Command2_Click()
{
    CurveMemoryResult = -1;
    ui::Windows::unload(kFormName);
}

void MemSelect::closeEvent(QCloseEvent* event)
{
    // The close box leaves the chooser without a choice, as Cancel does.
    if (!ui::Windows::shuttingDown())
        CurveMemoryResult = -1;
    ui::Form::closeEvent(event);
}
