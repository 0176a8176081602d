#include "ui/folder_lists.h"

#include "core/errors.h"
#include "ui/beep.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kIndentBlanks = 2;

QString absoluteFrom(const QString& base, const QString& folder)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(folder));
}

bool canList(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// The folders from the root down to folder, folder included.
QStringList waysDown(const QString& folder)
{
    QStringList chain;
    QString step = folder;
    for (;;) {
        chain.prepend(step);
        if (step == QStringLiteral("/"))
            break;
        const QString up = QFileInfo(step).path();
        if (up == step)
            break;
        step = up;
    }
    return chain;
}

QString entryText(const QString& folder, int depth)
{
    const QString name = folder == QStringLiteral("/") ? folder : QFileInfo(folder).fileName();
    return QString(depth * kIndentBlanks, u' ') + name;
}

int foldersRead = 0;

} // namespace

// ---------------------------------------------------------------------------

FolderListing::FolderListing(const QString& folder) : folder_(folder)
{
    ++foldersRead;
    // One pass takes what either list could show: the entries a listing of
    // folders (hidden ones left out) or of files (hidden ones included) would
    // take. Each list then keeps its own: a listing of folders takes
    // everything that is not a file, a listing of files everything that is
    // not a folder.
    QDirIterator found(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (found.hasNext()) {
        found.next();
        const QFileInfo info = found.fileInfo();
        int folderIndex = -1;
        if (!info.isFile() && !info.isHidden()) {
            folderIndex = static_cast<int>(folders_.size());
            folders_.append(info);
        }
        entries_.push_back({info.fileName(), folderIndex, !info.isDir()});
    }
}

// The entries kept, sorted as a folder listing of just those entries would
// sort them: the same comparison and the same sort over the entries in the
// folder's own order, so names that differ only in case come out as they
// always have. The lower-case names compared are made once, not at every
// comparison.
template <class Keep>
std::vector<const FolderListing::Entry*> FolderListing::sortedEntries(Keep keep) const
{
    std::vector<std::pair<QString, const Entry*>> kept;
    for (const Entry& entry : entries_) {
        if (keep(entry))
            kept.emplace_back(entry.name.toLower(), &entry);
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<const Entry*> sorted;
    sorted.reserve(kept.size());
    for (const auto& [sortKey, entry] : kept)
        sorted.push_back(entry);
    return sorted;
}

QFileInfoList FolderListing::subfolders() const
{
    QFileInfoList folders;
    for (const Entry* entry : sortedEntries([](const Entry& e) { return e.folderIndex >= 0; }))
        folders.append(folders_[entry->folderIndex]);
    return folders;
}

QStringList FolderListing::files(const QString& pattern) const
{
    // Without regard to case, as a folder listing matches a name filter.
    const QRegularExpression filter = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    const auto shown = [&filter](const Entry& e) { return e.fileListMayShow && filter.match(e.name).hasMatch(); };
    QStringList names;
    for (const Entry* entry : sortedEntries(shown))
        names.append(entry->name);
    return names;
}

int FolderReading::readsSoFar()
{
    return foldersRead;
}

const FolderListing& FolderReading::of(const QString& folder)
{
    if (!held_ || held_->folder() != folder)
        held_.emplace(folder);
    return *held_;
}

// ---------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : FolderList(std::make_shared<FolderReading>(), parent) {}

FolderList::FolderList(std::shared_ptr<FolderReading> reading, QWidget* parent)
    : QListWidget(parent), reading_(std::move(reading)), path_(QDir::cleanPath(QDir::currentPath()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    fill();
    // The operator highlights an entry with the mouse or the arrow keys; a
    // click on the entry already highlighted counts too. Refilling the list
    // blocks these signals, so code moving the list runs no handler.
    const auto highlighted = [this] {
        if (onClick)
            onClick();
    };
    connect(this, &QListWidget::itemClicked, this, highlighted);
    connect(this, &QListWidget::currentItemChanged, this, [highlighted](QListWidgetItem* current) {
        if (current != nullptr)
            highlighted();
    });
    connect(this, &QListWidget::itemActivated, this, [this] { openOnDoubleClick(); });
}

QString FolderList::absolute(const QString& folder) const
{
    return absoluteFrom(path_, folder);
}

void FolderList::setPath(const QString& folder)
{
    if (folder.isEmpty())
        throw core::RunTimeError("no folder given");
    const QString target = absolute(folder);
    if (!canList(target))
        throw core::RunTimeError("folder cannot be listed: " + target.toStdString());
    if (target == path_)
        return;
    path_ = target;
    fill();
    if (onChange)
        onChange();
}

QString FolderList::highlightedPath() const
{
    const QListWidgetItem* item = currentItem();
    return item == nullptr ? path_ : item->data(kPathRole).toString();
}

void FolderList::openHighlighted()
{
    setPath(highlightedPath());
}

void FolderList::openOnDoubleClick()
{
    // A folder the operator may not enter stays closed; the list stays where it is.
    try {
        openHighlighted();
    } catch (const core::RunTimeError&) {
        ui::beep();
    }
}

void FolderList::fill()
{
    const QSignalBlocker block(this);
    clear();
    const QStringList chain = waysDown(path_);
    for (int depth = 0; depth < chain.size(); ++depth) {
        auto* item = new QListWidgetItem(entryText(chain[depth], depth), this);
        item->setData(kPathRole, chain[depth]);
    }
    const int here = static_cast<int>(chain.size()) - 1;
    for (const QFileInfo& sub : reading_->of(path_).subfolders()) {
        auto* item = new QListWidgetItem(entryText(sub.absoluteFilePath(), here + 1), this);
        item->setData(kPathRole, QDir::cleanPath(sub.absoluteFilePath()));
    }
    setCurrentRow(here);
}

// ---------------------------------------------------------------------------

FileList::FileList(QWidget* parent) : FileList(std::make_shared<FolderReading>(), QStringLiteral("*"), parent) {}

FileList::FileList(std::shared_ptr<FolderReading> reading, const QString& pattern, QWidget* parent)
    : QListWidget(parent), reading_(std::move(reading)), path_(QDir::cleanPath(QDir::currentPath())), pattern_(pattern)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    fill();
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!filling_ && onClick)
            onClick();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (onDblClick)
            onDblClick();
    });
}

void FileList::setPath(const QString& folder)
{
    const QString target = absoluteFrom(path_, folder);
    if (target == path_)
        return;
    path_ = target;
    fill();
    if (onPathChange)
        onPathChange();
}

void FileList::setPattern(const QString& pattern)
{
    if (pattern == pattern_) {
        // The entries would be the same again: only the selection and the
        // scrolling start afresh, as after a refill.
        setListIndex(-1);
        scrollToTop();
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        return;
    }
    pattern_ = pattern;
    fill();
}

QString FileList::FileName() const
{
    const QListWidgetItem* item = currentItem();
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

void FileList::setListIndex(int index)
{
    filling_ = true;
    if (index < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index);
    }
    filling_ = false;
}

void FileList::fill()
{
    // Names with a leading dot are files like any other here.
    const QStringList names = reading_->of(path_).files(pattern_);
    filling_ = true;
    clear();
    addItems(names);
    setCurrentRow(-1);
    filling_ = false;
}
