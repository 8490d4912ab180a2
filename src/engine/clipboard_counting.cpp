#include "engine/clipboard_counting.h"

#include "engine/context.h"
#include "engine/word_extraction.h"
#include "engine/word_normalization.h"
#include "engine/word_table.h"
#include "input/clipboard_source.h"
#include "support/error_report.h"
#include "support/run_error.h"

#include <new>

namespace {
// Runs one step; an error is reported and the next step follows, as the loop's error handling
// goes on with the statement after the one that failed.
template <typename Step> void resumeNext(const Context& ctx, Step&& step)
{
    auto report = [&](int number, const QString& description) {
        ctx.host.setCaption(QStringLiteral("lblTwirler"), QStringLiteral(" "));
        DisplayErrorMessageKVT(ctx, number, description, QStringLiteral("DoItFromClipboard"));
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

bool DoItFromClipboard(const Context& ctx)
{
    CountingState& st = ctx.state;
    Host& host = ctx.host;
    if (!HasOnlyTextCharacters(st.strClipboardContent, 3000, true)) {
        ctx.prompter.tell(QStringLiteral("The text on the clipboard does not consist\r\n"
                                         "solely of natural language words."),
                          Icon::Exclamation, QStringLiteral("Invalid input"));
        return false;
    }

    // Clipboard text has no comments to skip.
    for (int i = 0; i < 2; ++i) {
        st.strStartMarkers[i].clear();
        st.strEndMarkers[i].clear();
    }
    st.intNumCommentMarkers = 0;
    const bool suppressWordsOnEntry = host.suppressWords();

    resumeNext(ctx, [&] { host.clearOutput(); });
    resumeNext(ctx, [&] {
        RecreateWordTable(st.table);
        st.blnStop = false;
    });
    resumeNext(ctx, [&] {
        host.setCaption(QStringLiteral("cmdListWords"), QStringLiteral("Stop"));
        host.enableDisableButtons(false);
        host.clearOutput();
    });
    if (!st.strClipboardContent.isEmpty()) {
        resumeNext(ctx, [&] {
            if (!ctx.settings.CaseSignificant)
                LowerCaseExtInPlace(st.strClipboardContent);
        });
        resumeNext(ctx, [&] {
            st.strLine = st.strClipboardContent + QLatin1Char(' ');
            st.lngLP = 1;
        });
        resumeNext(ctx, [&] { ExtractWordsFromLine(ctx); });
        // The line can be as long as the clipboard text; it is not needed any more.
        st.strLine.clear();
    }
    resumeNext(ctx, [&] {
        if (host.suppressWords() != suppressWordsOnEntry)
            host.setSuppressWords(suppressWordsOnEntry);
        host.setTheFocus();
    });
    return true;
}
