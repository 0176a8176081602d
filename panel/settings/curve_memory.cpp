#include "settings/curve_memory.h"

#include "core/errors.h"
#include "core/safe_file.h"
#include "settings/clamp.h"
#include "ui/dialog_frame.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/synthesis.h"
#include "ui/error_trap.h"
#include "ui/message_box.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

enum class Kind : int16_t { SpectralGraphic = 0, GraphicEqualizer = 1, SpectralInverse = 2, HiRes = 3, GraphicFilter = 4 };

Kind kindOf(int16_t value)
{
    return value >= 1 && value <= 4 ? static_cast<Kind>(value) : Kind::SpectralGraphic;
}

constexpr int kSpectralGraphicPoints = 115;
constexpr int kCurvePoints = 460;
constexpr int kBands = 20;
constexpr int16_t kSifUpperLimitReset = 459;

// One value of a memory, bound to its setting.
struct CurveValue {
    int16_t* integer = nullptr;
    float* single = nullptr;
};

// The values of a kind for the current stage or equalizer, in file order.
std::vector<CurveValue> curveValues(Kind kind)
{
    SettingsModel& S = Settings;
    const int stage = Panel.CurrentStage;
    const int equalizer = Panel.CurrentEqualizer;
    std::vector<CurveValue> values;
    switch (kind) {
    case Kind::SpectralGraphic:
        for (int p = 0; p < kSpectralGraphicPoints; ++p)
            values.push_back({nullptr, &S.SpectralGraphicCurve(equalizer, p)});
        break;
    case Kind::GraphicEqualizer:
        for (int b = 0; b < kBands; ++b)
            values.push_back({&S.GraphicGains(equalizer + 8, b), nullptr});
        break;
    case Kind::SpectralInverse:
        for (int16_t* v : {&S.SifMode(stage), &S.SifRange(stage), &S.SifOutputShape(stage), &S.SifLowerLimit(stage),
                           &S.SifUpperLimit(stage), &S.SifGain(stage)})
            values.push_back({v, nullptr});
        for (int p = 0; p < kCurvePoints; ++p)
            values.push_back({nullptr, &S.SifShape(stage, p)});
        break;
    case Kind::HiRes:
        for (int p = 0; p < kCurvePoints; ++p)
            values.push_back({nullptr, &S.HiResCurve(stage, p)});
        break;
    case Kind::GraphicFilter:
        for (int b = 0; b < kBands; ++b)
            values.push_back({&S.TwentyBandGain(stage, b), nullptr});
        break;
    }
    return values;
}

void reportWriteFailure(const QString& fileName)
{
    ui::messageBox(QStringLiteral("File Error"),
                   QStringLiteral("Cannot open file ") + fileName + QStringLiteral(" for output."),
                   ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

// Puts the scratch copy in place of "Previous", never leaving "Previous"
// half written.
bool copyScratchToPrevious(const QString& previous)
{
    QFile scratch(QString::fromLatin1(kCurveScratchFileName));
    if (scratch.open(QIODevice::ReadOnly)) {
        const QByteArray contents = scratch.readAll();
        if (scratch.error() == QFileDevice::NoError && core::replaceFileContents(previous, contents))
            return true;
    }
    reportWriteFailure(previous);
    return false;
}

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

constexpr std::array<const char*, 6> kBandwidthMessages = {
    "3.2kHz BW Memories:", "5.4kHz BW Memories:", "6.5kHz BW Memories:",
    "8kHz BW Memories:",   "11kHz BW Memories:",  "15kHz BW Memories:",
};

const char* const kRecallNote =
    "The recallable memories are the memories that have been previously stored using the 'Store' button. They  are "
    "available to all filter stages and are configuration (.zrd) file independent.";
const char* const kStoreNote =
    "A stored memory is available to all filter stages and is configuration (.zrd) file independent.";

bool storing()
{
    return CurveMemoryMode == kCurveMemoryStore;
}

} // namespace

QString CurveMemoryFileName(int16_t kind, int16_t bandwidthIndex, int16_t number)
{
    return QStringLiteral("QZ") + QString::number(kind) + QString::number(bandwidthIndex) + QString::number(number) +
           QStringLiteral(".DAT");
}

bool SaveCurveFile(const QString& fileName)
{
    QByteArray contents;
    bool complete = true;
    try {
        for (const CurveValue& value : curveValues(kindOf(CurveMemoryKind)))
            contents += value.integer != nullptr ? setupfile::integerItem(*value.integer)
                                                 : setupfile::singleItem(*value.single);
    } catch (const core::OverflowError&) {
        // A value with no written form (not a finite number).
        complete = false;
    }
    if (complete && core::replaceFileContents(fileName, contents))
        return true;
    reportWriteFailure(fileName);
    return false;
}

void LoadCurveFile(const QString& fileName)
{
    const Kind kind = kindOf(CurveMemoryKind);
    const std::vector<CurveValue> values = curveValues(kind);
    for (const CurveValue& value : values) {
        if (value.integer != nullptr)
            *value.integer = 0;
        else
            *value.single = 0;
    }
    if (kind == Kind::SpectralInverse)
        Settings.SifUpperLimit(Panel.CurrentStage) = kSifUpperLimitReset;

    {
        // A memory never stored is an empty file from now on.
        QFile create(fileName);
        if (create.open(QIODevice::Append))
            create.close();
    }
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        setupfile::ItemReader reader(file);
        for (const CurveValue& value : values) {
            if (reader.atEnd())
                break;
            if (value.integer != nullptr) {
                const std::optional<int16_t> read = reader.readInteger();
                if (!read)
                    break;
                *value.integer = *read;
            } else {
                const std::optional<float> read = reader.readSingle();
                if (!read)
                    break;
                *value.single = *read;
            }
        }
    }

    if (kind == Kind::GraphicEqualizer && Settings.ChannelConfiguration == 1) {
        const int from = Panel.CurrentEqualizer + 8;
        for (int slot = 9; slot <= 10; ++slot) {
            for (int b = 0; b < kBands; ++b)
                Settings.GraphicGains(slot, b) = Settings.GraphicGains(from, b);
        }
    }
    if (kind == Kind::GraphicFilter) {
        MarkAllStagesChanged();
        Panel.SettingsSendCountdown = 5;
    }
}

int16_t ChooseCurveMemory(int16_t kind, int16_t mode)
{
    ui::Windows::unload(MemSelect::kFormName);
    CurveMemoryKind = kind;
    CurveMemoryMode = mode;
    ui::Windows::get<MemSelect>().showModal();
    // A chooser the operator left without a choice is gone too.
    ui::Windows::unload(MemSelect::kFormName);
    return CurveMemoryResult;
}

// ---------------------------------------------------------------------------

MemSelect::MemSelect() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Select Memory"));
    dialogframe::setClientTwips(*this, 5400, 3420);
    Label1 = dialogframe::label(this, "Label1", QString(), 120, 120, 5160, 255);
    BWMessage = dialogframe::label(this, "BWMessage", QString(), 120, 480, 5160, 255);
    for (int16_t n = 0; n < 10; ++n) {
        const int left = 120 + (n % 5) * 1035;
        const int top = n < 5 ? 840 : 1320;
        const QByteArray name = "Command1(" + QByteArray::number(n) + ")";
        Command1[n] = dialogframe::button(this, name.constData(), QString::number(n + 1), left, top, 915, 375);
    }
    Command1[kPreviousCurveMemory] =
        dialogframe::button(this, "Command1(10)", QStringLiteral("Previous"), 120, 1800, 1950, 375);
    Command2 = dialogframe::button(this, "Command2", QStringLiteral("Cancel"), 3330, 1800, 1950, 375);
    Label2 = dialogframe::label(this, "Label2", QString(), 120, 2280, 5160, 1020);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int16_t n = 0; n <= kPreviousCurveMemory; ++n) {
        connect(Command1[n], &QPushButton::clicked, this, [this, n] {
            ui::runTrapped(QStringLiteral("Command1_Click"), [this, n] { Command1_Click(n); });
        });
    }
    connect(Command2, &QPushButton::clicked, this,
            [this] { ui::runTrapped(QStringLiteral("Command2_Click"), [this] { Command2_Click(); }); });
}

void MemSelect::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    CurveMemoryResult = 0;
    const int bandwidth = Settings.BandwidthIndex >= 0 && Settings.BandwidthIndex <= 5 ? Settings.BandwidthIndex : 0;
    BWMessage->setText(QLatin1String(kBandwidthMessages[static_cast<std::size_t>(bandwidth)]));
    Label2->setText(QLatin1String(storing() ? kStoreNote : kRecallNote));
    const CaptionPair& caption = kCaptions[static_cast<std::size_t>(kindOf(CurveMemoryKind))];
    setWindowTitle(QLatin1String(storing() ? caption.store : caption.recall));
    Command1[kPreviousCurveMemory]->setVisible(!storing());
    Label1->setText(kindOf(CurveMemoryKind) == Kind::SpectralInverse
                        ? QStringLiteral("Click on desired memory.")
                        : QStringLiteral("Click on desired memory or press cancel to exit."));
}

void MemSelect::Command1_Click(int16_t index)
{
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
        ClampSettings();
        if (kept)
            copyScratchToPrevious(CurveMemoryFileName(CurveMemoryKind, Settings.BandwidthIndex, kPreviousCurveMemory));
    }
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
