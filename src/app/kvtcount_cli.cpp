// kvtcount-cli: counts the words of one input file and lists them, with the same engine and the
// same output file as the desktop program.

#include "cli_options.h"
#include "cli_prompter.h"
#include "engine/context.h"
#include "engine/file_counting_loop.h"
#include "engine/word_extraction.h"
#include "engine/word_table.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "results/run_summary.h"
#include "settings/common_words.h"
#include "settings/program_text.h"
#include "settings/settings_file.h"
#include "settings/words_to_ignore.h"
#include "support/error_report.h"
#include "support/files.h"
#include "support/memory_host.h"
#include "support/run_error.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

enum Exit { Success = 0, Refused = 1, Usage = 2 };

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

int run(const CliOptions& options)
{
    Settings settings;
    CountingState state;
    MemoryHost host;
    ConsolePrompter prompter(options.encoding);
    const Context ctx{settings, state, host, prompter};

    // The texts of messages and captions; without them messages lose their numbered titles but
    // counting works the same.
    LoadProgramText(prompter, ProgramFolder(), QStringLiteral("kvt.dat"));
    SetDefaultCommonWordsFile(ctx);

    if (!options.settingsFile.isEmpty()) {
        if (!QFile::exists(options.settingsFile))
            return usageError(
                QStringLiteral("settings file '%1' does not exist").arg(options.settingsFile));
        const QString error = LoadSettingsFile(ctx, options.settingsFile);
        if (!error.isEmpty())
            return usageError(
                QStringLiteral("settings file '%1': %2").arg(options.settingsFile, error));
    }
    for (const auto& [name, value] : options.sets)
        SetFieldByName(settings, name, value);
    if (!options.commonWordsFile.isEmpty()) {
        settings.CommonWordsFile = options.commonWordsFile;
        settings.IgnoreCommonWords = 1;
    }
    if (settings.IgnoreCommonWords == 1 && !LoadCommonWordsFile(ctx, settings.CommonWordsFile))
        return Refused;
    settings.WordsToIgnore = NormalizeWordsToIgnore(settings.WordsToIgnore);
    state.strWordsToIgnore =
        settings.WordsToIgnore.isEmpty()
            ? QString()
            : QLatin1Char(' ') + settings.WordsToIgnore.trimmed() + QLatin1Char(' ');
    if (!CheckAllowedExtraChars(ctx))
        return Refused;

    settings.InputFile = options.input;
    settings.OutputFile = options.output;
    settings.DisableOutputToFile = 0;
    settings.UTF8 = options.encoding == CliOptions::Encoding::Utf8 ? 1 : 0;
    settings.SuppressWords = 1;
    host.setSuppressWords(true);

    state.intThresholdFrequency = settings.ThresholdFrequency;
    state.blnReadingWords = false;
    state.blnCharacterEntitiesPossible = false;
    state.blnSuppressionOfWordDisplayShown = false;
    state.intMinWidth = 6;
    state.lngTotalNumOccurrences = 0;
    BuildAllowedExtraChars(settings, state);
    // From here on the program behaves as the desktop program does once its window is up: the
    // checks of the input file report what they refuse.
    state.blnStartUpCompleted = true;
    // No window: nothing to let run while a line is scanned.
    state.eventsWhileScanning = false;

    try {
        if (!DoItFromFile(ctx))
            return Refused;
        CloseWordTable(ctx);
        DisplayNumWords(ctx);
        if (!options.quiet) {
            for (const char* label :
                 {"lblNumberOfWords", "lblNumWordsExcluded", "lblNumOccurrences"}) {
                const QString caption = host.caption(QLatin1String(label));
                if (!caption.isEmpty())
                    printErr(caption + QLatin1Char('\n'));
            }
        }
        if (!options.output.isEmpty()) {
            if (!OutputFilePass(ctx))
                return Refused;
        } else {
            // The box's CR LF line ends become this platform's, and the last line is ended too.
            QString listing = ListingText(ctx);
            listing.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (!listing.endsWith(QLatin1Char('\n')))
                listing += QLatin1Char('\n');
            printOut(listing);
        }
    } catch (const RunError& e) {
        DisplayErrorMessageKVT(ctx, e.number, e.description, QStringLiteral("kvtcount-cli"));
        return Refused;
    }
    return Success;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QLatin1String("-h")) || arguments.contains(QLatin1String("--help"))) {
        printOut(CliUsage());
        return Success;
    }
    CliOptions options;
    const QString error = ParseCliArguments(arguments, options);
    if (!error.isEmpty())
        return usageError(error);
    return run(options);
}
