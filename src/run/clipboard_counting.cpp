/*
 * Takes the clipboard's text for a count and counts it as a single line. GetClipboardContent shows
 * the size, lets AcceptClipboardText refuse the text, and turns out-of-memory and run errors into
 * messages for the user. countClipboard then starts a fresh table, enters the reading state and
 * feeds the whole text to the run's countLine. Each of its steps goes through resumeNext, so a
 * failing step is reported and the later steps still run, the last of which puts the
 * suppress-words setting back as it was on entry.
 */
#include "run/clipboard_counting.h"

#include "engine/word_table.h"
#include "input/clipboard_source.h"
#include "results/run_error_report.h"
#include "run/counting_run.h"
#include "support/program_text.h"
#include "support/run_error.h"
#include "support/word_normalization.h"

#include <new>

namespace {
// Runs one step; an error is reported and the next step follows, as the loop's error handling
// goes on with the statement after the one that failed.
template <typename Step> void resumeNext(CountingRun& run, Step&& step)
{
    // The listing line is reset to 0 before each error is reported, with the activity given as
    // reading the clipboard.
    auto report = [&](int number, const QString& description) {
        run.host.listingLine(0);
        ReportRunError(run.errorReport(), number, description, RunActivity::ReadingClipboard);
    };
    try {
        step();
    } catch (const RunError& e) {
        report(e.number, e.description);
    } catch (const std::bad_alloc&) {
        report(ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"));
    }
}
} // namespace

void ShowClipboardSize(RunHost& host)
{
    host.inputSizeShown(InputSizeKind::Clipboard,
                        ClipboardSizeCaption(host.clipboardText().size()));
}

std::optional<QString> GetClipboardContent(RunHost& host, Prompter& prompter, bool paste)
{
    host.textReplaced(QString());

    std::optional<QString> result;
    // n stays 0 when fetching the text itself runs out of memory, so the prompt below then still
    // adds that counting may be possible.
    qsizetype n = 0;
    try {
        const QString s = host.clipboardText();
        n = s.size();
        host.inputSizeShown(InputSizeKind::Clipboard,
                            s.isEmpty() ? QString() : ClipboardSizeCaption(n));
        // A refusal returns at once, before the counters are hidden at the end.
        if (!AcceptClipboardText(prompter, s, kMaxClipboardLength))
            return std::nullopt;
        if (paste)
            host.textReplaced(s);
        result = s;
    } catch (const std::bad_alloc&) {
        QString prompt =
            QStringLiteral("There is too much text on the clipboard to paste into the textbox.");
        if (n < kMaxClipboardLength)
            prompt +=
                QStringLiteral("\r\n") +
                QStringLiteral("It may, however, still be possible to count word frequencies.");
        prompter.tell(prompt, Icon::Exclamation, GetProgramText(TextId::Error));
    } catch (const RunError& e) {
        // A number of zero or more is set off from "Error" by a space; a negative one brings its
        // own minus sign, so -5 gives "Error-5: ...".
        const QString number = e.number >= 0 ? QLatin1Char(' ') + QString::number(e.number)
                                             : QString::number(e.number);
        prompter.tell(GetProgramText(TextId::Error) + number + QStringLiteral(": ") + e.description,
                      Icon::Exclamation, GetProgramText(TextId::Error));
    }
    // Reached after success and after either caught error; after an error result is still nullopt.
    host.countersHidden();
    return result;
}

bool countClipboard(CountingRun& run, QString text)
{
    RunHost& host = run.host;
    // The text is kept on the run even when the check below refuses it.
    run.clipboardText = text;
    // A refusal returns before the table is touched, so the words counted before stay.
    if (!HasOnlyTextCharacters(text, 3000, true)) {
        run.prompter.tell(QStringLiteral("The text on the clipboard does not consist\r\n"
                                         "solely of natural language words."),
                          Icon::Exclamation, QStringLiteral("Invalid input"));
        return false;
    }

    // Remembered so that the last step can restore it if counting changed it.
    const bool suppressWordsOnEntry = host.suppressWords();

    resumeNext(run, [&] { host.textReplaced(QString()); });
    resumeNext(run, [&] {
        // Clipboard text has no comments to skip.
        run.startText(WordScanner::Regions());
        run.stopRequested = false;
    });
    resumeNext(run, [&] {
        run.enter(RunState::Reading);
        host.textReplaced(QString());
    });
    // With empty text the table is still cleared and the run is Reading, but nothing is counted;
    // the result is still true.
    if (!text.isEmpty()) {
        resumeNext(run, [&] {
            if (!run.settings.CaseSignificant)
                LowerCaseExtInPlace(text);
        });
        // The text is counted as one line, with the space every line ends with.
        resumeNext(run, [&] { text += QLatin1Char(' '); });
        resumeNext(run, [&] { run.countLine(text); });
    }
    resumeNext(run, [&] {
        if (host.suppressWords() != suppressWordsOnEntry)
            host.setSuppressWords(suppressWordsOnEntry);
    });
    return true;
}
