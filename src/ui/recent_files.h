#pragma once

#include <QString>
#include <QStringList>

// The input files and folders taken last, most recent first: each once, at most kLimit.
class RecentFiles {
public:
    static constexpr int kLimit = 10;

    RecentFiles() = default;
    // A list read back: the same rules applied (each once, at most kLimit, no empty entry).
    explicit RecentFiles(const QStringList& paths);

    // Puts path (made absolute) first, taking it out of where it was.
    void add(const QString& path);
    void remove(const QString& path);
    void clear() { m_paths.clear(); }
    const QStringList& paths() const { return m_paths; }

private:
    QStringList m_paths;
};
