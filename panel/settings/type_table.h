// The filter and equalizer types, one row per type code: the name the type
// combos and the choosers list (in code order, so a list index is a type
// code), the control window that edits a stage or equalizer of the type, the
// on-board filter type the unit synthesizes for it, and whether the PC
// designs its taps instead and downloads them.
//
// The settings and the setup files keep the codes as 16-bit integers
// (StageFilterType, EqualizerType); typeCode gives the stored code of a type,
// filterTypeOf and equalizerTypeOf the type of a stored code.
#ifndef PANEL_SETTINGS_TYPE_TABLE_H
#define PANEL_SETTINGS_TYPE_TABLE_H

#include "settings/slot_codes.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

enum class FilterType : int16_t {
    TwoChannelAdaptive = 0,
    OneChannelAdaptive = 1,
    Lowpass = 2,
    Highpass = 3,
    Bandpass = 4,
    Bandstop = 5,
    Comb = 6,
    Notch = 7,
    MultipleNotch = 8,
    Slot = 9,
    MultipleSlot = 10,
    SpectralInverse = 11,
    HiResGraphic = 12,
    TwentyBandGraphic = 13,
    TriParametric = 14,
    InverseComb = 15,
    CompressorExpander = 16,
};

enum class EqualizerType : int16_t {
    TwentyBandGraphic = 0,
    SpectralGraphic = 1,
    DualParametric = 2,
    CompressorExpander = 3,
};

inline constexpr int kFilterTypeCount = 17;    // codes 0..16
inline constexpr int kEqualizerTypeCount = 4;  // codes 0..3

constexpr int16_t typeCode(FilterType type)
{
    return static_cast<int16_t>(type);
}

constexpr int16_t typeCode(EqualizerType type)
{
    return static_cast<int16_t>(type);
}

// The type of a stored code; nothing for a code no type has.
constexpr std::optional<FilterType> filterTypeOf(int16_t code)
{
    if (code < 0 || code >= kFilterTypeCount)
        return std::nullopt;
    return static_cast<FilterType>(code);
}

constexpr std::optional<EqualizerType> equalizerTypeOf(int16_t code)
{
    if (code < 0 || code >= kEqualizerTypeCount)
        return std::nullopt;
    return static_cast<EqualizerType>(code);
}

// The adaptive filters: their stages carry "Clear" and "Freeze" buttons.
constexpr bool isAdaptive(FilterType type)
{
    return type == FilterType::TwoChannelAdaptive || type == FilterType::OneChannelAdaptive;
}

constexpr bool isAdaptiveCode(int16_t filterType)
{
    const std::optional<FilterType> type = filterTypeOf(filterType);
    return type && isAdaptive(*type);
}

struct FilterTypeRow {
    FilterType type;
    const char* name;        // as the type combos and the chooser list it
    const char* windowName;  // the control window that edits a stage of the type
    int16_t onBoardCode;     // slottype code the unit synthesizes; slottype::kNone when it does not
    bool pcDesigned;         // the PC designs the taps and downloads them
};

struct EqualizerTypeRow {
    EqualizerType type;
    const char* name;
    const char* windowName;
    int16_t onBoardCode;
    bool pcDesigned;
};

// The adaptive types adapt on the unit: neither synthesized there nor designed
// on the PC.
inline constexpr std::array<FilterTypeRow, kFilterTypeCount> kFilterTypes{{
    {FilterType::TwoChannelAdaptive, "2CH Adaptive", "Ctl2CH", slottype::kNone, false},
    {FilterType::OneChannelAdaptive, "1CH Adaptive", "Ctl1CH", slottype::kNone, false},
    {FilterType::Lowpass, "Lowpass", "CtlLPF", slottype::kLowpass, false},
    {FilterType::Highpass, "Highpass", "CtlHPF", slottype::kHighpass, false},
    {FilterType::Bandpass, "Bandpass", "CtlBPF", slottype::kBandpass, false},
    {FilterType::Bandstop, "Bandstop", "CtlBSF", slottype::kBandstop, false},
    {FilterType::Comb, "Comb", "CtlComb", slottype::kComb, false},
    {FilterType::Notch, "Notch", "CtlNotch", slottype::kNotch, false},
    {FilterType::MultipleNotch, "Multiple Notch", "CtlMNotch", slottype::kNone, true},
    {FilterType::Slot, "Slot", "CtlSlot", slottype::kSlot, false},
    {FilterType::MultipleSlot, "Multiple Slot", "CtlMSlot", slottype::kNone, true},
    {FilterType::SpectralInverse, "Spectral Inverse", "CtlSIF", slottype::kNone, true},
    {FilterType::HiResGraphic, "Hi-Res Graphic", "CtlHiRes", slottype::kNone, true},
    {FilterType::TwentyBandGraphic, "20-Band Graphic", "Ctl20Ban", slottype::kTwentyBandGraphic, false},
    {FilterType::TriParametric, "Tri-Parametric", "CtlParEq", slottype::kTriParametric, false},
    {FilterType::InverseComb, "Inverse Comb", "CtlSpcht", slottype::kInverseComb, false},
    {FilterType::CompressorExpander, "Compressor/Expander", "CtlLCE", slottype::kCompressorExpander, false},
}};

// The spectral graphic's curve is designed on the PC; the others are
// synthesized by the unit.
inline constexpr std::array<EqualizerTypeRow, kEqualizerTypeCount> kEqualizerTypes{{
    {EqualizerType::TwentyBandGraphic, "20-Band Graphic", "CtlEq", slottype::kTwentyBandGraphic, false},
    {EqualizerType::SpectralGraphic, "Spectral Graphic", "CtlEDGE", slottype::kNone, true},
    {EqualizerType::DualParametric, "Dual Parametric", "CtPar2Eq", slottype::kTriParametric, false},
    {EqualizerType::CompressorExpander, "Compressor/Expander", "CtlLCE_EQ", slottype::kCompressorExpander, false},
}};

constexpr const FilterTypeRow& filterTypeRow(FilterType type)
{
    return kFilterTypes[static_cast<std::size_t>(type)];
}

constexpr const EqualizerTypeRow& equalizerTypeRow(EqualizerType type)
{
    return kEqualizerTypes[static_cast<std::size_t>(type)];
}

// The names in code order.
QStringList filterTypeNameList();
QStringList equalizerTypeNameList();

// Name of the window that edits a filter stage of the given type code; a code
// outside 1..16 takes the 2CH Adaptive window.
const char* filterWindowName(int16_t filterType);
// Name of the window that edits an equalizer of the given type code; a code
// outside 0..2 takes the compressor/expander window.
const char* equalizerWindowName(int16_t equalizerType);

#endif
