/*
 * Turns the occurrences of a second reading into per-text figures. The constructor numbers each
 * included word of the table as a dense type from 0 and records its length in characters. Every
 * occurrence whose word has such a type is fed to two accumulators: one for the whole run and one
 * for the current input. A change of input name closes the current input and finishes its
 * accumulator into m_inputs; total() and inputs() close the last input first. FormatStatistics
 * renders the results as "name: value" lines.
 */
#include "results/statistics.h"

#include "engine/word_table.h"

#include <algorithm>

namespace {

// Characters, a pair of surrogates counted as one.
qint64 characterCount(QStringView word)
{
    // Code units minus low surrogates: "a😀" has size 3 and one low surrogate, so the count is 2.
    qint64 n = word.size();
    for (QChar c : word)
        n -= c.isLowSurrogate() ? 1 : 0;
    return n;
}

} // namespace

StatisticsBuilder::StatisticsBuilder(const WordTable& table)
{
    // Table entries run from 1 to wordCount. The type number is the position in m_words, so
    // m_words, m_lengths and m_types stay aligned by type.
    for (qint32 i = 1; i <= table.wordCount(); ++i) {
        if (!table.included(i))
            continue;
        const QString word = table.word(i).toString();
        m_types.insert(word, qint32(m_words.size()));
        m_lengths.push_back(characterCount(word));
        m_words.append(word);
    }
    // Both accumulators get one count slot and one segment slot per type.
    m_total.start(size_t(m_words.size()));
    m_input.start(size_t(m_words.size()));
}

void StatisticsBuilder::Gathered::start(size_t types)
{
    counts.assign(types, 0);
    // -1 marks a type not yet counted in any segment, since real segment numbers start at 0.
    segments.assign(types, -1);
    seen.clear();
    tokens = 0;
    characters = 0;
    segmentTypes = 0;
    ratioSum = 0;
}

void StatisticsBuilder::Gathered::add(qint32 type, qint64 length)
{
    const size_t t = size_t(type);
    // A type's first count records it in seen, which finish uses to report the types and to reset
    // only the slots that were touched.
    if (counts[t]++ == 0)
        seen.push_back(type);
    // tokens is read before it is incremented, so tokens 0 to 999 fall in segment 0 and tokens
    // 1000 to 1999 in segment 1.
    const qint64 segment = tokens / TextStatistics::kSegment;
    // segmentTypes counts each type once per segment: a type met again in the same segment leaves
    // it unchanged.
    if (segments[t] != segment) {
        segments[t] = segment;
        ++segmentTypes;
    }
    ++tokens;
    characters += length;
    // A segment closes when its 1000th token is added. With 2500 tokens, two ratios are summed and
    // the last 500 tokens add none.
    if (tokens % TextStatistics::kSegment == 0) {
        ratioSum += double(segmentTypes) / double(TextStatistics::kSegment);
        segmentTypes = 0;
    }
}

TextStatistics StatisticsBuilder::Gathered::finish(const QStringList& words)
{
    TextStatistics s;
    s.tokens = tokens;
    s.types = qint64(seen.size());
    for (qint32 type : seen)
        s.hapaxLegomena += counts[size_t(type)] == 1 ? 1 : 0;
    // Counts whole segments only, matching the ratios summed in add. With fewer than kSegment
    // tokens, segments is 0 and the plain type/token ratio is used instead.
    s.segments = tokens / TextStatistics::kSegment;
    s.standardisedRatio = s.segments > 0 ? ratioSum / double(s.segments) : s.typeTokenRatio();
    s.meanWordLength = tokens > 0 ? double(characters) / double(tokens) : 0;
    std::vector<qint32> longest = seen;
    // Compares length by QString size in UTF-16 units, not by m_lengths; equal sizes are ordered
    // by QString's < comparison.
    const auto longer = [&words](qint32 a, qint32 b) {
        const QString& x = words[a];
        const QString& y = words[b];
        return x.size() != y.size() ? x.size() > y.size() : x < y;
    };
    const size_t n = std::min<size_t>(longest.size(), TextStatistics::kLongest);
    // Only the first n of the seen types are sorted, so the cost stays near the number of types
    // seen.
    std::partial_sort(longest.begin(), longest.begin() + qsizetype(n), longest.end(), longer);
    for (size_t i = 0; i < n; ++i)
        s.longestWords.append(words[longest[i]]);
    // Ready for another text.
    for (qint32 type : seen) {
        counts[size_t(type)] = 0;
        segments[size_t(type)] = -1;
    }
    seen.clear();
    tokens = characters = segmentTypes = 0;
    ratioSum = 0;
    return s;
}

void StatisticsBuilder::occurrence(const WordOccurrence& o)
{
    // Words the table does not list are skipped before any input handling, so an input holding no
    // listed word never gets an entry.
    const auto found = m_types.constFind(o.word.toString());
    if (found == m_types.constEnd())
        return;
    // Each consecutive run of occurrences with one input name forms one entry in m_inputs.
    if (!m_inputOpen || o.input != m_inputName) {
        endInput();
        m_inputName = o.input.toString();
        m_inputOpen = true;
    }
    const qint32 type = found.value();
    const qint64 length = m_lengths[size_t(type)];
    m_total.add(type, length);
    m_input.add(type, length);
}

void StatisticsBuilder::endInput()
{
    if (!m_inputOpen)
        return;
    m_inputs.push_back(m_input.finish(m_words));
    // finish leaves the input name empty, so the name is set on the stored result afterwards.
    m_inputs.back().input = m_inputName;
    m_inputOpen = false;
}

TextStatistics StatisticsBuilder::total()
{
    endInput();
    return m_total.finish(m_words);
}

const std::vector<TextStatistics>& StatisticsBuilder::inputs()
{
    endInput();
    return m_inputs;
}

namespace {

QString decimal(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString formatOne(const TextStatistics& s)
{
    QString text;
    const auto line = [&text](const QString& name, const QString& value) {
        text += name + QStringLiteral(": ") + value + u'\n';
    };
    line(QStringLiteral("Tokens"), QString::number(s.tokens));
    line(QStringLiteral("Types"), QString::number(s.types));
    line(QStringLiteral("Type/token ratio"), decimal(s.typeTokenRatio(), 4));
    line(QStringLiteral("Standardised type/token ratio"),
         decimal(s.standardisedRatio, 4) +
             QStringLiteral(" (%1 segments of 1000 words)").arg(s.segments));
    line(QStringLiteral("Hapax legomena"),
         QString::number(s.hapaxLegomena) +
             QStringLiteral(" (%1% of types)").arg(decimal(100 * s.hapaxShare(), 2)));
    line(QStringLiteral("Mean word length"), decimal(s.meanWordLength, 2));
    line(QStringLiteral("Longest words"), s.longestWords.join(QStringLiteral(", ")));
    return text;
}

} // namespace

QString FormatStatistics(const TextStatistics& total, const std::vector<TextStatistics>& inputs)
{
    QString text = formatOne(total);
    // With a single entry, its figures equal the whole run's, so per-input figures are printed
    // only for two or more.
    if (inputs.size() > 1) {
        for (const TextStatistics& s : inputs)
            text += u'\n' + QStringLiteral("File: ") + s.input + u'\n' + formatOne(s);
    }
    return text;
}
