/*
 * Decides whether a chosen input file can be counted. An empty path gives a default check that
 * changes nothing. A missing file sets missing and clears the size label. An existing file gets a
 * size caption, and ok when it is not empty. The file's folder is kept for the next dialog
 * whenever that folder exists.
 */
#include "input/input_file_check.h"

#include "input/text_file_type.h"
#include "support/files.h"
#include "support/prompter.h"

#include <QFileInfo>

InputFileCheck CheckInputFile(Prompter& prompter, const QString& path, bool startUpCompleted)
{
    InputFileCheck check;
    if (path.isEmpty())
        return check;
    const QString folder = GetFolderOfPath(path);
    if (!FileExists(path)) {
        check.missing = true;
        // Once start-up is complete, only the message is given and the folder stays as it was;
        // before then, the folder is kept without a word.
        if (startUpCompleted)
            prompter.tell(QStringLiteral("Input file does not exist."), Icon::Exclamation,
                          QStringLiteral("File not found"));
        else if (FolderExists(folder))
            check.folder = folder;
        check.sizeCaption = QString();
        return check;
    }
    const qint64 length = QFileInfo(path).size();
    if (length == 0) {
        prompter.tell(QStringLiteral("Input file is zero-length."), Icon::Exclamation,
                      QStringLiteral("Empty file"));
        check.sizeCaption = QStringLiteral("Filesize: 0 bytes");
    } else {
        check.sizeCaption = QStringLiteral("Filesize: ") + FormatFileSize(length);
        check.ok = true;
    }
    if (FolderExists(folder))
        check.folder = folder;
    return check;
}
