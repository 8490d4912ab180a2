// kvtcount-cli: counts the words of its input files and lists them, with the same engine and the
// same output file as the desktop program.

#include "cli_options.h"
#include "cli_prompter.h"
#include "engine/word_lists.h"
#include "input/input_list.h"
#include "results/concordance.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "results/run_error_report.h"
#include "results/run_summary.h"
#include "results/statistics.h"
#include "results/word_list_export.h"
#include "run/counting_run.h"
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
#include <cstdio>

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

// --concordance: the inputs read again, each occurrence of the word printed as it is found.
int printConcordance(CountingRun& run, const CliOptions& options)
{
    ConcordanceBuilder concordance(
        ConcordanceWord(options.concordance, countingRules(run.settings, run.lists)),
        options.context);
    printOut(ConcordanceTsvHeader() + u'\n');
    concordance.onLine = [](ConcordanceLine&& line) { printOut(ConcordanceTsvLine(line) + u'\n'); };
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
    Settings settings;
    WordLists lists;
    TextHost host;
    ConsolePrompter prompter(options.encoding, options.quiet);

    // The texts of messages and captions; without them messages lose their numbered titles but
    // counting works the same.
    const QString programFolder = ProgramFolder();
    LoadProgramText(prompter, programFolder, QStringLiteral("kvt.dat"));
    lists.commonWordsFile = ProgramFilePath(programFolder, CommonWordsFileNames().at(0));
    settings.CommonWordsFile = lists.commonWordsFile;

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

    CountingSession session;
    CountingRun run(settings, lists, session, host, prompter);
    run.inputs = inputs;
    run.encodingChosen = options.encoding != CliOptions::Encoding::Auto;
    if (!options.concordance.isEmpty())
        return printConcordance(run, options);
    if (!countWords(run))
        return Refused;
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
                options.top);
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
