// Permissions for the tests of files that cannot be written. Permissions do
// not bind root, so a test process running as root becomes an ordinary user
// while an OrdinaryUser lives (its saved user id stays root, which lets it
// come back).
#ifndef TESTS_PANEL_SUPPORT_ORDINARY_USER_H
#define TESTS_PANEL_SUPPORT_ORDINARY_USER_H

#include <QFile>
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

class OrdinaryUser {
public:
    OrdinaryUser()
    {
        if (::geteuid() == 0)
            dropped_ = ::setresuid(kOrdinaryUser, kOrdinaryUser, 0) == 0;
    }
    ~OrdinaryUser()
    {
        if (dropped_)
            (void)::setresuid(0, 0, 0);
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Whether this process may not write path now.
    static bool refused(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) != 0; }

private:
    static constexpr uid_t kOrdinaryUser = 65534;
    bool dropped_ = false;
};

inline void setMode(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// A folder that refuses new files while a ReadOnlyFolder lives. The folders
// above it must let others pass (mode 0755).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder)
    {
        setMode(folder_, 0555);
        user_.emplace();
    }
    ~ReadOnlyFolder()
    {
        user_.reset();
        setMode(folder_, 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether the folder really refuses this process.
    bool effective() const { return OrdinaryUser::refused(folder_); }

private:
    QString folder_;
    std::optional<OrdinaryUser> user_;
};

#endif
