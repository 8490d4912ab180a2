#pragma once

#include "engine/flat_array.h"

#include <QStringView>

// The words of a table, each stored once in one buffer of UTF-16 units: its length, then its
// units. A word is named by its offset, which never changes while the table lives.
class WordArena {
public:
    // Stores w; the offset it can be read back from.
    quint32 append(QStringView w)
    {
        const size_t n = size_t(w.size());
        const size_t header = n < kLongWord ? 1 : 3;
        const size_t at = m_units.size();
        // Offsets are 32 bits: four billion units of distinct words are beyond any memory.
        if (at + header + n > size_t(0xFFFFFFFFu))
            throw std::bad_alloc();
        char16_t* p = m_units.extend(header + n);
        if (header == 1) {
            *p++ = char16_t(n);
        } else {
            *p++ = kLongWord;
            *p++ = char16_t(n & 0xFFFF);
            *p++ = char16_t(n >> 16);
        }
        if (n > 0)
            std::memcpy(p, w.utf16(), n * sizeof(char16_t));
        return quint32(at);
    }
    QStringView at(quint32 offset) const
    {
        const char16_t* p = m_units.data() + offset;
        size_t n = *p++;
        if (n == kLongWord) {
            n = size_t(p[0]) | (size_t(p[1]) << 16);
            p += 2;
        }
        return QStringView(p, qsizetype(n));
    }
    // --- filled by several threads at once: room is made first, then each thread writes the
    // words of its own part of it.
    // The units a word of this length takes.
    static size_t unitsFor(qsizetype length)
    {
        return size_t(length) + (size_t(length) < kLongWord ? 1 : 3);
    }
    // Makes room for units more units, uninitialized; the offset of the first.
    quint32 makeRoom(size_t units)
    {
        const size_t at = m_units.size();
        if (at + units > size_t(0xFFFFFFFFu))
            throw std::bad_alloc();
        m_units.extend(units);
        return quint32(at);
    }
    // Writes w at offset at, in room made for it (unitsFor(w.size()) units).
    void writeAt(quint32 at, QStringView w)
    {
        const size_t n = size_t(w.size());
        char16_t* p = m_units.data() + at;
        if (n < kLongWord) {
            *p++ = char16_t(n);
        } else {
            *p++ = kLongWord;
            *p++ = char16_t(n & 0xFFFF);
            *p++ = char16_t(n >> 16);
        }
        if (n > 0)
            std::memcpy(p, w.utf16(), n * sizeof(char16_t));
    }

    void clear() { m_units.release(); }
    // Empty, the buffer kept for the next words.
    void clearKeepingStorage() { m_units.clear(); }
    size_t unitCount() const { return m_units.size(); }
    void reserve(size_t units) { m_units.reserve(units); }

private:
    // A length this long or longer is written in the two units after this mark.
    static constexpr char16_t kLongWord = 0xFFFF;
    FlatArray<char16_t> m_units;
};
