/*
 * The Save Setup File, Open Setup File and View/Edit File Description dialogs, each loaded afresh
 * and shown modal by its Show function, then unloaded when it ends. The save dialog routes its OK
 * through OkMode: a click or change in the folder list makes OK open the highlighted folder,
 * typing makes it store, and a name holding a separator (or the first run from Form_Load) makes it
 * split the name into folder and file. Storing probes an existing file's product id and protect
 * flag, refuses protected setup files, asks before overwriting, checks that the file can be
 * replaced, then writes it and retitles the main window. The open dialog's folder and file lists
 * share one folder reading; each selection reads the file's product id and description, and OK
 * reads, clamps and applies the setup. All three work on the setup file name and description held
 * in Settings.
 */
#include "main/setup_dialogs.h"

#include "core/numbers.h"
#include "core/safe_file.h"
#include "core/text.h"
#include "settings/clamp.h"
#include "ui/dialog_frame.h"
#include "main/apply_dsp_setup.h"
#include "settings/dsp_setup.h"
#include "ui/folder_lists.h"
#include "settings/settings.h"
#include "settings/setup_file.h"
#include "ui/beep.h"
#include "ui/geometry.h"
#include "ui/make_control.h"
#include "ui/message_box.h"
#include "ui/plain_text_box.h"
#include "ui/trapped_connection.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <array>
#include <memory>

namespace {

// The only ids isSetupProductId accepts as the first item of a setup file.
constexpr std::array<const char*, 3> kSetupProductIds = {"XEB2", "VELQ", "KYVO"};
const QString kSetupExtension = QStringLiteral(".zrd");
// Paths are split and joined on this separator only.
constexpr QChar kSeparator = u'/';

// The main window's caption after a store names the file as typed. The
// caption's program name here is the one the store has always written.
const QString kStoredCaptionHead = QStringLiteral("XEB III Ravaza Control Panel - ");

// "/data" and "show.zrd" give "/data/show.zrd"; "/" and "show.zrd" give "/show.zrd", with no
// doubled separator.
QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(kSeparator) ? folder + name : folder + kSeparator + name;
}

// A step of an action whose run-time errors only sound the beep: the action
// goes on with its next step.
template <class Step>
void beepOnError(Step&& step)
{
    // Any exception is caught, of whatever type.
    try {
        step();
    } catch (...) {
        ui::beep();
    }
}

// Unloading both before and after means each use starts from a fresh load and leaves nothing
// loaded.
template <class Window>
void showFreshModal()
{
    // A window left loaded (hidden) by another use starts afresh here, so its
    // opening steps run for this use.
    ui::Windows::unload(Window::kFormName);
    ui::Windows::get<Window>().showModal();
    ui::Windows::unload(Window::kFormName);
}

// A file that is there but cannot be read: what it holds is unknown, so it is
// guarded like any existing file.
bool existsUnread(const QString& fileName)
{
    // A missing file gives false, as does one that opens; only a present file that cannot be
    // opened gives true.
    if (!QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    return !file.open(QIODevice::ReadOnly);
}

void warn(const QString& title, const QString& text)
{
    ui::messageBox(title, text, ui::MessageButtons::Ok, ui::MessageIcon::Warning);
}

} // namespace

// The save dialog's probe matches without regard to case; the open dialog matches exactly.
bool isSetupProductId(const QString& id, bool caseSensitive)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const char* known : kSetupProductIds) {
        if (id.compare(QLatin1String(known), cs) == 0)
            return true;
    }
    return false;
}

void ShowSaveSetupDialog()
{
    showFreshModal<StoSet>();
}

void ShowOpenSetupDialog()
{
    showFreshModal<RecSet>();
}

void ShowDescriptionDialog()
{
    showFreshModal<Description>();
}

// ---------------------------------------------------------------------------
// Save Setup File

StoSet::StoSet() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Save Setup File"));
    dialogframe::setClientTwips(*this, 6720, 5130);

    ui::make<QLabel>(this, "DirLabel", QStringLiteral("Directories:"), 120, 120, 2895, 255);
    Dir1 = ui::make<FolderList>(this, "Dir1", 120, 375, 2895, 2235);
    Label1 = ui::make<QLabel>(this, "Label1", QString(), 120, 2670, 6480, 255);

    ui::make<QLabel>(this, "NameLabel", QStringLiteral("Store in File Name:"), 3240, 120, 3360, 255);
    Text1 = ui::make<QLineEdit>(this, "Text1", 3240, 375, 3360, 315);
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("OK"), 3240, 840, 1575, 375);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Cancel"), 5025, 840, 1575, 375);
    ProtectFlag = ui::make<QCheckBox>(this, "ProtectFlag", QStringLiteral("Protect from future overwrite"), 3240,
                                      1380, 3360, 315);

    ui::make<QLabel>(this, "DescriptionLabel", QStringLiteral("Description:"), 120, 3060, 2000, 255);
    SetupDescription = ui::make<ui::PlainTextBox>(this, "SetupDescription", 120, 3315, 6480, 1695);

    UI_CONNECT_TRAPPED(Dir1, &FolderList::onClick, this, Dir1_Click);
    Dir1->onChange = [this] { Dir1_Change(); };
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    UI_CONNECT_TRAPPED(Command1, &QPushButton::clicked, this, Command1_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    setCancelButton(Command2);
}

void StoSet::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    SetupDescription->setPlainText(Settings.SetupDescriptionText);
    // An empty name becomes just the extension, so the box never starts empty.
    if (Settings.SetupFileName.isEmpty())
        Settings.SetupFileName = kSetupExtension;
    Text1->setText(Settings.SetupFileName);
    // The OK action splits a full path into folder and name.
    OkMode = kSplitPath;
    // Runs the split branch once, so a stored full path such as "/data/setups/show.zrd" moves the
    // folder list to "/data/setups" and leaves "show.zrd" in the box.
    Command1_Click();
    refreshFolderLabel();
}

void StoSet::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Each showing puts the caret in the name box, after the base class has shown the window.
    Text1->setFocus();
}

void StoSet::Dir1_Click()
{
    // A click in the folder list makes the next OK open that folder rather than store.
    OkMode = kOpenFolder;
}

void StoSet::Dir1_Change()
{
    refreshFolderLabel();
    OkMode = kOpenFolder;
}

void StoSet::Text1_Change()
{
    OkMode = kStore;
}

void StoSet::Command2_Click()
{
    ui::Windows::unload(kFormName);
}

void StoSet::refreshFolderLabel()
{
    const QString path = Dir1->Path();
    Label1->setText(path);
    const int widthTwips = ui::pixelsToTwips(Label1->fontMetrics().horizontalAdvance(path));
    // A path too wide for the label, such as "/home/op/setups/live", is shown as the root, an
    // ellipsis and the last name, "/.../live".
    if (widthTwips > kFolderLabelMaxTwips) {
        // The root, an ellipsis, and the folder's own name: /.../Setups
        const QString root = QDir::rootPath();
        Label1->setText(root + QStringLiteral("...") + kSeparator + QFileInfo(path).fileName());
    }
}

void StoSet::Command1_Click()
{
    // The folder mode is checked first, so OK opens the folder even when the box holds a
    // separator.
    if (OkMode == kOpenFolder) {
        beepOnError([this] { Dir1->openHighlighted(); });
        OkMode = kStore;
        return;
    }
    // A typed separator makes OK a split, never a store, so a name with a folder in it takes two
    // OKs.
    if (Text1->text().contains(kSeparator) || OkMode == kSplitPath) {
        splitPathInNameBox();
        OkMode = kStore;
        return;
    }

    // A name of blanks only beeps and stores nothing.
    const QString name = core::trimBlanks(Text1->text());
    if (name.isEmpty()) {
        ui::beep();
        Text1->setFocus();
        return;
    }
    Settings.SetupFileName = joinPath(Dir1->Path(), name);
    // The extension is tested without regard to case: "show" becomes "show.zrd" in both the path
    // and the box, while "SHOW.ZRD" is kept as typed.
    if (!Settings.SetupFileName.endsWith(kSetupExtension, Qt::CaseInsensitive)) {
        Settings.SetupFileName += kSetupExtension;
        Text1->setText(Text1->text() + kSetupExtension);
    }
    store();
}

void StoSet::splitPathInNameBox()
{
    const QString text = Text1->text();
    const qsizetype last = text.lastIndexOf(kSeparator);
    if (last >= 0) {
        // For "/data/show.zrd" the separator is at 5: the folder "/data/" is chopped to "/data";
        // for "/show.zrd" the folder "/" keeps its one character.
        QString folder = text.left(last + 1);
        // The root keeps its separator.
        if (folder.size() > 1)
            folder.chop(1);
        // A folder that cannot be opened only beeps; the name box still takes the part after the
        // separator.
        beepOnError([&] { Dir1->setPath(folder); });
        Text1->setText(text.mid(last + 1));
    }
    // The beep sounds after every split, whether or not a separator was found.
    ui::beep();
}

// True only when the file opens and its first three items (id, description, protect flag) all
// read; the description is read only to reach the flag.
bool StoSet::probeExisting(QString& productId, int16_t& protect) const
{
    QFile file(Settings.SetupFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    setupfile::ItemReader reader(file);
    const std::optional<QString> id = reader.readText();
    if (!id)
        return false;
    const std::optional<QString> description = reader.readText();
    if (!description)
        return false;
    const std::optional<int16_t> flag = reader.readInteger();
    if (!flag || reader.failed())
        return false;
    productId = *id;
    protect = *flag;
    return true;
}

void StoSet::backToNameBox()
{
    Text1->setFocus();
}

void StoSet::store()
{
    const QString fileName = Settings.SetupFileName;

    QString productId;
    int16_t existingProtect = 0;
    const bool probed = probeExisting(productId, existingProtect);
    // A file that opens but whose first three items cannot be read is neither probed nor counted
    // as unread, so no question is asked for it.
    if (probed || existsUnread(fileName)) {
        ui::beep();
        // Protection holds only for a file whose id is a setup product id and whose flag is
        // nonzero; any other existing file only gets the overwrite question.
        if (probed && isSetupProductId(productId, false) && existingProtect != 0) {
            warn(QStringLiteral("Protected File Already Exists"),
                 fileName + QStringLiteral(" already exists and is protected. You will need to select a different "
                                           "filename if you wish to store this setup."));
            backToNameBox();
            return;
        }
        const ui::MessageAnswer answer =
            ui::messageBox(QStringLiteral("File Already Exists"),
                           fileName + QStringLiteral(" already exists. Do you wish to overwrite?"),
                           ui::MessageButtons::YesNo, ui::MessageIcon::Question, 1);
        // Focus returns to the name box whatever the answer; after No the dialog stays open for
        // another name.
        backToNameBox();
        if (answer != ui::MessageAnswer::Yes)
            return;
    }

    // Whether the file can be written is proven without touching it: the
    // file on disk stays whole until its replacement is complete.
    if (!core::canReplaceFile(fileName)) {
        ui::beep();
        warn(QStringLiteral("File Error"),
             QStringLiteral("Cannot open file ") + fileName.toUpper() + QStringLiteral(" for output."));
        backToNameBox();
        return;
    }

    // The protect flag is written as 1 or 0.
    const int16_t protect = ProtectFlag->isChecked() ? 1 : 0;
    Settings.SetupDescriptionText = SetupDescription->toPlainText();
    if (WriteSetupFile(fileName, protect)) {
        // The caption takes the name as it stands in the box, not the full path; with no main
        // window loaded nothing is retitled.
        if (ui::Form* main = ui::Windows::find("RavazaControl"))
            main->setWindowTitle(kStoredCaptionHead + Text1->text());
    } else {
        ui::beep();
        // The writer reports no error number of its own.
        const int errorNumber = 0;
        warn(QStringLiteral("Unable to Store File"),
             QStringLiteral("Error Code ") + core::plainNumber(errorNumber) + QStringLiteral(".  Disk Full or ") +
                 fileName + QStringLiteral(" cannot be opened.  Cancelling parameter store..."));
    }
    // Reached after a write, whether it succeeded or not; a refusal, a No or an unwritable file
    // returns earlier with the dialog still open.
    ui::Windows::unload(kFormName);
}

// ---------------------------------------------------------------------------
// Open Setup File

RecSet::RecSet() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("Open Setup File"));
    dialogframe::setClientTwips(*this, 6720, 5340);

    ui::make<QLabel>(this, "DirLabel", QStringLiteral("Directories:"), 120, 120, 3135, 255);
    // The two lists show one folder: they read it once between them.
    const auto reading = std::make_shared<FolderReading>();
    // Both lists are built on the one shared reading, not through ui::make.
    Dir1 = new FolderList(reading, this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    ui::placeTwips(*Dir1, 120, 375, 3135, 2235);
    ui::make<QLabel>(this, "FileLabel", QStringLiteral("Setup Files:"), 3465, 120, 3135, 255);
    File1 = new FileList(reading, QStringLiteral("*") + kSetupExtension, this);
    File1->setObjectName(QStringLiteral("File1"));
    ui::placeTwips(*File1, 3465, 375, 3135, 2235);

    ui::make<QLabel>(this, "DateLabel", QStringLiteral("Date:"), 120, 2760, 600, 255);
    SetupDate = ui::make<QLabel>(this, "SetupDate", QString(), 780, 2760, 3000, 255);
    ui::make<QLabel>(this, "DescriptionLabel", QStringLiteral("Description:"), 120, 3120, 1200, 255);
    SetupDescription = ui::make<QLabel>(this, "SetupDescription", QString(), 120, 3375, 6480, 1275);
    SetupDescription->setWordWrap(true);
    SetupDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetupDescription->setFrameShape(QFrame::Panel);
    SetupDescription->setFrameShadow(QFrame::Sunken);

    OKButton = ui::make<QPushButton>(this, "OKButton", QStringLiteral("OK"), 3465, 4800, 1470, 375);
    Command2 = ui::make<QPushButton>(this, "Command2", QStringLiteral("Cancel"), 5130, 4800, 1470, 375);

    Dir1->onChange = [this] { Dir1_Change(); };
    // While Form_Load moves the folder, the file list's path changes are ignored; Form_Load runs
    // the handler itself once at the end.
    File1->onPathChange = [this] {
        if (!opening_)
            File1_PathChange();
    };
    UI_CONNECT_TRAPPED(File1, &FileList::onClick, this, File1_Click);
    UI_CONNECT_TRAPPED(File1, &FileList::onDblClick, this, File1_DblClick);
    UI_CONNECT_TRAPPED(OKButton, &QPushButton::clicked, this, OKButton_Click);
    UI_CONNECT_TRAPPED(Command2, &QPushButton::clicked, this, Command2_Click);
    setCancelButton(Command2);
}

void RecSet::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    ProductIdRead.clear();
    // The file list follows the folder list at once, but its path-change
    // steps run once, at the end of the opening.
    opening_ = true;
    if (!Settings.SetupFileName.isEmpty()) {
        const QString& name = Settings.SetupFileName;
        // "/data/show.zrd" gives "/data/"; a name with no separator gives an empty folder.
        const QString folder = name.left(name.lastIndexOf(kSeparator) + 1);
        try {
            // A folder that cannot be reached falls back to the process's current folder.
            Dir1->setPath(folder);
        } catch (...) {
            recoverFolder();
        }
    }
    opening_ = false;
    // The pattern is set again before the single path-change run, which selects and reads the
    // first file.
    File1->setPattern(QStringLiteral("*") + kSetupExtension);
    File1_PathChange();
}

void RecSet::recoverFolder()
{
    const QString here = QDir::currentPath();
    try {
        Dir1->setPath(here);
    } catch (...) {
        ui::beep();
        warn(QStringLiteral("Drive Error"),
             QStringLiteral("Cannot Access Drive ") + here +
                 QStringLiteral(". Please verify formatted media is inserted and that drive door is closed."));
    }
}

void RecSet::Dir1_Change()
{
    File1->setPath(Dir1->Path());
}

void RecSet::File1_PathChange()
{
    // On an empty list no index is set, and File1_Click takes the file name as the list reports
    // it.
    if (File1->ListCount() > 0)
        File1->setListIndex(0);
    File1_Click();
}

void RecSet::File1_Click()
{
    const QString name = core::trimBlanks(File1->FileName());
    if (name.isEmpty()) {
        OKButton->setEnabled(false);
        SetupDescription->clear();
        SetupDate->clear();
        return;
    }
    OKButton->setEnabled(true);
    Settings.SetupFileName = joinPath(File1->Path(), name);
    // Formatted in the C locale, so weekday and month names stay English whatever the system
    // locale is; hours and minutes are written with no separator.
    SetupDate->setText(
        QLocale::c().toString(QFileInfo(Settings.SetupFileName).lastModified(), QStringLiteral("HHmm ddd d MMM yyyy")));

    // What this file holds, and nothing left over from the file selected before.
    ProductIdRead.clear();
    std::optional<QString> description;
    QFile file(Settings.SetupFileName);
    if (file.open(QIODevice::ReadOnly)) {
        setupfile::ItemReader reader(file);
        // An empty file, or an unreadable first item, leaves the id empty, which fails the check
        // below.
        if (!reader.atEnd())
            ProductIdRead = reader.readText().value_or(QString());
        // The description is read only after an exactly matching id.
        if (isSetupProductId(ProductIdRead, true) && !reader.atEnd())
            description = reader.readText();
    }

    if (!isSetupProductId(ProductIdRead, true)) {
        ui::beep();
        // The file name is cleared while OK stays enabled, so OK then shows the "Not a Setup File"
        // warning.
        Settings.SetupFileName.clear();
        SetupDescription->setText(QStringLiteral("Not a valid setup file."));
        SetupDate->clear();
        return;
    }
    SetupDescription->setText(description.value_or(QString()));
}

void RecSet::File1_DblClick()
{
    // The click runs first so that ProductIdRead and the file name belong to the file
    // double-clicked.
    File1_Click();
    if (OKButton->isEnabled())
        OKButton_Click();
}

void RecSet::OKButton_Click()
{
    // OK is disabled at once, so the action runs only once before the unload.
    OKButton->setEnabled(false);
    if (!isSetupProductId(ProductIdRead, true)) {
        warn(QStringLiteral("Not a Setup File"),
             QStringLiteral("File is not a compatible setup file.  Please click on OK to abort."));
    } else {
        // The setup is read, its values clamped, the dialog hidden, and only then is it applied.
        ReadSetupFile(Settings.SetupFileName, 0);
        ClampSetupSettings();
        hide();
        ApplyDSPSetup(1);
    }
    ui::Windows::unload(kFormName);
}

void RecSet::Command2_Click()
{
    ui::Windows::unload(kFormName);
}

// ---------------------------------------------------------------------------
// View/Edit File Description

Description::Description() : ui::Form(kFormName)
{
    setWindowTitle(QStringLiteral("View/Edit File Description"));
    dialogframe::setClientTwips(*this, 6000, 2955);
    Text1 = ui::make<ui::PlainTextBox>(this, "Text1", 120, 120, 5760, 2160);
    OK = ui::make<QPushButton>(this, "OK", QStringLiteral("OK"), 2760, 2460, 1455, 375);
    Cancel = ui::make<QPushButton>(this, "Cancel", QStringLiteral("Cancel"), 4425, 2460, 1455, 375);
    UI_CONNECT_TRAPPED(OK, &QPushButton::clicked, this, OK_Click);
    UI_CONNECT_TRAPPED(Cancel, &QPushButton::clicked, this, Cancel_Click);
    setCancelButton(Cancel);
}

void Description::Form_Load()
{
    dialogframe::centreOnScreen(*this);
    Text1->setPlainText(Settings.SetupDescriptionText);
}

void Description::OK_Click()
{
    // Only OK copies the edited text back into Settings; Cancel leaves the description as it was.
    Settings.SetupDescriptionText = Text1->toPlainText();
    ui::Windows::unload(kFormName);
}

void Description::Cancel_Click()
{
    ui::Windows::unload(kFormName);
}
