#pragma once

struct Context;

// The reading phase of a run whose source is the clipboard: the text taken by
// GetClipboardContent is counted as one single line. False when the text was refused (it holds
// control characters); true when the run goes on to close the table, also after a stop.
bool DoItFromClipboard(const Context& ctx);
