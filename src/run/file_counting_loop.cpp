#include "run/file_counting_loop.h"

#include "engine/comment_markers.h"
#include "engine/line_decoding.h"
#include "engine/word_table.h"
#include "input/doctype_line.h"
#include "input/document_kind.h"
#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "input/input_file_check.h"
#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "input/markup.h"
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
#include <new>
#include <optional>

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

// A docx run that ends during its extraction: the window goes back to rest.
bool endDocxRun(CountingRun& run)
{
    setOutput(run, QString());
    run.stopRequested = false;
    return false;
}

void tellDocxError(CountingRun& run, const QString& error, const QString& input)
{
    run.prompter.tell(error + QStringLiteral(" when processing ") + kCrLf + input,
                      Icon::Exclamation, QStringLiteral("Error"));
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

// The text of a docx document, its runs taken one by one (the progress bar, when there is one,
// follows them through a big document); false when the user stopped.
bool extractDocxText(CountingRun& run, QByteArrayView xml, DocxText& text, bool drawBar)
{
    DocxTextExtractor extractor(xml);
    std::atomic_bool stop = run.stopRequested.load();
    const bool showProgress = drawBar && xml.size() > 1000000;
    const auto afterRun = [&](qsizetype position) {
        if (showProgress)
            run.host.progress(RunProgress{position, xml.size(), run.count.table.wordCount()});
        run.host.stopPoint();
        stop = run.stopRequested.load();
    };
    while (!extractor.extract(stop, afterRun)) {
        // A young run stops at once; an older one is asked first.
        if (run.host.secondsElapsed() < 10)
            return false;
        const Answer a = run.prompter.ask(Message{
            GetProgramText(TextId::DocumentTextSlow) + kCrLf +
                GetProgramText(TextId::DoYouWantToStop),
            Buttons::YesNo, Icon::None, GetProgramText(TextId::DocumentTextTitle), Answer::No});
        if (a == Answer::Yes)
            return false;
        run.stopRequested = false;
        stop = false;
        run.host.elapsedTimePaused(false);
    }
    text = extractor.take();
    return true;
}

// Where an HTML file's head is looked for: in the line numbered (from 0) as returned, or in every
// line read whole until one holds it (nullopt: a file that cannot be read twice), or nowhere (-1).
std::optional<qint64> htmlHeadLine(QIODevice& file, const QString& extension)
{
    if (!extension.contains(u"htm"))
        return -1;
    if (file.isSequential())
        return std::nullopt;
    LineReader reader(file);
    const std::optional<qint64> line = FindHtmlDoctypeLine(reader);
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
    if (!file.seek(0))
        throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
    return line ? *line : -1;
}

// Steps 10 and 11: reads the open text line by line into word extraction. A long line comes in
// pieces (LinePieceReader); the line that begins an HTML head is read whole, and the lines of
// the head with it. A UTF-16 or UTF-32 text is read as the UTF-8 it is turned into on the way,
// so that its lines, pieces and characters are those of the same text in UTF-8.
void readLines(CountingRun& run, QFile& file, TextEncoding encoding, bool& decode,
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
    const std::optional<qint64> headLine = htmlHeadLine(source, extension);

    LineReader reader(source);
    LinePieceReader pieces(reader, run.longLineBytes, run.scanner().cutChars());
    QByteArrayView raw;
    QByteArray head; // the first line after an HTML head
    qint64 bytesRead = 0;
    qint64 lineNumber = 0;
    bool headPassed = false;
    QString line;
    for (;;) {
        host.progress(RunProgress{bytesRead, barTotal, run.count.table.wordCount()});
        host.stopPoint();
        bool lineEnds = true;
        const bool wholeLine = !headPassed && (!headLine || lineNumber == *headLine);
        if (!(wholeLine ? reader.readLine(raw) : pieces.next(raw, lineEnds))) {
            if (reader.hasError())
                throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
            break;
        }
        if (wholeLine && IsHtmlDoctypeLine(raw)) {
            head = SkipHtmlHead(raw.toByteArray(), reader, decode);
            raw = head;
            headPassed = true;
        }
        if (lineEnds)
            ++lineNumber;
        // The bytes taken so far, line ends included: the progress bar's measure.
        bytesRead = transcoded ? transcoded->sourceBytesRead() : reader.bytesRead();
        if (raw.isEmpty())
            continue;

        // Room after the line lets the extractor read a few units past a word in one step.
        line.reserve(raw.size() + 16);
        // A line of ASCII alone decodes the same either way, and takes the one-pass route.
        if (decode && !IsAsciiLine(raw)) {
            DecodeUtf8LenientInto(raw, line);
            Utf8ToLatinInPlace(line);
            Utf8PunctuationInPlace(line);
            if (!caseSignificant)
                LowerCaseExtInPlace(line);
        } else {
            DecodeAnsiLineInto(raw, line, !caseSignificant);
        }
        if (lineEnds)
            line += u' ';
        run.countLine(line, !lineEnds);
        // A long line leaves no large storage behind.
        if (line.capacity() > 4 * run.longLineBytes)
            line = QString();

        // The window asked before it requested the stop: there is no second question.
        if (run.stopRequested)
            break;
    }
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
}

} // namespace

bool countFile(CountingRun& run)
{
    Settings& settings = run.settings;
    RunHost& host = run.host;
    const QString input = settings.InputFile;

    setOutput(run, kProcessing);
    const DocumentKind kind = documentKindOf(input);
    const bool docx = kind == DocumentKind::Docx;
    const QString extension = GetFileExtension(input);
    bool decode = false;
    TextEncoding encoding = TextEncoding::Bytes;
    DocxMember document;
    OpenedDocument otherDocument; // an OpenDocument text, an EPUB book or a PDF
    // The file's size, or a document's: of its XML until its text is extracted, then of the text.
    qint64 inputSize = 0;

    if (docx) {
        if (outputIsInput(run, input))
            return refuse(run);
        // The document is inflated once: its size decides the questions, its text is counted.
        document = ReadDocumentXml(run.prompter, input, true);
        // An empty document.xml is no Word document: nothing to count, and the user is told.
        if (document.failure == DocxFailure::None && document.xml.isEmpty())
            document.failure = DocxFailure::BadMember;
        if (document.failure != DocxFailure::None) {
            reportDocxFailure(run, document.failure, input);
            host.inputSizeShown(InputSizeKind::DocumentText, QString());
            host.inputSizeShown(InputSizeKind::File, QString());
            host.elapsedTimeStopped();
            return refuse(run);
        }
        inputSize = document.xml.size();
    } else if (kind != DocumentKind::Text) {
        host.inputSizeShown(InputSizeKind::DocumentText, QString());
        if (outputIsInput(run, input))
            return refuse(run);
        otherDocument = openDocument(kind, input);
        if (otherDocument.refusal) {
            run.prompter.ask(*otherDocument.refusal);
            return refuse(run);
        }
        inputSize = QFileInfo(input).size();
    } else {
        host.inputSizeShown(InputSizeKind::DocumentText, QString());
        if (outputIsInput(run, input))
            return refuse(run);
        if (!inputFileOk(run, input))
            return refuse(run);
        setOutput(run, QString());
        const TextFileCheck check =
            CheckTextFile(run.prompter, input, false, true, run.session.macAdviceShown);
        decode = check.utf8;
        encoding = check.encoding;
        if (!check.accepted)
            return refuse(run);
        // A UTF-16 or UTF-32 file is read as such whatever the box says: there is nothing to ask.
        if (encoding == TextEncoding::Bytes && !settleEncoding(run, decode, check.validUtf8))
            return refuse(run);
        inputSize = QFileInfo(input).size();
    }
    setOutput(run, QString());

    if (settings.OutputFile.isEmpty() && inputSize > kLargeInputFile) {
        host.elapsedTimePaused(true);
        const Answer a = run.prompter.ask(Message{
            QStringLiteral("The input file is quite large.  It is advisable to specify an output "
                           "file before continuing, in case the text window will not hold the "
                           "result. Do you wish to specify an output file?"),
            Buttons::YesNoCancel, Icon::None, QStringLiteral("Large input file"), std::nullopt});
        if (a == Answer::Cancel)
            return refuse(run);
        if (a == Answer::Yes) {
            ChooseOutputFile(run.settings, run.host, run.prompter, run.session.currentFolder);
            if (outputIsInput(run, input))
                return refuse(run);
        }
        host.elapsedTimePaused(false);
    }

    if (GetFileExtension(settings.OutputFile.trimmed()) == QLatin1String("docx")) {
        run.prompter.tell(QStringLiteral("Output file cannot be a 'docx' file."), Icon::Exclamation,
                          GetProgramText(TextId::Error));
        return refuse(run);
    }

    // Preparation: from here on the previous table is gone and the result is true.
    setOutput(run, kProcessing);
    host.inputSizeShown(InputSizeKind::Clipboard, QString());
    host.countersHidden();
    if (!docx)
        host.textReplaced(QString());
    const bool suppressWordsOnEntry = host.suppressWords();
    run.startText(regionsForExtension(settings, scanExtensionOf(kind, extension)));
    run.stopRequested = false;
    run.enter(RunState::Reading);
    // Small files and the clipboard draw no progress bar.
    const bool drawBar = QFileInfo(input).size() > kProgressBarFileSize;
    if (drawBar)
        host.progress(RunProgress{0, inputSize, 0});

    try {
        if (docx) {
            setOutput(run, QStringLiteral("Processing input file ...") + kCrLf + kCrLf);
            DocxText text;
            bool extracted = false;
            try {
                extracted = extractDocxText(run, document.xml, text, drawBar);
            } catch (const std::bad_alloc&) {
                tellDocxError(run, QStringLiteral("Out of memory"), input);
                run.stopRequested = true;
            }
            document = DocxMember();
            if (!extracted || run.stopRequested)
                return endDocxRun(run);
            setOutput(run, QString());
            // The counters measure the text as the lines that are counted, in UTF-8.
            inputSize = text.size();
            host.inputSizeShown(InputSizeKind::DocumentText,
                                QStringLiteral("Text: ") + FormatFileSize(inputSize));
            DocxTextLines lines(std::move(text));
            countDocumentLines(run, lines, drawBar);
        } else if (otherDocument.lines) {
            countDocumentLines(run, *otherDocument.lines, drawBar);
        } else {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                throw openError(file);
            readLines(run, file, encoding, decode, extension, drawBar ? inputSize : 0);
        }
    } catch (const RunError& e) {
        ReportRunError(run.errorReport(), e, RunActivity::ReadingInputFile);
    } catch (const std::bad_alloc&) {
        ReportRunError(run.errorReport(), ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"),
                       RunActivity::ReadingInputFile);
    }

    if (host.suppressWords() != suppressWordsOnEntry)
        host.setSuppressWords(suppressWordsOnEntry);
    return true;
}
