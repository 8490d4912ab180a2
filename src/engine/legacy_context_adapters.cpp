/*
 * Connects the shared Context to the word scanner and word table. For each line, the scanner that
 * fits the state is chosen: the word-list reader or the counting scanner. Its rules are rebuilt
 * only when one of the inputs they came from has changed. The run host is wrapped in a
 * ContextFeedback, so a scan or table pass can show new words, report distinct counts, append
 * closing dots and reach stop points. The running occurrence count lives in
 * state.totalOccurrences: it is handed to the scanner before a line, read back after it, and
 * refreshed at each stop request.
 */
#include "engine/legacy_context_adapters.h"

#include "engine/context.h"
#include "engine/counting_feedback.h"
#include "engine/live_words_text.h"
#include "engine/word_acceptance.h"
#include "engine/word_table.h"

namespace {

// The run host as the counting steps' feedback: once start-up is over every word is a stop point
// (unless the scanner reads the flag itself), new words go to the box.
class ContextFeedback final : public CountingFeedback {
public:
    explicit ContextFeedback(const Context& ctx, const WordScanner* scanner = nullptr)
        : m_ctx(ctx), m_scanner(scanner)
    {
    }

    // Before the host's stop point runs, the scanner's running count is copied into the state, so
    // the host sees the total reached mid-line. The stop point runs only once start-up is over.
    // The return value is whatever stop flag the state holds afterwards.
    bool stopRequested() const override
    {
        CountingState& state = m_ctx.state;
        if (m_scanner)
            state.totalOccurrences = m_scanner->wordsMet();
        if (state.startUpCompleted)
            m_ctx.host.stopPoint();
        return state.stopRequested;
    }

    // Without stop points to report, nothing can change the table or the count while a line
    // is scanned: the scanner reads the flag itself.
    const std::atomic<bool>* stopFlag() const override
    {
        const CountingState& state = m_ctx.state;
        // Null only after start-up when stop points are wanted while scanning; in every other
        // case, start-up included, the state's flag is handed out.
        return state.startUpCompleted && state.stopPointsWhileScanning ? nullptr
                                                                       : &state.stopRequested;
    }

    bool wantsNewWords() const override { return !m_ctx.host.suppressWords(); }

    void newWord(QStringView word) override
    {
        CountingState& state = m_ctx.state;
        RunHost& host = m_ctx.host;
        // A new LiveWordsText is made for each word, so whether the notice was given is carried in
        // state.hiddenWordsNoticeShown between calls; the notice then appears once, not once per
        // word.
        LiveWordsText live(state.maxOutputBoxLength);
        live.setNoticeGiven(state.hiddenWordsNoticeShown);
        const LiveWordsText::Step step =
            live.nextWord(word, state.table.wordCount() == 1, host.outputLength());
        if (step.replacesBox)
            host.setOutputText(step.text);
        else if (!step.text.isEmpty())
            host.appendOutput(step.text);
        // The notice state is saved back only when showing stops. Suppressing words on the host
        // makes wantsNewWords false from then on, so later words do not reach this method.
        if (step.stopShowing) {
            state.hiddenWordsNoticeShown = live.noticeGiven();
            host.setSuppressWords(true);
        }
    }

    void distinctWords(qint32 count) override { m_ctx.host.distinctWordsFound(count); }

    void closingStep() override
    {
        // Each call appends one " ." and repaints at once, so the dots appear while the closing
        // passes run.
        m_ctx.host.appendOutput(QStringLiteral(" ."));
        m_ctx.host.repaintOutput();
        if (m_ctx.state.startUpCompleted)
            m_ctx.host.stopPoint();
    }

private:
    const Context& m_ctx;
    const WordScanner* m_scanner;
};

// Whether anything the scanner's rules were built from changed since it was last set up: the
// fields of the settings and the state by value, the texts by the identity of their buffers (the
// scanner holds copies of them, so a buffer it knows cannot be reused for another text).
bool inputsChanged(const Context& ctx, LegacyScanner& legacy)
{
    const Settings& settings = ctx.settings;
    const CountingState& state = ctx.state;
    bool changed = false;
    size_t k = 0;
    // Each call compares and updates the k-th remembered input and then advances k. The order of
    // the calls below therefore fixes each input's slot: eleven single values plus three texts of
    // two values each use seventeen slots of legacy.inputs.
    const auto value = [&](quintptr v) {
        if (legacy.inputs[k] != v) {
            legacy.inputs[k] = v;
            changed = true;
        }
        ++k;
    };
    const auto text = [&](const QString& s) {
        value(quintptr(s.constData()));
        value(quintptr(s.size()));
    };
    value(quintptr(settings.CaseSignificant));
    value(quintptr(settings.AllowWordsWithApostrophes));
    value(quintptr(settings.IgnoreNoVowel));
    value(quintptr(settings.DropFinalS));
    value(quintptr(settings.Only7bitASCII));
    value(quintptr(settings.IgnoreCommonWords));
    value(quintptr(state.languageIndex));
    value(quintptr(state.maxWordLength));
    value(quintptr(state.readingWords));
    // The common words are compared by buffer address and size, the same way as the three texts
    // below.
    value(quintptr(state.commonWords.constData()));
    value(quintptr(state.commonWords.size()));
    text(legacy.extraChars);
    text(state.edgeForbiddenChars);
    text(state.wordsToIgnore);
    return changed;
}

void setUp(const Context& ctx, LegacyScanner& legacy)
{
    // When nothing changed, the scanner keeps its rules, so it is not set up again for every line.
    if (!inputsChanged(ctx, legacy))
        return;
    const Settings& settings = ctx.settings;
    const CountingState& state = ctx.state;
    // Reading a word list uses the word-list rules with the extra characters. Counting uses the
    // ignore lists, and the last argument is true only for language index 0.
    WordRules rules = state.readingWords
                          ? WordRules::forWordList(settings, legacy.extraChars)
                          : WordRules::forCounting(settings, state.wordsToIgnore, state.commonWords,
                                                   state.languageIndex == 0);
    // These three are set after either kind of rules is built, so both kinds share the same extra
    // characters, longest word and forbidden edge characters.
    rules.extraChars = legacy.extraChars;
    rules.maxWordLength = state.maxWordLength;
    rules.prohibitedInitialChars = state.edgeForbiddenChars;
    legacy.scanner.setRules(rules);
}

// The scanner of the state's text, set up: the counting run's, or the one that reads word lists.
LegacyScanner& scannerFor(const Context& ctx)
{
    CountingState& state = ctx.state;
    // There are two scanners, each with its own remembered inputs, so switching between reading a
    // list and counting does not by itself force their rules to be rebuilt.
    LegacyScanner& legacy = state.readingWords ? state.wordListScanner : state.countingScanner;
    setUp(ctx, legacy);
    return legacy;
}

} // namespace

void ExtractWordsFromLine(const Context& ctx, QString& line)
{
    CountingState& state = ctx.state;
    WordScanner& scanner = scannerFor(ctx).scanner;
    // The scanner carries on from the state's count, and the count is copied back when the line is
    // done.
    scanner.setWordsMet(state.totalOccurrences);
    ContextFeedback feedback(ctx, &scanner);
    scanner.scanLine(line, state.table, feedback);
    state.totalOccurrences = scanner.wordsMet();
}

void addUnlessIgnored(const Context& ctx, const QString& word)
{
    // The rules are built anew on every call, with true as the last argument whatever the language
    // index, unlike the rules set up for the scanner.
    const WordRules rules =
        WordRules::forCounting(ctx.settings, ctx.state.wordsToIgnore, ctx.state.commonWords, true);
    if (PassesWordLists(rules, ctx.state.wordsToIgnoreLookup, word))
        AddWordToList(ctx, word);
}

void addUnlessIgnored(const Context& ctx, QStringView word)
{
    const WordRules rules =
        WordRules::forCounting(ctx.settings, ctx.state.wordsToIgnore, ctx.state.commonWords, true);
    if (PassesWordLists(rules, ctx.state.wordsToIgnoreLookup, word))
        AddWordToList(ctx, word);
}

void AddWordToList(const Context& ctx, const QString& word)
{
    ContextFeedback feedback(ctx);
    // The table's longest word is taken from the state before each word, so a change to
    // state.maxWordLength applies from the next word on.
    ctx.state.table.setMaxWordLength(ctx.state.maxWordLength);
    ctx.state.table.add(word, feedback);
}

void AddWordToList(const Context& ctx, QStringView word)
{
    ContextFeedback feedback(ctx);
    ctx.state.table.setMaxWordLength(ctx.state.maxWordLength);
    ctx.state.table.add(word, feedback);
}

void RecreateWordTable(WordTable& table)
{
    table.clear();
}

void FinishReading(WordTable& table)
{
    table.finishReading();
}

QStringList WordsInWordOrder(WordTable& table)
{
    return table.wordsInWordOrder();
}

bool FindWord(const WordTable& table, QStringView w, qint32 n, qint32& pos)
{
    return table.findWord(w, n, pos);
}

void QuickSortWordTable(WordTable& table, qint32 lo, qint32 hi, qint32 start)
{
    table.sortBySortKey(lo, hi, start);
}

namespace {
InclusionRules inclusionRules(const Context& ctx)
{
    InclusionRules rules;
    // The settings keep these flags as integers; any nonzero value counts as set.
    rules.ignoreInfrequent = ctx.settings.IgnoreInfrequentWords != 0;
    rules.threshold = ctx.state.thresholdFrequency;
    rules.ignoreShort = ctx.settings.IgnoreShortWords != 0;
    rules.shortWordSize = ctx.settings.ShortWordSize;
    return rules;
}
} // namespace

void MarkIncludedWords(const Context& ctx)
{
    ctx.state.table.markIncludedWords(inclusionRules(ctx));
}

void TallyIncludedWords(const Context& ctx)
{
    ctx.state.table.tallyIncludedWords();
}

void LinkByFrequency(const Context& ctx)
{
    ContextFeedback feedback(ctx);
    ctx.state.table.linkByFrequency(feedback);
}

void CloseWordTable(const Context& ctx)
{
    ContextFeedback feedback(ctx);
    // The closing pass takes the same inclusion rules as MarkIncludedWords, built from the same
    // settings and threshold.
    CloseWordTable(ctx.state.table, inclusionRules(ctx), feedback);
}
