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
constexpr qint64 kLargeInputFile = 204800;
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

RunError openError(const QFile& f)
{
    const QFileInfo fi(f.fileName());
    if (!fi.exists())
        return RunError{ErrorNumber::FileNotFound, QStringLiteral("File not found")};
    if (!fi.isReadable())
        return RunError{ErrorNumber::PermissionDenied, QStringLiteral("Permission denied")};
    return RunError{ErrorNumber::PathFileAccessError, f.errorString()};
}

// Where an HTML file's head is: in the line numbered (from 0) as given, in every line read whole
// until one holds it (nullopt: a file that cannot be read twice), or nowhere (-1); and whether its
// lines (the whole of the line where it ends too) declare UTF-8. Read in pieces, never whole.
struct HtmlHeadPlace {
    std::optional<qint64> line = -1;
    bool utf8 = false;
};

HtmlHeadPlace findHtmlHead(CountingRun& run, QIODevice& file, const QString& extension)
{
    HtmlHeadPlace place;
    if (!extension.contains(u"htm"))
        return place;
    if (file.isSequential()) {
        place.line = std::nullopt;
        return place;
    }
    LineReader reader(file);
    const std::optional<qint64> line = FindHtmlDoctypeLine(reader);
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
    if (!file.seek(0))
        throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
    if (!line)
        return place;
    place.line = *line;
    // The charset must be known before the first word after the head is read: the head is
    // passed over once here, in the pieces the count will read.
    LineReader again(file);
    LinePieceReader pieces(again, run.longLineBytes, run.scanner().cutChars());
    HtmlHeadSkip head;
    qint64 number = 0;
    bool passed = false;
    QByteArrayView piece;
    bool lineEnds = true;
    while (pieces.next(piece, lineEnds)) {
        if (number >= *line) {
            passed = head.feed(piece, lineEnds) >= 0 || passed;
            if (passed && lineEnds)
                break;
        }
        if (lineEnds)
            ++number;
    }
    if (again.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, again.errorString()};
    if (!file.seek(0))
        throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
    place.utf8 = head.utf8();
    return place;
}

// Steps 10 and 11: reads the open text line by line into word extraction. A long line comes in
// pieces (LinePieceReader), the lines of an HTML head too; only where the file cannot be read
// twice is the line that begins the head read whole, and the lines of the head with it. A UTF-16 or
// UTF-32 text is read as the UTF-8 it is turned into on the way, so that its lines, pieces and
// characters are those of the same text in UTF-8.
void readLines(CountingRun& run, QIODevice& file, TextEncoding encoding, bool& decode,
               const QString& extension, qint64 barTotal)
{
    RunHost& host = run.host;
    const bool caseSignificant = run.settings.CaseSignificant != 0;
    std::optional<Utf8TranscodingDevice> transcoded;
    if (encoding != TextEncoding::Bytes) {
        transcoded.emplace(file, DecoderEncoding(encoding));
        decode = true;
    }
    QIODevice& source = transcoded ? static_cast<QIODevice&>(*transcoded) : file;
    const HtmlHeadPlace headPlace = findHtmlHead(run, source, extension);
    const std::optional<qint64> headLine = headPlace.line;
    std::optional<HtmlHeadSkip> headSkip; // while the head is passed over in pieces

    LineReader reader(source);
    LinePieceReader pieces(reader, run.longLineBytes, run.scanner().cutChars());
    // The tags, comments, scripts and entities of a web page are passed over in its bytes.
    std::optional<MarkupSkipper> skipper;
    if (const MarkupOfFile markup = MarkupForExtension(run.settings, extension);
        MarkupSkipper::handles(markup) && !run.scanner().occurrenceSink())
        skipper.emplace(markup, caseSignificant);
    QByteArray visible;
    WordScanner& scanner = run.scanner();
    QByteArrayView raw;
    QByteArray head; // the first line after an HTML head
    qint64 bytesRead = 0;
    qint64 lineNumber = 0;
    bool headPassed = false;
    QString line;
    // Bytes as the line they make for the scan, ready but for its end.
    const auto decodeLine = [&](QByteArrayView bytes) {
        // Room after the line lets the extractor read a few units past a word in one step.
        line.reserve(bytes.size() + 16);
        // A line of ASCII alone decodes the same either way, and takes the one-pass route.
        if (decode && !IsAsciiLine(bytes)) {
            DecodeUtf8LenientInto(bytes, line);
            Utf8ToLatinInPlace(line);
            Utf8PunctuationInPlace(line);
            if (!caseSignificant)
                LowerCaseExtInPlace(line);
        } else {
            DecodeAnsiLineInto(bytes, line, !caseSignificant);
        }
    };
    for (;;) {
        host.progress(RunProgress{bytesRead, barTotal, run.count.table.wordCount()});
        host.stopPoint();
        bool lineEnds = true;
        const bool wholeLine = !headPassed && !headLine;
        if (!(wholeLine ? reader.readLine(raw) : pieces.next(raw, lineEnds))) {
            if (reader.hasError())
                throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
            break;
        }
        if (wholeLine && IsHtmlDoctypeLine(raw)) {
            head = SkipHtmlHead(raw.toByteArray(), reader, decode);
            raw = head;
            headPassed = true;
        } else if (!headPassed && headLine && (headSkip || lineNumber == *headLine)) {
            if (!headSkip)
                headSkip.emplace();
            const qsizetype bodyStart = headSkip->feed(raw, lineEnds);
            if (bodyStart >= 0) {
                headPassed = true;
                if (headPlace.utf8)
                    decode = true;
            }
            raw = bodyStart >= 0 ? raw.sliced(bodyStart) : QByteArrayView();
        }
        if (lineEnds)
            ++lineNumber;
        run.place.line = lineEnds ? lineNumber : lineNumber + 1;
        // The bytes taken so far, line ends included: the progress bar's measure.
        bytesRead = transcoded ? transcoded->sourceBytesRead() : reader.bytesRead();
        if (raw.isEmpty())
            continue;

        // A whole line of ASCII text that needs nothing but lower-casing is counted from its
        // bytes.
        if (lineEnds && run.countAsciiLine(raw, !caseSignificant)) {
            if (run.stopRequested)
                break;
            continue;
        }
        int openRegion = scanner.openRegion();
        if (skipper && skipper->visibleText(raw, decode, lineEnds, openRegion, visible)) {
            // The visible text holds no region: it is scanned as a line of its own.
            if (!visible.isEmpty()) {
                decodeLine(visible);
                line += u' ';
                scanner.setOpenRegion(-1);
                run.countLine(line);
            }
            scanner.setOpenRegion(openRegion);
        } else {
            decodeLine(raw);
            if (lineEnds)
                line += u' ';
            run.countLine(line, !lineEnds);
        }
        // A long line leaves no large storage behind.
        if (line.capacity() > 4 * run.longLineBytes)
            line = QString();
        if (visible.capacity() > 4 * run.longLineBytes)
            visible = QByteArray();

        // The window asked before it requested the stop: there is no second question.
        if (run.stopRequested)
            break;
    }
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
}

// An input checked and opened, ready to be counted.
struct PreparedInput {
    QString path;
    DocumentKind kind = DocumentKind::Text;
    QString extension;
    bool decode = false;
    TextEncoding encoding = TextEncoding::Bytes;
    std::unique_ptr<DocxDocument> document;
    OpenedDocument otherDocument; // an OpenDocument text, an EPUB book or a PDF
    // Standard input, its head taken to tell its encoding.
    std::unique_ptr<QFile> standardInput;
    std::unique_ptr<StreamWithHead> stream;
    // The file's size, or a document's: of its XML for a docx. Unknown (0) for standard input.
    qint64 size = 0;
    // The file's own size, which decides whether a progress bar is drawn.
    qint64 fileSize = 0;
};

// The checks of one input file, and its opening; false when it was refused (the user was told
// why).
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

// Standard input, read as a text file is: its encoding told by its head, which is kept and read
// again with the rest. False when it was refused (the user was told why).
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

// The question of a large input with no output file; false when the user cancels or the file
// chosen is an input.
bool settleLargeInput(CountingRun& run, qint64 inputSize, const QStringList& inputs)
{
    if (!run.settings.OutputFile.isEmpty() || inputSize <= kLargeInputFile)
        return true;
    RunHost& host = run.host;
    host.elapsedTimePaused(true);
    const Answer a = run.prompter.ask(Message{
        QStringLiteral("The input file is quite large.  It is advisable to specify an output "
                       "file before continuing, in case the text window will not hold the "
                       "result. Do you wish to specify an output file?"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("Large input file"), std::nullopt});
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

// Counts the words of a prepared input into the run's table (started before). False when a
// document proved unreadable on the way (the user was told why). Read errors are thrown.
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
            throw openError(file);
        readLines(run, file, input.encoding, input.decode, input.extension,
                  drawBar ? input.size : 0);
    }
    return true;
}

// The path by which an input is compared with the output file.
QString identityPath(const QString& input)
{
    return input == standardInputName() ? QStringLiteral("/dev/stdin") : input;
}

} // namespace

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

    for (const QString& input : inputs) {
        run.settings.UTF8 = utf8OnEntry;
        run.settings.Only7bitASCII = only7bitOnEntry;
        PreparedInput prepared;
        try {
            const bool ready = input == standardInputName() ? prepareStandardInput(run, prepared)
                                                            : prepareFile(run, input, prepared);
            if (!ready) {
                ++run.inputsSkipped;
                continue;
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
        if (run.stopRequested)
            break;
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
