#pragma once

#include <QString>
#include <QStringList>

struct Settings;

// What makes a run of characters a word, and which words go to the table: a value taken once
// when a text starts to be read, so that nothing the scan depends on changes while it runs.
struct WordRules {
    bool caseSignificant = false;
    // A contraction stem ("didn", "isn") is dropped unless apostrophes may be part of words.
    bool dropContractionStems = true;
    bool ignoreNoVowel = false;
    // English plurals are counted as their singulars.
    bool dropFinalS = false;
    bool only7bitAscii = false;
    bool ignoreCommonWords = false;
    qint32 maxWordLength = 30;
    // The non-letters that may occur in words, and those of them that may not begin one.
    QString extraChars;
    QString prohibitedInitialChars = QStringLiteral("-'.:,()+");
    // " a b c " form, lower case, sorted; empty when none.
    QString wordsToIgnore;
    // Ascending, lower case.
    QStringList commonWords;
    // The text is a list of words (a common-words file): every word the scan finds goes to the
    // table as it is, without the contraction, plural and list rules, and is not counted as an
    // occurrence.
    bool readingWordList = false;

    // The rules of a counting run. languageIsEnglish: the plural rule applies only to English.
    static WordRules forCounting(const Settings& settings, const QString& wordsToIgnore,
                                 const QStringList& commonWords, bool languageIsEnglish);
    // The rules for reading a list of words, with extraChars as the word characters besides
    // the letters (the vowel rule of the settings applies to the list too).
    static WordRules forWordList(const Settings& settings, const QString& extraChars);

    // No 7-bit rule and no list to look in: every word the scan keeps goes to the table.
    bool passesEveryWord() const
    {
        return !only7bitAscii && wordsToIgnore.isEmpty() && !ignoreCommonWords;
    }
    // The contraction and plural rules in force.
    bool checksContractions() const { return dropContractionStems && !readingWordList; }
    bool appliesPluralRule() const { return dropFinalS && !readingWordList; }

    bool operator==(const WordRules& other) const;
};

// Every non-letter that some setting lets words hold: a list of words is read with all of them.
inline const QString kPossibleExtraChars = QStringLiteral("'0123456789-_@:/.\\");

// The non-letters that may occur in words under these settings: "-", "'" and U+2018, the
// digits, as the settings allow.
QString AllowedExtraChars(const Settings& settings);
