#pragma once

#include <QByteArray>
#include <QIODevice>

// A stream read once from start to end (standard input, a pipe) whose head is looked at before
// it is read: the head is taken whole first (a pipe hands out what it has, so one read may give
// less), kept, and handed out again before the rest of the stream. Only the head is ever held.
class StreamWithHead : public QIODevice {
public:
    // Takes up to headSize bytes from stream, which must be open for reading and outlive this.
    StreamWithHead(QIODevice& stream, qsizetype headSize);

    const QByteArray& head() const { return m_head; }
    // Reading the head failed: the stream's error (errorString()).
    bool failed() const { return m_failed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_stream;
    QByteArray m_head;
    qsizetype m_headPos = 0;
    bool m_failed = false;
};
