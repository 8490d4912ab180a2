#pragma once

#include "results/line_format.h"
#include "results/listing_sink.h"

#include <QLocale>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

class BackgroundTasks;
struct Settings;
class WordTable;

// The word lines of one listing, laid out in the listing's order. With one thread each line is
// laid out as it is sent. With several, other threads lay out the lines to come in blocks, a few
// blocks ahead of the listing's thread, which sends them one by one as they are asked for: the
// sink, its batches and a stop between two lines see what they see with one thread. The threads
// end with the listing.
class ListingLines {
public:
    // entries: the entries of the lines to come, in order (only needed with several threads).
    ListingLines(const Settings& settings, const WordTable& table, const ColumnWidths& widths,
                 bool toFile, int threads, std::vector<qint32> entries);
    ~ListingLines();
    // Lays out the line of entry (the next one of the listing) and sends it to sink.
    void send(qint32 entry, ListingSink& sink);
    // How many threads lay out a listing of this many lines; one for a short listing.
    static int threadsWorth(int jobs, qint32 lines);

private:
    // The lines of one block, as a sink would have been given them.
    class Block : public ListingSink {
    public:
        bool isFile() const override { return toFile; }
        void add(qint32 index, QStringView line, bool runWord) override;
        void clear();
        // Sends line k of the block to sink.
        void sendLine(size_t k, ListingSink& sink) const;

        // The block laid out in this slot (-1: none yet), or what stopped it.
        qint64 number = -1;
        std::exception_ptr error;
        bool toFile = false;
        // Signalled when the listing's thread has sent every line of the slot's block.
        std::condition_variable freed;

    private:
        struct Line {
            qint32 index;
            qsizetype end;
            bool runWord;
        };
        QString m_text;
        std::vector<Line> m_lines;
    };
    void layOut(size_t block);
    const Block& waitFor(size_t block);

    const Settings& m_settings;
    const WordTable& m_table;
    ColumnWidths m_widths;
    std::vector<qint32> m_entries;
    QLocale m_locale;
    bool m_ahead = false;
    // Block b is laid out into slot b % slots once the listing's thread has sent every line
    // of block b - slots.
    std::vector<Block> m_slots;
    std::mutex m_lock;
    // Only the listing's thread waits for a block laid out; the others wait for their slots.
    std::condition_variable m_blockLaidOut;
    size_t m_blocksSent = 0;
    std::atomic<bool> m_cancelled{false};
    // The lines sent so far, and the block they are being sent from.
    size_t m_sent = 0;
    const Block* m_current = nullptr;
    std::unique_ptr<BackgroundTasks> m_workers;
};
