#pragma once

#include "results/line_format.h"
#include "results/listing_sink.h"

#include <QLocale>
#include <QString>

#include <vector>

struct Settings;
class WordTable;

// The word lines of one listing, laid out in the listing's order. With one thread each line is
// laid out as it is sent; with several, the lines to come are laid out ahead, a block of them on
// each thread, and then sent one by one from the listing's thread, so that the sink, its
// batches and a stop between two lines see what they see with one thread.
class ListingLines {
public:
    // entries: the entries of the lines to come, in order (only needed with several threads).
    ListingLines(const Settings& settings, const WordTable& table, const ColumnWidths& widths,
                 bool toFile, int threads, std::vector<qint32> entries);
    // Lays out the line of entry (the next one of the listing) and sends it to sink.
    void send(qint32 entry, ListingSink& sink);
    // How many threads lay out a listing of this many lines; one for a short listing.
    static int threadsWorth(int jobs, qint32 lines);

private:
    // The lines of one block, as a sink would have been given them.
    class Block : public ListingSink {
    public:
        explicit Block(bool toFile) : m_toFile(toFile) {}
        bool isFile() const override { return m_toFile; }
        void add(qint32 index, QStringView line, bool runWord) override;
        void clear();
        // Sends line k of the block to sink.
        void sendLine(size_t k, ListingSink& sink) const;
        size_t lineCount() const { return m_lines.size(); }

    private:
        struct Line {
            qint32 index;
            qsizetype end;
            bool runWord;
        };
        bool m_toFile;
        QString m_text;
        std::vector<Line> m_lines;
    };
    void layOutAhead();

    const Settings& m_settings;
    const WordTable& m_table;
    ColumnWidths m_widths;
    int m_threads;
    std::vector<qint32> m_entries;
    QLocale m_locale;
    // The blocks laid out and the next line to send.
    std::vector<Block> m_blocks;
    size_t m_block = 0;
    size_t m_line = 0;
    // The lines sent so far.
    size_t m_sent = 0;
};
