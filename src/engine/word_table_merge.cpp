#include "engine/word_table.h"

#include "engine/counting_feedback.h"

// Tables counted apart (the chunks of a text, or inputs counted side by side) are added up in
// the order of their text, so that the merged table holds its words in the order a single count
// would have met them. Several inputs counted one after another into one table are merged input
// by input, each input's new entries at its turn, so that what is reported between two inputs
// comes between their words as it does when one thread counts them.
void WordTable::merge(const WordTable& other, CountingFeedback& feedback)
{
    mergeEntries(other, 1, other.m_count, feedback);
}

void WordTable::mergeEntries(const WordTable& other, qint32 first, qint32 last,
                             CountingFeedback& feedback)
{
    // Every word of other passed the length rule it was counted under.
    m_maxWordLength = qMax(m_maxWordLength, other.m_maxWordLength);
    const bool otherEndedInputs = !other.m_files.empty();
    if (otherEndedInputs)
        makeInputArrays();
    for (qint32 i = first; i <= last; ++i) {
        const QStringView w = other.word(i);
        add(w, feedback, other.frequency(i));
        if (!otherEndedInputs)
            continue;
        const qint32 entry = m_index.find(m_arena, w, WordIndex::keyOf(w));
        m_files[size_t(entry)] = checkedAdd(m_files[size_t(entry)], other.m_files[size_t(i)]);
        m_frequencyAtInputEnd[size_t(entry)] = checkedAdd(m_frequencyAtInputEnd[size_t(entry)],
                                                          other.m_frequencyAtInputEnd[size_t(i)]);
    }
}
