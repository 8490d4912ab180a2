#include "run/clipboard_counting.h"

#include "engine/context.h"
#include "engine/word_extraction.h"
#include "engine/word_table.h"
#include "input/clipboard_source.h"
#include "results/run_error_report.h"
#include "support/program_text.h"
#include "support/run_error.h"
#include "support/word_normalization.h"

#include <new>

namespace {
// Runs one step; an error is reported and the next step follows, as the loop's error handling
// goes on with the statement after the one that failed.
template <typename Step> void resumeNext(const Context& ctx, Step&& step)
{
    auto report = [&](int number, const QString& description) {
        ctx.host.listingLine(0);
        ReportRunError(ctx, number, description, RunActivity::ReadingClipboard);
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

void ShowClipboardSize(const Context& ctx)
{
    ctx.host.inputSizeShown(InputSizeKind::Clipboard,
                            ClipboardSizeCaption(ctx.host.clipboardText().size()));
}

bool GetClipboardContent(const Context& ctx, bool paste)
{
    RunHost& host = ctx.host;
    CountingState& st = ctx.state;
    host.textReplaced(QString());

    bool result = false;
    qsizetype n = 0;
    try {
        const QString s = host.clipboardText();
        n = s.size();
        host.inputSizeShown(InputSizeKind::Clipboard,
                            s.isEmpty() ? QString() : ClipboardSizeCaption(n));
        if (!AcceptClipboardText(ctx.prompter, s, st.maxClipboardLength))
            return false;
        st.clipboardText = s;
        if (paste) {
            host.textReplaced(s);
            st.resultsShown = false;
        }
        result = true;
    } catch (const std::bad_alloc&) {
        QString prompt =
            QStringLiteral("There is too much text on the clipboard to paste into the textbox.");
        if (n < st.maxClipboardLength)
            prompt +=
                QStringLiteral("\r\n") +
                QStringLiteral("It may, however, still be possible to count word frequencies.");
        ctx.prompter.tell(prompt, Icon::Exclamation, GetProgramText(TextId::Error));
    } catch (const RunError& e) {
        const QString number = e.number >= 0 ? QLatin1Char(' ') + QString::number(e.number)
                                             : QString::number(e.number);
        ctx.prompter.tell(GetProgramText(TextId::Error) + number + QStringLiteral(": ") +
                              e.description,
                          Icon::Exclamation, GetProgramText(TextId::Error));
    }
    host.countersHidden();
    st.wordsCounted = false;
    st.resultsShown = false;
    return result;
}

bool countClipboard(const Context& ctx)
{
    CountingState& st = ctx.state;
    RunHost& host = ctx.host;
    if (!HasOnlyTextCharacters(st.clipboardText, 3000, true)) {
        ctx.prompter.tell(QStringLiteral("The text on the clipboard does not consist\r\n"
                                         "solely of natural language words."),
                          Icon::Exclamation, QStringLiteral("Invalid input"));
        return false;
    }

    // Clipboard text has no comments to skip.
    st.countingScanner.startText(WordScanner::Regions());
    const bool suppressWordsOnEntry = host.suppressWords();

    resumeNext(ctx, [&] { host.textReplaced(QString()); });
    resumeNext(ctx, [&] {
        RecreateWordTable(st.table);
        st.stopRequested = false;
    });
    resumeNext(ctx, [&] {
        st.runState = RunState::Reading;
        host.stateChanged(RunState::Reading);
        host.textReplaced(QString());
    });
    if (!st.clipboardText.isEmpty()) {
        resumeNext(ctx, [&] {
            if (!ctx.settings.CaseSignificant)
                LowerCaseExtInPlace(st.clipboardText);
        });
        // The line can be as long as the clipboard text: it goes when the text is counted.
        QString line;
        resumeNext(ctx, [&] { line = st.clipboardText + QLatin1Char(' '); });
        resumeNext(ctx, [&] { ExtractWordsFromLine(ctx, line); });
    }
    resumeNext(ctx, [&] {
        if (host.suppressWords() != suppressWordsOnEntry)
            host.setSuppressWords(suppressWordsOnEntry);
    });
    return true;
}
