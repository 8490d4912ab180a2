#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>

// Lookup tables of the word characters of a run: letters (ASCII, Latin-1 and, above U+00FF,
// whatever Unicode calls a letter) plus an extra set, and the characters that may start a word
// (letters plus the extra set without the prohibited initial characters).
struct WordCharClasses {
    static constexpr quint8 Word = 1;
    static constexpr quint8 Start = 2;
    // Bits for the word rules, whatever the extra set: a vowel of HasNoVowel's list, a letter of
    // Roman numerals (IVXLCDM, either case), the space.
    static constexpr quint8 Vowel = 4;
    static constexpr quint8 Roman = 8;
    static constexpr quint8 Space = 16;
    static constexpr quint8 RuleBits = Vowel | Roman | Space;
    // The rule bits of a character below U+0100.
    static quint8 ruleBitsOf(char16_t c);

    std::array<quint8, 256> table{};
    // The ASCII characters that may start a word, as bits (character c: bit c % 64 of word
    // c / 64), for scans that pass many characters at a time.
    std::array<quint64, 2> asciiStart{};
    // The same classes as runs of ASCII characters (word characters, and which of them may start
    // a word), for scans that classify many characters at once; rangeCount is 0 when there
    // are more runs than fit.
    struct AsciiRange {
        char16_t first = 0;
        char16_t last = 0;
        quint8 cls = 0;
        bool folded = false; // A-Z as well as a-z (first and last are then 'a' and 'z')
    };
    std::array<AsciiRange, 8> asciiRanges{};
    int rangeCount = 0;
    QString highWord;  // extra characters above U+00FF
    QString highStart; // of those, the ones that may start a word
    // What the tables were built from.
    QString extras;
    QString prohibited;
    bool built = false;
    quint32 version = 0; // counts the builds

    void build(QStringView extraChars, QStringView prohibitedInitialChars);
    // Rebuilds only when the sets differ from the last build.
    void update(const QString& extraChars, const QString& prohibitedInitialChars);

    // How many UTF-16 units at s[i] form one character of the class (0 when none): 2 for a
    // letter outside the Basic Multilingual Plane.
    int charLength(const QChar* s, qsizetype i, qsizetype n, quint8 cls) const
    {
        const char16_t c = s[i].unicode();
        if (c < 256)
            return (table[c] & cls) ? 1 : 0;
        return highCharLength(s, i, n, cls);
    }
    // Length of the run of word characters at s[i], at most limit units.
    qsizetype runLength(const QChar* s, qsizetype i, qsizetype n, qsizetype limit) const;

private:
    int highCharLength(const QChar* s, qsizetype i, qsizetype n, quint8 cls) const;
};

// The letters of the first 256 characters: A-Z, a-z, À-Ö, Ø-ö, ø-ÿ.
bool IsLatin1Letter(char16_t c);
