/*
 * Case folding, singular forms of English plurals, word tests (Roman numerals, contraction stems,
 * no vowel, one repeated character) and sort keys for words. The characters of the lists, ASCII
 * and Latin-1 letters with a few of Latin Extended-A, are looked up in direct tables of kTableSize
 * entries, each built once on first use; characters beyond them go to QChar's Unicode functions.
 * Lower-casing first finds the first character that would change and rewrites only from there, so
 * a string with nothing to change is returned unchanged and shares its data. The hot word tests
 * lower or capitalize ASCII into a small stack buffer instead of building a string.
 */
#include "support/word_normalization.h"

#include "support/strings.h"

#include <QChar>
#include <array>
#include <string_view>

namespace {

// The capitals IsAllUpperCase accepts; Œ, Æ and Þ are here but not in kLowerSource, so lowerFrom
// lowers them with QChar::toLower.
constexpr std::u16string_view kCapitals =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZŠŒŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
// Paired position for position with kLowerTarget: Š lowers to š, Ÿ to ÿ.
constexpr std::u16string_view kLowerSource = u"ŠŸÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝ";
constexpr std::u16string_view kLowerTarget = u"šÿàáâãäåçèéêëìíîïðñòóôõöøùúûüý";
// Y and y count as vowels.
constexpr std::u16string_view kVowels =
    u"AEIOUaeiouÀÁÂÃÄÅÆÈÉÊËÌÍÎÏÒÓÔÕÖØÙÚÛÜàáâãäåæèéêëìíîïòóôõöøùúûüYy";
constexpr std::u16string_view kRomanLetters = u"IVXLCDM";
// Words written only with numeral letters that IsRomanNumeral and IsRomanNumeralSlow still reject.
constexpr std::array<std::u16string_view, 9> kRomanExceptions = {
    u"DIM", u"MID", u"VIM", u"CID", u"LID", u"LIVID", u"VIVID", u"CIVIL", u"DILL"};
// Lower-case ASCII; IsContractionStem lowers an ASCII word and compares it with each.
constexpr std::array<std::u16string_view, 11> kContractionStems = {
    u"aren", u"couldn",  u"didn", u"doesn", u"hadn",  u"hasn",
    u"isn",  u"shouldn", u"wasn", u"weren", u"wouldn"};
// Character k expands to the two characters at 2k in kLigatureTarget: ß to "ss", Ä to "Ae".
constexpr std::u16string_view kLigatureSource = u"ŒÄÆÖÜäæöüß";
constexpr std::u16string_view kLigatureTarget = u"OeAeAeOeUeaeaeoeuess";
// Paired position for position with kAccentTarget: each accented letter folds to its bare letter,
// é to e, Ñ to N.
constexpr std::u16string_view kAccentSource =
    u"ŠŸÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝšÿàáâãäåçèéêëìíîïñòóôõöøùúûüý";
constexpr std::u16string_view kAccentTarget =
    u"SYAAAAAACEEEEIIIIDNOOOOOOUUUUYsyaaaaaaceeeeiiiinoooooouuuuy";

// These asserts keep the paired lists of equal length, so no position lacks its partner.
static_assert(kCapitals.size() == 59);
static_assert(kLowerSource.size() == 30 && kLowerTarget.size() == 30);
static_assert(kLigatureTarget.size() == 2 * kLigatureSource.size());
static_assert(kAccentSource.size() == 59 && kAccentTarget.size() == 59);

// Every list above stays below this code, so a direct table covers them all.
constexpr char16_t kTableSize = 0x180;

// A position-for-position mapping as a direct table (0 = not in the source list).
struct CharMap {
    // 0 means unmapped, which works because no target character is U+0000.
    std::array<char16_t, kTableSize> to{};

    // Each source character's code indexes the array directly, so each must lie below kTableSize.
    CharMap(std::u16string_view source, std::u16string_view target)
    {
        for (size_t i = 0; i < source.size(); ++i)
            to[source[i]] = target[i];
    }
    char16_t map(char16_t c) const { return c < kTableSize ? to[c] : 0; }
};

struct CharSet {
    std::array<bool, kTableSize> has{};

    explicit CharSet(std::u16string_view list)
    {
        for (char16_t c : list)
            has[c] = true;
    }
    bool contains(char16_t c) const { return c < kTableSize && has[c]; }
};

// Function-local statics are built once, on the first call, and C++ makes that first construction
// thread-safe.
const CharMap& lowerMap()
{
    static const CharMap map(kLowerSource, kLowerTarget);
    return map;
}

const CharMap& accentMap()
{
    static const CharMap map(kAccentSource, kAccentTarget);
    return map;
}

const CharSet& capitals()
{
    static const CharSet set(kCapitals);
    return set;
}

const CharSet& vowels()
{
    static const CharSet set(kVowels);
    return set;
}

// Lower-cases the string in place from position i on; returns whether anything changed.
bool lowerFrom(char16_t* p, qsizetype n, qsizetype i)
{
    bool changed = false;
    const CharMap& table = lowerMap();
    for (; i < n; ++i) {
        const char16_t c = p[i];
        char16_t l;
        // The ASCII fast path: only A..Z change, by adding 32.
        if (c < 0x80) {
            l = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        } else if (char16_t m = table.map(c)) {
            l = m;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, p[i + 1]);
            const char32_t lu = QChar::toLower(u);
            if (lu != u && QChar::requiresSurrogates(lu)) {
                p[i] = QChar::highSurrogate(lu);
                p[i + 1] = QChar::lowSurrogate(lu);
                changed = true;
            }
            ++i;
            continue;
        } else {
            // Any other single unit goes through QChar::toLower.
            l = char16_t(QChar::toLower(char32_t(c)));
        }
        if (l != c) {
            p[i] = l;
            changed = true;
        }
    }
    return changed;
}

// Position of the first character that lower-casing changes, or -1.
qsizetype firstToLower(QStringView s)
{
    // The same test order as lowerFrom, so the position found is where lowerFrom's first change
    // would happen.
    const CharMap& table = lowerMap();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                return i;
        } else if (table.map(c)) {
            return i;
        } else if (QChar::isHighSurrogate(c) && i + 1 < s.size() &&
                   QChar::isLowSurrogate(s[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(c, s[i + 1].unicode());
            if (QChar::toLower(u) != u)
                return i;
            ++i;
        } else if (QChar::toLower(char32_t(c)) != c) {
            return i;
        }
    }
    return -1;
}

bool equalsExact(QStringView a, std::u16string_view b)
{
    // Compares sizes first, then the UTF-16 units one by one, with no case folding.
    return a.size() == qsizetype(b.size()) &&
           std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), a.size()) == b;
}

} // namespace

QString LowerCaseExt(QStringView s)
{
    QString r = s.toString();
    LowerCaseExtInPlace(r);
    return r;
}

QString LowerCaseExt(const QString& s)
{
    // firstToLower only reads, so a string with nothing to lower is returned as it is.
    const qsizetype i = firstToLower(s);
    if (i < 0)
        return s; // shares the data: nothing to change
    QString r = s;
    // data() detaches r from s before the writes; lowering starts at i because nothing before it
    // changes.
    lowerFrom(reinterpret_cast<char16_t*>(r.data()), r.size(), i);
    return r;
}

void LowerCaseExtInPlace(QString& s)
{
    const qsizetype i = firstToLower(s);
    if (i < 0)
        return;
    lowerFrom(reinterpret_cast<char16_t*>(s.data()), s.size(), i);
}

bool EndsWith(QStringView s, QStringView suffix, bool caseSensitive)
{
    if (s.size() < suffix.size())
        return false;
    const QStringView tail = s.right(suffix.size());
    if (caseSensitive)
        return tail == suffix;
    // Without case sensitivity both sides are lowered with LowerCaseExt before comparing.
    return LowerCaseExt(tail) == LowerCaseExt(suffix);
}

QString ReplaceEnding(QStringView s, QStringView oldSuffix, QStringView newSuffix,
                      bool caseSensitive)
{
    if (!EndsWith(s, oldSuffix, caseSensitive))
        return s.toString();
    // Only the matched length is chopped, so the rest of s keeps its case.
    return s.chopped(oldSuffix.size()).toString().append(newSuffix);
}

bool IsAllUpperCase(QStringView s)
{
    // Every character must be in kCapitals; a digit or space fails, an empty string passes.
    for (QChar c : s)
        if (!capitals().contains(c.unicode()))
            return false;
    return true;
}

QString PluralToSingular(QStringView word, bool caseSignificant)
{
    const QStringView s = TrimSpaces(word);
    // After trimming, words of two characters or fewer come back unchanged.
    if (s.size() <= 2)
        return s.toString();

    const QString lower = LowerCaseExt(s);
    if (lower == u"rights" || lower == u"species")
        return s.toString();
    if (lower == u"mice" || lower == u"lice") {
        // "MICE" with case significant gives "M" + "OUSE" = "MOUSE"; "Mice" gives "Mouse".
        const bool capitalEnding = caseSignificant && IsAllUpperCase(s.right(3));
        return s.left(1).toString().append(QStringView(capitalEnding ? u"OUSE" : u"ouse"));
    }

    // LowerCaseExt keeps every character at its place, so the suffix tests, which ignore case,
    // can look at the lower-case form directly.
    auto ends = [&](const char16_t* suffix) { return lower.endsWith(QStringView(suffix)); };
    auto replace = [&](qsizetype oldLength, const char16_t* to) {
        return s.chopped(oldLength).toString().append(QStringView(to));
    };
    // In case-significant mode a new ending follows the case of the ending it replaces.
    auto endingIs = [&](const char16_t* exact) { return s.endsWith(QStringView(exact)); };

    // The rules are tried in order and the first match decides: "cities" gives "city", while
    // "ties" is too short here and the "es" rule makes it "tie".
    if (ends(u"ies") && s.size() > 4 && !ends(u"aies") && !ends(u"eies"))
        return replace(3, caseSignificant && endingIs(u"IES") ? u"Y" : u"y");
    // Only the "es" is removed: "wishes" gives "wish", "classes" gives "class".
    if (ends(u"shes") || ends(u"sses") || ends(u"zzes"))
        return replace(2, u"");
    // "heroes" gives "hero"; "shoes" is left to the last rule and gives "shoe".
    if (ends(u"oes") && lower != u"floes" && lower != u"shoes")
        return replace(3, caseSignificant && endingIs(u"OES") ? u"O" : u"o");
    // "plates" gives "plate"; "trees" skips this rule and the last rule makes it "tree".
    if (ends(u"es") && !ends(u"ees") && !ends(u"aes") && !ends(u"oes"))
        return replace(2, caseSignificant && endingIs(u"ES") ? u"E" : u"e");
    // "cats" gives "cat"; "glass", "bus", "this" and "physics" stay as they are.
    if (ends(u"s") && !ends(u"ss") && !ends(u"us") && !ends(u"is") && !ends(u"ics"))
        return replace(1, u"");
    return s.toString();
}

namespace {
bool IsRomanNumeralSlow(QStringView word)
{
    // QString::toUpper capitalizes by full Unicode rules, which turns the dotless ı into I.
    const QString s = TrimSpaces(word).toString().toUpper();
    // Exceptions are checked on the capitalized form, so "Vivid" is rejected as well.
    for (std::u16string_view exception : kRomanExceptions)
        if (equalsExact(s, exception))
            return false;
    for (QChar c : s)
        if (kRomanLetters.find(c.unicode()) == std::u16string_view::npos)
            return false;
    return true;
}
} // namespace

bool IsContractionStem(QStringView word)
{
    // Of the characters above ASCII only the Kelvin sign lower-cases into ASCII, and no stem
    // holds a k: a word with such a character is never a stem. ASCII words are lower-cased
    // here without building a string (this runs for every candidate word).
    constexpr qsizetype kLongestStem = 7;
    // The stems run from "isn" at 3 characters to "shouldn" and "couldn" at 7.
    if (word.size() < 3 || word.size() > kLongestStem)
        return false;
    // Every stem ends with n.
    if (word.back() != u'n' && word.back() != u'N')
        return false;
    char16_t lower[kLongestStem];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // Any character above ASCII rules the word out, as the comment above explains.
        if (c >= 0x80)
            return false;
        lower[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    }
    const std::u16string_view w(lower, size_t(word.size()));
    for (std::u16string_view stem : kContractionStems)
        if (w == stem)
            return true;
    return false;
}

bool HasNoVowel(QStringView word)
{
    // The first Latin vowel found makes the answer false.
    const CharSet& set = vowels();
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (set.contains(c))
            return false;
        // Letters of other scripts (Greek, Cyrillic, …) are not judged by the Latin list.
        if (c > 0x24F) {
            // A surrogate pair is decoded to one code point before the letter test and counts as
            // one character.
            if (QChar::isHighSurrogate(c) && i + 1 < word.size() &&
                QChar::isLowSurrogate(word[i + 1].unicode())) {
                if (QChar::isLetter(QChar::surrogateToUcs4(c, word[i + 1].unicode())))
                    return false;
                ++i;
            } else if (QChar::isLetter(char32_t(c))) {
                return false;
            }
        }
    }
    // An empty word, or one of digits and signs only, has no vowel.
    return true;
}

bool IsSingleRepeatedChar(QStringView word)
{
    const QStringView s = TrimSpaces(word);
    // A word that trims to nothing is false; one character alone is true.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

bool IsRomanNumeral(QStringView word)
{
    // ASCII words are capitalized here character by character without building a string (this
    // runs for every candidate word); others (the dotless i capitalizes to I) go the long way.
    const QStringView t = TrimSpaces(word);
    // The longest exceptions ("LIVID", "VIVID", "CIVIL") have five letters, so the buffer holds
    // the first five.
    constexpr qsizetype kLongestException = 5;
    char16_t upper[kLongestException];
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        // The first character above ASCII sends the whole trimmed word the slow way.
        if (c >= 0x80)
            return IsRomanNumeralSlow(t);
        const char16_t u = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        // An ASCII letter that is no numeral letter stays one whatever follows it.
        switch (u) {
        case u'I':
        case u'V':
        case u'X':
        case u'L':
        case u'C':
        case u'D':
        case u'M':
            break;
        default:
            return false;
        }
        // Longer words are still checked letter by letter but not stored: no exception is that
        // long.
        if (i < kLongestException)
            upper[i] = u;
    }
    // A word that trims to nothing matches no exception, so it returns true.
    if (t.size() <= kLongestException) {
        const std::u16string_view w(upper, size_t(t.size()));
        for (std::u16string_view exception : kRomanExceptions)
            if (w == exception)
                return false;
    }
    return true;
}

QString TrimTrailingChars(QStringView s, QStringView set)
{
    qsizetype e = s.size();
    // With set ".,", "word.,," gives "word"; characters of the set inside the text stay.
    while (e > 0 && set.contains(s[e - 1]))
        --e;
    return s.left(e).toString();
}

void RemoveChars(QString& s, QStringView set, qint32 start)
{
    if (s.isEmpty() || set.isEmpty())
        return;
    // start counts from 1; 0 or below means from the first character, and 3 starts at index 2.
    const qsizetype from = qMax<qsizetype>(start, 1) - 1;
    if (from >= s.size())
        return;
    qsizetype i = from;
    // The first character to remove is found before data() may detach s, so an unchanged string is
    // never copied.
    while (i < s.size() && !set.contains(s[i]))
        ++i;
    if (i == s.size())
        return;
    QChar* p = s.data();
    qsizetype out = i;
    // Kept characters move down over the removed ones, and the string is truncated to the kept
    // count.
    for (; i < s.size(); ++i)
        if (!set.contains(p[i]))
            p[out++] = p[i];
    s.truncate(out);
}

QString SortKey(QStringView word)
{
    // Ligatures are expanded before accents are folded, so "Ärger" gives "Aerger" rather than
    // "Arger".
    return FoldAccents(ExpandLigatures(word));
}

QString ExpandLigatures(QStringView s)
{
    QString r;
    r.reserve(s.size() + 4);
    for (QChar c : s) {
        // The target pair for source position k starts at 2k.
        const size_t k = kLigatureSource.find(c.unicode());
        if (k == std::u16string_view::npos)
            r.append(c);
        else
            r.append(QStringView(kLigatureTarget.data() + 2 * k, 2));
    }
    return r;
}

QString FoldAccents(QStringView s)
{
    QString r = s.toString();
    const CharMap& table = accentMap();
    // Characters with no entry (0) stay as they are.
    for (QChar& c : r)
        if (char16_t m = table.map(c.unicode()))
            c = QChar(m);
    return r;
}
