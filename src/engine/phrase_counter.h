#pragma once

#include "engine/word_occurrences.h"
#include "engine/word_table.h"

#include <QString>
#include <QStringView>
#include <array>

class CountingFeedback;

// Counts the phrases of a text: every sequence of a few words in a row within one sentence, as
// a scan of the text hands its words on in order. The phrases go into a word table of their own,
// each as its words joined by single spaces, so that the closing passes and every listing take
// them as they take words.
//
// A phrase is made of words that stand side by side in the text: a sentence end (punctuation, a
// paragraph break, a markup boundary) ends the words in hand, and so does a word the rules or
// the lists leave out, so that no phrase joins words that a left-out word stood between.
//
// As an occurrence listener it takes the words of a second reading of the input: a sentence start
// breaks the phrase, and so does anything of letters or digits between two words (a word left
// out by a list or dropped by the rules); a new input starts a new sentence and counts the
// phrases of the last among the files that hold them.
//
// Memory stays bounded: once the table holds maxPhrases distinct phrases, the phrases it holds
// go on being counted but a new one is not taken; its occurrences are counted as dropped, for
// the user to be told.
class PhraseCounter final : public OccurrenceListener {
public:
    static constexpr int kMinLength = 2;
    static constexpr int kMaxLength = 5;
    static constexpr qint32 kDefaultMaxPhrases = 1'000'000;

    // length: the words of a phrase (kMinLength..kMaxLength). maxWordLength: the longest word
    // the scan hands on; the table takes phrases of length such words.
    PhraseCounter(int length, qint32 maxWordLength, CountingFeedback& feedback,
                  qint32 maxPhrases = kDefaultMaxPhrases);
    PhraseCounter(const PhraseCounter&) = delete;
    PhraseCounter& operator=(const PhraseCounter&) = delete;

    // Words of fewer characters than this are left out of the list of words, and so end a
    // phrase (0: none is).
    void setShortWordSize(int size) { m_shortWordSize = size; }

    // The next word of the text, as the table of words keeps it.
    void addWord(QStringView word);
    // A sentence ends here, or a word was left out: no phrase runs across this point.
    void breakPhrase() { m_inHand = 0; }

    void occurrence(const WordOccurrence& occurrence) override;
    // The reading has ended: the last input counts among the files that hold its phrases.
    void endReading();

    int length() const { return m_length; }
    WordTable& table() { return m_table; }
    const WordTable& table() const { return m_table; }
    // Occurrences of phrases counted in the table.
    qint32 phrasesCounted() const { return m_counted; }
    // Occurrences of phrases not counted because the table was full, and whether there were any.
    qint32 phrasesDropped() const { return m_dropped; }
    bool capReached() const { return m_dropped > 0; }
    qint32 maxPhrases() const { return m_maxPhrases; }

private:
    int m_length;
    qint32 m_maxPhrases;
    int m_shortWordSize = 0;
    CountingFeedback& m_feedback;
    WordTable m_table;
    // The last words of the current sentence, oldest first: a ring of m_length words.
    std::array<QString, kMaxLength> m_words;
    int m_next = 0;   // where the next word goes in the ring
    int m_inHand = 0; // words of the current sentence in the ring (at most m_length)
    QString m_phrase; // kept for its storage
    // Where the last occurrence stood: its input, line, the end of its word, and the last letter
    // or digit of its line.
    QString m_input;
    qint64 m_line = 0;
    qsizetype m_wordEnd = 0;
    qsizetype m_lastWordChar = -1;
    bool m_inputOpen = false;
    qint32 m_counted = 0;
    qint32 m_dropped = 0;
    bool m_tableFull = false; // holds maxPhrases phrases: new ones are dropped
};
