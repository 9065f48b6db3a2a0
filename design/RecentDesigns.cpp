/*
 * Keeps one entry per file: entries are compared by their absolute, cleaned path, and the newest
 * goes first.
 */
#include "design/RecentDesigns.h"

#include <QDir>
#include <QFileInfo>

namespace ferrano {

QString RecentDesignKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList WithRecentDesign(const QStringList& recent, const QString& path)
{
    // Removing before prepending means reopening a file in a full list of eight still gives eight,
    // with none cut.
    QStringList list = WithoutRecentDesign(recent, path);
    list.prepend(RecentDesignKey(path));
    if (list.size() > MaxRecentDesigns) list.resize(MaxRecentDesigns);
    return list;
}

QStringList WithoutRecentDesign(const QStringList& recent, const QString& path)
{
    const QString key = RecentDesignKey(path);
    QStringList list;
    for (const QString& entry : recent)
        if (RecentDesignKey(entry) != key) list.append(entry);
    return list;
}

} // namespace ferrano
