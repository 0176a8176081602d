#include "ui/folder_lists.h"

#include "core/errors.h"
#include "ui/beep.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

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

} // namespace

// ---------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QListWidget(parent), path_(QDir::cleanPath(QDir::currentPath()))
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
    const QFileInfoList subfolders =
        QDir(path_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        auto* item = new QListWidgetItem(entryText(sub.absoluteFilePath(), here + 1), this);
        item->setData(kPathRole, QDir::cleanPath(sub.absoluteFilePath()));
    }
    setCurrentRow(here);
}

// ---------------------------------------------------------------------------

FileList::FileList(QWidget* parent) : QListWidget(parent), path_(QDir::cleanPath(QDir::currentPath()))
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
    filling_ = true;
    clear();
    // Without QDir::CaseSensitive the pattern matches without regard to case.
    // Names with a leading dot are files like any other here.
    const QStringList names = QDir(path_).entryList(QStringList{pattern_}, QDir::Files | QDir::Hidden,
                                                    QDir::Name | QDir::IgnoreCase);
    addItems(names);
    setCurrentRow(-1);
    filling_ = false;
}
