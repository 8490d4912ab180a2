#pragma once

#include <QString>
#include <QStringView>

struct Context;

// The text on the clipboard as the source of a run: taking it within the size limit, showing its
// size, and the check that it is plain text.

// "12,345 bytes" (digits grouped by the user's locale); "Bytes" when capitalise is set; "" for a
// negative count. The unit says bytes although the count is of characters.
QString FormatCharacterCount(double count, bool capitalise);

// lblSizeOfClipboardContents becomes the size of the clipboard text, "… on the clipboard.".
void ShowClipboardSize(const Context& ctx);

// Takes the clipboard text into strClipboardContent; with paste also shows it in the output box.
// False, after telling the user, when the clipboard holds no text or more than
// lngMaxClipboardLength characters.
bool GetClipboardContent(const Context& ctx, bool paste);

// True when none of the first n characters of s (all of them when n < 1) is a control character;
// with lineBreaksAllowed TAB, LF, FF and CR pass.
bool HasOnlyTextCharacters(QStringView s, qint32 n, bool lineBreaksAllowed);
