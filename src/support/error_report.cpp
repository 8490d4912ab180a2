/*
 * Builds the texts of error messages. Every message made here has only an OK button and an
 * exclamation icon.
 */
#include "support/error_report.h"

#include "support/program_text.h"

QString RunActivityText(RunActivity activity)
{
    switch (activity) {
    case RunActivity::Counting:
        return QStringLiteral("counting the words");
    case RunActivity::ReadingInputFile:
        return QStringLiteral("reading the input file");
    case RunActivity::ReadingClipboard:
        return QStringLiteral("counting the words on the clipboard");
    case RunActivity::WritingOutputFile:
        return QStringLiteral("writing the output file");
    case RunActivity::Listing:
        return QStringLiteral("listing the words");
    case RunActivity::ListingAlphabetically:
        return QStringLiteral("listing the words alphabetically");
    case RunActivity::ListingByFrequency:
        return QStringLiteral("listing the words by frequency");
    }
    // Only a value outside the listed activities reaches this, giving an empty text.
    return QString();
}

Message ErrorReportMessage(qint32 number, const QString& description, RunActivity activity,
                           const QString& outputFile, bool outputDisabled, bool outputFileWritten)
{
    Message m;
    m.buttons = Buttons::Ok;
    m.icon = Icon::Exclamation;
    // A full output box gets at most one piece of advice, chosen in this order: no output file
    // named, output file disabled, then list written to the file. Only this case sets notice.
    if (number == OutputBoxFullError) {
        m.prompt = GetProgramText(TextId::ListTooLong) + QStringLiteral("  ");
        if (outputFile.isEmpty())
            m.prompt += GetProgramText(TextId::NameAnOutputFile);
        else if (outputDisabled)
            m.prompt += GetProgramText(TextId::OutputFileDisabled);
        else if (outputFileWritten)
            m.prompt += QStringLiteral("\r\n") + GetProgramText(TextId::ListWrittenToFile);
        m.title = GetProgramText(TextId::ListTooLong);
        m.notice = true;
        return m;
    }
    // For example, number 53 while reading the input file gives "Error #53 while reading the input
    // file." and then the description on the next line.
    m.prompt = QStringLiteral("Error #") + QString::number(number) + QStringLiteral(" while ") +
               RunActivityText(activity) + QStringLiteral(".\r\nDescription: ") + description;
    if (outputFileWritten)
        m.prompt += QStringLiteral("\r\n") + GetProgramText(TextId::ListWrittenToFile);
    m.title = GetProgramText(TextId::Error);
    return m;
}

QString OutputFileInUseAdvice(const QString& description)
{
    // The description comes first, then the fixed advice after a blank line.
    return QStringLiteral("Error: ") + description +
           QStringLiteral("\r\n\r\nIf the output file is open in Excel then it must first be "
                          "closed\r\nor a different file should be specified as the output file.");
}
