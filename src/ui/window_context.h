#pragma once

#include "engine/word_count.h"
#include "engine/word_lists.h"
#include "run/counting_run.h"
#include "settings/settings.h"
#include "support/prompter.h"
#include "support/run_host.h"

// What the windows keep while the program runs, besides the settings.
struct WindowSession {
    // The word lists as the user chose them; each count takes a copy.
    WordLists lists;
    // What counts read and update: the current folder, the advice given once.
    CountingSession counting;
    // The words of the last count, kept to list them again in another order or format.
    WordCount counted;
    // The start-up sequence is over: the checks of files report what they refuse.
    bool startUpCompleted = false;
    // counted holds every word of the current input, closed: a change of order or format
    // lists it again; a change of a word rule drops it.
    bool wordsCounted = false;
    // counted holds phrases of several words rather than words (the count listed phrases).
    bool countedPhrases = false;
    // The output box shows a listing.
    bool resultsShown = false;
    // A common-words file is being read: no other reading starts meanwhile.
    bool readingCommonWords = false;
    // The clipboard's text the last count read, read again by a concordance.
    QString clipboardText;
};

// What the windows' code works on: the settings, the session, the host that shows them and the
// prompter that asks through dialogs. The main window owns all four.
struct WindowContext {
    Settings& settings;
    WindowSession& session;
    RunHost& host;
    Prompter& prompter;
};
