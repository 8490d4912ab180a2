#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Takes the choices of a fuzz input from its first bytes and leaves the rest as the data, so
// that any byte string is a valid input (a text fixture too: its first letters become the
// choices).
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(reinterpret_cast<const char*>(data), qsizetype(size))
    {
    }

    // The next byte, 0 once the input is used up.
    uint8_t byte()
    {
        if (m_pos >= m_data.size())
            return 0;
        return uint8_t(m_data[m_pos++]);
    }
    bool flag() { return byte() & 1; }
    // A number from 0 to count - 1.
    int pick(int count) { return count <= 1 ? 0 : byte() % count; }
    // A short string: a length byte (up to max), then that many bytes.
    QByteArray bytes(int max)
    {
        const qsizetype n = std::min<qsizetype>(pick(max + 1), m_data.size() - m_pos);
        const QByteArray out = m_data.sliced(m_pos, n).toByteArray();
        m_pos += n;
        return out;
    }
    // What the choices left.
    QByteArrayView rest() const { return m_data.sliced(m_pos); }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

// A byte string as text the way the program reads it: Windows-1252, or lenient UTF-8.
QString textOf(QByteArrayView bytes, bool utf8);

// A file in a folder of this process holding bytes; the same path for every call with the same
// name, so that a run of millions of inputs leaves one file behind at most, and none at exit.
QString writeFuzzFile(const QString& name, QByteArrayView bytes);

// Text fuzzed from a small alphabet: markers, word characters and their neighbours turn up far
// more often than in random bytes.
QString alphabetText(QByteArrayView bytes);

// ASCII bytes of a web page's kind: pieces of tags, comments, character entities (named,
// numeric, in capitals, unknown, unended) and numeric references among word characters and
// separators, so that lines whose entities are ASCII characters and lines whose entities are
// not both turn up often.
QByteArray markupText(QByteArrayView bytes);

// A property every input must keep: a failure aborts, which the fuzzer reports as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

#include "support/prompter.h"

// Answers every question with its default (the first button when there is none) and counts the
// messages, as a user who always presses Enter would.
class EnterPrompter : public Prompter {
public:
    Answer ask(const Message& message) override;
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    void popUp(const QString&, int, int, int, int, int) override {}

    int messages = 0;
};
