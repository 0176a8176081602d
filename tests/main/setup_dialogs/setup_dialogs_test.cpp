// The Save Setup File, Open Setup File and description dialogs, driven as the
// operator would through the modal runner, in a temporary folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <functional>
#include <memory>

#include "folders.h"
#include "laid_out_main_window.h"
#include "core/program_info.h"
#include "panel_state.h"
#include "settings/dsp_setup.h"
#include "ui/folder_lists.h"
#include "settings/settings.h"
#include "main/setup_dialogs.h"
#include "settings/setup_file.h"
#include "settings/type_table.h"
#include "test_files.h"
#include "ui/beep.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/ui_script.h"

namespace {

// S is a shorter name for the global settings model that the dialogs read and write, so each test
// sets the fields it checks before it opens a dialog and reads the results back from the same
// place.
SettingsModel& S = Settings;

// Reads the caption of the main window held by the window registry, which is where a store or an
// open is expected to write the name of the setup file.
QString mainCaption()
{
    return ui::Windows::get<RavazaControl>().windowTitle();
}

// Keeps only the titles of the recorded message boxes, in the order they were asked for, so a test
// can check which boxes appeared without matching their full texts; no boxes gives an empty list.
QStringList titlesOf(const std::vector<ui::MessageBoxRequest>& boxes)
{
    QStringList titles;
    for (const ui::MessageBoxRequest& box : boxes)
        titles << box.title;
    return titles;
}

// Collects the text of every row in list order; in the folder list a row also carries whatever
// decoration comes before a folder's name, such as the leading spaces in "  Sub".
QStringList entriesOf(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// A setup file of the given first lines (CR LF after each).
QByteArray fileOf(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    // Each line gets CR LF after it, so fileOf({"\"KYVO\"", "1"}) gives "\"KYVO\"\r\n1\r\n", and
    // an empty list gives an empty file.
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// Each test runs in its own temporary work folder, with the panel state reset and the laid-out
// main window in use; TearDown drops every window so that no dialog loaded by one test is found by
// the next.
class SetupDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checks that expect the dialogs to start in the current folder compare against folder(),
        // so nothing else here means anything if the folder could not be entered.
        ASSERT_TRUE(work_.entered());
        resetPanelState();
        useLaidOutMainWindow();
    }

    void TearDown() override
    {
        // The main window's registration is removed after the windows are forgotten, so the next
        // test's SetUp starts without it.
        forgetWindows();
        ui::Windows::unregisterWindow(RavazaControl::kFormName);
    }

    QString folder() const { return work_.path(); }
    // Joins with '/', so path("Setups/a.zrd") names a file in a subfolder; the dialogs are
    // expected to report paths in this same form.
    QString path(const QString& name) const { return folder() + QLatin1Char('/') + name; }

    // File > Save, the operator's steps done by `steps` while the window is up.
    void save(const std::function<void(StoSet&)>& steps)
    {
        // While the Save window is up, ShowSaveSetupDialog hands it to the modal runner, and the
        // steps act on it there as the operator would; the cast holds because this call only ever
        // shows a StoSet.
        ui::setModalRunner([&](ui::Form& form) { steps(static_cast<StoSet&>(form)); });
        ShowSaveSetupDialog();
        // Clearing the runner keeps a later dialog in the same test from running these steps,
        // whose captured references belong to this call only.
        ui::setModalRunner({});
    }
    void open(const std::function<void(RecSet&)>& steps)
    {
        // The same arrangement for File > Open, whose window is a RecSet.
        ui::setModalRunner([&](ui::Form& form) { steps(static_cast<RecSet&>(form)); });
        ShowOpenSetupDialog();
        ui::setModalRunner({});
    }

    // Types a name into the Save window and presses OK.
    static void typeAndStore(StoSet& window, const QString& name)
    {
        // Command1 is the Save window's OK button, and it acts on whatever Text1 holds at the
        // moment it is pressed.
        window.Text1->setText(name);
        ui::press(*window.Command1);
    }
    // Saves the present settings under name in the temporary folder.
    void saveAs(const QString& name, bool protect = false)
    {
        // The Save window opens with the current file name split into folder and name, so pressing
        // OK with that name left in the box stores the file under exactly this path.
        S.SetupFileName = path(name);
        save([&](StoSet& w) {
            // The protect flag is set on every call, so a file saved by this helper is unprotected
            // unless protect is asked for.
            w.ProtectFlag->setChecked(protect);
            typeAndStore(w, w.Text1->text());
        });
    }

    // Records every message box a dialog asks for and gives the answer set by answer(); tests read
    // messageBoxes() to check titles and full texts.
    ui::UiScript script;

private:
    // A short folder name, so that its path fits the folder label whole.
    WorkFolder work_{QDir::tempPath() + QStringLiteral("/sdXXXXXX")};
};

// --- Save Setup File ------------------------------------------------------

TEST_F(SetupDialogs, OpeningSplitsTheCurrentFileIntoFolderAndName)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Setups"));
    S.SetupFileName = path("Setups/a.zrd");
    // The count is taken before the window is loaded, so the single extra beep checked below is
    // the one given on opening.
    const int beeps = ui::beepCount();
    // Loading the window through the registry, without the modal runner, shows the state it opens
    // in; nothing is pressed.
    StoSet& window = ui::Windows::get<StoSet>();
    EXPECT_EQ(window.Dir1->Path(), path("Setups"));
    EXPECT_EQ(window.Text1->text(), "a.zrd");
    EXPECT_EQ(window.Label1->text(), path("Setups"));
    EXPECT_EQ(window.OkMode, StoSet::kStore);
    EXPECT_EQ(ui::beepCount(), beeps + 1);
    // Opening alone writes nothing to disk.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(SetupDialogs, OpeningWithoutACurrentFileOffersTheBareExtension)
{
    // With no current file the name box gets just the extension, the current file name becomes
    // ".zrd" as well, and the folder list starts in the current folder, which is folder().
    S.SetupFileName.clear();
    S.SetupDescriptionText = QStringLiteral("two\nlines");
    StoSet& window = ui::Windows::get<StoSet>();
    EXPECT_EQ(window.Text1->text(), ".zrd");
    EXPECT_EQ(S.SetupFileName, ".zrd");
    EXPECT_EQ(window.Dir1->Path(), folder());
    EXPECT_EQ(window.SetupDescription->toPlainText(), "two\nlines");
}

TEST_F(SetupDialogs, StoresUnderTheTypedNameWithTheExtensionAddedWhenMissing)
{
    struct Case {
        const char* typed;
        const char* stored;    // file name on disk
        const char* nameBox;   // and in the main window's caption
    };
    // "test" gains the extension; "TEST.ZRD" already ends in it, written in another case, so
    // nothing is added; "  Hall B.Zrd " is stored trimmed, while the name box and the caption keep
    // the spaces as typed.
    const Case cases[] = {
        {"test", "test.zrd", "test.zrd"},
        {"TEST.ZRD", "TEST.ZRD", "TEST.ZRD"},
        {"  Hall B.Zrd ", "Hall B.Zrd", "  Hall B.Zrd "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The main window is loaded before the store, so the caption checked afterwards is the one
        // the store wrote and not that of a window loaded just for the check.
        ui::Windows::get<RavazaControl>();
        S.SetupFileName = path("x.zrd");
        save([&](StoSet& w) {
            typeAndStore(w, QString::fromLatin1(c.typed));
            EXPECT_EQ(w.Text1->text(), QString::fromLatin1(c.nameBox));
        });
        EXPECT_EQ(S.SetupFileName, path(QString::fromLatin1(c.stored)));
        const QByteArray written = contentsOf(path(QString::fromLatin1(c.stored)));
        // Whatever the typed name, the stored file starts with the quoted id line.
        EXPECT_TRUE(written.startsWith("\"KYVO\"\r\n"));
        EXPECT_EQ(mainCaption(), "XEB III Ravaza Control Panel - " + QString::fromLatin1(c.nameBox));
        EXPECT_FALSE(ui::Windows::isLoaded(StoSet::kFormName));
        // Removing the file keeps the next case from meeting an existing file and the overwrite
        // question.
        ASSERT_TRUE(QFile::remove(path(QString::fromLatin1(c.stored))));
    }
    // None of the cases asked for a message box.
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SetupDialogs, StoresTheDescriptionAndTheProtectFlag)
{
    S.SetupDescriptionText = QStringLiteral("old");
    S.SetupFileName = path("p.zrd");
    save([](StoSet& w) {
        w.SetupDescription->setPlainText(QStringLiteral("Hall A\nsecond line"));
        w.ProtectFlag->setChecked(true);
        typeAndStore(w, w.Text1->text());
    });
    EXPECT_EQ(S.SetupDescriptionText, "Hall A\nsecond line");
    // The first three lines are the id, the description in quotes with its line break written as
    // CR LF, and 1 for the protect flag.
    EXPECT_TRUE(contentsOf(path("p.zrd")).startsWith("\"KYVO\"\r\n\"Hall A\r\nsecond line\"\r\n1\r\n"));
}

TEST_F(SetupDialogs, ATypedPathMovesToItsFolderFirstAndStoresOnTheNextOk)
{
    ASSERT_TRUE(QDir(folder()).mkpath("Setups/Deep"));
    S.SetupFileName = path("start.zrd");
    save([&](StoSet& w) {
        // A name with a folder part is not stored on the first OK: the folder list moves to that
        // folder, the bare name goes back into the box, and there is one beep, while the window
        // stays up.
        const int beeps = ui::beepCount();
        typeAndStore(w, path("Setups/Deep/a.zrd"));
        EXPECT_EQ(w.Dir1->Path(), path("Setups/Deep"));
        EXPECT_EQ(w.Label1->text(), path("Setups/Deep"));
        EXPECT_EQ(w.Text1->text(), "a.zrd");
        EXPECT_EQ(ui::beepCount(), beeps + 1);
        EXPECT_FALSE(QFile::exists(path("Setups/Deep/a.zrd")));
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));

        // A path relative to the folder shown, and the root keeps its separator.
        typeAndStore(w, QStringLiteral("../b.zrd"));
        EXPECT_EQ(w.Dir1->Path(), path("Setups"));
        // A name at the root moves the list to "/", not to an empty path.
        typeAndStore(w, QStringLiteral("/x.zrd"));
        EXPECT_EQ(w.Dir1->Path(), "/");
        EXPECT_EQ(w.Text1->text(), "x.zrd");
        // A folder that does not exist leaves the list where it is.
        typeAndStore(w, path("missing/c.zrd"));
        EXPECT_EQ(w.Dir1->Path(), "/");
        EXPECT_EQ(w.Text1->text(), "c.zrd");

        // Typing the full path again moves the list back to Setups/Deep, and the second OK on the
        // bare name stores the file there.
        typeAndStore(w, path("Setups/Deep/a.zrd"));
        ui::press(*w.Command1);
    });
    EXPECT_EQ(S.SetupFileName, path("Setups/Deep/a.zrd"));
    EXPECT_TRUE(contentsOf(path("Setups/Deep/a.zrd")).startsWith("\"KYVO\""));
}

TEST_F(SetupDialogs, OkOnAHighlightedFolderOpensItAndStoresNothing)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Sub"));
    S.SetupFileName = path("a.zrd");
    save([&](StoSet& w) {
        // Folder rows carry decoration before the name, so they are found by how they end.
        const QList<QListWidgetItem*> found = w.Dir1->findItems(QStringLiteral("Sub"), Qt::MatchEndsWith);
        ASSERT_EQ(found.size(), 1);
        w.Dir1->setCurrentItem(found[0]);
        // Calling the click handler after setting the current row is what turns OK into opening
        // the highlighted folder; setting the row alone does not.
        w.Dir1_Click();
        EXPECT_EQ(w.OkMode, StoSet::kOpenFolder);
        // This OK enters the folder and gives OK back its store meaning, so the next press stores
        // "a.zrd", the name still in the box, inside Sub.
        ui::press(*w.Command1);
        EXPECT_EQ(w.Dir1->Path(), path("Sub"));
        EXPECT_EQ(w.OkMode, StoSet::kStore);
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));
        ui::press(*w.Command1);
    });
    EXPECT_EQ(S.SetupFileName, path("Sub/a.zrd"));
    EXPECT_TRUE(QFile::exists(path("Sub/a.zrd")));
}

TEST_F(SetupDialogs, AnEmptyNameBeepsAndKeepsTheWindowOpen)
{
    S.SetupFileName = path("keep.zrd");
    save([](StoSet& w) {
        const int beeps = ui::beepCount();
        // A name of spaces only counts as empty; Command2 is Cancel and closes the window
        // afterwards.
        typeAndStore(w, QStringLiteral("   "));
        EXPECT_EQ(ui::beepCount(), beeps + 1);
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));
        ui::press(*w.Command2);
    });
    EXPECT_EQ(S.SetupFileName, path("keep.zrd"));
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(SetupDialogs, CancelStoresNothingAndKeepsTheFileName)
{
    S.SetupFileName = path("keep.zrd");
    S.SetupDescriptionText = QStringLiteral("before");
    save([](StoSet& w) {
        // Both the typed name and the edited description are dropped by Cancel; the settings'
        // description changes only when a file is stored.
        w.Text1->setText(QStringLiteral("other"));
        w.SetupDescription->setPlainText(QStringLiteral("typed"));
        ui::press(*w.Command2);
    });
    EXPECT_EQ(S.SetupFileName, path("keep.zrd"));
    EXPECT_EQ(S.SetupDescriptionText, "before");
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(ui::Windows::isLoaded(StoSet::kFormName));
}

// An existing file: protected ones are refused, others need a Yes; a file
// that does not give three items counts as absent.
TEST_F(SetupDialogs, AnExistingFileIsGuardedByItsProtectFlagAndAQuestion)
{
    struct Case {
        const char* what;
        QByteArray existing;
        ui::MessageAnswer answer;  // to the overwrite question, when asked
        QStringList boxes;
        bool overwritten;
    };
    const QStringList question{"File Already Exists"};
    const QStringList refused{"Protected File Already Exists"};
    // The protect flag is the third line, and -1 counts as set just as 1 does. A lower-case id and
    // the older id are also held to the flag; under a foreign id the flag is ignored and the
    // question is asked. With two lines, an empty file or a flag that is not a number, the file
    // counts as absent: there is no box and it is overwritten.
    const Case cases[] = {
        {"protected", fileOf({"\"KYVO\"", "\"d\"", "1"}), ui::MessageAnswer::Yes, refused, false},
        {"protected, id in lower case", fileOf({"\"kyvo\"", "\"d\"", "-1"}), ui::MessageAnswer::Yes, refused, false},
        {"protected, older id", fileOf({"\"XEB2\"", "\"\"", "1"}), ui::MessageAnswer::Yes, refused, false},
        {"protected, foreign id", fileOf({"\"OTHER\"", "\"d\"", "1"}), ui::MessageAnswer::Yes, question, true},
        {"unprotected, No", fileOf({"\"VELQ\"", "\"d\"", "0"}), ui::MessageAnswer::No, question, false},
        {"unprotected, Yes", fileOf({"\"KYVO\"", "\"d\"", "0"}), ui::MessageAnswer::Yes, question, true},
        {"two items only", fileOf({"\"KYVO\"", "\"d\""}), ui::MessageAnswer::Yes, {}, true},
        {"empty", QByteArray(), ui::MessageAnswer::Yes, {}, true},
        {"protect flag not a number", fileOf({"\"KYVO\"", "\"d\"", "yes"}), ui::MessageAnswer::Yes, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that only this case's boxes are compared.
        script.clear();
        put(path("e.zrd"), c.existing);
        S.SetupFileName = path("e.zrd");
        // The answer is set before the store; cases that never ask the question leave it unused.
        script.answer(c.answer);
        save([](StoSet& w) {
            typeAndStore(w, w.Text1->text());
            // After a refusal or a No the window is still up and Cancel closes it; after a store
            // it has already gone.
            if (ui::Windows::isLoaded(StoSet::kFormName))
                ui::press(*w.Command2);
        });
        EXPECT_EQ(titlesOf(script.messageBoxes()), c.boxes);
        const QByteArray now = contentsOf(path("e.zrd"));
        if (c.overwritten)
            EXPECT_TRUE(now.startsWith("\"KYVO\"\r\n\"\"\r\n0\r\n")) << now.left(40).toStdString();
        else
            EXPECT_EQ(now, c.existing);
        // Refused or not, the new name is the current one.
        EXPECT_EQ(S.SetupFileName, path("e.zrd"));
    }
}

// A file that cannot be read may still be protected or precious: it is not
// replaced without a Yes.
TEST_F(SetupDialogs, AnExistingFileThatCannotBeReadIsReplacedOnlyAfterAYes)
{
    const QByteArray original = fileOf({"\"KYVO\"", "\"mine\"", "1"});
    put(path("u.zrd"), original);
    // Mode 0200 lets the owner write the file but not read it, so the store cannot read its
    // protect flag.
    setMode(path("u.zrd"), 0200);
    S.SetupFileName = path("u.zrd");
    script.answer(ui::MessageAnswer::No);
    bool unreadable = false;
    save([&](StoSet& w) {
        {
            // The readability check and the store are both made while user is in scope, so the
            // check tells whether the dialog met an unreadable file.
            const OrdinaryUser user;
            unreadable = !QFile(path("u.zrd")).open(QIODevice::ReadOnly);
            typeAndStore(w, w.Text1->text());
        }
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));
        ui::press(*w.Command2);
    });
    setMode(path("u.zrd"), 0644);
    // If the file could be read anyway, the case under test never arose, so the test is skipped
    // rather than failed.
    if (!unreadable)
        GTEST_SKIP() << "this process reads files without read permission";
    // An unreadable file gets the overwrite question and nothing else, and with the answer No the
    // original bytes stay as they were.
    EXPECT_EQ(script.messageBoxes(),
              (std::vector<ui::MessageBoxRequest>{{"File Already Exists",
                                                   path("u.zrd") + " already exists. Do you wish to overwrite?",
                                                   ui::MessageButtons::YesNo, ui::MessageIcon::Question, 1}}));
    EXPECT_EQ(contentsOf(path("u.zrd")), original);
}

TEST_F(SetupDialogs, TheGuardBoxesSayWhichFileAndHowToAnswer)
{
    // Two files in turn, the first protected and the second not, collect one box each, so both
    // texts are checked in one list.
    put(path("g.zrd"), fileOf({"\"KYVO\"", "\"d\"", "1"}));
    S.SetupFileName = path("g.zrd");
    save([](StoSet& w) {
        typeAndStore(w, w.Text1->text());
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));
        ui::press(*w.Command2);
    });
    put(path("h.zrd"), fileOf({"\"KYVO\"", "\"d\"", "0"}));
    S.SetupFileName = path("h.zrd");
    script.answer(ui::MessageAnswer::No);
    save([](StoSet& w) {
        typeAndStore(w, w.Text1->text());
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));
        ui::press(*w.Command2);
    });
    const std::vector<ui::MessageBoxRequest> boxes = script.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], (ui::MessageBoxRequest{"Protected File Already Exists",
                                               path("g.zrd") +
                                                   " already exists and is protected. You will need to select a "
                                                   "different filename if you wish to store this setup.",
                                               ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(boxes[1], (ui::MessageBoxRequest{"File Already Exists",
                                               path("h.zrd") + " already exists. Do you wish to overwrite?",
                                               ui::MessageButtons::YesNo, ui::MessageIcon::Question, 1}));
}

// The file on disk is never emptied to find out whether it can be written.
TEST_F(SetupDialogs, AFolderThatCannotBeWrittenKeepsTheOriginalFileWhole)
{
    // Five lines, so a file cut down to its first lines by a failed store would also show up as a
    // difference.
    const QByteArray original = fileOf({"\"KYVO\"", "\"mine\"", "0", "1", "2"});
    put(path("r.zrd"), original);
    // The file itself may be written; only its folder refuses new files.
    setMode(path("r.zrd"), 0666);
    S.SetupFileName = path("r.zrd");
    script.answer(ui::MessageAnswer::Yes);
    bool readOnlyHeld = false;
    save([&](StoSet& w) {
        {
            // While readOnly is in scope the work folder refuses new files; effective() reports
            // whether that took hold for this process.
            const ReadOnlyFolder readOnly(folder());
            readOnlyHeld = readOnly.effective();
            typeAndStore(w, w.Text1->text());
        }
        EXPECT_TRUE(ui::Windows::isLoaded(StoSet::kFormName));
        ui::press(*w.Command2);
    });
    if (!readOnlyHeld)
        GTEST_SKIP() << "this process writes into read-only folders";
    const std::vector<ui::MessageBoxRequest> boxes = script.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The first box is the overwrite question, answered Yes; the second reports the failure with
    // the path in upper case.
    EXPECT_EQ(boxes[1], (ui::MessageBoxRequest{"File Error",
                                               "Cannot open file " + path("r.zrd").toUpper() + " for output.",
                                               ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(contentsOf(path("r.zrd")), original);
    // No temporary or hidden file is left beside the original.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.zrd"});
}

TEST_F(SetupDialogs, AWriteThatFailsIsReportedAndClosesTheWindowWithTheOriginalKept)
{
    const QByteArray original = fileOf({"\"KYVO\"", "\"mine\"", "0"});
    put(path("full.zrd"), original);
    S.SetupFileName = path("full.zrd");
    script.answer(ui::MessageAnswer::Yes);
    save([](StoSet& w) {
        // While diskFull is in scope, writing stops at the size limit, so the store fails after
        // the Yes.
        const FileSizeLimit diskFull(4096);
        typeAndStore(w, w.Text1->text());
    });
    const std::vector<ui::MessageBoxRequest> boxes = script.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The write error closes the window, unlike the open error above, and the original file is
    // still whole.
    EXPECT_EQ(boxes[1], (ui::MessageBoxRequest{"Unable to Store File",
                                               "Error Code  0.  Disk Full or " + path("full.zrd") +
                                                   " cannot be opened.  Cancelling parameter store...",
                                               ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(contentsOf(path("full.zrd")), original);
    EXPECT_FALSE(ui::Windows::isLoaded(StoSet::kFormName));
}

TEST_F(SetupDialogs, ALongFolderIsShownByItsRootAndItsOwnName)
{
    // Two folders of 60 letters each make the path too long for the label, which then shows only
    // the root, an ellipsis and the last folder's name.
    const QString longName = QString(60, u'L');
    const QString deep = folder() + "/" + longName + "/" + longName + "/Setups";
    ASSERT_TRUE(QDir().mkpath(deep));
    S.SetupFileName = deep + "/a.zrd";
    StoSet& window = ui::Windows::get<StoSet>();
    EXPECT_EQ(window.Label1->text(), "/.../Setups");
    // Unloaded so that the next get makes a fresh window from the new, short file name, whose
    // folder is shown whole.
    ui::Windows::unload(StoSet::kFormName);

    S.SetupFileName = path("a.zrd");
    EXPECT_EQ(ui::Windows::get<StoSet>().Label1->text(), folder());
}

// --- Open Setup File ------------------------------------------------------

// Through the main window's File menu.
TEST_F(SetupDialogs, SaveThenOpenRestoresTheSetupAndAppliesTheDspSetupAgain)
{
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    // Values that differ from those InitSettings sets, so the open can be seen to bring each one
    // back.
    S.BandwidthIndex = 4;
    S.StageFilterType(1) = typeCode(FilterType::Lowpass);
    S.LowpassCutoff(1) = 1234;
    S.GraphicGains(9, 3) = 17;
    S.SetupDescriptionText = QStringLiteral("Hall A\nsecond line");
    S.SetupFileName = path("hall.zrd");
    // A reference dynamic_cast throws std::bad_cast if any other window reaches the runner.
    ui::setModalRunner([](ui::Form& form) {
        auto& w = dynamic_cast<StoSet&>(form);
        ui::press(*w.Command1);
    });
    // StoreCom and RecallCom are the File menu's actions; triggering them runs the same dialogs as
    // the menu does.
    main.StoreCom->trigger();
    ASSERT_TRUE(QFile::exists(path("hall.zrd")));
    EXPECT_EQ(main.windowTitle(), "XEB III Ravaza Control Panel - hall.zrd");

    // Besides resetting the settings, the values worked out by the DSP setup are zeroed, so their
    // expected values after the open can only come from the DSP setup run again for the bandwidth
    // read.
    InitSettings();
    S.SetupDescriptionText.clear();
    S.SampleFrequency = 0;
    DspSetup.TapBlockSize = 0;
    S.SetupFileName.clear();
    ui::setModalRunner([](ui::Form& form) {
        auto& w = dynamic_cast<RecSet&>(form);
        // The saved file is the only one listed, it is selected on opening, and its description is
        // shown before OK.
        EXPECT_EQ(entriesOf(*w.File1), QStringList{"hall.zrd"});
        EXPECT_EQ(w.File1->FileName(), "hall.zrd");
        EXPECT_EQ(w.SetupDescription->text(), "Hall A\nsecond line");
        EXPECT_TRUE(w.OKButton->isEnabled());
        ui::press(*w.OKButton);
    });
    main.RecallCom->trigger();
    EXPECT_FALSE(ui::Windows::isLoaded(RecSet::kFormName));
    EXPECT_EQ(S.SetupFileName, path("hall.zrd"));
    EXPECT_EQ(S.BandwidthIndex, 4);
    EXPECT_EQ(S.LowpassCutoff(1), 1234);
    EXPECT_EQ(S.GraphicGains(9, 3), 17);
    EXPECT_EQ(S.SetupDescriptionText, "Hall A\nsecond line");
    // The DSP setup ran for the bandwidth read.
    EXPECT_EQ(S.SampleFrequency, 24000.0f);
    EXPECT_EQ(DspSetup.TapBlockSize, 752);
    // The bandwidth read is also shown by the main window's matching button.
    EXPECT_TRUE(main.BWButton.button(4)->isChecked());
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SetupDialogs, OpenMakesWhatItReadLegalAndNamesTheFileInTheMainCaption)
{
    RavazaControl& main = ui::Windows::get<RavazaControl>();
    S.TraceSelect = 7;
    S.StageFilterType(2) = 40;
    // The stored file holds an out-of-range trace selection and filter type, as the direct read
    // below confirms.
    saveAs("wild.zrd");
    // The file holds the values as they were.
    InitSettings();
    ReadSetupFile(path("wild.zrd"), 0);
    ASSERT_EQ(S.TraceSelect, 7);
    ASSERT_EQ(S.StageFilterType(2), 40);

    InitSettings();
    S.SetupFileName = path("wild.zrd");
    // The caption is set to something else first, so the check below shows that the read set it.
    main.setWindowTitle(QStringLiteral("before"));
    // The reader sets the main window's caption.
    ui::setModalRunner([](ui::Form& form) { ui::press(*dynamic_cast<RecSet&>(form).OKButton); });
    main.RecallCom->trigger();
    EXPECT_FALSE(ui::Windows::isLoaded(RecSet::kFormName));
    // Opening through the dialog replaces the out-of-range values with legal ones: trace selection
    // 2 and the two-channel adaptive filter type.
    EXPECT_EQ(S.TraceSelect, 2);
    EXPECT_EQ(S.StageFilterType(2), typeCode(FilterType::TwoChannelAdaptive));
    EXPECT_EQ(main.windowTitle(), program::title() + QStringLiteral(" Ravaza Control Panel - wild.zrd"));
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(SetupDialogs, OpenListsOnlySetupFilesInAnyCaseAndStartsInTheCurrentFilesFolder)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Setups"));
    // Setup files are those ending in ".zrd" in any letter case; "notes.txt", and "zrd" with no
    // dot, are left out.
    put(path("Setups/b.zrd"), fileOf({"\"KYVO\"", "\"bee\"", "0"}));
    put(path("Setups/A.ZRD"), fileOf({"\"VELQ\"", "\"ay\"", "0"}));
    put(path("Setups/notes.txt"), "text");
    put(path("Setups/zrd"), "no dot");
    S.SetupFileName = path("Setups/b.zrd");
    open([&](RecSet& w) {
        EXPECT_EQ(w.Dir1->Path(), path("Setups"));
        EXPECT_EQ(entriesOf(*w.File1), (QStringList{"A.ZRD", "b.zrd"}));
        // The first file is selected on opening.
        EXPECT_EQ(w.File1->FileName(), "A.ZRD");
        // Selecting a file, including the selection made on opening, makes it the current file at
        // once, before any OK.
        EXPECT_EQ(S.SetupFileName, path("Setups/A.ZRD"));
        EXPECT_EQ(w.SetupDescription->text(), "ay");
        ui::press(*w.Command2);
    });
}

TEST_F(SetupDialogs, OpenFallsBackToTheCurrentFolderWhenTheFilesFolderIsGone)
{
    put(path("here.zrd"), fileOf({"\"KYVO\"", "\"d\"", "0"}));
    // The current file's folder does not exist, so the lists start in the current folder, which is
    // folder(), and no box is shown.
    S.SetupFileName = path("gone/x.zrd");
    open([&](RecSet& w) {
        EXPECT_EQ(w.Dir1->Path(), folder());
        EXPECT_EQ(entriesOf(*w.File1), QStringList{"here.zrd"});
        ui::press(*w.Command2);
    });
    EXPECT_TRUE(script.messageBoxes().empty());
}

// Markup in a file's description or a folder's name is text like any other:
// shown as written, never rendered (nor a picture it names read).
TEST_F(SetupDialogs, DescriptionsAndFolderNamesAreShownAsWrittenNotAsMarkup)
{
    const QString marked = QStringLiteral("a <b>x</b>");
    // Asserted first because this text would be taken as markup by auto-detection, which is what
    // makes the plain-text checks below meaningful.
    ASSERT_TRUE(Qt::mightBeRichText(marked));
    put(path("marked.zrd"), fileOf({"\"KYVO\"", "\"a <b>x</b>\"", "0"}));
    S.SetupFileName = path("marked.zrd");
    open([&](RecSet& w) {
        EXPECT_EQ(w.SetupDescription->text(), marked);
        EXPECT_EQ(w.SetupDescription->textFormat(), Qt::PlainText);
        EXPECT_EQ(w.SetupDate->textFormat(), Qt::PlainText);
        ui::press(*w.Command2);
    });

    // A folder named like markup is shown in the Save window's folder label exactly as named.
    const QString folderName = QStringLiteral("<i>deep");
    ASSERT_TRUE(QDir(folder()).mkdir(folderName));
    S.SetupFileName = path(folderName + QStringLiteral("/a.zrd"));
    save([&](StoSet& w) {
        EXPECT_EQ(w.Label1->text(), path(folderName));
        EXPECT_EQ(w.Label1->textFormat(), Qt::PlainText);
        ui::press(*w.Command2);
    });
}

TEST_F(SetupDialogs, SelectionShowsTheFilesDateAndDescriptionOrRefusesItsId)
{
    // All five files get the same modification time; a valid file shows it as hours and minutes,
    // weekday and date, without seconds.
    const QDateTime stamp(QDate(2003, 3, 20), QTime(14, 32, 5));
    struct Case {
        const char* name;
        QByteArray contents;
        bool valid;
        const char* description;
    };
    // The ids "KYVO" and "XEB2" written exactly are valid, and "XEB2" with no further lines gives
    // an empty description. A lower-case id, an empty file and a number in place of the id are
    // refused: the description box shows "Not a valid setup file.", the date stays empty, the
    // current file name is cleared and one beep is given.
    const Case cases[] = {
        {"a-kyvo.zrd", fileOf({"\"KYVO\"", "\"first\"", "0"}), true, "first"},
        {"b-xeb2.zrd", fileOf({"\"XEB2\""}), true, ""},
        {"c-lower.zrd", fileOf({"\"kyvo\"", "\"d\"", "0"}), false, "Not a valid setup file."},
        {"d-empty.zrd", QByteArray(), false, "Not a valid setup file."},
        {"e-number.zrd", fileOf({"12", "\"d\""}), false, "Not a valid setup file."},
    };
    for (const Case& c : cases) {
        put(path(QString::fromLatin1(c.name)), c.contents);
        QFile file(path(QString::fromLatin1(c.name)));
        // setFileTime works only on an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    S.SetupFileName = path("a-kyvo.zrd");
    open([&](RecSet& w) {
        for (int i = 0; i < w.File1->count(); ++i) {
            // Rows are matched to cases by position, which holds because the names start a-, b-,
            // c-, d- and e- and are listed in that order.
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            const int beeps = ui::beepCount();
            w.File1->setCurrentRow(i);  // as a click selects it
            EXPECT_EQ(w.SetupDescription->text(), QString::fromLatin1(c.description));
            EXPECT_EQ(w.SetupDate->text(), c.valid ? "1432 Thu 20 Mar 2003" : "");
            EXPECT_EQ(S.SetupFileName, c.valid ? path(QString::fromLatin1(c.name)) : QString());
            EXPECT_EQ(ui::beepCount(), beeps + (c.valid ? 0 : 1));
            // OK stays available: it says why it will not open the file.
            EXPECT_TRUE(w.OKButton->isEnabled());
        }
        ui::press(*w.Command2);
    });
}

TEST_F(SetupDialogs, OpenRefusesAFileWhoseIdIsNotWrittenExactly)
{
    put(path("lower.zrd"), fileOf({"\"kyvo\"", "\"d\"", "0", "1"}));
    S.SetupFileName = path("lower.zrd");
    S.SetupDescriptionText = QStringLiteral("unchanged");
    // This is what the current settings would write; comparing it afterwards shows that the
    // refused read changed none of them.
    const QByteArray before = setupfile::setupFileContents(0);
    open([](RecSet& w) { ui::press(*w.OKButton); });
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0],
              (ui::MessageBoxRequest{"Not a Setup File",
                                     "File is not a compatible setup file.  Please click on OK to abort.",
                                     ui::MessageButtons::Ok, ui::MessageIcon::Warning, 0}));
    EXPECT_EQ(setupfile::setupFileContents(0), before);
    // The refused file is no longer the current one, and the window closes after the box.
    EXPECT_EQ(S.SetupFileName, QString());
    EXPECT_FALSE(ui::Windows::isLoaded(RecSet::kFormName));
}

TEST_F(SetupDialogs, AnEmptyFileIsNotASetupFileWhateverWasSelectedBefore)
{
    put(path("a.zrd"), fileOf({"\"KYVO\"", "\"d\"", "0"}));
    put(path("b.zrd"), QByteArray());
    S.SetupFileName = path("a.zrd");
    open([&](RecSet& w) {
        // ProductIdRead holds the id of the selected file; selecting the empty file clears it
        // instead of keeping "KYVO", so OK refuses that file.
        ASSERT_EQ(w.ProductIdRead, "KYVO");
        w.File1->setCurrentRow(1);
        EXPECT_EQ(w.ProductIdRead, "");
        ui::press(*w.OKButton);
    });
    EXPECT_EQ(titlesOf(script.messageBoxes()), QStringList{"Not a Setup File"});
}

TEST_F(SetupDialogs, AFolderWithoutSetupFilesOffersNoOk)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Empty"));
    // The trailing separator names the folder Empty with no file in it.
    S.SetupFileName = path("Empty/");
    open([&](RecSet& w) {
        EXPECT_EQ(w.File1->count(), 0);
        EXPECT_FALSE(w.OKButton->isEnabled());
        EXPECT_EQ(w.SetupDate->text(), "");
        EXPECT_EQ(w.SetupDescription->text(), "");
        ui::press(*w.Command2);
    });
}

TEST_F(SetupDialogs, ArrowKeysInTheFolderListHighlightAFolderAsAClickDoes)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Sub"));
    S.SetupFileName = path("a.zrd");
    save([&](StoSet& w) {
        int highlights = 0;
        // Every call to the folder list's click handler is counted, then passed on to the handler
        // the window installed.
        const std::function<void()> click = w.Dir1->onClick;
        w.Dir1->onClick = [&] {
            ++highlights;
            click();
        };
        // The list refilled by code highlights nothing on the operator's behalf.
        w.Dir1->setPath(path("Sub"));
        w.Dir1->setPath(folder());
        EXPECT_EQ(highlights, 0);

        // A name in the box and OK in its store meaning, so the change made by the arrow key can
        // be seen.
        w.Text1->setText(QStringLiteral("b.zrd"));
        ASSERT_EQ(w.OkMode, StoSet::kStore);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // Sent straight to the list: the highlight moves down to Sub and the click handler runs
        // once, so OK now opens that folder.
        QCoreApplication::sendEvent(w.Dir1, &down);
        EXPECT_EQ(highlights, 1);
        EXPECT_EQ(w.Dir1->highlightedPath(), path("Sub"));
        EXPECT_EQ(w.OkMode, StoSet::kOpenFolder);
        ui::press(*w.Command1);
        EXPECT_EQ(w.Dir1->Path(), path("Sub"));
        ui::press(*w.Command2);
    });
    // Cancel after entering Sub left no file in it.
    EXPECT_TRUE(QDir(path("Sub")).entryList(QDir::Files).isEmpty());
}

TEST_F(SetupDialogs, MovingTheFolderListShowsThatFoldersFiles)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Sub"));
    put(path("Sub/s.zrd"), fileOf({"\"KYVO\"", "\"sub\"", "0"}));
    put(path("top.zrd"), fileOf({"\"KYVO\"", "\"top\"", "0"}));
    S.SetupFileName = path("top.zrd");
    open([&](RecSet& w) {
        EXPECT_EQ(w.SetupDescription->text(), "top");
        // Moving the folder list refills the file list, selects its first file as the current one
        // and shows that file's description.
        w.Dir1->setPath(path("Sub"));
        EXPECT_EQ(entriesOf(*w.File1), QStringList{"s.zrd"});
        EXPECT_EQ(S.SetupFileName, path("Sub/s.zrd"));
        EXPECT_EQ(w.SetupDescription->text(), "sub");
        ui::press(*w.Command2);
    });
}

// A folder of many files takes long to read: the two lists read each folder
// they move to once between them, and a new pattern is applied to what was read.
TEST_F(SetupDialogs, OpenReadsEachFolderOnceForBothListsAndAllPatterns)
{
    ASSERT_TRUE(QDir(folder()).mkdir("Sub"));
    put(path("Sub/s.zrd"), fileOf({"\"KYVO\"", "\"sub\"", "0"}));
    put(path("top.zrd"), fileOf({"\"KYVO\"", "\"top\"", "0"}));
    put(path("notes.txt"), "text");
    struct Case {
        const char* setupFile;
        int readsToOpen;  // the current folder as the lists are made, then the file's own
    };
    // With the file in the current folder the lists read one folder; with it in Sub they read the
    // current folder as they are made, then Sub.
    const Case cases[] = {{"top.zrd", 1}, {"Sub/s.zrd", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setupFile);
        S.SetupFileName = path(QString::fromLatin1(c.setupFile));
        const int before = FolderReading::readsSoFar();
        open([&](RecSet& w) {
            EXPECT_EQ(FolderReading::readsSoFar() - before, c.readsToOpen);
            ui::press(*w.Command2);
        });
    }

    S.SetupFileName = path("top.zrd");
    open([&](RecSet& w) {
        int reads = FolderReading::readsSoFar();
        w.Dir1->setPath(path("Sub"));
        // Each move reads the new folder once, for both the folder list and the file list.
        EXPECT_EQ(FolderReading::readsSoFar(), ++reads);
        EXPECT_EQ(entriesOf(*w.File1), QStringList{"s.zrd"});

        w.Dir1->setPath(folder());
        EXPECT_EQ(FolderReading::readsSoFar(), ++reads);
        EXPECT_EQ(entriesOf(*w.File1), QStringList{"top.zrd"});
        EXPECT_EQ(w.SetupDescription->text(), "top");
        // The folder list shows Sub as its last row, with its name after two spaces.
        EXPECT_TRUE(entriesOf(*w.Dir1).last().endsWith("  Sub"));

        // A new pattern is applied to the folder already read: "*.TXT" finds "notes.txt"
        // regardless of case, and no file is left selected.
        w.File1->setPattern(QStringLiteral("*.TXT"));
        EXPECT_EQ(entriesOf(*w.File1), QStringList{"notes.txt"});
        EXPECT_EQ(w.File1->FileName(), "");
        w.File1->setPattern(QStringLiteral("*"));
        EXPECT_EQ(entriesOf(*w.File1), (QStringList{"notes.txt", "top.zrd"}));
        // No pattern change read the folder again.
        EXPECT_EQ(FolderReading::readsSoFar(), reads);
        ui::press(*w.Command2);
    });
}

TEST_F(SetupDialogs, CancelAfterASelectionKeepsTheSelectedFileAsTheCurrentOne)
{
    put(path("a.zrd"), fileOf({"\"KYVO\"", "\"d\"", "0"}));
    put(path("b.zrd"), fileOf({"\"KYVO\"", "\"d\"", "0"}));
    S.SetupFileName = path("a.zrd");
    open([](RecSet& w) {
        w.File1->setCurrentRow(1);
        ui::press(*w.Command2);
    });
    // Cancel keeps the file selected last as the current one, but the settings' description is not
    // taken from it.
    EXPECT_EQ(S.SetupFileName, path("b.zrd"));
    EXPECT_EQ(S.SetupDescriptionText, QString());
    EXPECT_FALSE(ui::Windows::isLoaded(RecSet::kFormName));
}

TEST_F(SetupDialogs, ADoubleClickOpensTheFile)
{
    S.LowpassCutoff(2) = 2222;
    // The file holds 2222; the value is then changed, so only reading the file can bring 2222
    // back.
    saveAs(QStringLiteral("dbl.zrd"));
    S.LowpassCutoff(2) = 1000;
    open([](RecSet& w) { w.File1_DblClick(); });
    EXPECT_EQ(S.LowpassCutoff(2), 2222);
    EXPECT_FALSE(ui::Windows::isLoaded(RecSet::kFormName));
}

// --- View/Edit File Description -------------------------------------------

TEST_F(SetupDialogs, TheDescriptionIsKeptOnOkOnly)
{
    S.SetupDescriptionText = QStringLiteral("before");
    const auto edit = [](bool ok) {
        ui::setModalRunner([ok](ui::Form& form) {
            auto& w = static_cast<Description&>(form);
            // The box opens holding the current description.
            EXPECT_EQ(w.Text1->toPlainText(), Settings.SetupDescriptionText);
            w.Text1->setPlainText(QStringLiteral("after\nmore"));
            ui::press(ok ? *w.OK : *w.Cancel);
        });
        ShowDescriptionDialog();
        ui::setModalRunner({});
    };
    edit(false);
    // Cancel leaves the description as it was; only OK keeps the edited text, line break included.
    EXPECT_EQ(S.SetupDescriptionText, "before");
    edit(true);
    EXPECT_EQ(S.SetupDescriptionText, "after\nmore");
    EXPECT_FALSE(ui::Windows::isLoaded(Description::kFormName));
}


// --- Both description boxes: what may enter them --------------------------


void keyInto(QWidget& box, int key, Qt::KeyboardModifiers modifiers)
{
    // Press and release go straight to the widget, not through the focus, so keys that act on
    // press or on release both reach it.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&box, &release);
}

// Drags the data over the box's top left corner and drops it there; returns
// whether the box accepted the drag.
bool dropInto(QPlainTextEdit& box, QMimeData& data)
{
    // A point just inside the viewport, where a drop inserts at the start of the text.
    const QPoint corner(1, 1);
    QDragEnterEvent enter(corner, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(corner, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &move);
    QDropEvent drop(QPointF(corner), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box.viewport(), &drop);
    // The box's answer to the move says whether it takes this data; the drop is sent either way,
    // so a refused drop that still changed the text would show up in the box.
    return move.isAccepted();
}

// Data of the given kind with nothing in it that is text.
QMimeData* withoutText(const char* kind)
{
    // The caller owns the data: the clipboard takes ownership when given it, and the drop case
    // frees it through a unique_ptr.
    auto* data = new QMimeData;
    // setHtml stores only markup, with no plain-text form beside it.
    if (QByteArray(kind) == "text/html")
        data->setHtml(QStringLiteral("<b>bold</b>"));
    else
        data->setData(QString::fromLatin1(kind), QByteArray("\x00\x01\xff", 3));
    return data;
}


// Runs the same steps in the description box of the Save window and in the View/Edit File
// Description window, so both boxes are held to the same rules.
class DescriptionBoxes : public SetupDialogs {
protected:
    using Steps = std::function<void(QPlainTextEdit&)>;
    struct Box {
        const char* dialog;
        std::function<void(const Steps&)> run; // the steps in the box, then Esc
        const char* next;                      // the controls around the box in the tab order
        const char* previous;
    };
    // Each entry opens its dialog, runs the steps in its box, then sends Esc to the window, which
    // closes it without keeping anything; next and previous are the object names that Tab and
    // Shift+Tab should reach from the box.
    std::vector<Box> boxes()
    {
        return {
            {"Save Setup File",
             [this](const Steps& steps) {
                 save([&](StoSet& w) {
                     steps(*w.SetupDescription);
                     keyInto(w, Qt::Key_Escape, Qt::NoModifier);
                 });
             },
             "Dir1", "ProtectFlag"},
            {"View/Edit File Description",
             [](const Steps& steps) {
                 ui::setModalRunner([&](ui::Form& form) {
                     auto& w = static_cast<Description&>(form);
                     steps(*w.Text1);
                     keyInto(w, Qt::Key_Escape, Qt::NoModifier);
                 });
                 ShowDescriptionDialog();
                 ui::setModalRunner({});
             },
             "OK", "Cancel"},
        };
    }
};

// A tab typed into a description would be saved with the setup and throw out
// the columns of the report and of every printed page header.
TEST_F(DescriptionBoxes, TabAndShiftTabMoveOnAndBackAndEnterStartsANewLine)
{
    const QString text = QStringLiteral("Room A\nfront pair");
    for (const Box& b : boxes()) {
        SCOPED_TRACE(b.dialog);
        bool ran = false;
        b.run([&](QPlainTextEdit& box) {
            ran = true;
            QWidget& window = *box.window();
            box.setPlainText(text);
            box.moveCursor(QTextCursor::End);
            box.setFocus();
            keyInto(box, Qt::Key_Tab, Qt::NoModifier);
            // An ASSERT in these steps returns from the steps only, so run still sends Esc and
            // closes the window.
            ASSERT_NE(window.focusWidget(), nullptr);
            EXPECT_EQ(window.focusWidget()->objectName(), QString::fromLatin1(b.next));
            EXPECT_EQ(box.toPlainText(), text);
            // Shift+Tab from the next control returns to the box, and the text is still unchanged.
            keyInto(*window.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(window.focusWidget(), &box);
            EXPECT_EQ(box.toPlainText(), text);
            keyInto(box, Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_NE(window.focusWidget(), nullptr);
            EXPECT_EQ(window.focusWidget()->objectName(), QString::fromLatin1(b.previous));
            keyInto(*window.focusWidget(), Qt::Key_Tab, Qt::NoModifier);
            EXPECT_EQ(window.focusWidget(), &box);
            EXPECT_EQ(box.toPlainText(), text);
            // Return inside the box adds a line break and leaves the focus where it is.
            keyInto(box, Qt::Key_Return, Qt::NoModifier);
            EXPECT_EQ(box.toPlainText(), text + QLatin1Char('\n'));
            EXPECT_EQ(window.focusWidget(), &box);
        });
        // Shows that the steps ran at all; had the runner never been called, every check inside
        // would have passed unseen.
        EXPECT_TRUE(ran);
    }
}

TEST_F(DescriptionBoxes, TakeOnlyTextFromPastesAndDrops)
{
    // The clipboard is the application's shared one; it is cleared at the end so that no later
    // test meets this data.
    QClipboard& clipboard = *QGuiApplication::clipboard();
    struct Case {
        const char* what;
        std::function<void(QPlainTextEdit&)> act;
        const char* text; // in the box afterwards; it held "keep", the cursor at its end
    };
    // Every case starts with "keep" in the box and the cursor at its end, and gives the text
    // expected afterwards.
    const Case cases[] = {
        {"Ctrl+V, empty clipboard",
         [&](QPlainTextEdit& box) {
             clipboard.clear();
             keyInto(box, Qt::Key_V, Qt::ControlModifier);
         },
         "keep"},
        {"Shift+Insert, empty clipboard",
         [&](QPlainTextEdit& box) {
             clipboard.clear();
             keyInto(box, Qt::Key_Insert, Qt::ShiftModifier);
         },
         "keep"},
        // What a clipboard that no program owns offers under X: data of no
        // kind at all.
        {"Ctrl+V, data of no kind",
         [&](QPlainTextEdit& box) {
             // The clipboard takes ownership of the empty data, which carries no kind at all.
             clipboard.setMimeData(new QMimeData);
             keyInto(box, Qt::Key_V, Qt::ControlModifier);
         },
         "keep"},
        {"drop of data of no kind",
         [&](QPlainTextEdit& box) {
             QMimeData data;
             EXPECT_FALSE(dropInto(box, data));
         },
         "keep"},
        {"Ctrl+V, markup only",
         [&](QPlainTextEdit& box) {
             clipboard.setMimeData(withoutText("text/html"));
             keyInto(box, Qt::Key_V, Qt::ControlModifier);
         },
         "keep"},
        {"Ctrl+V, bytes only",
         [&](QPlainTextEdit& box) {
             clipboard.setMimeData(withoutText("application/octet-stream"));
             keyInto(box, Qt::Key_V, Qt::ControlModifier);
         },
         "keep"},
        {"drop of bytes only",
         [&](QPlainTextEdit& box) {
             std::unique_ptr<QMimeData> data(withoutText("application/octet-stream"));
             EXPECT_FALSE(dropInto(box, *data));
         },
         "keep"},
        {"copy and paste of two lines",
         [&](QPlainTextEdit& box) {
             // Two lines are copied, the box is refilled with "keep " and they are pasted at its
             // end, so the line break survives the paste.
             box.setPlainText(QStringLiteral("two\nlines"));
             box.selectAll();
             keyInto(box, Qt::Key_C, Qt::ControlModifier);
             box.setPlainText(QStringLiteral("keep "));
             box.moveCursor(QTextCursor::End);
             keyInto(box, Qt::Key_V, Qt::ControlModifier);
         },
         "keep two\nlines"},
        // A copy or a cut carries the text and nothing else: no markup or
        // office document made of the selection.
        {"copy and cut offer plain text only",
         [&](QPlainTextEdit& box) {
             box.setPlainText(QStringLiteral("two\nlines"));
             box.selectAll();
             keyInto(box, Qt::Key_C, Qt::ControlModifier);
             ASSERT_NE(clipboard.mimeData(), nullptr);
             // A copy offers only "text/plain", carrying the selected text.
             EXPECT_EQ(clipboard.mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
             EXPECT_EQ(clipboard.text(), QStringLiteral("two\nlines"));
             box.setPlainText(QStringLiteral("keep cut"));
             QTextCursor cursor = box.textCursor();
             cursor.movePosition(QTextCursor::End);
             // Selects the last three characters, "cut", which Ctrl+X removes and puts on the
             // clipboard, leaving "keep ".
             cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
             box.setTextCursor(cursor);
             keyInto(box, Qt::Key_X, Qt::ControlModifier);
             ASSERT_NE(clipboard.mimeData(), nullptr);
             EXPECT_EQ(clipboard.mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
             EXPECT_EQ(clipboard.text(), QStringLiteral("cut"));
         },
         "keep "},
        {"drop of two lines",
         [&](QPlainTextEdit& box) {
             QMimeData data;
             data.setText(QStringLiteral("two\nlines "));
             // The drop lands at the start of the text, so the dropped lines come before "keep".
             EXPECT_TRUE(dropInto(box, data));
         },
         "two\nlines keep"},
    };
    for (const Box& b : boxes()) {
        for (const Case& c : cases) {
            // Names both the dialog and the case, since every case runs once in each box.
            SCOPED_TRACE(std::string(b.dialog) + ": " + c.what);
            bool ran = false;
            b.run([&](QPlainTextEdit& box) {
                ran = true;
                box.setPlainText(QStringLiteral("keep"));
                box.moveCursor(QTextCursor::End);
                c.act(box);
                EXPECT_EQ(box.toPlainText(), QString::fromLatin1(c.text));
            });
            EXPECT_TRUE(ran);
        }
        // Esc closed each window without storing and left neither one loaded.
        EXPECT_FALSE(ui::Windows::isLoaded(StoSet::kFormName));
        EXPECT_FALSE(ui::Windows::isLoaded(Description::kFormName));
    }
    clipboard.clear();
}

} // namespace
