#pragma once

struct Context;

// clipboardSizeLabel becomes the size of the clipboard text, "… on the clipboard.".
void ShowClipboardSize(const Context& ctx);

// Takes the clipboard text into clipboardText; with paste also shows it in the output box.
// False, after telling the user, when the clipboard holds no text or more than
// maxClipboardLength characters.
bool GetClipboardContent(const Context& ctx, bool paste);

// The reading phase of a run whose source is the clipboard: the text taken by
// GetClipboardContent is counted as one single line. False when the text was refused (it holds
// control characters); true when the run goes on to close the table, also after a stop.
bool countClipboard(const Context& ctx);
