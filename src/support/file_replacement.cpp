#include "support/file_replacement.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// The name of the open temporary file of target, when it has one: on a file system without
// unnamed temporary files QSaveFile makes "<target>.XXXXXX" beside it.
QString NamedTemporaryOf(const QString& target, int handle)
{
#ifdef Q_OS_UNIX
    struct stat opened;
    if (handle < 0 || ::fstat(handle, &opened) != 0 || opened.st_nlink == 0)
        return {};
    const QFileInfo info(target);
    const QString prefix = info.fileName() + QLatin1Char('.');
    QDirIterator entries(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (!entries.fileName().startsWith(prefix))
            continue;
        struct stat candidate;
        if (::lstat(QFile::encodeName(path).constData(), &candidate) == 0 &&
            candidate.st_dev == opened.st_dev && candidate.st_ino == opened.st_ino)
            return path;
    }
#else
    (void)target;
    (void)handle;
#endif
    return {};
}

} // namespace

QString FollowSymbolicLinks(const QString& path)
{
    // The system gives up after 40 links too.
    constexpr int kMostLinks = 40;
    QString current = path;
    for (int i = 0; i < kMostLinks; ++i) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return path;
}

FileReplacement::FileReplacement(const QString& path)
    : m_target(FollowSymbolicLinks(path)), m_file(m_target)
{
}

bool FileReplacement::open()
{
    if (QFileInfo(m_target).isSymLink()) {
        errno = ELOOP;
        return false;
    }
    // No signal between making the temporary file and registering its name.
    SignalsHeldBack held;
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errno == 0)
            errno = EIO;
        return false;
    }
    const QString temporary = NamedTemporaryOf(m_target, m_file.handle());
    if (!temporary.isEmpty())
        m_temporary.set(temporary);
    return true;
}

bool FileReplacement::commit()
{
    // While it takes the target's place the file has a name of its own that nothing registered.
    SignalsHeldBack held;
    errno = 0;
    const bool done = m_file.commit();
    const int error = errno;
    m_temporary.clear();
    if (!done)
        errno = error != 0 ? error : EIO;
    return done;
}

void FileReplacement::cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit();
    m_temporary.clear();
}
