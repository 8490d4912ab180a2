#pragma once

#include <QString>
#include <QStringView>

class Prompter;

// The text on the clipboard as the source of a run: its size, the size limit and the check
// that it is plain text.

// "12,345 bytes" (digits grouped by the user's locale); "Bytes" when capitalise is set; "" for a
// negative count. The unit says bytes although the count is of characters.
QString FormatCharacterCount(double count, bool capitalise);

// The caption that shows how much text the clipboard holds: "… on the clipboard.".
QString ClipboardSizeCaption(qsizetype characters);

// Whether text may be counted: false, after telling the user, when it is empty or longer than
// maxLength characters.
bool AcceptClipboardText(Prompter& prompter, const QString& text, qint32 maxLength);

// True when none of the first n characters of s (all of them when n < 1) is a control character;
// with lineBreaksAllowed TAB, LF, FF and CR pass.
bool HasOnlyTextCharacters(QStringView s, qint32 n, bool lineBreaksAllowed);
