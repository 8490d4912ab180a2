#include "engine/word_scanner.h"

#include "engine/counting_feedback.h"
#include "engine/line_decoding.h"
#include "engine/word_extraction.h"
#include "engine/word_occurrences.h"
#include "engine/word_table.h"
#include "input/markup.h"
#include "support/run_error.h"
#include "support/word_normalization.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using Regions = WordScanner::Regions;
using Derived = WordScanner::Derived;

constexpr qsizetype kMaxRunLength = 65000;

// Letter case is ignored when markers are compared: both sides are lower-cased.
inline char16_t foldChar(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    const char32_t l = QChar::toLower(char32_t(c));
    return l <= 0xFFFF ? char16_t(l) : c;
}

using FoldedMarker = QVarLengthArray<char16_t, 16>;

FoldedMarker foldMarker(QStringView marker)
{
    FoldedMarker f;
    for (QChar c : marker)
        f.append(foldChar(c.unicode()));
    return f;
}

bool matchesAt(QStringView text, qsizetype pos, const FoldedMarker& marker)
{
    const qsizetype m = marker.size();
    if (pos < 0 || m > text.size() - pos)
        return false;
    for (qsizetype k = 0; k < m; ++k)
        if (foldChar(text[pos + k].unicode()) != marker[k])
            return false;
    return true;
}

bool matchesAt(QStringView text, qsizetype pos, QStringView marker)
{
    const qsizetype m = marker.size();
    if (pos < 0 || m > text.size() - pos)
        return false;
    for (qsizetype k = 0; k < m; ++k)
        if (foldChar(text[pos + k].unicode()) != foldChar(marker[k].unicode()))
            return false;
    return true;
}

// Position of marker in text at or after from, letter case ignored; -1 when absent.
qsizetype indexOfFolded(QStringView text, qsizetype from, QStringView markerText)
{
    const FoldedMarker marker = foldMarker(markerText);
    const qsizetype m = marker.size();
    if (m == 0)
        return from <= text.size() ? from : -1;
    const char16_t first = marker[0];
    // Only the character itself lower-cases to an ASCII non-letter: a plain search finds it.
    const bool plainFirst = first < 128 && !(first >= u'a' && first <= u'z');
    qsizetype j = from;
    while (j + m <= text.size()) {
        if (plainFirst) {
            j = text.indexOf(QChar(first), j);
            if (j < 0 || j + m > text.size())
                return -1;
        } else if (foldChar(text[j].unicode()) != first) {
            ++j;
            continue;
        }
        if (matchesAt(text, j, marker))
            return j;
        ++j;
    }
    return -1;
}

bool isCdataOpener(QStringView text, qsizetype pos)
{
    static constexpr char16_t kOpener[] = u"<![CDATA[";
    constexpr qsizetype m = 9;
    if (m > text.size() - pos)
        return false;
    for (qsizetype k = 0; k < m; ++k) {
        char16_t c = text[pos + k].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        if (c != kOpener[k])
            return false;
    }
    return true;
}

// The pair index of the region that starts at text[pos], the CDATA code, or -1.

// The region that starts at text[pos], the CDATA code, or -1.
int findRegionStartAt(const Regions& regions, QStringView text, qsizetype pos)
{
    for (int i = 0; i < regions.count; ++i) {
        const QString& start = regions.starts[i];
        if (start.isEmpty() || !matchesAt(text, pos, QStringView(start)))
            continue;
        if (start == u"&" && regions.ends[i] == u";" && regions.characterEntities)
            return EntityLength(text.sliced(pos)) > 0 ? i : -1;
        // Only the XML set knows CDATA sections; elsewhere the opener is an ordinary tag.
        if (regions.isXml() && isCdataOpener(text, pos))
            return WordScanner::kCdataRegion;
        return i;
    }
    return -1;
}

// Moves pos past the region open (or to the end of the text); open becomes -1 when the region
// ends.
void skipRegionAt(const Regions& regions, bool readingWords, int& open, QStringView text,
                  qsizetype& pos, bool regionStartsHere, bool lineGoesOn = false)
{
    const int i = open;
    if (i == WordScanner::kCdataRegion && regions.isXml() && !readingWords) {
        // The section's content is read as text; its closing "]]>" cannot start a word.
        pos += 9;
        open = -1;
        return;
    }
    const QString& end = regions.ends[i];
    if (regionStartsHere && !end.isEmpty() && regions.characterEntities &&
        text.sliced(pos).startsWith(u"&#")) {
        // A numeric character reference, with whatever letters follow it. The region's marker
        // is left as it is; the caller looks for a new region at the new position.
        pos = SkipNumericReferenceChars(text, pos + 2);
        return;
    }
    if (end.isEmpty()) {
        pos = text.size();
        if (!lineGoesOn)
            open = -1;
        return;
    }
    const qsizetype p = indexOfFolded(text, pos, end);
    if (p >= 0) {
        pos = p + end.size();
        open = -1;
    } else {
        pos = text.size();
    }
}

constexpr quint8 kVowel = WordCharClasses::Vowel;
constexpr quint8 kRoman = WordCharClasses::Roman;
constexpr quint8 kSpace = WordCharClasses::Space;

struct WordTraits {
    bool plain = true; // every character below U+0100 and no space
    quint8 any = 0;    // bits of some character
    quint8 all = 0xFF; // bits of every character
};

// One pass over a candidate for the tests that follow; words are short.
WordTraits wordTraits(QStringView word)
{
    WordTraits t;
    if (word.isEmpty())
        return t;
    for (QChar ch : word) {
        const char16_t c = ch.unicode();
        if (c >= 256) {
            t.plain = false;
            return t;
        }
        const quint8 b = WordCharClasses::ruleBitsOf(c);
        t.any |= b;
        t.all &= b;
    }
    t.plain = !(t.any & kSpace);
    return t;
}

// The word rules as they stand, for words the traits do not settle.
bool passesRulesSlowly(const Derived& rules, QStringView word, bool applyAllRules)
{
    if (rules.checkContractions && IsContractionStem(word))
        return false;
    if (rules.ignoreNoVowel && HasNoVowel(word))
        return false;
    if (!applyAllRules)
        return !word.isEmpty();
    if (word.size() > rules.maxLength || word.size() < 3)
        return false;
    if (IsSingleRepeatedChar(word) || IsRomanNumeral(word))
        return false;
    return true;
}

// Where the run of word characters at p[start] ends, when it can be looked up in the candidate
// cache: -1 when the run holds a character above U+00FF or is too long to be remembered.
// readable: units that may be read at p (the line and the free room after it).
inline qsizetype cacheableRunEnd(const WordCharClasses& classes, const char16_t* p, qsizetype start,
                                 qsizetype n, qsizetype readable)
{
    qsizetype i = start;
#ifdef __SSE2__
    // Lower-case ASCII letters eight at a time: most words are little else.
    const __m128i a = _mm_set1_epi16(u'a');
    const __m128i lettersAfterA = _mm_set1_epi16(25);
    const __m128i zero = _mm_setzero_si128();
    while (i + 8 <= readable) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i beyond = _mm_subs_epu16(_mm_sub_epi16(v, a), lettersAfterA);
        const unsigned letters = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, zero)));
        if (letters != 0xFFFF) {
            i += qCountTrailingZeroBits(~letters) / 2;
            break;
        }
        i += 8;
        if (i - start > CandidateCache::kMaxLength)
            return -1;
    }
    if (i > n) // the units after the line are not part of it
        i = n;
#endif
    const auto& table = classes.table;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 256) {
            if (classes.charLength(reinterpret_cast<const QChar*>(p), i, n, WordCharClasses::Word))
                return -1;
            break;
        }
        if (!(table[c] & WordCharClasses::Word))
            break;
    }
    return i - start > CandidateCache::kMaxLength ? -1 : i;
}

// The word rules for a candidate whose traits are known (traits.plain).
inline bool plainCandidateRules(const Derived& rules, QStringView word, const WordTraits& traits,
                                bool applyAllRules)
{
    // Every stem has three to seven letters and ends with "dn", "sn" or "en".
    if (rules.checkContractions && word.size() >= 3 && word.size() <= 7 &&
        (word.back().unicode() | 0x20) == u'n') {
        const char16_t before = word[word.size() - 2].unicode() | 0x20;
        if ((before == u'd' || before == u's' || before == u'e') && IsContractionStem(word))
            return false;
    }
    if (rules.ignoreNoVowel && !(traits.any & kVowel))
        return false;
    if (!applyAllRules)
        return !word.isEmpty();
    if (word.size() > rules.maxLength || word.size() < 3)
        return false;
    // One character repeated (a plain word has no spaces to trim); most words differ at once.
    const QChar* w = word.data();
    qsizetype k = 1;
    while (k < word.size() && w[k] == w[0])
        ++k;
    if (k == word.size())
        return false;
    // Only an all-numeral ASCII word can be a Roman numeral; the exceptions are left to the
    // full test.
    if ((traits.all & kRoman) && IsRomanNumeral(word))
        return false;
    return true;
}

// The rules for a candidate that lost characters at its end, a plural, or one with characters
// the traits do not cover.
[[gnu::noinline]] bool changedCandidateRules(const Derived& rules, QStringView& word,
                                             QString& storage, WordTraits traits,
                                             bool applyAllRules)
{
    if (rules.plural) {
        storage = PluralToSingular(word, rules.caseSignificant);
        word = storage;
    }
    if (traits.plain)
        traits = wordTraits(word);
    if (!traits.plain)
        return passesRulesSlowly(rules, word, applyAllRules);
    return plainCandidateRules(rules, word, traits, applyAllRules);
}

// The word rules for the run at text[pos]; pos moves past the run. Returns false when the
// candidate is dropped; otherwise word holds it (a view into text or into storage).
[[gnu::always_inline]] inline bool
takeCandidate(const Derived& rules, const WordCharClasses& charClasses, QStringView text,
              qsizetype& pos, QStringView& word, QString& storage, bool applyAllRules)
{
    // The run of word characters, and the traits of its characters on the way while they are
    // below U+0100.
    const QChar* d = text.data();
    const qsizetype size = text.size();
    const qsizetype stop = (size - pos > kMaxRunLength) ? pos + kMaxRunLength : size;
    const auto& classes = charClasses.table;
    WordTraits traits;
    qsizetype i = pos;
    if (i < stop) {
        quint8 any = 0, all = 0xFF;
        for (; i < stop; ++i) {
            const char16_t c = d[i].unicode();
            if (c >= 256)
                break;
            const quint8 b = classes[c];
            if (!(b & WordCharClasses::Word))
                break;
            any |= b;
            all &= b;
        }
        traits.any = any;
        traits.all = all;
        traits.plain = !(traits.any & kSpace);
        if (i < stop && d[i].unicode() >= 256) {
            i += charClasses.runLength(d, i, size, stop - i);
            traits.plain = false;
        }
    }
    const qsizetype n = i - pos;
    word = text.sliced(pos, n);
    pos += n;
    if (n == 0)
        return false;
    // Trailing hyphens and double quotation marks go; trailing apostrophes stay.
    bool chopped = false;
    while (!word.isEmpty() && (word.back() == u'-' || word.back() == u'"')) {
        word.chop(1);
        chopped = true;
    }
    const qsizetype maxLength = rules.maxLength;
    if (applyAllRules) {
        // No later rule lengthens a word of that size, and plurals lose at most two letters.
        if (word.size() < 3 || word.size() > maxLength + 2)
            return false;
    }
    if (rules.plural || chopped || !traits.plain) [[unlikely]]
        return changedCandidateRules(rules, word, storage, traits, applyAllRules);
    return plainCandidateRules(rules, word, traits, applyAllRules);
}

// Where the occurrences of the table's entries are counted, by entry number: the one place
// that knows how the table keeps its counts.
using CountCells = qint32*;
inline CountCells countCellsOf(WordTable& table)
{
    return table.frequencies();
}
inline qint32& countCell(CountCells cells, qint32 entry)
{
    return cells[entry];
}

// Counts a run by the outcome the candidate cache remembered for it (cells and numWords: the
// table's, as the caller holds them). False when the outcome is unknown, or stale.
[[gnu::always_inline]] inline bool countOutcome(qint32& wordsMet, CountCells cells, qint32 numWords,
                                                qint32 outcome)
{
    if (outcome == CandidateCache::kUnknown || outcome > numWords)
        return false;
    // Counted without a branch: a run that is not counted adds 0 to the unused entry 0
    // (dropped, left out and counted runs alternate too irregularly to be guessed; the entry is
    // picked by a mask, as a conditional would be compiled into a branch).
    const qint32 counted = qint32(outcome > 0);
    wordsMet = checkedAdd(wordsMet, qint32(outcome != CandidateCache::kDropped));
    qint32& freq = countCell(cells, outcome & -counted);
    freq = checkedAdd(freq, counted);
    return true;
}

} // namespace

void WordScanner::MarkerStarts::build(const Regions& regions)
{
    *this = MarkerStarts();
    for (int i = 0; i < regions.count; ++i) {
        const QString& start = regions.starts[i];
        if (start.isEmpty())
            continue;
        const char16_t f = foldChar(start[0].unicode());
        if (f < 256)
            low[f >> 6] |= quint64(1) << (f & 63);
        else
            high.append(f);
    }
    // ASCII as it stands: A-Z (bits 1..26 of the second word) fold to a-z (bits 33..58).
    ascii[0] = low[0];
    ascii[1] = low[1] | ((low[1] >> 32) & (quint64(0x3FFFFFF) << 1));
    for (int w = 0; w < 2; ++w)
        for (quint64 bits = ascii[size_t(w)]; bits != 0; bits &= bits - 1) {
            if (asciiCount == int(std::size(asciiChars)))
                fewAscii = false;
            else
                asciiChars[asciiCount++] = char16_t(w * 64 + qCountTrailingZeroBits(bits));
        }
}

inline bool WordScanner::MarkerStarts::mayStart(char16_t c) const
{
    if (c < 128)
        return (ascii[c >> 6] >> (c & 63)) & 1;
    if (!high.isEmpty()) {
        const char16_t f = foldChar(c);
        if (f < 256)
            return low[f >> 6] & (quint64(1) << (f & 63));
        return high.contains(f);
    }
    // Above ASCII only a few characters lower-case into the first 256.
    const char16_t f = foldChar(c);
    return f < 256 && (low[f >> 6] & (quint64(1) << (f & 63)));
}

WordScanner::WordScanner()
{
    setRules(WordRules{});
}

void WordScanner::setRules(const WordRules& rules)
{
    const bool classesChange = !m_classes.built || rules.extraChars != m_rules.extraChars ||
                               rules.prohibitedInitialChars != m_rules.prohibitedInitialChars;
    const bool same = m_classes.built && rules == m_rules;
    m_rules = rules;
    if (classesChange)
        m_classes.build(m_rules.extraChars, m_rules.prohibitedInitialChars);
    m_classes.built = true;
    Derived& d = m_derived;
    d.caseSignificant = rules.caseSignificant;
    d.readingWords = rules.readingWordList;
    d.checkContractions = rules.checksContractions();
    d.ignoreNoVowel = rules.ignoreNoVowel;
    d.plural = rules.appliesPluralRule();
    d.maxLength = rules.maxWordLength;
    d.countDirectly = rules.passesEveryWord();
    // Whether a run is dropped, left out by a list or counted depends on the run and these
    // rules alone, so every outcome can be remembered; a list of words is read as it is.
    d.useCache = !d.readingWords && d.maxLength <= 0xFFFF && !m_sink;
    if (!same)
        forgetRuns();
}

void WordScanner::setOccurrenceSink(OccurrenceSink* sink)
{
    m_sink = sink;
    // The cache counts a run without telling anybody: while a sink listens, every word is taken
    // by the rules.
    m_derived.useCache = !m_derived.readingWords && m_derived.maxLength <= 0xFFFF && !m_sink;
    forgetRuns();
}

void WordScanner::setRegions(const Regions& regions)
{
    m_regions = regions;
    m_regions.count = qBound(0, m_regions.count, Regions::kMax);
    m_markerStarts.build(m_regions);
}

void WordScanner::forgetRuns()
{
    m_cache.clear();
    m_cacheTable = nullptr;
}

void WordScanner::checkCacheTable(const WordTable& table)
{
    if (m_cacheTable == &table && m_cacheEpoch == table.indexEpoch())
        return;
    m_cache.clear();
    m_cacheTable = &table;
    m_cacheEpoch = table.indexEpoch();
}

int WordScanner::regionStartAt(QStringView line, qsizetype pos) const
{
    if (pos < 0 || pos >= line.size())
        return -1;
    return findRegionStartAt(m_regions, line, pos);
}

void WordScanner::skipRegion(QStringView line, qsizetype& pos, bool regionStartsHere)
{
    if (m_openRegion < 0 || m_openRegion >= Regions::kMax)
        return;
    pos = std::max<qsizetype>(pos, 0);
    skipRegionAt(m_regions, m_derived.readingWords, m_openRegion, line, pos, regionStartsHere);
}

QString WordScanner::candidateAt(QStringView line, qsizetype& pos)
{
    pos = std::max<qsizetype>(pos, 0);
    if (pos >= line.size())
        return QString();
    QStringView word;
    QString storage;
    const bool kept = takeCandidate(m_derived, m_classes, line, pos, word, storage, false);
    return kept ? word.toString() : QString();
}

// When every word goes to the table as it is (countDirectly), a word the table holds already is
// counted in one step.
inline bool WordScanner::handOn(QStringView word, WordTable& table, CountingFeedback& feedback)
{
    if (m_derived.readingWords) {
        table.add(word, feedback);
        return true;
    }
    m_wordsMet = checkedAdd(m_wordsMet, 1);
    if (m_derived.countDirectly && table.countIndexed(m_derived.maxLength, word))
        return true;
    if (!PassesWordLists(m_rules, m_wordsToIgnore, word))
        return false;
    table.add(word, feedback);
    return true;
}

CutChars WordScanner::cutChars() const
{
    CutChars cuts{};
    // Character entities are recognised up to a space only, so nothing else may end a piece.
    const QStringView candidates =
        m_regions.characterEntities ? QStringView(u" ") : QStringView(u" \t,.:?()");
    for (const QChar c : candidates) {
        const char16_t u = c.unicode();
        if (m_classes.table[u] & (WordCharClasses::Word | WordCharClasses::Start))
            continue;
        // A tab is cleaned into a space before markers are looked for.
        const auto inMarker = [&](const QString& marker) {
            return marker.contains(c) || (u == u'\t' && marker.contains(u' '));
        };
        bool free = true;
        for (int i = 0; i < m_regions.count && free; ++i)
            free = !inMarker(m_regions.starts[i]) && !inMarker(m_regions.ends[i]);
        cuts[u] = free;
    }
    return cuts;
}

// The runs of the line in m_masks (of n units) that begin at or after from, into m_lineRuns with
// their keys (keyAt(start, end)); the count. The cache slot of each is fetched ahead, so that the
// memory loads of a line's lookups overlap instead of waiting one after the other. A run too
// long to be remembered ends the list at longRun (else -1): from there on the rest of the line
// takes the scan character by character.
template <typename KeyAt>
size_t WordScanner::collectRuns(qsizetype from, qsizetype& longRun, KeyAt keyAt)
{
    const WordRunMasks& masks = m_masks;
    const qsizetype n = masks.size();
    const bool everyRunMayStart = masks.everyRunMayStart();
    const quint64* runStarts = masks.runStarts();
    const quint64* nonWords = masks.nonWords();
    const qsizetype words = masks.wordCount();
    const size_t mostRuns = size_t(n / 2 + 1);
    if (m_lineRuns.size() < mostRuns)
        m_lineRuns.resize(mostRuns);
    LineRun* const runs = m_lineRuns.data();
    size_t runCount = 0;
    longRun = -1;
    const CandidateCache::View cache = m_cache.view();
    for (qsizetype k = 0; k < words; ++k) {
        // (Runs begin before the last character: the masks leave out one there.)
        for (quint64 bits = runStarts[k]; bits != 0; bits &= bits - 1) {
            qsizetype start = (k << 6) + qCountTrailingZeroBits(bits);
            // Mostly the run ends within the same 64 positions.
            const quint64 after = nonWords[k] & (~quint64(0) << (start & 63));
            const qsizetype end =
                after != 0 ? (k << 6) + qCountTrailingZeroBits(after) : masks.nextNonWord(start);
            // A run whose first characters may not begin a word starts further on.
            if (!everyRunMayStart && !masks.mayStart(start)) [[unlikely]] {
                start = masks.nextStart(start);
                if (start >= end)
                    continue;
                if (start >= n - 1)
                    return runCount;
            }
            if (start < from) [[unlikely]]
                continue;
            if (end - start > CandidateCache::kMaxLength) [[unlikely]] {
                longRun = start;
                return runCount;
            }
            LineRun& run = runs[runCount++];
            run.start = qint32(start);
            run.end = qint32(end);
            run.key = keyAt(start, end);
            __builtin_prefetch(cache.homeOf(run.key));
        }
    }
    return runCount;
}

// Counts the runs m_lineRuns[first..count) of text whose outcome the cache knows, up to the first
// it does not know; the index of that run (count when there is none). stopped: the scan was asked
// to stop.
template <typename Unit>
size_t WordScanner::countKnownRuns(const Unit* text, size_t first, size_t count, WordTable& table,
                                   CountingFeedback& feedback, bool& stopped)
{
    const LineRun* const runs = m_lineRuns.data();
    const std::atomic<bool>* const stopFlag = feedback.stopFlag();
    CandidateCache::View cache = m_cache.view();
    CountCells cells = countCellsOf(table);
    qint32 numWords = table.wordCount();
    // The words met are kept at hand, and handed back before anything else may read them.
    qint32 met = m_wordsMet;
    size_t r = first;
    for (; r < count; ++r) {
        const LineRun& run = runs[r];
        const qint32 outcome = cache.find(text + run.start, run.key);
        if (!countOutcome(met, cells, numWords, outcome)) [[unlikely]]
            break;
        if (stopFlag && !stopFlag->load(std::memory_order_relaxed)) [[likely]]
            continue;
        m_wordsMet = met;
        if (stopFlag || feedback.stopRequested()) {
            stopped = true;
            return r;
        }
        // Whoever answered may have made the table afresh (a test at a stop point): the runs
        // remembered for the old one are forgotten.
        checkCacheTable(table);
        cache = m_cache.view();
        cells = countCellsOf(table);
        numWords = table.wordCount();
    }
    m_wordsMet = met;
    return r;
}

bool WordScanner::scanAsciiLine(QByteArrayView bytes, bool lowerCase, WordTable& table,
                                CountingFeedback& feedback)
{
    const Derived& rules = m_derived;
    const MarkerStarts& markers = m_markerStarts;
    const bool commentsPossible = m_regions.count > 0;
    // With the space that ends the line.
    const qsizetype n = bytes.size() + 1;
    if (!rules.useCache || m_openRegion != -1 || m_regions.characterEntities ||
        (commentsPossible && !markers.fewAscii) || n > WordRunMasks::kMaxLine)
        return false;
    // Room after the line: the masks take sixteen bytes at a time, a key eight.
    const size_t room = size_t(n) + 32;
    if (m_lineBytes.size() < room)
        m_lineBytes.resize(room);
    quint8* const b = m_lineBytes.data();
    std::memcpy(b, bytes.data(), size_t(n - 1));
    b[n - 1] = ' ';
    if (!m_masks.buildFromAscii(b, n, lowerCase, m_classes, markers.asciiChars,
                                commentsPossible ? markers.asciiCount : 0))
        return false;
    prepareTable(table);

    qsizetype longRun = -1;
    const size_t runCount = collectRuns(0, longRun, [b](qsizetype start, qsizetype end) {
        return CandidateCache::keyOfBytes(b + start, end - start);
    });
    bool stopped = false;
    const size_t r = countKnownRuns(b, 0, runCount, table, feedback, stopped);
    if (stopped || (r == runCount && longRun < 0))
        return true;
    // A run met for the first time (or a long one): the rest of the line takes the way of
    // decoded text.
    QString& line = m_asciiLine;
    line.reserve(n + 16);
    DecodeAnsiLineInto(bytes, line, lowerCase);
    line += u' ';
    scanFrom(line, r < runCount ? m_lineRuns[r].start : longRun, table, feedback, false,
             commentsPossible);
    return true;
}

void WordScanner::scanLine(QString& line, WordTable& table, CountingFeedback& feedback,
                           bool lineGoesOn)
{
    const Derived& rules = m_derived;
    const bool hyphenRule = !rules.readingWords;
    const bool clean = MayNeedCleaning(line, hyphenRule);
    if (clean)
        CleanLineInPlace(line, false);
    bool commentsPossible = true;
    if (!rules.readingWords) {
        commentsPossible = m_regions.count > 0;
        if (clean)
            ReplaceDoubleHyphensInPlace(line);
        if (m_regions.characterEntities)
            line = ReplaceCharacterEntities(line);
    }
    if (m_sink)
        m_sink->lineScanned(line, lineGoesOn);
    scanFrom(line, 0, table, feedback, lineGoesOn, commentsPossible);
    if (m_sink)
        m_sink->lineEnded();
}

// Known words are counted through the table's index (and the cache learns their entries from
// it): it covers every entry from here on.
void WordScanner::prepareTable(WordTable& table)
{
    const Derived& rules = m_derived;
    table.setMaxWordLength(rules.maxLength);
    if (rules.countDirectly || rules.useCache)
        table.indexAll();
    if (rules.useCache)
        checkCacheTable(table);
}

void WordScanner::scanFrom(QString& line, qsizetype from, WordTable& table,
                           CountingFeedback& feedback, bool lineGoesOn, bool commentsPossible)
{
    const Derived& rules = m_derived;
    const WordCharClasses& classes = m_classes;
    prepareTable(table);

    const QStringView text(line);
    const QChar* d = line.constData();
    const char16_t* u = reinterpret_cast<const char16_t*>(d);
    const qsizetype n = line.size();
    const qsizetype readable = n + line.data_ptr().freeSpaceAtEnd();
    const MarkerStarts& markers = m_markerStarts;
    // A region still open from an earlier line is ended by its end marker only.
    bool regionStartsHere = m_openRegion < 0;
    QString storage;
    // A flag is read at every word; otherwise feedback is asked, and may change the table
    // (whatever the scan holds of it is taken again after each question).
    const std::atomic<bool>* const stopFlag = feedback.stopFlag();
    const auto stopNow = [&] {
        return stopFlag ? stopFlag->load(std::memory_order_relaxed) : feedback.stopRequested();
    };
    // Asked without a flag, whoever answered may have made the table afresh (a test at a stop
    // point): the runs remembered for the old one are forgotten.
    const auto afterQuestion = [&] {
        if (!stopFlag && rules.useCache)
            checkCacheTable(table);
    };

    // The ASCII characters that can start neither a word nor a region: the scan passes them
    // (and the spaces after each) without stopping.
    std::array<quint64, 2> stops = classes.asciiStart;
    if (commentsPossible) {
        stops[0] |= markers.ascii[0];
        stops[1] |= markers.ascii[1];
    }
    const auto plain = [&stops](char16_t c) {
        return c < 128 && !((stops[c >> 6] >> (c & 63)) & 1);
    };

    qsizetype pos = from;
    // The spaces after a character that begins nothing are passed at once, unless a region's
    // start marker may begin with a space (markers of the user's own).
    const bool spaceMayStartRegion = commentsPossible && markers.mayStart(u' ');
    const auto passSpaces = [&] {
        if (!spaceMayStartRegion)
            while (pos < n && u[pos] == u' ')
                ++pos;
    };
    // Each plain character is a step of its own: the spaces right after it are passed too.
    const auto passPlainChars = [&] {
        while (pos < n - 1 && plain(u[pos])) {
            ++pos;
            passSpaces();
        }
    };

    // The run pos..end met before: counted (or dropped) as it was then, and pos moves past it.
    // False when the cache does not know it; key is then the run's key.
    const auto countRemembered = [&](qsizetype end, CandidateCache::Key & key)
        __attribute__((always_inline))
    {
        key = CandidateCache::keyOf(u + pos, end - pos, readable - pos);
        const qint32 outcome = m_cache.find(u + pos, key);
        if (!countOutcome(m_wordsMet, countCellsOf(table), table.wordCount(), outcome))
            return false;
        pos = end;
        return true;
    };
    // The word at pos by the word rules; pos moves past it. When the run pos..end (end > pos)
    // can be remembered, its outcome goes to the cache under key.
    const auto takeByRules = [&](qsizetype end, const CandidateCache::Key& key) {
        const qsizetype start = pos;
        QStringView word;
        const bool kept = takeCandidate(rules, classes, text, pos, word, storage, true);
        const bool toTable = kept && handOn(word, table, feedback);
        if (toTable && m_sink)
            m_sink->wordCounted(word, start, pos);
        if (end > start && pos == end && rules.useCache) {
            const qint32 outcome = !kept     ? CandidateCache::kDropped
                                   : toTable ? table.findIndexed(word)
                                             : CandidateCache::kLeftOut;
            // (A word the table did not take has no entry to be counted in.)
            if (outcome != 0 || !kept)
                m_cache.insert(u + start, key, outcome);
        }
    };
    // Takes the word at pos, a character that may start one, and moves pos past it.
    const auto takeWord = [&] {
        CandidateCache::Key key;
        qsizetype end = -1;
        if (rules.useCache) {
            end = cacheableRunEnd(classes, u, pos, n, readable);
            if (end > pos && countRemembered(end, key))
                return;
        }
        takeByRules(end, key);
    };

    // A line of ASCII text in which no region can begin (the usual line) goes from word to word
    // by the masks. When a run is too long to be remembered, the rest of the line takes the scan
    // below, which can go on from any position between two words.
    if (rules.useCache && m_openRegion == -1) {
        // The characters a region may begin with; a line holding one takes the scan below.
        const char16_t* markerChars = markers.asciiChars;
        const int markerCount = commentsPossible ? markers.asciiCount : 0;
        const bool fewMarkerChars = !commentsPossible || markers.fewAscii;
        WordRunMasks& masks = m_masks;
        if (fewMarkerChars && masks.build(u, n, readable, classes, markerChars, markerCount)) {
            qsizetype longRun = -1;
            const size_t runCount = collectRuns(from, longRun, [&](qsizetype start, qsizetype end) {
                return CandidateCache::keyOf(u + start, end - start, readable - start);
            });
            const LineRun* const runs = m_lineRuns.data();
            for (size_t r = 0;; ++r) {
                bool stopped = false;
                r = countKnownRuns(u, r, runCount, table, feedback, stopped);
                if (stopped)
                    return;
                if (r == runCount)
                    break;
                // A new word may move the table's entries and the cache's slots.
                pos = runs[r].start;
                takeByRules(runs[r].end, runs[r].key);
                if (stopNow())
                    return;
                afterQuestion();
            }
            if (longRun < 0)
                return;
            pos = longRun;
        }
    }

    while (pos < n - 1) {
        if (commentsPossible) {
            if (m_openRegion == -1 && markers.mayStart(d[pos].unicode()))
                m_openRegion = findRegionStartAt(m_regions, text, pos);
            while (m_openRegion >= 0) {
                if (m_openRegion >= Regions::kMax) { // never set by this program; no region
                    m_openRegion = -1;
                    break;
                }
                const qsizetype regionFrom = regionStartsHere ? pos : 0;
                skipRegionAt(m_regions, rules.readingWords, m_openRegion, text, pos,
                             regionStartsHere, lineGoesOn);
                if (m_sink)
                    m_sink->regionSkipped(regionFrom, pos);
                regionStartsHere = true;
                if (pos >= n)
                    return;
                if (pos == n - 1 && d[pos] == u' ') {
                    m_openRegion = -1;
                    return;
                }
                m_openRegion = markers.mayStart(d[pos].unicode())
                                   ? findRegionStartAt(m_regions, text, pos)
                                   : -1;
            }
        }
        regionStartsHere = true;
        if (classes.charLength(d, pos, n, WordCharClasses::Start) > 0) {
            takeWord();
            if (stopNow())
                return;
            afterQuestion();
        } else {
            ++pos;
            passSpaces();
            if (pos >= n)
                return;
        }
        passPlainChars();
    }
}
