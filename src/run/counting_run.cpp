#include "run/counting_run.h"

#include "engine/context.h"
#include "engine/word_extraction.h"
#include "engine/word_lists.h"
#include "engine/word_rules.h"
#include "engine/word_table.h"
#include "input/clipboard_source.h"
#include "input/docx_extraction.h"
#include "results/listing.h"
#include "results/run_error_report.h"
#include "results/run_summary.h"
#include "run/clipboard_counting.h"
#include "run/file_counting_loop.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/run_error.h"

#include <new>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// However a run ends, it ends at rest.
void endRun(const Context& ctx)
{
    ctx.state.runState = RunState::Idle;
    ctx.host.listingLine(0);
    ctx.host.stateChanged(RunState::Idle);
}

void enterState(const Context& ctx, RunState state)
{
    ctx.state.runState = state;
    ctx.host.stateChanged(state);
}

void handleDoItError(const Context& ctx, int number, const QString& description)
{
    ReportRunError(ctx, number, description, RunActivity::Counting);
    if (number == ErrorNumber::PermissionDenied)
        ctx.host.textReplaced(OutputFileInUseAdvice(description));
    endRun(ctx);
}

// Everything of runCount from the point where errors go to its handler.
void doItGuarded(const Context& ctx)
{
    Settings& settings = ctx.settings;
    CountingState& st = ctx.state;
    RunHost& host = ctx.host;

    if (settings.OutputFile.isEmpty()) {
        settings.DisableOutputToFile = 0;
        host.settingChanged(RunSetting::OutputFileDisabled);
    }

    st.totalOccurrences = 0;
    enterState(ctx, RunState::Preparing);

    bool r = false;
    if (settings.source == Source::File) {
        settings.InputFile = settings.InputFile.trimmed();
        host.settingChanged(RunSetting::InputFile);
        if (settings.InputFile.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("Input file not specified."), Icon::Exclamation,
                              GetProgramText(TextId::Error));
            host.textReplaced(QString());
            endRun(ctx);
            return;
        }
        r = countFile(ctx);
    } else {
        if (!GetClipboardContent(ctx, false)) {
            settings.source = Source::File;
            host.settingChanged(RunSetting::Source);
            endRun(ctx);
            return;
        }
        r = countClipboard(ctx);
    }
    if (!r) {
        endRun(ctx);
        return;
    }

    QuickSortWordTable(st.table, 1, st.table.wordCount(), 1);

    if (st.stopRequested) {
        st.stopRequested = false;
        const qint32 n = st.table.wordCount();
        enterState(ctx, RunState::Stopping);
        if (host.outputLength() > 0)
            host.textAppended(kCrLf + kCrLf);
        host.textAppended(QStringLiteral("Stopped with ") + QString::number(n) +
                          QStringLiteral(" word") + (n == 1 ? QString() : QStringLiteral("s")) +
                          QStringLiteral(" found."));
        host.countersHidden();
        // A window that is closing lists nothing: the words stay in the table.
        const Answer a =
            st.closeRequested
                ? Answer::No
                : ctx.prompter.ask({QStringLiteral("The operation was stopped before all words "
                                                   "were counted.") +
                                        kCrLf +
                                        QStringLiteral("Do you wish to list the words which were "
                                                       "found?"),
                                    Buttons::YesNo, Icon::None,
                                    QStringLiteral("Counting interrupted"), Answer::Yes});
        if (a != Answer::Yes) {
            endRun(ctx);
            return;
        }
        st.listIncomplete = true;
    }
    st.wordsCounted = !st.listIncomplete;

    enterState(ctx, RunState::Closing);
    host.textReplaced(GetProgramText(TextId::SelectingWords) + QStringLiteral(" ..."));
    MarkIncludedWords(ctx);
    host.textReplaced(GetProgramText(TextId::CountingWordsToList) + QStringLiteral(" ..."));
    TallyIncludedWords(ctx);
    host.textReplaced(GetProgramText(TextId::OrderingByFrequency) + QStringLiteral(" ..."));
    LinkByFrequency(ctx);

    summarizeRun(ctx);
    st.resultsShown = true;
    enterState(ctx, RunState::Listing);

    ListWords(ctx);

    endRun(ctx);
}
} // namespace

bool IsRunInProgress(const Context& ctx)
{
    return ctx.state.runState != RunState::Idle;
}

bool ConfirmStop(Prompter& prompter)
{
    const Answer a = prompter.ask({GetProgramText(TextId::StopQuestion), Buttons::YesNo, Icon::None,
                                   GetProgramText(TextId::Stop), Answer::No});
    return a != Answer::No;
}

void RequestStop(const Context& ctx)
{
    if (ConfirmStop(ctx.prompter))
        ctx.state.stopRequested = true;
}

bool CheckBeforeCounting(const Context& ctx)
{
    const Settings& settings = ctx.settings;
    if (!settings.DisableOutputToFile && !settings.OutputFile.isEmpty()) {
        const QString path = settings.OutputFile.trimmed();
        if (!FolderExists(GetFolderOfPath(path))) {
            ctx.prompter.tell(QStringLiteral("Output folder does not exist."), Icon::Exclamation,
                              QStringLiteral("Output file error"));
            return false;
        }
    }
    if (settings.UTF8 && settings.Only7bitASCII) {
        const QString what = IsDocxFile(settings.InputFile)
                                 ? QStringLiteral("Scanning a 'docx' file is not compatible with")
                                 : QStringLiteral("Scanning as UTF-8 is not compatible with");
        ctx.prompter.tell(what + kCrLf + QStringLiteral("allowing only 7-bit ASCII characters."),
                          Icon::Exclamation, QStringLiteral("Incompatible setting"));
        return false;
    }
    return true;
}

void startOrStopCount(const Context& ctx)
{
    Settings& settings = ctx.settings;
    // A run in progress is asked to stop first, whatever the paths say: the stop button must
    // work even when the output folder has gone meanwhile.
    if (IsRunInProgress(ctx)) {
        RequestStop(ctx);
        return;
    }
    if (!CheckBeforeCounting(ctx))
        return;
    ctx.state.thresholdFrequency = settings.ThresholdFrequency;

    runCount(ctx);
}

void runCount(const Context& ctx)
{
    CountingState& st = ctx.state;
    if (const std::optional<Message> problem = wordsToIgnoreCharacterProblem(
            ctx.settings.WordsToIgnore, ctx.settings, st.neverAllowedChars)) {
        ctx.prompter.ask(*problem);
        ctx.host.settingsNeedAttention();
        return;
    }
    st.countingScanner.extraChars = AllowedExtraChars(ctx.settings);
    st.readingWords = false;
    st.listIncomplete = false;
    st.hiddenWordsNoticeShown = false;

    try {
        doItGuarded(ctx);
    } catch (const RunError& e) {
        handleDoItError(ctx, e.number, e.description);
    } catch (const std::bad_alloc&) {
        handleDoItError(ctx, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"));
    }
}
