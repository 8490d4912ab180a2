#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

// Reads a UTF-16 or UTF-32 text from source and hands it on as UTF-8, block by block, so that
// the byte route (line reader, long-line pieces, UTF-8 decoding) reads it as it reads a UTF-8
// file; only a block of each is held. A byte-order mark at the start is dropped. A lone
// surrogate, a code point beyond U+10FFFF and an incomplete unit at the end each become U+FFFD.
class Utf8TranscodingDevice : public QIODevice {
public:
    // source must be open for reading; it is not owned. The device opens itself read-only.
    Utf8TranscodingDevice(QIODevice& source, QStringConverter::Encoding encoding,
                          qsizetype blockSize = 1 << 16);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    // Bytes taken from the source so far.
    qint64 sourceBytesRead() const { return m_sourceBytes; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Decodes the next block of the source into m_utf8; false at its end (or on an error).
    bool decodeNextBlock();
    // Appends text to m_utf8 with every lone surrogate replaced; a high surrogate at the end is
    // held back until the next block shows whether its pair follows.
    void appendRepaired(QStringView text, bool last);
    void appendUtf8(QStringView text);

    QIODevice& m_source;
    QStringDecoder m_decoder;
    QStringEncoder m_encoder{QStringConverter::Utf8};
    const int m_unitBytes;
    const qsizetype m_blockSize;
    QByteArray m_block;
    QByteArray m_utf8;        // decoded, not yet read
    qsizetype m_utf8Pos = 0;  // next unread byte of m_utf8
    char16_t m_heldHigh = 0;  // a high surrogate from the end of the last block
    qint64 m_sourceBytes = 0; // bytes taken from the source
    bool m_sourceDone = false;
    bool m_atStart = true; // no character handed on yet
    bool m_failed = false; // the source could not be read
};
