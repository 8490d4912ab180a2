#pragma once

#include "engine/counting_feedback.h"
#include "memory_host.h"
#include "run/counting_run.h"
#include "scripted_prompter.h"

// A count in memory: default settings and word lists, a window-less host and a scripted
// prompter. Every word is a stop point, so that a test can stop the count at an exact word.
struct TestRun {
    Settings settings;
    WordLists lists;
    CountingSession session;
    MemoryHost host;
    ScriptedPrompter prompter;
    CountingRun run{settings, lists, session, host, prompter};

    TestRun() { run.stopPointsWhileScanning = true; }

    // A word counted once, as if it had been read.
    void addWord(const QString& word)
    {
        CountingFeedback quiet;
        run.count.table.add(word, quiet);
    }
    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;
};
