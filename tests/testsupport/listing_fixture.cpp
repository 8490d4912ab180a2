#include "listing_fixture.h"

#include <algorithm>

WordTable HandTable(std::vector<HandWord> words)
{
    std::sort(words.begin(), words.end(),
              [](const HandWord& a, const HandWord& b) { return a.word < b.word; });
    WordTable t;
    t.entries.assign(words.size() + 1, WordEntry{});
    std::vector<qint32> listed;
    for (std::size_t k = 0; k < words.size(); ++k) {
        WordEntry& e = t.entries[k + 1];
        e.strWord = words[k].word;
        e.strSortKey = words[k].word;
        e.lngFreq = words[k].freq;
        e.blnInclude = words[k].include;
        if (e.blnInclude) {
            listed.push_back(qint32(k + 1));
            t.lngNumOccurrences += e.lngFreq;
            t.lngMaxFrequency = std::max(t.lngMaxFrequency, e.lngFreq);
            t.intMaxWordLengthFound = std::max(t.intMaxWordLengthFound, int(e.strWord.size()));
        } else {
            ++t.lngNumWordsExcluded;
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [&t](qint32 a, qint32 b) {
        return t.entries[a].lngFreq > t.entries[b].lngFreq;
    });
    for (std::size_t r = 0; r < listed.size(); ++r) {
        t.entries[listed[r]].lngFreqRank = qint32(r + 1);
        t.entries[listed[r]].lngNextByFreq = r + 1 < listed.size() ? listed[r + 1] : 0;
    }
    t.lngNumWords = qint32(words.size());
    t.capacity = std::max<qint32>(500, t.lngNumWords);
    t.lngNumWordsIncluded = qint32(listed.size());
    t.lngFirstFreq = listed.empty() ? 0 : listed.front();
    return t;
}

std::vector<HandWord> NumberedWords(int n, const QString& prefix, int digits, int freqCycle)
{
    std::vector<HandWord> words;
    words.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        words.push_back(
            {prefix + QStringLiteral("%1").arg(i, digits, 10, QChar(u'0')), 1 + i % freqCycle});
    return words;
}
