// Setup files: every stored setting as text, one item per line.
//
// Three kinds of file share the format: the setup files the operator saves and
// opens (".zrd"), the working-settings file "KYVODATA.SET" written at shut-down
// and read at start-up, and "Factory Defaults.zrd". The file is a fixed
// sequence of 9851 items in 46 blocks; the table of items (setupItems below)
// is the one description of that sequence, and the writer, the reader and the
// tests all walk it.
//
// Item forms
//   Text     the characters between two double quotes; a text may span lines
//            (the description can hold line breaks). A text never holds a
//            double quote: the writer puts an apostrophe in its place, since
//            a quote inside would end the text early and shift every later
//            item. Inside the program a line break is "\n"; in the file it is
//            CR LF, and the reader takes CR LF, LF or CR.
//   Integer  16-bit, decimal with a leading minus ("-10").
//   Single   32-bit float, "." as decimal point, at most 7 significant digits,
//            an exponent where the magnitude needs one ("0.25", "1E-05").
// Lines end with CR LF; the reader also takes LF alone. Numbers are always in
// the C locale. The reader takes the number forms older writers produced too
// (".25", "-.5", " 91", "1E-05"); an Integer item with a fraction is taken to
// the nearest integer, an exact half to the even one. Bytes and characters
// map one to one (see core/text.h).
//
// What the reader does with each item is the item's use: applied (stored into
// its setting), start-up only (stored only when the reader is asked to apply
// the start-up items: ports, bauds, headphone volume, balance and listen-to,
// the panel hand-over flags and the modem texts), or read and discarded (the
// product id, the protect flag, and the blocks that repeat settings already
// read, kept so that the later blocks stay in place).
#ifndef PANEL_SETTINGS_SETUP_FILE_H
#define PANEL_SETTINGS_SETUP_FILE_H

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

// Writes every item to the file at path (a relative path names a file in the
// current folder), creating it or replacing it whole; protect becomes item 3
// (1: the Save dialog refuses to overwrite the file). The new contents go to a
// temporary file beside the old one and replace it only when all of them were
// written, so a failure leaves the previous file as it was. True when the
// whole file was written; false after any failure, without a message.
bool WriteSetupFile(const QString& path, int16_t protect);

// Reads the file at path into the settings, item by item in table order.
// With applyStartupItems non-zero the start-up-only items are applied too.
// Items beyond the end of the file are skipped and their settings keep their
// values. Any failure - the file cannot be opened or read, an item is not of
// its form, a number does not fit its setting's type - ends the reading at
// that item: the items before it keep their new values, nothing is reported,
// and the main window's caption is left alone. Otherwise the caption becomes
// the program title and " Ravaza Control Panel", followed, when the operator
// opened the file (SettingsLoading false), by " - " and the file's name. The
// description (item 2) is taken only while SettingsLoading is false. No range
// is checked: the callers run the clamp afterwards.
void ReadSetupFile(const QString& path, int16_t applyStartupItems);


namespace setupfile {

enum class ItemForm : uint8_t { Text, Integer, Single };

enum class ItemUse : uint8_t { Applied, StartupOnly, Discarded };

// How an item's value relates to its setting.
enum class ItemPacking : uint8_t {
    Plain,        // the setting itself
    ProductId,    // "KYVO"
    Description,  // SetupDescriptionText, taken only while SettingsLoading is false
    ProtectFlag,  // the writer's protect argument
    PortWord,     // LocalPortIndex + ModemPortIndex x 256 + RemoteMode x 4096
    BaudWord,     // LocalBaudIndex + ModemBaudIndex x 256
    PanelWord,    // (PanelLevelControlsEnabled And 1) x 256 + (PanelHeadphoneEnabled And 1)
    PhoneNumber,  // ModemPhoneNumber, trimmed and cut when read
    ModemInit,    // ModemInit, trimmed and cut when read
    EmptyText,    // always ""
};

struct SetupItem {
    int number = 0;  // 1..9851, the item's place in the file
    int block = 0;   // 1..46
    ItemForm form = ItemForm::Integer;
    ItemUse use = ItemUse::Applied;
    ItemPacking packing = ItemPacking::Plain;
    // The setting the item holds, with its indexes (-1 where it has fewer), or
    // what the packed item stands for.
    const char* name = "";
    int index1 = -1;
    int index2 = -1;
    // For plain items: the setting in the settings model.
    int16_t* integer = nullptr;
    float* single = nullptr;
    // Reading (or skipping at the end of the file) this item also sets
    // AnalyzerRunFlag to 1.
    bool startsAnalyzer = false;
};

inline constexpr int kItemCount = 9851;
inline constexpr char kProductId[] = "KYVO";

// The items in file order; entry i is item i + 1.
const std::vector<SetupItem>& setupItems();

// The file's contents for the present settings, protect as item 3. Throws
// core::RunTimeError when a value has no form in the file (a packed word that
// does not fit 16 bits, a Single that is not finite).
QByteArray setupFileContents(int16_t protect);

// How a read ended.
struct ReadOutcome {
    enum class Status {
        Complete,    // every item was read
        EndOfFile,   // the file ended early; the items after it were skipped
        Stopped,     // an item could not be read or converted: the read ended there
        NotOpened,   // the file could not be opened
    };
    Status status = Status::NotOpened;
    int itemsRead = 0;  // items taken from the file
};

// The reader of ReadSetupFile over an open device, without the caption.
ReadOutcome readSetupItems(QIODevice& in, int16_t applyStartupItems);

// Item-by-item access to a file in this format, for readers that need only
// its first items (the setup file dialogs read the product id, description
// and protect flag) and for the curve memory files, which hold numbers in the
// same forms.
class ItemReader {
public:
    explicit ItemReader(QIODevice& in);

    // Nothing but blanks and line ends is left. Blank lines between items are
    // passed over here.
    bool atEnd();
    // Each returns nothing when the next item is not of its form; the reader
    // is then past the faulty item's line.
    std::optional<QString> readText();
    // Any number the form allows, finite.
    std::optional<double> readNumber();
    // A number taken to the nearest integer (halves to even), nothing when
    // that does not fit 16 bits.
    std::optional<int16_t> readInteger();
    // Nothing when the number is beyond the range of a float.
    std::optional<float> readSingle();
    // The device failed while reading.
    bool failed() const { return failed_; }

private:
    int peek();
    int get();
    bool fill();
    const QByteArray& readLine();

    QIODevice& in_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    QByteArray line_;
    bool failed_ = false;
};

// The text forms of single items, each with its CR LF.
QByteArray textItem(const QString& text);
QByteArray integerItem(int16_t value);
// Throws core::OverflowError for a value that is not finite.
QByteArray singleItem(float value);

} // namespace setupfile

#endif
