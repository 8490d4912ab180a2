// kvtcount-cli: counts the words of its input files and lists them, with the same engine and the
// same output file as the desktop program.

#include "cli_options.h"
#include "cli_prompter.h"
#include "engine/word_lists.h"
#include "input/input_list.h"
#include "results/concordance.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "results/partial_counts.h"
#include "results/run_error_report.h"
#include "results/run_summary.h"
#include "results/statistics.h"
#include "results/word_list_export.h"
#include "run/counting_run.h"
#include "run/file_counting_loop.h"
#include "run/occurrence_run.h"
#include "settings/settings_file.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/run_error.h"
#include "support/signal_cleanup.h"
#include "support/strings.h"
#include "support/text_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QThread>
#include <cstdio>
#include <optional>

namespace {

// The statuses are listed in the help text (cli_options.cpp) and the README.
enum Exit { Success = 0, Refused = 1, Usage = 2, OutputNotWritten = 3, InputSkipped = 4 };

void printErr(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void printOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int usageError(const QString& error)
{
    printErr(QStringLiteral("kvtcount-cli: %1\nTry 'kvtcount-cli --help'.\n").arg(error));
    return Usage;
}

// The threads of a run: --jobs, or one per core.
int jobsOf(const CliOptions& options)
{
    return options.jobs > 0 ? options.jobs : QThread::idealThreadCount();
}

std::optional<int> applySettingsOptions(const CliOptions& options, Settings& settings);
int listCounts(const CliOptions& options, CountingRun& run, bool severalInputs);
int writePart(CountingRun& run, PartHeader header, const QString& path);
int mergeParts(const CliOptions& options);
QString encodingName(CliOptions::Encoding encoding);
// --concordance: the inputs read again, each occurrence of the word printed as it is found.
int printConcordance(CountingRun& run, const CliOptions& options)
{
    ConcordanceBuilder concordance(
        ConcordanceWord(options.concordance, countingRules(run.settings, run.lists)),
        options.context);
    printOut(ConcordanceTsvHeader() + u'\n');
    // Encoded into one buffer kept from line to line: a frequent word has many lines.
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray bytes;
    concordance.onLine = [&utf8, &bytes](const ConcordanceLine& line) {
        const QString number = QString::number(line.line);
        const QStringView fields[] = {line.input, number, line.left, line.word, line.right};
        qsizetype most = 8;
        for (QStringView f : fields)
            most += 3 * f.size() + 1;
        if (bytes.size() < most)
            bytes.resize(most);
        char* out = bytes.data();
        for (QStringView f : fields) {
            out = utf8.appendToBuffer(out, f);
            *out++ = '\t';
        }
        out[-1] = '\n';
        std::fwrite(bytes.constData(), 1, size_t(out - bytes.constData()), stdout);
    };
    const bool read = streamOccurrences(run, concordance);
    std::fflush(stdout);
    if (!read && run.inputsCounted == 0)
        return Refused;
    if (!options.quiet)
        printErr(QStringLiteral("Concordance lines: %1\n").arg(concordance.count()));
    return run.inputsSkipped > 0 ? InputSkipped : Success;
}

// --stats: the words as counted, and their order from a second reading, which says nothing the
// count did not say already.
int printStatistics(CountingRun& counted, const CliOptions& options, RunHost& host)
{
    ConsolePrompter silent(options.encoding, true);
    silent.silent = true;
    CountingSession session;
    CountingRun again(counted.settings, counted.lists, session, host, silent);
    again.inputs = counted.inputs;
    again.encodingChosen = counted.encodingChosen;
    StatisticsBuilder statistics(counted.count.table);
    streamOccurrences(again, statistics);
    const TextStatistics total = statistics.total();
    printOut(FormatStatistics(total, counted.inputs.isEmpty() ? std::vector<TextStatistics>()
                                                              : statistics.inputs()));
    return counted.inputsSkipped > 0 ? InputSkipped : Success;
}

int run(const CliOptions& options)
{
    if (options.merge)
        return mergeParts(options);
    Settings settings;
    WordLists lists;
    TextHost host;
    ConsolePrompter prompter(options.encoding, options.quiet);
    // A part keeps what the run prints before the listing, for the listing of the parts.
    PartHeader partHeader;
    PartNote::Phase phase = PartNote::Phase::Setup;
    if (options.map) {
        prompter.transcript = [&](const QString& title, const QString& line, bool shownWhenQuiet) {
            const bool oncePerRun = title == QLatin1String("This is a Mac-style text file");
            partHeader.notes.append({phase, line, shownWhenQuiet, oncePerRun});
        };
    }

    // The texts of messages and captions; without them messages lose their numbered titles but
    // counting works the same.
    const QString programFolder = ProgramFolder();
    LoadProgramText(prompter, programFolder, QStringLiteral("kvt.dat"));
    lists.commonWordsFile = ProgramFilePath(programFolder, CommonWordsFileNames().at(0));
    settings.CommonWordsFile = lists.commonWordsFile;

    if (const std::optional<int> status = applySettingsOptions(options, settings))
        return *status;
    if (!options.commonWordsFile.isEmpty()) {
        settings.CommonWordsFile = options.commonWordsFile;
        settings.IgnoreCommonWords = 1;
    }
    if (settings.IgnoreCommonWords && TrimSpaces(settings.CommonWordsFile).isEmpty()) {
        prompter.ask(NoCommonWordsFileMessage());
        return Refused;
    }
    if (settings.IgnoreCommonWords) {
        // Only spaces are trimmed: the letter case of a path names the file.
        lists.commonWordsFile = TrimSpaces(settings.CommonWordsFile).toString();
        const CommonWordsReading reading =
            readCommonWordsFile(lists.commonWordsFile, settings, prompter);
        if (reading.outcome == CommonWordsReading::NotFound) {
            // The window shows the path in its settings; here it goes with the message.
            Message notFound = CommonWordsFileNotFoundMessage();
            notFound.prompt += QStringLiteral("\r\n") + lists.commonWordsFile;
            prompter.ask(notFound);
        }
        if (reading.outcome != CommonWordsReading::Read)
            return Refused;
        lists.commonWords = reading.words;
        lists.commonWordsLoaded = true;
        prompter.tell(commonWordsLoadedText(reading.words.size(), lists.commonWordsFile),
                      Icon::Information, QStringLiteral("Common words loaded"));
    }
    settings.WordsToIgnore = normalizeWordsToIgnore(settings.WordsToIgnore);
    lists.wordsToIgnore = wordsToIgnoreList(settings.WordsToIgnore);
    // Words to ignore that no word can match are refused, as the Count button refuses them.
    if (const std::optional<Message> problem =
            wordsToIgnoreCharacterProblem(settings.WordsToIgnore, settings)) {
        prompter.ask(*problem);
        return Refused;
    }

    // One file is counted as the window counts it; several inputs, a folder or standard input
    // go into one list.
    const QStringList& given = options.inputs;
    const bool severalInputs = given.size() > 1 || QFileInfo(given.first()).isDir();
    QStringList inputs;
    if (severalInputs || given.first() == standardInputName()) {
        inputs = expandInputs(given);
        if (inputs.isEmpty()) {
            printErr(
                QStringLiteral("kvtcount-cli: no file to count in '%1'\n").arg(given.join(u' ')));
            return Refused;
        }
    } else {
        settings.InputFile = given.first();
    }
    settings.OutputFile = options.output;
    settings.DisableOutputToFile = false;
    settings.UTF8 = options.encoding == CliOptions::Encoding::Utf8;
    settings.SuppressWords = true;
    host.setSuppressWords(true);
    if (!CheckBeforeCounting(settings, prompter))
        return Refused;

    if (options.map) {
        phase = PartNote::Phase::Input;
        partHeader.wordSettings = PartWordSettings(settings, lists, encodingName(options.encoding));
        partHeader.arguments = given.size();
        partHeader.several = severalInputs;
        for (const QString& input : inputs.isEmpty() ? given : inputs) {
            if (input != standardInputName())
                partHeader.inputBytes += QFileInfo(input).size();
        }
    }

    CountingSession session;
    CountingRun run(settings, lists, session, host, prompter);
    run.inputs = inputs;
    run.encodingChosen = options.encoding != CliOptions::Encoding::Auto;
    run.jobs = jobsOf(options);
    if (!options.concordance.isEmpty())
        return printConcordance(run, options);
    if (!countWords(run))
        return Refused;
    if (options.map)
        return writePart(run, partHeader, options.output);
    return listCounts(options, run, severalInputs);
}

// The settings file and the --set changes of the command line, in order; a status when the
// settings file cannot be used.
std::optional<int> applySettingsOptions(const CliOptions& options, Settings& settings)
{
    if (!options.settingsFile.isEmpty()) {
        if (!QFile::exists(options.settingsFile))
            return usageError(
                QStringLiteral("settings file '%1' does not exist").arg(options.settingsFile));
        const QString error = readSettingsFile(options.settingsFile, settings);
        if (!error.isEmpty())
            return usageError(
                QStringLiteral("settings file '%1': %2").arg(options.settingsFile, error));
    }
    for (const auto& [name, value] : options.sets)
        SetFieldByName(settings, name, value);
    if (options.phrases > 0) {
        settings.CountPhrases = true;
        settings.PhraseLength = options.phrases;
    }
    return std::nullopt;
}

// Prints the counters of a closed count and lists its words as the options ask: to standard
// output or to the -o file, in a layout or a list for programs. The exit status.
int listCounts(const CliOptions& options, CountingRun& run, bool severalInputs)
{
    Settings& settings = run.settings;
    RunHost& host = run.host;
    Prompter& prompter = run.prompter;
    try {
        if (!options.quiet) {
            const CounterTexts counters = FormatCounters(run.summary);
            for (const QString& text : {counters.words, counters.ignored, counters.occurrences}) {
                if (!text.isEmpty())
                    printErr(text + QLatin1Char('\n'));
            }
            if (severalInputs)
                printErr(QStringLiteral("Files counted: %1, skipped: %2\n")
                             .arg(run.inputsCounted)
                             .arg(run.inputsSkipped));
        }
        const bool noWords = run.count.table.includedCount() == 0;
        const auto tellNoWords = [&] {
            printErr(NoWordsMessage(settings, run.count)
                         .replace(QLatin1String("\r\n"), QLatin1String("\n")) +
                     QLatin1Char('\n'));
        };
        // The output file's checks, question and safe replacement, with a layout or a list.
        const auto passOutputFile = [&](const ExportOptions* exportOptions, qint32 wordLimit) {
            ListingJob job{settings, run.count, host, prompter, run.stopRequested};
            job.threads = run.jobs;
            job.exportOptions = exportOptions;
            job.wordLimit = wordLimit;
            const bool listed = OutputFilePass(job);
            run.outputFileWritten = job.outputFileWritten;
            return job.outputFileFailed ? OutputNotWritten : listed ? Success : Refused;
        };
        int status = Success;
        if (options.stats) {
            status = printStatistics(run, options, host);
        } else if (options.exportFormat) {
            ExportOptions exportOptions{*options.exportFormat, settings.WordOrder, options.top, {}};
            // With several inputs, a column says how many of them hold each word.
            if (run.count.inputCount > 1) {
                const WordTable& table = run.count.table;
                exportOptions.filesHoldingWord = [&table](qint32 entry) {
                    return table.files(entry);
                };
            }
            if (noWords && !options.quiet)
                tellNoWords();
            // An empty list is written too, as its header alone.
            if (options.output.isEmpty())
                WriteExportedList(run.count.table, exportOptions, printOut);
            else
                status = passOutputFile(&exportOptions, 0);
        } else if (!options.output.isEmpty() && noWords) {
            // As in the window: no word to list touches no file, and says so.
            tellNoWords();
        } else if (!options.output.isEmpty()) {
            status = passOutputFile(nullptr, options.top);
        } else {
            // The box's CR LF line ends become this platform's, and the last line is ended too.
            bool ended = false;
            StreamListingText(
                settings, run.count, prompter, u"\n",
                [&ended](const QString& piece) {
                    printOut(piece);
                    ended = piece.endsWith(QLatin1Char('\n'));
                },
                options.top, run.jobs);
            if (!ended)
                printOut(QStringLiteral("\n"));
        }
        if (status != Success)
            return status;
    } catch (const RunError& e) {
        ReportRunError(run.errorReport(), e, RunActivity::Counting);
        return Refused;
    }
    return run.inputsSkipped > 0 ? InputSkipped : Success;
}

QString encodingName(CliOptions::Encoding encoding)
{
    switch (encoding) {
    case CliOptions::Encoding::Ansi:
        return QStringLiteral("ansi");
    case CliOptions::Encoding::Utf8:
        return QStringLiteral("utf8");
    case CliOptions::Encoding::Auto:
        break;
    }
    return QStringLiteral("auto");
}

// --map: the run's counts go to the -o file as a part. The exit status.
int writePart(CountingRun& run, PartHeader header, const QString& path)
{
    header.occurrences = run.count.totalOccurrences;
    header.inputs = run.count.inputCount;
    // A single input counted alone has no counters of inputs.
    header.inputsCounted = run.inputs.isEmpty() ? 1 : run.inputsCounted;
    header.inputsSkipped = run.inputsSkipped;
    try {
        WritePartFile(path, header, run.count.table);
    } catch (const RunError& e) {
        printErr(QStringLiteral("kvtcount-cli: %1\n").arg(e.description));
        return OutputNotWritten;
    }
    return run.inputsSkipped > 0 ? InputSkipped : Success;
}

// --merge: the parts added up, and listed (or written as one part with --map) as one run over
// all their inputs would list them. The exit status.
int mergeParts(const CliOptions& options)
{
    Settings settings;
    WordLists lists;
    TextHost host;
    ConsolePrompter prompter(options.encoding, options.quiet);
    LoadProgramText(prompter, ProgramFolder(), QStringLiteral("kvt.dat"));
    if (const std::optional<int> status = applySettingsOptions(options, settings))
        return *status;

    PartsMerge merge;
    const auto refuse = [](const QString& error) {
        printErr(QStringLiteral("kvtcount-cli: %1\n").arg(error));
        return Refused;
    };
    if (const QString error = merge.open(options.inputs); !error.isEmpty())
        return refuse(error);
    const PartHeader& header = merge.header();
    // The words were counted under the parts' word settings; the listing's come from here.
    ApplyPartWordSettings(header.wordSettings, settings);
    lists.wordsToIgnore = wordsToIgnoreList(settings.WordsToIgnore);
    settings.UTF8 = PartEncoding(header.wordSettings) == QLatin1String("utf8");
    const auto outputIsPart = [&] {
        for (const QString& part : options.inputs) {
            if (IsSameFile(part, options.output)) {
                prompter.ask(SameAsInputMessage());
                return true;
            }
        }
        return false;
    };
    if (options.map) {
        // The part to write is checked as an output file is.
        Settings checked = settings;
        checked.OutputFile = options.output;
        checked.DisableOutputToFile = false;
        if (!CheckBeforeCounting(checked, prompter) || outputIsPart())
            return Refused;
        try {
            if (const QString error = merge.writePart(options.output); !error.isEmpty())
                return refuse(error);
        } catch (const RunError& e) {
            // A sum that overflows refuses the parts; a file that cannot be written is not
            // written.
            printErr(QStringLiteral("kvtcount-cli: %1\n").arg(e.description));
            return e.number == ErrorNumber::Overflow ? Refused : OutputNotWritten;
        }
        return header.inputsSkipped > 0 ? InputSkipped : Success;
    }

    // Added up before anything is printed: a part found damaged on the way refuses them all.
    CountingSession session;
    CountingRun run(settings, lists, session, host, prompter);
    run.jobs = jobsOf(options);
    run.inputsCounted = qint32(qMin<qint64>(header.inputsCounted, INT32_MAX));
    run.inputsSkipped = qint32(qMin<qint64>(header.inputsSkipped, INT32_MAX));
    try {
        const QString error = merge.fillCount(
            run.count, InclusionRulesOf(settings, settings.ThresholdFrequency), run.jobs);
        if (!error.isEmpty())
            return refuse(error);
    } catch (const RunError& e) {
        ReportRunError(run.errorReport(), e, RunActivity::Counting);
        return Refused;
    }
    const auto replay = [&](PartNote::Phase phase) {
        for (const PartNote& note : header.notes) {
            if (note.phase == phase && (!options.quiet || note.shownWhenQuiet))
                PrintLine(note.text);
        }
    };
    replay(PartNote::Phase::Setup);
    settings.OutputFile = options.output;
    settings.DisableOutputToFile = false;
    settings.SuppressWords = true;
    host.setSuppressWords(true);
    if (!CheckBeforeCounting(settings, prompter))
        return Refused;
    if (!options.output.isEmpty() && outputIsPart())
        return Refused;
    // A run over several inputs asks about their size before reading them, one input after
    // reading its head.
    const bool large = options.output.isEmpty() && header.inputBytes > kLargeInputBytes;
    if (large && header.several)
        prompter.ask(LargeInputMessage());
    replay(PartNote::Phase::Input);
    if (large && !header.several)
        prompter.ask(LargeInputMessage());

    run.summary = summarizeRun(run.count, settings, lists.wordsToIgnore, host);
    return listCounts(options, run, header.several);
}

} // namespace

int main(int argc, char** argv)
{
    // A run ended by a signal leaves no half-written output file behind.
    InstallSignalHandling();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    const QStringList arguments = app.arguments().mid(1);
    // Help and version answer whatever else is given, as long as they come before "--".
    const QStringList leading = arguments.mid(0, arguments.indexOf(QLatin1String("--")));
    if (leading.contains(QLatin1String("-h")) || leading.contains(QLatin1String("--help"))) {
        printOut(CliUsage());
        return Success;
    }
    if (leading.contains(QLatin1String("--version"))) {
        printOut(CliVersion());
        return Success;
    }
    CliOptions options;
    const QString error = ParseCliArguments(arguments, options);
    if (!error.isEmpty())
        return usageError(error);
    // Paths are taken from where the command was given.
    const auto resolve = [](QString& path) {
        if (!path.isEmpty())
            path = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    };
    for (QString* path : {&options.output, &options.settingsFile, &options.commonWordsFile})
        resolve(*path);
    for (QString& input : options.inputs) {
        if (input != standardInputName())
            resolve(input);
    }
    return run(options);
}
