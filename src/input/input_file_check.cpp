#include "input/input_file_check.h"

#include "engine/context.h"
#include "input/text_file_type.h"
#include "support/files.h"

#include <QFileInfo>

bool InputFileOK(const Context& ctx, const QString& strFilespec)
{
    if (strFilespec.isEmpty())
        return false;
    const QString label = QStringLiteral("lblFilesize");
    if (!FileExists(strFilespec)) {
        if (ctx.state.blnStartUpCompleted) {
            ctx.settings.UTF8 = 0;
            ctx.host.settingChanged("UTF8");
            ctx.prompter.tell(QStringLiteral("Input file does not exist."), Icon::Exclamation,
                              QStringLiteral("File not found"));
        } else if (FolderExists(GetFolderOfPath(strFilespec))) {
            ctx.state.strCurrentFolder = GetFolderOfPath(strFilespec);
        }
        ctx.host.setCaption(label, QString());
        return false;
    }
    const qint64 length = QFileInfo(strFilespec).size();
    bool ok = true;
    if (length == 0) {
        ctx.prompter.tell(QStringLiteral("Input file is zero-length."), Icon::Exclamation,
                          QStringLiteral("Empty file"));
        ctx.host.setCaption(label, QStringLiteral("Filesize: 0 bytes"));
        ok = false;
    } else {
        ctx.host.setCaption(label, QStringLiteral("Filesize: ") + FormatFileSize(length));
    }
    const QString folder = GetFolderOfPath(strFilespec);
    if (FolderExists(folder))
        ctx.state.strCurrentFolder = folder;
    return ok;
}
