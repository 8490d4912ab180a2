#pragma once

#include "engine/candidate_cache.h"
#include "engine/word_acceptance.h"
#include "engine/word_char_classes.h"
#include "engine/word_rules.h"
#include "engine/word_run_masks.h"
#include "input/line_pieces.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <array>
#include <vector>

class CountingFeedback;
class OccurrenceSink;
class WordTable;

// Splits lines of text into words by the word rules, skips the regions of its marker table
// (comments, markup) and counts every word that passes the rules in a word table. It keeps what
// it carries from line to line: the region still open at the end of a line, and what became of
// each distinct run of word characters met before, so that a word met again is counted in one
// lookup.
class WordScanner {
public:
    // The regions to skip: start marker i opens a region that end marker i closes (an empty end
    // marker: the end of the line). Letter case is ignored.
    struct Regions {
        static constexpr int kMax = 10;
        QString starts[kMax];
        QString ends[kMax];
        int count = 0;
        // "&...;" regions are character entities (numeric references are passed over).
        bool characterEntities = false;
        // The "XML" set (its first start marker is "<?xml"): CDATA sections are read as text.
        bool isXml() const { return starts[0] == u"<?xml"; }
    };
    // The code of the open region while a "<![CDATA[" opener is being passed in the XML set.
    static constexpr int kCdataRegion = 3;

    WordScanner();

    // The rules from now on; what was remembered under other rules is forgotten.
    void setRules(const WordRules& rules);
    const WordRules& rules() const { return m_rules; }
    void setRegions(const Regions& regions);
    const Regions& regions() const { return m_regions; }
    // A new text begins: no region is open.
    void startText() { m_openRegion = -1; }
    // The region open at the end of the last line (an index of the marker table, or
    // kCdataRegion), or -1.
    int openRegion() const { return m_openRegion; }
    void setOpenRegion(int region) { m_openRegion = region; }

    // Scans one line and counts its words in table (which takes at most rules().maxWordLength
    // characters a word). The line ends with one space the caller appends, which is never
    // examined; it is lower-cased by the caller unless case is significant, and is cleaned here
    // in place (control characters, double hyphens, character entities). Room after the line
    // (reserve) lets the scan read a few units past a word at once. The scan ends the line
    // early when feedback asks to stop, which it looks at after every word.
    // lineGoesOn: line is a piece of a longer line that the next call goes on with (cut by a
    // LinePieceReader with cutChars()); it ends with its cut character instead of the space, and
    // a region that runs to the end of the line stays open.
    void scanLine(QString& line, WordTable& table, CountingFeedback& feedback,
                  bool lineGoesOn = false);
    // The same for a whole line of bytes as read (ASCII text, lower-cased here when lowerCase):
    // counted straight from its bytes when it needs nothing but lower-casing and no region can
    // begin in it, as most lines of plain text. False (nothing done) when it takes scanLine.
    bool scanAsciiLine(QByteArrayView bytes, bool lowerCase, WordTable& table,
                       CountingFeedback& feedback);
    // The ASCII characters after which a line may be cut under the rules and regions as they
    // are: a few separators that can be neither in a word nor in a marker.
    CutChars cutChars() const;

    // While set, every counted word is told to sink, with where it stands. Lines then take the
    // scan of decoded text, word by word, without the run cache (scanAsciiLine declines).
    void setOccurrenceSink(OccurrenceSink* sink);
    OccurrenceSink* occurrenceSink() const { return m_sink; }

    // Words that passed the word rules (before the lists), counted since the last reset.
    qint32 wordsMet() const { return m_wordsMet; }
    void setWordsMet(qint32 count) { m_wordsMet = count; }

    // --- single steps of the scan ---
    // The candidate word of the run of word characters at line[pos] (trimmed and normalized,
    // without the length rules), or "" when dropped; pos moves past the run.
    QString candidateAt(QStringView line, qsizetype& pos);
    // The region whose start marker begins at line[pos] (an index, kCdataRegion), or -1.
    int regionStartAt(QStringView line, qsizetype pos) const;
    // Moves pos past the end of the open region (or to the end of the line when the region goes
    // on). regionStartsHere: pos stands at the region's start marker, rather than at the start of
    // a later line of a region that is still open.
    void skipRegion(QStringView line, qsizetype& pos, bool regionStartsHere);

    // What the rules come to for every candidate, worked out once.
    struct Derived {
        bool caseSignificant = false;
        bool checkContractions = false;
        bool ignoreNoVowel = false;
        bool plural = false;
        bool readingWords = false;
        bool countDirectly = false; // known words are counted through the index in one step
        bool useCache = false;      // the candidate cache is in use
        qint32 maxLength = 30;
    };

private:
    // Counts a word that passed the word rules; false when the 7-bit rule or a list left it
    // out.
    bool handOn(QStringView word, WordTable& table, CountingFeedback& feedback);
    // The scan of a cleaned line from position from (0, or the start of a run).
    void scanFrom(QString& line, qsizetype from, WordTable& table, CountingFeedback& feedback,
                  bool lineGoesOn, bool commentsPossible);
    void prepareTable(WordTable& table);
    template <typename KeyAt> size_t collectRuns(qsizetype from, qsizetype& longRun, KeyAt keyAt);
    template <typename Unit>
    size_t countKnownRuns(const Unit* text, size_t first, size_t count, WordTable& table,
                          CountingFeedback& feedback, bool& stopped);
    // Forgets the runs met before when the table is another, or its entry numbers changed.
    void checkCacheTable(const WordTable& table);
    void forgetRuns();

    // A quick test whether a character can begin one of the start markers in use, worked out
    // once for the regions rather than for every line.
    struct MarkerStarts {
        std::array<quint64, 4> low{};
        std::array<quint64, 2> ascii{}; // the same test for the unfolded ASCII characters
        QVarLengthArray<char16_t, 4> high;
        // The ASCII characters of ascii, when there are at most eight of them (fewAscii).
        char16_t asciiChars[8] = {};
        int asciiCount = 0;
        bool fewAscii = true;
        void build(const Regions& regions);
        inline bool mayStart(char16_t c) const;
    };

    WordRules m_rules;
    Derived m_derived;
    Regions m_regions;
    MarkerStarts m_markerStarts;
    int m_openRegion = -1;
    qint32 m_wordsMet = 0;
    OccurrenceSink* m_sink = nullptr;
    WordCharClasses m_classes;
    WordsToIgnoreLookup m_wordsToIgnore;
    CandidateCache m_cache;
    // The table whose entry numbers the cache holds, as its index stood then.
    const WordTable* m_cacheTable = nullptr;
    quint32 m_cacheEpoch = 0;
    WordRunMasks m_masks; // the current line's masks, kept for their storage
    // A run of the current line found by the masks: where it is, and its key.
    struct LineRun {
        qint32 start;
        qint32 end;
        CandidateCache::Key key;
    };
    std::vector<LineRun> m_lineRuns; // kept for its storage
    // A line of bytes as scanAsciiLine reads it, and decoded when it must be; kept for their
    // storage.
    std::vector<quint8> m_lineBytes;
    QString m_asciiLine;
};
