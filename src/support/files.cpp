/*
 * Path helpers and file access shared across the program. Path strings are split and rewritten by
 * their last separator or dot without touching the disk. Other functions test existence and
 * identity on the file system, and read the first lines of a text file into one CR LF joined
 * string. The rest locate the user's settings folder and the program's data folder.
 * GetUserFilePath creates its folder as a side effect and throws RunError when it cannot.
 */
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

#include <system_error>

namespace {

// On Windows either separator counts, so the later of the two wins; -1 when neither occurs, which
// callers take as "no folder part".
qsizetype lastSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    return path.lastIndexOf(u'/');
#endif
}

} // namespace

QString GetFileExtension(const QString& path)
{
    // With no separator, -1 + 1 is 0 and the whole path is the name; "a.b/c" gives no extension
    // rather than "b/c".
    const QString name = path.mid(lastSeparator(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return name.mid(dot + 1).toLower();
}

QString GetFileName(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    // Unlike GetFileExtension, a bare name with no separator gives "" here.
    if (sep < 0)
        return {};
    return LowerCaseExt(QStringView(path).mid(sep + 1));
}

QString GetFolderOfPath(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    // The separator is kept so that folder + name joins directly: "C:/x/y.txt" gives "C:/x/".
    return sep < 0 ? QString() : path.left(sep + 1);
}

QString ChangeExtension(const QString& path, const QString& ext)
{
    // "a.txt" with "csv" gives "a.csv"; "a" gives "a.csv".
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
    // QFile::encodeName gives the bytes the system uses for the file name, so non-ASCII names
    // reach std::filesystem as stored.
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
    // With the error-code overload, a missing file or other failure sets ec instead of throwing,
    // and the files count as not the same.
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
        // The failure is classified afterwards through QFileInfo: missing, unreadable, or else
        // Qt's own message.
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
    // Empty lines are dropped and not counted, so blank lines never reach the result. Each kept
    // line is decoded on its own and preceded by CR LF after the first.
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
    // The 4 MiB cap (4 << 20 = 4,194,304 bytes) is checked once per 8 KiB block, so up to one
    // block more may be read.
    while (lineCount < lineLimit && total < kMaxBytes) {
        const qint64 n = f.read(buf, sizeof buf);
        total += std::max<qint64>(n, 0);
        if (n < 0) {
            errNumber = ErrorNumber::PathFileAccessError;
            errDescription = f.errorString();
            // A read error discards what was gathered: no lines, empty result.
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
    // The last line has no ending of its own; it is taken only while the limit is not yet reached.
    if (lineCount < lineLimit)
        endLine();
    return result;
}

QString GetSpecialFolderPath(int csidl)
{
    // Only 26 is mapped; any other number gives "".
    constexpr int kApplicationData = 26;
    if (csidl != kApplicationData)
        return {};
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString GetUserFilePath(const QString& file, const QString& folder)
{
    QString base = GetSpecialFolderPath(26);
    // Used when no config location is known.
    if (base.isEmpty())
        base = QDir::toNativeSeparators(QDir::homePath());
    const QString dir = base + QDir::separator() + folder;
    if (!FolderExists(dir)) {
        // mkpath creates base and its parents; mkdir then creates the last folder, and its failure
        // raises RunError.
        QDir().mkpath(base);
        if (!QDir(base).mkdir(folder))
            throw RunError{ErrorNumber::PathFileAccessError,
                           QStringLiteral("Path/File access error")};
    }
    return dir + QDir::separator() + file;
}

QString ProgramFolder()
{
    // applicationDirPath needs an application object; without one, only the data folder fixed at
    // build time is returned.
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
    // Shown only when the open function returned false.
    prompter.tell(QStringLiteral("No web browser could be started to open") +
                      QStringLiteral("\r\n") + address,
                  Icon::Exclamation, QStringLiteral("Cannot launch web browser"));
}
