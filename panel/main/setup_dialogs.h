// The setup file dialogs: Save Setup File (StoSet), Open Setup File (RecSet)
// and View/Edit File Description (Description). The main window's File menu
// shows them modal; they return nothing, their effects are on the shared
// settings (SetupFileName, SetupDescriptionText, and all of them after an
// open).
//
// The dialogs browse folders of the one file system ("/" separates them): a
// folder list to move about, a name box (Save) or a list of the folder's
// ".zrd" files (Open). Each window is created for one use and destroyed when
// it closes.
//
// A file counts as a setup file by its first item, the product id: "XEB2",
// "VELQ" or "KYVO". Open takes only those, written exactly so; Save, guarding
// against overwriting, takes them in any case.
#ifndef PANEL_MAIN_SETUP_DIALOGS_H
#define PANEL_MAIN_SETUP_DIALOGS_H

#include "ui/form.h"
#include "ui/plain_text_box.h"

#include <QString>

#include <cstdint>

class FileList;
class FolderList;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The three product ids; caseSensitive as Open compares them.
bool isSetupProductId(const QString& id, bool caseSensitive);

// The main menu's File > Save, File > Open and File > View/Edit File
// Description: the dialog, shown modal and closed again when it is done.
void ShowSaveSetupDialog();
void ShowOpenSetupDialog();
void ShowDescriptionDialog();

// Save Setup File. Other parts may load it hidden to read SetupDescription;
// the load runs the opening steps (which split SetupFileName into folder and
// name and store nothing).
class StoSet : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "StoSet";

    // What OK does: store, open the highlighted folder, or split a full path
    // given in the name box (only while the window opens).
    enum : int16_t { kStore = 0, kOpenFolder = 1, kSplitPath = 2 };

    StoSet();
    void Form_Load() override;

    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Dir1_Click();
    void Dir1_Change();
    void Text1_Change();

    FolderList* Dir1 = nullptr;
    QLabel* Label1 = nullptr;  // the current folder, shortened when long
    QLineEdit* Text1 = nullptr;
    ui::PlainTextBox* SetupDescription = nullptr;
    QCheckBox* ProtectFlag = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    int16_t OkMode = kStore;

    // The widest folder label, in twips, before the path is shortened.
    static constexpr int kFolderLabelMaxTwips = 4800;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFolderLabel();
    void splitPathInNameBox();
    void store();
    // Reads the first three items of an existing SetupFileName; false when
    // that fails for any reason (the file then counts as absent).
    bool probeExisting(QString& productId, int16_t& protect) const;
    void backToNameBox();
};

// Open Setup File.
class RecSet : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "RecSet";

    RecSet();
    void Form_Load() override;

    void Dir1_Change();
    void File1_PathChange();
    void File1_Click();
    void File1_DblClick();
    void OKButton_Click();
    void Command2_Click();

    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    QLabel* SetupDate = nullptr;
    QLabel* SetupDescription = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* Command2 = nullptr;

    // First item of the file last selected; empty when none was read.
    QString ProductIdRead;

private:
    // The folder list could not take the folder it was given: back to the
    // current folder of the process, or a warning when that cannot be read.
    void recoverFolder();

    bool opening_ = false;
};

// View/Edit File Description.
class Description : public ui::Form {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Description";

    Description();
    void Form_Load() override;

    void OK_Click();
    void Cancel_Click();

    ui::PlainTextBox* Text1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
};

#endif
