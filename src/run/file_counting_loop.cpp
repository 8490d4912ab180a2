#include "run/file_counting_loop.h"

#include "engine/comment_markers.h"
#include "engine/line_decoding.h"
#include "engine/word_table.h"
#include "input/doctype_line.h"
#include "input/document_kind.h"
#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "input/input_file_check.h"
#include "input/input_list.h"
#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "input/markup.h"
#include "input/markup_skipper.h"
#include "input/stream_head.h"
#include "input/text_file_type.h"
#include "input/utf8_transcoding_device.h"
#include "results/output_file.h"
#include "results/run_error_report.h"
#include "run/counting_run.h"
#include "run/document_counting.h"
#include "run/input_preparation.h"
#include "run/parallel_inputs.h"
#include "run/parallel_text_counting.h"
#include "run/run_feedback.h"
#include "run/text_lines.h"
#include "support/ansi.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/run_error.h"
#include "support/utf8_repair.h"
#include "support/word_normalization.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <sys/stat.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProcessing = QStringLiteral("Now processing input file ...");
constexpr qint64 kProgressBarFileSize = 10240;

void setOutput(CountingRun& run, const QString& text)
{
    run.host.textReplaced(text);
}

// A refused run: the output box is left empty.
bool refuse(CountingRun& run)
{
    setOutput(run, QString());
    return false;
}

// Whether the output file, as the listing will open it (trimmed), is the input file by any name;
// the user is told so.
bool outputIsInput(CountingRun& run, const QString& input)
{
    if (!IsSameFile(input, run.settings.OutputFile.trimmed()))
        return false;
    run.prompter.ask(SameAsInputMessage());
    return true;
}

// A docx whose text cannot be counted; says why, as far as the user needs to know.
void reportDocxFailure(CountingRun& run, DocxFailure failure, const QString& input)
{
    if (failure == DocxFailure::TooBig) {
        run.prompter.tell(input + kCrLf + QStringLiteral("is too large to be scanned directly.") +
                              kCrLf + kCrLf +
                              QStringLiteral("Recommend saving it as a text file and") + kCrLf +
                              QStringLiteral("applying this program to that file."),
                          Icon::Information, QStringLiteral("File too big"));
    } else if (failure == DocxFailure::BadMember) {
        run.prompter.tell(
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

// The decision on UTF-8 when the box and the file disagree; false when the user cancels. A head
// that is valid UTF-8 decides without a question, unless the 7-bit rule stands against it; an
// encoding chosen beforehand is kept without a question against a valid head or a chosen UTF-8.
bool settleEncoding(CountingRun& run, bool& decode, bool validUtf8)
{
    Settings& settings = run.settings;
    const bool boxChecked = settings.UTF8 != 0;
    if (!boxChecked && validUtf8 && !run.encodingChosen && !settings.Only7bitASCII) {
        settings.UTF8 = 1;
        run.host.settingChanged(RunSetting::Utf8);
        return true;
    }
    if (run.encodingChosen && (boxChecked ? !decode : validUtf8)) {
        decode = boxChecked;
        return true;
    }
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
    const Answer a = run.prompter.ask(Message{prompt, Buttons::YesNoCancel, Icon::None,
                                              QStringLiteral("UTF-8 or ANSI file?"), std::nullopt});
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes) {
        settings.UTF8 = 1;
        run.host.settingChanged(RunSetting::Utf8);
        settings.Only7bitASCII = 0;
        run.host.settingChanged(RunSetting::Only7bitAscii);
        decode = true;
    } else {
        settings.UTF8 = 0;
        run.host.settingChanged(RunSetting::Utf8);
        decode = false;
    }
    return true;
}

// The first check of the input file, its outcome shown in the window.
bool inputFileOk(CountingRun& run, const QString& input)
{
    const InputFileCheck check = CheckInputFile(run.prompter, input, true);
    if (check.missing) {
        run.settings.UTF8 = false;
        run.host.settingChanged(RunSetting::Utf8);
    }
    if (check.sizeCaption)
        run.host.inputSizeShown(InputSizeKind::File, *check.sizeCaption);
    if (!check.folder.isEmpty())
        run.session.currentFolder = check.folder;
    return check.ok;
}

// The lines of the run's own count: progress and stop points go to its host.
class RunLineCounting final : public LineCounting {
public:
    RunLineCounting(CountingRun& run, qint64 barTotal)
        : LineCounting(run.scanner(), run.count.table, m_feedback), m_run(run), m_feedback(run),
          m_barTotal(barTotal)
    {
    }
    void beforeLine(qint64 bytesRead) override
    {
        m_run.host.progress(RunProgress{bytesRead, m_barTotal, table.wordCount()});
        m_run.host.stopPoint();
    }
    void lineRead(qint64 number) override { m_run.place.line = number; }
    void lineCounted() override { m_run.count.totalOccurrences = scanner.wordsMet(); }
    bool stopped() const override { return m_run.stopRequested; }

private:
    CountingRun& m_run;
    RunFeedback m_feedback;
    qint64 m_barTotal;
};

// Steps 10 and 11: reads the open text line by line into word extraction (see CountTextLines),
// or a big file in chunks side by side (CountTextInChunks).
void readLines(CountingRun& run, QIODevice& file, TextEncoding encoding, bool decode,
               const QString& extension, qint64 barTotal)
{
    RunLineCounting counting(run, barTotal);
    readTextLines(file, encoding, decode, extension, run.settings, run.longLineBytes, counting,
                  [&](QFile& plainFile, const TextLineRules& rules) {
                      // A reading that reports every occurrence in order (a concordance) takes
                      // one thread.
                      return !run.scanner().occurrenceSink() &&
                             CountTextInChunks(run, plainFile, rules, barTotal);
                  });
}

} // namespace

RunError fileOpenError(const QFile& f)
{
    const QFileInfo fi(f.fileName());
    if (!fi.exists())
        return RunError{ErrorNumber::FileNotFound, QStringLiteral("File not found")};
    if (!fi.isReadable())
        return RunError{ErrorNumber::PermissionDenied, QStringLiteral("Permission denied")};
    return RunError{ErrorNumber::PathFileAccessError, f.errorString()};
}

// A UTF-16 or UTF-32 text is read as the UTF-8 it is turned into on the way, so that its lines,
// pieces and characters are those of the same text in UTF-8.
void readTextLines(QIODevice& file, TextEncoding encoding, bool decode, const QString& extension,
                   const Settings& settings, qsizetype longLineBytes, LineCounting& counting,
                   const std::function<bool(QFile&, const TextLineRules&)>& inChunks)
{
    std::optional<Utf8TranscodingDevice> transcoded;
    if (encoding != TextEncoding::Bytes) {
        transcoded.emplace(file, DecoderEncoding(encoding));
        decode = true;
    }
    QIODevice& source = transcoded ? static_cast<QIODevice&>(*transcoded) : file;
    const WordScanner& scanner = counting.scanner;
    TextLineRules rules;
    rules.decode = decode;
    rules.caseSignificant = settings.CaseSignificant != 0;
    rules.longLineBytes = longLineBytes;
    rules.head = FindHtmlHead(source, extension, longLineBytes, scanner.cutChars());
    std::optional<MarkupSkipper> skipper;
    if (const MarkupOfFile markup = MarkupForExtension(settings, extension);
        MarkupSkipper::handles(markup) && !scanner.occurrenceSink())
        skipper.emplace(markup, rules.caseSignificant);
    rules.skipper = skipper ? &*skipper : nullptr;
    if (auto* plainFile = dynamic_cast<QFile*>(&file);
        plainFile && !transcoded && inChunks && inChunks(*plainFile, rules))
        return;
    if (transcoded)
        CountTextLines(source, rules, counting, [&] { return transcoded->sourceBytesRead(); });
    else
        CountTextLines(source, rules, counting);
}

bool prepareFile(CountingRun& run, const QString& input, PreparedInput& prepared)
{
    RunHost& host = run.host;
    prepared.path = input;
    prepared.kind = documentKindOf(input);
    prepared.extension = GetFileExtension(input);
    if (prepared.kind == DocumentKind::Docx) {
        if (outputIsInput(run, input))
            return false;
        // The size the zip directory gives decides the questions; the document is inflated
        // once, as it is counted.
        prepared.document = OpenDocumentXml(run.prompter, input, true);
        const DocxFailure failure = prepared.document->failure();
        if (failure != DocxFailure::None) {
            reportDocxFailure(run, failure, input);
            host.inputSizeShown(InputSizeKind::DocumentText, QString());
            host.inputSizeShown(InputSizeKind::File, QString());
            host.elapsedTimeStopped();
            return false;
        }
        prepared.size = prepared.document->declaredSize();
    } else if (prepared.kind != DocumentKind::Text) {
        host.inputSizeShown(InputSizeKind::DocumentText, QString());
        if (outputIsInput(run, input))
            return false;
        prepared.otherDocument = openDocument(prepared.kind, input);
        if (prepared.otherDocument.refusal) {
            run.prompter.ask(*prepared.otherDocument.refusal);
            return false;
        }
        prepared.size = QFileInfo(input).size();
    } else {
        host.inputSizeShown(InputSizeKind::DocumentText, QString());
        if (outputIsInput(run, input))
            return false;
        if (!inputFileOk(run, input))
            return false;
        setOutput(run, QString());
        const TextFileCheck check =
            CheckTextFile(run.prompter, input, false, true, run.session.macAdviceShown);
        prepared.decode = check.utf8;
        prepared.encoding = check.encoding;
        if (!check.accepted)
            return false;
        // A UTF-16 or UTF-32 file is read as such whatever the box says: there is nothing to ask.
        if (prepared.encoding == TextEncoding::Bytes &&
            !settleEncoding(run, prepared.decode, check.validUtf8))
            return false;
        prepared.size = QFileInfo(input).size();
    }
    prepared.fileSize = QFileInfo(input).size();
    return true;
}

namespace {

// A pipe holds 64 KB by default: the writer and this reader then take turns every 64 KB. A
// wider pipe lets both run on; where the system has no such setting nothing changes.
void widenPipe(int fd)
{
#ifdef F_SETPIPE_SZ
    constexpr int kPipeSize = 1 << 20;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode))
        fcntl(fd, F_SETPIPE_SZ, kPipeSize);
#else
    (void)fd;
#endif
}

} // namespace

bool prepareStandardInput(CountingRun& run, PreparedInput& prepared)
{
    const QString name = QStringLiteral("standard input");
    prepared.path = name;
    prepared.extension = QStringLiteral("txt");
    prepared.standardInput = std::make_unique<QFile>();
    widenPipe(0);
    // Unbuffered: the line reader takes blocks of its own, a second buffer would only copy.
    if (!prepared.standardInput->open(0, QIODevice::ReadOnly | QIODevice::Unbuffered,
                                      QFileDevice::DontCloseHandle)) {
        run.prompter.tell(TextFileRefusalPrompt(CannotOpen, name), Icon::Information,
                          QStringLiteral("Cannot count this file"));
        return false;
    }
    prepared.stream = std::make_unique<StreamWithHead>(*prepared.standardInput, kTextScanBytes);
    if (prepared.stream->failed())
        throw RunError{ErrorNumber::PathFileAccessError, prepared.stream->errorString()};
    // UTF-16 and UTF-32 are read as such, as a file is: there is nothing to ask.
    prepared.encoding = EncodingOfHead(prepared.stream->head());
    if (prepared.encoding != TextEncoding::Bytes)
        return true;
    double controlPercent = 0;
    const int code = TextTypeOfHead(prepared.stream->head(), 0, controlPercent, prepared.decode);
    if (code == ZeroLength) {
        run.prompter.tell(QStringLiteral("Standard input is empty."), Icon::Information,
                          QStringLiteral("Cannot count this file"));
        return false;
    }
    if (code < 0 || code == RtfFile || code == UnicodeNotUtf8) {
        run.prompter.tell(TextFileRefusalPrompt(code, name), Icon::Information,
                          QStringLiteral("Cannot count this file"));
        return false;
    }
    if (code == NotText) {
        run.prompter.tell(name + kCrLf +
                              QStringLiteral("is not an ANSI or UTF-8 encoded text file."),
                          Icon::Information, QStringLiteral("Not a text file"));
        return false;
    }
    return settleEncoding(run, prepared.decode,
                          IsValidUtf8WithMultiByte(prepared.stream->head(), false));
}

namespace {

// The question of a large input with no output file; false when the user cancels or the file
// chosen is an input.
bool settleLargeInput(CountingRun& run, qint64 inputSize, const QStringList& inputs)
{
    if (!run.settings.OutputFile.isEmpty() || inputSize <= kLargeInputBytes)
        return true;
    RunHost& host = run.host;
    host.elapsedTimePaused(true);
    const Answer a = run.prompter.ask(LargeInputMessage());
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes) {
        ChooseOutputFile(run.settings, run.host, run.prompter, run.session.currentFolder);
        for (const QString& input : inputs) {
            if (outputIsInput(run, input))
                return false;
        }
    }
    host.elapsedTimePaused(false);
    return true;
}

bool outputIsDocx(CountingRun& run)
{
    if (GetFileExtension(run.settings.OutputFile.trimmed()) != QLatin1String("docx"))
        return false;
    run.prompter.tell(QStringLiteral("Output file cannot be a 'docx' file."), Icon::Exclamation,
                      GetProgramText(TextId::Error));
    return true;
}

// The window's state as the table is started: from here on the previous table is gone.
void prepareWindow(CountingRun& run)
{
    RunHost& host = run.host;
    setOutput(run, kProcessing);
    host.inputSizeShown(InputSizeKind::Clipboard, QString());
    host.countersHidden();
    host.textReplaced(QString());
}

} // namespace

bool countPrepared(CountingRun& run, PreparedInput& input)
{
    RunHost& host = run.host;
    // The lines of a docx or ODT are its paragraphs.
    run.place = {input.path, 0,
                 input.kind == DocumentKind::Docx || input.kind == DocumentKind::Odt};
    run.startInput(regionsForExtension(run.settings, scanExtensionOf(input.kind, input.extension)));
    // Small files and the clipboard draw no progress bar.
    const bool drawBar = input.fileSize > kProgressBarFileSize;
    if (drawBar)
        host.progress(RunProgress{0, input.size, 0});

    if (input.kind == DocumentKind::Docx) {
        DocxLines lines(std::move(input.document), run.longLineBytes, run.scanner().cutChars());
        countDocumentLines(run, lines, drawBar);
        // A member that proved too big or damaged while it was inflated is refused as it would
        // have been before: what was counted of it is not listed on its own.
        if (const DocxFailure failure = lines.failure(); failure != DocxFailure::None) {
            reportDocxFailure(run, failure, input.path);
            return false;
        }
        // The counters measure the text as the lines that were counted, in UTF-8.
        host.inputSizeShown(InputSizeKind::DocumentText,
                            QStringLiteral("Text: ") + FormatFileSize(lines.textBytes()));
    } else if (input.otherDocument.lines) {
        DocumentLines& lines = *input.otherDocument.lines;
        countDocumentLines(run, lines, drawBar);
        // A document found unreadable on the way is refused as it would have been on opening.
        if (const std::optional<Message> refusal = lines.refusal()) {
            run.prompter.ask(*refusal);
            return false;
        }
    } else if (input.stream) {
        readLines(run, *input.stream, input.encoding, input.decode, input.extension, 0);
    } else {
        QFile file(input.path);
        if (!file.open(QIODevice::ReadOnly))
            throw fileOpenError(file);
        readLines(run, file, input.encoding, input.decode, input.extension,
                  drawBar ? input.size : 0);
    }
    return true;
}

namespace {

// The path by which an input is compared with the output file.
QString identityPath(const QString& input)
{
    return input == standardInputName() ? QStringLiteral("/dev/stdin") : input;
}

} // namespace

Message LargeInputMessage()
{
    return {QStringLiteral("The input file is quite large.  It is advisable to specify an output "
                           "file before continuing, in case the text window will not hold the "
                           "result. Do you wish to specify an output file?"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("Large input file"), std::nullopt};
}

bool countFile(CountingRun& run)
{
    RunHost& host = run.host;
    const QString input = run.settings.InputFile;

    setOutput(run, kProcessing);
    PreparedInput prepared;
    if (!prepareFile(run, input, prepared))
        return refuse(run);
    setOutput(run, QString());
    if (!settleLargeInput(run, prepared.size, {input}) || outputIsDocx(run))
        return refuse(run);

    // Preparation: from here on the previous table is gone and the result is true.
    prepareWindow(run);
    const bool suppressWordsOnEntry = host.suppressWords();
    run.startTable();
    run.stopRequested = false;
    run.enter(RunState::Reading);

    try {
        if (!countPrepared(run, prepared))
            return refuse(run);
    } catch (const RunError& e) {
        ReportRunError(run.errorReport(), e, RunActivity::ReadingInputFile);
    } catch (const std::bad_alloc&) {
        ReportRunError(run.errorReport(), ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"),
                       RunActivity::ReadingInputFile);
    }
    run.endInput();

    if (host.suppressWords() != suppressWordsOnEntry)
        host.setSuppressWords(suppressWordsOnEntry);
    return true;
}

bool countInputInTurn(CountingRun& run, const QString& input, EncodingOnEntry onEntry)
{
    run.settings.UTF8 = onEntry.utf8;
    run.settings.Only7bitASCII = onEntry.only7bit;
    PreparedInput prepared;
    try {
        const bool ready = input == standardInputName() ? prepareStandardInput(run, prepared)
                                                        : prepareFile(run, input, prepared);
        if (!ready) {
            ++run.inputsSkipped;
            return false;
        }
        // A docx refused on the way is skipped; what was read of it stays counted, as after
        // an error.
        if (countPrepared(run, prepared))
            ++run.inputsCounted;
        else
            ++run.inputsSkipped;
    } catch (const RunError& e) {
        // What was read of it before the error stays counted.
        ReportRunError(run.errorReport(), e, RunActivity::ReadingInputFile);
        ++run.inputsSkipped;
    }
    run.endInput();
    return true;
}

bool countInputs(CountingRun& run)
{
    RunHost& host = run.host;
    const QStringList& inputs = run.inputs;
    run.inputsCounted = 0;
    run.inputsSkipped = 0;

    setOutput(run, kProcessing);
    // No input may be the output file, whichever of them would be read first.
    qint64 totalSize = 0;
    for (const QString& input : inputs) {
        if (outputIsInput(run, identityPath(input)))
            return refuse(run);
        if (input != standardInputName())
            totalSize += QFileInfo(input).size();
    }
    setOutput(run, QString());
    if (!settleLargeInput(run, totalSize, inputs) || outputIsDocx(run))
        return refuse(run);

    prepareWindow(run);
    const bool suppressWordsOnEntry = host.suppressWords();
    // Each input settles its own encoding from the choice the run started with.
    const int utf8OnEntry = run.settings.UTF8;
    const int only7bitOnEntry = run.settings.Only7bitASCII;
    run.startTable();
    run.stopRequested = false;
    run.enter(RunState::Reading);

    if (SharesInputs(run)) {
        CountInputsSideBySide(run, {utf8OnEntry != 0, only7bitOnEntry != 0});
    } else {
        for (const QString& input : inputs) {
            if (countInputInTurn(run, input, {utf8OnEntry != 0, only7bitOnEntry != 0}) &&
                run.stopRequested)
                break;
        }
    }
    setOutput(run, QString());
    // Where a single file shows its size, the number of files read.
    host.inputSizeShown(
        InputSizeKind::File,
        run.inputsSkipped > 0
            ? QStringLiteral("Files: %1 (%2 skipped)").arg(run.inputsCounted).arg(run.inputsSkipped)
            : QStringLiteral("Files: %1").arg(run.inputsCounted));
    if (host.suppressWords() != suppressWordsOnEntry)
        host.setSuppressWords(suppressWordsOnEntry);
    // Nothing could be read: nothing to list, and each input said why.
    return run.inputsCounted > 0;
}
