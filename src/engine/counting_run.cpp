/*
 * Runs one word count from the window's list-words button. cmdListWords_Click either asks a
 * running count to stop, or checks the output folder and settings and then calls DoIt. DoIt resets
 * the run flags and runs doItGuarded inside handlers that turn a RunError or std::bad_alloc into
 * an error message and an idle window. doItGuarded reads words from the input file or the
 * clipboard, sorts the table, and offers a partial listing after a stop. It then marks, tallies
 * and links the included words before displaying and listing them. Whether a run is in progress is
 * read from the button's caption, which is program text 74 while counting and 73 at rest.
 */
#include "engine/counting_run.h"

#include "engine/clipboard_counting.h"
#include "engine/context.h"
#include "engine/file_counting_loop.h"
#include "engine/word_extraction.h"
#include "engine/word_table.h"
#include "input/clipboard_source.h"
#include "input/docx_extraction.h"
#include "results/listing.h"
#include "results/run_summary.h"
#include "settings/program_text.h"
#include "settings/words_to_ignore.h"
#include "support/error_report.h"
#include "support/files.h"
#include "support/run_error.h"

#include <new>

namespace {
// The button whose caption doubles as the run-in-progress marker that IsRunInProgress reads.
const QString kCmdListWords = QStringLiteral("cmdListWords");
const QString kCrLf = QStringLiteral("\r\n");

// The window as it is at rest after a run, however the run ended.
void restoreIdleWindow(const Context& ctx)
{
    // Setting the caption back to text 73 is what makes IsRunInProgress report false again.
    ctx.host.enableDisableButtons(true);
    ctx.host.setCaption(kCmdListWords, GetProgramText(73));
    ctx.host.setCaption(QStringLiteral("lblTwirler"), QStringLiteral(" "));
    ctx.host.setTheFocus();
}

// A run refused before reading leaves the output-file button usable at once.
void reenableOutputFileButton(const Context& ctx)
{
    ctx.host.setEnabled(QStringLiteral("cmdFile_1"), true);
}

// The error is reported under the name DoIt. A permission-denied error also replaces the output
// text with advice about the output file being in use. Either way the window ends at rest.
void handleDoItError(const Context& ctx, int number, const QString& description)
{
    DisplayErrorMessageKVT(ctx, number, description, QStringLiteral("DoIt"));
    if (number == ErrorNumber::PermissionDenied)
        ctx.host.setOutputText(OutputFileInUseAdvice(description));
    restoreIdleWindow(ctx);
}

// Everything of DoIt from the point where errors go to its handler.
void doItGuarded(const Context& ctx)
{
    Settings& settings = ctx.settings;
    CountingState& st = ctx.state;
    Host& host = ctx.host;

    // With no output file named, the disable flag is cleared and the file button is disabled. The
    // button is enabled again when the run is refused or ends early.
    if (settings.OutputFile.isEmpty()) {
        settings.DisableOutputToFile = 0;
        host.settingChanged("DisableOutputToFile");
        host.setEnabled(QStringLiteral("cmdFile_1"), false);
    }

    // Counters and the elapsed-time display start from zero for every run. cmdListWords_Click
    // stops the clock after DoIt returns.
    st.lngTotalNumOccurrences = 0;
    host.setVisible(QStringLiteral("lblTimeElapsed"), true);
    host.setCaption(QStringLiteral("lblTimeElapsed"), QStringLiteral("Time elapsed: 0s"));
    st.blnElapsedTimeRunning = true;
    st.lngSecondsElapsed = 0;
    host.startElapsedTime();

    bool r = false;
    if (settings.source == Source::File) {
        // The trimmed path is stored back into the settings, so a path made only of spaces counts
        // as not specified.
        settings.InputFile = settings.InputFile.trimmed();
        host.settingChanged("InputFile");
        if (settings.InputFile.isEmpty()) {
            ctx.prompter.tell(QStringLiteral("Input file not specified."), Icon::Exclamation,
                              GetProgramText(34));
            host.setOutputText(QString());
            host.repaintOutput();
            reenableOutputFileButton(ctx);
            return;
        }
        r = DoItFromFile(ctx);
    } else {
        // When the clipboard yields nothing, the source setting falls back to File before the run
        // is abandoned.
        if (!GetClipboardContent(ctx, false)) {
            settings.source = Source::File;
            host.settingChanged("Source");
            reenableOutputFileButton(ctx);
            return;
        }
        r = DoItFromClipboard(ctx);
    }
    // A false result from either reader means the run was refused or ended early, so nothing is
    // sorted or listed.
    if (!r) {
        reenableOutputFileButton(ctx);
        return;
    }

    // Sorts the table's entries from index 1 to wordCount before any marking or listing.
    QuickSortWordTable(st.table, 1, st.table.wordCount(), 1);

    // After a stop the user chooses whether to list the partial result. A No, or a close request,
    // re-enables the buttons and restores caption 73 but returns without restoreIdleWindow's
    // twirler reset and focus.
    if (st.blnStop) {
        st.blnStop = false;
        const qint32 n = st.table.wordCount();
        // Two line ends separate the notice from text already in the box. For example, n = 1 gives
        // "Stopped with 1 word found." and n = 3 gives "Stopped with 3 words found."
        if (host.outputLength() > 0)
            host.appendOutput(kCrLf + kCrLf);
        host.appendOutput(QStringLiteral("Stopped with ") + QString::number(n) +
                          QStringLiteral(" word") + (n == 1 ? QString() : QStringLiteral("s")) +
                          QStringLiteral(" found."));
        host.concealNumWords(false);
        // A window that is closing lists nothing: the words stay in the table.
        const Answer a =
            st.blnCloseRequested
                ? Answer::No
                : ctx.prompter.ask({QStringLiteral("The operation was stopped before all words "
                                                   "were counted.") +
                                        kCrLf +
                                        QStringLiteral("Do you wish to list the words which were "
                                                       "found?"),
                                    Buttons::YesNo, Icon::None,
                                    QStringLiteral("Counting interrupted"), Answer::Yes});
        if (a != Answer::Yes) {
            host.enableDisableButtons(true);
            host.setCaption(kCmdListWords, GetProgramText(73));
            return;
        }
        st.blnIncompleteList = true;
    }
    // blnWordsGot is true only for a complete count, because a listed partial result has set
    // blnIncompleteList.
    st.blnWordsGot = !st.blnIncompleteList;

    // Caption 74 keeps IsRunInProgress true through the listing stages, while the disabled button
    // cannot be clicked until the results are displayed.
    host.setCaption(kCmdListWords, GetProgramText(74));
    host.repaint(kCmdListWords);
    host.setEnabled(kCmdListWords, false);

    // Each stage shows its progress text (77, 78, 79) and repaints first, so the text is on screen
    // while that stage works.
    host.setOutputText(GetProgramText(77) + QStringLiteral(" ..."));
    host.repaintOutput();
    MarkIncludedWords(ctx);
    host.setOutputText(GetProgramText(78) + QStringLiteral(" ..."));
    host.repaintOutput();
    TallyIncludedWords(ctx);
    host.setOutputText(GetProgramText(79) + QStringLiteral(" ..."));
    host.repaintOutput();
    LinkByFrequency(ctx);

    DisplayNumWords(ctx);
    // The results count as displayed before ListWords runs, and the button is usable again for the
    // listing.
    st.blnResultsDisplayed = true;
    host.setEnabled(kCmdListWords, true);

    ListWords(ctx);

    restoreIdleWindow(ctx);
}
} // namespace

// True while the button shows text 74. doItGuarded and DoItFromFile set that caption;
// restoreIdleWindow, endDocxRun and the declined-listing path restore text 73.
bool IsRunInProgress(const Context& ctx)
{
    return ctx.host.caption(kCmdListWords) == GetProgramText(74);
}

// The question defaults to No, and any answer other than No sets the stop flag that the reading
// loops check after each line.
void RequestStop(const Context& ctx)
{
    const Answer a = ctx.prompter.ask(
        {GetProgramText(75), Buttons::YesNo, Icon::None, GetProgramText(74), Answer::No});
    if (a != Answer::No)
        ctx.state.blnStop = true;
}

void cmdListWords_Click(const Context& ctx)
{
    Settings& settings = ctx.settings;
    // A run in progress is asked to stop first, whatever the paths say: the stop button must
    // work even when the output folder has gone meanwhile.
    if (IsRunInProgress(ctx)) {
        RequestStop(ctx);
        return;
    }
    // The folder check applies only when file output is enabled and a file is named; the folder of
    // the trimmed path must exist.
    if (!settings.DisableOutputToFile && !settings.OutputFile.isEmpty()) {
        const QString path = settings.OutputFile.trimmed();
        if (!FolderExists(GetFolderOfPath(path))) {
            ctx.prompter.tell(QStringLiteral("Output folder does not exist."), Icon::Exclamation,
                              QStringLiteral("Output file error"));
            return;
        }
    }
    // UTF-8 scanning and 7-bit-ASCII-only are refused together. The message names docx instead
    // when the input is a docx file.
    if (settings.UTF8 && settings.Only7bitASCII) {
        const QString what = IsDocxFile(settings.InputFile)
                                 ? QStringLiteral("Scanning a 'docx' file is not compatible with")
                                 : QStringLiteral("Scanning as UTF-8 is not compatible with");
        ctx.prompter.tell(what + kCrLf + QStringLiteral("allowing only 7-bit ASCII characters."),
                          Icon::Exclamation, QStringLiteral("Incompatible setting"));
        return;
    }
    // Copies the threshold into the run state, so the run uses the value as it was at the click.
    ctx.state.intThresholdFrequency = settings.ThresholdFrequency;

    DoIt(ctx);

    ctx.host.stopElapsedTime();
    // A run that took under 4 seconds leaves the elapsed-time label blank.
    if (ctx.state.lngSecondsElapsed < 4)
        ctx.host.setCaption(QStringLiteral("lblTimeElapsed"), QString());
    ctx.state.blnElapsedTimeRunning = false;
}

void DoIt(const Context& ctx)
{
    CountingState& st = ctx.state;
    // An invalid set of allowed extra characters opens the settings window instead of counting.
    if (!CheckAllowedExtraChars(ctx)) {
        ctx.host.showSettingsWindow();
        return;
    }
    BuildAllowedExtraChars(ctx.settings, st);
    st.blnReadingWords = false;
    st.blnIncompleteList = false;
    st.blnCharacterEntitiesPossible = false;
    st.blnSuppressionOfWordDisplayShown = false;
    st.intMinWidth = 6;

    // Only RunError and std::bad_alloc are caught here; an allocation failure is reported as
    // ErrorNumber::OutOfMemory.
    try {
        doItGuarded(ctx);
    } catch (const RunError& e) {
        handleDoItError(ctx, e.number, e.description);
    } catch (const std::bad_alloc&) {
        handleDoItError(ctx, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"));
    }
}
