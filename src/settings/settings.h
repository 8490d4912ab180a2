#pragma once

#include <QString>

// Every user choice about a counting run and its listing. The fields are described once, in the
// table of settings/settings_fields.h: its defaults are what a new Settings holds, and the
// settings file, the command line and the settings window read and write them through it. The
// windows show these values and write changes straight back.
enum class Source { File, Clipboard };
enum class WordOrder { ByFrequency, Alphabetical };

struct Settings {
    // Every field at its default.
    Settings();

    // settings window
    bool CaseSignificant;
    bool AllowWordsWithHyphens;
    bool AllowWordsWithApostrophes;
    bool AllowWordsWithNumerals;
    bool DropFinalS;
    bool Only7bitASCII;
    bool IgnoreNoVowel;
    bool IgnoreShortWords;
    int ShortWordSize; // 2..9
    bool IgnoreInfrequentWords;
    int ThresholdFrequency; // 2..9
    bool IgnoreCommonWords;
    QString CommonWordsFile; // set at start-up to the data folder's cwds_en.txt
    QString WordsToIgnore;
    bool AllowCommentMarkers;
    QString StartComment[2];
    QString EndComment[2];
    bool OutputWithCommas;
    bool WarnOnOverwrite;
    bool SaveStateOnQuit;
    // The run lists phrases of PhraseLength words (2..5) in place of words. Kept for the session
    // only: the settings file has no line for them.
    bool CountPhrases;
    int PhraseLength;

    // main window
    bool ShowPerCent;
    bool SuppressWords;
    ::WordOrder WordOrder;
    // One of ten column layouts, known by number in the window's list and on the command line;
    // a name for each would add nothing.
    int DisplayFormat; // 0..9
    bool DisableOutputToFile;
    bool UTF8;
    Source source;
    QString InputFile;
    QString OutputFile;
};
