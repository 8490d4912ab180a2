#include "engine/word_extraction.h"

#include "engine/candidate_cache.h"
#include "engine/comment_markers.h"
#include "engine/context.h"
#include "engine/event_pump.h"
#include "engine/word_acceptance.h"
#include "engine/word_normalization.h"
#include "engine/word_run_masks.h"
#include "engine/word_table.h"
#include "input/markup.h"
#include "support/run_error.h"

#include <QVarLengthArray>
#include <array>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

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
int findCommentStartAt(const CountingState& state, QStringView text, qsizetype pos)
{
    for (int i = 0; i < state.intNumCommentMarkers; ++i) {
        const QString& start = state.strStartMarkers[i];
        if (start.isEmpty() || !matchesAt(text, pos, QStringView(start)))
            continue;
        if (start == u"&" && state.strEndMarkers[i] == u";" && state.blnCharacterEntitiesPossible)
            return EntityLength(text.sliced(pos)) > 0 ? i : -1;
        // Only the XML set knows CDATA sections; elsewhere the opener is an ordinary tag.
        if (IsXmlMarkerSet(state.strStartMarkers[0]) && isCdataOpener(text, pos))
            return kCdataCode;
        return i;
    }
    return -1;
}

// Moves pos past the region state.intWithinComment (or to the end of the text).
void skipCommentAt(CountingState& state, QStringView text, qsizetype& pos, bool regionStartsHere)
{
    const int i = state.intWithinComment;
    if (i == kCdataCode && IsXmlMarkerSet(state.strStartMarkers[0]) && !state.blnReadingWords) {
        // The section's content is read as text; its closing "]]>" cannot start a word.
        pos += 9;
        state.intWithinComment = -1;
        return;
    }
    const QString& end = state.strEndMarkers[i];
    if (regionStartsHere && !end.isEmpty() && state.blnCharacterEntitiesPossible &&
        text.sliced(pos).startsWith(u"&#")) {
        // A numeric character reference, with whatever letters follow it. The region's marker
        // is left as it is; the caller looks for a new region at the new position.
        pos = SkipWhileIn(text, qint32(pos + 3), NumericReferenceChars()) - 1;
        return;
    }
    if (end.isEmpty()) {
        pos = text.size();
        state.intWithinComment = -1;
        return;
    }
    const qsizetype p = indexOfFolded(text, pos, end);
    if (p >= 0) {
        pos = p + end.size();
        state.intWithinComment = -1;
    } else {
        pos = text.size();
    }
}

// A quick test whether a character can begin one of the start markers in use.
struct MarkerFirstChars {
    std::array<quint64, 4> low{};
    std::array<quint64, 2> ascii{}; // the same test for the unfolded ASCII characters
    QVarLengthArray<char16_t, 4> high;

    explicit MarkerFirstChars(const CountingState& state)
    {
        for (int i = 0; i < state.intNumCommentMarkers; ++i) {
            const QString& start = state.strStartMarkers[i];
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
    }
    bool mayStart(char16_t c) const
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
};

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
bool passesRulesSlowly(const Context& ctx, QStringView word, bool applyAllRules)
{
    const Settings& settings = ctx.settings;
    const CountingState& state = ctx.state;
    if (!settings.AllowWordsWithApostrophes && !state.blnReadingWords && IsContractionStem(word))
        return false;
    if (settings.IgnoreNoVowel && HasNoVowel(word))
        return false;
    if (!applyAllRules)
        return !word.isEmpty();
    if (word.size() > state.intMaxPermittedWordLength || word.size() < 3)
        return false;
    if (IsSingleRepeatedChar(word) || IsRomanNumeral(word))
        return false;
    return true;
}

bool allowedByPluralRule(const Context& ctx)
{
    return ctx.settings.DropFinalS && ctx.state.intLanguageSelected == 0 &&
           !ctx.state.blnReadingWords;
}

// The settings the word rules consult for every candidate, read once and read again whenever
// events have run (a handler may change them), so the scan does not fetch them word by word.
struct WordRules {
    bool readingWords = false;
    bool checkContractions = false;
    bool ignoreNoVowel = false;
    bool plural = false;
    bool countDirectly = false; // known words are counted through the index in one step
    qint32 maxLength = 0;
    // countDirectly, and the candidate cache holds outcomes found under these rules.
    bool useCache = false;

    explicit WordRules(const Context& ctx) { refresh(ctx); }
    void refresh(const Context& ctx)
    {
        CountingState& state = ctx.state;
        readingWords = state.blnReadingWords;
        checkContractions = !ctx.settings.AllowWordsWithApostrophes && !readingWords;
        ignoreNoVowel = ctx.settings.IgnoreNoVowel != 0;
        plural = allowedByPluralRule(ctx);
        countDirectly = PassesEveryWord(ctx.settings, state) && IndexCoversTable(state.table);
        maxLength = state.intMaxPermittedWordLength;
        useCache = countDirectly && !readingWords;
        if (useCache) {
            // Everything a run's outcome depends on besides its characters.
            const quint64 stamp = (quint64(state.charClasses.version & 0xFFFF) << 48) |
                                  (quint64(state.table.index.epoch() & 0xFFFFFF) << 24) |
                                  (quint64(quint32(maxLength) & 0xFFFF) << 8) |
                                  (quint64(checkContractions) << 3) |
                                  (quint64(ignoreNoVowel) << 2) | (quint64(plural) << 1) |
                                  quint64(ctx.settings.CaseSignificant != 0);
            if (stamp != state.candidateCacheStamp || maxLength > 0xFFFF) {
                state.candidateCache.clear();
                state.candidateCacheStamp = stamp;
            }
        }
    }
};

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
inline bool plainCandidateRules(const WordRules& rules, QStringView word, const WordTraits& traits,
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

// The word rules for the run at text[pos]; pos moves past the run. Returns false when the
// candidate is dropped; otherwise word holds it (a view into text or into storage).
bool takeCandidate(const Context& ctx, const WordRules& rules, QStringView text, qsizetype& pos,
                   QStringView& word, QString& storage, bool applyAllRules);

// The rules for a candidate that lost characters at its end, a plural, or one with characters
// the traits do not cover.
[[gnu::noinline]] bool changedCandidateRules(const Context& ctx, QStringView& word,
                                             QString& storage, WordTraits traits,
                                             bool applyAllRules)
{
    if (allowedByPluralRule(ctx)) {
        storage = PluralToSingular(word, ctx.settings.CaseSignificant != 0);
        word = storage;
    }
    if (traits.plain)
        traits = wordTraits(word);
    if (!traits.plain)
        return passesRulesSlowly(ctx, word, applyAllRules);
    return plainCandidateRules(WordRules(ctx), word, traits, applyAllRules);
}

[[gnu::always_inline]] inline bool takeCandidate(const Context& ctx, const WordRules& rules,
                                                 QStringView text, qsizetype& pos,
                                                 QStringView& word, QString& storage,
                                                 bool applyAllRules)
{
    CountingState& state = ctx.state;
    // The run of word characters, and the traits of its characters on the way while they are
    // below U+0100.
    const QChar* d = text.data();
    const qsizetype size = text.size();
    const qsizetype stop = (size - pos > kMaxRunLength) ? pos + kMaxRunLength : size;
    const auto& classes = state.charClasses.table;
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
            i += state.charClasses.runLength(d, i, size, stop - i);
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
        return changedCandidateRules(ctx, word, storage, traits, applyAllRules);
    return plainCandidateRules(rules, word, traits, applyAllRules);
}

// Counts a run by the outcome the candidate cache remembered for it (entries and numWords: the
// table's, as the caller holds them). False when the outcome is unknown, or stale.
[[gnu::always_inline]] inline bool countOutcome(CountingState& state, WordEntry* entries,
                                                qint32 numWords, qint32 outcome)
{
    if (outcome == CandidateCache::kUnknown || outcome > numWords)
        return false;
    // Counted without a branch: a dropped run adds 0 to the unused entry 0 (dropped and counted
    // runs alternate too irregularly to be guessed).
    const qint32 counted = outcome != CandidateCache::kDropped;
    state.lngTotalNumOccurrences = checkedAdd(state.lngTotalNumOccurrences, counted);
    qint32& freq = entries[outcome].lngFreq;
    freq = checkedAdd(freq, counted);
    return true;
}

// When GetWords2 would pass the word on to the table unchanged (PassesEveryWord), a word the
// table holds already is counted in one step. Asked for every word: an event handler may change
// the settings or the lists between two words, so rules is read again after events ran.
// countdown: the event pump's countdown, kept by the caller while it scans.
void handOn(const Context& ctx, WordRules& rules, int& countdown, QStringView word)
{
    CountingState& state = ctx.state;
    if (rules.readingWords) {
        state.intEventPumpCountdown = countdown;
        AddWordToList(ctx, word);
        countdown = state.intEventPumpCountdown;
        rules.refresh(ctx);
    } else {
        state.lngTotalNumOccurrences = checkedAdd(state.lngTotalNumOccurrences, 1);
        if (!rules.countDirectly || !CountIndexedWord(state.table, rules.maxLength, word)) {
            state.intEventPumpCountdown = countdown;
            GetWords2(ctx, word);
            countdown = state.intEventPumpCountdown;
            rules.refresh(ctx);
        }
    }
}

} // namespace

void BuildAllowedExtraChars(const Settings& settings, CountingState& state)
{
    QString extra;
    if (settings.AllowWordsWithHyphens)
        extra += u'-';
    if (settings.AllowWordsWithApostrophes)
        extra += u"'\u2018";
    if (settings.AllowWordsWithNumerals)
        extra += u"0123456789";
    state.strAllowedExtraChars = extra;
}

void SetCommentMarkers(CountingState& state, const QString& kind)
{
    if (kind == u"C") {
        state.strStartMarkers[0] = QStringLiteral("/*");
        state.strEndMarkers[0] = QStringLiteral("*/");
        state.strStartMarkers[1] = QStringLiteral("//");
        state.strEndMarkers[1] = QString();
        state.intNumCommentMarkers = 2;
        return;
    }
    if (const std::optional<CommentMarkers> markers = MarkupCommentMarkers(kind)) {
        UseCommentMarkers(state, *markers);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        state.strStartMarkers[i] = QString();
        state.strEndMarkers[i] = QString();
    }
    state.intNumCommentMarkers = 0;
}

void SetPlainTextCommentMarkers(const Settings& settings, CountingState& state)
{
    if (!settings.AllowCommentMarkers) {
        SetCommentMarkers(state, QString());
        return;
    }
    for (int i = 0; i < 2; ++i) {
        state.strStartMarkers[i] = settings.StartComment[i];
        state.strEndMarkers[i] = settings.EndComment[i];
    }
    state.intNumCommentMarkers = 2;
}

bool IsWordChar(QChar c, bool allowDigits, QStringView extraChars)
{
    const char16_t u = c.unicode();
    if (u < 256 ? IsLatin1Letter(u) : c.isLetter())
        return true;
    if (allowDigits && u >= u'0' && u <= u'9')
        return true;
    return extraChars.contains(c);
}

qint32 WordCharRunLength(QStringView s, qint32 start, QStringView extraChars)
{
    if (start < 1 || start > s.size())
        return 0;
    WordCharClasses classes;
    classes.build(extraChars, {});
    return qint32(classes.runLength(s.data(), start - 1, s.size(), kMaxRunLength));
}

namespace {

// Index of the first character that is a control up to CR or a no-break space (or near
// before it), looking at four characters at a time; most lines hold none.
qsizetype skipPlainChars(const char16_t* p, qsizetype n)
{
    constexpr quint64 kOnes = 0x0001000100010001ULL;
    constexpr quint64 kHighs = 0x8000800080008000ULL;
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight at a time: a unit below 14 (unsigned) or equal to 0xA0.
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i nbsp = _mm_set1_epi16(0xA0);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i isBelow = _mm_cmpeq_epi16(_mm_subs_epu16(v, thirteen), _mm_setzero_si128());
        const __m128i isNbsp = _mm_cmpeq_epi16(v, nbsp);
        if (_mm_movemask_epi8(_mm_or_si128(isBelow, isNbsp)) != 0)
            return i;
    }
#endif
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        // A lane below 14, or a lane equal to 0xA0 (a zero lane after the XOR).
        const quint64 below = (x - 14 * kOnes) & ~x & kHighs;
        const quint64 y = x ^ (0xA0 * kOnes);
        const quint64 nbsp = (y - kOnes) & ~y & kHighs;
        if (below | nbsp)
            return i;
    }
    return i;
}

} // namespace

namespace {
// False when the line holds nothing that cleaning (a control character up to CR, a no-break
// space) or the double-hyphen rule (two hyphens in a row) could change, as most lines do. One
// pass, eight characters at a time, reading into the room after the line (whatever is there is
// ignored). True whenever in doubt, and when there is too little room to look that way.
bool mayNeedCleaning(const QString& s, bool hyphens)
{
#ifdef __SSE2__
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    const qsizetype readable = n + s.data_ptr().freeSpaceAtEnd();
    if (readable < ((n + 7) & ~qsizetype(7)) + 1)
        return true;
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i nbsp = _mm_set1_epi16(0xA0);
    const __m128i hyphen = _mm_set1_epi16(hyphens ? u'-' : 0xFFFF);
    const __m128i zero = _mm_setzero_si128();
    for (qsizetype i = 0; i < n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(v, thirteen), zero);
        const __m128i pair =
            _mm_and_si128(_mm_cmpeq_epi16(v, hyphen), _mm_cmpeq_epi16(next, hyphen));
        const __m128i found = _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi16(v, nbsp)), pair);
        unsigned bits = unsigned(_mm_movemask_epi8(found));
        // Two mask bits per unit. (A pair "found" with a unit past the end only costs the
        // full look.)
        if (i + 8 > n)
            bits &= (1u << (2 * (n - i))) - 1;
        if (bits != 0)
            return true;
    }
    return false;
#else
    Q_UNUSED(s);
    Q_UNUSED(hyphens);
    return true;
#endif
}
} // namespace

void CleanLineInPlace(QString& s, bool keepTabs)
{
    // Characters that cleaning changes: backspace, tab, LF, form feed, CR, no-break space.
    const auto needsWork = [keepTabs](char16_t c) {
        return c == 8 || c == 10 || c == 12 || c == 13 || c == 0xA0 || (c == 9 && !keepTabs);
    };
    const qsizetype n = s.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    qsizetype first = skipPlainChars(p, n);
    while (first < n && !needsWork(p[first]))
        ++first;
    if (first == n)
        return;
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    qsizetype w = first;
    bool afterCr = false; // a CR LF pair makes one space; backspaces between them are gone
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = d[i];
        if (c == 8)
            continue;
        if (c == 10 && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = (c == 13);
        d[w++] = needsWork(c) ? u' ' : c;
    }
    s.truncate(w);
}

QString CleanLine(const QString& s, bool keepTabs)
{
    QString r = s;
    CleanLineInPlace(r, keepTabs);
    return r;
}

namespace {
// Position of the next "--" at or after from, or -1. Looks at eight pairs at a time: most
// lines hold none.
qsizetype nextDoubleHyphen(QStringView s, qsizetype from)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i hyphen = _mm_set1_epi16(u'-');
    for (; i + 9 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(a, hyphen), _mm_cmpeq_epi16(b, hyphen));
        if (_mm_movemask_epi8(both) != 0)
            break;
    }
#endif
    for (; i + 1 < n; ++i)
        if (p[i] == u'-' && p[i + 1] == u'-')
            return i;
    return -1;
}
} // namespace

void ReplaceDoubleHyphensInPlace(QString& s)
{
    qsizetype p = nextDoubleHyphen(s, 0);
    if (p < 0)
        return;
    QChar* d = s.data();
    const qsizetype n = s.size();
    while (p >= 0) {
        // 0-based p: an occurrence at the first two positions stays.
        const bool commentOpener = p >= 2 && d[p - 2] == u'<' && d[p - 1] == u'!';
        const bool commentCloser = p + 2 < n && d[p + 2] == u'>';
        if (p >= 2 && !commentOpener && !commentCloser) {
            d[p] = u' ';
            d[p + 1] = u' ';
        }
        p = nextDoubleHyphen(QStringView(d, n), p + 2);
    }
}

QString ReplaceDoubleHyphens(const QString& s)
{
    QString r = s;
    ReplaceDoubleHyphensInPlace(r);
    return r;
}

int FindCommentStart(const CountingState& state)
{
    const qsizetype pos = state.lngLP - 1;
    if (pos < 0 || pos >= state.strLine.size())
        return -1;
    return findCommentStartAt(state, state.strLine, pos);
}

void SkipComment(CountingState& state, bool regionStartsHere)
{
    if (state.intWithinComment < 0 || state.intWithinComment > 9)
        return;
    const QString text = state.strLine;
    qsizetype pos = std::max<qsizetype>(state.lngLP - 1, 0);
    skipCommentAt(state, text, pos, regionStartsHere);
    state.lngLP = qint32(pos + 1);
}

QString GetCandidateWord(const Context& ctx)
{
    CountingState& state = ctx.state;
    state.charClasses.update(state.strAllowedExtraChars, state.strProhibitedInitialOrFinalChars);
    const QString text = state.strLine;
    qsizetype pos = std::max<qsizetype>(state.lngLP - 1, 0);
    if (pos >= text.size())
        return QString();
    QStringView word;
    QString storage;
    const bool kept = takeCandidate(ctx, WordRules(ctx), text, pos, word, storage, false);
    state.lngLP = qint32(pos + 1);
    return kept ? word.toString() : QString();
}

void ExtractWordsFromLine(const Context& ctx)
{
    CountingState& state = ctx.state;

    const bool hyphenRule = !state.blnReadingWords;
    const bool clean = mayNeedCleaning(state.strLine, hyphenRule);
    if (clean)
        CleanLineInPlace(state.strLine, false);
    bool commentsPossible = true;
    if (!state.blnReadingWords) {
        commentsPossible = state.intNumCommentMarkers > 0;
        if (clean)
            ReplaceDoubleHyphensInPlace(state.strLine);
        if (state.blnCharacterEntitiesPossible)
            state.strLine = ReplaceCharacterEntities(state.strLine);
    }
    state.blnCommentsPossible = commentsPossible;
    state.charClasses.update(state.strAllowedExtraChars, state.strProhibitedInitialOrFinalChars);
    const WordCharClasses& classes = state.charClasses;

    // A shared copy: the scan keeps its text even if an event handler replaces strLine.
    const QString line = state.strLine;
    const QStringView text(line);
    const QChar* d = line.constData();
    const char16_t* u = reinterpret_cast<const char16_t*>(d);
    const qsizetype n = line.size();
    const qsizetype readable = n + line.data_ptr().freeSpaceAtEnd();
    const bool pump = state.blnStartUpCompleted;
    const MarkerFirstChars markers(state);
    // A region still open from an earlier line is ended by its end marker only.
    bool regionStartsHere = state.intWithinComment < 0;
    QString storage;
    WordRules rules(ctx);
    // The pump's countdown is kept here while the line is scanned and handed back to the state
    // whenever other code may use it.
    int countdown = state.intEventPumpCountdown;
    // Events may change the settings: the rules are read again whenever they have run. True when
    // events had their turn.
    const auto pumpEvents = [&] {
        if (--countdown > 0)
            return false;
        state.intEventPumpCountdown = countdown;
        ProcessPendingEventsNow(ctx);
        countdown = state.intEventPumpCountdown;
        rules.refresh(ctx);
        return true;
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

    qsizetype pos = 0;
    // Each plain character is a step of its own: the spaces right after it are passed too.
    const auto passPlainChars = [&] {
        while (pos < n - 1 && plain(u[pos])) {
            ++pos;
            while (pos < n && u[pos] == u' ')
                ++pos;
        }
    };
    const auto finish = [&] {
        state.lngLP = qint32(pos + 1);
        state.intEventPumpCountdown = countdown;
    };

    // The run pos..end met before: counted (or dropped) as it was then, and pos moves past it.
    // False when the cache does not know it; key is then the run's key.
    const auto countRemembered = [&](qsizetype end, CandidateCache::Key & key)
        __attribute__((always_inline))
    {
        key = CandidateCache::keyOf(u + pos, end - pos, readable - pos);
        const qint32 outcome = state.candidateCache.find(u + pos, key);
        if (!countOutcome(state, state.table.entries.data(), state.table.lngNumWords, outcome))
            return false;
        pos = end;
        return true;
    };
    // The word at pos by the word rules; pos moves past it. When the run pos..end (end > pos)
    // can be remembered, its outcome goes to the cache under key.
    const auto takeByRules = [&](qsizetype end, const CandidateCache::Key& key) {
        const qsizetype start = pos;
        const quint64 stampBefore = state.candidateCacheStamp;
        QStringView word;
        const bool kept = takeCandidate(ctx, rules, text, pos, word, storage, true);
        if (kept)
            handOn(ctx, rules, countdown, word);
        if (end > start && pos == end && rules.useCache &&
            state.candidateCacheStamp == stampBefore) {
            const qint32 outcome =
                kept ? FindIndexedWord(state.table, word) : CandidateCache::kDropped;
            if (outcome != 0 || !kept)
                state.candidateCache.insert(u + start, key, outcome);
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
    // by the masks. Whenever events have run, or a run is too long to be remembered, the rest of
    // the line takes the scan below, which can go on from any position between two words.
    if (rules.useCache && state.intWithinComment == -1) {
        // The characters a region may begin with; a line holding one takes the scan below.
        char16_t markerChars[8];
        int markerCount = 0;
        bool fewMarkerChars = true;
        if (commentsPossible) {
            for (int w = 0; w < 2; ++w)
                for (quint64 bits = markers.ascii[size_t(w)]; bits != 0; bits &= bits - 1) {
                    if (markerCount == 8)
                        fewMarkerChars = false;
                    else
                        markerChars[markerCount++] =
                            char16_t(w * 64 + qCountTrailingZeroBits(bits));
                }
        }
        WordRunMasks& masks = state.wordRunMasks;
        if (fewMarkerChars && masks.build(u, n, readable, classes, markerChars, markerCount)) {
            const bool everyRunMayStart = masks.everyRunMayStart();
            const quint64* runStarts = masks.runStarts();
            const quint64* nonWords = masks.nonWords();
            const qsizetype words = masks.wordCount();
            bool lineDone = true;
            CandidateCache::View cache = state.candidateCache.view();
            WordEntry* entries = state.table.entries.data();
            qint32 numWords = state.table.lngNumWords;
            for (qsizetype k = 0; k < words && lineDone; ++k) {
                // (Runs begin before the last character: the masks leave out one there.)
                for (quint64 bits = runStarts[k]; bits != 0; bits &= bits - 1) {
                    qsizetype start = (k << 6) + qCountTrailingZeroBits(bits);
                    // Mostly the run ends within the same 64 positions.
                    const quint64 after = nonWords[k] & (~quint64(0) << (start & 63));
                    const qsizetype end = after != 0 ? (k << 6) + qCountTrailingZeroBits(after)
                                                     : masks.nextNonWord(start);
                    // A run whose first characters may not begin a word starts further on.
                    if (!everyRunMayStart && !masks.mayStart(start)) [[unlikely]] {
                        start = masks.nextStart(start);
                        if (start >= end)
                            continue;
                        if (start >= n - 1)
                            break;
                    }
                    pos = start;
                    if (end - start > CandidateCache::kMaxLength) [[unlikely]] {
                        lineDone = false;
                        break;
                    }
                    // Events have their turn before and after each word. While the countdown
                    // is far from its end neither turn comes, and both steps are taken at once.
                    bool eventsAfter = false;
                    if (pump) {
                        if (countdown > 2) {
                            countdown -= 2;
                        } else {
                            if (pumpEvents()) {
                                lineDone = false;
                                break;
                            }
                            eventsAfter = true;
                        }
                    }
                    // A run met before, counted with the values at hand.
                    const CandidateCache::Key key =
                        CandidateCache::keyOf(u + start, end - start, readable - start);
                    // The rules can change only while events run or a word takes the rules.
                    bool rulesMayHaveChanged = false;
                    if (countOutcome(state, entries, numWords, cache.find(u + start, key)))
                        [[likely]] {
                        pos = end;
                    } else {
                        takeByRules(end, key);
                        rulesMayHaveChanged = true;
                    }
                    if (eventsAfter && pumpEvents())
                        rulesMayHaveChanged = true;
                    if (state.blnStop) {
                        finish();
                        return;
                    }
                    if (rulesMayHaveChanged) [[unlikely]] {
                        if (!rules.useCache) {
                            lineDone = false;
                            break;
                        }
                        // The cache and the table may have changed too.
                        cache = state.candidateCache.view();
                        entries = state.table.entries.data();
                        numWords = state.table.lngNumWords;
                    }
                }
            }
            if (lineDone) {
                passPlainChars();
                finish();
                return;
            }
        }
    }

    while (pos < n - 1) {
        if (pump)
            pumpEvents();
        if (commentsPossible) {
            if (state.intWithinComment == -1 && markers.mayStart(d[pos].unicode()))
                state.intWithinComment = findCommentStartAt(state, text, pos);
            while (state.intWithinComment >= 0) {
                if (state.intWithinComment > 9) { // never set by this program; no region
                    state.intWithinComment = -1;
                    break;
                }
                skipCommentAt(state, text, pos, regionStartsHere);
                regionStartsHere = true;
                if (pos >= n) {
                    finish();
                    return;
                }
                if (pos == n - 1 && d[pos] == u' ') {
                    state.intWithinComment = -1;
                    finish();
                    return;
                }
                state.intWithinComment =
                    markers.mayStart(d[pos].unicode()) ? findCommentStartAt(state, text, pos) : -1;
                if (pump)
                    pumpEvents();
            }
        }
        regionStartsHere = true;
        if (classes.charLength(d, pos, n, WordCharClasses::Start) > 0) {
            takeWord();
            if (pump)
                pumpEvents();
            if (state.blnStop) {
                finish();
                return;
            }
        } else {
            ++pos;
            while (pos < n && d[pos] == u' ')
                ++pos;
            if (pos >= n) {
                finish();
                return;
            }
        }
        passPlainChars();
    }
    finish();
}
