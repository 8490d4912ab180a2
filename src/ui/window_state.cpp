/*
 * Reads and writes the window state file: UTF-8 "name=value" lines holding the base64 geometry,
 * one escaped line per recent file, and the results view. Reading never fails; whatever cannot be
 * read or parsed leaves the corresponding fields empty. Writing goes through FileReplacement, so
 * the old file stays in place until the new one is committed.
 */
#include "ui/window_state.h"

#include "support/file_replacement.h"
#include "support/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kGeometry = QStringLiteral("geometry");
const QString kRecent = QStringLiteral("recent");
const QString kResultsView = QStringLiteral("view");
// Larger files are no state file of ours.
constexpr qint64 kMaxFileSize = 1 << 20;
} // namespace

QString WindowStateFilePath(const QString& settingsFile)
{
    return QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("kvt.state"));
}

SavedWindowState ReadWindowState(const QString& path)
{
    SavedWindowState state;
    QFile file(path);
    // An empty path, a file larger than 1 MiB or one that cannot be opened gives the empty default
    // state.
    if (path.isEmpty() || file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return state;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines with no '=' or with an empty name are skipped.
        if (equals <= 0)
            continue;
        const QStringView name = line.left(equals);
        const QStringView value = line.mid(equals + 1);
        if (name == kGeometry)
            state.geometry = QByteArray::fromBase64(value.toLatin1());
        else if (QString path; name == kRecent && UnescapeOneLine(value, path))
            state.recentFiles << path;
        else if (name == kResultsView)
            state.resultsView = value.toString();
    }
    return state;
}

QString WriteWindowState(const QString& path, const SavedWindowState& state)
{
    QString text;
    // Empty fields are not written, so reading the file back yields them empty again.
    if (!state.geometry.isEmpty())
        text += kGeometry + QLatin1Char('=') + QString::fromLatin1(state.geometry.toBase64()) +
                QLatin1Char('\n');
    for (const QString& recent : state.recentFiles)
        text += kRecent + QLatin1Char('=') + EscapedOneLine(recent) + QLatin1Char('\n');
    if (!state.resultsView.isEmpty())
        text += kResultsView + QLatin1Char('=') + state.resultsView + QLatin1Char('\n');
    const QByteArray bytes = text.toUtf8();
    FileReplacement replacement(path);
    QSaveFile& file = replacement.file();
    // A failure to open, a short write or a failed commit returns the save file's error text.
    if (!replacement.open() || file.write(bytes) != bytes.size() || !replacement.commit())
        return file.errorString();
    return {};
}
