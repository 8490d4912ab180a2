#pragma once

// Random texts for tests that compare two ways of counting the same text: words of every kind,
// markers of every markup kind, entities, hyphens, apostrophes, UTF-8 and Windows-1252 letters,
// controls and separators, often run together; and the word rules to count them under.
#include "settings/settings.h"

#include <QByteArray>
#include <iterator>
#include <random>

namespace random_text {

// What a text is made of: words of every kind, markers of every markup kind, entities, hyphens,
// apostrophes, UTF-8 and Windows-1252 letters, controls and separators, often run together.
inline const char* const kTokens[] = {
    "alpha",
    "Beta",
    "GAMMA",
    "don't",
    "o'clock",
    "'tis",
    "dogs'",
    "well-known",
    "e-mail",
    "x--y",
    "--",
    "---",
    "-",
    "-->",
    "<!--",
    "<!-- c -->",
    "cats",
    "boxes",
    "MCMXC",
    "zzz",
    "rhythm",
    "abc123",
    "42",
    "3.14",
    "a",
    "I",
    "&amp;",
    "&eacute;",
    "&#8217;",
    "&#x41;",
    "&#",
    "&a",
    "&nbsp;",
    "& b;",
    "&abc.def;",
    "&xyz(uvw);",
    "&quot;",
    "<b>",
    "</b>",
    "<a href=\"x y\">",
    "<script>",
    "var s = 1;",
    "/script>",
    "<style>",
    "/style>",
    "<![CDATA[",
    "]]>",
    "<?xml",
    "?>",
    "<?php",
    "/*",
    "*/",
    "//",
    "{ ",
    " }",
    "rem",
    "\t",
    ".",
    ",",
    ":",
    "?",
    "(",
    ")",
    ";",
    "!",
    "\"",
    "'",
    "\x08",
    "\xC3\xA9t\xC3\xA9",
    "na\xC3\xAFve",
    "\xE2\x80\x94",
    "\xE2\x80\x99",
    "\xE2\x80\x93",
    "\xC2\xA0",
    "\xC3",
    "\xE2\x80",
    "caf\xE9",
    "\xE9l\xE8ve",
    "\x96",
    "\xA0",
    "\x93q\x94",
};

inline QByteArray randomText(std::mt19937& random, int lines, int tokensPerLine)
{
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    QByteArray text;
    for (int l = 0; l < lines; ++l) {
        const int tokens = tokensPerLine / 2 + pick(tokensPerLine);
        for (int t = 0; t < tokens; ++t) {
            text += kTokens[pick(int(std::size(kTokens)))];
            // Mostly a space between tokens, now and then two or none.
            const int gap = pick(10);
            text += gap < 7 ? " " : gap < 8 ? "  " : "";
        }
        static const char* const ends[] = {"\r\n", "\n", "\r", "\r\n"};
        text += ends[pick(4)];
    }
    return text;
}

struct Rules {
    const char* name;
    void (*apply)(Settings&);
};

inline const Rules kRules[] = {
    {"defaults", [](Settings&) {}},
    {"hyphens, apostrophes, numerals",
     [](Settings& s) {
         s.AllowWordsWithHyphens = 1;
         s.AllowWordsWithApostrophes = 1;
         s.AllowWordsWithNumerals = 1;
     }},
    {"case, plurals, no vowel, short words",
     [](Settings& s) {
         s.CaseSignificant = 1;
         s.DropFinalS = 1;
         s.IgnoreNoVowel = 1;
         s.IgnoreShortWords = 1;
     }},
    {"markers to the end of the line and with spaces",
     [](Settings& s) {
         s.AllowCommentMarkers = 1;
         s.StartComment[0] = QStringLiteral("//");
         s.EndComment[0] = QString();
         s.StartComment[1] = QStringLiteral("{ ");
         s.EndComment[1] = QStringLiteral(" }");
     }},
    {"markers of words and punctuation",
     [](Settings& s) {
         s.AllowCommentMarkers = 1;
         s.StartComment[0] = QStringLiteral("rem");
         s.EndComment[0] = QStringLiteral(".");
         s.StartComment[1] = QStringLiteral("(");
         s.EndComment[1] = QString();
     }},
    {"no comment markers", [](Settings& s) { s.AllowCommentMarkers = 0; }},
};

} // namespace random_text
