/*
 * Reads the input file for a count. DoItFromFile checks the input (same file as the output, file
 * type, encoding, size, a docx output name) and clears the previous table. For a docx input it
 * first extracts the document text into a text file in a temporary folder. readLines decodes each
 * line as UTF-8 or ANSI, folds case unless case is significant, and hands the line to
 * ExtractWordsFromLine, checking the stop flag after each line. Read and allocation errors are
 * reported here, so DoItFromFile then returns true and the caller lists what was built. Refusals,
 * and docx extractions that fail or are stopped, return false instead.
 */
#include "engine/file_counting_loop.h"

#include "engine/context.h"
#include "engine/line_decoding.h"
#include "engine/word_extraction.h"
#include "engine/word_normalization.h"
#include "engine/word_table.h"
#include "input/docx_extraction.h"
#include "input/input_file_check.h"
#include "input/line_reader.h"
#include "input/markup.h"
#include "input/text_file_type.h"
#include "settings/program_text.h"
#include "support/ansi.h"
#include "support/error_report.h"
#include "support/files.h"
#include "support/run_error.h"
#include "support/utf8_repair.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProcessing = QStringLiteral("Now processing input file ...");
// Inputs larger than this many bytes, with no output file named, prompt the user to choose one.
constexpr qint64 kLargeInputFile = 204800;
// Inputs larger than this get a file progress bar.
constexpr qint64 kProgressBarFileSize = 10240;
// A stop with fewer than this many distinct words ends reading at once; with this many or more the
// user must confirm.
constexpr qint32 kAskBeforeStopping = 2000;

void setOutput(const Context& ctx, const QString& text)
{
    ctx.host.setOutputText(text);
    ctx.host.repaintOutput();
}

// A refused run: the output box is left empty.
bool refuse(const Context& ctx)
{
    setOutput(ctx, QString());
    return false;
}

void tellSameFile(const Context& ctx)
{
    ctx.prompter.tell(QStringLiteral("Output file cannot be the same as the input file."),
                      Icon::Exclamation, GetProgramText(34));
}

// The probe of a docx found no text to count; says why, as far as the user needs to know.
void reportDocxFailure(const Context& ctx, qint64 code, const QString& input)
{
    // Codes other than these three are not reported, but the caller still refuses the run.
    if (code == DocxError::NoTempFolder) {
        ctx.prompter.tell(QStringLiteral("Unable to create temporary folder."), Icon::Exclamation,
                          GetProgramText(34));
    } else if (code == DocxError::TooBig) {
        ctx.prompter.tell(input + kCrLf + QStringLiteral("is too large to be scanned directly.") +
                              kCrLf + kCrLf +
                              QStringLiteral("Recommend saving it as a text file and") + kCrLf +
                              QStringLiteral("applying this program to that file."),
                          Icon::Information, QStringLiteral("File too big"));
    } else if (code == DocxError::BadMember) {
        ctx.prompter.tell(
            QStringLiteral("Cannot extract the text from MS Word file") + kCrLf + input + kCrLf +
                kCrLf +
                QStringLiteral("You could try saving it as a text file and applying this program") +
                kCrLf +
                QStringLiteral(
                    "to that file.  Or copy the text from the Word file to the clipboard") +
                kCrLf + QStringLiteral("and select 'Clipboard' before counting"),
            Icon::Critical, QStringLiteral("Bad file"));
    }
}

// A docx run that ends during its extraction: the window goes back to rest.
bool endDocxRun(const Context& ctx)
{
    // By this point the run has taken over the window. The stop flag is cleared, the buttons and
    // caption 73 come back, and the progress bar is erased.
    setOutput(ctx, QString());
    ctx.state.blnStop = false;
    ctx.host.enableDisableButtons(true);
    ctx.host.setCaption(QStringLiteral("cmdListWords"), GetProgramText(73));
    ctx.host.eraseProgressBar();
    return false;
}

void tellDocxError(const Context& ctx, const QString& error, const QString& input)
{
    ctx.prompter.tell(error + QStringLiteral(" when processing ") + kCrLf + input,
                      Icon::Exclamation, QStringLiteral("Error"));
}

// The decision on UTF-8 when the box and the file disagree; false when the user cancels.
bool settleEncoding(const Context& ctx, bool& decode)
{
    Settings& settings = ctx.settings;
    const bool boxChecked = settings.UTF8 != 0;
    QString prompt;
    if (!boxChecked && decode)
        prompt = QStringLiteral("This file seems to be UTF-8 encoded.") + kCrLf +
                 QStringLiteral("Click 'Yes' to scan it as UTF-8 encoded or 'No' to scan it as "
                                "ANSI.");
    else if (boxChecked && !decode)
        prompt = QStringLiteral("This file does not seem to be UTF-8 encoded.") + kCrLf +
                 QStringLiteral("Click 'Yes' to scan it as UTF-8 encoded (not advisable)") + kCrLf +
                 QStringLiteral("or 'No' to scan it as ANSI.");
    else
        return true;
    // No default answer is given, so the user must pick one of the three.
    const Answer a = ctx.prompter.ask(Message{prompt, Buttons::YesNoCancel, Icon::None,
                                              QStringLiteral("UTF-8 or ANSI file?"), std::nullopt});
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes) {
        settings.UTF8 = 1;
        ctx.host.settingChanged("UTF8");
        settings.Only7bitASCII = 0;
        ctx.host.settingChanged("Only7bitASCII");
        decode = true;
    } else {
        settings.UTF8 = 0;
        ctx.host.settingChanged("UTF8");
        decode = false;
    }
    return true;
}

// Chooses the error number by examining the path after the open failed: a missing file, an
// unreadable file, or otherwise QFile's own error text.
RunError openError(const QFile& f)
{
    const QFileInfo fi(f.fileName());
    if (!fi.exists())
        return RunError{ErrorNumber::FileNotFound, QStringLiteral("File not found")};
    if (!fi.isReadable())
        return RunError{ErrorNumber::PermissionDenied, QStringLiteral("Permission denied")};
    return RunError{ErrorNumber::PathFileAccessError, f.errorString()};
}

// Removes the docx run's temporary folder however the run ends.
struct TempFolderGuard {
    const Context& ctx;
    ~TempFolderGuard()
    {
        // blnDocxInput is read when the guard is destroyed, so it reflects the value at exit.
        if (ctx.state.blnDocxInput)
            DeleteTempFolder(ctx);
    }
};

// Steps 10 and 11: reads the open text line by line into word extraction.
void readLines(const Context& ctx, QFile& file, bool& decode, const QString& extension)
{
    CountingState& st = ctx.state;
    Host& host = ctx.host;
    const bool docx = st.blnDocxInput;
    const bool caseSignificant = ctx.settings.CaseSignificant != 0;
    // Any extension containing "htm" (htm, html and the like) enables a check for a doctype line.
    const bool mayHaveHtmlHead = extension.contains(u"htm");
    bool headChecked = false;

    LineReader reader(file);
    QByteArrayView raw;
    QByteArray head; // the first line after an HTML head
    for (;;) {
        // Events run before every line, so a stop click can take effect between lines.
        host.processEvents();
        // End of file and a read error both return false; hasError tells them apart.
        if (!reader.readLine(raw)) {
            if (reader.hasError())
                throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
            break;
        }
        // Checked on each line until a doctype line is found. SkipHtmlHead takes the head from the
        // reader and returns the first line after it. head keeps that line alive while raw points
        // at it.
        if (mayHaveHtmlHead && !headChecked && IsHtmlDoctypeLine(raw)) {
            head = SkipHtmlHead(raw.toByteArray(), reader, decode);
            raw = head;
            headChecked = true;
        }
        // The bytes taken so far, line ends included: the progress bar's measure.
        st.lngBytesRead = reader.bytesRead();
        if (raw.isEmpty())
            continue;

        // Room after the line lets the extractor read a few units past a word in one step.
        st.strLine.reserve(raw.size() + 16);
        // The text of a docx run was written as UTF-8 and repaired already. A line of ASCII
        // alone decodes the same either way, and takes the one-pass route.
        if ((docx || decode) && !IsAsciiLine(raw)) {
            DecodeUtf8LenientInto(raw, st.strLine);
            if (!docx) {
                Utf8ToLatinInPlace(st.strLine);
                Utf8PunctuationInPlace(st.strLine);
            }
            if (!caseSignificant)
                LowerCaseExtInPlace(st.strLine);
        } else {
            // The ANSI route lowers case in the same pass when case is not significant.
            DecodeAnsiLineInto(raw, st.strLine, !caseSignificant);
        }
        st.strLine += u' ';
        ExtractWordsFromLine(ctx);

        // Below 2000 distinct words a stop ends reading at once. Otherwise the user is asked, with
        // No as the default; No clears the flag and reading goes on.
        if (st.blnStop) {
            if (st.table.wordCount() < kAskBeforeStopping)
                break;
            const Answer a = ctx.prompter.ask(
                Message{QStringLiteral(" ") + QString::number(st.table.wordCount()) +
                            QStringLiteral(" different words have been found.") + kCrLf +
                            QStringLiteral("Do you really wish to stop?"),
                        Buttons::YesNo, Icon::None, GetProgramText(74), Answer::No});
            if (a == Answer::Yes)
                break;
            st.blnStop = false;
        }
    }
    // The loop can also end by a stop, so the reader's error state is checked once more after it.
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
}

} // namespace

bool DoItFromFile(const Context& ctx)
{
    Settings& settings = ctx.settings;
    CountingState& st = ctx.state;
    Host& host = ctx.host;
    const QString input = settings.InputFile;

    // Cleared before the first output and then set from the input name; the guard created next
    // reads it when the function exits.
    st.blnDocxInput = false;
    setOutput(ctx, kProcessing);
    st.blnDocxInput = IsDocxFile(input);
    const TempFolderGuard guard{ctx};
    const QString extension = GetFileExtension(input);
    bool decode = false;

    if (st.blnDocxInput) {
        // First pass: does the document hold any text we can take?
        st.lngFilesize = ExtractDocumentXml(ctx, input, QStringLiteral("KVT"), true);
        DeleteTempFolder(ctx);
        if (st.lngFilesize == 0)
            return refuse(ctx);
        // A failed probe also blanks the size labels and stops the clock.
        if (st.lngFilesize < 0) {
            reportDocxFailure(ctx, st.lngFilesize, input);
            host.setCaption(QStringLiteral("lblXMLsize"), QString());
            host.setCaption(QStringLiteral("lblFilesize"), QString());
            host.stopElapsedTime();
            host.setElapsedTimeRunning(false);
            return refuse(ctx);
        }
    } else {
        host.setCaption(QStringLiteral("lblXMLsize"), QString());
        st.intTextFileType = 0;
        // The same-file check applies only when an output file is named.
        if (!settings.OutputFile.isEmpty() && IsSameFile(input, settings.OutputFile)) {
            tellSameFile(ctx);
            return refuse(ctx);
        }
        if (!InputFileOK(ctx, input))
            return refuse(ctx);
        int type = 0;
        // CheckTextFile supplies the detected encoding in decode and the file type in type.
        if (!CheckTextFile(ctx, input, false, decode, type, true))
            return refuse(ctx);
        st.intTextFileType = type;
        if (!settleEncoding(ctx, decode))
            return refuse(ctx);
        st.lngFilesize = QFileInfo(input).size();
    }
    setOutput(ctx, QString());

    // For example, a 300000-byte input with no output file is asked about. The elapsed-time label
    // is hidden during the question. Yes opens output selection and repeats the same-file check;
    // No continues without a file.
    if (settings.OutputFile.isEmpty() && st.lngFilesize > kLargeInputFile) {
        host.setElapsedTimeRunning(false);
        host.setVisible(QStringLiteral("lblTimeElapsed"), false);
        const Answer a = ctx.prompter.ask(Message{
            QStringLiteral("The input file is quite large.  It is advisable to specify an output "
                           "file before continuing, in case the text window will not hold the "
                           "result. Do you wish to specify an output file?"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("Large input file"), std::nullopt});
        if (a == Answer::Cancel)
            return refuse(ctx);
        if (a == Answer::Yes) {
            host.selectOutputFile();
            if (IsSameFile(input, settings.OutputFile)) {
                tellSameFile(ctx);
                return refuse(ctx);
            }
        }
        host.setElapsedTimeRunning(true);
        host.setVisible(QStringLiteral("lblTimeElapsed"), true);
    }

    // Checked after the large-file question, so an output file just chosen there is covered too.
    if (GetFileExtension(settings.OutputFile) == QLatin1String("docx")) {
        ctx.prompter.tell(QStringLiteral("Output file cannot be a 'docx' file."), Icon::Exclamation,
                          GetProgramText(34));
        return refuse(ctx);
    }

    // Preparation: from here on the previous table is gone and the result is true.
    setOutput(ctx, kProcessing);
    host.setCaption(QStringLiteral("lblSizeOfClipboardContents"), QString());
    host.concealNumWords(true);
    host.repaint(QStringLiteral("frmMain"));
    st.strClipboardContent.clear();
    if (!st.blnDocxInput)
        host.clearOutput();
    // The suppress-words setting is remembered here, because docx extraction hides its checkbox;
    // it is restored before returning.
    const bool suppressWordsOnEntry = host.suppressWords();
    RecreateWordTable(st.table);
    SetMarkupKindFromExtension(settings, st, extension);
    st.blnStop = false;
    host.setCaption(QStringLiteral("cmdListWords"), GetProgramText(74));
    host.enableDisableButtons(false);
    if (QFileInfo(input).size() > kProgressBarFileSize)
        host.setTotalNumOccurrencesForFileProgressBar();
    st.lngBytesRead = 0;
    st.intWithinComment = -1;

    QString textPath = input;
    try {
        if (st.blnDocxInput) {
            // Second pass: the document's text into a text file of the temporary folder.
            setOutput(ctx, QStringLiteral("Processing input file ...") + kCrLf + kCrLf);
            // Second extraction. A negative result here ends the run with the window restored,
            // since the table was already recreated.
            st.lngFilesize = ExtractDocumentXml(ctx, input, QStringLiteral("KVT"), true);
            if (st.lngFilesize < 0)
                return endDocxRun(ctx);
            host.setTotalNumOccurrencesForFileProgressBar();
            host.setVisible(QStringLiteral("chkSuppressWords"), false);
            QString unused;
            // An error text, or a stop during extraction, ends the run through endDocxRun.
            // Otherwise the lines in st.DocxTextLines are written out below.
            const QString error = ReadDocumentXmlText(ctx, true, unused, true, true);
            host.setVisible(QStringLiteral("chkSuppressWords"), true);
            if (!error.isEmpty()) {
                tellDocxError(ctx, error, input);
                st.blnStop = true;
            }
            if (st.blnStop)
                return endDocxRun(ctx);
            setOutput(ctx, QString());
            // The text file is named after the input with extension txt, inside the temporary
            // folder. An empty name falls back to the lowered input path.
            QString name = GetFileName(input);
            if (name.isEmpty())
                name = LowerCaseExt(input);
            textPath = st.DocxTempFolder + ChangeExtension(name, QStringLiteral("txt"));
            const QString writeError =
                WriteLinesToFile(textPath, st.DocxTextLines, 0, st.DocxTextLines.size() - 1, true);
            st.DocxTextLines.clear();
            if (!writeError.isEmpty()) {
                tellDocxError(ctx, writeError, input);
                return endDocxRun(ctx);
            }
            st.lngFilesize = QFileInfo(textPath).size();
            host.setCaption(QStringLiteral("lblXMLsize"),
                            QStringLiteral("Text: ") + FormatFileSize(st.lngFilesize));
            double percent = 0;
            // The extracted file's type and encoding are detected afresh, and bytesRead is reset
            // so progress measures this text file.
            st.intTextFileType = IsTextFile(textPath, kTextScanBytes, 1, percent, decode, true);
            st.lngBytesRead = 0;
        }

        QFile file(textPath);
        // An open failure becomes the RunError that openError picks.
        if (!file.open(QIODevice::ReadOnly))
            throw openError(file);
        readLines(ctx, file, decode, extension);
    } catch (const RunError& e) {
        DisplayErrorMessageKVT(ctx, e, QStringLiteral("DoItFromFile at HandleError:"));
    } catch (const std::bad_alloc&) {
        DisplayErrorMessageKVT(ctx, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"),
                               QStringLiteral("DoItFromFile at HandleError:"));
    }

    // The temporary folder is removed before returning, and the guard also runs at exit.
    if (st.blnDocxInput)
        DeleteTempFolder(ctx);
    // Puts the suppress-words setting back to its value on entry if the run changed it.
    if (host.suppressWords() != suppressWordsOnEntry)
        host.setSuppressWords(suppressWordsOnEntry);
    host.setCaption(QStringLiteral("lblTwirler"), QStringLiteral(" "));
    return true;
}
