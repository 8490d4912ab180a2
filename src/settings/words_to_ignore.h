#pragma once

#include <QString>
#include <QStringList>

struct Context;

// The user's own words to leave out of a count, typed into the settings window's box
// (settings.WordsToIgnore) and kept for the acceptance step as state.strWordsToIgnore:
// " word word word " (lower case, sorted by character code, one space between and around),
// or "" when there are none.

// The text the box shows after it has been left: lower case, commas and runs of spaces turned
// into single spaces, repeated words dropped, sorted by character code. "" for a blank text.
QString NormalizeWordsToIgnore(const QString& text);

// Leaving the box: normalises settings.WordsToIgnore, stores it in state.strWordsToIgnore and
// checks its characters. A blank text empties the list but stays in the box as typed.
void txbWordsToIgnore_LostFocus(const Context& ctx);

// Sorts a[lo..hi] (0-based indexes) in ascending order of the parts of the items that begin at
// the 1-based position p, comparing by character code.
void QuickSort(QStringList& a, qint32 lo, qint32 hi, qint32 p);

// Whether every character of the words to ignore can occur in a word under the current word
// rules; the first that cannot is reported to the user and the result is false. Does nothing
// (true) during start-up, while the settings window sets its boxes itself or clears them, and
// for an empty box. Rebuilds state.strAllowedExtraChars from the settings.
bool CheckAllowedExtraChars(const Context& ctx);

// The words-to-ignore box's "Clear" button.
void cmdClearWordsToIgnore_Click(const Context& ctx);
