/*
 * Decides which paths the program reads and turns folder inputs into file lists. expandInputs
 * hands each folder to addFolder, which recurses through its subfolders in name order and keeps
 * the entries that isReadableInput accepts. isReadableInput tries the extension first, and only
 * then looks at the file's kind or content.
 */
#include "input/input_list.h"

#include "input/document_kind.h"
#include "input/text_file_type.h"
#include "support/files.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool hasReadableExtension(const QString& path)
{
    static const QStringList documents = {QStringLiteral("php"), QStringLiteral("docx"),
                                          QStringLiteral("odt"), QStringLiteral("epub"),
                                          QStringLiteral("pdf")};
    return HasTextFileExtension(path) || documents.contains(GetFileExtension(path));
}

void addFolder(const QString& folder, QStringList& files)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Links to folders are not followed, so a link that leads back up cannot recurse
            // without end.
            if (!entry.isSymLink())
                addFolder(entry.filePath(), files);
        } else if (isReadableInput(entry.filePath())) {
            files.append(entry.filePath());
        }
    }
}

} // namespace

bool isReadableInput(const QString& path)
{
    if (hasReadableExtension(path))
        return true;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const DocumentKind kind = documentKindOf(path);
    // Any kind other than Text is readable, Misnamed excepted; text goes on to the content scan,
    // which must find one of the three line-end styles.
    if (kind != DocumentKind::Text)
        return kind != DocumentKind::Misnamed;
    double controlPercent = 0;
    bool utf8 = false;
    const int type = IsTextFile(path, kTextScanBytes, 0, controlPercent, utf8, true);
    return type == WindowsLineEnds || type == UnixLineEnds || type == MacLineEnds;
}

QStringList expandInputs(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        if (path != standardInputName() && QFileInfo(path).isDir())
            addFolder(path, files);
        else
            files.append(path);
    }
    return files;
}
