#pragma once

#include <QString>
#include <optional>

class CountingRun;
class Prompter;
class RunHost;

// The most characters of clipboard text a count takes.
constexpr qsizetype kMaxClipboardLength = 100000;

// The size of the clipboard text is shown, "… on the clipboard.".
void ShowClipboardSize(RunHost& host);

// The clipboard's text, after telling the user why not when it holds no text or more than
// kMaxClipboardLength characters (nullopt); with paste it is also shown in the output box.
std::optional<QString> GetClipboardContent(RunHost& host, Prompter& prompter, bool paste);

// The reading phase of a run whose source is the clipboard: text is counted as one single line.
// False when the text was refused (it holds control characters); true when the run goes on to
// close the table, also after a stop.
bool countClipboard(CountingRun& run, QString text);
