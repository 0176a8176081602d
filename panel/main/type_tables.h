// The filter and equalizer types by code: their names (the type combos list
// them in code order, so a list index is a type code) and the control window
// that edits a stage or equalizer of each type.
#ifndef PANEL_MAIN_TYPE_TABLES_H
#define PANEL_MAIN_TYPE_TABLES_H

#include "core/process_state.h"
#include "core/tables.h"

#include <QString>
#include <QStringList>

#include <cstdint>

inline constexpr int kFilterTypeCount = 17;    // codes 0..16
inline constexpr int kEqualizerTypeCount = 4;  // codes 0..3

// Filled when the main window loads; slots past the last code stay empty.
inline core::Table<QString, 0, 31> FilterTypeNames;
inline core::Table<QString, 0, 31> EqualizerTypeNames;
inline const core::ResetRegistration TypeNamesReset{"FilterTypeNames/EqualizerTypeNames", [] {
    FilterTypeNames = {};
    EqualizerTypeNames = {};
}};

// The names in code order.
QStringList filterTypeNameList();
QStringList equalizerTypeNameList();

// Name of the window that edits a filter stage of the given type; a code
// outside 1..16 takes the 2CH Adaptive window.
const char* filterWindowName(int16_t filterType);
// Name of the window that edits an equalizer of the given type; a code outside
// 0..2 takes the compressor/expander window.
const char* equalizerWindowName(int16_t equalizerType);

// Filter type codes with an adaptive filter (and "Clear" and "Freeze" buttons).
inline constexpr int16_t kTwoChannelAdaptive = 0;
inline constexpr int16_t kOneChannelAdaptive = 1;

#endif
