// Setup files: the layout of the items, the writer, the reader and its
// handling of short, faulty and older files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_files.h"
#include "../../panel_support/interface_stand_ins.h"
#include "core/program_info.h"
#include "panel_state.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "settings/type_table.h"

namespace {

using setupfile::ItemForm;
using setupfile::ItemPacking;
using setupfile::ItemUse;
using setupfile::ReadOutcome;
using setupfile::SetupItem;
using Status = ReadOutcome::Status;

// A short alias for the global settings, which every test reads and changes directly.
SettingsModel& S = Settings;

// Items are numbered from 1 as lines in the file, so item n is element n - 1.
const SetupItem& item(int number)
{
    return setupfile::setupItems().at(static_cast<std::size_t>(number - 1));
}

// The lines of a file written by the writer, without their CR LF.
QList<QByteArray> linesOf(const QByteArray& contents)
{
    // Splitting on LF leaves an empty last element after the final line end; it is dropped so the
    // count equals the item count.
    QList<QByteArray> lines = contents.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    // Strips the CR of a CR LF end. A file using bare CR as its line end would stay one line here.
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// Puts the line end after every line including the last, as the writer does, so joined lines can
// be compared with writer output.
QByteArray joinLines(const QList<QByteArray>& lines, const QByteArray& lineEnd = "\r\n")
{
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + lineEnd;
    return out;
}

// Every stored setting, as the writer puts it: two snapshots are equal when
// every setting a file holds is equal.
QByteArray stored()
{
    // Argument 0 fixes the value of item 3, so two snapshots differ only where the settings
    // differ.
    return setupfile::setupFileContents(0);
}

// Reads from memory through a QBuffer over a copy, since QBuffer takes a non-const array. It
// returns the outcome so tests can check the status and the count.
ReadOutcome readBytes(const QByteArray& bytes, int16_t applyStartupItems)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return setupfile::readSetupItems(buffer, applyStartupItems);
}

// The value of a plain item's setting.
double valueOf(const SetupItem& it)
{
    // Only meaningful for plain items, whose single or integer pointer addresses the setting
    // itself.
    return it.form == ItemForm::Single ? static_cast<double>(*it.single) : static_cast<double>(*it.integer);
}

// Gives every plain setting a value of its own that the file carries exactly,
// and the packed and text settings values that survive their packing.
void fillDistinctValues(uint32_t seed)
{
    uint32_t state = seed;
    // A linear congruential generator with the common 1664525 / 1013904223 constants. The shift
    // drops its weakest low bits, and a given seed always yields the same values.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (const SetupItem& it : setupfile::setupItems()) {
        if (it.packing != ItemPacking::Plain)
            continue;
        // next() % 200001 - 100000 spans ±100000, so values run from -25000 to 25000 in steps of
        // 0.25, all exact in a float and in seven digits.
        if (it.form == ItemForm::Single)
            // Quarters up to 25000 need at most 7 significant digits.
            *it.single = static_cast<float>(static_cast<int>(next() % 200001) - 100000) / 4.0f;
        else
            *it.integer = static_cast<int16_t>(static_cast<int>(next() % 65536) - 32768);
    }
    // Packed settings get only values their packed words carry back: ports 1 to 9, bauds 0 to 3,
    // and panel flags 0 or 1.
    S.LocalPortIndex = static_cast<int16_t>(1 + next() % 9);
    S.ModemPortIndex = static_cast<int16_t>(1 + next() % 9);
    S.LocalBaudIndex = static_cast<int16_t>(next() % 4);
    S.ModemBaudIndex = static_cast<int16_t>(next() % 4);
    S.PanelLevelControlsEnabled = static_cast<int16_t>(next() % 2);
    S.PanelHeadphoneEnabled = static_cast<int16_t>(next() % 2);
    // A description unique to the seed, so a round trip shows whose values came back.
    S.SetupDescriptionText = QStringLiteral("Setup %1").arg(seed);
    // Short values pass the setters' trimming and cutting unchanged.
    setModemPhoneNumber(QStringLiteral("555-%1").arg(next() % 10000));
    setModemInit(QStringLiteral("ATZ%1").arg(next() % 10));
}

class SetupFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetPanelState();
        mainWindow = std::make_unique<MainWindowStandIn>();
        (*mainWindow)->onCaption = [this](const QString& caption) { captions.push_back(caption); };
    }
    void TearDown() override
    {
        // Leaves every global at program start for the next test.
        resetToProgramStart();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<MainWindowStandIn> mainWindow;
    std::vector<QString> captions;
};

// ---------------------------------------------------------------------------
// Layout

TEST(SetupFileLayout, BlocksStartWhereTheFormatPutsThem)
{
    // A block's number, its first item, its item count, and how a read uses its items.
    struct Block {
        int number, first, count;
        ItemUse use;
    };
    using enum ItemUse;
    // Blocks must cover items 1 to 9851 without gaps: each first item equals the previous first
    // plus its count.
    const Block blocks[] = {
        {1, 1, 1, Discarded},        {2, 2, 1, Applied},          {3, 3, 1, Discarded},
        {4, 4, 1, StartupOnly},      {5, 5, 1, StartupOnly},      {6, 6, 21, Applied},
        {7, 27, 4, Applied},         {8, 31, 2, Applied},         {9, 33, 4, Applied},
        {10, 37, 2, Applied},        {11, 39, 160, Applied},      {12, 199, 48, Applied},
        {13, 247, 48, Applied},      {14, 295, 48, Applied},      {15, 343, 48, Applied},
        {16, 391, 40, Applied},      {17, 431, 4, Applied},       {18, 435, 2052, Applied},
        {19, 2487, 258, Applied},    {20, 2745, 2052, Applied},   {21, 4797, 28, Applied},
        {22, 4825, 16, Applied},     {23, 4841, 16, Applied},     {24, 4857, 16, Applied},
        {25, 4873, 16, Applied},     {26, 4889, 4560, Discarded}, {27, 9449, 4, Applied},
        {28, 9453, 2, Applied},      {29, 9455, 4, Applied},      {30, 9459, 2, Applied},
        {31, 9461, 2, StartupOnly},  {32, 9463, 1, StartupOnly},  {33, 9464, 1, StartupOnly},
        {34, 9465, 1, StartupOnly},  {35, 9466, 80, Applied},     {36, 9546, 80, Discarded},
        {37, 9626, 72, Applied},     {38, 9698, 72, Discarded},   {39, 9770, 18, Applied},
        {40, 9788, 1, Applied},      {41, 9789, 1, StartupOnly},  {42, 9790, 1, Discarded},
        {43, 9791, 1, StartupOnly},  {44, 9792, 24, Discarded},   {45, 9816, 24, Applied},
        {46, 9840, 12, Applied},
    };
    const auto& items = setupfile::setupItems();
    ASSERT_EQ(items.size(), 9851u);
    int expected = 1;
    for (const Block& b : blocks) {
        SCOPED_TRACE("block " + std::to_string(b.number));
        ASSERT_EQ(b.first, expected);
        for (int n = b.first; n < b.first + b.count; ++n) {
            EXPECT_EQ(item(n).number, n);
            EXPECT_EQ(item(n).block, b.number);
            EXPECT_EQ(item(n).use, b.use);
        }
        expected += b.count;
    }
    // One past the last item, so the blocks' counts add up to 9851.
    EXPECT_EQ(expected, 9852);
}

TEST(SetupFileLayout, ItemsHoldTheirSettings)
{
    struct Row {
        int number;
        const char* name;
        int index1, index2;
        ItemForm form;
    };
    using enum ItemForm;
    // An index of -1 means that index is unused. Block 26 (items 4889 to 9448) repeats settings
    // named by earlier items; for example, 4889 is StageFilterType(1), like item 27.
    const Row rows[] = {
        {1, "product id", -1, -1, Text},
        {2, "SetupDescriptionText", -1, -1, Text},
        {3, "protect flag", -1, -1, Integer},
        {6, "LimiterThresholdIndex", -1, -1, Integer},
        {8, "TraceSelect", -1, -1, Integer},
        {26, "ProcessorIn", -1, -1, Integer},
        {27, "StageFilterType", 1, -1, Integer},
        {30, "StageFilterType", 4, -1, Integer},
        {39, "OneChFilterSize", 1, -1, Integer},
        {43, "OneChAdaptRate", 1, -1, Integer},
        {198, "SifOutputShape", 4, -1, Integer},
        {199, "MultiNotchFrequency", 1, 1, Integer},
        {210, "MultiNotchFrequency", 1, 12, Integer},
        {211, "MultiNotchFrequency", 2, 1, Integer},
        {391, "GraphicGains", 9, 0, Integer},
        {411, "GraphicGains", 10, 0, Integer},
        {435, "SifShape", 1, 0, Single},
        {2486, "SifShape", 4, 512, Single},
        {2487, "SpectralGraphicCurve", 1, 0, Single},
        {4797, "SifAveragesExp", 1, -1, Integer},
        {4805, "StageFreeze", 1, -1, Integer},
        {4825, "MultiNotchFrequency", 1, 13, Integer},
        {4889, "StageFilterType", 1, -1, Integer},
        {4890, "StageFilterIn", 1, -1, Integer},
        {4891, "OneChFilterSize", 1, -1, Integer},
        {4889 + 106, "SifMode", 1, -1, Integer},
        {4889 + 107, "SifShape", 1, 0, Single},
        {4889 + 620, "HiResCurve", 1, 0, Single},
        {4889 + 1139, "TwoChThreshold", 1, -1, Integer},
        {4889 + 1140, "StageFilterType", 2, -1, Integer},
        {9449, "InputLevel", 1, -1, Integer},
        {9455, "PathDelayMs", 1, -1, Single},
        {9463, "panel word", -1, -1, Integer},
        {9466, "TwentyBandGain", 1, 0, Integer},
        {9626, "TriParCenter", 1, 0, Single},
        {9627, "TriParWidth", 1, 0, Single},
        {9642, "TriParInputAtten", 1, -1, Integer},
        {9643, "TwoChReference", 1, -1, Integer},
        {9770, "DualParCenter", 9, 0, Single},
        {9778, "DualParInputAtten", 9, -1, Integer},
        {9787, "DualParInputAtten", 10, -1, Integer},
        {9788, "AveragerMode", -1, -1, Integer},
        {9789, "ModemPhoneNumber", -1, -1, Text},
        {9790, "empty text", -1, -1, Text},
        {9791, "ModemInit", -1, -1, Text},
        {9792, "LceCompThreshold", 1, -1, Integer},
        {9816, "LceCompThreshold", 1, -1, Integer},
        {9818, "LceCompRatio", 1, -1, Single},
        {9840, "LceEqCompThreshold", 9, -1, Integer},
        {9851, "LceEqRelease", 10, -1, Integer},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("item " + std::to_string(r.number));
        const SetupItem& it = item(r.number);
        EXPECT_STREQ(it.name, r.name);
        EXPECT_EQ(it.index1, r.index1);
        EXPECT_EQ(it.index2, r.index2);
        EXPECT_EQ(it.form, r.form);
    }
    // Plain items point at the setting they name.
    EXPECT_EQ(item(27).integer, &S.StageFilterType(1));
    EXPECT_EQ(item(4889).integer, &S.StageFilterType(1));
    EXPECT_EQ(item(2486).single, &S.SifShape(4, 512));
    EXPECT_EQ(item(9643).integer, &S.TwoChReference(1));
    EXPECT_EQ(item(9851).integer, &S.LceEqRelease(10));
    // Only TraceSelect restarts the analyzer.
    for (const SetupItem& it : setupfile::setupItems())
        EXPECT_EQ(it.startsAnalyzer, it.number == 8) << it.number;
}

// ---------------------------------------------------------------------------
// Item forms

TEST(SetupFileForms, WritesNumbersAndTextsInTheFileForm)
{
    struct SingleRow {
        float value;
        const char* text;
    };
    // Singles use at most seven significant digits, with no trailing zeros, and -0 is written as
    // 0. Very small or large values take the E±NN form: 12345678 becomes 1.234568E+07, 1e-05
    // becomes 1E-05, but 0.0001 stays plain.
    const SingleRow singles[] = {
        {0.0f, "0"},         {-0.0f, "0"},          {0.25f, "0.25"},        {-12.5f, "-12.5"},
        {1.5f, "1.5"},       {36000.0f, "36000"},   {0.1f, "0.1"},          {-60.0f, "-60"},
        {9999.0f, "9999"},   {1e-05f, "1E-05"},     {0.0001f, "0.0001"},    {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},              {1.0f / 3.0f, "0.3333333"},
    };
    for (const SingleRow& r : singles)
        EXPECT_EQ(setupfile::singleItem(r.value), QByteArray(r.text) + "\r\n") << r.text;

    EXPECT_EQ(setupfile::integerItem(-10), "-10\r\n");
    EXPECT_EQ(setupfile::integerItem(-32768), "-32768\r\n");
    EXPECT_EQ(setupfile::integerItem(192), "192\r\n");

    // Texts are quoted. An LF inside becomes CR LF, so a text item can span file lines.
    EXPECT_EQ(setupfile::textItem(QStringLiteral("KYVO")), "\"KYVO\"\r\n");
    EXPECT_EQ(setupfile::textItem(QString()), "\"\"\r\n");
    EXPECT_EQ(setupfile::textItem(QStringLiteral("a\nb")), "\"a\r\nb\"\r\n");
    EXPECT_EQ(setupfile::textItem(QStringLiteral("a\r\nb")), "\"a\r\nb\"\r\n");
    // A quote would end the text early: it becomes an apostrophe.
    EXPECT_EQ(setupfile::textItem(QStringLiteral("the \"big\" room")), "\"the 'big' room\"\r\n");
    // One byte per character; what a byte cannot hold becomes "?".
    EXPECT_EQ(setupfile::textItem(QStringLiteral("caf\u00e9 \u20ac")), "\"caf\xe9 ?\"\r\n");
    // Infinity and NaN have no file form, so singleItem throws instead of writing one.
    EXPECT_THROW(setupfile::singleItem(std::numeric_limits<float>::infinity()), core::RunTimeError);
    EXPECT_THROW(setupfile::singleItem(std::nanf("")), core::RunTimeError);
}

TEST(SetupFileForms, ReadsTheFormsOlderWritersProduced)
{
    // nullopt means that reader form rejects the line.
    struct Row {
        const char* line;
        std::optional<double> number;
        std::optional<int16_t> integer;
        std::optional<float> single;
    };
    const auto none = std::nullopt;
    // readInteger rounds halves to even (2.5 → 2, 3.5 → 4, -2.5 → -2). It rejects a result outside
    // int16, so 32767.5 becomes 32768 and fails while -32768.5 gives -32768. readSingle rejects
    // 1E39 but lets 1E-50 underflow to 0.
    const Row rows[] = {
        {"-10", -10.0, int16_t(-10), -10.0f},
        {" 91", 91.0, int16_t(91), 91.0f},
        {"\t7 ", 7.0, int16_t(7), 7.0f},
        {"+5", 5.0, int16_t(5), 5.0f},
        {".25", 0.25, int16_t(0), 0.25f},
        {"-.5", -0.5, int16_t(0), -0.5f},
        {"3.", 3.0, int16_t(3), 3.0f},
        {"1E-05", 1e-05, int16_t(0), 1e-05f},
        {"1e-05", 1e-05, int16_t(0), 1e-05f},
        {"1.5E+07", 1.5e7, none, 1.5e7f},
        {"2.5", 2.5, int16_t(2), 2.5f},
        {"3.5", 3.5, int16_t(4), 3.5f},
        {"-2.5", -2.5, int16_t(-2), -2.5f},
        {"32767.4", 32767.4, int16_t(32767), 32767.4f},
        {"32767.5", 32767.5, none, 32767.5f},
        {"-32768.5", -32768.5, int16_t(-32768), -32768.5f},
        {"40000", 40000.0, none, 40000.0f},
        {"1E39", 1e39, none, none},
        {"1E-50", 1e-50, int16_t(0), 0.0f},
        {"1,5", none, none, none},
        {"\"5\"", none, none, none},
        {"abc", none, none, none},
        {"nan", none, none, none},
        {"inf", none, none, none},
        {"0x10", none, none, none},
        {"1E", none, none, none},
        {"5 5", none, none, none},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Each of the three reader forms reads the same line from a fresh buffer.
        for (int form = 0; form < 3; ++form) {
            QByteArray bytes = QByteArray(r.line) + "\r\n";
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            setupfile::ItemReader reader(buffer);
            if (form == 0)
                EXPECT_EQ(reader.readNumber(), r.number);
            else if (form == 1)
                EXPECT_EQ(reader.readInteger(), r.integer);
            else
                EXPECT_EQ(reader.readSingle(), r.single);
            // A faulty item is passed over whole.
            EXPECT_TRUE(reader.atEnd());
        }
    }
}

TEST(SetupFileForms, ReadsTextsAcrossLinesAndEndsOfFile)
{
    struct Row {
        const char* bytes;
        std::optional<QString> text;
    };
    // Quoted texts may span lines; a CR LF, LF or CR inside each becomes one LF. Byte E9 reads as
    // é. A missing closing quote, anything after it, or no input at all yields nullopt.
    const Row rows[] = {
        {"\"KYVO\"\r\n", QStringLiteral("KYVO")},
        {"  \"KYVO\"  \n", QStringLiteral("KYVO")},
        {"\"\"\r\n", QString()},
        {"\"two\r\nlines\"\r\n", QStringLiteral("two\nlines")},
        {"\"two\nlines\"", QStringLiteral("two\nlines")},
        {"\"two\rlines\"\r", QStringLiteral("two\nlines")},
        {"\"caf\xe9\"\r\n", QStringLiteral("caf\u00e9")},
        // Without quotes a text is its line, as older readers took it.
        {"KYVO\r\n", QStringLiteral("KYVO")},
        {"\"no end\r\n", std::nullopt},
        {"\"KYVO\"x\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bytes);
        QByteArray bytes(r.bytes);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        setupfile::ItemReader reader(buffer);
        EXPECT_EQ(reader.readText(), r.text);
        EXPECT_TRUE(reader.atEnd());
    }
}

// ---------------------------------------------------------------------------
// Writer

TEST_F(SetupFile, WritesEveryItemOnItsOwnCrLfLine)
{
    // Each change gives a distinct line to look for below.
    S.SetupDescriptionText = QStringLiteral("Bench setup");
    S.SifShape(1, 0) = -12.5f;
    S.TriParCenter(1, 0) = 0.25f;
    S.HiResCurve(1, 0) = 1e-05f;
    S.StageFilterType(1) = typeCode(FilterType::Notch);
    S.LocalPortIndex = 3;
    S.ModemPortIndex = 2;
    S.PanelLevelControlsEnabled = -1;
    S.PanelHeadphoneEnabled = 0;
    ASSERT_TRUE(WriteSetupFile(path("a.zrd"), 1));

    const QByteArray bytes = contentsOf(path("a.zrd"));
    // Equal counts of CR LF and LF mean no line ends with a bare LF, and 9851 means one line per
    // item.
    EXPECT_EQ(bytes.count("\r\n"), 9851);
    EXPECT_EQ(bytes.count('\n'), 9851);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 9851);
    struct Row {
        int line;
        const char* text;
    };
    const Row rows[] = {
        {1, "\"KYVO\""},     {2, "\"Bench setup\""}, {3, "1"},       {4, "515"},
        {5, "771"},          {27, "7"},              {435, "-12.5"}, {2745, "1E-05"},
        {9449, "192"},       {9463, "256"},          {9626, "0.25"}, {9627, "1.5"},
        {9789, "\"5555555\""}, {9790, "\"\""},       {9791, "\"ATZ0E0~\""},
        {9818, "1"},         {9851, "200"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(lines.at(r.line - 1), r.text) << "line " << r.line;

    ASSERT_TRUE(WriteSetupFile(path("a.zrd"), 0));
    EXPECT_EQ(linesOf(contentsOf(path("a.zrd"))).at(2), "0");
}

TEST_F(SetupFile, AWriteThatCannotCreateTheFileFailsAndKeepsThePreviousOne)
{
    EXPECT_FALSE(WriteSetupFile(path("no such folder/a.zrd"), 0));
    // A failed write leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(path("no such folder")));

    const QString target = path("KYVODATA.SET");
    ASSERT_TRUE(WriteSetupFile(target, 0));
    const QByteArray previous = contentsOf(target);

    S.SetupDescriptionText = QStringLiteral("changed");
    S.StageFilterType(2) = typeCode(FilterType::Slot);
    {
        // The disk fills up part way through the new file.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(WriteSetupFile(target, 0));
    }
    EXPECT_EQ(contentsOf(target), previous);

    // A value the file cannot hold fails the write before anything is written.
    S.HiResCurve(2, 100) = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(WriteSetupFile(target, 0));
    S.HiResCurve(2, 100) = 0;
    // 200 × 256 = 51200, above the int16 maximum of 32767.
    S.ModemPortIndex = 200;  // 200 x 256 does not fit the port word
    EXPECT_FALSE(WriteSetupFile(target, 0));
    EXPECT_EQ(contentsOf(target), previous);
    // No temporary file is left beside the target after any of the failures.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KYVODATA.SET"});
}

// ---------------------------------------------------------------------------
// Reader

TEST_F(SetupFile, WriteThenReadIntoClearedSettingsRestoresEverySetting)
{
    fillDistinctValues(20240601);
    S.SetupDescriptionText = QStringLiteral("Two rooms\nthree microphones");
    ASSERT_TRUE(WriteSetupFile(path("round.zrd"), 0));
    // The snapshot and plain values are taken after the write, from the same settings.
    const QByteArray written = stored();
    std::vector<double> values;
    for (const SetupItem& it : setupfile::setupItems())
        values.push_back(it.packing == ItemPacking::Plain ? valueOf(it) : 0.0);

    // Reading into zeroed settings shows each value comes from the file, with start-up items
    // applied.
    resetToProgramStart();
    ReadSetupFile(path("round.zrd"), 1);

    EXPECT_EQ(stored(), written);
    for (const SetupItem& it : setupfile::setupItems()) {
        if (it.packing == ItemPacking::Plain) {
            ASSERT_EQ(valueOf(it), values[static_cast<std::size_t>(it.number - 1)]) << "item " << it.number;
        }
    }
    EXPECT_EQ(S.SetupDescriptionText, QStringLiteral("Two rooms\nthree microphones"));
    // A successful read sets the analyzer run flag.
    EXPECT_EQ(S.AnalyzerRunFlag, 1);
    // Only the stored settings come back; the rest stay as the program starts.
    EXPECT_EQ(S.RemoteMode, 0);
    EXPECT_EQ(S.SampleFrequency, 0.0f);
    EXPECT_EQ(S.SIFPointX(1), 0);
    // A successful read from a file sets exactly one caption, naming that file.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], program::title() + " Ravaza Control Panel - round.zrd");
}

TEST_F(SetupFile, ADescriptionWithALineBreakSpansTwoLinesAndReadsBackWhole)
{
    S.SetupDescriptionText = QStringLiteral("first line\nsecond \"quoted\" line");
    ASSERT_TRUE(WriteSetupFile(path("two.zrd"), 1));
    const QList<QByteArray> lines = linesOf(contentsOf(path("two.zrd")));
    // One line more than items, because the description's line break splits item 2 over two lines.
    ASSERT_EQ(lines.size(), 9852);
    EXPECT_EQ(lines[1], "\"first line");
    EXPECT_EQ(lines[2], "second 'quoted' line\"");
    EXPECT_EQ(lines[3], "1");

    S.SetupDescriptionText.clear();
    S.StageFilterType(1) = typeCode(FilterType::Bandstop);
    QFile file(path("two.zrd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads through readSetupItems without start-up items, to get the outcome the file-level call
    // hides.
    const ReadOutcome outcome = setupfile::readSetupItems(file, 0);
    EXPECT_EQ(outcome.status, Status::Complete);
    EXPECT_EQ(outcome.itemsRead, 9851);
    EXPECT_EQ(S.SetupDescriptionText, QStringLiteral("first line\nsecond 'quoted' line"));
    // The value the file holds for item 27 comes back over Bandstop, so the items after the
    // two-line description stayed in step.
    EXPECT_EQ(S.StageFilterType(1), typeCode(FilterType::TwoChannelAdaptive));
}

TEST_F(SetupFile, WhileSettingsLoadTheDescriptionAndCaptionNameStay)
{
    S.SetupDescriptionText = QStringLiteral("from the file");
    ASSERT_TRUE(WriteSetupFile(path("Factory Defaults.zrd"), 1));
    S.SetupDescriptionText = QStringLiteral("the operator's");
    // With SettingsLoading set, the read keeps the current description, and the caption names no
    // file.
    S.SettingsLoading = -1;
    ReadSetupFile(path("Factory Defaults.zrd"), 1);
    EXPECT_EQ(S.SetupDescriptionText, QStringLiteral("the operator's"));
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0], program::title() + " Ravaza Control Panel");
}

TEST_F(SetupFile, LineEndsOfEveryKindReadAlike)
{
    fillDistinctValues(77);
    const QByteArray written = stored();
    const QList<QByteArray> lines = linesOf(written);
    // LF, bare CR and CR LF files must all read to the same settings.
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(lineEnd).toHex().toStdString());
        resetToProgramStart();
        const ReadOutcome outcome = readBytes(joinLines(lines, lineEnd), 1);
        EXPECT_EQ(outcome.status, Status::Complete);
        EXPECT_EQ(stored(), written);
    }
    // Blank lines and trailing blanks an editor may leave change nothing.
    QList<QByteArray> edited = lines;
    // Trailing blanks on one line, an inserted blank line and two extra blank lines at the end are
    // all tolerated.
    edited[40] += "  ";
    edited.insert(100, QByteArray());
    resetToProgramStart();
    EXPECT_EQ(readBytes(joinLines(edited) + "\r\n\r\n", 1).status, Status::Complete);
    EXPECT_EQ(stored(), written);
}

TEST_F(SetupFile, ReadAndDiscardedItemsChangeNothing)
{
    fillDistinctValues(3);
    const QByteArray original = stored();
    const QList<QByteArray> lines = linesOf(original);
    struct Range {
        int block, first, last;
    };
    // These ranges are every Discarded block: their lines are overwritten with values of the right
    // form.
    const Range ranges[] = {
        {1, 1, 1},       {3, 3, 3},          {26, 4889, 9448}, {36, 9546, 9625},
        {38, 9698, 9769}, {42, 9790, 9790}, {44, 9792, 9815},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE("block " + std::to_string(r.block));
        QList<QByteArray> edited = lines;
        for (int n = r.first; n <= r.last; ++n) {
            switch (item(n).form) {
            case ItemForm::Text:
                edited[n - 1] = "\"changed\"";
                break;
            case ItemForm::Integer:
                edited[n - 1] = "17";
                break;
            case ItemForm::Single:
                edited[n - 1] = "-7.5";
                break;
            }
        }
        // New values are loaded first, so the snapshot only matches if the applied items restore
        // seed 3 while the edited discarded lines take no effect.
        fillDistinctValues(4);
        EXPECT_EQ(readBytes(joinLines(edited), 1).status, Status::Complete);
        EXPECT_EQ(stored(), original);
    }
}

TEST_F(SetupFile, StartUpItemsApplyOnlyWhenAsked)
{
    struct Row {
        int item;
        QByteArray line;
        std::function<bool()> applied;
    };
    // 250 characters, which the init setter cuts to 200.
    const QString longInit = QString(250, u'X');
    const Row rows[] = {
        // The remote-mode bit (4096) of the port word is never read back.
        {4, "4611", [] { return S.LocalPortIndex == 3 && S.ModemPortIndex == 2; }},
        {4, "-1", [] { return S.LocalPortIndex == 15 && S.ModemPortIndex == 0; }},
        {5, "770", [] { return S.LocalBaudIndex == 2 && S.ModemBaudIndex == 3; }},
        {9461, "150", [] { return S.HeadphoneVolume == 150; }},
        {9462, "-30", [] { return S.HeadphoneBalance == -30; }},
        {9463, "256", [] { return S.PanelLevelControlsEnabled == 1 && S.PanelHeadphoneEnabled == 0; }},
        {9463, "0", [] { return S.PanelLevelControlsEnabled == 0 && S.PanelHeadphoneEnabled == 0; }},
        {9464, "0", [] { return S.PanelHeadphoneEnabled2 == 0; }},
        {9465, "2", [] { return S.HeadphoneListenTo == 2; }},
        {9789, "\"  555-1234  \"", [] { return S.ModemPhoneNumber == QStringLiteral("555-1234"); }},
        {9791, "\"" + longInit.toLatin1() + "\"", [] { return S.ModemInit == QString(200, u'X'); }},
    };
    const QList<QByteArray> lines = linesOf(stored());
    for (const Row& r : rows) {
        SCOPED_TRACE("item " + std::to_string(r.item) + " = " + r.line.toStdString());
        QList<QByteArray> edited = lines;
        edited[r.item - 1] = r.line;
        const QByteArray file = joinLines(edited);

        // Both halves start from the same defaults, so only the apply flag differs.
        InitSettings();
        const QByteArray before = stored();
        // With 0, start-up items are read but skip their settings entirely.
        EXPECT_EQ(readBytes(file, 0).status, Status::Complete);
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(r.applied());

        InitSettings();
        EXPECT_EQ(readBytes(file, 1).status, Status::Complete);
        EXPECT_TRUE(r.applied());
    }
}

TEST_F(SetupFile, AFileThatEndsEarlyLeavesTheLaterSettingsAlone)
{
    fillDistinctValues(5000);
    const QList<QByteArray> fromFile = linesOf(stored());
    std::vector<double> fileValues;
    for (const SetupItem& it : setupfile::setupItems())
        fileValues.push_back(it.packing == ItemPacking::Plain ? valueOf(it) : 0.0);

    fillDistinctValues(1);
    const QList<QByteArray> before = linesOf(stored());
    std::vector<double> oldValues;
    for (const SetupItem& it : setupfile::setupItems())
        oldValues.push_back(it.packing == ItemPacking::Plain ? valueOf(it) : 0.0);

    // The file holds only the first 5000 items.
    put(path("short.zrd"), joinLines(fromFile.mid(0, 5000)));
    ReadSetupFile(path("short.zrd"), 1);

    for (const SetupItem& it : setupfile::setupItems()) {
        // Discarded items are skipped because they share settings with earlier items that the file
        // does set, so their old values would not hold.
        if (it.packing != ItemPacking::Plain || it.use == ItemUse::Discarded)
            continue;
        const auto i = static_cast<std::size_t>(it.number - 1);
        ASSERT_EQ(valueOf(it), it.number <= 5000 ? fileValues[i] : oldValues[i]) << "item " << it.number;
    }
    // Start-up items on either side of the end: the port word from the file,
    // the panel word and the modem texts as they were.
    const QList<QByteArray> after = linesOf(stored());
    // Index 3 is item 4, the port word; 9462 is item 9463, the panel word; 9788 and 9790 are the
    // two modem texts, items 9789 and 9791.
    EXPECT_EQ(after[3], fromFile[3]);
    EXPECT_EQ(after[9462], before[9462]);
    EXPECT_EQ(after[9788], before[9788]);
    EXPECT_EQ(after[9790], before[9790]);
    // A file that simply ends is still a successful read and sets the caption.
    EXPECT_EQ(captions.size(), 1u);

    const ReadOutcome outcome = readBytes(joinLines(fromFile.mid(0, 5000)), 1);
    // Running out of items reports EndOfFile, with the 5000 items read.
    EXPECT_EQ(outcome.status, Status::EndOfFile);
    EXPECT_EQ(outcome.itemsRead, 5000);
}

TEST_F(SetupFile, ABadItemEndsTheReadThere)
{
    struct Row {
        int item;
        QByteArray line;
    };
    // Faults include out-of-range integers, non-numbers, a quoted number, an unclosed quote, text
    // after the closing quote, and two decimal points.
    const Row rows[] = {
        {27, "40000"},      {27, "32767.5"},   {27, "-32769"},     {27, "abc"},
        {27, "\"2\""},      {27, "1,5"},       {435, "1E39"},      {435, "nan"},
        {1, "\"KYVO"},      {2, "\"text\" x"}, {3, "1.5.2"},       {9851, "70000"},
    };
    // These values go into the file template, so items read from it show 2, 3 and -20.
    S.SetupDescriptionText = QStringLiteral("in the file");
    S.StageFilterType.fill(3);
    S.LimiterThresholdIndex = 2;
    S.SifShape.fill(-20.0f);
    const QList<QByteArray> lines = linesOf(stored());
    for (const Row& r : rows) {
        SCOPED_TRACE("item " + std::to_string(r.item) + " = " + r.line.toStdString());
        QList<QByteArray> edited = lines;
        edited[r.item - 1] = r.line;
        put(path("bad.zrd"), joinLines(edited));

        // Each row starts from defaults. AnalyzerRunFlag 0 and LceEqRelease(10) 1 act as markers:
        // the last item is never reached, so the marker keeps 1.
        resetToProgramStart();
        InitSettings();
        S.AnalyzerRunFlag = 0;
        S.LceEqRelease(10) = 1;
        captions.clear();
        ReadSetupFile(path("bad.zrd"), 1);
        // Items before the bad one are in; it and every later one are not.
        const int16_t limiterIndex = r.item > 6 ? 2 : 0;
        EXPECT_EQ(S.LimiterThresholdIndex, limiterIndex);
        EXPECT_EQ(S.StageFilterType(1), r.item > 27 ? 3 : 0);
        EXPECT_EQ(S.SifShape(1, 0), r.item > 435 ? -20.0f : 0.0f);
        EXPECT_EQ(S.LceEqRelease(10), 1);
        // The flag reads 1 here only when item 8, the one that starts the analyzer, was read
        // before the fault.
        EXPECT_EQ(S.AnalyzerRunFlag, r.item > 8 ? 1 : 0);
        // A read stopped by a fault is not a success, so it sets no caption.
        EXPECT_TRUE(captions.empty());

        const ReadOutcome outcome = readBytes(joinLines(edited), 1);
        EXPECT_EQ(outcome.status, Status::Stopped);
        // itemsRead counts the good items before the fault.
        EXPECT_EQ(outcome.itemsRead, r.item - 1);
    }
}

TEST_F(SetupFile, AMissingOrEmptyFileChangesNothing)
{
    const QByteArray before = stored();
    S.AnalyzerRunFlag = 0;
    // Neither a missing file nor a folder counts as a read: no caption, no flag.
    ReadSetupFile(path("KYVODATA.SET"), 1);
    // A folder of that name cannot be read as a file either.
    ReadSetupFile(dir.path(), 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(S.AnalyzerRunFlag, 0);
    EXPECT_TRUE(captions.empty());

    // An empty file ends before its first item: nothing is read, but the read
    // itself succeeded.
    put(path("empty.zrd"), "\r\n");
    ReadSetupFile(path("empty.zrd"), 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(S.AnalyzerRunFlag, 1);
    EXPECT_EQ(captions.size(), 1u);
}

// ---------------------------------------------------------------------------
// The factory defaults file the build puts beside the program.

TEST(FactoryDefaultsFile, IsTheWriterOutputOfTheFactoryDefaults)
{
    // /proc/self/exe is a Linux path that resolves to the test binary, whose folder should hold
    // the shipped file.
    const QString folder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
    const QByteArray shipped = contentsOf(folder + QStringLiteral("/Factory Defaults.zrd"));
    ASSERT_FALSE(shipped.isEmpty()) << "no Factory Defaults.zrd in " << folder.toStdString();
    resetToProgramStart();
    InitSettings();
    // The shipped file must equal the writer's output for the factory defaults, with item 3
    // written as 1.
    EXPECT_EQ(shipped, setupfile::setupFileContents(1));
    // Leaves the globals zeroed for whatever test runs next.
    resetToProgramStart();
}

} // namespace
