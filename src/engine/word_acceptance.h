#pragma once

#include <QString>
#include <QStringView>
#include <string_view>
#include <vector>

struct WordRules;
class WordsToIgnoreLookup;

bool IsAll7bitAscii(QStringView s);
// The last gate before the word table: whether a word the scan kept passes the 7-bit rule and
// is on neither the words-to-ignore list nor (when they are ignored) the common words.
bool PassesWordLists(const WordRules& rules, WordsToIgnoreLookup& lookup, QStringView word);
// The same for a whole string, whose lower-case form shares its text when it already is.
bool PassesWordLists(const WordRules& rules, WordsToIgnoreLookup& lookup, const QString& word);

// Answers "does the list contain ' ' + lw + ' '" for every occurrence without scanning
// the whole list: the words between spaces are kept in a set, rebuilt when the list changes.
class WordsToIgnoreLookup {
public:
    bool contains(const QString& wordsToIgnore, QStringView lw);

private:
    void rebuild(const QString& wordsToIgnore);

    // A shared copy of the list the set was built from: while it is held, the list's text
    // cannot change without getting a new buffer, so the same buffer means the same text.
    QString m_source;
    bool m_built = false;
    // The words as views into m_source, in a table of open addressing (a power of two of slots,
    // at most half of them used; empty views are free slots): one array, so that building it
    // for a long list does not scatter a node per word over memory.
    std::vector<std::u16string_view> m_slots;
    // A word's home slot is its hash shifted right by this (the top bits).
    int m_shift = 64;
    bool has(std::u16string_view word) const;
};
