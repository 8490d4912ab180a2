#include "results/listing_lines.h"

#include "support/parallel_for.h"

#include <algorithm>

namespace {
// The lines a thread lays out at a time: a round of blocks is laid out while the listing's
// thread waits, then sent while the others wait, so a block stays small.
constexpr size_t kBlockLines = 4096;
} // namespace

ListingLines::ListingLines(const Settings& settings, const WordTable& table,
                           const ColumnWidths& widths, bool toFile, int threads,
                           std::vector<qint32> entries)
    : m_settings(settings), m_table(table), m_widths(widths), m_threads(std::max(threads, 1)),
      m_entries(std::move(entries)), m_locale(ListingLocale())
{
    if (m_threads > 1)
        m_blocks.assign(size_t(m_threads), Block(toFile));
    m_block = m_blocks.size();
}

int ListingLines::threadsWorth(int jobs, qint32 lines)
{
    return threadsFor(jobs, size_t(std::max(lines, 0)), 2 * kBlockLines);
}

void ListingLines::send(qint32 entry, ListingSink& sink)
{
    if (m_threads > 1) {
        for (;;) {
            while (m_block < m_blocks.size() && m_line == m_blocks[m_block].lineCount()) {
                ++m_block;
                m_line = 0;
            }
            if (m_block < m_blocks.size() || m_sent >= m_entries.size())
                break;
            layOutAhead();
        }
        // A line not among those laid out (not asked for by the caller) is laid out here, and
        // so are the rest.
        if (m_block < m_blocks.size() && m_sent < m_entries.size() && m_entries[m_sent] == entry) {
            m_blocks[m_block].sendLine(m_line++, sink);
            ++m_sent;
            return;
        }
        m_threads = 1;
    }
    appendListingLine(m_settings, m_table, m_widths, entry, sink);
}

void ListingLines::layOutAhead()
{
    const size_t begin = m_sent;
    const size_t end = std::min(m_entries.size(), begin + m_blocks.size() * kBlockLines);
    const size_t blocks = m_blocks.size();
    runTasks(m_threads, blocks, [&](size_t b) {
        Block& block = m_blocks[b];
        block.clear();
        UseListingLocale(m_locale);
        const size_t from = begin + (end - begin) * b / blocks;
        const size_t to = begin + (end - begin) * (b + 1) / blocks;
        for (size_t k = from; k < to; ++k)
            appendListingLine(m_settings, m_table, m_widths, m_entries[k], block);
    });
    m_block = 0;
    m_line = 0;
}

void ListingLines::Block::add(qint32 index, QStringView line, bool runWord)
{
    m_text += line;
    m_lines.push_back({index, m_text.size(), runWord});
}

void ListingLines::Block::clear()
{
    m_text.clear();
    m_lines.clear();
}

void ListingLines::Block::sendLine(size_t k, ListingSink& sink) const
{
    const qsizetype begin = k == 0 ? 0 : m_lines[k - 1].end;
    const Line& line = m_lines[k];
    sink.add(line.index, QStringView(m_text).sliced(begin, line.end - begin), line.runWord);
}
