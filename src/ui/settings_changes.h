#pragma once

#include <QString>

struct WindowContext;

// What the windows do when settings change: the question before a word rule changes while
// counted words are held, the defaults, "Clear checkboxes" and "Reinitialize", the words-to-
// ignore box, and saving and loading settings files. The window (or a test) calls these after
// it has stored a user's change in ctx.settings; the changes they make themselves are shown
// through ctx.host.settingChanged.

// Sets a check or number field of ctx.settings by program ("CaseSignificant", "ShortWordSize",
// ...), as a user's change of its control would: the window is told, and when the value changed
// the control's change handling runs.
void SetSettingsField(const WindowContext& ctx, const char* field, int value);

// The change handling of a control after its field changed (by the user or by program):
// the word-character rules ask ConfirmReread while counted words are held (and put the box back
// on No) and check the words to ignore; the exclusion rules move the focus; "IgnoreCommonWords"
// runs the common-words box's handling; "SuppressWords" is handed to the host's box.
void SettingsFieldChanged(const WindowContext& ctx, const char* field);

// "Changing this entails reading the file anew.  Is this OK?" On Yes the counted words are
// dropped (wordsCounted false) and the result is true.
bool ConfirmReread(const WindowContext& ctx);

// The settings window's defaults (settings/settings_fields.h) for its tick boxes and lists,
// except IgnoreCommonWords. Leaves the common-words fields, the words to ignore, the comment-
// marker texts and the main window's fields alone.
void SetDefaultValues(const WindowContext& ctx);

// "Clear checkboxes": unticks the settings window's boxes without any words-to-ignore report;
// IgnoreCommonWords and AllowCommentMarkers stay.
void ClearCheckboxes(const WindowContext& ctx);

// "Reinitialize": the main window's Initialize, then the main-window values of a fresh start.
void resetSettings(const WindowContext& ctx);

// Leaving a comment-marker box: trims its spaces; the counted words are stale.
void applyCommentMarker(const WindowContext& ctx, bool startMarker, int index);

// --- the words to ignore ---

// Leaving the box: normalises settings.WordsToIgnore, stores it in session.lists.wordsToIgnore and
// checks its characters. A blank text empties the list but stays in the box as typed.
void applyWordsToIgnore(const WindowContext& ctx);

// Whether every character of the words to ignore can occur in a word under the current word
// rules; the first that cannot is reported to the user and the result is false. Quiet (true)
// during start-up, while the settings window sets its boxes itself or clears them.
bool CheckAllowedExtraChars(const WindowContext& ctx);

// The words-to-ignore box's "Clear" button.
void clearWordsToIgnore(const WindowContext& ctx);

// --- settings files ---

// Writes the settings to settingsFile, or to the windows' user settings file when it is empty;
// the common-words file stored is the one in use (session.lists.commonWordsFile). "" on success,
// else the error to show.
QString SaveState(const WindowContext& ctx, const QString& settingsFile);

// Reads the settings from settingsFile, or from the windows' user settings file when it is empty,
// and shows them: the words to ignore normalised, the common-words file in use, the display
// box set, output to a file enabled only with an output file. Shows nothing else. "" on
// success, else the error (settings/settings_file.h); the callers then reset the program.
QString RestoreSavedState(const WindowContext& ctx, const QString& settingsFile);

// Loads a settings file as "Load settings from file" does, without dialogs: the settings
// window's boxes take the values without questions or checks. Result as RestoreSavedState's.
QString LoadSettingsFile(const WindowContext& ctx, const QString& path);

// The main window's "Save settings": saves to the user settings file and confirms it with a
// short pop-up, or reports the error.
void saveState(const WindowContext& ctx);
// The settings window's "Save settings to file" (index 0) and "Load settings from file" (1).
void saveOrLoadSettings(const WindowContext& ctx, int index);
