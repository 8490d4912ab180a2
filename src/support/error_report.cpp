#include "support/error_report.h"

#include "engine/context.h"
#include "settings/program_text.h"

Message ErrorReportMessage(qint32 lngErrNumber, const QString& strErrDescription,
                           const QString& strCalledFrom, const QString& outputFile,
                           bool outputDisabled, bool outputFileWritten)
{
    Message m;
    m.buttons = Buttons::Ok;
    m.icon = Icon::Exclamation;
    if (lngErrNumber == OutputBoxFullError) {
        m.prompt = GetProgramText(27) + QStringLiteral("  ");
        if (outputFile.isEmpty())
            m.prompt += GetProgramText(31);
        else if (outputDisabled)
            m.prompt += GetProgramText(32);
        else if (outputFileWritten)
            m.prompt += QStringLiteral("\r\n") + GetProgramText(33);
        m.title = GetProgramText(27);
        return m;
    }
    m.prompt = QStringLiteral("At ") + strCalledFrom + QStringLiteral(" error #") +
               QString::number(lngErrNumber) + QStringLiteral(".\r\nDescription: ") +
               strErrDescription;
    if (outputFileWritten)
        m.prompt += QStringLiteral("\r\n") + GetProgramText(33);
    m.title = GetProgramText(34);
    return m;
}

void DisplayErrorMessageKVT(const Context& ctx, qint32 lngErrNumber,
                            const QString& strErrDescription, const QString& strCalledFrom)
{
    ctx.host.elapsedTimeStopped();
    ctx.prompter.ask(
        ErrorReportMessage(lngErrNumber, strErrDescription, strCalledFrom, ctx.settings.OutputFile,
                           ctx.settings.DisableOutputToFile != 0, ctx.state.blnOutputFileWritten));
}

void DisplayErrorMessageKVT(const Context& ctx, const RunError& error, const QString& strCalledFrom)
{
    DisplayErrorMessageKVT(ctx, error.number, error.description, strCalledFrom);
}

QString OutputFileInUseAdvice(const QString& description)
{
    return QStringLiteral("Error: ") + description +
           QStringLiteral("\r\n\r\nIf the output file is open in Excel then it must first be "
                          "closed\r\nor a different file should be specified as the output file.");
}
