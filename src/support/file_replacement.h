#pragma once

#include "support/signal_cleanup.h"

#include <QSaveFile>
#include <QString>

// A file written beside its target and put in the target's place only once it is complete
// (QSaveFile in the target's folder). Until then the target stays as it was; a write that fails
// or is given up leaves it untouched and no temporary file behind, nor does a SIGINT, SIGTERM or
// SIGHUP (see signal_cleanup.h). A symbolic link as the target is written through: the file it
// leads to is replaced and the link stays a link.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that is replaced: the path with its symbolic links followed.
    const QString& target() const { return m_target; }
    // Makes the temporary file; false with errno set when it cannot be made.
    bool open();
    // The temporary file while it is written; its errorString() says what failed.
    QSaveFile& file() { return m_file; }
    // Puts the written file in the target's place; false with errno set when that fails, the
    // target then being left as it was.
    bool commit();
    // Drops what was written; so does the destructor of a file that was not committed.
    void cancel();

private:
    QString m_target;
    // Declared before the file: its registration outlives the file's removal of the temporary.
    RemovedOnSignal m_temporary;
    QSaveFile m_file;
};

// path with its symbolic links followed to the file they lead to (which need not exist); path
// itself when it is no link, or when the links go round in a loop.
QString FollowSymbolicLinks(const QString& path);
