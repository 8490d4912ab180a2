#include "support/files.h"

#include "support/ansi.h"
#include "support/prompter.h"
#include "support/run_error.h"
#include "support/word_normalization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <system_error>

namespace {

qsizetype lastSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    return path.lastIndexOf(u'/');
#endif
}

bool isSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

// Whether anything (file, folder, link, even a dangling one) has this name.
bool entryExists(const QString& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(ToFsPath(path), ec));
}

const QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

QString GetFileExtension(const QString& path)
{
    const QString name = path.mid(lastSeparator(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot + 1).toLower();
}

QString GetFileName(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    if (sep < 0)
        return {};
    return LowerCaseExt(QStringView(path).mid(sep + 1));
}

QString GetFolderOfPath(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    return sep < 0 ? QString() : path.left(sep + 1);
}

QString ChangeExtension(const QString& path, const QString& ext)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return path + u'.' + ext;
    return path.left(dot + 1) + ext;
}

std::filesystem::path ToFsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path)
{
    const QString p = path.trimmed();
    return !p.isEmpty() && QFileInfo(p).isDir();
}

bool IsSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(ToFsPath(a), ToFsPath(b), ec);
    return !ec && same;
}

QString ReadFirstLines(const QString& path, int lineLimit, QString& errDescription, int& errNumber,
                       int& lineCount)
{
    errDescription.clear();
    errNumber = 0;
    lineCount = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        const QFileInfo fi(path);
        if (!fi.exists()) {
            errNumber = ErrorNumber::FileNotFound;
            errDescription = QStringLiteral("File not found");
        } else if (!fi.isReadable()) {
            errNumber = ErrorNumber::PermissionDenied;
            errDescription = QStringLiteral("Permission denied");
        } else {
            errNumber = ErrorNumber::PathFileAccessError;
            errDescription = f.errorString();
        }
        return {};
    }
    QString result;
    QByteArray line;
    char buf[8192];
    bool pendingCr = false;
    auto endLine = [&]() {
        if (line.isEmpty())
            return;
        if (lineCount > 0)
            result += QStringLiteral("\r\n");
        result += DecodeAnsi(line);
        line.clear();
        ++lineCount;
    };
    // A file without line ends is not read to its end: the first few megabytes say enough.
    constexpr qint64 kMaxBytes = 4 << 20;
    qint64 total = 0;
    while (lineCount < lineLimit && total < kMaxBytes) {
        const qint64 n = f.read(buf, sizeof buf);
        total += std::max<qint64>(n, 0);
        if (n < 0) {
            errNumber = ErrorNumber::PathFileAccessError;
            errDescription = f.errorString();
            lineCount = 0;
            return {};
        }
        if (n == 0)
            break;
        for (qint64 i = 0; i < n && lineCount < lineLimit; ++i) {
            const char c = buf[i];
            if (c == '\n') {
                // The LF of a CR LF pair ends nothing more.
                if (!pendingCr)
                    endLine();
                pendingCr = false;
            } else if (c == '\r') {
                endLine();
                pendingCr = true;
            } else {
                pendingCr = false;
                line += c;
            }
        }
    }
    if (lineCount < lineLimit)
        endLine();
    return result;
}

bool DeleteFileForce(const QString& path, bool clearHidden, bool clearReadOnly, bool clearSystem)
{
    (void)clearHidden; // no hidden or system attributes on this platform
    (void)clearSystem;
    if (!entryExists(path))
        return true;
    if (clearReadOnly) {
        QFile f(path);
        const QFileInfo fi(path);
        if (!fi.isSymLink() && !(f.permissions() & QFileDevice::WriteOwner))
            f.setPermissions(f.permissions() | QFileDevice::WriteOwner);
    }
    for (int attempt = 1; attempt <= 4; ++attempt) {
        if (QFile::remove(path) || !entryExists(path))
            return true;
        if (attempt < 4)
            QThread::msleep(500);
    }
    return false;
}

bool DeleteFolderTree(const QString& path, bool force, QString& errDescription)
{
    QString p = path;
    while (p.size() >= 2 && isSeparator(p.back()))
        p.chop(1);
    errDescription.clear();
    const std::filesystem::path fsPath = ToFsPath(p);
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(fsPath, ec))) {
        errDescription = QStringLiteral("Path not found");
        return false;
    }
    std::filesystem::remove_all(fsPath, ec);
    if (ec && force) {
        // Folders without write permission keep their contents; open them up and try again.
        std::error_code walk;
        std::filesystem::permissions(fsPath, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, walk);
        for (auto it = std::filesystem::recursive_directory_iterator(fsPath, walk);
             !walk && it != std::filesystem::recursive_directory_iterator(); it.increment(walk)) {
            if (it->is_directory(walk) && !it->is_symlink(walk))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, walk);
        }
        ec.clear();
        std::filesystem::remove_all(fsPath, ec);
    }
    if (ec) {
        errDescription = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

QString TempFolderRoot()
{
    QString root = QCoreApplication::applicationName().isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                             QStringLiteral("/kvtcount")
                       : QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (root.isEmpty() || !QDir::isAbsolutePath(root))
        return {};
    if (!QDir().mkpath(root))
        return {};
    QFile::setPermissions(root, kOwnerOnly);
    return QDir::toNativeSeparators(root);
}

QString CreateNumberedFolder(const QString& base, bool trailingSeparator)
{
    const QString root = TempFolderRoot();
    if (root.isEmpty())
        return {};
    for (int i = 1; i <= 999; ++i) {
        QString candidate =
            root + QDir::separator() + base + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        if (entryExists(candidate))
            continue;
        // mkdir fails when the name was taken meanwhile: never reuse someone else's folder.
        if (!QDir().mkdir(candidate, kOwnerOnly)) {
            if (entryExists(candidate))
                continue;
            return {};
        }
        if (trailingSeparator)
            candidate += QDir::separator();
        return candidate;
    }
    return {};
}

QString GetSpecialFolderPath(int csidl)
{
    constexpr int kApplicationData = 26;
    if (csidl != kApplicationData)
        return {};
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString GetUserFilePath(const QString& file, const QString& folder)
{
    QString base = GetSpecialFolderPath(26);
    if (base.isEmpty())
        base = QDir::toNativeSeparators(QDir::homePath());
    const QString dir = base + QDir::separator() + folder;
    if (!FolderExists(dir)) {
        QDir().mkpath(base);
        if (!QDir(base).mkdir(folder))
            throw RunError{ErrorNumber::PathFileAccessError,
                           QStringLiteral("Path/File access error")};
    }
    return dir + QDir::separator() + file;
}

QString ProgramFolder()
{
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo(exeDir + QStringLiteral("/kvt.dat")).isFile())
            return QDir::toNativeSeparators(exeDir);
        // An installed copy moved to another prefix than the one it was built for.
        const QString shared = QDir::cleanPath(exeDir + QStringLiteral("/../share/kvtcount"));
        if (QFileInfo(shared + QStringLiteral("/kvt.dat")).isFile())
            return QDir::toNativeSeparators(shared);
    }
    return QDir::toNativeSeparators(QStringLiteral(KVT_INSTALL_DATA_DIR));
}

void OpenLink(Prompter& prompter, const std::function<bool(const QString&)>& open, const QString& s)
{
    static const QRegularExpression http(QStringLiteral("http:"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString address = s;
    address.replace(http, QStringLiteral("https:"));
    if (open(address))
        return;
    prompter.tell(QStringLiteral("No web browser could be started to open") +
                      QStringLiteral("\r\n") + address,
                  Icon::Exclamation, QStringLiteral("Cannot launch web browser"));
}
