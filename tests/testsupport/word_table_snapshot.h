/*
 * Copies a word table out in index order, from 1 to wordCount, into parallel lists that compare
 * with the defaulted ==. PrintTo lets gtest show a failing snapshot as word:frequency/files
 * entries.
 */
#pragma once

#include "engine/word_table.h"

#include <QStringList>
#include <ostream>
#include <vector>

// A table's words in its order with their frequencies and files, copied out to compare tables.
struct WordTableSnapshot {
    QStringList words;
    std::vector<qint32> frequencies;
    std::vector<qint32> files;
    bool operator==(const WordTableSnapshot&) const = default;
};

inline void PrintTo(const WordTableSnapshot& s, std::ostream* os)
{
    // Indexes all three lists by the count of words, so they must be equally long, as snapshotOf
    // makes them.
    for (qsizetype i = 0; i < s.words.size(); ++i)
        *os << s.words[i].toStdString() << ":" << s.frequencies[size_t(i)] << "/"
            << s.files[size_t(i)] << " ";
}

inline WordTableSnapshot snapshotOf(const WordTable& table)
{
    WordTableSnapshot s;
    for (qint32 i = 1; i <= table.wordCount(); ++i) {
        s.words << table.word(i).toString();
        s.frequencies.push_back(table.frequency(i));
        s.files.push_back(table.files(i));
    }
    return s;
}
