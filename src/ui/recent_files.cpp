/*
 * Stores each path cleaned and made absolute, so one file reached by two spellings is kept once. A
 * blank or whitespace-only path normalizes to empty, which add ignores.
 */
#include "ui/recent_files.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString normalized(const QString& path)
{
    return path.trimmed().isEmpty() ? QString()
                                    : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

RecentFiles::RecentFiles(const QStringList& paths)
{
    // The oldest first, so that the first of the list ends up first.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        add(*it);
}

void RecentFiles::add(const QString& path)
{
    const QString entry = normalized(path);
    if (entry.isEmpty())
        return;
    // Removing before prepending keeps each path once.
    m_paths.removeAll(entry);
    m_paths.prepend(entry);
    while (m_paths.size() > kLimit)
        m_paths.removeLast();
}

void RecentFiles::remove(const QString& path)
{
    m_paths.removeAll(normalized(path));
}
