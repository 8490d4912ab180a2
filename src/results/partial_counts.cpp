#include "results/partial_counts.h"

#include "engine/counting_feedback.h"
#include "engine/word_count.h"
#include "settings/settings_fields.h"
#include "support/code_unit_sort.h"
#include "support/file_replacement.h"
#include "support/run_error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <queue>

namespace {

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

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// false when text holds a backslash that starts no escape.
bool unescaped(QStringView text, QString& out)
{
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// The identity of a list of words: how many, and a hash of them.
QString listIdentity(const QStringList& words)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& word : words) {
        hash.addData(word.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    return QString::number(words.size()) + QStringLiteral(" sha256:") +
           QString::fromLatin1(hash.result().toHex());
}

void raiseWriteError(const QString& path, int err)
{
    throw RunError{0, QStringLiteral("cannot write '%1': %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(err)))};
}

// Writes a part's lines to a file replacing path, in large pieces.
class PartFileWriter {
public:
    explicit PartFileWriter(const QString& path) : m_path(path), m_file(path)
    {
        if (!m_file.open())
            raiseWriteError(m_path, errno);
    }

    void writeHeader(const PartHeader& header)
    {
        m_pending +=
            QString::fromLatin1(kMagic) + u'\t' + QString::number(kPartialCountsVersion) + u'\n';
        for (const auto& [name, value] : header.wordSettings)
            m_pending += QStringLiteral("setting\t") + name + u'\t' + escaped(value) + u'\n';
        const auto total = [&](const char* name, qint64 value) {
            m_pending += QStringLiteral("total\t") + QLatin1String(name) + u'\t' +
                         QString::number(value) + u'\n';
        };
        total("Occurrences", header.occurrences);
        total("Inputs", header.inputs);
        total("InputsCounted", header.inputsCounted);
        total("InputsSkipped", header.inputsSkipped);
        total("Arguments", header.arguments);
        total("Several", header.several ? 1 : 0);
        total("InputBytes", header.inputBytes);
        for (const PartNote& note : header.notes) {
            m_pending += QStringLiteral("note\t") +
                         (note.phase == PartNote::Phase::Setup ? QLatin1String("setup")
                                                               : QLatin1String("input")) +
                         u'\t' +
                         (note.shownWhenQuiet ? QLatin1String("always") : QLatin1String("loud")) +
                         u'\t' + (note.oncePerRun ? QLatin1String("once") : QLatin1String("each")) +
                         u'\t' + escaped(note.text) + u'\n';
        }
        m_pending += QStringLiteral("words\t") + QString::number(header.words) + u'\n';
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
        if (m_pending.size() >= (1 << 16))
            flush();
    }

    void finish()
    {
        m_pending += QStringLiteral("end\t") + QString::number(m_words) + u'\n';
        flush();
        if (!m_file.commit())
            raiseWriteError(m_path, errno);
    }

private:
    void flush()
    {
        const QByteArray bytes = m_pending.toUtf8();
        m_pending.clear();
        qsizetype done = 0;
        while (done < bytes.size()) {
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
    qint64 m_words = 0;
};

// Reads one part, line by line, checking each line.
class PartReader {
public:
    explicit PartReader(const QString& path) : m_path(path), m_file(path) {}

    // Opens the part and reads its header; "" or the refusal.
    QString open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read '%1': %2").arg(m_path, m_file.errorString());
        QByteArray line;
        if (!readLine(line) || !line.startsWith(kMagic + '\t'))
            return QStringLiteral("'%1' is not a partial-counts file").arg(m_path);
        bool number = false;
        const int version = line.mid(kMagic.size() + 1).toInt(&number);
        if (!number)
            return QStringLiteral("'%1' is not a partial-counts file").arg(m_path);
        if (version != kPartialCountsVersion)
            return QStringLiteral("'%1' is a partial-counts file of format version %2; this "
                                  "program reads version %3")
                .arg(m_path)
                .arg(version)
                .arg(kPartialCountsVersion);
        while (true) {
            if (!readLine(line))
                return cutShort();
            const QString text = decoded(line);
            const QList<QStringView> fields = QStringView(text).split(u'\t');
            const QStringView kind = fields.first();
            QString value;
            if (kind == u"setting" && fields.size() == 3 && unescaped(fields[2], value)) {
                m_header.wordSettings.append({fields[1].toString(), value});
            } else if (kind == u"total" && fields.size() == 3) {
                if (!readTotal(fields[1], fields[2]))
                    return damaged();
            } else if (kind == u"note" && fields.size() == 5 && unescaped(fields[4], value)) {
                PartNote note;
                note.phase =
                    fields[1] == u"setup" ? PartNote::Phase::Setup : PartNote::Phase::Input;
                note.shownWhenQuiet = fields[2] == u"always";
                note.oncePerRun = fields[3] == u"once";
                note.text = value;
                m_header.notes.append(note);
            } else if (kind == u"words" && fields.size() == 2) {
                m_header.words = fields[1].toLongLong(&number);
                if (!number || m_header.words < 0)
                    return damaged();
                return QString();
            } else {
                return damaged();
            }
        }
    }

    const PartHeader& header() const { return m_header; }
    const QString& path() const { return m_path; }

    // The next word into word; false at the end line (then "" in error) or on a refusal.
    bool next(PartWord& word, QString& error)
    {
        error.clear();
        QByteArray line;
        if (!readLine(line)) {
            error = cutShort();
            return false;
        }
        const QString text = decoded(line);
        if (m_wordsRead == m_header.words) {
            if (text != QStringLiteral("end\t") + QString::number(m_header.words))
                error = damaged();
            else if (!m_file.atEnd())
                error = damaged();
            return false;
        }
        const QList<QStringView> fields = QStringView(text).split(u'\t');
        bool countRead = false;
        bool filesRead = false;
        if (fields.size() == 3) {
            word.count = fields[1].toInt(&countRead);
            word.files = fields[2].toInt(&filesRead);
        }
        if (!countRead || !filesRead || word.count < 1 || word.files < 0 || fields[0].isEmpty() ||
            (m_wordsRead > 0 && QStringView(m_lastWord).compare(fields[0]) >= 0)) {
            error = damaged();
            return false;
        }
        word.word = fields[0].toString();
        m_lastWord = word.word;
        ++m_wordsRead;
        return true;
    }

private:
    // A whole line, without its LF; false at the end of the file or before a line cut short.
    bool readLine(QByteArray& line)
    {
        line = m_file.readLine();
        if (line.isEmpty())
            return false;
        ++m_lineNumber;
        if (!line.endsWith('\n')) {
            m_cutShort = true;
            return false;
        }
        line.chop(1);
        return true;
    }

    QString decoded(const QByteArray& line)
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(line);
        if (decoder.hasError())
            text = QStringLiteral("\x01"); // damaged: matches no line of the format
        return text;
    }

    bool readTotal(QStringView name, QStringView value)
    {
        bool number = false;
        const qint64 n = value.toLongLong(&number);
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
        return QStringLiteral("'%1' is cut short: it was not written whole").arg(m_path);
    }
    QString damaged() const
    {
        if (m_cutShort)
            return cutShort();
        return QStringLiteral("'%1' is damaged at line %2").arg(m_path).arg(m_lineNumber);
    }

    QString m_path;
    QFile m_file;
    PartHeader m_header;
    qint64 m_lineNumber = 0;
    qint64 m_wordsRead = 0;
    QString m_lastWord;
    bool m_cutShort = false;
};

// Where the word settings of two parts differ: "" when they agree.
QString settingsDifference(const PartReader& first, const PartReader& other)
{
    const auto& a = first.header().wordSettings;
    const auto& b = other.header().wordSettings;
    for (const auto& [name, value] : a) {
        const auto found = std::find_if(b.begin(), b.end(),
                                        [&name](const auto& pair) { return pair.first == name; });
        const QString otherValue = found == b.end() ? QStringLiteral("(none)") : found->second;
        if (found == b.end() || found->second != value)
            return QStringLiteral("'%1' and '%2' were made under different word settings: %3 is "
                                  "'%4' in the one and '%5' in the other")
                .arg(first.path(), other.path(), name, value, otherValue);
    }
    for (const auto& [name, value] : b) {
        if (std::none_of(a.begin(), a.end(), [&](const auto& pair) { return pair.first == name; }))
            return QStringLiteral("'%1' and '%2' were made under different word settings: %3 is "
                                  "'(none)' in the one and '%4' in the other")
                .arg(first.path(), other.path(), name, value);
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
    several = several || other.several || arguments + other.arguments > 1;
    arguments += other.arguments;
    inputBytes += other.inputBytes;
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
            notes.insert(firstInput, note);
            continue;
        }
        if (note.oncePerRun && hasOnceNote)
            continue;
        notes.append(note);
    }
}

QList<QPair<QString, QString>> PartWordSettings(const Settings& settings, const WordLists& lists,
                                                const QString& encoding)
{
    QList<QPair<QString, QString>> out;
    out.append({QStringLiteral("Encoding"), encoding});
    const WordRules rules = countingRules(settings, lists);
    for (const char* name : kWordFields) {
        const SettingsField* field = findSettingsField(name);
        QString value = field->type == FieldType::Text ? field->textIn(settings)
                                                       : QString::number(field->value(settings));
        // Comment markers shape words only where they are allowed.
        if (!settings.AllowCommentMarkers && QByteArrayView(name).contains("Comment") &&
            field->type == FieldType::Text)
            value.clear();
        if (QByteArrayView(name) == "DropFinalS")
            value = QString::number(rules.dropFinalS ? 1 : 0);
        out.append({QString::fromLatin1(name), value});
    }
    out.append({QStringLiteral("MaxWordLength"), QString::number(rules.maxWordLength)});
    out.append({QStringLiteral("CommonWords"),
                rules.ignoreCommonWords ? listIdentity(rules.commonWords) : QString()});
    return out;
}

void ApplyPartWordSettings(const QList<QPair<QString, QString>>& wordSettings, Settings& settings)
{
    for (const auto& [name, value] : wordSettings) {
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
    return QString();
}

void WritePartFile(const QString& path, const PartHeader& header, const WordTable& table)
{
    std::vector<CodeUnitSortItem> items;
    items.reserve(size_t(table.wordCount()));
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        items.push_back({table.word(i), i});
    sortByCodeUnits(items);
    PartHeader withWords = header;
    withWords.words = table.wordCount();
    PartFileWriter writer(path);
    writer.writeHeader(withWords);
    for (const CodeUnitSortItem& item : items) {
        const qint32 entry = qint32(item.index);
        writer.writeWord(item.key, table.frequency(entry), table.files(entry));
    }
    writer.finish();
}

void WritePartFile(const QString& path, const PartHeader& header,
                   const std::vector<PartWord>& words)
{
    PartHeader withWords = header;
    withWords.words = qint64(words.size());
    PartFileWriter writer(path);
    writer.writeHeader(withWords);
    for (const PartWord& word : words)
        writer.writeWord(word.word, word.count, word.files);
    writer.finish();
}

QString MergeParts(const QStringList& paths, MergedParts& merged)
{
    std::vector<std::unique_ptr<PartReader>> readers;
    for (const QString& path : paths) {
        auto reader = std::make_unique<PartReader>(path);
        if (QString error = reader->open(); !error.isEmpty())
            return error;
        if (!readers.empty()) {
            if (QString error = settingsDifference(*readers.front(), *reader); !error.isEmpty())
                return error;
        }
        readers.push_back(std::move(reader));
    }
    merged = MergedParts();
    merged.header = readers.front()->header();
    for (size_t i = 1; i < readers.size(); ++i)
        merged.header.add(readers[i]->header());

    // A k-way merge of the parts' ascending words: the heap holds each part's next word.
    std::vector<PartWord> current(readers.size());
    const auto later = [&current](size_t a, size_t b) {
        const int c = QStringView(current[a].word).compare(QStringView(current[b].word));
        return c != 0 ? c > 0 : a > b;
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heap(later);
    QString error;
    for (size_t i = 0; i < readers.size(); ++i) {
        if (readers[i]->next(current[i], error))
            heap.push(i);
        else if (!error.isEmpty())
            return error;
    }
    while (!heap.empty()) {
        const size_t i = heap.top();
        heap.pop();
        PartWord& word = current[i];
        if (!merged.words.empty() && merged.words.back().word == word.word) {
            PartWord& sum = merged.words.back();
            sum.count = checkedAdd(sum.count, word.count);
            sum.files = checkedAdd(sum.files, word.files);
        } else {
            merged.words.push_back(std::move(word));
        }
        if (readers[i]->next(current[i], error))
            heap.push(i);
        else if (!error.isEmpty())
            return error;
    }
    merged.header.words = qint64(merged.words.size());
    return QString();
}

void FillCountFromParts(MergedParts& merged, WordCount& count, const InclusionRules& rules)
{
    std::vector<WordEntry> entries(merged.words.size() + 1);
    for (size_t i = 0; i < merged.words.size(); ++i) {
        PartWord& word = merged.words[i];
        WordEntry& entry = entries[i + 1];
        entry.word = std::move(word.word);
        entry.frequency = word.count;
        entry.files = word.files;
    }
    std::vector<PartWord>().swap(merged.words);
    const PartHeader& header = merged.header;
    if (header.occurrences > std::numeric_limits<qint32>::max() ||
        header.inputs > std::numeric_limits<qint32>::max())
        raiseOverflow();
    count.table = WordTable::fromEntries(std::move(entries), {});
    count.totalOccurrences = qint32(header.occurrences);
    count.inputCount = qint32(header.inputs);
    count.incomplete = false;
    count.thresholdFrequency = rules.threshold;
    CountingFeedback feedback;
    CloseWordTable(count.table, rules, feedback);
}
