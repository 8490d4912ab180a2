#pragma once

#include <QString>
#include <QStringView>

struct Context;

// The last gate before the word table: 7-bit, words-to-ignore and common-words rules.
void GetWords2(const Context& ctx, const QString& strWord);
bool IsAll7bitAscii(QStringView s);
