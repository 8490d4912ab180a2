/*
 * Writes and reads partial counts: a part is a header of settings, totals and notes, then one line
 * per word in ascending code-unit order, closed by an end line giving the number of word lines.
 * WritePartFile sorts a word table and streams it through PartFileWriter, which gathers text and
 * replaces the target file only on finish. PartsMerge opens one Reader per part, checks each later
 * part's word settings against the first and adds up the headers. Its run performs a k-way merge
 * over the readers, so each distinct word reaches the callback once with summed counts. writePart
 * and fillCount are the two users of run: one writes a new part, the other fills and closes a word
 * table.
 */
#include "results/partial_counts.h"

#include "engine/counting_feedback.h"
#include "engine/word_count.h"
#include "settings/settings_fields.h"
#include "support/code_unit_sort.h"
#include "support/file_replacement.h"
#include "support/run_error.h"
#include "support/strings.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <queue>

namespace {

// First line of every part, followed by a tab and kPartialCountsVersion; Reader::open refuses a
// file whose first line does not start with it.
const QByteArray kMagic = QByteArrayLiteral("kvtcount partial counts");

// The settings fields that shape words, as a part names them.
const char* const kWordFields[] = {"CaseSignificant",
                                   "AllowWordsWithHyphens",
                                   "AllowWordsWithApostrophes",
                                   "AllowWordsWithNumerals",
                                   "DropFinalS",
                                   "Only7bitASCII",
                                   "IgnoreNoVowel",
                                   "IgnoreCommonWords",
                                   "WordsToIgnore",
                                   "AllowCommentMarkers",
                                   "StartComment0",
                                   "EndComment0",
                                   "StartComment1",
                                   "EndComment1"};

// The identity of a list of words: how many, and a hash of them.
QString listIdentity(const QStringList& words)
{
    // The identity is the word count plus a SHA-256 of each word's UTF-8 followed by LF, so ["a",
    // "b"] yields "2 sha256:" and the hex hash of the bytes "a\nb\n"; parts compare common-word
    // lists through this string instead of the whole list.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& word : words) {
        hash.addData(word.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return QString::number(words.size()) + QStringLiteral(" sha256:") +
           QString::fromLatin1(hash.result().toHex());
}

// err is an errno value turned into text by strerror; the RunError carries number 0.
void raiseWriteError(const QString& path, int err)
{
    throw RunError{0, QStringLiteral("cannot write '%1': %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(err)))};
}

// Writes a part's lines to a file replacing path, in large pieces.
class PartFileWriter {
public:
    // A failure to open throws at once, so a constructed writer always holds an open replacement
    // file.
    explicit PartFileWriter(const QString& path) : m_path(path), m_file(path)
    {
        if (!m_file.open())
            raiseWriteError(m_path, errno);
    }
    // Drops what was written: the earlier file of that name stays as it was.
    void cancel() { m_file.cancel(); }

    void writeHeader(const PartHeader& header)
    {
        // Header order is magic line, settings, totals, notes, then the "words" line that
        // Reader::open stops at; values and note texts go through EscapedOneLine so they cannot
        // break their line.
        m_pending +=
            QString::fromLatin1(kMagic) + u'\t' + QString::number(kPartialCountsVersion) + u'\n';
        for (const auto& [name, value] : header.wordSettings)
            m_pending += QStringLiteral("setting\t") + name + u'\t' + EscapedOneLine(value) + u'\n';
        const auto total = [&](const char* name, qint64 value) {
            m_pending += QStringLiteral("total\t") + QLatin1String(name) + u'\t' +
                         QString::number(value) + u'\n';
        };
        total("Occurrences", header.occurrences);
        total("Inputs", header.inputs);
        total("InputsCounted", header.inputsCounted);
        total("InputsSkipped", header.inputsSkipped);
        total("Arguments", header.arguments);
        // The bool is written as 1 or 0; readTotal takes any nonzero number back as true.
        total("Several", header.several ? 1 : 0);
        total("InputBytes", header.inputBytes);
        // Each note becomes five tab-separated fields (kind, phase, quiet flag, repeat flag,
        // escaped text), the shape Reader::open requires of a note line.
        for (const PartNote& note : header.notes) {
            m_pending += QStringLiteral("note\t") +
                         (note.phase == PartNote::Phase::Setup ? QLatin1String("setup")
                                                               : QLatin1String("input")) +
                         u'\t' +
                         (note.shownWhenQuiet ? QLatin1String("always") : QLatin1String("loud")) +
                         u'\t' + (note.oncePerRun ? QLatin1String("once") : QLatin1String("each")) +
                         u'\t' + EscapedOneLine(note.text) + u'\n';
        }
        m_pending += QStringLiteral("words\n");
    }

    void writeWord(QStringView word, qint32 count, qint32 files)
    {
        // Impossible by the scanner's rules (see the header); a word that broke them would
        // break the line.
        for (const QChar c : word) {
            if (c == u'\t' || c == u'\n' || c == u'\r')
                throw RunError{0, QStringLiteral("a word holds a tab or a line end")};
        }
        m_pending += word;
        m_pending += u'\t';
        m_pending += QString::number(count);
        m_pending += u'\t';
        m_pending += QString::number(files);
        m_pending += u'\n';
        ++m_words;
        // Text is flushed once 65,536 UTF-16 units have gathered, so memory stays bounded while a
        // large table is written.
        if (m_pending.size() >= (1 << 16))
            flush();
    }

    void finish()
    {
        // The end line's number is the count of word lines this writer wrote; Reader::next refuses
        // a part whose end line disagrees with the words it read.
        m_pending += QStringLiteral("end\t") + QString::number(m_words) + u'\n';
        flush();
        // Commit comes only after the last flush, so a write that throws earlier never reaches it.
        if (!m_file.commit())
            raiseWriteError(m_path, errno);
    }

private:
    void flush()
    {
        // The text is converted to UTF-8 in one piece and written in a loop, because write may
        // accept fewer bytes than asked.
        const QByteArray bytes = m_pending.toUtf8();
        m_pending.clear();
        qsizetype done = 0;
        while (done < bytes.size()) {
            // errno is reset so a failed write that sets no errno is reported as EIO rather than
            // with a stale code.
            errno = 0;
            const qint64 n = m_file.file().write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                raiseWriteError(m_path, errno ? errno : EIO);
            done += n;
        }
    }

    QString m_path;
    FileReplacement m_file;
    QString m_pending;
    // Counts the word lines for the end line.
    qint64 m_words = 0;
};

// Where the word settings of two parts differ: "" when they agree.
QString settingsDifference(const QString& firstPath, const PartHeader& first,
                           const QString& otherPath, const PartHeader& other)
{
    // Both directions are checked: every setting of the first part must exist with an equal value
    // in the other, then every setting of the other must exist in the first, so an extra setting
    // on either side is refused and named.
    const auto& a = first.wordSettings;
    const auto& b = other.wordSettings;
    for (const auto& [name, value] : a) {
        const auto found = std::find_if(b.begin(), b.end(),
                                        [&name](const auto& pair) { return pair.first == name; });
        const QString otherValue = found == b.end() ? QStringLiteral("(none)") : found->second;
        if (found == b.end() || found->second != value)
            return QStringLiteral("'%1' and '%2' were made under different word settings: %3 is "
                                  "'%4' in the one and '%5' in the other")
                .arg(firstPath, otherPath, name, value, otherValue);
    }
    for (const auto& [name, value] : b) {
        if (std::none_of(a.begin(), a.end(), [&](const auto& pair) { return pair.first == name; }))
            return QStringLiteral("'%1' and '%2' were made under different word settings: %3 is "
                                  "'(none)' in the one and '%4' in the other")
                .arg(firstPath, otherPath, name, value);
    }
    return QString();
}

} // namespace

void PartHeader::add(const PartHeader& other)
{
    occurrences += other.occurrences;
    inputs += other.inputs;
    inputsCounted += other.inputsCounted;
    inputsSkipped += other.inputsSkipped;
    // several is worked out before arguments is summed, so two parts made from one argument each
    // (1 + 1 > 1) become several, as one run over both inputs would.
    several = several || other.several || arguments + other.arguments > 1;
    arguments += other.arguments;
    inputBytes += other.inputBytes;
    // Both flags are taken before the loop, so when this header has no note of a kind, every such
    // note of other is taken, not only the first.
    const bool hasSetupNotes = std::any_of(notes.begin(), notes.end(), [](const PartNote& n) {
        return n.phase == PartNote::Phase::Setup;
    });
    const bool hasOnceNote =
        std::any_of(notes.begin(), notes.end(), [](const PartNote& n) { return n.oncePerRun; });
    for (const PartNote& note : other.notes) {
        if (note.phase == PartNote::Phase::Setup) {
            if (hasSetupNotes)
                continue;
            // Setup notes stand before every input's notes.
            const auto firstInput = std::find_if(notes.begin(), notes.end(), [](const PartNote& n) {
                return n.phase == PartNote::Phase::Input;
            });
            // Each setup note goes before the first input note, which is after the setup notes
            // inserted just before it, so other's setup notes keep their own order.
            notes.insert(firstInput, note);
            continue;
        }
        // A once-per-run note is dropped only when this header already held one before the merge
        // began.
        if (note.oncePerRun && hasOnceNote)
            continue;
        notes.append(note);
    }
}

QList<QPair<QString, QString>> PartWordSettings(const Settings& settings, const WordLists& lists,
                                                const QString& encoding)
{
    QList<QPair<QString, QString>> out;
    // Encoding leads the list, so PartEncoding finds it first.
    out.append({QStringLiteral("Encoding"), encoding});
    const WordRules rules = countingRules(settings, lists);
    for (const char* name : kWordFields) {
        const SettingsField* field = findSettingsField(name);
        // Text fields give their text; every other field gives its number in decimal.
        QString value = field->type == FieldType::Text ? field->textIn(settings)
                                                       : QString::number(field->value(settings));
        // Comment markers shape words only where they are allowed.
        if (!settings.AllowCommentMarkers && QByteArrayView(name).contains("Comment") &&
            field->type == FieldType::Text)
            value.clear();
        // DropFinalS is written as countingRules applies it rather than as the raw field, so parts
        // whose rules act alike agree on it.
        if (QByteArrayView(name) == "DropFinalS")
            value = QString::number(rules.dropFinalS ? 1 : 0);
        out.append({QString::fromLatin1(name), value});
    }
    // The derived maximum word length and the common-word identity follow the fields, and
    // settingsDifference compares them like any setting; the identity is empty when common words
    // are not ignored.
    out.append({QStringLiteral("MaxWordLength"), QString::number(rules.maxWordLength)});
    out.append({QStringLiteral("CommonWords"),
                rules.ignoreCommonWords ? listIdentity(rules.commonWords) : QString()});
    return out;
}

void ApplyPartWordSettings(const QList<QPair<QString, QString>>& wordSettings, Settings& settings)
{
    for (const auto& [name, value] : wordSettings) {
        // Names that findSettingsField does not find are passed over.
        if (const SettingsField* field = findSettingsField(name))
            setFieldFromText(settings, *field, value);
    }
}

QString PartEncoding(const QList<QPair<QString, QString>>& wordSettings)
{
    for (const auto& [name, value] : wordSettings) {
        if (name == QLatin1String("Encoding"))
            return value;
    }
    // "" when the list holds no Encoding entry.
    return QString();
}

void WritePartFile(const QString& path, const PartHeader& header, const WordTable& table)
{
    std::vector<CodeUnitSortItem> items;
    items.reserve(size_t(table.wordCount()));
    // Table entries are numbered from 1; each sort item keeps its entry number so the counts can
    // be looked up after sorting.
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        items.push_back({table.word(i), i});
    // Sorting by code units gives the order Reader::next enforces with QStringView::compare.
    sortByCodeUnits(items);
    PartFileWriter writer(path);
    writer.writeHeader(header);
    for (const CodeUnitSortItem& item : items) {
        const qint32 entry = qint32(item.index);
        writer.writeWord(item.key, table.frequency(entry), table.files(entry));
    }
    writer.finish();
}

// Reads one part, line by line, checking each line.
class PartsMerge::Reader {
public:
    // The file is opened only by open.
    explicit Reader(const QString& path) : m_path(path), m_file(path) {}

    // Opens the part and reads its header; "" or the refusal.
    QString open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read '%1': %2").arg(m_path, m_file.errorString());
        // After the magic and a tab the rest of the line must be an integer version; anything else
        // makes the file "not a partial-counts file".
        if (!readLine() || !m_line.startsWith(kMagic + '\t'))
            return QStringLiteral("'%1' is not a partial-counts file").arg(m_path);
        bool number = false;
        const int version = m_line.sliced(kMagic.size() + 1).toInt(&number);
        if (!number)
            return QStringLiteral("'%1' is not a partial-counts file").arg(m_path);
        if (version != kPartialCountsVersion)
            return QStringLiteral("'%1' is a partial-counts file of format version %2; this "
                                  "program reads version %3")
                .arg(m_path)
                .arg(version)
                .arg(kPartialCountsVersion);
        // Header lines are read until the "words" line; the file ending first is reported by
        // cutShort, and a line that is not valid UTF-8 or not a well-formed setting, total or note
        // is damage at that line.
        while (true) {
            if (!readLine())
                return cutShort();
            if (m_line == "words")
                return QString();
            QString text;
            if (!decode(m_line, text))
                return damaged();
            const QList<QStringView> fields = QStringView(text).split(u'\t');
            const QStringView kind = fields.first();
            QString value;
            if (kind == u"setting" && fields.size() == 3 && UnescapeOneLine(fields[2], value)) {
                m_header.wordSettings.append({fields[1].toString(), value});
            } else if (kind == u"total" && fields.size() == 3) {
                if (!readTotal(fields[1], fields[2]))
                    return damaged();
            } else if (kind == u"note" && fields.size() == 5 && UnescapeOneLine(fields[4], value)) {
                PartNote note;
                // Any phase other than "setup" is read as Input, and only "always" and "once" set
                // their flags.
                note.phase =
                    fields[1] == u"setup" ? PartNote::Phase::Setup : PartNote::Phase::Input;
                note.shownWhenQuiet = fields[2] == u"always";
                note.oncePerRun = fields[3] == u"once";
                note.text = value;
                m_header.notes.append(note);
            } else {
                return damaged();
            }
        }
    }

    const PartHeader& header() const { return m_header; }
    const QString& path() const { return m_path; }
    // The word read last, and its counts.
    const QString& word() const { return m_word; }
    qint32 count() const { return m_count; }
    qint32 files() const { return m_files; }

    // Reads the next word; false at the end line (then "" in error) or on a refusal.
    bool next(QString& error)
    {
        error.clear();
        if (!readLine()) {
            error = cutShort();
            return false;
        }
        const QByteArrayView line = m_line;
        // A word line is WORD, tab, COUNT, tab, FILES with no third tab; an end line is "end", one
        // tab and a number.
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        if (tab1 > 0 && tab2 < 0 && line.first(tab1) == "end") {
            bool number = false;
            // The end line is accepted only when its number equals the words read and nothing
            // follows it, so "end\t3" after three words at the file's end finishes cleanly.
            if (line.sliced(tab1 + 1).toLongLong(&number) != m_wordsRead || !number || !atEnd())
                error = damaged();
            return false;
        }
        bool countRead = false;
        bool filesRead = false;
        // When the line lacks two tabs, countRead stays false and the test below refuses the line
        // before decode is reached, so first(tab1) never gets a negative length.
        if (tab1 > 0 && tab2 > 0 && line.indexOf('\t', tab2 + 1) < 0) {
            m_count = line.sliced(tab1 + 1, tab2 - tab1 - 1).toInt(&countRead);
            m_files = line.sliced(tab2 + 1).toInt(&filesRead);
        }
        // A count below 1 is refused; run relies on this when it uses count > 0 to mean a word is
        // held.
        if (!countRead || !filesRead || m_count < 1 || m_files < 0 ||
            !decode(line.first(tab1), m_next)) {
            error = damaged();
            return false;
        }
        // Strictly ascending: each word once, in the order the merge relies on.
        if (m_wordsRead > 0 && QStringView(m_word).compare(m_next) >= 0) {
            error = damaged();
            return false;
        }
        // Swapping lets both strings keep their storage for reuse on the next line.
        m_word.swap(m_next);
        ++m_wordsRead;
        return true;
    }

private:
    // The next whole line into m_line (a view into the buffer until the next call), without its
    // LF; false at the end of the file or before a line cut short. The file is read in blocks:
    // a part of millions of lines is not a million allocations.
    bool readLine()
    {
        // The buffer grows 64 KiB at a time; a line may reach 16 MiB before the file is refused.
        constexpr qsizetype kBlock = qsizetype(1) << 16;
        constexpr qsizetype kLongestLine = qsizetype(1) << 24;
        while (true) {
            const char* start = m_buffer.constData() + m_at;
            const qsizetype left = m_buffer.size() - m_at;
            // The line view points into m_buffer, so it holds only until a later call compacts or
            // grows the buffer.
            if (const void* end = left > 0 ? std::memchr(start, '\n', size_t(left)) : nullptr) {
                m_line = QByteArrayView(start, static_cast<const char*>(end) - start);
                m_at += m_line.size() + 1;
                ++m_lineNumber;
                return true;
            }
            // No line of a part is near this long: a file that is no part is not read whole.
            if (left > kLongestLine) {
                // cutShort reports this as damage at the line after the last whole one.
                m_tooLong = true;
                return false;
            }
            if (m_fileEnded) {
                // Bytes left without a final LF mean the last line was cut; the line number is
                // raised so a report names that line.
                if (left > 0) {
                    m_cutShort = true;
                    ++m_lineNumber;
                }
                return false;
            }
            // Consumed lines are dropped before the next block is appended, so the buffer holds at
            // most the unfinished line and one block.
            m_buffer.remove(0, m_at);
            m_at = 0;
            const qsizetype kept = m_buffer.size();
            m_buffer.resize(kept + kBlock);
            const qint64 n = m_file.read(m_buffer.data() + kept, kBlock);
            // A read that returns -1 leaves the buffer at its kept size.
            m_buffer.resize(kept + qMax<qint64>(n, 0));
            // A read error ends the part as a cut would: it is refused, never half added.
            if (n <= 0)
                m_fileEnded = true;
        }
    }
    // True only when every buffered byte has been consumed and the file has nothing more.
    bool atEnd() const { return m_at == m_buffer.size() && m_file.atEnd(); }

    static bool decode(QByteArrayView bytes, QString& text)
    {
        // Invalid UTF-8 is refused rather than decoded with replacement characters.
        if (!bytes.isValidUtf8())
            return false;
        text = QString::fromUtf8(bytes);
        return true;
    }

    bool readTotal(QStringView name, QStringView value)
    {
        bool number = false;
        const qint64 n = value.toLongLong(&number);
        // Totals must be non-negative integers, and an unknown total name is damage.
        if (!number || n < 0)
            return false;
        if (name == u"Occurrences")
            m_header.occurrences = n;
        else if (name == u"Inputs")
            m_header.inputs = n;
        else if (name == u"InputsCounted")
            m_header.inputsCounted = n;
        else if (name == u"InputsSkipped")
            m_header.inputsSkipped = n;
        else if (name == u"Arguments")
            m_header.arguments = n;
        else if (name == u"Several")
            m_header.several = n != 0;
        else if (name == u"InputBytes")
            m_header.inputBytes = n;
        else
            return false;
        return true;
    }

    QString cutShort() const
    {
        // The overlong line was never counted, hence the + 1.
        if (m_tooLong)
            return QStringLiteral("'%1' is damaged at line %2").arg(m_path).arg(m_lineNumber + 1);
        return QStringLiteral("'%1' is cut short: it was not written whole").arg(m_path);
    }
    QString damaged() const
    {
        // Once the last line is known to be cut, damage found there is reported as the part being
        // cut short.
        if (m_cutShort)
            return cutShort();
        return QStringLiteral("'%1' is damaged at line %2").arg(m_path).arg(m_lineNumber);
    }

    QString m_path;
    QFile m_file;
    PartHeader m_header;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_fileEnded = false;
    bool m_tooLong = false;
    QByteArrayView m_line;
    qint64 m_lineNumber = 0;
    qint64 m_wordsRead = 0;
    QString m_word;
    QString m_next;
    qint32 m_count = 0;
    qint32 m_files = 0;
    // Set by readLine when the file ends inside a line.
    bool m_cutShort = false;
};

PartsMerge::PartsMerge() = default;
PartsMerge::~PartsMerge() = default;

QString PartsMerge::open(const QStringList& paths)
{
    m_readers.clear();
    for (const QString& path : paths) {
        auto reader = std::make_unique<Reader>(path);
        // The first refusal returns at once; readers opened before it stay in m_readers.
        if (QString error = reader->open(); !error.isEmpty())
            return error;
        // The first part's header starts the sum and is the one every later part's settings are
        // compared with.
        if (m_readers.empty()) {
            m_header = reader->header();
        } else {
            const Reader& first = *m_readers.front();
            QString error =
                settingsDifference(first.path(), first.header(), path, reader->header());
            if (!error.isEmpty())
                return error;
            m_header.add(reader->header());
        }
        m_readers.push_back(std::move(reader));
    }
    return QString();
}

QString PartsMerge::run(const std::function<void(QStringView, qint32, qint32)>& take)
{
    // A k-way merge of the parts' ascending words: the heap holds the parts by their next word.
    const auto later = [this](size_t a, size_t b) {
        // later is the heap's ordering reversed, so the top is the part with the smallest word,
        // and among equal words the lowest index: for parts 0 "cat", 1 "apple", 2 "cat", the pops
        // come 1, 0, 2.
        const int c = QStringView(m_readers[a]->word()).compare(QStringView(m_readers[b]->word()));
        return c != 0 ? c > 0 : a > b;
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heap(later);
    QString error;
    // Each reader's first word is read; a part with no words returns false with no error and never
    // enters the heap.
    for (size_t i = 0; i < m_readers.size(); ++i) {
        if (m_readers[i]->next(error))
            heap.push(i);
        else if (!error.isEmpty())
            return error;
    }
    QString word;
    qint32 count = 0;
    qint32 files = 0;
    while (!heap.empty()) {
        const size_t i = heap.top();
        heap.pop();
        Reader& reader = *m_readers[i];
        // Since every count is at least 1, count > 0 means a word is held; equal words from
        // several parts arrive one after another and are summed with checkedAdd.
        if (count > 0 && reader.word() == word) {
            count = checkedAdd(count, reader.count());
            files = checkedAdd(files, reader.files());
        } else {
            // A new word hands on the one held before, so take sees distinct words in ascending
            // order.
            if (count > 0)
                take(word, count, files);
            word = reader.word();
            count = reader.count();
            files = reader.files();
        }
        // The popped part goes back only once its next word is read, so the heap holds each
        // unfinished part once.
        if (reader.next(error))
            heap.push(i);
        else if (!error.isEmpty())
            return error;
    }
    // The last held word has no later word to push it out, so it is handed on here.
    if (count > 0)
        take(word, count, files);
    return QString();
}

QString PartsMerge::writePart(const QString& path)
{
    PartFileWriter writer(path);
    writer.writeHeader(m_header);
    const QString error = run([&writer](QStringView word, qint32 count, qint32 files) {
        writer.writeWord(word, count, files);
    });
    if (!error.isEmpty()) {
        // On a refusal the replacement is cancelled, so no half-merged file replaces path.
        writer.cancel();
        return error;
    }
    writer.finish();
    return QString();
}

QString PartsMerge::fillCount(WordCount& count, const InclusionRules& rules, int threads)
{
    // The totals are stored below in qint32 fields, so sums beyond that range raise an overflow
    // rather than wrap.
    if (m_header.occurrences > std::numeric_limits<qint32>::max() ||
        m_header.inputs > std::numeric_limits<qint32>::max())
        raiseOverflow();
    WordTable& table = count.table;
    table.clear();
    // Feedback from adding the words is not shown.
    CountingFeedback quiet;
    // The words come in ascending order, so the table stays in word order as a count leaves it;
    // the numbers of inputs holding them are set once the table has ended its one input.
    std::vector<qint32> files;
    // files grows only when table.add actually adds an entry, so files[i - 1] stays the input
    // count of table entry i; a word the table does not take changes neither.
    const QString error = run([&](QStringView word, qint32 occurrences, qint32 holding) {
        // A word longer than the table takes is in no part made by a count.
        if (table.wordCount() == qint32(files.size()))
            table.add(word, quiet, occurrences);
        if (table.wordCount() > qint32(files.size()))
            files.push_back(holding);
    });
    if (!error.isEmpty())
        return error;
    table.endInput();
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        table.setFiles(i, files[size_t(i - 1)]);
    // Swapping with an empty vector releases the memory of files before the table is closed.
    std::vector<qint32>().swap(files);
    // The range check at the start makes these narrowing casts exact.
    count.totalOccurrences = qint32(m_header.occurrences);
    count.inputCount = qint32(m_header.inputs);
    // A merged count is complete, so summarizeRun marks its summary complete and the occurrences
    // counter can be shown.
    count.incomplete = false;
    count.thresholdFrequency = rules.threshold;
    table.setClosingThreads(threads);
    // Closing applies the inclusion rules as after a direct count, with the thread count set just
    // before.
    CloseWordTable(table, rules, quiet);
    return QString();
}
