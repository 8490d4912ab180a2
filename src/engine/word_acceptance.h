#pragma once

#include <QString>
#include <QStringView>
#include <string_view>
#include <unordered_set>

struct Context;
struct CountingState;
struct Settings;

// The last gate before the word table: 7-bit, words-to-ignore and common-words rules.
void GetWords2(const Context& ctx, const QString& strWord);
// The same for a word that is part of a longer text (the extractor's hot path); the table copies
// it only when it is new.
void GetWords2(const Context& ctx, QStringView strWord);
bool IsAll7bitAscii(QStringView s);
// Whether GetWords2 passes every non-empty word straight to AddWordToList (no 7-bit rule, no
// word lists), as it usually does.
bool PassesEveryWord(const Settings& settings, const CountingState& state);

// Answers "does strWordsToIgnore contain ' ' + lw + ' '" for every occurrence without scanning
// the whole list: the words between spaces are kept in a set, rebuilt when the list changes.
class WordsToIgnoreLookup {
public:
    bool contains(const QString& strWordsToIgnore, QStringView lw);

private:
    void rebuild(const QString& strWordsToIgnore);

    // A shared copy of the list the set was built from: while it is held, the list's text
    // cannot change without getting a new buffer, so the same buffer means the same text.
    QString m_source;
    bool m_built = false;
    std::unordered_set<std::u16string_view> m_words; // views into m_source
};
