#pragma once

#include <QString>

#include <functional>

class OutputFileWriter;
class RunHost;

// Where the lines of a listing go: the output file, or the run's box (in batches, under the box's
// size limit). The listing lays its lines out for the one it is given.
class ListingSink {
public:
    virtual ~ListingSink() = default;
    // A file gets comma-separated columns when the settings ask for them; the box never does.
    virtual bool isFile() const = 0;
    // The header (index 0) or the line of a word, laid out; with `runWord`, one word of the
    // comma-separated run of format 9.
    virtual void add(qint32 index, QStringView line, bool runWord) = 0;
    // The lines gathered for the box since the last call.
    virtual QString takeBatch() { return {}; }
    // The listing is complete.
    virtual void finish() {}
};

// The listing into an output file.
class FileListing : public ListingSink {
public:
    explicit FileListing(OutputFileWriter& writer) : m_writer(writer) {}
    bool isFile() const override { return true; }
    void add(qint32 index, QStringView line, bool runWord) override;
    void finish() override;

private:
    OutputFileWriter& m_writer;
};

// The listing into the run's box: the header at once, the word lines in batches the listing
// hands on.
class BoxListing : public ListingSink {
public:
    explicit BoxListing(RunHost& host) : m_host(host) {}
    bool isFile() const override { return false; }
    void add(qint32 index, QStringView line, bool runWord) override;
    QString takeBatch() override;

private:
    RunHost& m_host;
    QString m_batch;
};

// The listing as the box shows it, without the box's size limit, handed on in pieces as it is
// made: the lines end with lineEnd, and the text is never held whole.
class StreamListing : public ListingSink {
public:
    using Writer = std::function<void(const QString& piece)>;
    StreamListing(QStringView lineEnd, Writer write) : m_lineEnd(lineEnd), m_write(std::move(write))
    {
    }
    bool isFile() const override { return false; }
    void add(qint32 index, QStringView line, bool runWord) override;
    // Passes the batch on; nothing is left for a box.
    QString takeBatch() override;
    // Ends the text as the box's text is ended: a comma-separated run loses its last ", " and gets
    // a line end. Lines not yet passed on when an error ended the listing are dropped, as the
    // box drops them.
    void end(bool commaRun);

private:
    void writeOut(bool all);

    QStringView m_lineEnd;
    Writer m_write;
    QString m_batch;
    QString m_out;
    // The length the box's text would have, with its CR LF line ends.
    qint64 m_boxLength = 0;
    qint64 m_batchBoxLength = 0;
};
