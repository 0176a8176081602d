#include "settings/curve_memory.h"

#include "core/errors.h"
#include "core/safe_file.h"
#include "settings/clamp.h"
#include "settings/panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/synthesis.h"
#include "ui/error_trap.h"
#include "ui/message_box.h"

#include <QFile>

#include <algorithm>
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
    if (kind == Kind::HiRes || kind == Kind::SpectralGraphic) {
        // A drawn curve lies between 0 and -60 dB, and a value above 0 would
        // read as a point not yet drawn when the curve is next edited; a
        // damaged file gives the nearest end, as a setup file's curve does.
        for (const CurveValue& value : values)
            *value.single = std::clamp(*value.single, -60.0f, 0.0f);
    }
    if (kind == Kind::GraphicFilter) {
        // The recall's ClampSettings covers the equalizer gains only. A filter
        // gain outside 0..40 from a damaged file would make the band's gain
        // word overflow in the stage computation, and the window's slider
        // could not show it; the nearest end is what the file most likely meant.
        for (int b = 0; b < kBands; ++b) {
            int16_t& gain = Settings.TwentyBandGain(Panel.CurrentStage, b);
            gain = std::clamp<int16_t>(gain, 0, 40);
        }
        MarkAllStagesChanged();
        requestSettingsSend();
    }
}

bool CopyCurveScratchToPrevious(const QString& previous)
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

int16_t CurveMemoryKindIndex(int16_t kind)
{
    return static_cast<int16_t>(kindOf(kind));
}
