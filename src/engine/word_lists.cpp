#include "engine/word_lists.h"

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/word_extraction.h"
#include "engine/word_rules.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "input/line_reader.h"
#include "input/markup.h"
#include "input/text_file_type.h"
#include "input/utf8_transcoding_device.h"
#include "support/ansi.h"
#include "support/code_unit_sort.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/run_error.h"
#include "support/strings.h"
#include "support/utf8_repair.h"
#include "support/word_normalization.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

namespace {

// The first lines of a file for the language guess; a file that says it is UTF-8 is decoded
// as such.
QString firstLines(const QString& path, int limit)
{
    QString description;
    int number = 0;
    int count = 0;
    QString t = ReadFirstLines(path, limit, description, number, count);
    if (t.contains(QLatin1String("utf-8")))
        t = Utf8ToLatin(DecodeUtf8Lenient(EncodeAnsi(t)));
    return t;
}

// How much of a file is read to tell its language by its words: a web page's text often starts
// after a long head.
constexpr int kLinesForWords = 400;

// The language whose commonest words occur most often in text (markup left out), when one of them
// clearly leads; else empty. Accented letters alone mislead: a page without them, or a
// Portuguese text with French-looking letters.
QString languageOfWords(const QString& text)
{
    struct Language {
        const char* code;
        std::initializer_list<const char*> words;
    };
    static const Language languages[] = {
        {"en", {"the", "and", "of", "to", "is", "that", "with", "was"}},
        {"de", {"der", "die", "und", "das", "ist", "nicht", "mit", "ein", "sie"}},
        {"fr", {"le", "les", "et", "des", "est", "une", "pas", "dans", "du"}},
        {"es", {"el", "los", "y", "las", "del", "por", "con", "una", "es"}},
        {"pt", {"o", "os", "n\u00E3o", "uma", "com", "para", "do", "da", "em"}},
        {"it", {"il", "di", "che", "\u00E8", "per", "non", "gli", "della", "sono"}},
    };
    QHash<QString, int> counts;
    QString word;
    bool inTag = false;
    const auto endWord = [&] {
        if (!word.isEmpty())
            ++counts[word];
        word.clear();
    };
    for (const QChar ch : text) {
        if (ch == u'<')
            inTag = true;
        if (inTag) {
            endWord();
            inTag = ch != u'>';
            continue;
        }
        if (ch.isLetter())
            word += ch.toLower();
        else
            endWord();
    }
    endWord();
    QString best;
    int bestHits = 0;
    int secondHits = 0;
    for (const Language& language : languages) {
        int hits = 0;
        for (const char* w : language.words)
            hits += counts.value(QString::fromUtf8(w));
        if (hits > bestHits) {
            secondHits = bestHits;
            bestHits = hits;
            best = QString::fromLatin1(language.code);
        } else if (hits > secondHits) {
            secondHits = hits;
        }
    }
    // A handful of hits, well ahead of the next language.
    return bestHits >= 5 && bestHits >= 2 * secondHits ? best : QString();
}

// The two characters after the first occurrence of marker, when a double quote follows them.
QString quotedCode(const QString& t, const QString& marker)
{
    const qsizetype at = t.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype from = at + marker.size();
    if (from + 2 < t.size() && t[from + 2] == u'"')
        return t.mid(from, 2);
    return QString();
}

// Characters that no rule lets occur in a word.
const QString kNeverAllowedChars = QStringLiteral("+;<>\"");

// No list of words has a line this long: a file that has one is refused before it is read
// whole.
constexpr qsizetype kMaxWordsLineBytes = 1 << 20;

// Reads the lines of the open file into table with scanner (set up to read a list of words).
void readWords(WordScanner& scanner, WordTable& table, QIODevice& file, bool utf8)
{
    CountingFeedback quiet;
    LineReader reader(file);
    QByteArray bytes;
    QString line;
    while (reader.readLine(bytes, kMaxWordsLineBytes)) {
        if (bytes.size() > kMaxWordsLineBytes)
            throw RunError{ErrorNumber::InvalidFileFormat, QStringLiteral("Invalid file format")};
        if (utf8) {
            DecodeUtf8LenientInto(bytes, line);
            Utf8ToLatinInPlace(line);
        } else {
            DecodeAnsiInto(bytes, line);
        }
        line = TrimSpaces(line).toString();
        if (line.isEmpty())
            continue;
        LowerCaseExtInPlace(line);
        line += QLatin1Char(' ');
        scanner.scanLine(line, table, quiet);
    }
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
}

void tellReadingError(Prompter& prompter, const QString& path, const QString& reason)
{
    prompter.tell(QStringLiteral("Error when reading the common words file:\r\n") + path +
                      QStringLiteral("\r\n") + reason,
                  Icon::Exclamation, GetProgramText(TextId::Error));
}

// The letters that may always stand in a word to ignore, as far as Latin-1 and Windows-1252 go.
const QString kLetters = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\u0160\u0152\u0178\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"
    "\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D0\u00D1\u00D2\u00D3\u00D4\u00D5"
    "\u00D6\u00D8\u00D9\u00DA\u00DB\u00DC\u00DD\u00DE"
    "abcdefghijklmnopqrstuvwxyz\u0161\u0153\u00FF\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6"
    "\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF\u00F0\u00F1\u00F2\u00F3\u00F4\u00F5"
    "\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC\u00FD\u00FE\u00DF");

// Whether c may occur in a word to ignore. Letters beyond Latin-1 count as letters, as they do
// in words.
bool isAcceptable(char32_t c, QStringView extraChars)
{
    if (c == U' ')
        return true;
    if (c <= 0xFFFF) {
        const QChar ch{char16_t(c)};
        if (kLetters.contains(ch) || extraChars.contains(ch))
            return true;
        return c > 0xFF && ch.isLetter();
    }
    return QChar::isLetter(c);
}

} // namespace

CommonWordsReading readCommonWordsFile(const QString& path, const Settings& settings,
                                       Prompter& prompter)
{
    CommonWordsReading result;
    if (path.isEmpty())
        return result;
    if (!FileExists(path)) {
        result.outcome = CommonWordsReading::NotFound;
        return result;
    }
    result.outcome = CommonWordsReading::Refused;

    // The file is read into a word table of its own, with no window to show words.
    bool macAdviceShown = false;
    const TextFileCheck check = CheckTextFile(prompter, path, true, false, macAdviceShown);
    if (!check.accepted)
        return result;
    const bool utf8 = check.utf8;
    // Every character a word may hold under some setting is a word character here.
    WordScanner scanner;
    scanner.setRules(WordRules::forWordList(settings, kPossibleExtraChars));
    scanner.setRegions(regionsOfKind(u"C"));
    scanner.startText();
    WordTable table;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
        if (check.encoding == TextEncoding::Bytes) {
            readWords(scanner, table, file, utf8);
        } else {
            // A UTF-16 or UTF-32 list is read as the UTF-8 it is turned into.
            Utf8TranscodingDevice transcoded(file, DecoderEncoding(check.encoding));
            readWords(scanner, table, transcoded, true);
        }
        result.words = table.wordsInWordOrder();
        result.outcome = CommonWordsReading::Read;
    } catch (const RunError& error) {
        tellReadingError(prompter, path, error.description);
    } catch (const std::bad_alloc&) {
        tellReadingError(prompter, path, QStringLiteral("Out of memory"));
    }
    return result;
}

Message NoCommonWordsFileMessage()
{
    return Message{QStringLiteral("Please specify the file containing common words."), Buttons::Ok,
                   Icon::None, QStringLiteral("Ignore common words in file:"), std::nullopt};
}

Message CommonWordsFileNotFoundMessage()
{
    return Message{QStringLiteral("File for common words not found."), Buttons::Ok,
                   Icon::Exclamation, QStringLiteral("File not found"), std::nullopt};
}

QString commonWordsLoadedText(qsizetype count, const QString& path)
{
    const qint32 n = qint32(count);
    const QString words = n == 1 ? QStringLiteral("One common word")
                                 : NumberToWords(n) + QStringLiteral(" common words");
    return words + QStringLiteral(" loaded from ") + path;
}

QString guessLanguage(const QString& path, const QString& codes, const QString& defaultCode)
{
    const QString t = LowerCaseExt(firstLines(path, 10));
    const QString c = LowerCaseExt(codes);

    QString g = quotedCode(t, QStringLiteral("lang=\""));
    if (g.isEmpty()) {
        const qsizetype at = t.indexOf(QLatin1String("lang="));
        if (at >= 0)
            g = t.mid(at + 6, 2);
    }
    if (g.isEmpty())
        g = quotedCode(t, QStringLiteral("content=\""));

    if (g.isEmpty())
        g = languageOfWords(firstLines(path, kLinesForWords));
    if (g.isEmpty() || !c.contains(g)) {
        QString text = firstLines(path, 40);
        if (GetFileExtension(path).contains(QLatin1String("htm")))
            text = ReplaceCharacterEntities(text);
        if (CountCharsInSet(text, u"\u00E4\u00F6\u00FC\u00DF") >= 3)
            g = QStringLiteral("de");
        else if (g.isEmpty() &&
                 CountCharsInSet(
                     text, u"\u00E0\u00E7\u00E8\u00EA\u00EC\u00EE\u00F2\u00F4\u00F9\u00FB") >= 3)
            g = QStringLiteral("fr");
        else if (g.isEmpty() && CountCharsInSet(text, u"\u00E4\u00EB\u00EF\u00FC\u00F1") >= 3)
            g = QStringLiteral("es");
        if (g.isEmpty())
            g = defaultCode;
    }
    return g;
}

QString normalizePathCase(const QString& path)
{
#ifdef Q_OS_WIN
    QString rest = path;
    QString drive;
    if (path.size() >= 2 && path[1] == u':') {
        drive = path.left(2).toUpper();
        rest = path.mid(2);
    }
    return drive + LowerCaseExt(rest);
#else
    return path;
#endif
}

void sortByCharacterCode(QStringList& a, qint32 lo, qint32 hi, qint32 p)
{
    if (lo >= hi)
        return;
    const qsizetype from = qMax<qsizetype>(0, qsizetype(p) - 1);
    std::vector<CodeUnitSortItem> items;
    items.reserve(size_t(hi - lo + 1));
    for (qint32 i = lo; i <= hi; ++i) {
        const QStringView item(a[i]);
        items.push_back({from < item.size() ? item.sliced(from) : QStringView(), i});
    }
    sortByCodeUnits(items);
    QStringList sorted;
    sorted.reserve(qsizetype(items.size()));
    for (const CodeUnitSortItem& item : items)
        sorted.append(a[item.index]);
    for (qint32 i = lo; i <= hi; ++i)
        a[i] = std::move(sorted[i - lo]);
}

QString normalizeWordsToIgnore(const QString& text)
{
    QString s = TrimSpaces(text).toString();
    if (s.isEmpty())
        return s;
    LowerCaseExtInPlace(s);
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    // The words packed with their places in s and sorted: repeated words end up side by side,
    // where one of each is kept. Most words are whole in their packs, so neither the sort nor
    // the joining reads s again but for the rare long one.
    std::vector<PackedText> words;
    const QStringView all(s);
    for (QStringView word : all.split(u' ', Qt::SkipEmptyParts))
        words.emplace_back(word, qsizetype(word.data() - all.data()));
    const auto textOf = [&](const PackedText& p) { return all.sliced(p.index, p.length); };
    sortPackedTexts(words, textOf);
    QString joined;
    joined.reserve(s.size());
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && samePackedText(words[i - 1], words[i], textOf))
            continue;
        if (!joined.isEmpty())
            joined += u' ';
        if (words[i].whole())
            words[i].appendTo(joined);
        else
            joined += textOf(words[i]);
    }
    return joined;
}

WordRules countingRules(const Settings& settings, const WordLists& lists)
{
    return WordRules::forCounting(settings, lists.wordsToIgnore, lists.commonWords,
                                  lists.languageIndex == 0);
}

QString wordsToIgnoreList(const QString& normalized)
{
    // A box of commas only holds no word: the list is empty rather than one empty word.
    return normalized.isEmpty() ? QString() : QLatin1Char(' ') + normalized + QLatin1Char(' ');
}

std::optional<Message> wordsToIgnoreCharacterProblem(const QString& wordsToIgnore,
                                                     const Settings& settings)
{
    const QString extraChars = AllowedExtraChars(settings);
    const QString& text = wordsToIgnore;
    for (qsizetype at = 0; at < text.size();) {
        char32_t c = text[at].unicode();
        qsizetype width = 1;
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            width = 2;
        }
        if (isAcceptable(c, extraChars)) {
            at += width;
            continue;
        }
        const QString character = text.mid(at, width);
        QString prompt = QStringLiteral("The character ") + character +
                         QStringLiteral(" occurs in some word to ignore\r\nbut is not ");
        if (!kNeverAllowedChars.contains(character))
            prompt += QStringLiteral("currently set as ");
        prompt += QStringLiteral("a character allowed in a word.");
        if (character == QLatin1String(","))
            prompt += QStringLiteral(
                "\r\n\r\nWords-to-ignore must be separated by a space, not by a comma.");
        return Message{prompt, Buttons::Ok, Icon::Exclamation,
                       QStringLiteral("Character not allowed"), std::nullopt};
    }
    return std::nullopt;
}
