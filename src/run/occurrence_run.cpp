#include "run/occurrence_run.h"

#include "engine/word_occurrences.h"
#include "run/clipboard_counting.h"
#include "run/counting_run.h"
#include "run/file_counting_loop.h"
#include "support/run_error.h"

#include <vector>

namespace {

bool endsSentence(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'!':
    case u'?':
    case u';':
    case u':':
        return true;
    default:
        return false;
    }
}

bool isBlank(QStringView text)
{
    for (QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// Turns what the scanner tells of each line into occurrences with their place: it keeps a line's
// words until its scan has ended, then takes the markup out of the line's text and reports them.
class OccurrenceTracker final : public OccurrenceSink {
public:
    OccurrenceTracker(const CountingRun& run, OccurrenceListener& listener)
        : m_run(run), m_listener(listener), m_everyWord(listener.everyWord())
    {
    }

    // The clipboard's text is read as one line: its own lines, in its own case, are reported.
    void setClipboardText(const QString& text) { m_clipboardText = text; }

    void lineScanned(QStringView text, bool goesOn) override
    {
        m_text = text;
        m_goesOn = goesOn;
        m_words.clear();
        m_regions.clear();
        m_wordChars.clear();
    }

    void wordCounted(QStringView word, qsizetype start, qsizetype end) override
    {
        if (!m_everyWord && !m_listener.wants(word))
            return;
        m_words.push_back({m_wordChars.size(), word.size(), start, end});
        m_wordChars.append(word);
    }

    void regionSkipped(qsizetype from, qsizetype to) override
    {
        if (to > from)
            m_regions.push_back({from, to});
    }

    void lineEnded() override
    {
        const CountingRun::LinePlace& place = m_run.place;
        if (!m_clipboardText.isNull() && m_clipboardText.size() + 1 == m_text.size()) {
            reportClipboardLines();
            return;
        }
        // A line without a word that is wanted says nothing to a listener of a few words.
        if (!m_everyWord && m_words.empty()) {
            m_input = place.input;
            m_line = place.line;
            return;
        }
        // A sentence ends where an input begins, at a line number passed over (an empty line),
        // after a line of spaces, and between a document's paragraphs.
        if (place.input != m_input || place.line > m_line + 1 || m_blankLine ||
            (place.paragraphs && place.line != m_line))
            m_sentenceEnded = true;
        m_input = place.input;
        m_line = place.line;
        m_blankLine = m_words.empty() && m_regions.empty() && isBlank(m_text);
        reportLine(m_text, 0, m_text.size(), place.line);
    }

private:
    struct CountedWord {
        qsizetype chars; // in m_wordChars
        qsizetype length;
        qsizetype start;
        qsizetype end;
    };
    struct Region {
        qsizetype from;
        qsizetype to;
    };

    // Reports the words of text[from, to) (a line of it), the markup taken out of its text.
    void reportLine(QStringView text, qsizetype from, qsizetype to, qint64 line)
    {
        // The line without its regions, each a space; a word's place moves by what went before.
        m_lineText.clear();
        size_t region = 0;
        qsizetype copied = from;
        qsizetype previousEnd = from;
        WordOccurrence occurrence;
        occurrence.input = m_input;
        occurrence.line = line;
        for (const CountedWord& w : m_words) {
            if (w.start < from || w.start >= to)
                continue;
            bool regionBetween = false;
            for (; region < m_regions.size() && m_regions[region].from < w.start; ++region) {
                const Region& r = m_regions[region];
                if (r.from > copied)
                    m_lineText.append(text.sliced(copied, r.from - copied));
                m_lineText.append(u' ');
                copied = std::max(copied, r.to);
                regionBetween = true;
            }
            for (qsizetype i = previousEnd; i < w.start && !m_sentenceEnded; ++i)
                m_sentenceEnded = endsSentence(text[i]);
            m_lineText.append(text.sliced(copied, w.start - copied));
            const qsizetype start = m_lineText.size();
            m_lineText.append(text.sliced(w.start, w.end - w.start));
            copied = w.end;
            previousEnd = w.end;
            m_pending.push_back({w.chars, w.length, start, m_lineText.size()});
            m_pendingStarts.push_back(m_sentenceEnded || regionBetween);
            m_sentenceEnded = false;
        }
        // What follows the last word: a sentence's end, or markup, ends the sentence.
        for (; region < m_regions.size(); ++region) {
            const Region& r = m_regions[region];
            if (r.from >= to)
                break;
            if (r.from > copied)
                m_lineText.append(text.sliced(copied, r.from - copied));
            m_lineText.append(u' ');
            copied = std::max(copied, r.to);
            m_sentenceEnded = true;
        }
        for (qsizetype i = previousEnd; i < to && !m_sentenceEnded; ++i)
            m_sentenceEnded = endsSentence(text[i]);
        if (copied < to)
            m_lineText.append(text.sliced(copied, to - copied));
        // The scan reads the line with a space after it, which is no part of its text.
        if (m_lineText.endsWith(u' ') && to == text.size())
            m_lineText.chop(1);
        occurrence.lineText = m_lineText;
        for (size_t k = 0; k < m_pending.size(); ++k) {
            const CountedWord& w = m_pending[k];
            occurrence.word = QStringView(m_wordChars).sliced(w.chars, w.length);
            occurrence.start = w.start;
            occurrence.end = w.end;
            occurrence.sentenceStart = m_everyWord && m_pendingStarts[k];
            m_listener.occurrence(occurrence);
        }
        m_pending.clear();
        m_pendingStarts.clear();
    }

    // The clipboard's text, scanned as one line, is reported line by line from the text as the
    // user copied it, which the scan's cleaning and lower-casing change in place only (once a CR
    // before LF is out; otherwise it is reported as one line).
    void reportClipboardLines()
    {
        m_input = QStringLiteral("clipboard");
        const QStringView text = m_clipboardText;
        qsizetype lineStart = 0;
        qint64 line = 1;
        bool blank = true;
        m_sentenceEnded = true;
        while (lineStart <= text.size()) {
            qsizetype lineEnd = lineStart;
            while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
                ++lineEnd;
            const bool blankNow = isBlank(text.sliced(lineStart, lineEnd - lineStart));
            if (blankNow && !blank)
                m_sentenceEnded = true;
            blank = blankNow;
            if (!blankNow)
                reportLine(text, lineStart, lineEnd, line);
            lineStart = lineEnd + 1;
            ++line;
        }
    }

    const CountingRun& m_run;
    OccurrenceListener& m_listener;
    const bool m_everyWord;
    QString m_clipboardText;
    QStringView m_text;
    bool m_goesOn = false;
    std::vector<CountedWord> m_words;
    std::vector<Region> m_regions;
    QString m_wordChars;
    // What the line's words are reported with.
    QString m_lineText;
    std::vector<CountedWord> m_pending;
    std::vector<bool> m_pendingStarts;
    // Where the last line came from, and whether a sentence ended after its last word.
    QString m_input;
    qint64 m_line = 0;
    bool m_blankLine = false;
    bool m_sentenceEnded = true;
};

// The scanner reports to the tracker for as long as the reading lasts, whatever ends it.
class SinkScope {
public:
    SinkScope(WordScanner& scanner, OccurrenceSink& sink) : m_scanner(scanner)
    {
        m_scanner.setOccurrenceSink(&sink);
    }
    ~SinkScope() { m_scanner.setOccurrenceSink(nullptr); }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

private:
    WordScanner& m_scanner;
};

} // namespace

bool streamOccurrences(CountingRun& run, OccurrenceListener& listener, const QString& clipboardText)
{
    OccurrenceTracker tracker(run, listener);
    const SinkScope scope(run.scanner(), tracker);
    run.place = {};
    bool read = false;
    run.enter(RunState::Preparing);
    try {
        if (run.settings.source == Source::Clipboard) {
            // What the scan's cleaning takes out (a CR before LF) is taken out first, so that
            // the places in the text scanned are those in the text reported.
            QString text = clipboardText;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            tracker.setClipboardText(text);
            read = countClipboard(run, text);
        } else if (!run.inputs.isEmpty()) {
            read = countInputs(run);
        } else if (!run.settings.InputFile.isEmpty()) {
            read = countFile(run);
        }
    } catch (const RunError&) {
        read = false;
    }
    run.state = RunState::Idle;
    run.host.stateChanged(RunState::Idle);
    const bool stopped = run.stopRequested;
    run.stopRequested = false;
    return read && !stopped;
}

OccurrenceReporting::OccurrenceReporting(CountingRun& run, OccurrenceListener& listener)
    : m_run(run), m_tracker(std::make_unique<OccurrenceTracker>(run, listener))
{
    run.place = {};
    run.scanner().setOccurrenceSink(m_tracker.get());
}

OccurrenceReporting::~OccurrenceReporting()
{
    m_run.scanner().setOccurrenceSink(nullptr);
}

QString OccurrenceReporting::takeClipboardText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static_cast<OccurrenceTracker&>(*m_tracker).setClipboardText(text);
    return text;
}
