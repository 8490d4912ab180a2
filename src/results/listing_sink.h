#pragma once

#include <QString>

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
