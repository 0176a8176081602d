// The table of filter and equalizer types against the codes the setup files
// store, the names the combos list, the windows the main window opens and the
// on-board codes the unit is sent; and against what the stage computation and
// the PC design actually do with each type.
#include "stage_fixture.h"

#include "filters/window_identity.h"
#include "panel_state.h"
#include "settings/type_table.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

// One expected row per filter type: the code the setup files store, the name the combo lists, the
// form name of the window that edits it, the code the unit is sent, and whether the PC designs its
// response. FilterTypes compares every field with filterTypeRow and with the code-based lookups.
struct FilterRow {
    FilterType type;
    int16_t storedCode;
    const char* name;
    const char* window;
    int16_t onBoardCode;
    bool pcDesigned;
};

// Rows run in stored-code order 0 to 16, so a row's storedCode is also its index into
// filterTypeNameList. Every row with on-board code 0 is either one of the two adaptive types or
// marked PC-designed.
const FilterRow kExpectedFilterTypes[] = {
    {FilterType::TwoChannelAdaptive, 0, "2CH Adaptive", "Ctl2CH", 0, false},
    {FilterType::OneChannelAdaptive, 1, "1CH Adaptive", "Ctl1CH", 0, false},
    {FilterType::Lowpass, 2, "Lowpass", "CtlLPF", 1, false},
    {FilterType::Highpass, 3, "Highpass", "CtlHPF", 2, false},
    {FilterType::Bandpass, 4, "Bandpass", "CtlBPF", 5, false},
    {FilterType::Bandstop, 5, "Bandstop", "CtlBSF", 6, false},
    {FilterType::Comb, 6, "Comb", "CtlComb", 7, false},
    {FilterType::Notch, 7, "Notch", "CtlNotch", 3, false},
    {FilterType::MultipleNotch, 8, "Multiple Notch", "CtlMNotch", 0, true},
    {FilterType::Slot, 9, "Slot", "CtlSlot", 4, false},
    {FilterType::MultipleSlot, 10, "Multiple Slot", "CtlMSlot", 0, true},
    {FilterType::SpectralInverse, 11, "Spectral Inverse", "CtlSIF", 0, true},
    {FilterType::HiResGraphic, 12, "Hi-Res Graphic", "CtlHiRes", 0, true},
    {FilterType::TwentyBandGraphic, 13, "20-Band Graphic", "Ctl20Ban", 8, false},
    {FilterType::TriParametric, 14, "Tri-Parametric", "CtlParEq", 9, false},
    {FilterType::InverseComb, 15, "Inverse Comb", "CtlSpcht", 10, false},
    {FilterType::CompressorExpander, 16, "Compressor/Expander", "CtlLCE", 11, false},
};

// Same layout as FilterRow, for the equalizer types.
struct EqualizerRow {
    EqualizerType type;
    int16_t storedCode;
    const char* name;
    const char* window;
    int16_t onBoardCode;
    bool pcDesigned;
};

// Four rows with stored codes 0 to 3. SpectralGraphic is the only PC-designed equalizer type and
// the only one with on-board code 0.
const EqualizerRow kExpectedEqualizerTypes[] = {
    {EqualizerType::TwentyBandGraphic, 0, "20-Band Graphic", "CtlEq", 8, false},
    {EqualizerType::SpectralGraphic, 1, "Spectral Graphic", "CtlEDGE", 0, true},
    {EqualizerType::DualParametric, 2, "Dual Parametric", "CtPar2Eq", 9, false},
    {EqualizerType::CompressorExpander, 3, "Compressor/Expander", "CtlLCE_EQ", 11, false},
};

TEST(TypeTable, FilterTypes)
{
    // ASSERT rather than EXPECT, so the loop never runs against a table of a different length. A
    // type added to kFilterTypes without a row here fails at this point.
    ASSERT_EQ(std::size(kExpectedFilterTypes), kFilterTypes.size());
    const QStringList names = filterTypeNameList();
    ASSERT_EQ(names.size(), kFilterTypeCount);
    for (const FilterRow& e : kExpectedFilterTypes) {
        // Every failure in this iteration carries the type's name.
        SCOPED_TRACE(e.name);
        // The code-to-type mapping is checked in both directions, so a type and its code always
        // round-trip.
        EXPECT_EQ(typeCode(e.type), e.storedCode);
        EXPECT_EQ(filterTypeOf(e.storedCode), e.type);
        const FilterTypeRow& row = filterTypeRow(e.type);
        EXPECT_EQ(row.type, e.type);
        EXPECT_STREQ(row.name, e.name);
        // The combo's index is the stored code. For example, index 13 must read "20-Band Graphic".
        EXPECT_EQ(names.at(e.storedCode), QString::fromLatin1(e.name));
        EXPECT_STREQ(row.windowName, e.window);
        // filterWindowName takes the stored code, not the type, and must agree with the row's
        // windowName.
        EXPECT_STREQ(filterWindowName(e.storedCode), e.window);
        EXPECT_EQ(row.onBoardCode, e.onBoardCode);
        EXPECT_EQ(row.pcDesigned, e.pcDesigned);
    }
}

// Mirrors FilterTypes for the four equalizer types.
TEST(TypeTable, EqualizerTypes)
{
    ASSERT_EQ(std::size(kExpectedEqualizerTypes), kEqualizerTypes.size());
    const QStringList names = equalizerTypeNameList();
    ASSERT_EQ(names.size(), kEqualizerTypeCount);
    for (const EqualizerRow& e : kExpectedEqualizerTypes) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(typeCode(e.type), e.storedCode);
        EXPECT_EQ(equalizerTypeOf(e.storedCode), e.type);
        const EqualizerTypeRow& row = equalizerTypeRow(e.type);
        EXPECT_EQ(row.type, e.type);
        EXPECT_STREQ(row.name, e.name);
        EXPECT_EQ(names.at(e.storedCode), QString::fromLatin1(e.name));
        EXPECT_STREQ(row.windowName, e.window);
        EXPECT_STREQ(equalizerWindowName(e.storedCode), e.window);
        EXPECT_EQ(row.onBoardCode, e.onBoardCode);
        EXPECT_EQ(row.pcDesigned, e.pcDesigned);
    }
}

TEST(TypeTable, CodesWithoutATypeFallBackToTheWindowsUsedToday)
{
    // A filter code outside the list opens the 2CH Adaptive window, an
    // equalizer code outside it the compressor/expander window.
    for (int16_t code : {int16_t{-32768}, int16_t{-1}, int16_t{17}, int16_t{31}, int16_t{32767}}) {
        SCOPED_TRACE(code);
        // An unknown code maps to no type, yet a window name is still returned, so opening never
        // fails.
        EXPECT_FALSE(filterTypeOf(code).has_value());
        EXPECT_STREQ(filterWindowName(code), "Ctl2CH");
    }
    // 4 is just past the last equalizer code (3). 7 lies further out.
    for (int16_t code : {int16_t{-32768}, int16_t{-1}, int16_t{4}, int16_t{7}, int16_t{32767}}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(equalizerTypeOf(code).has_value());
        EXPECT_STREQ(equalizerWindowName(code), "CtlLCE_EQ");
    }
}

// The windows the panel registers: each type of either table is edited by
// exactly one, the window the table names, and none edits a type the tables
// do not list.
TEST(TypeTable, EveryTypeHasExactlyOneRegisteredWindowIdentity)
{
    resetPanelState();
    // Collects every identity serving this kind with this code, not just the first match. A
    // duplicate registration therefore shows up as a size of 2.
    const auto specsOf = [](ServedKind serves, int16_t code) {
        std::vector<const WindowIdentity*> found;
        for (const WindowIdentity& identity : windowIdentities()) {
            if (identity.serves == serves && identity.typeCode == code)
                found.push_back(&identity);
        }
        return found;
    };
    for (const FilterTypeRow& row : kFilterTypes) {
        SCOPED_TRACE(row.name);
        const std::vector<const WindowIdentity*> found = specsOf(ServedKind::Stage, typeCode(row.type));
        // ASSERT, since found[0] is read next and would be out of range if nothing matched.
        ASSERT_EQ(found.size(), 1U);
        EXPECT_STREQ(found[0]->formName, row.windowName);
        // Besides the identity naming the window, ui::Windows must also have that name registered.
        EXPECT_TRUE(ui::Windows::isRegistered(row.windowName));
    }
    for (const EqualizerTypeRow& row : kEqualizerTypes) {
        SCOPED_TRACE(row.name);
        const std::vector<const WindowIdentity*> found = specsOf(ServedKind::Equalizer, typeCode(row.type));
        ASSERT_EQ(found.size(), 1U);
        EXPECT_STREQ(found[0]->formName, row.windowName);
        EXPECT_TRUE(ui::Windows::isRegistered(row.windowName));
    }
    // Each listed type matched exactly once, so an equal total (17 + 4 = 21 with the tables above)
    // leaves no identity for an unlisted type.
    EXPECT_EQ(windowIdentities().size(), std::size(kFilterTypes) + std::size(kEqualizerTypes));
    // An identity's frame row is its window's; only the adaptive and the spectral
    // inverse windows keep theirs beside their classes.
    for (const WindowIdentity& identity : windowIdentities()) {
        SCOPED_TRACE(identity.formName);
        // The three stage types whose identities must have no row: the two adaptive types and the
        // spectral inverse. Every other identity must have one.
        const bool ownRow = identity.serves == ServedKind::Stage &&
                            (identity.typeCode == typeCode(FilterType::TwoChannelAdaptive) ||
                             identity.typeCode == typeCode(FilterType::OneChannelAdaptive) ||
                             identity.typeCode == typeCode(FilterType::SpectralInverse));
        // ASSERT, because the next lines dereference row whenever it is non-null.
        ASSERT_EQ(identity.row == nullptr, ownRow);
        if (identity.row != nullptr) {
            // A row must point back to the same form name and the same kind.
            EXPECT_STREQ(identity.row->formName, identity.formName);
            EXPECT_EQ(identity.row->serves, identity.serves);
        }
    }
}

TEST(TypeTable, OnlyTheTwoAdaptiveTypesAreAdaptive)
{
    for (const FilterRow& e : kExpectedFilterTypes) {
        const bool adaptive = e.type == FilterType::TwoChannelAdaptive || e.type == FilterType::OneChannelAdaptive;
        EXPECT_EQ(isAdaptive(e.type), adaptive) << e.name;
        // The code form agrees with the type form for every stored code.
        EXPECT_EQ(isAdaptiveCode(e.storedCode), adaptive) << e.name;
    }
    // Codes just outside the range 0 to 16 are never adaptive.
    EXPECT_FALSE(isAdaptiveCode(-1));
    EXPECT_FALSE(isAdaptiveCode(17));
}

// The stage computation sends each type's on-board code, and the PC designs
// a response for exactly the types the table marks.
TEST_F(StageTest, EachFilterTypeIsBuiltAsTheTableSays)
{
    for (const FilterRow& e : kExpectedFilterTypes) {
        SCOPED_TRACE(e.name);
        // 99 is a value no row expects. A computation that left slot 2 unwritten would fail here,
        // rather than pass on the previous type's leftover code.
        Device.DevSlotType(2) = 99;
        ComputeStageParameters(2, 2, e.storedCode, 0);
        EXPECT_EQ(Device.DevSlotType(2), e.onBoardCode);

        // FillResponseTarget reads the type from Settings.StageFilterType, not from an argument,
        // so the type is stored first. The result must be true exactly for the rows marked
        // pcDesigned.
        Settings.StageFilterType(2) = e.storedCode;
        EXPECT_EQ(FillResponseTarget(2), e.pcDesigned);
    }
}

} // namespace
