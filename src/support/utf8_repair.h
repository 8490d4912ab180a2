#pragma once

#include <QString>
#include <QStringView>

// Clean-up of text decoded from UTF-8, applied line by line (Utf8ToLatin first):
// - Utf8ToLatin removes the C1 controls U+0080..U+009F and turns č (U+010D) into "c";
// - Utf8Punctuation replaces the general punctuation U+2000..U+203F by ASCII stand-ins
//   (dashes, quotes, bullet, ellipsis, angle quotes), turns the space characters of that block
//   into one space each, and removes the rest of the block.
// Each works in one pass: a replacement is never looked at again. Other characters stay.
QString Utf8ToLatin(QStringView text);
QString Utf8Punctuation(QStringView text);

// The same, rewriting s; cheap when s holds nothing to change.
void Utf8ToLatinInPlace(QString& s);
void Utf8PunctuationInPlace(QString& s);
