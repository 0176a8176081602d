/*
 * Builds the fixed, ordered table of setup-file items and the writer and reader that walk it.
 * buildItems drives a TableBuilder that appends one SetupItem per stored value, block after block,
 * each with a running number, its block, its use and a pointer into the global Settings;
 * setupItems builds that list once and all later calls share it. setupFileContents turns each item
 * into a text, integer or single line from the present settings, and WriteSetupFile hands those
 * bytes to core::replaceFileContents. readSetupItems pulls one value per table entry through
 * ItemReader, a chunked byte reader, stores it only when the item's use allows, and stops at the
 * first item that cannot be read. ReadSetupFile opens the file, runs that reader and then sets the
 * window caption unless the read stopped.
 */
#include "settings/setup_file.h"

#include "core/numbers.h"
#include "core/process_state.h"
#include "core/safe_file.h"
#include "core/text.h"
#include "core/program_info.h"
#include "settings/main_window.h"
#include "settings/settings.h"
#include "ui/form.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace setupfile {
namespace {

// ---------------------------------------------------------------------------
// The table of items.

struct StageTable {
    // The setting's own name, made by the macro below from the member's identifier, so the item
    // table can report which setting each item holds.
    const char* name;
    // Points at a member of the global settings model; the items built from it keep pointers into
    // that member for as long as the program runs.
    PerStage* table;
};

// Stringizes the member name and takes its address in one go, so the name and the table can never
// disagree.
#define XEB_STAGE_TABLE(setting) StageTable{#setting, &S.setting}

// The 40 per-stage tables of block 11, in file order; the per-stage block 26
// repeats them for each stage in the same order.
std::array<StageTable, 40> classicStageTables(SettingsModel& S)
{
    // Entry order is file order: the builder writes the tables in this order in block 11, and
    // again for each stage in block 26.
    return {{
        XEB_STAGE_TABLE(OneChFilterSize),     XEB_STAGE_TABLE(OneChAdaptRate),
        XEB_STAGE_TABLE(OneChPredictionSpan), XEB_STAGE_TABLE(OneChAdaptMode),
        XEB_STAGE_TABLE(OneChOutput),         XEB_STAGE_TABLE(TwoChFilterSize),
        XEB_STAGE_TABLE(TwoChAdaptRate),      XEB_STAGE_TABLE(TwoChDelay),
        XEB_STAGE_TABLE(TwoChAdaptMode),      XEB_STAGE_TABLE(TwoChOutput),
        XEB_STAGE_TABLE(TwoChDelayChannel),   XEB_STAGE_TABLE(LowpassCutoff),
        XEB_STAGE_TABLE(LowpassSlope),        XEB_STAGE_TABLE(LowpassAttenuation),
        XEB_STAGE_TABLE(HighpassCutoff),      XEB_STAGE_TABLE(HighpassSlope),
        XEB_STAGE_TABLE(HighpassAttenuation), XEB_STAGE_TABLE(BandpassUpperCutoff),
        XEB_STAGE_TABLE(BandpassLowerCutoff), XEB_STAGE_TABLE(BandpassSlope),
        XEB_STAGE_TABLE(BandpassAttenuation), XEB_STAGE_TABLE(BandstopUpperCutoff),
        XEB_STAGE_TABLE(BandstopLowerCutoff), XEB_STAGE_TABLE(BandstopSlope),
        XEB_STAGE_TABLE(BandstopAttenuation), XEB_STAGE_TABLE(CombDelay),
        XEB_STAGE_TABLE(CombLimit),           XEB_STAGE_TABLE(CombDepth),
        XEB_STAGE_TABLE(CombHarmonics),       XEB_STAGE_TABLE(NotchFrequency),
        XEB_STAGE_TABLE(NotchWidth),          XEB_STAGE_TABLE(NotchDepth),
        XEB_STAGE_TABLE(SlotFrequency),       XEB_STAGE_TABLE(SlotWidth),
        XEB_STAGE_TABLE(SlotAttenuation),     XEB_STAGE_TABLE(SifLowerLimit),
        XEB_STAGE_TABLE(SifUpperLimit),       XEB_STAGE_TABLE(SifRange),
        XEB_STAGE_TABLE(SifGain),             XEB_STAGE_TABLE(SifOutputShape),
    }};
}

// The seven per-stage tables of block 21, which close each stage of block 26.
std::array<StageTable, 7> adaptiveStageTables(SettingsModel& S)
{
    return {{
        XEB_STAGE_TABLE(SifAveragesExp),
        XEB_STAGE_TABLE(SifYellowTraceGain),
        XEB_STAGE_TABLE(StageFreeze),
        XEB_STAGE_TABLE(OneChAdaptCondition),
        XEB_STAGE_TABLE(OneChThreshold),
        XEB_STAGE_TABLE(TwoChAdaptCondition),
        XEB_STAGE_TABLE(TwoChThreshold),
    }};
}

// The multiple notch and multiple slot lists, in file order.
struct ListTable {
    const char* name;
    IntegerTable2<1, 4, 1, 16>* table;
};

std::array<ListTable, 4> listTables(SettingsModel& S)
{
// Kept local to this function and undefined right after, so it cannot be used elsewhere.
#define XEB_LIST_TABLE(setting) ListTable{#setting, &S.setting}
    // Each list table is indexed (stage, entry), stages 1..4 and entries 1..16, as the builder's
    // loops below walk it.
    return {{
        XEB_LIST_TABLE(MultiNotchFrequency),
        XEB_LIST_TABLE(MultiNotchWidth),
        XEB_LIST_TABLE(MultiSlotFrequency),
        XEB_LIST_TABLE(MultiSlotWidth),
    }};
#undef XEB_LIST_TABLE
}

#undef XEB_STAGE_TABLE

// Collects the items in the order they are added; block() sets the block number and use that every
// following item takes until the next call to block().
class TableBuilder {
public:
    void block(int number, ItemUse use)
    {
        // Only remembered here; the item number keeps counting across blocks rather than
        // restarting.
        block_ = number;
        use_ = use;
    }

    void integer(const char* name, int16_t& setting, int index1 = -1, int index2 = -1)
    {
        // next() stamps the number, block, use and name; the value pointer and indexes are filled
        // in here, and index -1 marks an index the setting does not have.
        SetupItem item = next(ItemForm::Integer, ItemPacking::Plain, name);
        item.integer = &setting;
        item.index1 = index1;
        item.index2 = index2;
        items_.push_back(item);
    }

    void single(const char* name, float& setting, int index1 = -1, int index2 = -1)
    {
        SetupItem item = next(ItemForm::Single, ItemPacking::Plain, name);
        item.single = &setting;
        item.index1 = index1;
        item.index2 = index2;
        items_.push_back(item);
    }

    void packed(ItemForm form, ItemPacking packing, const char* name)
    {
        // A packed item has no pointer of its own: its value is composed or split by packing in
        // the writer and reader.
        items_.push_back(next(form, packing, name));
    }

    // Each table for stages 1..4 before the next table.
    template <std::size_t N>
    void stageTables(const std::array<StageTable, N>& tables)
    {
        // Table-major, stage-minor: a table's stage 1..4 values come before the next table, so 40
        // tables make 160 items, OneChFilterSize(1..4) first, then OneChAdaptRate(1).
        for (const StageTable& t : tables)
            for (int stage = 1; stage <= 4; ++stage)
                integer(t.name, (*t.table)(stage), stage);
    }

    template <class Table2>
    void integers(const char* name, Table2& table, int first1, int last1, int first2, int last2)
    {
        // First index outer, second inner, both bounds inclusive; for example 1..4 by 1..12 gives
        // 48 items, (1,1) through (1,12) then (2,1).
        for (int i = first1; i <= last1; ++i)
            for (int j = first2; j <= last2; ++j)
                integer(name, table(i, j), i, j);
    }

    template <class Table2>
    void singles(const char* name, Table2& table, int first1, int last1, int first2, int last2)
    {
        for (int i = first1; i <= last1; ++i)
            for (int j = first2; j <= last2; ++j)
                single(name, table(i, j), i, j);
    }

    // Marks the item added last, so it must be called right after the item it refers to.
    void markLastStartsAnalyzer() { items_.back().startsAnalyzer = true; }

    // Moves the list out; the builder is left empty and is not used again.
    std::vector<SetupItem> take() { return std::move(items_); }

private:
    SetupItem next(ItemForm form, ItemPacking packing, const char* name) const
    {
        SetupItem item;
        // Numbers start at 1, so an item's number is its position in the list plus one.
        item.number = static_cast<int>(items_.size()) + 1;
        item.block = block_;
        item.form = form;
        item.use = use_;
        item.packing = packing;
        item.name = name;
        return item;
    }

    std::vector<SetupItem> items_;
    // 0 until the first block() call; buildItems calls block(1, ...) before adding anything.
    int block_ = 0;
    ItemUse use_ = ItemUse::Applied;
};

// Expands to two arguments, the quoted name and the setting, so XEB_NAMED(X)(stage) becomes "X",
// S.X(stage) and fills both the name and the reference of integer() or single().
#define XEB_NAMED(setting) #setting, S.setting

// Blocks 37 and 38: the tri-parametric filter of each stage.
void triParametricBlock(TableBuilder& b, SettingsModel& S)
{
    // Each stage gives four substages of four items plus two, 18 items, so the block holds 72;
    // blocks 37 and 38 hold the same 72 values.
    for (int stage = 1; stage <= 4; ++stage) {
        for (int sub = 0; sub <= 3; ++sub) {
            b.single(XEB_NAMED(TriParCenter)(stage, sub), stage, sub);
            b.single(XEB_NAMED(TriParWidth)(stage, sub), stage, sub);
            b.integer(XEB_NAMED(TriParBoost)(stage, sub), stage, sub);
            b.integer(XEB_NAMED(TriParSubstageIn)(stage, sub), stage, sub);
        }
        b.integer(XEB_NAMED(TriParInputAtten)(stage), stage);
        b.integer(XEB_NAMED(TwoChReference)(stage), stage);
    }
}

// Blocks 44 and 45: the compressor/expander filter of each stage.
void compressorStageBlock(TableBuilder& b, SettingsModel& S)
{
    // Six items per stage, 24 per block; the same sequence is emitted for both blocks 44 and 45.
    for (int stage = 1; stage <= 4; ++stage) {
        b.integer(XEB_NAMED(LceCompThreshold)(stage), stage);
        b.integer(XEB_NAMED(LceLimitThreshold)(stage), stage);
        b.single(XEB_NAMED(LceCompRatio)(stage), stage);
        b.single(XEB_NAMED(LceExpRatio)(stage), stage);
        b.integer(XEB_NAMED(LceAttack)(stage), stage);
        b.integer(XEB_NAMED(LceRelease)(stage), stage);
    }
}

// The order of calls here is the file format: moving, adding or removing any call shifts every
// later item and breaks reading of existing files.
std::vector<SetupItem> buildItems()
{
    // Every pointer stored in the items refers into this global model, which setupFileContents
    // reads from and readSetupItems writes into.
    SettingsModel& S = Settings;
    TableBuilder b;
    using enum ItemUse;

    // The five header items are packed: they carry composed words or fixed texts rather than a
    // single setting.
    b.block(1, Discarded);
    b.packed(ItemForm::Text, ItemPacking::ProductId, "product id");
    b.block(2, Applied);
    b.packed(ItemForm::Text, ItemPacking::Description, "SetupDescriptionText");
    b.block(3, Discarded);
    b.packed(ItemForm::Integer, ItemPacking::ProtectFlag, "protect flag");
    b.block(4, StartupOnly);
    b.packed(ItemForm::Integer, ItemPacking::PortWord, "port word");
    b.block(5, StartupOnly);
    b.packed(ItemForm::Integer, ItemPacking::BaudWord, "baud word");

    b.block(6, Applied);
    b.integer(XEB_NAMED(LimiterThresholdIndex));
    b.integer(XEB_NAMED(NumAveragesExp));
    b.integer(XEB_NAMED(TraceSelect));
    // The analyzer runs again after every read of a file.
    b.markLastStartsAnalyzer();
    b.integer(XEB_NAMED(YellowTraceGain));
    b.integer(XEB_NAMED(BlueTraceGain));
    b.integer(XEB_NAMED(YellowSignalSelect));
    b.integer(XEB_NAMED(BlueSignalSelect));
    b.integer(XEB_NAMED(DspStageCount));
    b.integer(XEB_NAMED(ChannelConfiguration));
    b.integer(XEB_NAMED(BandwidthIndex));
    b.integer(XEB_NAMED(LimiterIn));
    b.integer(XEB_NAMED(LimiterLink));
    b.integer(XEB_NAMED(LimiterReleaseIndex));
    b.integer(XEB_NAMED(AgcIn));
    b.integer(XEB_NAMED(AgcLink));
    b.integer(XEB_NAMED(AgcReleaseIndex));
    b.integer(XEB_NAMED(AgcMaxGainIndex));
    b.integer(XEB_NAMED(InputHpfIn));
    b.integer(XEB_NAMED(OutputHpfIn));
    b.integer(XEB_NAMED(AdaptEnabled));
    b.integer(XEB_NAMED(ProcessorIn));

    b.block(7, Applied);
    for (int stage = 1; stage <= 4; ++stage)
        b.integer(XEB_NAMED(StageFilterType)(stage), stage);
    b.block(8, Applied);
    for (int eq = 1; eq <= 2; ++eq)
        b.integer(XEB_NAMED(EqualizerType)(eq), eq);
    b.block(9, Applied);
    for (int stage = 1; stage <= 4; ++stage)
        b.integer(XEB_NAMED(StageFilterIn)(stage), stage);
    b.block(10, Applied);
    for (int eq = 1; eq <= 2; ++eq)
        b.integer(XEB_NAMED(EqualizerIn)(eq), eq);

    // Built once and reused, so blocks 11 and 21 and the per-stage copies in block 26 use the same
    // tables in the same order.
    const auto classic = classicStageTables(S);
    const auto adaptive = adaptiveStageTables(S);
    b.block(11, Applied);
    b.stageTables(classic);

    // The four lists keep entries 1..12 in blocks 12..15 and entries 13..16
    // in blocks 22..25, one block per list.
    const std::array<ListTable, 4> lists = listTables(S);
    // k 0..3 gives blocks 12..15 in the list order of listTables.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        b.block(12 + static_cast<int>(k), Applied);
        b.integers(lists[k].name, *lists[k].table, 1, 4, 1, 12);
    }

    b.block(16, Applied);
    // GraphicGains rows 9 and 10, columns 0..19 each, 40 items.
    b.integers(XEB_NAMED(GraphicGains), 9, 10, 0, 19);
    b.block(17, Applied);
    for (int stage = 1; stage <= 4; ++stage)
        b.integer(XEB_NAMED(SifMode)(stage), stage);
    b.block(18, Applied);
    // 4 stages by 513 points, 0..512 inclusive, 2052 items.
    b.singles(XEB_NAMED(SifShape), 1, 4, 0, 512);
    b.block(19, Applied);
    b.singles(XEB_NAMED(SpectralGraphicCurve), 1, 2, 0, 128);
    b.block(20, Applied);
    b.singles(XEB_NAMED(HiResCurve), 1, 4, 0, 512);
    b.block(21, Applied);
    b.stageTables(adaptive);

    // The tail entries of the lists, 13..16, in blocks 22..25; the reader applies both parts, so
    // each list is rebuilt from two places.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        b.block(22 + static_cast<int>(k), Applied);
        b.integers(lists[k].name, *lists[k].table, 1, 4, 13, 16);
    }

    // Every setting of each stage once more, stage after stage.
    b.block(26, Discarded);
    // Discarded on reading, but each item is still read so that block 27 starts at the right
    // place.
    for (int stage = 1; stage <= 4; ++stage) {
        b.integer(XEB_NAMED(StageFilterType)(stage), stage);
        b.integer(XEB_NAMED(StageFilterIn)(stage), stage);
        for (const StageTable& t : classic)
            b.integer(t.name, (*t.table)(stage), stage);
        for (const ListTable& list : lists)
            b.integers(list.name, *list.table, stage, stage, 1, 16);
        b.integer(XEB_NAMED(SifMode)(stage), stage);
        b.singles(XEB_NAMED(SifShape), stage, stage, 0, 512);
        b.singles(XEB_NAMED(HiResCurve), stage, stage, 0, 512);
        for (const StageTable& t : adaptive)
            b.integer(t.name, (*t.table)(stage), stage);
    }

    b.block(27, Applied);
    for (int input = 1; input <= 4; ++input)
        b.integer(XEB_NAMED(InputLevel)(input), input);
    b.block(28, Applied);
    b.integer(XEB_NAMED(InputHpfCutoff));
    b.integer(XEB_NAMED(OutputHpfCutoff));
    b.block(29, Applied);
    for (int input = 1; input <= 4; ++input)
        b.single(XEB_NAMED(PathDelayMs)(input), input);
    b.block(30, Applied);
    b.integer(XEB_NAMED(HeadphoneLeftSource));
    b.integer(XEB_NAMED(HeadphoneRightSource));
    b.block(31, StartupOnly);
    b.integer(XEB_NAMED(HeadphoneVolume));
    b.integer(XEB_NAMED(HeadphoneBalance));
    b.block(32, StartupOnly);
    b.packed(ItemForm::Integer, ItemPacking::PanelWord, "panel word");
    b.block(33, StartupOnly);
    b.integer(XEB_NAMED(PanelHeadphoneEnabled2));
    b.block(34, StartupOnly);
    b.integer(XEB_NAMED(HeadphoneListenTo));

    b.block(35, Applied);
    // The same 80 gains are written twice; only block 35 is applied when reading.
    b.integers(XEB_NAMED(TwentyBandGain), 1, 4, 0, 19);
    b.block(36, Discarded);
    b.integers(XEB_NAMED(TwentyBandGain), 1, 4, 0, 19);
    b.block(37, Applied);
    triParametricBlock(b, S);
    b.block(38, Discarded);
    triParametricBlock(b, S);

    b.block(39, Applied);
    // Indexes 9 and 10 as the dual-parametric tables use them, two substages each, then one input
    // attenuation per slot.
    for (int slot = 9; slot <= 10; ++slot) {
        for (int sub = 0; sub <= 1; ++sub) {
            b.single(XEB_NAMED(DualParCenter)(slot, sub), slot, sub);
            b.single(XEB_NAMED(DualParWidth)(slot, sub), slot, sub);
            b.integer(XEB_NAMED(DualParBoost)(slot, sub), slot, sub);
            b.integer(XEB_NAMED(DualParSubstageIn)(slot, sub), slot, sub);
        }
        b.integer(XEB_NAMED(DualParInputAtten)(slot), slot);
    }

    b.block(40, Applied);
    b.integer(XEB_NAMED(AveragerMode));
    b.block(41, StartupOnly);
    b.packed(ItemForm::Text, ItemPacking::PhoneNumber, "ModemPhoneNumber");
    // Written as an empty text and discarded when read; it keeps the following blocks in place.
    b.block(42, Discarded);
    b.packed(ItemForm::Text, ItemPacking::EmptyText, "empty text");
    b.block(43, StartupOnly);
    b.packed(ItemForm::Text, ItemPacking::ModemInit, "ModemInit");

    // Of the two copies of the compressor/expander filter the second counts.
    b.block(44, Discarded);
    compressorStageBlock(b, S);
    b.block(45, Applied);
    compressorStageBlock(b, S);

    b.block(46, Applied);
    for (int slot = 9; slot <= 10; ++slot) {
        b.integer(XEB_NAMED(LceEqCompThreshold)(slot), slot);
        b.integer(XEB_NAMED(LceEqLimitThreshold)(slot), slot);
        b.single(XEB_NAMED(LceEqCompRatio)(slot), slot);
        b.single(XEB_NAMED(LceEqExpRatio)(slot), slot);
        b.integer(XEB_NAMED(LceEqAttack)(slot), slot);
        b.integer(XEB_NAMED(LceEqRelease)(slot), slot);
    }

    return b.take();
}

#undef XEB_NAMED

// ---------------------------------------------------------------------------
// Item forms.

bool isBlank(int c)
{
    // Only space and tab; other control bytes are not blanks here.
    return c == ' ' || c == '\t';
}

bool isLineEnd(int c)
{
    // A lone CR counts as a line end as well, so files with CR, LF or CR LF endings all read.
    return c == '\r' || c == '\n';
}

// A number line longer than this cannot be a number the file holds; the rest
// of such a line is passed over without keeping it.
constexpr qsizetype kMaxNumberLine = 512;

// Size of each device read into the reader's buffer.
constexpr qint64 kChunk = 64 * 1024;

// Line breaks inside a text: "\n" in the program, CR LF in the file.
QString withProgramLineBreaks(QString text)
{
    // CR LF first so it becomes one "\n" rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void setCaption(const QString& fileName)
{
    // Without the main window there is no caption to set; the window reads
    // the working settings itself as it loads.
    auto* main = ui::Windows::findInterface<MainCaptionDisplay>(kMainWindowName);
    // No main window found means nothing to update.
    if (main == nullptr)
        return;
    QString caption = program::title() + QStringLiteral(" Ravaza Control Panel");
    // Zero is the operator-opened case; at start-up only the title is shown.
    if (Settings.SettingsLoading == 0)
        caption += QStringLiteral(" - ") + fileName;
    main->showMainCaption(caption);
}

} // namespace

// ---------------------------------------------------------------------------

const std::vector<SetupItem>& setupItems()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; every caller gets the same list.
    static const std::vector<SetupItem> items = buildItems();
    return items;
}

namespace {

void appendText(QByteArray& out, const QString& text)
{
    // Normalising to "\n" first, then to CR LF, means "a\r\nb" is written once as CR LF and a lone
    // CR or LF also becomes CR LF, never CR CR LF.
    QString stored = withProgramLineBreaks(text);
    stored.replace(u'"', u'\'');
    stored.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    out += '"';
    out += core::textToBytes(stored);
    out += "\"\r\n";
}

void appendInteger(QByteArray& out, int16_t value)
{
    // The longest int16_t, "-32768", is six characters, so eight always suffices.
    char digits[8];
    // std::to_chars writes decimal without locale, matching the C-locale rule of the format.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
    out += "\r\n";
}

void appendSingle(QByteArray& out, float value)
{
    // Seven significant digits, the form the header gives for Single items.
    out += core::generalNumber(value, 7).toLatin1();
    out += "\r\n";
}

} // namespace

QByteArray textItem(const QString& text)
{
    QByteArray out;
    appendText(out, text);
    return out;
}

QByteArray integerItem(int16_t value)
{
    QByteArray out;
    appendInteger(out, value);
    return out;
}

QByteArray singleItem(float value)
{
    QByteArray out;
    appendSingle(out, value);
    return out;
}

QByteArray setupFileContents(int16_t protect)
{
    const SettingsModel& S = Settings;
    QByteArray out;
    // Only an initial capacity; the array grows if the items need more.
    out.reserve(64 * 1024);
    for (const SetupItem& item : setupItems()) {
        switch (item.packing) {
        case ItemPacking::Plain:
            // Plain items carry their value by pointer; the form chooses which pointer is set.
            if (item.form == ItemForm::Single)
                appendSingle(out, *item.single);
            else
                appendInteger(out, *item.integer);
            break;
        case ItemPacking::ProductId:
            appendText(out, QString::fromLatin1(kProductId));
            break;
        case ItemPacking::Description:
            appendText(out, S.SetupDescriptionText);
            break;
        case ItemPacking::ProtectFlag:
            appendInteger(out, protect);
            break;
        case ItemPacking::PortWord:
            // For example local port 2, modem port 3 and remote mode 1 give 2 + 768 + 4096 = 4866;
            // core::toInt16 handles a sum that does not fit 16 bits.
            appendInteger(out, core::toInt16(S.LocalPortIndex + S.ModemPortIndex * 256 + S.RemoteMode * 4096));
            break;
        case ItemPacking::BaudWord:
            // For example 1 + 2 x 256 = 513.
            appendInteger(out, core::toInt16(S.LocalBaudIndex + S.ModemBaudIndex * 256));
            break;
        case ItemPacking::PanelWord:
            // Each flag is masked to one bit, so the word is at most 257 and the plain cast always
            // fits.
            appendInteger(out, static_cast<int16_t>((S.PanelLevelControlsEnabled & 1) * 256 +
                                                    (S.PanelHeadphoneEnabled & 1)));
            break;
        case ItemPacking::PhoneNumber:
            appendText(out, S.ModemPhoneNumber);
            break;
        case ItemPacking::ModemInit:
            appendText(out, S.ModemInit);
            break;
        case ItemPacking::EmptyText:
            // An empty QString, written as two quotes and CR LF.
            appendText(out, QString());
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Reading items.

ItemReader::ItemReader(QIODevice& in) : in_(in) {}

bool ItemReader::fill()
{
    // Once the device has failed no further reads are tried, and the reader behaves as at the end.
    if (failed_)
        return false;
    // Grown to a full chunk before reading, then cut to the bytes actually read, so the buffer
    // never holds stale bytes past the data.
    buffer_.resize(kChunk);
    const qint64 n = in_.read(buffer_.data(), kChunk);
    if (n < 0)
        failed_ = true;
    // At the end of the data or on failure the buffer is emptied and pos_ reset, so peek() reports
    // -1.
    buffer_.resize(n > 0 ? static_cast<qsizetype>(n) : 0);
    pos_ = 0;
    return n > 0;
}

int ItemReader::peek()
{
    if (pos_ >= buffer_.size() && !fill())
        return -1;
    // Cast through unsigned char so bytes 0x80..0xFF come out as 128..255 and are never confused
    // with the -1 end value.
    return static_cast<unsigned char>(buffer_[pos_]);
}

int ItemReader::get()
{
    const int c = peek();
    // At the end get() does not advance, so repeated calls keep returning -1.
    if (c >= 0)
        ++pos_;
    return c;
}

bool ItemReader::atEnd()
{
    int c = peek();
    // pos_ is advanced directly because peek() has just made sure the current byte is in the
    // buffer.
    while (isBlank(c) || isLineEnd(c)) {
        ++pos_;
        c = peek();
    }
    // Also true when the device failed, since peek() then returns -1; callers check failed() to
    // tell the two apart.
    return c < 0;
}

// The rest of the line, without its CR LF, LF or CR; empty after the end.
// Longer lines than a number can be keep only their start.
const QByteArray& ItemReader::readLine()
{
    // Reuses the member buffer; the returned reference is only good until the next readLine().
    line_.resize(0);
    int c = get();
    while (c >= 0 && !isLineEnd(c)) {
        // Stops appending once the line has grown past the limit, so a line of 600 bytes keeps
        // 513, just enough for callers to see it is too long.
        if (line_.size() <= kMaxNumberLine)
            line_ += static_cast<char>(c);
        c = get();
    }
    // CR LF is taken as one line end; a lone CR ends the line without eating the next byte.
    if (c == '\r' && peek() == '\n')
        ++pos_;
    return line_;
}

std::optional<QString> ItemReader::readText()
{
    // atEnd() also skips blank lines and leading blanks before the item.
    if (atEnd())
        return std::nullopt;
    if (peek() != '"') {
        // Without quotes a text is its whole line, as older readers took it.
        const QByteArray& line = readLine();
        // A line cut short by readLine is refused instead of being taken in part.
        if (line.size() > kMaxNumberLine)
            return std::nullopt;
        return core::trimBlanks(core::bytesToText(std::string_view(line.constData(), line.size())));
    }
    // Steps over the opening quote that peek() just saw.
    ++pos_;
    QByteArray bytes;
    int c = get();
    // Line ends are kept inside the quotes, so a text can span lines; they are converted to "\n"
    // when the text is returned.
    while (c >= 0 && c != '"') {
        bytes += static_cast<char>(c);
        c = get();
    }
    if (c < 0)
        return std::nullopt;  // no closing quote before the end of the file
    // Only blanks may follow the closing quote on its line.
    const QByteArray& rest = readLine();
    for (char r : rest)
        if (!isBlank(static_cast<unsigned char>(r)))
            return std::nullopt;
    return withProgramLineBreaks(core::bytesToText(std::string_view(bytes.constData(), bytes.size())));
}

std::optional<double> ItemReader::readNumber()
{
    if (atEnd())
        return std::nullopt;
    // The whole line is one number; blanks inside it are left to core::parseNumber to accept or
    // refuse.
    const QByteArray& line = readLine();
    if (line.size() > kMaxNumberLine)
        return std::nullopt;
    // Per the header, nothing comes back for a number that is not finite or not in a form the
    // format allows.
    return core::parseNumber(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
}

std::optional<int16_t> ItemReader::readInteger()
{
    const std::optional<double> value = readNumber();
    if (!value)
        return std::nullopt;
    // Rounds before the range test, so 32767.4 becomes 32767 and fits, while 32767.6 becomes 32768
    // and is refused; 2.5 gives 2 and 3.5 gives 4.
    const double whole = core::roundHalfEven(*value);
    if (whole < std::numeric_limits<int16_t>::min() || whole > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(whole);
}

std::optional<float> ItemReader::readSingle()
{
    const std::optional<double> value = readNumber();
    // Values past the float range are refused instead of becoming infinity in the cast below.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

namespace {

// Decides only whether the value is stored; every item is read either way so the file position
// stays in step with the table.
bool appliesTo(const SetupItem& item, int16_t applyStartupItems)
{
    switch (item.use) {
    case ItemUse::Applied:
        return true;
    case ItemUse::StartupOnly:
        return applyStartupItems != 0;
    case ItemUse::Discarded:
        return false;
    }
    // Reached only by a value outside the listed enumerators.
    return false;
}

void applyText(const SetupItem& item, const QString& text)
{
    SettingsModel& S = Settings;
    // Only these three packings store anything; the product id and empty text are read and
    // dropped.
    switch (item.packing) {
    case ItemPacking::Description:
        // Start-up and File > New keep the description the operator sees.
        if (S.SettingsLoading == 0)
            S.SetupDescriptionText = text;
        break;
    case ItemPacking::PhoneNumber:
        setModemPhoneNumber(text);
        break;
    case ItemPacking::ModemInit:
        setModemInit(text);
        break;
    default:
        break;
    }
}

void applyInteger(const SetupItem& item, int16_t word)
{
    // Splits a packed word into its low byte, taken from word by the masks below, and its high
    // byte.
    SettingsModel& S = Settings;
    // Integer division truncates, so a negative word gives 0 in its high part.
    const int high = word / 256;
    switch (item.packing) {
    case ItemPacking::Plain:
        *item.integer = word;
        break;
    case ItemPacking::PortWord:
        // The remote-mode bits are never read back.
        S.LocalPortIndex = static_cast<int16_t>(word & 15);
        S.ModemPortIndex = static_cast<int16_t>(high & 15);
        break;
    case ItemPacking::BaudWord:
        // For example 513 gives 1 and 2 back.
        S.LocalBaudIndex = static_cast<int16_t>(word & 3);
        S.ModemBaudIndex = static_cast<int16_t>(high & 3);
        break;
    case ItemPacking::PanelWord:
        // For example 257 gives headphone 1 and level controls 1.
        S.PanelHeadphoneEnabled = static_cast<int16_t>(word & 1);
        S.PanelLevelControlsEnabled = static_cast<int16_t>(high & 1);
        break;
    default:
        break;
    }
}

} // namespace

// The status starts as Complete and changes only when the end arrives early or an item stops the
// read.
ReadOutcome readSetupItems(QIODevice& in, int16_t applyStartupItems)
{
    ItemReader reader(in);
    ReadOutcome outcome;
    outcome.status = ReadOutcome::Status::Complete;
    for (const SetupItem& item : setupItems()) {
        // atEnd() may refill the buffer, and a failing refill sets failed(), so the failure check
        // must come after it.
        const bool atEnd = reader.atEnd();
        if (reader.failed()) {
            outcome.status = ReadOutcome::Status::Stopped;
            return outcome;
        }
        if (atEnd) {
            // Past the end of the file each item is skipped and its setting
            // keeps its value.
            outcome.status = ReadOutcome::Status::EndOfFile;
        } else {
            // Computed before the read but applied only after the value has been parsed, so a
            // faulty item never changes its setting.
            const bool apply = appliesTo(item, applyStartupItems);
            bool ok = false;
            switch (item.form) {
            case ItemForm::Text:
                if (const std::optional<QString> text = reader.readText()) {
                    ok = true;
                    if (apply)
                        applyText(item, *text);
                }
                break;
            case ItemForm::Integer:
                if (const std::optional<int16_t> value = reader.readInteger()) {
                    ok = true;
                    if (apply)
                        applyInteger(item, *value);
                }
                break;
            case ItemForm::Single:
                if (const std::optional<float> value = reader.readSingle()) {
                    ok = true;
                    if (apply)
                        *item.single = *value;
                }
                break;
            }
            // A device failure during the read counts as a stop even when a value was returned.
            if (!ok || reader.failed()) {
                outcome.status = ReadOutcome::Status::Stopped;
                return outcome;
            }
            // Counts items taken from the file, applied or not; skipped items past the end are not
            // counted.
            ++outcome.itemsRead;
        }
        // Outside the else, so the flag is set even when the file ended before this item.
        if (item.startsAnalyzer)
            Settings.AnalyzerRunFlag = 1;
    }
    return outcome;
}

} // namespace setupfile

bool WriteSetupFile(const QString& path, int16_t protect)
{
    QByteArray contents;
    try {
        // setupFileContents builds all the bytes first; if it throws, the file is never touched.
        contents = setupfile::setupFileContents(protect);
    } catch (const core::RunTimeError&) {
        return false;
    }
    // The result of replacing the file decides success; the header describes the temporary-file
    // step.
    return core::replaceFileContents(path, contents);
}

void ReadSetupFile(const QString& path, int16_t applyStartupItems)
{
    QFile file(path);
    // Failing to open leaves settings and caption untouched, with no message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const setupfile::ReadOutcome outcome = setupfile::readSetupItems(file, applyStartupItems);
    file.close();
    // Complete and EndOfFile both go on to set the caption; only a stopped read leaves it as it
    // was.
    if (outcome.status == setupfile::ReadOutcome::Status::Stopped)
        return;
    // Only the file name, without its folder, goes into the caption.
    setupfile::setCaption(QFileInfo(path).fileName());
}
