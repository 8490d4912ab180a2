/*
 * Tests the word normalization helpers: reducing plurals to singulars, lower-casing through a
 * table of its own before the platform's, suffix tests and replacement, the predicates that
 * classify words, trimming and removing characters, and sort keys that expand ligatures before
 * folding accents. Each case table pairs inputs with the outcome the code must give, including
 * empty strings, surrounding spaces and case that is or is not significant.
 */
#include "support/word_normalization.h"

#include <gtest/gtest.h>

namespace {

// Shared case shapes: text in and text out, or text in and a flag out.
struct TextCase {
    const char* name;
    QString input;
    QString expected;
};

struct FlagCase {
    const char* name;
    QString input;
    bool expected;
};

TEST(PluralToSingular, RulesInOrder)
{
    struct Case {
        QString word;
        bool caseSignificant;
        QString expected;
    };
    // The rules apply in order R1 to R5. Four-letter words skip R1, so "ties" only loses its s,
    // and "aies" is kept from R1. R2 drops es after sh, ss or zz but not ch, so "churches" becomes
    // "churche". Endings ss, us, is and ics, and the words rights and species, stay; news loses
    // its s; mice and lice are irregular. With case significant the replacement follows the word's
    // case, as BOXES to BOXE and BoxES to BoxE; without it MICE gives Mouse. Spaces around the
    // word are trimmed.
    const Case cases[] = {
        {"stories", false, "story"}, // R1
        {"ties", false, "tie"},      // four letters: R4
        {"lies", false, "lie"},
        {"pies", false, "pie"},
        {"plays", false, "play"},  // R5
        {"wishes", false, "wish"}, // R2
        {"classes", false, "class"},
        {"buzzes", false, "buzz"},
        {"churches", false, "churche"}, // R4 only drops the s
        {"boxes", false, "boxe"},
        {"potatoes", false, "potato"}, // R3
        {"heroes", false, "hero"},
        {"goes", false, "go"},
        {"canoes", false, "cano"},
        {"floes", false, "floe"}, // kept from R3 and R4, then R5
        {"shoes", false, "shoe"},
        {"Floes", true, "Floe"},
        {"SHOES", true, "SHOE"},
        {"trees", false, "tree"},
        {"plaies", false, "plaie"}, // "aies" kept from R1
        {"glass", false, "glass"},
        {"virus", false, "virus"},
        {"analysis", false, "analysis"},
        {"physics", false, "physics"},
        {"rights", false, "rights"},
        {"Rights", true, "Rights"},
        {"species", false, "species"},
        {"news", false, "new"},
        {"mice", false, "mouse"},
        {"lice", false, "louse"},
        {"Mice", true, "Mouse"},
        {"MICE", true, "MOUSE"},
        {"MICE", false, "Mouse"},
        {"John's", false, "John'"},
        {"as", false, "as"},
        {"s", false, "s"},
        {"", false, ""},
        {"  cats  ", false, "cat"},
        {"CATS", true, "CAT"},
        {"Stories", true, "Story"},
        {"STORIES", true, "STORY"},
        {"HEROES", true, "HERO"},
        {"Heroes", true, "Hero"},
        {"BOXES", true, "BOXE"},
        {"BoxES", true, "BoxE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(PluralToSingular(c.word, c.caseSignificant), c.expected);
    }
}

TEST(LowerCaseExt, FoldsOwnTableThenPlatform)
{
    // Latin-1 capitals and Š, Ÿ come from the own table; Æ, Þ, Œ, Ž and other scripts from the
    // platform. × and ÷ have no lower case and ß stays. A capital beyond the Basic Multilingual
    // Plane, held as a surrogate pair, is lowered as one character. Each case runs through the
    // QString, QStringView and in-place forms.
    const TextCase cases[] = {
        {"ascii", "Hello WORLD 123", "hello world 123"},
        {"latin-1 capitals", "ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝ", "àáâãäåçèéêëìíîïðñòóôõöøùúûüý"},
        {"table above latin-1", "ŠŸ", "šÿ"},
        {"platform capitals", "ÆÞŒŽ", "æþœž"},
        {"other scripts", "ΑΒΓ ДЖ", "αβγ дж"},
        {"outside the alphabet", "×÷ß", "×÷ß"},
        {"already lower", "déjà vu", "déjà vu"},
        {"empty", "", ""},
        {"surrogate pair", QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428x")},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LowerCaseExt(c.input), c.expected);
        EXPECT_EQ(LowerCaseExt(QStringView(c.input)), c.expected);
        QString inPlace = c.input;
        LowerCaseExtInPlace(inPlace);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(LowerCaseExt, LeavesSharedOriginalUntouched)
{
    // QString copies share their data, so lowering in place must detach lowered rather than change
    // the text it shares with copy and original.
    const QString original = "ABC";
    const QString copy = original;
    QString lowered = copy;
    LowerCaseExtInPlace(lowered);
    EXPECT_EQ(original, "ABC");
    EXPECT_EQ(lowered, "abc");
}

TEST(EndsWith, CaseAndLength)
{
    struct Case {
        QString s, suffix;
        bool caseSensitive, expected;
    };
    // An empty suffix always matches, a suffix longer than the word never does, and case folding
    // covers accented capitals.
    const Case cases[] = {
        {"CATS", "s", false, true},  {"CATS", "s", true, false},  {"cats", "s", true, true},
        {"s", "cats", false, false}, {"ÉTÉ", "été", false, true}, {"abc", "", true, true},
        {"", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.s + "/" + c.suffix).toStdString());
        EXPECT_EQ(EndsWith(c.s, c.suffix, c.caseSensitive), c.expected);
    }
}

TEST(ReplaceEnding, OnlyWhenTheEndingMatches)
{
    // The ending matches with or without case, and the replacement is inserted as written; a word
    // that is exactly the ending becomes empty, and one shorter than the ending stays.
    EXPECT_EQ(ReplaceEnding(u"Boxes", u"ES", u"e", false), "Boxe");
    EXPECT_EQ(ReplaceEnding(u"Boxes", u"ES", u"e", true), "Boxes");
    EXPECT_EQ(ReplaceEnding(u"es", u"es", u"", false), "");
    EXPECT_EQ(ReplaceEnding(u"s", u"es", u"x", false), "s");
}

TEST(WordPredicates, Tables)
{
    // An empty word counts as all capitals and a digit spoils it. Ž is refused here although
    // LowerCaseExt lowers it, because it is not among the listed capitals.
    const FlagCase upper[] = {
        {"latin", "ÀBCÞ", true},         {"empty", "", true},
        {"mixed", "AbC", false},         {"list above latin-1", "ŒŠŸ", true},
        {"not in the list", "Ž", false}, {"digit", "A1", false},
    };
    for (const FlagCase& c : upper) {
        SCOPED_TRACE(std::string("IsAllUpperCase ") + c.name);
        EXPECT_EQ(IsAllUpperCase(c.input), c.expected);
    }

    // Only a whole stem matches, in any case: a trailing space, part of a stem or the full
    // contraction all fail.
    const FlagCase stems[] = {
        {"didn", "didn", true},         {"Wasn", "Wasn", true},
        {"SHOULDN", "SHOULDN", true},   {"part", "ren", false},
        {"letter", "n", false},         {"empty", "", false},
        {"with space", "aren ", false}, {"whole word", "didnt", false},
    };
    for (const FlagCase& c : stems) {
        SCOPED_TRACE(std::string("IsContractionStem ") + c.name);
        EXPECT_EQ(IsContractionStem(c.input), c.expected);
    }

    // y and Y count as vowels, as do Latin-1 vowels such as è, but ÿ does not. Empty text and
    // digits count as having no vowel, while the Greek and Cyrillic words here do not.
    const FlagCase noVowel[] = {
        {"y is a vowel", "rhythm", false},
        {"nth", "nth", true},
        {"psst", "psst", true},
        {"empty", "", true},
        {"latin extended consonant", "brř", true},
        {"ÿ is not listed", "xÿz", true},
        {"latin-1 vowel in list", "crème", false},
        {"capital Y", "NY", false},
        {"greek", "σκλ", false},
        {"cyrillic consonants", "бвг", false},
        {"digits", "1234", true},
    };
    for (const FlagCase& c : noVowel) {
        SCOPED_TRACE(std::string("HasNoVowel ") + c.name);
        EXPECT_EQ(HasNoVowel(c.input), c.expected);
    }

    // Comparison keeps case; spaces around are trimmed, and text empty after trimming gives false.
    const FlagCase repeated[] = {
        {"same", "aaa", true},
        {"case differs", "Aaa", false},
        {"spaces trimmed", " zz ", true},
        {"empty", "", false},
        {"only spaces", "   ", false},
        {"one", "a", true},
        {"different", "aab", false},
    };
    for (const FlagCase& c : repeated) {
        SCOPED_TRACE(std::string("IsSingleRepeatedChar ") + c.name);
        EXPECT_EQ(IsSingleRepeatedChar(c.input), c.expected);
    }

    // Lower-case mix, mild, civic and did pass while mid, dill and civil fail; upper-case MCMXC
    // passes and VIVID does not. Spaces around are trimmed, but an inner space fails.
    const FlagCase roman[] = {
        {"mix", "mix", true},       {"mild", "mild", true},    {"civic", "civic", true},
        {"did", "did", true},       {"mid", "mid", false},     {"dill", "dill", false},
        {"civil", "civil", false},  {"vivid", "VIVID", false}, {"mixed", "mixed", false},
        {"trimmed", " xiv ", true}, {"year", "MCMXC", true},   {"inner space", "x v", false},
    };
    for (const FlagCase& c : roman) {
        SCOPED_TRACE(std::string("IsRomanNumeral ") + c.name);
        EXPECT_EQ(IsRomanNumeral(c.input), c.expected);
    }
}

TEST(TrimTrailingChars, RemovesOnlyFromTheEnd)
{
    // Only the trailing run of set characters goes; the leading dash stays.
    EXPECT_EQ(TrimTrailingChars(u"-word--.", u"-."), "-word");
    EXPECT_EQ(TrimTrailingChars(u"---", u"-"), "");
    EXPECT_EQ(TrimTrailingChars(u"abc", u""), "abc");
    EXPECT_EQ(TrimTrailingChars(u"", u"-"), "");
}

TEST(RemoveChars, FromTheStartPositionOn)
{
    struct Case {
        QString s, set;
        qint32 start;
        QString expected;
    };
    // start is a 1-based position: from 3 in "a-b-c" only the dash at position 4 goes, from 1
    // every dash goes, and a start past the end changes nothing.
    const Case cases[] = {
        {"a-b-c", "-", 1, "abc"},   {"a-b-c", "-", 3, "a-bc"}, {"a-b-c", "-", 4, "a-bc"},
        {"a-b-c", "-", 9, "a-b-c"}, {"a-b-c", "", 1, "a-b-c"}, {"", "-", 1, ""},
        {"--", "-", 1, ""},         {"x'y.z", "'.", 2, "xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.s + " from " + QString::number(c.start)).toStdString());
        QString s = c.s;
        RemoveChars(s, c.set, c.start);
        EXPECT_EQ(s, c.expected);
    }
}

TEST(SortKey, LigaturesThenAccents)
{
    // Ligatures and umlauts expand first (Ä to Ae, ß to ss, Æ to Ae), then accents fold (é to e, ø
    // to o, Š to S). Þ, þ, ð, œ, Ž and ž are left alone, and Ð folds to D while ð stays.
    const TextCase cases[] = {
        {"Größe", "Größe", "Groesse"},
        {"Ærø", "Ærø", "Aero"},
        {"Œuvre", "Œuvre", "Oeuvre"},
        {"café", "café", "cafe"},
        {"umlauts expand", "ÄÖÜäöüß", "AeOeUeaeoeuess"},
        {"Ñandú", "Ñandú", "Nandu"},
        {"caron and diaeresis", "ŠŸšÿ", "SYsy"},
        {"untouched", "ÞþðœŽž", "ÞþðœŽž"},
        {"Ð but not ð", "Ðð", "Dð"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SortKey(c.input), c.expected);
    }
    // Lower-casing the key makes words that differ only by capitals and accents compare equal.
    EXPECT_EQ(LowerCaseExt(SortKey(u"Éclair")), "eclair");
    EXPECT_EQ(LowerCaseExt(SortKey(u"Éclair")), LowerCaseExt(SortKey(u"eclair")));
    EXPECT_EQ(ExpandLigatures(u"Æsop"), "Aesop");
    EXPECT_EQ(FoldAccents(u"Ä"), "A"); // folding alone does not expand
}

} // namespace
