/*
 * Builds phrases from words kept in a ring of fixed size. Once the ring holds length words, they
 * are joined oldest first and counted in the phrase table. occurrence uses positions within the
 * line to tell whether letters or digits stood between the previous word and this one, and breaks
 * the phrase if so. endReading closes the last input.
 */
#include "engine/phrase_counter.h"

#include "engine/counting_feedback.h"
#include "support/run_error.h"

#include <algorithm>

namespace {

bool holdsWordChars(QStringView text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

qsizetype lastWordChar(QStringView text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i].isLetterOrNumber())
            return i;
    return -1;
}

} // namespace

PhraseCounter::PhraseCounter(int length, qint32 maxWordLength, CountingFeedback& feedback,
                             qint32 maxPhrases)
    : m_length(std::clamp(length, kMinLength, kMaxLength)),
      m_maxPhrases(std::max<qint32>(maxPhrases, 1)), m_feedback(feedback)
{
    // length words and the spaces between them.
    m_table.setMaxWordLength(m_length * maxWordLength + m_length - 1);
}

void PhraseCounter::addWord(QStringView word)
{
    if (word.size() < m_shortWordSize) {
        breakPhrase();
        return;
    }
    QString& slot = m_words[size_t(m_next)];
    slot.resize(0); // keeps its storage
    slot.append(word);
    m_next = (m_next + 1) % m_length;
    if (m_inHand < m_length)
        ++m_inHand;
    if (m_inHand < m_length)
        return;

    // The ring is full: m_next is now its oldest word.
    m_phrase.clear();
    for (int i = 0; i < m_length; ++i) {
        if (i > 0)
            m_phrase += u' ';
        m_phrase += m_words[size_t((m_next + i) % m_length)];
    }

    // The table is indexed once, when the first phrase arrives after the cap is reached. From then
    // on, only phrases already in the table are counted, and any other phrase adds to m_dropped.
    if (!m_tableFull && m_table.wordCount() >= m_maxPhrases) {
        m_tableFull = true;
        m_table.indexAll();
    }
    if (!m_tableFull) {
        m_table.add(m_phrase, m_feedback);
    } else if (!m_table.countIndexed(m_table.maxWordLength(), m_phrase)) {
        m_dropped = checkedAdd(m_dropped, 1);
        return;
    }
    m_counted = checkedAdd(m_counted, 1);
}

void PhraseCounter::occurrence(const WordOccurrence& o)
{
    if (!m_inputOpen || o.input != m_input) {
        if (m_inputOpen)
            m_table.endInput();
        m_input = o.input.toString();
        m_inputOpen = true;
        m_line = 0;
        breakPhrase();
    }
    // A piece of a long line starts again at 0 under the same line number.
    const bool sameLine = o.line == m_line && o.start >= m_wordEnd;
    if (o.sentenceStart)
        breakPhrase();
    else if (sameLine ? holdsWordChars(o.lineText.sliced(m_wordEnd, o.start - m_wordEnd))
                      : m_lastWordChar >= m_wordEnd || holdsWordChars(o.lineText.first(o.start)))
        breakPhrase();
    if (!sameLine) {
        m_line = o.line;
        m_lastWordChar = lastWordChar(o.lineText);
    }
    m_wordEnd = o.end;
    addWord(o.word);
}

void PhraseCounter::endReading()
{
    if (m_inputOpen)
        m_table.endInput();
    m_inputOpen = false;
    breakPhrase();
}
