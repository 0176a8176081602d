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
#ifndef PANEL_UI_FOLDER_LISTS_H
#define PANEL_UI_FOLDER_LISTS_H

#include <QListWidget>
#include <QString>

#include <functional>

class FolderList : public QListWidget {
    Q_OBJECT
public:
    // Starts at the current folder of the process.
    explicit FolderList(QWidget* parent = nullptr);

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

    QString path_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    // Shows the files of folder; runs onPathChange when that is a different
    // folder. A folder that cannot be listed shows no files.
    void setPath(const QString& folder);

    QString Pattern() const { return pattern_; }
    // Shows the files matching pattern; runs no handler.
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

    QString path_;
    QString pattern_ = QStringLiteral("*");
    bool filling_ = false;
};

#endif
