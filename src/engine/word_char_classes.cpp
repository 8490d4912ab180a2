/*
 * Builds the per-character class tables that word scanning reads. A fixed rule table (vowel, Roman
 * numeral letter and space bits) is made once for the first 256 characters. build adds Word and
 * Start bits for letters and the extra set, keeps extra characters above U+00FF in two strings,
 * and derives a 128-bit ASCII start mask and up to eight ASCII ranges from the same bits. update
 * calls build only when a set changed. charLength and runLength then classify text from these
 * tables, testing Unicode letters and the high strings above U+00FF.
 */
#include "engine/word_char_classes.h"

#include "support/word_normalization.h"

#include <string_view>

bool IsLatin1Letter(char16_t c)
{
    // The Latin-1 range excludes U+00D7 and U+00F7, the multiplication and division signs.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

namespace {

struct RuleTable {
    std::array<quint8, 256> bits{};
    RuleTable()
    {
        for (char16_t c = 0; c < 256; ++c)
            if (!HasNoVowel(QStringView(&c, 1)))
                bits[c] |= WordCharClasses::Vowel;
        for (char16_t c : std::u16string_view(u"IVXLCDMivxlcdm"))
            bits[c] |= WordCharClasses::Roman;
        bits[u' '] |= WordCharClasses::Space;
    }
};

const RuleTable kRuleTable;

} // namespace

quint8 WordCharClasses::ruleBitsOf(char16_t c)
{
    return c < 256 ? kRuleTable.bits[c] : 0;
}

void WordCharClasses::build(QStringView extraChars, QStringView prohibitedInitialChars)
{
    // Starting from the rule bits keeps Vowel, Roman and Space in every rebuild.
    table = kRuleTable.bits;
    highWord.clear();
    highStart.clear();
    for (char16_t c = 0; c < 256; ++c)
        if (IsLatin1Letter(c))
            table[c] |= Word | Start;
    for (QChar c : extraChars) {
        // A character in both sets is a word character that cannot start a word.
        const bool start = !prohibitedInitialChars.contains(c);
        if (c.unicode() < 256) {
            table[c.unicode()] |= Word | (start ? Start : 0);
        } else {
            highWord.append(c);
            if (start)
                highStart.append(c);
        }
    }
    asciiStart = {};
    for (char16_t c = 0; c < 128; ++c)
        if (table[c] & Start)
            asciiStart[c >> 6] |= quint64(1) << (c & 63);
    rangeCount = 0;
    // Groups consecutive ASCII characters with equal Word|Start bits, ignoring rule bits. With no
    // extras this gives A-Z and a-z, each Word|Start.
    for (char16_t c = 0; c < 128;) {
        const quint8 cls = table[c] & (Word | Start);
        char16_t last = c;
        while (last + 1 < 128 && (table[last + 1] & (Word | Start)) == cls)
            ++last;
        if (cls != 0) {
            // A ninth range sets rangeCount to 0, so callers fall back to the table.
            if (rangeCount == int(asciiRanges.size())) {
                rangeCount = 0;
                break;
            }
            asciiRanges[size_t(rangeCount++)] = AsciiRange{c, last, cls, false};
        }
        c = char16_t(last + 1);
    }
    // Capitals and small letters of the same class make one range, tested with the case bit
    // set.
    int capitals = -1, smalls = -1;
    for (int r = 0; r < rangeCount; ++r) {
        const AsciiRange& range = asciiRanges[size_t(r)];
        if (range.first == u'A' && range.last == u'Z')
            capitals = r;
        if (range.first == u'a' && range.last == u'z')
            smalls = r;
    }
    // Ranges come in ascending order, so capitals precede smalls. Shifting the later ranges down
    // drops A-Z; a test ORs 0x20 into the character, so 'G' (0x47) becomes 'g'.
    if (capitals >= 0 && smalls >= 0 &&
        asciiRanges[size_t(capitals)].cls == asciiRanges[size_t(smalls)].cls) {
        asciiRanges[size_t(smalls)].folded = true;
        for (int r = capitals; r + 1 < rangeCount; ++r)
            asciiRanges[size_t(r)] = asciiRanges[size_t(r + 1)];
        --rangeCount;
    }
    extras = extraChars.toString();
    prohibited = prohibitedInitialChars.toString();
    built = true;
    // Lets whatever cached classifications notice a rebuild.
    ++version;
}

namespace {
// Called for every line: the kept copies share the data of the sets they were made from, and
// while they do, neither set can change without getting new data.
bool sameText(const QString& kept, const QString& s)
{
    // The pointer and size test skips the full comparison while both strings share data.
    return (kept.constData() == s.constData() && kept.size() == s.size()) || kept == s;
}
} // namespace

void WordCharClasses::update(const QString& extraChars, const QString& prohibitedInitialChars)
{
    if (built && sameText(extras, extraChars) && sameText(prohibited, prohibitedInitialChars))
        return;
    build(extraChars, prohibitedInitialChars);
    // Keeps the caller's strings, not build's copies, so the next update's pointer test succeeds.
    extras = extraChars;
    prohibited = prohibitedInitialChars;
}

int WordCharClasses::highCharLength(const QChar* s, qsizetype i, qsizetype n, quint8 cls) const
{
    const QChar c = s[i];
    // A lone surrogate is no letter and is looked up in the extra strings.
    if (c.isHighSurrogate()) {
        if (i + 1 < n && s[i + 1].isLowSurrogate() &&
            QChar::isLetter(QChar::surrogateToUcs4(c, s[i + 1])))
            return 2;
    } else if (c.isLetter()) {
        return 1;
    }
    // A cls of exactly Start checks highStart; any other cls checks highWord.
    const QString& extra = (cls == Start) ? highStart : highWord;
    return extra.contains(c) ? 1 : 0;
}

qsizetype WordCharClasses::runLength(const QChar* s, qsizetype i, qsizetype n,
                                     qsizetype limit) const
{
    const qsizetype start = i;
    // stop is the smaller of n and i + limit.
    const qsizetype stop = (n - i > limit) ? i + limit : n;
    while (i < stop) {
        const char16_t c = s[i].unicode();
        if (c < 256) {
            if (!(table[c] & Word))
                break;
            ++i;
            continue;
        }
        const int len = highCharLength(s, i, n, Word);
        // A surrogate pair crossing stop ends the run rather than exceeding limit.
        if (len == 0 || i + len > stop)
            break;
        i += len;
    }
    return i - start;
}
