// What the control panel knows about itself: its version numbers and legal
// notice (set by the build), the folder and file it runs from, and where its
// shipped factory settings lie. The title is program::title().
#ifndef PANEL_MAIN_PROGRAM_IDENTITY_H
#define PANEL_MAIN_PROGRAM_IDENTITY_H

#include <QDate>
#include <QString>

#include <optional>

namespace program {

int versionMajor();
int versionMinor();
int versionRevision();

// The copyright line the splash and the main window show.
QString legalNotice();
// The fixed line under it on the splash.
QString makerLine();

// The folder the executable runs from, without a trailing separator.
QString folder();
// The executable itself: the folder, a separator and "XEB-III" (no extension).
QString executablePath();
// The file name of the executable without extension.
QString executableName();

// The date the executable was last modified; nothing when it cannot be found.
std::optional<QDate> executableDate();

// A date as "d mmmm yyyy" with English month names ("7 March 2026"), whatever
// the desktop's language.
QString longDate(const QDate& date);

// "Factory Defaults.zrd": the copy in the current folder when there is one
// there, otherwise the one shipped beside the executable.
QString factoryDefaultsPath();
inline constexpr char kFactoryDefaultsName[] = "Factory Defaults.zrd";

// Tests point the executable elsewhere (an empty text restores the real one).
void setExecutablePathForTests(const QString& path);

} // namespace program

#endif
