/*
 * Answers what the program is and where it lives: the version numbers the build defines, a fixed
 * notice and maker line, the executable's path, folder, base name and file date, and where the
 * factory defaults file is. A path set by setExecutablePathForTests replaces the running
 * executable's path in every one of these path lookups.
 */
#include "main/program_identity.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#ifndef XEB_VERSION_MAJOR
#error "the build defines XEB_VERSION_MAJOR, XEB_VERSION_MINOR and XEB_VERSION_REVISION"
#endif

namespace program {
namespace {

// Empty means the running application's own path is used.
QString executableOverride;

} // namespace

int versionMajor()
{
    return XEB_VERSION_MAJOR;
}

int versionMinor()
{
    return XEB_VERSION_MINOR;
}

int versionRevision()
{
    return XEB_VERSION_REVISION;
}

QString legalNotice()
{
    return QStringLiteral("Copyright (C) 2026.  All rights reserved.");
}

QString makerLine()
{
    return QStringLiteral("DSP audio filter processors and control software");
}

QString executablePath()
{
    if (!executableOverride.isEmpty())
        return executableOverride;
    return QCoreApplication::applicationFilePath();
}

QString folder()
{
    if (!executableOverride.isEmpty())
        return QFileInfo(executableOverride).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString executableName()
{
    return QFileInfo(executablePath()).completeBaseName();
}

std::optional<QDate> executableDate()
{
    const QFileInfo file(executablePath());
    // A missing path or one that names a directory gives no date.
    if (!file.exists() || !file.isFile())
        return std::nullopt;
    return file.lastModified().date();
}

QString longDate(const QDate& date)
{
    // The C locale keeps month names in English whatever the system locale is: the day without a
    // leading zero, the full month name and a four-digit year.
    return QLocale::c().toString(date, QStringLiteral("d MMMM yyyy"));
}

QString factoryDefaultsPath()
{
    const QString name = QString::fromLatin1(kFactoryDefaultsName);
    // A file of that name in the current directory wins; otherwise the path in the program folder
    // is returned, whether or not that file exists.
    if (QFileInfo(name).isFile())
        return name;
    return QDir(folder()).filePath(name);
}

void setExecutablePathForTests(const QString& path)
{
    executableOverride = path;
}

} // namespace program
