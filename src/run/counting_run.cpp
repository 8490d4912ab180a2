/*
 * Drives one count from the checks of its settings to its listing. runCount checks the settings
 * and trims the input path; countWords checks the words to ignore and runs readAndClose inside a
 * handler for RunError and out-of-memory. readAndClose reads the file, the several inputs or the
 * clipboard, handles a stop, and runs the closing passes of CountingRun::closeTable. The
 * CountingRun methods keep scanner and table in step: startTable clears the table and gives the
 * scanner its rules, startInput gives it the regions of one input, and countLine or countAsciiLine
 * copy the scanner's word total into the count. Failures once reading has begun end in endRun.
 */
#include "run/counting_run.h"

#include "engine/word_lists.h"
#include "engine/word_rules.h"
#include "input/docx_extraction.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "results/run_error_report.h"
#include "results/run_summary.h"
#include "run/clipboard_counting.h"
#include "run/file_counting_loop.h"
#include "run/phrase_counting.h"
#include "run/run_feedback.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/run_error.h"

#include <new>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// However a run ends, it ends at rest.
void endRun(CountingRun& run)
{
    // The state is set directly rather than through enter; the host hears of Idle only after the
    // listing line is reset.
    run.state = RunState::Idle;
    run.host.listingLine(0);
    run.host.stateChanged(RunState::Idle);
}

void reportCountingError(CountingRun& run, int number, const QString& description)
{
    ReportRunError(run.errorReport(), number, description, RunActivity::Counting);
    // For a permission error the output box is replaced by advice about an output file in use.
    if (number == ErrorNumber::PermissionDenied)
        run.host.textReplaced(OutputFileInUseAdvice(description));
    endRun(run);
}

// Everything of countWords from the point where errors go to its handler.
bool readAndClose(CountingRun& run)
{
    Settings& settings = run.settings;
    RunHost& host = run.host;

    // With no output file named, output to a file is no longer disabled, and the host is told of
    // the change.
    if (settings.OutputFile.isEmpty()) {
        settings.DisableOutputToFile = 0;
        host.settingChanged(RunSetting::OutputFileDisabled);
    }

    run.count.totalOccurrences = 0;
    run.enter(RunState::Preparing);

    // Phrases are taken from the words as they are counted, in one reading.
    PhraseCounting phrases(run);
    bool r = false;
    if (settings.source == Source::File) {
        if (!run.inputs.isEmpty()) {
            r = countInputs(run);
        } else if (settings.InputFile.isEmpty()) {
            run.prompter.tell(QStringLiteral("Input file not specified."), Icon::Exclamation,
                              GetProgramText(TextId::Error));
            host.textReplaced(QString());
            endRun(run);
            return false;
        } else {
            r = countFile(run);
        }
    } else {
        // paste is false: the text is read but not shown in the output box.
        std::optional<QString> text = GetClipboardContent(host, run.prompter, false);
        // The clipboard was read again: what was counted before no longer goes with it.
        run.wordsCounted = false;
        run.resultsShown = false;
        if (!text) {
            // A refused clipboard read switches the source back to File, and the host is told.
            settings.source = Source::File;
            host.settingChanged(RunSetting::Source);
            endRun(run);
            return false;
        }
        r = countClipboard(run, phrases.takeClipboardText(std::move(*text)));
    }
    if (!r) {
        endRun(run);
        return false;
    }
    // Reached only after a successful read.
    phrases.finish();

    WordTable& table = run.count.table;
    table.setClosingThreads(run.jobs);
    // Sorting happens before a stop is handled, so a stopped table is sorted too.
    table.sortBySortKey(1, table.wordCount(), 1);

    if (run.stopRequested) {
        run.stopRequested = false;
        // The count is taken before the message; 1 gives "Stopped with 1 word found.", any other
        // number "words".
        const qint32 n = table.wordCount();
        run.enter(RunState::Stopping);
        // A blank line separates the message only when the box already holds text.
        if (host.outputLength() > 0)
            host.textAppended(kCrLf + kCrLf);
        host.textAppended(QStringLiteral("Stopped with ") + QString::number(n) +
                          QStringLiteral(" word") + (n == 1 ? QString() : QStringLiteral("s")) +
                          QStringLiteral(" found."));
        host.countersHidden();
        // A window that is closing lists nothing: the words stay in the table.
        const Answer a =
            run.closeRequested
                ? Answer::No
                : run.prompter.ask({QStringLiteral("The operation was stopped before all words "
                                                   "were counted.") +
                                        kCrLf +
                                        QStringLiteral("Do you wish to list the words which were "
                                                       "found?"),
                                    Buttons::YesNo, Icon::None,
                                    QStringLiteral("Counting interrupted"), Answer::Yes});
        // No, or a closing window, leaves the words in the table and the run at rest without
        // closing it.
        if (a != Answer::Yes) {
            endRun(run);
            return false;
        }
        run.count.incomplete = true;
    }
    // incomplete was cleared in countWords, so this is true unless the run was stopped and the
    // user chose to list.
    run.wordsCounted = !run.count.incomplete;

    run.enter(RunState::Closing);
    run.closeTable();
    run.summary = summarizeRun(run.count, settings, run.lists.wordsToIgnore, host);
    return true;
}
} // namespace

void CountingRun::enter(RunState next)
{
    state = next;
    host.stateChanged(next);
}

void CountingRun::startText(const WordScanner::Regions& regions)
{
    startTable();
    startInput(regions);
}

void CountingRun::startTable()
{
    count.table.clear();
    // The count's totals are reset with the table, and tableReplaced records that the words of
    // earlier runs are gone.
    count.totalOccurrences = 0;
    count.inputCount = 0;
    tableReplaced = true;
    m_scanner.setRules(countingRules(settings, lists));
    // The scanner's running total starts again at 0; countLine copies it into totalOccurrences.
    m_scanner.setWordsMet(0);
}

void CountingRun::startInput(const WordScanner::Regions& regions)
{
    // The regions are set before startText begins the input.
    m_scanner.setRegions(regions);
    m_scanner.startText();
}

void CountingRun::countLine(QString& line, bool lineGoesOn)
{
    RunFeedback feedback(*this);
    m_scanner.scanLine(line, count.table, feedback, lineGoesOn);
    // The scanner's total since startTable, not this line's words alone.
    count.totalOccurrences = m_scanner.wordsMet();
}

bool CountingRun::countAsciiLine(QByteArrayView bytes, bool lowerCase)
{
    RunFeedback feedback(*this);
    // On false, totalOccurrences is left as it was and the caller decodes the line for countLine.
    if (!m_scanner.scanAsciiLine(bytes, lowerCase, count.table, feedback))
        return false;
    count.totalOccurrences = m_scanner.wordsMet();
    return true;
}

void CountingRun::closeTable()
{
    RunFeedback feedback(*this);
    WordTable& table = count.table;
    // Each pass is announced in the output box before it runs: marking by the threshold, tallying,
    // then linking by frequency.
    host.textReplaced(GetProgramText(TextId::SelectingWords) + QStringLiteral(" ..."));
    table.markIncludedWords(InclusionRulesOf(settings, count.thresholdFrequency));
    host.textReplaced(GetProgramText(TextId::CountingWordsToList) + QStringLiteral(" ..."));
    table.tallyIncludedWords();
    host.textReplaced(GetProgramText(TextId::OrderingByFrequency) + QStringLiteral(" ..."));
    table.linkByFrequency(feedback);
}

bool ConfirmStop(Prompter& prompter)
{
    // No is the default answer; any answer but No counts as a yes.
    const Answer a = prompter.ask({GetProgramText(TextId::StopQuestion), Buttons::YesNo, Icon::None,
                                   GetProgramText(TextId::Stop), Answer::No});
    return a != Answer::No;
}

bool CheckBeforeCounting(const Settings& settings, Prompter& prompter)
{
    // The output checks apply only when output to a file is enabled and a file is named; the path
    // is checked trimmed.
    if (!settings.DisableOutputToFile && !settings.OutputFile.isEmpty()) {
        const QString path = settings.OutputFile.trimmed();
        if (!FolderExists(GetFolderOfPath(path))) {
            prompter.tell(QStringLiteral("Output folder does not exist."), Icon::Exclamation,
                          QStringLiteral("Output file error"));
            return false;
        }
        // Refused before counting: writing to a pipe with no reader would never end.
        if (IsSpecialFile(path)) {
            prompter.ask(SpecialOutputFileMessage());
            return false;
        }
    }
    if (settings.UTF8 && settings.Only7bitASCII) {
        // The message names a docx input or UTF-8 scanning, whichever the input file makes it.
        const QString what = IsDocxFile(settings.InputFile)
                                 ? QStringLiteral("Scanning a 'docx' file is not compatible with")
                                 : QStringLiteral("Scanning as UTF-8 is not compatible with");
        prompter.tell(what + kCrLf + QStringLiteral("allowing only 7-bit ASCII characters."),
                      Icon::Exclamation, QStringLiteral("Incompatible setting"));
        return false;
    }
    return true;
}

bool countWords(CountingRun& run)
{
    // A problem with the words to ignore is shown before anything of the run changes, and the
    // settings are flagged for attention.
    if (const std::optional<Message> problem =
            wordsToIgnoreCharacterProblem(run.settings.WordsToIgnore, run.settings)) {
        run.prompter.ask(*problem);
        run.host.settingsNeedAttention();
        return false;
    }
    // The threshold is copied once per run, so the closing passes use the value of this moment.
    run.count.thresholdFrequency = run.settings.ThresholdFrequency;
    run.count.incomplete = false;
    run.liveWords.startRun();

    try {
        // A RunError or out-of-memory anywhere in reading or closing is reported as counting, and
        // the run ends at rest.
        return readAndClose(run);
    } catch (const RunError& e) {
        reportCountingError(run, e.number, e.description);
    } catch (const std::bad_alloc&) {
        reportCountingError(run, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"));
    }
    return false;
}

void runCount(CountingRun& run)
{
    // A failed check returns before the state has changed, so no endRun is needed.
    if (!CheckBeforeCounting(run.settings, run.prompter))
        return;
    // The path as typed into the box, without the spaces around it.
    if (run.settings.source == Source::File) {
        // The trimmed path is written back to the settings and the host is told.
        run.settings.InputFile = run.settings.InputFile.trimmed();
        run.host.settingChanged(RunSetting::InputFile);
    }
    if (!countWords(run))
        return;
    try {
        // Set before listing, so it stays true even when the listing throws.
        run.resultsShown = true;
        run.enter(RunState::Listing);
        ListingJob job{run.settings, run.count, run.host, run.prompter, run.stopRequested};
        job.threads = run.jobs;
        ListWords(job);
        // Copied only when ListWords returns; if it throws, the error report sees the earlier
        // value.
        run.outputFileWritten = job.outputFileWritten;
        endRun(run);
    } catch (const RunError& e) {
        reportCountingError(run, e.number, e.description);
    } catch (const std::bad_alloc&) {
        reportCountingError(run, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"));
    }
}
