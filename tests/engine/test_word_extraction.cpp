/*
 * Checks how words are pulled out of text lines. It covers the single-character test, run lengths,
 * line cleaning and the double-hyphen rule, then whole lines pushed through ExtractionHarness. For
 * those, each case builds a fresh harness and sets Settings before prepare() so the rules are
 * built from them, then feeds one or more lines. The test compares words(), which lists the table
 * in character-code order with a ":n" suffix on words counted more than once, and occurrences(),
 * the number of candidates handed on. Later groups cover comment regions, reading a word list,
 * stop requests through host stop points, and outcomes remembered for runs met before.
 */
#include "engine/word_extraction.h"

#include "extraction_harness.h"
#include "support/ansi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

// --- character classes ---

TEST(WordChars, ClassesOfSingleCharacters)
{
    // extra is the set of characters accepted beyond letters; allowDigits is a separate switch for
    // ASCII digits.
    struct Case {
        const char* name;
        char16_t c;
        bool allowDigits;
        const char16_t* extra;
        bool expected;
    };
    // Latin-1 signs such as the multiplication and division signs, the ordinal and the micro sign
    // are refused while Latin-1 letters pass. The extra set is matched by whole code unit, so
    // U+2191 is refused although it shares the low byte of U+2018, and U+2019 is refused while
    // U+2018 is accepted. The per mille case shows that neither allowDigits nor a digit set admits
    // a non-digit.
    const Case cases[] = {
        {"ascii small", u'q', false, u"", true},
        {"ascii capital", u'Q', false, u"", true},
        {"latin-1 letter", u'é', false, u"", true},
        {"latin-1 capital", u'Ø', false, u"", true},
        {"y diaeresis", u'ÿ', false, u"", true},
        {"multiplication sign", u'×', false, u"", false},
        {"division sign", u'÷', false, u"", false},
        {"feminine ordinal", u'ª', false, u"", false},
        {"micro sign", u'µ', false, u"", false},
        {"digit alone", u'5', false, u"", false},
        {"digit allowed", u'5', true, u"", true},
        {"digit by extra set", u'5', false, u"0123456789", true},
        {"hyphen by extra set", u'-', false, u"-", true},
        {"hyphen not in set", u'-', false, u"'", false},
        {"space", u' ', false, u"-'", false},
        {"NUL", u'\0', false, u"", false},
        {"oe ligature", u'œ', false, u"", true},
        {"S caron", u'Š', false, u"", true},
        {"z caron", u'ž', false, u"", true},
        {"greek", u'μ', false, u"", true},
        {"cyrillic", u'я', false, u"", true},
        {"euro sign", u'€', false, u"", false},
        {"left single quote in set", 0x2018, false, u"'\u2018", true},
        {"right single quote", 0x2019, false, u"'\u2018", false},
        {"arrow sharing the low byte of U+2018", 0x2191, false, u"'\u2018", false},
        {"per mille", 0x2030, true, u"0123456789", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The literal is wrapped in a QStringView, so an empty literal gives an empty extra set.
        EXPECT_EQ(IsWordChar(QChar(c.c), c.allowDigits, QStringView(c.extra)), c.expected);
    }
}

// Positions are 1-based: in "hello world" start 1 reads "hello" (5), start 7 reads "world" (5),
// start 6 is the space (0), and start 4 in "abc" is past the end (0). A run stops at 65000 units:
// from position 1 of 70000 letters the result is 65000, and starting again at 65001 reads the
// remaining 70000 - 65000 = 5000. An emoji ends a run, so "ab" gives 2.
TEST(WordChars, RunLength)
{
    // Long enough to pass the 65000 cap by 5000 units.
    const QString letters70000(70000, u'k');
    struct Case {
        const char* name;
        QString text;
        qint32 start;
        QString extra;
        qint32 expected;
    };
    const Case cases[] = {
        {"first word", "hello world", 1, "", 5},
        {"second word", "hello world", 7, "", 5},
        {"at a space", "hello world", 6, "", 0},
        {"hyphen not allowed", "well-known", 1, "", 4},
        {"hyphen allowed", "well-known", 1, "-", 10},
        {"digits through the extra set", "route66 x", 1, "0123456789", 7},
        {"ends at the string's end", "abc", 2, "", 2},
        {"start beyond the end", "abc", 4, "", 0},
        {"capped at 65000", letters70000, 1, "", 65000},
        {"the rest after the cap", letters70000, 65001, "", 5000},
        {"letter outside the BMP", QString::fromUtf8("\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1x!"), 1, "",
         5},
        {"emoji ends a run",
         QString::fromUtf8("ab\xF0\x9F\x98\x80"
                           "cd"),
         1, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordCharRunLength(c.text, c.start, c.extra), c.expected);
    }
}

TEST(WordChars, AllowedExtraCharsFollowTheSettings)
{
    struct Case {
        int hyphens, apostrophes, numerals;
        QString expected;
    };
    const Case cases[] = {
        {0, 0, 0, ""},
        {1, 0, 0, "-"},
        {0, 1, 0, QStringLiteral("'\u2018")},
        {0, 0, 1, "0123456789"},
        {1, 1, 1, QStringLiteral("-'\u20180123456789")},
    };
    for (const Case& c : cases) {
        // The expected set doubles as the trace label; the first case's label is therefore blank.
        SCOPED_TRACE(c.expected.toStdString());
        Settings settings;
        settings.AllowWordsWithHyphens = c.hyphens;
        settings.AllowWordsWithApostrophes = c.apostrophes;
        settings.AllowWordsWithNumerals = c.numerals;
        EXPECT_EQ(AllowedExtraChars(settings), c.expected);
    }
}

// --- line cleaning ---

TEST(LineCleaning, CleanLine)
{
    // keepTabs decides only whether a tab survives; every other rule below applies either way.
    struct Case {
        const char* name;
        QString in;
        bool keepTabs;
        QString expected;
    };
    // Each line end becomes one space, but CR LF counts as a single end and LF CR as two, so
    // "a\n\rb" gets two spaces. A backspace is dropped before line ends are paired, so CR,
    // backspace, LF still gives one space. Form feed, no-break space and an unkept tab become
    // spaces. Other control characters and NUL are left in place for the word scan to treat as
    // separators.
    const Case cases[] = {
        {"backspace removed", "a\bb", false, "ab"},
        {"CR LF is one space", "a\r\nb", false, "a b"},
        {"lone CR", "a\rb", false, "a b"},
        {"lone LF", "a\nb", false, "a b"},
        {"LF CR is two line ends", "a\n\rb", false, "a  b"},
        {"backspace inside CR LF", "a\r\b\nb", false, "a b"},
        {"form feed", "a\fb", false, "a b"},
        {"no-break space", QStringLiteral("a\u00A0b"), false, "a b"},
        {"tab", "a\tb", false, "a b"},
        {"tab kept", "a\tb", true, "a\tb"},
        {"other controls stay",
         QString::fromUtf8("a\x01\x1F"
                           "b"),
         false,
         QString::fromUtf8("a\x01\x1F"
                           "b")},
        {"NUL stays", QString(QStringLiteral("a")) + QChar(0) + "b", false,
         QString(QStringLiteral("a")) + QChar(0) + "b"},
        {"nothing to do", "plain words", false, "plain words"},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanLine(c.in, c.keepTabs), c.expected);
    }
}

// Hyphen pairs become two spaces, taken left to right: "ab---cd" gives "ab  -cd", leaving the
// third hyphen, and four hyphens give four spaces. A pair starting at position 1 or 2 is kept, as
// are the pairs inside the markers <!-- and -->.
TEST(LineCleaning, ReplaceDoubleHyphens)
{
    struct Case {
        QString in;
        QString expected;
    };
    const Case cases[] = {
        {"a--bc", "a--bc"}, // begins at position 2
        {"--abc", "--abc"}, // begins at position 1
        {"ab--cd", "ab  cd"},
        {"ab---cd", "ab  -cd"},
        {"ab----cd", "ab    cd"},
        {"x <!-- note --> y", "x <!-- note --> y"},
        {"x <!--y", "x <!--y"},
        {"abc-->", "abc-->"},
        {"one--two--three", "one  two  three"},
        {"no hyphens", "no hyphens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(ReplaceDoubleHyphens(c.in), c.expected);
    }
}

// --- candidates and the word rules ---

struct ExtractCase {
    const char* name;
    // May be null, in which case the harness keeps its default settings.
    std::function<void(Settings&)> configure;
    QString line;
    QString expected;
};

// Runs each case on its own harness so no table entry or remembered run carries over from an
// earlier case.
void runExtractCases(const ExtractCase* begin, const ExtractCase* end)
{
    for (const ExtractCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        ExtractionHarness h;
        // configure must run before prepare(), because prepare() builds the rules from the
        // settings as they stand then.
        if (c->configure)
            c->configure(h.t.settings);
        h.prepare();
        h.feed(c->line);
        EXPECT_EQ(h.words(), c->expected);
    }
}

// Shared setting tweaks for the case tables; each sets one flag to 1 or 0.
const auto hyphens = [](Settings& s) { s.AllowWordsWithHyphens = 1; };
const auto noHyphens = [](Settings& s) { s.AllowWordsWithHyphens = 0; };
const auto apostrophes = [](Settings& s) { s.AllowWordsWithApostrophes = 1; };
const auto numerals = [](Settings& s) { s.AllowWordsWithNumerals = 1; };

TEST(Extraction, HyphensApostrophesNumerals)
{
    // "known- x" keeps only "known" because the trailing hyphen is trimmed and "x" is too short.
    // In "ab--cd abc--def" the pairs past position 2 split the runs, and "ab" and "cd" fall to the
    // length rule. Without the apostrophe setting, "didn't" and "wasn't" give nothing while
    // "dinner's" still gives "dinner". U+2019 splits "isn't" into "isn" and a one-letter piece.
    // With the vowel rule on, "2023", "3rd" and "4th" are dropped as words without a vowel.
    const ExtractCase cases[] = {
        {"hyphen splits without the setting", noHyphens, "well-known", "known well"},
        {"hyphenated word", hyphens, "well-known", "well-known"},
        {"hyphen cannot start a word", hyphens, "-known", "known"},
        {"trailing hyphen trimmed", hyphens, "known- x", "known"},
        {"double hyphen at position 2 stays", hyphens, "a--bc", "a--bc"},
        {"double hyphen further on splits", hyphens, "ab--cd abc--def", "abc def"},
        {"hyphens alone", hyphens, "x - -- ---- y", ""},
        {"contraction without apostrophes", nullptr, "didn't wasn't", ""},
        {"a stem only drops as a whole word", nullptr, "dinner's", "dinner"},
        {"contraction with apostrophes", apostrophes, "didn't", "didn't"},
        {"apostrophe cannot start a word", apostrophes, "'tis", "tis"},
        {"trailing apostrophe stays", apostrophes, "dogs' toys", "dogs' toys"},
        {"left single quote may start a word", apostrophes, QStringLiteral("\u2018twas"),
         QStringLiteral("\u2018twas")},
        {"right single quote splits", apostrophes, QStringLiteral("isn\u2019t"), "isn"},
        {"digits without the setting", nullptr, "3rd 2023", ""},
        {"numbers with the setting, vowel rule off",
         [](Settings& s) {
             // The vowel rule is turned off too; otherwise the numbers would be dropped for having
             // no vowel.
             s.AllowWordsWithNumerals = 1;
             s.IgnoreNoVowel = 0;
         },
         "2023 3rd", "2023 3rd"},
        {"numbers have no vowel", numerals, "2023 3rd 4th year", "year"},
        {"digits may start a word",
         [](Settings& s) {
             s.AllowWordsWithNumerals = 1;
             s.IgnoreNoVowel = 0;
         },
         "42nd avenue", "42nd avenue"},
    };
    runExtractCases(std::begin(cases), std::end(cases));
}

TEST(Extraction, LengthRepeatsAndNumerals)
{
    // Words of 3 to 30 units count: the 30-letter run passes and the 31-letter one is dropped. A
    // word of one repeated character is dropped unless case makes its letters differ, as in "Aaa"
    // with CaseSignificant. Only some words built from numeral letters are dropped, as the
    // expected list shows. Words without a vowel go only while IgnoreNoVowel is on.
    const ExtractCase cases[] = {
        {"short words never count", nullptr, "a an of is it", ""},
        {"three letters count", nullptr, "the cat", "cat the"},
        {"thirty letters", nullptr, "abcdefghijklmnopqrstuvwxyzabcd",
         "abcdefghijklmnopqrstuvwxyzabcd"},
        {"thirty-one letters", nullptr, "abcdefghijklmnopqrstuvwxyzabcde", ""},
        {"one repeated character", hyphens, "aaa xxx zzzz", ""},
        {"repetition with capitals is no repetition", [](Settings& s) { s.CaseSignificant = 1; },
         "Aaa", "Aaa"},
        {"roman numerals", nullptr, "mix mild civic did ill mid dim vivid livid civil dill",
         "civil dill dim livid mid vivid"},
        {"no vowel", nullptr, "nth psst rhythm", "rhythm"},
        {"no vowel rule off", [](Settings& s) { s.IgnoreNoVowel = 0; }, "nth psst", "nth psst"},
    };
    runExtractCases(std::begin(cases), std::end(cases));
}

TEST(Extraction, PluralsAndCase)
{
    const auto dropS = [](Settings& s) { s.DropFinalS = 1; };
    // DropFinalS turns "stories" into "story", "wishes" into "wish" and "cats" into "cat". The
    // 31-letter plural ending in "ies" becomes a 29-letter singular, which then passes the 30-unit
    // limit. Without CaseSignificant, capitals fold to lower case, accented and Latin Extended
    // ones included, so "The THE the" counts "the" three times.
    const ExtractCase cases[] = {
        {"plurals kept by default", nullptr, "stories cats", "cats stories"},
        {"plurals to singular", dropS, "stories cats wishes", "cat story wish"},
        {"singular may pass the length rule", dropS, "abcdefghijklmnopqrstuvwxyzabies",
         "abcdefghijklmnopqrstuvwxyzaby"},
        {"case folded by default", nullptr, "The THE the", "the:3"},
        {"case significant", [](Settings& s) { s.CaseSignificant = 1; }, "The THE the",
         "THE The the"},
        {"accented capitals folded", nullptr, QStringLiteral("CAFÉ Œuvre ŠKODA"),
         QStringLiteral("café œuvre škoda")},
    };
    runExtractCases(std::begin(cases), std::end(cases));

    // Plurals are English only.
    ExtractionHarness h;
    h.t.settings.DropFinalS = 1;
    h.t.lists.languageIndex = 2;
    // prepare() comes after both the setting and the language index are set, so the plural rule
    // sees both.
    h.prepare();
    h.feed("stories cats");
    EXPECT_EQ(h.words(), "cats stories");
}

TEST(Extraction, SeparatorsAndOtherScripts)
{
    // Tab, form feed, no-break space and every form of line end separate words, as does
    // punctuation. Latin-1 signs, the euro sign and an emoji split a run, while letters outside
    // the BMP and letters from U+8000 upward stay inside words. A backspace is removed so
    // "wor\bds" joins into "words", and the digits in the last case cannot start a word without
    // the numeral setting.
    const ExtractCase cases[] = {
        {"tab, form feed, no-break space, line ends", nullptr,
         QStringLiteral("one\ttwo\fthree\u00A0four\r\nfive\nsix\rseven"),
         "five four one seven six three two"},
        {"punctuation", nullptr, "(alpha), [beta]; \"gamma\"...delta!", "alpha beta delta gamma"},
        {"latin-1 letters", nullptr, QStringLiteral("café naïve Größe"),
         QStringLiteral("café größe naïve")},
        {"signs inside latin-1 split", nullptr, QStringLiteral("abc×def µ ghiªjak"),
         "abc def ghi jak"},
        {"greek and cyrillic", nullptr, QStringLiteral("μήλο яблоко"),
         QStringLiteral("μήλο яблоко")},
        {"euro sign splits", nullptr, QStringLiteral("abc€def"), "abc def"},
        {"letters outside the BMP", nullptr,
         QString::fromUtf8("\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1"
                           "\xF0\x90\x8C\xB2"),
         QString::fromUtf8("\xF0\x90\x8C\xB0\xF0\x90\x8C\xB1\xF0\x90\x8C\xB2")},
        {"emoji splits", nullptr, QString::fromUtf8("one\xF0\x9F\x98\x80two"), "one two"},
        {"letters from U+8000 up inside a word", nullptr,
         QStringLiteral("abc\u9A6Cdef ghi\uAC00jkl"), QStringLiteral("abc\u9A6Cdef ghi\uAC00jkl")},
        {"backspace joins", nullptr, "wor\bds", "words"},
        {"spaces only", nullptr, "      ", ""},
        {"nothing that can start a word", nullptr, "--- ... ,,, 123", ""},
    };
    runExtractCases(std::begin(cases), std::end(cases));
}

TEST(Extraction, BadInput)
{
    // NUL has to be appended as a QChar, since a literal would end at it.
    const QChar nul(0);
    // NUL, the other control characters and lone surrogates all end a run instead of joining it.
    // The last case decodes its bytes with DecodeUtf8Lenient first; the words still come out, and
    // whatever the bad bytes decode to keeps "abc" apart from them.
    const ExtractCase cases[] = {
        {"NUL separates", nullptr, QStringLiteral("alpha") + nul + "beta" + nul, "alpha beta"},
        {"control characters separate", nullptr,
         QString::fromUtf8("\x01gamma\x1B"
                           "delta\x7F"),
         "delta gamma"},
        {"lone surrogates separate", nullptr,
         QStringLiteral("abc") + QChar(0xD800) + "def" + QChar(0xDC00) + "ghi", "abc def ghi"},
        {"invalid UTF-8 read leniently", nullptr,
         DecodeUtf8Lenient("caf\xE9 na\xC3\xAFve \xC0\xAF"
                           "abc"),
         QStringLiteral("abc café naïve")},
    };
    runExtractCases(std::begin(cases), std::end(cases));
}

TEST(Extraction, VeryLongRunsAreCutAndDropped)
{
    // 100000 letters, built in steps of ten so that no character repeats throughout.
    QString letters;
    letters.reserve(100000);
    while (letters.size() < 100000)
        letters += u"abcdefghij";
    ExtractionHarness h;
    // The run is cut into pieces of at most 65000 units, each far past the 30-unit limit and
    // dropped, so only "tail" is counted. occurrences() of 1 shows that none of the pieces was
    // handed on.
    h.feed(letters + " tail");
    EXPECT_EQ(h.words(), "tail");
    EXPECT_EQ(h.occurrences(), 1);

    // A run just over the cap leaves a short piece that is a word of its own.
    ExtractionHarness h2;
    // 65003 letters: the first 65000 are cut off and dropped, and the 3 left over ("xyz") pass as
    // a word of their own.
    h2.feed(letters.left(65000) + "xyz");
    EXPECT_EQ(h2.words(), "xyz");
}

TEST(Extraction, FiftyMegabyteLine)
{
    const QString sentence = QStringLiteral("orchard apple pear, ");
    // 52428800 / 20 = 2621440 copies of the 20-unit sentence; each copy gives three words.
    const qsizetype repeats = 50 * 1024 * 1024 / sentence.size();
    QString line;
    line.reserve(sentence.size() * repeats);
    for (qsizetype i = 0; i < repeats; ++i)
        line += sentence;
    ExtractionHarness h;
    h.feed(std::move(line));
    const QString n = QString::number(repeats);
    EXPECT_EQ(h.words(), "apple:" + n + " orchard:" + n + " pear:" + n);
    // Three candidates per copy, so 7864320 in all.
    EXPECT_EQ(h.occurrences(), 3 * repeats);
}

TEST(Extraction, OccurrencesCountEveryCandidateHandedOn)
{
    ExtractionHarness h;
    h.t.settings.Only7bitASCII = 1;
    h.prepare();
    h.feed(QStringLiteral("café cafe xx mix"));
    EXPECT_EQ(h.words(), "cafe");
    // café is dropped by the 7-bit rule after it was counted; xx and mix never get that far.
    EXPECT_EQ(h.occurrences(), 2);
}

// --- comments ---

struct CommentCase {
    const char* name;
    std::function<void(Settings&)> configure;
    // Lines are fed in order through one harness, so a block comment opened on one line stays open
    // on the next.
    QStringList lines;
    QString expected;
};

TEST(Extraction, CommentsOfPlainText)
{
    const CommentCase cases[] = {
        {"line comment", nullptr, {"read this // not that"}, "read this"},
        {"line comment ends with the line", nullptr, {"one // two", "three"}, "one three"},
        {"block comment in a line", nullptr, {"one /* two */ three"}, "one three"},
        {"block comment across lines",
         nullptr,
         {"begin /* hidden", "still hidden", "more */ end"},
         "begin end"},
        {"unclosed block hides the rest", nullptr, {"shown /* hidden", "hidden too"}, "shown"},
        {"overlapping opener and closer", nullptr, {"/*/ visible"}, "visible"},
        {"comment right after a comment", nullptr, {"/* one *//* two */ three"}, "three"},
        {"comment at the end of a line", nullptr, {"first /* x */", "second"}, "first second"},
        {"comment touching a word", nullptr, {"word/*note*/other"}, "other word"},
        {"comment markers not allowed",
         [](Settings& s) { s.AllowCommentMarkers = 0; },
         {"read this // not that /* either */"},
         "either not read that this"},
        {"own markers",
         [](Settings& s) {
             s.StartComment[0] = "#";
             s.EndComment[0] = "";
             s.StartComment[1] = "{";
             s.EndComment[1] = "}";
         },
         {"code # note", "keep {skip", "skip} again // shown"},
         "again code keep shown"},
        {"markers compared without case",
         [](Settings& s) {
             s.CaseSignificant = 1;
             s.StartComment[0] = "Rem";
             s.EndComment[0] = "";
         },
         {"REM hidden words", "Kept Words"},
         "Kept Words"},
        {"an empty start marker is skipped",
         [](Settings& s) {
             s.StartComment[0] = "";
             s.EndComment[0] = "";
         },
         {"one /* two */ three // four"},
         "one three two"},
        // A marker of a settings file may begin with a space: it is found after punctuation
        // and after other spaces too, not only right after a word.
        {"a marker that begins with a space",
         [](Settings& s) {
             s.StartComment[0] = " rem";
             s.EndComment[0] = "";
         },
         {"one rem two", "three. rem four", "five  rem six", "  rem seven", "remains"},
         "five one remains three"},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionHarness h;
        if (c.configure)
            c.configure(h.t.settings);
        h.prepare();
        // All lines go through one harness, so a block comment opened on one line can hide words
        // on the next.
        h.feed(c.lines);
        EXPECT_EQ(h.words(), c.expected);
    }
}

TEST(Extraction, NoMarkersForOtherKinds)
{
    // A kind without comment conventions gives no pairs, no empty slots filled and no character
    // entities.
    const WordScanner::Regions none = regionsOfKind(u"clipboard");
    EXPECT_EQ(none.count, 0);
    EXPECT_FALSE(none.characterEntities);
    for (int i = 0; i < WordScanner::Regions::kMax; ++i)
        EXPECT_TRUE(none.starts[i].isEmpty() && none.ends[i].isEmpty()) << i;
    // A text without regions after a PHP text: none of the PHP pairs opens a region any more.
    ExtractionHarness h;
    // The PHP regions are set up first, then startText(none) replaces them. The expectation shows
    // no PHP pair still hides text after that.
    h.prepare("PHP");
    h.startText(none);
    h.feed("one // two /* three */");
    EXPECT_EQ(h.words(), "one three two");
}

TEST(Extraction, FixedCommentSet)
{
    // The C kind has the block pair in slot 0 and the line comment, which has no closer, in slot
    // 1.
    const WordScanner::Regions c = regionsOfKind(u"C");
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.starts[0], "/*");
    EXPECT_EQ(c.ends[0], "*/");
    EXPECT_EQ(c.starts[1], "//");
    EXPECT_EQ(c.ends[1], "");
    EXPECT_FALSE(c.characterEntities);
}

// --- reading common words ---

TEST(Extraction, ReadingModeFeedsTheTableDirectly)
{
    // With readingWordList set, words go straight into the table and occurrences() stays 0. The
    // expectation shows "cats" kept despite DropFinalS, "didn" kept from the contraction and
    // "abc--def" unsplit. The "//" line and the block comment across two lines are still skipped,
    // and "the" is counted twice.
    ExtractionHarness h;
    h.t.settings.DropFinalS = 1;
    h.t.settings.AllowWordsWithApostrophes = 0;
    h.readingWordList = true;
    h.prepare();
    h.feed(QStringList{"The, and cats didn abc--def", "// comment", "of the a", "/* x",
                       "y */ e-mail 'quoted' mix nth"});
    EXPECT_EQ(h.words(), "abc--def and cats didn e-mail quoted' the:2");
    EXPECT_EQ(h.occurrences(), 0);
}

// --- stop points and stopping ---

TEST(Extraction, StopPointsReportedOnlyWhenAskedFor)
{
    // stopPoints accumulates over feeds on the same harness; a three-word line gives three.
    ExtractionHarness h;
    h.feed("alpha beta gamma");
    // After every word, when the scanner asks whether to stop.
    EXPECT_EQ(h.t.host.stopPoints, 3);

    // A run that reads the flag itself reports none.
    h.t.run.stopPointsWhileScanning = false;
    // With the flag off, this second line adds no stop point, so the count is still the 3 of the
    // first line.
    h.feed("alpha beta gamma");
    EXPECT_EQ(h.t.host.stopPoints, 3);
}

TEST(Extraction, StopEndsTheLineAtOnce)
{
    // Stop is pressed while events run right after the n-th candidate.
    for (int stopAfter : {1, 2, 5, 17}) {
        SCOPED_TRACE(stopAfter);
        ExtractionHarness h;
        // The handler sets stopRequested when the count reaches stopAfter. The line holds 80
        // candidates, so the test checks that the count stops exactly there.
        h.t.host.onStopPoint = [&] {
            if (h.occurrences() == stopAfter)
                h.t.run.stopRequested = true;
        };
        h.feed(QString(QStringLiteral("alpha beta gamma delta ")).repeated(20));
        EXPECT_EQ(h.occurrences(), stopAfter);
    }
}

TEST(Extraction, StopIsSeenWithoutStopPoints)
{
    // A run that reads the stop flag itself reports no stop points, and a stop set beforehand
    // still ends the line after the first candidate.
    ExtractionHarness h;
    // A stop set before the line starts still lets the first candidate through before the line
    // ends.
    h.t.run.stopPointsWhileScanning = false;
    h.t.run.stopRequested = true;
    h.feed("alpha beta gamma");
    EXPECT_EQ(h.occurrences(), 1);
    EXPECT_EQ(h.words(), "alpha");
}

// --- runs met before ---

TEST(Extraction, RunsMetBeforeFollowChangesBetweenLines)
{
    // A run's outcome is remembered; whatever it depends on may change between two lines.
    struct Case {
        const char* name;
        QString first;
        std::function<void(ExtractionHarness&)> change;
        QString second;
        QString expected;
    };
    // "vowel rule switched on": the first line counts "nth" twice, then the rule drops the third
    // "nth", giving nth:2. "longest word shortened": with a limit of 5 the third "elephant" is not
    // counted while "mouse" is. "plurals dropped": "cats" reaches 2 before DropFinalS, then the
    // new "cats" is counted as "cat". "words to ignore set": the third "alpha" is not counted. The
    // hyphen case calls prepare() again so the new setting reaches the rules.
    const Case cases[] = {
        {"vowel rule switched on", "nth cat nth",
         [](ExtractionHarness& h) { h.t.settings.IgnoreNoVowel = 1; }, "nth cat", "cat:2 nth:2"},
        {"vowel rule switched off", "nth cat nth",
         [](ExtractionHarness& h) { h.t.settings.IgnoreNoVowel = 0; }, "nth cat", "cat:2 nth"},
        {"longest word shortened", "elephant mouse elephant",
         [](ExtractionHarness& h) { h.maxWordLength = 5; }, "elephant mouse", "elephant:2 mouse:2"},
        {"plurals dropped from now on", "cats dog cats",
         [](ExtractionHarness& h) { h.t.settings.DropFinalS = 1; }, "cats dog", "cat cats:2 dog:2"},
        {"hyphens no longer in words", "well-known well-known",
         [](ExtractionHarness& h) {
             h.t.settings.AllowWordsWithHyphens = 0;
             h.prepare();
         },
         "well-known", "known well well-known:2"},
        {"table made afresh", "alpha beta alpha",
         [](ExtractionHarness& h) { h.t.run.count.table.clear(); }, "beta gamma beta",
         "beta:2 gamma"},
        {"words to ignore set", "alpha beta alpha",
         [](ExtractionHarness& h) { h.t.lists.wordsToIgnore = QStringLiteral(" alpha "); },
         "alpha beta", "alpha:2 beta:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionHarness h;
        // Only the "switched off" case starts with the vowel rule on, so that each change flips it
        // from the opposite state.
        h.t.settings.IgnoreNoVowel = c.name == std::string_view("vowel rule switched off") ? 1 : 0;
        h.feed(c.first);
        c.change(h);
        h.feed(c.second);
        EXPECT_EQ(h.words(), c.expected);
    }
}

TEST(Extraction, ChangesMadeByEventsTakeEffectFromTheNextLine)
{
    // An event handler changes something in the middle of a line, once two words were counted:
    // the line is scanned to its end by the rules it began with, the table made afresh takes
    // the rest of the line.
    struct Case {
        const char* name;
        std::function<void(ExtractionHarness&)> change;
        QString afterFirstLine;
        QString afterSecondLine;
    };
    // The line "cat nth cat nth cat nth" starts with the vowel rule off. A rule switched on
    // mid-line still lets the whole line count (cat:3 nth:3), and only the next line drops "nth"
    // (cat:4 nth:3). A table cleared after two counts takes the remaining four words (cat:2
    // nth:2), then the next line makes each 3.
    const Case cases[] = {
        {"vowel rule switched on", [](ExtractionHarness& h) { h.t.settings.IgnoreNoVowel = 1; },
         "cat:3 nth:3", "cat:4 nth:3"},
        {"table made afresh", [](ExtractionHarness& h) { h.t.run.count.table.clear(); },
         "cat:2 nth:2", "cat:3 nth:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionHarness h;
        h.t.settings.IgnoreNoVowel = 0;
        // Makes the change happen once, even if occurrences() equals 2 at more than one stop
        // point.
        bool changed = false;
        h.t.host.onStopPoint = [&] {
            if (h.occurrences() == 2 && !changed) {
                changed = true;
                c.change(h);
            }
        };
        h.feed("cat nth cat nth cat nth");
        EXPECT_EQ(h.words(), c.afterFirstLine);
        h.feed("nth cat");
        EXPECT_EQ(h.words(), c.afterSecondLine);
    }
}

TEST(Extraction, LongRunsSharingTheirBeginning)
{
    // Runs alike in their first eight letters, runs at the end of a line, and runs too long to
    // be remembered, each met many times.
    ExtractionHarness h;
    // Raised to 80 so that the 70- and 71-letter runs pass the length limit.
    h.maxWordLength = 80;
    QString seventy;
    // 70 letters cycling through a to g, so no word is a single repeated character.
    for (int i = 0; i < 70; ++i)
        seventy += QChar(u'a' + i % 7);
    const QString line = QStringLiteral("abcdefghij abcdefghik abcdefgh abcdefghijklmnop ") +
                         seventy + u' ' + seventy + u'x';
    // Three feeds give each word of the line a count of 3; "abcdefghij" is fed once more on its
    // own, reaching 4.
    for (int i = 0; i < 3; ++i)
        h.feed(line);
    h.feed("abcdefghij");
    EXPECT_EQ(h.words(), seventy + QStringLiteral(":3 ") + seventy +
                             QStringLiteral("x:3 abcdefgh:3 abcdefghij:4 abcdefghijklmnop:3 "
                                            "abcdefghik:3"));
}

TEST(Extraction, LinesOfPlainAsciiAgreeWithTheCharacterScan)
{
    // Lines of ASCII text without comment markers go from word to word by masks; a line with one
    // character above U+007F is scanned character by character. An em dash (never part of a
    // word) appended to each line must change nothing.
    QString across64;
    // Nine 8-unit blocks make 72 units, more than 64; two copies plus "ends" put words across the
    // 64-unit boundaries.
    for (int i = 0; i < 9; ++i)
        across64 += QStringLiteral("abcdefg ");
    // 80 letters, within the raised length limit of 90.
    const QString longRun = QString(40, u'a') + QString(40, u'b');
    struct Case {
        const char* name;
        std::function<void(Settings&)> settings;
        QString line;
    };
    const Case cases[] = {
        {"plain prose", nullptr, "The keeper's garden, behind the wall; it grew (slowly)."},
        {"hyphens at the edges", hyphens, "-abc abc- a-b-c -- x-ray --- well-known - -q"},
        {"apostrophes", apostrophes, "'tis the dogs' toys, didn't ''x '"},
        {"numerals", numerals, "42nd 3rd 2023 a1b2 -7 route66"},
        {"capitals kept", [](Settings& s) { s.CaseSignificant = 1; }, "Alpha ALPHA alpha Zulu"},
        {"words across 64 characters", nullptr, across64 + across64 + QStringLiteral("ends")},
        {"a run longer than is remembered", nullptr,
         longRun + u' ' + longRun + QStringLiteral(" x")},
        {"last character a letter", nullptr, "words then a"},
        {"spaces only", nullptr, "      "},
        {"punctuation only", nullptr, ".,;:!?()[]{}"},
        {"comment markers not allowed", [](Settings& s) { s.AllowCommentMarkers = 0; },
         "a /* b */ c // d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each line is fed twice, so the second pass goes through the outcomes remembered from the
        // first.
        const auto run = [&](const QString& line) {
            ExtractionHarness h;
            if (c.settings)
                c.settings(h.t.settings);
            h.maxWordLength = 90;
            h.prepare();
            h.feed(line);
            h.feed(line);
            return std::make_pair(h.words(), h.occurrences());
        };
        // The appended em dash is never part of a word, so the words and occurrence count must not
        // change.
        EXPECT_EQ(run(c.line), run(c.line + QStringLiteral(" \u2014")));
    }
}

} // namespace
