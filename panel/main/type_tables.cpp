/*
 * Holds the filter and equalizer names and their control window names in fixed arrays indexed by
 * type code. toList turns a name array into a QStringList in code order. The two window lookups
 * send any code outside the table to a fixed fallback window instead of indexing past the array.
 */
#include "main/type_tables.h"

#include <array>

namespace {

// The position in the array is the type code: entry 0 is kTwoChannelAdaptive and entry 1 is
// kOneChannelAdaptive.
constexpr std::array<const char*, kFilterTypeCount> kFilterNames = {
    "2CH Adaptive", "1CH Adaptive",   "Lowpass",        "Highpass",        "Bandpass",       "Bandstop",
    "Comb",         "Notch",          "Multiple Notch", "Slot",            "Multiple Slot",  "Spectral Inverse",
    "Hi-Res Graphic", "20-Band Graphic", "Tri-Parametric", "Inverse Comb", "Compressor/Expander",
};

constexpr std::array<const char*, kEqualizerTypeCount> kEqualizerNames = {
    "20-Band Graphic", "Spectral Graphic", "Dual Parametric", "Compressor/Expander",
};

constexpr std::array<const char*, kFilterTypeCount> kFilterWindows = {
    "Ctl2CH",  "Ctl1CH",  "CtlLPF",   "CtlHPF", "CtlBPF",  "CtlBSF",  "CtlComb",  "CtlNotch", "CtlMNotch",
    "CtlSlot", "CtlMSlot", "CtlSIF", "CtlHiRes", "Ctl20Ban", "CtlParEq", "CtlSpcht", "CtlLCE",
};

constexpr std::array<const char*, kEqualizerTypeCount> kEqualizerWindows = {
    "CtlEq", "CtlEDGE", "CtPar2Eq", "CtlLCE_EQ",
};

template <std::size_t N>
QStringList toList(const std::array<const char*, N>& names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

} // namespace

QStringList filterTypeNameList()
{
    return toList(kFilterNames);
}

QStringList equalizerTypeNameList()
{
    return toList(kEqualizerNames);
}

const char* filterWindowName(int16_t filterType)
{
    // Code 0 also lands here and gets the same window as index 0. A code of -1 or 17 likewise gets
    // "Ctl2CH".
    if (filterType < 1 || filterType >= kFilterTypeCount)
        return kFilterWindows[kTwoChannelAdaptive];
    return kFilterWindows[static_cast<std::size_t>(filterType)];
}

const char* equalizerWindowName(int16_t equalizerType)
{
    // The upper bound is kEqualizerTypeCount - 1, which is 3, so code 3 and every out-of-range
    // code, such as -1 or 5, all get the last window, "CtlLCE_EQ".
    if (equalizerType < 0 || equalizerType >= kEqualizerTypeCount - 1)
        return kEqualizerWindows[kEqualizerTypeCount - 1];
    return kEqualizerWindows[static_cast<std::size_t>(equalizerType)];
}
