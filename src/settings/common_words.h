#pragma once

#include <QString>

struct Context;

// Common words: a file of words (cwds_en.txt and the like in the program's folder, or any text
// file of the user's) that the count leaves out while settings.IgnoreCommonWords is ticked.
// Reading it fills state.strCommonWords (lower case, ascending by character code) through the
// word extraction's reading mode, so its words follow the same rules as counted words.

// Reads state.strCommonWordsFile into the word table and, unless stopped, into
// state.strCommonWords. True when the file was read to its end. Leaves blnReadingWords set.
bool ReadCommonWords(const Context& ctx);

// Reads state.strCommonWordsFile and tells the user how many words were loaded; ticks or
// unticks IgnoreCommonWords accordingly. The word table no longer holds counted words.
void AttemptToReadCommonWords(const Context& ctx);

// Reads a common-words file as if it had been chosen in the settings window: the command
// line's entry point. True when the words were loaded.
bool LoadCommonWordsFile(const Context& ctx, const QString& path);

// The program folder's cwds_en.txt becomes the common-words file.
void SetDefaultCommonWordsFile(const Context& ctx);

// After an input file has been accepted: guesses its language, picks that language's
// common-words file and loads it (at once when IgnoreCommonWords is ticked, else on the user's
// Yes), unless a list covering it is loaded already.
void OfferCommonWordsForInputFile(const Context& ctx);

// A two-letter language code for the file at path: from a lang="xx" or content="xx" attribute
// of its first ten lines, else from the accented letters of its first forty lines, else
// defaultCode. A code found in an attribute but missing from codes is kept unless the letters
// point to German.
QString GuessLanguage(const QString& path, const QString& codes, const QString& defaultCode);

// On a file system that ignores letter case: the path with an upper-case drive letter and the
// rest in lower case. Elsewhere the path itself, since its letter case names the file.
QString NormalizePathCase(const QString& path);

// The settings window's common-words controls.
// "Ignore common words in file:" after its value changed.
void chkIgnoreCommonWords_Click(const Context& ctx);
// "Clear".
void cmdClearCommonWordsFile_Click(const Context& ctx);
// Leaving the file box (or Enter in it).
void txbCommonWordsFile_LostFocus(const Context& ctx);
// "Select common words in some language", after the language chooser has set
// state.intLanguageSelected (-1 when cancelled).
void CommonWordsLanguageSelected(const Context& ctx);
// "Select some other common words file": the file dialog, then the reading.
void SelectOtherCommonWordsFile(const Context& ctx);
