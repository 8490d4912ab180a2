#pragma once

#include "engine/word_lists.h"
#include "engine/word_table.h"
#include "settings/settings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct WordCount;

// Partial counts: what a count of some inputs found, written so that counts made apart (on other
// machines too) can be added up and listed as one count of all the inputs would be. The format
// is described in docs/partial-counts.md; in short, UTF-8 lines ended by LF:
//
//   kvtcount partial counts<TAB>VERSION
//   setting<TAB>NAME<TAB>VALUE      the settings that decide which words are counted, and how
//   total<TAB>NAME<TAB>NUMBER       what the listing's counters need
//   note<TAB>PHASE<TAB>SHOWN<TAB>REPEAT<TAB>TEXT   what the reading printed
//   words
//   WORD<TAB>COUNT<TAB>FILES        one line per word, ascending by UTF-16 code units
//   end<TAB>N                       N: the number of word lines
//
// Values and notes escape backslash, tab, CR and LF as \\, \t, \r and \n. A word is never
// escaped: the scanner ends a word at any character that is not a letter or one of the few
// non-letters the settings allow (hyphen, apostrophes, digits), so a word never holds a tab, CR,
// LF or backslash.

inline constexpr int kPartialCountsVersion = 1;

// One message the reading printed on standard error, kept so that the listing of the added-up
// counts prints what one run over all the inputs would.
struct PartNote {
    enum class Phase {
        Setup, // before any input was read (the common words loaded): printed once
        Input, // while the inputs were read
    };
    Phase phase = Phase::Input;
    // As printed ("title: prompt"), its lines ended by LF, without the last line end.
    QString text;
    // Printed under -q too (an error or a refusal).
    bool shownWhenQuiet = false;
    // Given once in a run however many inputs call for it (the advice on Macintosh line ends).
    bool oncePerRun = false;

    bool operator==(const PartNote&) const = default;
};

// Everything a part says before its words.
struct PartHeader {
    // NAME, VALUE: the settings that shape words, in the order written.
    QList<QPair<QString, QString>> wordSettings;
    // Words that passed the word rules, before the word lists (the counters' width).
    qint64 occurrences = 0;
    // Inputs read into the table (each word counts the inputs that hold it).
    qint64 inputs = 0;
    qint64 inputsCounted = 0;
    qint64 inputsSkipped = 0;
    // Inputs named on the command line, and whether a run over them counts several into one
    // list (more than one, or a folder), which prints "Files counted".
    qint64 arguments = 0;
    bool several = false;
    // The size of the input files together: a run without an output file asks about a large one.
    qint64 inputBytes = 0;
    QList<PartNote> notes;

    // Adds another part's header: the same word settings (checked by the caller), totals added,
    // notes in order (setup notes and once-per-run notes kept from the first that has them).
    void add(const PartHeader& other);
};

// The word settings of a count under settings and lists, the input encoding as the command line
// names it (auto, ansi, utf8).
QList<QPair<QString, QString>> PartWordSettings(const Settings& settings, const WordLists& lists,
                                                const QString& encoding);
// Puts the part's word settings that are settings fields into settings (what the listing's
// messages and counters read of them).
void ApplyPartWordSettings(const QList<QPair<QString, QString>>& wordSettings, Settings& settings);
// The encoding the part's inputs were decoded under ("auto", "ansi", "utf8").
QString PartEncoding(const QList<QPair<QString, QString>>& wordSettings);

// Writes a part to path, replacing any file of that name only once it is whole. The words of
// the table are written in ascending binary order. Raises RunError when the file cannot be
// written (the earlier file is then left as it was).
void WritePartFile(const QString& path, const PartHeader& header, const WordTable& table);

// Adds up parts: reads them side by side and hands on each distinct word once, with its counts
// added, in ascending order, so that no more than a line of each part is held at once.
class PartsMerge {
public:
    PartsMerge();
    ~PartsMerge();
    PartsMerge(const PartsMerge&) = delete;
    PartsMerge& operator=(const PartsMerge&) = delete;

    // Opens the parts and reads their headers. "" on success, else the refusal: a part that
    // cannot be read, is not a part, is of another format version or is cut short, or was made
    // under other word settings than the first (naming the setting).
    QString open(const QStringList& paths);
    // The headers added up.
    const PartHeader& header() const { return m_header; }
    // Hands each word to take with its counts added. "" when every part was read to its end
    // line, else the refusal (a part cut short or damaged). Raises RunError when a sum
    // overflows, as a count would.
    QString run(const std::function<void(QStringView word, qint32 count, qint32 files)>& take);

    // Runs the merge into a part written to path: "" or the refusal; a part refused on the way
    // leaves no file. Raises RunError when the file cannot be written.
    QString writePart(const QString& path);
    // Runs the merge into the count's table and closes it under rules, with the totals of the
    // parts: the count is then as a count of all their inputs would have left it. "" or the
    // refusal. A large table's closing passes are shared out between threads.
    QString fillCount(WordCount& count, const InclusionRules& rules, int threads);

private:
    class Reader;
    std::vector<std::unique_ptr<Reader>> m_readers;
    PartHeader m_header;
};
