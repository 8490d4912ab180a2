#pragma once

#include "engine/word_count.h"
#include "memory_host.h"
#include "results/listing.h"
#include "scripted_prompter.h"
#include "settings/settings.h"

#include <QString>
#include <QStringList>
#include <vector>

// A word of a hand-made table: the word, its count, and whether the ignore rules keep it.
struct HandWord {
    QString word;
    qint32 freq = 1;
    bool include = true;
};

// A closed word table made by hand, as a counting run leaves it: entries in alphabetical order
// (the sort key is the word), listed entries ranked and chained most frequent first with equal
// counts alphabetically, and the counters of the listed words set.
WordTable HandTable(std::vector<HandWord> words);

// n words prefix000.., digits wide after the prefix; word i occurs 1 + i % freqCycle times.
std::vector<HandWord> NumberedWords(int n, const QString& prefix, int digits, int freqCycle = 1);

// A memory host that also records what the listing asks of the window.
class RecordingHost : public MemoryHost {
public:
    void appendOutput(const QString& text) override
    {
        ++appendCalls;
        MemoryHost::appendOutput(text);
    }
    void settingChanged(const char* field) override
    {
        changedSettings << QString::fromLatin1(field);
    }

    int appendCalls = 0;
    QStringList changedSettings;
};

// Everything a listing works on, with a scripted prompter and a recording host.
struct ListingFixture {
    Settings settings;
    WordCount count;
    RecordingHost host;
    ScriptedPrompter prompter;
    StopFlag stopRequested;
    ListingJob job{settings, count, host, prompter, stopRequested};

    explicit ListingFixture(std::vector<HandWord> words = {})
    {
        count.table = HandTable(std::move(words));
        settings.WordOrder = WordOrder::ByFrequency;
        settings.DisplayFormat = 0;
    }
};
