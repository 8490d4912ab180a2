#include "results/listing_lines.h"

#include "support/parallel_for.h"

#include <algorithm>

namespace {
// The lines laid out at a time, and how many blocks may wait laid out for each thread.
constexpr size_t kBlockLines = 2048;
constexpr size_t kSlotsPerThread = 4;
} // namespace

ListingLines::ListingLines(const Settings& settings, const WordTable& table,
                           const ColumnWidths& widths, bool toFile, int threads,
                           std::vector<qint32> entries)
    : m_settings(settings), m_table(table), m_widths(widths), m_entries(std::move(entries)),
      m_locale(ListingLocale())
{
    if (threads <= 1 || m_entries.empty())
        return;
    // The listing's thread sends the lines; the others lay them out.
    const int workers = std::max(threads - 1, 1);
    m_slots = std::vector<Block>(size_t(workers) * kSlotsPerThread);
    for (Block& slot : m_slots)
        slot.toFile = toFile;
    m_ahead = true;
    const size_t blocks = (m_entries.size() + kBlockLines - 1) / kBlockLines;
    m_workers = std::make_unique<BackgroundTasks>(workers, blocks, [this](size_t b) {
        if (!m_cancelled)
            layOut(b);
    });
}

ListingLines::~ListingLines()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_cancelled = true;
    }
    for (Block& slot : m_slots)
        slot.freed.notify_all();
    m_workers.reset();
}

int ListingLines::threadsWorth(int jobs, qint32 lines)
{
    return threadsFor(jobs, size_t(std::max(lines, 0)), 8 * kBlockLines);
}

void ListingLines::layOut(size_t block)
{
    Block& slot = m_slots[block % m_slots.size()];
    {
        std::unique_lock<std::mutex> lock(m_lock);
        slot.freed.wait(lock, [&] { return m_cancelled || block < m_blocksSent + m_slots.size(); });
        if (m_cancelled)
            return;
    }
    std::exception_ptr error;
    try {
        UseListingLocale(m_locale);
        slot.clear();
        const size_t end = std::min(m_entries.size(), (block + 1) * kBlockLines);
        for (size_t k = block * kBlockLines; k < end; ++k)
            appendListingLine(m_settings, m_table, m_widths, m_entries[k], slot);
    } catch (...) {
        error = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        slot.error = error;
        slot.number = qint64(block);
    }
    m_blockLaidOut.notify_one();
}

const ListingLines::Block& ListingLines::waitFor(size_t block)
{
    const Block& slot = m_slots[block % m_slots.size()];
    std::unique_lock<std::mutex> lock(m_lock);
    m_blockLaidOut.wait(lock, [&] { return slot.number == qint64(block); });
    if (slot.error)
        std::rethrow_exception(slot.error);
    return slot;
}

void ListingLines::send(qint32 entry, ListingSink& sink)
{
    // A line not among those laid out ahead (not asked for in the order given) is laid out
    // here, and so are the rest.
    if (m_ahead && (m_sent >= m_entries.size() || m_entries[m_sent] != entry))
        m_ahead = false;
    if (!m_ahead) {
        appendListingLine(m_settings, m_table, m_widths, entry, sink);
        return;
    }
    const size_t line = m_sent % kBlockLines;
    if (line == 0)
        m_current = &waitFor(m_sent / kBlockLines);
    m_current->sendLine(line, sink);
    ++m_sent;
    if (line + 1 == kBlockLines || m_sent == m_entries.size()) {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            ++m_blocksSent;
        }
        // Only the thread of the block that takes this slot next waits for it.
        m_slots[(m_sent - 1) / kBlockLines % m_slots.size()].freed.notify_all();
    }
}

void ListingLines::Block::add(qint32 index, QStringView line, bool runWord)
{
    m_text += line;
    m_lines.push_back({index, m_text.size(), runWord});
}

void ListingLines::Block::clear()
{
    m_text.resize(0); // keeping its memory for the next block
    m_lines.clear();
}

void ListingLines::Block::sendLine(size_t k, ListingSink& sink) const
{
    const qsizetype begin = k == 0 ? 0 : m_lines[k - 1].end;
    const Line& line = m_lines[k];
    sink.add(line.index, QStringView(m_text).sliced(begin, line.end - begin), line.runWord);
}
