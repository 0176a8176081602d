// What the unit reports about itself: its levels and status flags, taken from
// the status head that opens the "!MG", "!CV", "!SY" and "!SB" replies (and the
// equalizer levels of "!EG"), and its firmware and boot ROM versions. All of it
// lives for the whole run and keeps its last values until the next reading.
#ifndef PANEL_LINK_UNIT_STATUS_H
#define PANEL_LINK_UNIT_STATUS_H

#include "core/process_state.h"
#include "core/tables.h"

#include <QString>

#include <cstdint>
#include <span>

struct UnitStatusState {
    // Linear levels of the main window's six meters, 0..32767 (full scale 20675).
    core::Table<int16_t, 1, 6> MeterLevels;
    int32_t UnitStatusWord = 0;  // the 16-bit word; only bit 9 (0x200) is used
    int16_t UnitFlag200 = 0;     // bit 0x200 of the status word as last decoded: -1 or 0
    int16_t UnitFlag200Prev = 0; // UnitFlag200 as it stood after the previous decoding
    // Bit 14: blue analyzer trace overloaded, bit 15: yellow; divided by 0x4000
    // it gives 0 none, 1 blue, 2 yellow, 3 both.
    int32_t OverloadStatus = 0;
    // One level word per coefficient slot: 1..4 from the status head, 9 and 10
    // from "!EG"; 5..8 are never written.
    core::Table<int32_t, 1, 10> LevelArray;
    // One overload nibble per coefficient slot (substages 1..4 as bits 8, 4, 2, 1).
    core::Table<int16_t, 1, 10> SlotOverloadBits;

    // "d.dd", or "Unknown" until a version reply has been read on the current
    // connection attempt.
    QString FirmwareVersion = QStringLiteral("Unknown");
    QString BootRomVersion = QStringLiteral("Unknown");
};

inline UnitStatusState Unit;
inline const core::ResetRegistration UnitReset{"Unit", [] { Unit = UnitStatusState{}; }};

// Decodes the status head (at least the first 45 bytes of a reply whose tag the
// caller has accepted) into Unit. When the unit's status flag has changed on a
// connection that completed its start-up (Link.LinkInitialised) at bandwidth
// index 4, the DSP setup is applied again, through the main window (which
// applies it with flag 0), before the overload, slot level and overload fields are taken.
void DecodeStatusHead(std::span<const uint8_t> reply);

// The connect-time status read: command 232, up to five tries, waits of
// timeout x 100 + 100 hundredths of silence. Takes the status word and the
// overload word of a "!MG" reply; after five failed tries the link is closed,
// the operator told and the status code set to "2". timeout is not changed.
void GrabInitialVELQStatus(int16_t& timeout);

// Asks the unit for its firmware and boot ROM versions (command 130) and warns
// when it does not answer or its firmware is older than 3.31. A failed query
// leaves the link up and the versions "Unknown".
void GetVELQVersion();


#endif
