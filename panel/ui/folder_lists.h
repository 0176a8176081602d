// The folder list and the file list of the setup file dialogs.
//
// Paths are absolute, "/"-separated and clean; the root is "/", the one path
// that ends in "/". A path given relative is taken from the list's present
// folder.
//
// The folder list shows the way from the root down to its present folder, one
// entry per folder, each indented one step further, then the present folder's
// subfolders one step further still. One entry is highlighted: the present
// folder when the list has just moved, else the one the operator clicked.
// A double click (or Enter) opens the highlighted folder.
//
// The file list shows the files of its folder whose names match its pattern,
// without regard to case ("*.zrd" takes "A.ZRD" too), sorted by name.
//
// The entries are the folder's, always: the list widget's own calls that add,
// remove or reorder entries are not theirs to offer (an entry put in from
// outside names no folder or file).
//
// A folder of many thousand files takes long to read, so a list reads its
// folder once when it moves there and keeps what it found: a new pattern is
// applied to that. The folder list and the file list of one window show the
// same folder, so they share one FolderReading and the folder is read once
// for both. A folder is read again only when a list asks for another folder
// than the one the reading holds; the windows that show these lists live for
// one use, so each use reads afresh.
#ifndef PANEL_UI_FOLDER_LISTS_H
#define PANEL_UI_FOLDER_LISTS_H

#include <QFileInfo>
#include <QFileInfoList>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What one reading of a folder found.
class FolderListing {
public:
    // Reads folder (absolute and clean) now; a folder that cannot be listed
    // has no entries.
    explicit FolderListing(const QString& folder);

    const QString& folder() const { return folder_; }

    // The subfolders the folder list shows (hidden ones left out), and the
    // names of the files the file list shows for pattern (hidden ones
    // included); each sorted by name without regard to case.
    QFileInfoList subfolders() const;
    QStringList files(const QString& pattern) const;

private:
    struct Entry {
        QString name;
        int folderIndex;       // in folders_ when the folder list shows it, else -1
        bool fileListMayShow;  // anything but a folder
    };
    template <class Keep>
    std::vector<const Entry*> sortedEntries(Keep keep) const;

    QString folder_;
    std::vector<Entry> entries_;  // in the order the folder gave them
    QFileInfoList folders_;       // the subfolders the folder list shows, in that order
};

// The reading of the one folder last asked for.
class FolderReading {
public:
    // The listing of folder (absolute and clean): the one held when it is of
    // that folder, else read now.
    const FolderListing& of(const QString& folder);

    // Folders read so far by every FolderReading of the process; tests count
    // the readings an action makes by the difference.
    static int readsSoFar();

private:
    std::optional<FolderListing> held_;
};

class FolderList : public QListWidget {
    Q_OBJECT
public:
    // Starts at the current folder of the process, reading folders through
    // reading (shared with the window's file list), or on its own.
    explicit FolderList(QWidget* parent = nullptr);
    explicit FolderList(std::shared_ptr<FolderReading> reading, QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Moves to folder and runs onChange when that is a different folder.
    // Throws core::RunTimeError, staying where it is, when folder is empty or
    // is not a folder that can be listed.
    void setPath(const QString& folder);

    // The folder of the highlighted entry.
    QString highlightedPath() const;
    // Opens the highlighted folder (setPath, so it throws as that does).
    void openHighlighted();

    // The folder the list would show for path, made absolute and clean (no
    // check that it exists).
    QString absolute(const QString& folder) const;

    std::function<void()> onClick;   // the operator highlighted an entry (mouse or keys)
    std::function<void()> onChange;  // the list moved to another folder

private:
    // Only the list itself fills its entries.
    using QListWidget::addItem;
    using QListWidget::addItems;
    using QListWidget::clear;
    using QListWidget::insertItem;
    using QListWidget::insertItems;
    using QListWidget::sortItems;
    using QListWidget::takeItem;

    void fill();
    void openOnDoubleClick();

    std::shared_ptr<FolderReading> reading_;
    QString path_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    // Starts at the current folder of the process with the pattern "*",
    // reading on its own; or with pattern, reading folders through reading
    // (shared with the window's folder list).
    explicit FileList(QWidget* parent = nullptr);
    FileList(std::shared_ptr<FolderReading> reading, const QString& pattern, QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Shows the files of folder; runs onPathChange when that is a different
    // folder. A folder that cannot be listed shows no files.
    void setPath(const QString& folder);

    QString Pattern() const { return pattern_; }
    // Shows the files matching pattern, none selected, from the top; runs no
    // handler.
    void setPattern(const QString& pattern);

    // Name of the selected file; empty when none is selected.
    QString FileName() const;
    int ListCount() const { return count(); }
    // Selects entry index (-1: none) without running onClick.
    void setListIndex(int index);

    std::function<void()> onPathChange;
    std::function<void()> onClick;     // the operator selected a file
    std::function<void()> onDblClick;  // after onClick, for a double click

private:
    // Only the list itself fills its entries.
    using QListWidget::addItem;
    using QListWidget::addItems;
    using QListWidget::clear;
    using QListWidget::insertItem;
    using QListWidget::insertItems;
    using QListWidget::sortItems;
    using QListWidget::takeItem;

    void fill();

    std::shared_ptr<FolderReading> reading_;
    QString path_;
    QString pattern_;
    bool filling_ = false;
};

#endif
