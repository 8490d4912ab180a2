#pragma once

struct Context;

// What the settings window does when its values change: the defaults, the question before a
// word rule changes while counted words are held, "Clear checkboxes" and "Reinitialize". The
// window (or the command line) calls these after it has stored a user's change in ctx.settings;
// the logic shows its own changes through ctx.host.settingChanged.

// Sets a check or number field of ctx.settings by program ("CaseSignificant", "ShortWordSize",
// ...), as a user's change of its control would: the window is told, and when the value changed
// the control's change handling runs.
void SetSettingsField(const Context& ctx, const char* field, int value);

// The change handling of a control after its field changed (by the user or by program):
// the word-character rules ask ConfirmReread while counted words are held (and put the box back
// on No) and check the words to ignore; the exclusion rules move the focus; "IgnoreCommonWords"
// runs the common-words box's handling; "SuppressWords" is handed to the host's box.
void SettingsFieldChanged(const Context& ctx, const char* field);

// "Changing this entails reading the file anew.  Is this OK?" On Yes the counted words are
// dropped (blnWordsGot false) and the result is true.
bool ConfirmReread(const Context& ctx);

// The settings window's defaults. Leaves the common-words fields, the words to ignore, the
// comment-marker texts and the main window's fields alone.
void SetDefaultValues(const Context& ctx);

// "Clear checkboxes": unticks the twelve rule and output boxes without any words-to-ignore
// report; IgnoreCommonWords and AllowCommentMarkers stay.
void ClearCheckboxes(const Context& ctx);

// "Reinitialize": the main window's Initialize, then the main-window defaults of a fresh start.
void cmdInitialize_Click(const Context& ctx);

// Leaving a comment-marker box: trims its spaces; the counted words are stale.
void CommentMarker_LostFocus(const Context& ctx, bool startMarker, int index);
