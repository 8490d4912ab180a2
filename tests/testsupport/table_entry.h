#pragma once

#include "engine/word_table.h"

#include <QString>

// What a table holds of one entry, copied out, for tests that look at several fields at once.
struct TableEntry {
    QString word;
    QString sortKey;
    qint32 frequency = 0;
    qint32 frequencyRank = 0;
    qint32 nextByFrequency = 0;
    qint32 files = 0;
    bool included = false;
};

inline TableEntry entryOf(const WordTable& table, qint32 i)
{
    return TableEntry{table.word(i).toString(), table.sortKey(i),         table.frequency(i),
                      table.frequencyRank(i),   table.nextByFrequency(i), table.files(i),
                      table.included(i)};
}
