/*
 * Writes a listing's output file. OutputFileWriter gathers text in m_pending and, once about
 * kChunk characters are gathered, encodes them as ANSI or UTF-8 and writes them to the device,
 * mapping a failed write to a RunError. OutputFileNeedsUtf8 picks the encoding before anything is
 * written, because the head names it. WriteOutputFile writes through a FileReplacement and commits
 * only a complete listing that was not stopped. OutputFilePass runs the file step of a listing in
 * order: the overwrite question, the folder and refusal checks, the write and the error report.
 * ChooseOutputFile and OutputFileExtensionAdvice serve the output file's dialog.
 */
#include "results/output_file.h"

#include "engine/word_count.h"
#include "results/listing.h"
#include "results/listing_sink.h"
#include "results/run_error_report.h"
#include "results/word_list_export.h"
#include "support/ansi.h"
#include "support/file_replacement.h"
#include "support/files.h"
#include "support/parallel_for.h"
#include "support/program_text.h"
#include "support/prompter.h"
#include "support/run_error.h"
#include "support/run_host.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <atomic>
#include <cerrno>

namespace {

// Gathered text is encoded and written in pieces of about this many characters.
constexpr qsizetype kChunk = 1 << 16;

constexpr int kDeviceIOError = 57;

// ENOSPC or EFBIG gives Disk full, EACCES or EROFS gives Permission denied, and any errno not
// listed, 0 included, gives 57.
RunError ErrorFromErrno(int err)
{
    switch (err) {
    case ENOSPC:
    case EFBIG:
        return {ErrorNumber::DiskFull, QStringLiteral("Disk full")};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return {ErrorNumber::PermissionDenied, QStringLiteral("Permission denied")};
    case ENOENT:
    case ENOTDIR:
        return {ErrorNumber::PathNotFound, QStringLiteral("Path not found")};
    case EISDIR:
        return {ErrorNumber::PathFileAccessError, QStringLiteral("Path/File access error")};
    default:
        return {kDeviceIOError, QStringLiteral("Device I/O error")};
    }
}

const QString kOverwritePrompt =
    QStringLiteral("To overwrite the current output file click on 'OK'.\r\n"
                   "To write to a different file edit the filepath below.\r\n"
                   "To disable output to file click on 'Cancel'.\r\n"
                   "\r\n"
                   "(This 'warn on overwrite' can be disabled\r\n"
                   "in the 'Settings' window.)");

} // namespace

OutputFileWriter::OutputFileWriter(QIODevice& device, bool utf8) : m_device(device), m_utf8(utf8)
{
    // A flush comes only after m_pending has reached kChunk, so the buffer holds a chunk plus the
    // last addition; the extra room takes that overshoot.
    m_pending.reserve(kChunk + 1024);
}

void OutputFileWriter::writeHead(bool withCommas)
{
    const QString origin =
        m_utf8 ? QStringLiteral("Unicode (UTF-8)") : QStringLiteral("Windows (ANSI)");
    // In UTF-8 mode the file starts with a byte-order mark, which toUtf8 encodes as its three
    // UTF-8 bytes.
    if (m_utf8)
        m_pending += QChar(0xFEFF);
    m_pending += QStringLiteral("\"To open this file in Excel state that it is delimited by ");
    m_pending += withCommas ? QStringLiteral("commas.") : QStringLiteral("spaces.");
    m_pending += QStringLiteral("\r\n\"Set File Origin: ") + origin +
                 QStringLiteral(" & Text qualifier: double-quote.\r\n\r\n");
    // The head is written through at once, so a device that cannot be written raises before any
    // word line is laid out.
    flush();
}

void OutputFileWriter::writeLine(QStringView line)
{
    m_pending += line;
    m_pending += u"\r\n";
    if (m_pending.size() >= kChunk)
        flush();
}

void OutputFileWriter::writeText(QStringView text)
{
    m_pending += text;
    if (m_pending.size() >= kChunk)
        flush();
}

void OutputFileWriter::writeRunWord(QStringView word)
{
    // A separator comes before every run word but the first; nothing here resets m_runStarted, so
    // one writer holds one run.
    if (m_runStarted)
        m_pending += u", ";
    m_runStarted = true;
    m_pending += word;
    if (m_pending.size() >= kChunk)
        flush();
}

void OutputFileWriter::flush()
{
    if (m_pending.isEmpty())
        return;
    encodeAndWrite(m_pending);
    // Emptied keeping its memory (clear() would let it go and the next chunk grow it again).
    m_pending.resize(0);
}

void OutputFileWriter::encodeAndWrite(const QString& text)
{
    m_bytes.clear();
    if (m_utf8)
        m_bytes = text.toUtf8();
    else
        m_bytes = EncodeAnsi(text);
    qsizetype done = 0;
    while (done < m_bytes.size()) {
        // Cleared so a write that fails without setting errno maps to 0, and so to 57, rather than
        // to a stale error.
        errno = 0;
        const qint64 n = m_device.write(m_bytes.constData() + done, m_bytes.size() - done);
        // Partial writes loop: 100000 bytes written as 65536 and then 34464 finish in two calls,
        // while a result of 0 or less raises.
        if (n <= 0)
            throw ErrorFromErrno(errno);
        done += n;
    }
}

bool OutputFileNeedsUtf8(const Settings& settings, const WordTable& t, int threads)
{
    // A large table is looked through in parts side by side.
    const size_t words = size_t(std::max(t.wordCount(), 0));
    std::atomic<bool> found{false};
    // Parts run side by side once the table is large enough, and each part stops early once any
    // part has found a word; table indices start at 1, so k = 0 is word 1.
    parallelFor(threadsFor(threads, words, 65536), words, [&](size_t, size_t begin, size_t end) {
        for (size_t k = begin; k < end && !found.load(std::memory_order_relaxed); ++k) {
            const qint32 i = qint32(k) + 1;
            if (t.included(i) && !HasAnsiForm(t.word(i)))
                found = true;
        }
    });
    if (found)
        return true;
    // Percentages use the system locale's number format, so a sample number with grouping and two
    // decimals is checked for an ANSI form as well.
    if (settings.ShowPerCent != 0) {
        const QLocale locale = QLocale::system();
        if (!HasAnsiForm(locale.toString(1234567.89, 'f', 2)))
            return true;
    }
    return false;
}

bool WriteListingToDevice(ListingJob& job, QIODevice& device)
{
    // The encoding is chosen before the head because the head writes the byte-order mark and names
    // the file origin.
    OutputFileWriter writer(device,
                            OutputFileNeedsUtf8(job.settings, job.count.table, job.threads));
    writer.writeHead(job.settings.OutputWithCommas != 0);
    FileListing lines(writer);
    return ListWordsInOrder(job, lines);
}

bool WriteOutputFile(ListingJob& job, const QString& path)
{
    FileReplacement file(path);
    const QFileInfo info(file.target());
    // A folder at the target is reported as EISDIR, which gives Path/File access error.
    if (info.isDir())
        throw ErrorFromErrno(EISDIR);
    // A file whose write permissions are all taken away is read-only for everyone, as a
    // read-only file is on Windows; the system would still let a privileged user replace it.
    if (info.isFile() &&
        !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)))
        throw RunError{ErrorNumber::PermissionDenied, QStringLiteral("Permission denied")};

    if (!file.open()) {
        // errno is read at once, before another call can change it.
        const int err = errno;
        throw ErrorFromErrno(err);
    }
    // A head (or a machine-readable list) that cannot be written raises; the file's destructor
    // then drops what was written.
    bool complete = true;
    // The export path leaves complete true, so only a listing cut short by an error can give false
    // here.
    if (job.exportOptions)
        WriteExportedListToDevice(job.count.table, *job.exportOptions, file.file());
    else
        complete = WriteListingToDevice(job, file.file());
    // A stop also cancels, so a partly written listing never replaces the earlier file.
    if (!complete || job.stopRequested) {
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        const int err = errno;
        throw ErrorFromErrno(err);
    }
    return true;
}

bool IsSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    // Anything that exists but is neither a regular file nor a folder counts: a pipe, a device or
    // a socket.
    return info.exists() && !info.isFile() && !info.isDir();
}

Message SameAsInputMessage()
{
    return Message{QStringLiteral("Output file cannot be the same as the input file."), Buttons::Ok,
                   Icon::Exclamation, GetProgramText(TextId::Error), std::nullopt};
}

Message SpecialOutputFileMessage()
{
    return Message{QStringLiteral("Output file cannot be a pipe, a device or a socket."),
                   Buttons::Ok, Icon::Exclamation, QStringLiteral("Output file error"),
                   std::nullopt};
}

std::optional<Message> OutputFileRefusal(const QString& path, const QString& input)
{
    if (IsSameFile(input, path))
        return SameAsInputMessage();
    if (IsSpecialFile(path))
        return SpecialOutputFileMessage();
    return std::nullopt;
}

bool OutputFilePass(ListingJob& job)
{
    Settings& s = job.settings;
    RunHost& host = job.host;

    // No name, or output to file turned off: true lets ListWords go on to the box.
    if (s.OutputFile.isEmpty() || s.DisableOutputToFile)
        return true;

    // Existence is checked on the trimmed path, while the prompt offers the path as stored.
    if (s.WarnOnOverwrite != 0 && FileExists(s.OutputFile.trimmed())) {
        host.textReplaced(QString());
        const std::optional<QString> answer = job.prompter.input(InputRequest{
            kOverwritePrompt, QStringLiteral("The output file exists."), s.OutputFile});
        // Cancel or an empty answer turns file output off and reports the change; the listing
        // still goes on to the box.
        if (answer && !answer->isEmpty()) {
            // The path is kept as typed: on this file system letter case names another file.
            const QString path = answer->trimmed();
            // The new path is adopted only if its folder exists; false ends ListWords after the
            // message.
            if (!FolderExists(GetFolderOfPath(path))) {
                job.prompter.tell(QStringLiteral("Folder does not exist."), Icon::Exclamation,
                                  GetProgramText(TextId::Error));
                return false;
            }
            s.OutputFile = path;
            host.settingChanged(RunSetting::OutputFile);
        } else {
            s.DisableOutputToFile = true;
            host.settingChanged(RunSetting::OutputFileDisabled);
            return true;
        }
    }

    const QString path = s.OutputFile.trimmed();
    if (!FolderExists(GetFolderOfPath(path))) {
        // The box is emptied first so the message is not shown beside stale listing text.
        host.textReplaced(QString());
        job.prompter.tell(QStringLiteral("Output folder does not exist."), Icon::Exclamation,
                          QStringLiteral("Output file error"));
        return false;
    }

    // The input as it was opened: the run trimmed the window's path before counting.
    const QString input = s.source == Source::File ? s.InputFile : QString();
    if (const std::optional<Message> refusal = OutputFileRefusal(path, input)) {
        host.textReplaced(QString());
        job.prompter.ask(*refusal);
        return false;
    }

    host.textReplaced(QStringLiteral("Now processing and writing to output file ..."));
    try {
        // A word line that could not be written leaves the earlier file as it was, and the
        // reports must not call the listing's file complete.
        job.outputFileWritten = WriteOutputFile(job, path);
        // No file written without a stop means failed; a stop leaves both flags false.
        job.outputFileFailed = !job.outputFileWritten && !job.stopRequested;
    } catch (const RunError& e) {
        job.outputFileFailed = true;
        ReportRunError(job.errorReport(), e, RunActivity::WritingOutputFile);
        // Permission denied also replaces the box text with advice about a file in use.
        if (e.number == ErrorNumber::PermissionDenied) {
            host.textReplaced(OutputFileInUseAdvice(e.description));
        }
        return false;
    }
    return true;
}

QString OutputFileExtensionAdvice(const QString& path, bool withCommas)
{
    const QString ext = GetFileExtension(path);
    // For example, "words.csv" gives no advice when commas are allowed and the 'txt' advice when
    // they are not.
    if (withCommas) {
        if (ext != QLatin1String("txt") && ext != QLatin1String("csv"))
            return QStringLiteral("The output file should have extension 'txt' or 'csv'.");
    } else if (ext != QLatin1String("txt")) {
        return QStringLiteral("The output file should have extension 'txt'.");
    }
    return QString();
}

bool ChooseOutputFile(Settings& settings, RunObserver& observer, Prompter& prompter,
                      const QString& folder)
{
    FileRequest request;
    request.kind = FileRequest::Open;
    request.folder = folder;
    request.title = QStringLiteral("Specify output file");
    const std::optional<QString> chosen = prompter.chooseFile(request);
    // Cancel or an empty choice leaves the settings untouched.
    if (!chosen || chosen->isEmpty())
        return false;
    settings.OutputFile = *chosen;
    observer.settingChanged(RunSetting::OutputFile);
    // The path is kept even when the advice is shown; the advice only informs.
    const QString advice = OutputFileExtensionAdvice(*chosen, settings.OutputWithCommas != 0);
    if (!advice.isEmpty())
        prompter.tell(advice, Icon::Information, QStringLiteral("Output file extension"));
    return true;
}
