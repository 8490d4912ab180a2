#pragma once

#include "engine/word_rules.h"
#include "settings/settings.h"
#include "support/prompter.h"

#include <QString>
#include <QStringList>
#include <optional>

// The lists of words a count leaves out: the common words of a language, read from a file
// (cwds_en.txt and the like in the program's folder, or any text file of the user's), and the
// user's own words to ignore, typed into the settings window.

// The lists as the user chose them; a count takes a copy when it starts.
struct WordLists {
    // " a b c " form, lower case, sorted; "" when none.
    QString wordsToIgnore;
    // Ascending, lower case.
    QStringList commonWords;
    // The language of the common words chosen last (0 English): plurals are English only.
    int languageIndex = 0;
    // The common-words file chosen or loaded last, and whether commonWords was read from it.
    QString commonWordsFile;
    bool commonWordsLoaded = false;
};

// The word rules of a count under settings with these lists.
WordRules countingRules(const Settings& settings, const WordLists& lists);

// --- common words ---

struct CommonWordsReading {
    enum Outcome {
        Read,     // words holds the file's words
        NoFile,   // the path is empty
        NotFound, // no file at the path
        Refused,  // not a text file, or it could not be read; the user has been told
    };
    Outcome outcome = NoFile;
    QStringList words; // lower case, ascending by character code
};

// Reads a common-words file by the word rules of settings, as the count would read its words
// (comment markers as in C, every possible extra character allowed). path is used as given.
CommonWordsReading readCommonWordsFile(const QString& path, const Settings& settings,
                                       Prompter& prompter);

// What the user is told when common words are to be left out but no file of them is named.
Message NoCommonWordsFileMessage();
// ... and when the file named is missing (or is a folder).
Message CommonWordsFileNotFoundMessage();

// "One common word loaded from PATH" or "Forty-two common words loaded from PATH".
QString commonWordsLoadedText(qsizetype count, const QString& path);

// A two-letter language code for the file at path: from a lang="xx" or content="xx" attribute
// of its first ten lines, else from the commonest words of its first lines when one language
// clearly leads, else from the accented letters of its first forty lines, else defaultCode. A code
// found in an attribute but missing from codes is kept unless the letters point to German.
QString guessLanguage(const QString& path, const QString& codes, const QString& defaultCode);

// On a file system that ignores letter case: the path with an upper-case drive letter and the
// rest in lower case. Elsewhere the path itself, since its letter case names the file.
QString normalizePathCase(const QString& path);

// --- words to ignore ---

// The text the box shows after it has been left: lower case, commas and runs of spaces turned
// into single spaces, repeated words dropped, sorted by character code. "" for a blank text.
QString normalizeWordsToIgnore(const QString& text);

// The list the count looks words up in, from a normalised text: " word word word ", or "" when
// there is no word.
QString wordsToIgnoreList(const QString& normalized);

// Sorts a[lo..hi] (0-based indexes) in ascending order of the parts of the items that begin at
// the 1-based position p, comparing by character code.
void sortByCharacterCode(QStringList& a, qint32 lo, qint32 hi, qint32 p);

// The message that refuses words to ignore holding a character no word can hold under the word
// rules of settings (the first such character), or nullopt when every character may occur in
// a word. The caller decides whether to show it.
std::optional<Message> wordsToIgnoreCharacterProblem(const QString& wordsToIgnore,
                                                     const Settings& settings);
