#pragma once

#include <QString>

// Every user choice about a counting run and its listing. Check fields hold 0 or 1; the two
// number fields hold the number shown (2..9), not the list position; WordOrder and DisplayFormat
// hold the list position. The windows show these values and write changes straight back.
enum class Source { File, Clipboard };

struct Settings {
    // settings window
    int CaseSignificant = 0;
    int AllowWordsWithHyphens = 1;
    int AllowWordsWithApostrophes = 0;
    int AllowWordsWithNumerals = 0;
    int DropFinalS = 0;
    int Only7bitASCII = 0;
    int IgnoreNoVowel = 1;
    int IgnoreShortWords = 0;
    int ShortWordSize = 3; // 2..9, list position = ShortWordSize - 2
    int IgnoreInfrequentWords = 0;
    int ThresholdFrequency = 2; // 2..9, list position = ThresholdFrequency - 2
    int IgnoreCommonWords = 0;
    QString CommonWordsFile; // set at start-up to the data folder's cwds_en.txt
    QString WordsToIgnore;
    int AllowCommentMarkers = 1;
    QString StartComment[2] = {QStringLiteral("/*"), QStringLiteral("//")};
    QString EndComment[2] = {QStringLiteral("*/"), QString()};
    int OutputWithCommas = 0;
    int WarnOnOverwrite = 0;
    int SaveStateOnQuit = 0;

    // main window
    int ShowPerCent = 0;
    int SuppressWords = 0;
    int WordOrder = 1;     // 0 by frequency, 1 alphabetical
    int DisplayFormat = 0; // 0..9
    int DisableOutputToFile = 0;
    int UTF8 = 0;
    Source source = Source::File;
    QString InputFile;
    QString OutputFile;
};
