#pragma once

// The list of designs opened or saved last, most recent first, as the File
// menu shows it. Kept in the user's settings beside the language choice.

#include <QString>
#include <QStringList>

namespace ferrano {

inline constexpr qsizetype MaxRecentDesigns = 8;

// The same file however it was named: absolute and cleaned.
QString RecentDesignKey(const QString& path);

// path in front, any earlier mention of it gone, at most MaxRecentDesigns.
QStringList WithRecentDesign(const QStringList& recent, const QString& path);

// Every mention of path gone.
QStringList WithoutRecentDesign(const QStringList& recent, const QString& path);

} // namespace ferrano
