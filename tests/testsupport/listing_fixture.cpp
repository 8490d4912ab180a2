/*
 * Builds hand-made word tables for listing tests. HandTable sorts the words alphabetically, fills
 * entries from index 1, then ranks and chains the included ones most frequent first. It hands the
 * entries and their totals to WordTable::fromEntries. NumberedWords makes numbered words with
 * cycling counts to feed it.
 */
#include "listing_fixture.h"

#include <algorithm>

WordTable HandTable(std::vector<HandWord> words)
{
    std::sort(words.begin(), words.end(),
              [](const HandWord& a, const HandWord& b) { return a.word < b.word; });
    // Index 0 stays unused, so the k-th word sits at k + 1 and 0 can end the frequency chain.
    std::vector<WordEntry> entries(words.size() + 1);
    WordTable::Totals totals;
    std::vector<qint32> listed;
    for (std::size_t k = 0; k < words.size(); ++k) {
        WordEntry& e = entries[k + 1];
        e.word = words[k].word;
        e.frequency = words[k].freq;
        e.included = words[k].include;
        if (e.included) {
            listed.push_back(qint32(k + 1));
            totals.occurrences += e.frequency;
            totals.maxFrequency = std::max(totals.maxFrequency, e.frequency);
            totals.longestWord = std::max(totals.longestWord, int(e.word.size()));
        } else {
            // Excluded words are only counted here; they get no rank, no chain link and no part in
            // the other totals.
            ++totals.excluded;
        }
    }
    // The stable sort keeps equal counts in alphabetical order: a:1, b:2, c:2 at indexes 1, 2, 3
    // rank b, c, a.
    std::stable_sort(listed.begin(), listed.end(), [&entries](qint32 a, qint32 b) {
        return entries[a].frequency > entries[b].frequency;
    });
    for (std::size_t r = 0; r < listed.size(); ++r) {
        entries[listed[r]].frequencyRank = qint32(r + 1);
        entries[listed[r]].nextByFrequency = r + 1 < listed.size() ? listed[r + 1] : 0;
    }
    totals.included = qint32(listed.size());
    totals.firstByFrequency = listed.empty() ? 0 : listed.front();
    return WordTable::fromEntries(std::move(entries), totals);
}

std::vector<HandWord> NumberedWords(int n, const QString& prefix, int digits, int freqCycle)
{
    std::vector<HandWord> words;
    words.reserve(std::size_t(n));
    // For example, prefix "w", digits 3 and freqCycle 2 make i = 5 into "w005" with count 1 + 5 %
    // 2 = 2.
    for (int i = 0; i < n; ++i)
        words.push_back(
            {prefix + QStringLiteral("%1").arg(i, digits, 10, QChar(u'0')), 1 + i % freqCycle});
    return words;
}
