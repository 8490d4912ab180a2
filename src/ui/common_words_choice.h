#pragma once

#include <QString>

struct WindowContext;

// The windows' handling of the common words (engine/word_lists.h reads them): the settings
// window's common-words controls, the reading with its report, and the offer of a language's
// words when an input file is chosen. The words go to session.lists.commonWords.

// Reads session.lists.commonWordsFile (trimmed of spaces first) into session.lists.commonWords.
// True when the file was read. A missing file is reported once start-up is over; before, the
// default file comes back and IgnoreCommonWords is unticked.
bool ReadCommonWords(const WindowContext& ctx);

// Reads session.lists.commonWordsFile and tells the user how many words were loaded; ticks or
// unticks IgnoreCommonWords accordingly. The counted words must be read anew.
void AttemptToReadCommonWords(const WindowContext& ctx);

// Reads a common-words file as if it had been chosen in the settings window. True when the
// words were loaded.
bool LoadCommonWordsFile(const WindowContext& ctx, const QString& path);

// The program folder's cwds_en.txt becomes the common-words file.
void SetDefaultCommonWordsFile(const WindowContext& ctx);

// After an input file has been accepted: guesses its language, picks that language's
// common-words file and loads it (at once when IgnoreCommonWords is ticked, else on the user's
// Yes), unless a list covering it is loaded already.
void OfferCommonWordsForInputFile(const WindowContext& ctx);

// The settings window's common-words controls.
// "Ignore common words in file:" after its value changed.
void toggleIgnoreCommonWords(const WindowContext& ctx);
// "Clear".
void clearCommonWordsFile(const WindowContext& ctx);
// Leaving the file box (or Enter in it).
void applyCommonWordsFile(const WindowContext& ctx);
// "Select common words in some language", after the language chooser has set
// session.lists.languageIndex (-1 when cancelled).
void CommonWordsLanguageSelected(const WindowContext& ctx);
// "Select some other common words file": the file dialog, then the reading.
void SelectOtherCommonWordsFile(const WindowContext& ctx);
