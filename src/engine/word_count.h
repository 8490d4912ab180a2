#pragma once

#include "engine/word_table.h"
#include "settings/settings.h"

// What a count found: its table of distinct words, and what the listing needs to know of how
// they were counted.
struct WordCount {
    WordTable table;
    // Words that passed the word rules (before the word lists), in the text read so far.
    qint32 totalOccurrences = 0;
    // The frequency below which words are left out, as it was when the count started.
    int thresholdFrequency = 2;
    // The inputs (files, standard input) the words were read from: above one, a listing may
    // show for each word the number of them that hold it (WordEntry::files). 0 for the clipboard.
    qint32 inputCount = 0;
    // The count was stopped and the user chose to list what it had found.
    bool incomplete = false;
};

// Which words of the table are listed under settings, with the threshold the count started with.
inline InclusionRules InclusionRulesOf(const Settings& settings, int thresholdFrequency)
{
    InclusionRules rules;
    rules.ignoreInfrequent = settings.IgnoreInfrequentWords != 0;
    rules.threshold = thresholdFrequency;
    rules.ignoreShort = settings.IgnoreShortWords != 0;
    rules.shortWordSize = settings.ShortWordSize;
    return rules;
}
