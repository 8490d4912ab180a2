#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

struct Context;

// One distinct word of a run and how often it occurred.
struct WordEntry {
    QString strWord;
    QString strSortKey;
    qint32 lngFreq = 0;
    qint32 lngFreqRank = 0;
    qint32 lngNextByFreq = 0;
    bool blnInclude = false;
};

// The table of distinct words. Entries 1..lngNumWords are in use; entry 0 is never used.
// While reading, the table is ordered by strWord; after the closing sort, by strSortKey.
struct WordTable {
    std::vector<WordEntry> entries = std::vector<WordEntry>(1);
    qint32 capacity = 500;  // usable entries; grows in steps of 500

    qint32 lngNumWords = 0;
    qint32 lngNumWordsIncluded = 0;
    qint32 lngNumWordsExcluded = 0;
    qint32 lngNumOccurrences = 0;
    qint32 lngMaxFrequency = 0;
    int intMaxWordLengthFound = 0;
    qint32 lngFirstFreq = 0;
};

// Recreates the table empty with capacity 500.
void RecreateWordTable(WordTable& table);
// Counts one accepted occurrence of a word (live display, counters, growth).
void AddWordToList(const Context& ctx, const QString& strWord);
bool FindWord(const WordTable& table, QStringView w, qint32 n, qint32& pos);
void QuickSortWordTable(WordTable& table, qint32 lo, qint32 hi, qint32 start);
void MarkIncludedWords(const Context& ctx);
void TallyIncludedWords(const Context& ctx);
void LinkByFrequency(const Context& ctx);
// The closing sort and the three passes, as a run ends.
void CloseWordTable(const Context& ctx);
// Binary search over a sorted list (index 0 is the first item); pos is 1-based like FindWord's.
bool BinarySearch(QStringView value, const QStringList& list, qint32 n, qint32& pos,
                  qint32 start);
