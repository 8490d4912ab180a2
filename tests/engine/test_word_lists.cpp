/*
 * Tests the word-list helpers, each called directly with prepared input and its result compared.
 * The helpers sort a range of a QStringList by character code, normalize the words-to-ignore text,
 * refuse characters no word can hold, guess a file's language, and fold path case. They also read
 * a common words file, checked against a line limit and a range of encodings. Files are written
 * into a QTemporaryDir with WriteBytes, and the common-words reader reports problems through a
 * ScriptedPrompter whose recorded prompts and messages are checked.
 */
#include "engine/word_lists.h"

#include "file_helpers.h"
#include "qstring_printer.h"
#include "scripted_prompter.h"
#include "settings/settings.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The characters no word rule allows.

} // namespace

// The arguments are the list, the first and last index of the range (both inclusive) and the
// 1-based character position where comparison starts.
TEST(QuickSortOfWords, SortsAscendingFromTheStartPositionAndOnlyTheRangeGiven)
{
    QStringList a = {QStringLiteral("pear"),   QStringLiteral("apple"),  QStringLiteral("fig"),
                     QStringLiteral("banana"), QStringLiteral("cherry"), QStringLiteral("date")};
    sortByCharacterCode(a, 0, 5, 1);
    EXPECT_EQ(a, QStringList({"apple", "banana", "cherry", "date", "fig", "pear"}));

    QStringList b = {QStringLiteral("z9"), QStringLiteral("xb"), QStringLiteral("ya"),
                     QStringLiteral("wc")};
    // Indices 1 to 3 compared by their second character (a, b, c) give "ya", "xb", "wc", while
    // "z9" at index 0 is untouched.
    sortByCharacterCode(b, 1, 3, 2); // by the second letter, leaving the first item alone
    EXPECT_EQ(b, QStringList({"z9", "ya", "xb", "wc"}));

    QStringList many;
    // 1000 zero-padded names in descending order; the result must match std::sort on the same
    // list.
    for (int i = 999; i >= 0; --i)
        many << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList sorted = many;
    std::sort(sorted.begin(), sorted.end());
    sortByCharacterCode(many, 0, qint32(many.size()) - 1, 1);
    EXPECT_EQ(many, sorted);

    QStringList one = {QStringLiteral("only")};
    // A range of one index leaves the list as it was.
    sortByCharacterCode(one, 0, 0, 1);
    EXPECT_EQ(one, QStringList({"only"}));
}

TEST(WordsToIgnoreText, LowerCaseSortedAndEachWordOnce)
{
    // Words past twelve units are told apart by the text itself; words equal but for a unit 0
    // at their end, or for their length, stay apart.
    const QString longA = QStringLiteral("internationalisation");
    const QString longB = QStringLiteral("internationalisations");
    const QString longC = QStringLiteral("internationalising");
    struct Case {
        const char* name;
        QString typed;
        QString normalized;
    };
    // Commas and runs of spaces act as separators; words are lower-cased, sorted and kept once
    // each. "ab" followed by unit 0 stays a separate word after "ab". Order follows UTF-16 code
    // units: U+00FF, then U+0101 (lowered from U+0100), then U+10000 as a surrogate pair, which
    // sorts before U+FFFF.
    const Case cases[] = {
        {"blank", QStringLiteral("  "), QString()},
        {"commas and runs of spaces", QStringLiteral("b,a,,  c "), QStringLiteral("a b c")},
        {"repeats and capitals", QStringLiteral("The the THE an"), QStringLiteral("an the")},
        {"a word before the longer ones it begins", QStringLiteral("abc ab abcd a"),
         QStringLiteral("a ab abc abcd")},
        {"long words", longB + u' ' + longC + u' ' + longA + u' ' + longB.toUpper() + u' ' + longA,
         longA + u' ' + longB + u' ' + longC},
        {"a unit 0", QStringLiteral("ab") + QChar(0) + QStringLiteral(" ab"),
         QStringLiteral("ab ab") + QChar(0)},
        {"code units above the letters", QStringLiteral("\u0100 \u00FF \U00010000 \uFFFF \u00FF"),
         QStringLiteral("\u00FF \u0101 \U00010000 \uFFFF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalizeWordsToIgnore(c.typed), c.normalized);
    }
}

TEST(WordsToIgnoreCharacters, TheFirstCharacterNoWordCanHoldIsRefused)
{
    struct Case {
        const char* name;
        QString text;
        int hyphens, apostrophes, numerals;
        // Two wordings appear: "not currently set" for characters a setting could allow, and "not
        // a character allowed" for "+" and the double quote. A comma adds advice on separators.
        // Only the first refused character is named.
        QString prompt; // "" when the text passes
    } cases[] = {
        {"digit without numerals", QStringLiteral("mp3"), 1, 0, 0,
         QStringLiteral("The character 3 occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.")},
        {"digit with numerals", QStringLiteral("mp3"), 1, 0, 1, QString()},
        {"plus is never allowed", QStringLiteral("c++"), 1, 1, 1,
         QStringLiteral("The character + occurs in some word to ignore\r\n"
                        "but is not a character allowed in a word.")},
        {"double quote is never allowed", QStringLiteral("say \"hi\""), 1, 1, 1,
         QStringLiteral("The character \" occurs in some word to ignore\r\n"
                        "but is not a character allowed in a word.")},
        {"comma gets the advice", QStringLiteral("the,and"), 1, 0, 0,
         QStringLiteral("The character , occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.\r\n\r\n"
                        "Words-to-ignore must be separated by a space, not by a comma.")},
        {"hyphen allowed", QStringLiteral("well-known"), 1, 0, 0, QString()},
        {"hyphen not allowed", QStringLiteral("well-known"), 0, 0, 0,
         QStringLiteral("The character - occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.")},
        {"apostrophe and left quotation mark", QStringLiteral("don't \u2018tis"), 1, 1, 0,
         QString()},
        {"accented, Greek and Cyrillic letters",
         QStringLiteral("\u00C4pfel \u03BC\u03AE\u03BB\u03BF \u044F\u0431\u043B\u043E\u043A\u043E"),
         1, 0, 0, QString()},
        {"euro sign", QStringLiteral("5\u20AC"), 1, 0, 1,
         QStringLiteral("The character \u20AC occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.AllowWordsWithHyphens = c.hyphens;
        settings.AllowWordsWithApostrophes = c.apostrophes;
        settings.AllowWordsWithNumerals = c.numerals;
        const std::optional<Message> problem = wordsToIgnoreCharacterProblem(c.text, settings);
        if (c.prompt.isEmpty()) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        // ASSERT stops the case here, so the dereferences below never run on an empty optional.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->prompt, c.prompt);
        EXPECT_EQ(problem->icon, Icon::Exclamation);
        EXPECT_EQ(problem->buttons, Buttons::Ok);
        EXPECT_EQ(problem->title, QStringLiteral("Character not allowed"));
    }
}

TEST(LanguageGuess, FromAttributesThenFromLetters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(file, bytes));
        return file;
    };
    // The candidate codes are joined by underscores.
    const QString codes = QStringLiteral("en_de_es_pt_it_fr");
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        QString guess;
    } cases[] = {
        {"lang in double quotes", "de.html", "<html lang=\"de\">\n<body>Hallo</body></html>\n",
         QStringLiteral("de")},
        {"lang in single quotes", "pt.html", "<html lang='pt'>\n<body>Ol\xE1</body></html>\n",
         QStringLiteral("pt")},
        {"xml:lang upper case", "fr.xhtml", "<HTML XML:LANG=\"FR\">\n", QStringLiteral("fr")},
        {"content attribute", "it.html", "<meta http-equiv=\"content-language\" content=\"it\">\n",
         QStringLiteral("it")},
        {"German letters in plain text", "de.txt",
         "Die M\xFC"
         "cke \xFC"
         "ber der Stra\xDF"
         "e.\r\n",
         QStringLiteral("de")},
        {"German letters in UTF-8", "de8.txt",
         "charset utf-8\nDie M\xC3\xBC"
         "cke \xC3\xBC"
         "ber der Stra\xC3\x9F"
         "e.\n",
         QStringLiteral("de")},
        {"French letters", "fr.txt",
         "Voil\xE0"
         " la for\xEAt, o\xF9 l'on va.\r\n",
         QStringLiteral("fr")},
        {"Spanish letters", "es.txt",
         "El ni\xF1o y la ni\xF1"
         "a, ma\xF1"
         "ana.\r\n",
         QStringLiteral("es")},
        {"no hint", "en.txt", "Plain words only.\r\n", QStringLiteral("en")},
        {"an unknown code stays", "id.html", "<html lang=\"id\">\nkata\n", QStringLiteral("id")},
        {"an unknown code gives way to German letters", "x.html",
         "<html lang=\"id\">\n\xE4\xF6\xFC\n", QStringLiteral("de")},
        {"entities in a web page", "ent.html", "<p>&auml;rger &uuml;ber &szlig;</p>\n",
         QStringLiteral("de")},
        // Pages without an attribute: their words, not the default, give the language.
        {"a French page by its words", "fr.html",
         "<html><head><title>Le jardin</title>\n<style>p { color: red; }</style></head>\n"
         "<body><p>Le jardin est grand et les arbres sont dans le parc. Les enfants ne sont pas "
         "l\xE0 et le chat dort dans une chaise du salon.</p></body></html>\n",
         QStringLiteral("fr")},
        {"a German page by its words", "de2.html",
         "<html><body><p>Der Hund und die Katze sind nicht im Haus, das ist ein Garten mit der "
         "Sonne und die Kinder spielen mit ihr.</p></body></html>\n",
         QStringLiteral("de")},
        {"an English page by its words", "en.html",
         "<html><body><p>The dog and the cat went to the house that was on the hill with "
         "the garden.</p></body></html>\n",
         QStringLiteral("en")},
        {"markup words are no text", "tags.html",
         "<html><body><p class=\"der die und das ist\" id=\"der die und\">Hello</p></body>"
         "</html>\n",
         QStringLiteral("en")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            guessLanguage(write(QString::fromLatin1(c.file), c.bytes), codes, QStringLiteral("en")),
            c.guess);
    }
    EXPECT_EQ(guessLanguage(FixturePath("id_pr01.html"), codes, QStringLiteral("en")),
              QStringLiteral("en"));
    // Portuguese has no attribute and shares c-cedilla and circumflexes with French: its words
    // tell it apart.
    EXPECT_EQ(guessLanguage(FixturePath("pt_apa_cp1252.txt"), codes, QStringLiteral("xx")),
              QStringLiteral("pt"));
}

TEST(PathCase, NoLetterCaseChangesWhereCaseNamesTheFile)
{
#ifdef Q_OS_WIN
    // On Windows the path is folded: the drive letter upper-cased and the rest lower-cased.
    // Elsewhere case names the file and the path is left as it is.
    EXPECT_EQ(normalizePathCase(QStringLiteral("c:\\Texts\\\u00C4pfel.TXT")),
              QStringLiteral("C:\\texts\\\u00E4pfel.txt"));
#else
    EXPECT_EQ(normalizePathCase(QStringLiteral("/home/Ana/Words.TXT")),
              QStringLiteral("/home/Ana/Words.TXT"));
#endif
}

TEST(CommonWordsFile, ALineOverAMegabyteIsRefusedAsABadFile)
{
    QTemporaryDir dir;
    QByteArray longLine;
    // Stops at 1048570 bytes (209714 times "word "); with CR LF the line is 1048572 bytes, still
    // under 1048576.
    while (longLine.size() < (1 << 20) - 8)
        longLine += "word ";
    struct Case {
        const char* name;
        QByteArray bytes;
        CommonWordsReading::Outcome outcome;
    } cases[] = {
        {"a line just under the limit", "the a\r\n" + longLine + "\r\nand\r\n",
         CommonWordsReading::Read},
        {"a line over it", "the a\r\n" + longLine + longLine + "\r\nand\r\n",
         CommonWordsReading::Refused},
        {"a last line over it", "the a\r\n" + QByteArray(4 << 20, 'x'),
         CommonWordsReading::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("words.txt"));
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        ScriptedPrompter prompter;
        Settings settings;
        const CommonWordsReading reading = readCommonWordsFile(path, settings, prompter);
        EXPECT_EQ(reading.outcome, c.outcome);
        if (c.outcome == CommonWordsReading::Read) {
            // The result is sorted with each word once; "a" is left out and "word" appears once
            // despite its many copies.
            EXPECT_EQ(reading.words, QStringList({"and", "the", "word"}));
            EXPECT_TRUE(prompter.messages.isEmpty());
        } else {
            EXPECT_TRUE(reading.words.isEmpty());
            // A refusal gives one prompt naming the path and no words.
            EXPECT_EQ(prompter.prompts(),
                      QStringList{QStringLiteral("Error when reading the common words file:\r\n") +
                                  path + QStringLiteral("\r\nInvalid file format")});
        }
    }
}

// A list in UTF-8 without a mark, UTF-16 or UTF-32 gives the words of the same list in UTF-8 with
// its mark; one in Windows-1252 stays Windows-1252.
TEST(CommonWordsFile, EveryUnicodeEncodingGivesTheSameWords)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("// words\r\nüber straße\r\nμήλο яблоко\r\n");
    struct Case {
        const char* name;
        QStringConverter::Encoding encoding;
        bool mark;
    } cases[] = {
        {"UTF-8 with mark", QStringConverter::Utf8, true},
        {"UTF-8", QStringConverter::Utf8, false},
        {"UTF-16 LE", QStringConverter::Utf16LE, true},
        {"UTF-16 BE", QStringConverter::Utf16BE, true},
        {"UTF-16 LE without mark", QStringConverter::Utf16LE, false},
        {"UTF-32 BE", QStringConverter::Utf32BE, true},
    };
    // Sorted by character code; the "// words" line is skipped as a comment.
    const QStringList expected = {"straße", "über", "μήλο", "яблоко"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("words.txt"));
        // WriteBom writes the byte order mark; Default leaves it out.
        QStringEncoder encoder(c.encoding, c.mark ? QStringConverter::Flag::WriteBom
                                                  : QStringConverter::Flag::Default);
        ASSERT_TRUE(WriteBytes(path, encoder(text)));
        ScriptedPrompter prompter;
        Settings settings;
        const CommonWordsReading reading = readCommonWordsFile(path, settings, prompter);
        ASSERT_EQ(reading.outcome, CommonWordsReading::Read);
        EXPECT_EQ(reading.words, expected);
    }
    const QString path = dir.filePath(QStringLiteral("ansi.txt"));
    ASSERT_TRUE(WriteBytes(path, "caf\xe9 na\xefve\r\n"));
    ScriptedPrompter prompter;
    Settings settings;
    EXPECT_EQ(readCommonWordsFile(path, settings, prompter).words, QStringList({"café", "naïve"}));
}
