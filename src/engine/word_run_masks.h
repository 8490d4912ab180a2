#pragma once

#include "engine/word_char_classes.h"

#include <QVarLengthArray>
#include <QtGlobal>

// Bit masks over a line of ASCII text: which characters are word characters, which may start a
// word, and where runs of word characters begin. With them the scan finds each word's start and
// end in a few steps instead of looking at every character in turn.
class WordRunMasks {
public:
    // Longer lines are scanned character by character.
    static constexpr qsizetype kMaxLine = 8192;

    // Classifies p[0..n); readable: units that may be read at p (at least n; the rest is
    // ignored). False (and the masks unusable) when the line is too long, holds a character
    // above U+007F, or holds one of stops[0..stopCount) (the first characters of comment
    // markers: a region could begin there).
    bool build(const char16_t* p, qsizetype n, qsizetype readable, const WordCharClasses& classes,
               const char16_t* stops, int stopCount);
    // The same from a line of bytes p[0..n) as read, lower-casing A-Z in place when lowerCase;
    // at least n + 16 bytes must be readable and writable at p. False as well when a byte is
    // from 0x80 (not ASCII), a control character up to CR, or the first of two hyphens: the
    // line then needs decoding or cleaning first.
    bool buildFromAscii(quint8* p, qsizetype n, bool lowerCase, const WordCharClasses& classes,
                        const char16_t* stops, int stopCount);

    // The first position at or after from that is not a word character, or size().
    qsizetype nextNonWord(qsizetype from) const { return nextSet(m_nonWord.data(), from); }
    // The first position at or after from that may start a word, or size().
    qsizetype nextStart(qsizetype from) const { return nextSet(m_start.data(), from); }
    bool mayStart(qsizetype i) const { return (m_start[i >> 6] >> (i & 63)) & 1; }
    // Every run begins with a character that may start a word (as runs of letters do).
    bool everyRunMayStart() const { return m_everyRunMayStart; }
    qsizetype size() const { return m_size; }
    // The masks themselves, 64 positions to a word (position i: bit i % 64 of word i / 64).
    // Runs are marked where they begin, except at the last position (the scan stops before
    // it).
    const quint64* runStarts() const { return m_runStart.data(); }
    const quint64* nonWords() const { return m_nonWord.data(); }
    qsizetype wordCount() const { return (m_size + 63) >> 6; }

private:
    template <int kRanges, int kStops>
    bool classifyLine(const char16_t* p, qsizetype n, qsizetype readable,
                      const WordCharClasses& classes, const char16_t* stops, int stopCount);
    template <int kRanges, int kStops>
    bool classifyAscii(quint8* p, qsizetype n, bool lowerCase, const WordCharClasses& classes,
                       const char16_t* stops, int stopCount);
    // Stores the masks of the blocks blockAt(0), blockAt(16)... of a line of n units.
    template <typename BlockAt> bool assemble(qsizetype n, BlockAt blockAt);
    template <typename Classify>
    static bool dispatch(const WordCharClasses& classes, int stopCount, Classify classify);
    bool prepare(qsizetype n, const WordCharClasses& classes, int stopCount);

    qsizetype nextSet(const quint64* bits, qsizetype from) const
    {
        if (from >= m_size)
            return m_size;
        qsizetype k = from >> 6;
        quint64 word = bits[k] & (~quint64(0) << (from & 63));
        const qsizetype words = wordCount();
        while (word == 0) {
            if (++k >= words)
                return m_size;
            word = bits[k];
        }
        const qsizetype i = (k << 6) + qCountTrailingZeroBits(word);
        return i < m_size ? i : m_size;
    }

    QVarLengthArray<quint64, 32> m_start;
    QVarLengthArray<quint64, 32> m_nonWord;
    QVarLengthArray<quint64, 32> m_runStart;
    qsizetype m_size = 0;
    bool m_everyRunMayStart = true;
};
