// Times the per-line counting path on about 40 MB of English-like prose held in memory:
// read the line (LineReader over a buffer) -> decode as ANSI and LowerCaseExt in one pass ->
// WordScanner::scanLine (clean, split, word rules) -> WordTable, with the default settings and
// no live display of words. A second pass decodes the same text as UTF-8.
//
// Usage: bench_extraction [megabytes] [file to write the generated text to, e.g. for wc -w]

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/line_decoding.h"
#include "engine/word_rules.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "input/line_reader.h"
#include "settings/settings.h"
#include "support/ansi.h"
#include "support/word_normalization.h"

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

namespace {

// Common English words first, so a Zipf-like draw gives prose-like frequencies.
const char* const kCommonWords[] = {
    "the",     "of",      "and",      "to",        "a",         "in",        "is",      "that",
    "it",      "was",     "for",      "on",        "are",       "as",        "with",    "his",
    "they",    "at",      "be",       "this",      "from",      "have",      "or",      "by",
    "one",     "had",     "not",      "but",       "what",      "all",       "were",    "when",
    "we",      "there",   "can",      "an",        "your",      "which",     "their",   "said",
    "if",      "do",      "will",     "each",      "about",     "how",       "up",      "out",
    "them",    "then",    "she",      "many",      "some",      "so",        "these",   "would",
    "other",   "into",    "has",      "more",      "her",       "two",       "like",    "him",
    "see",     "time",    "could",    "no",        "make",      "than",      "first",   "been",
    "its",     "who",     "now",      "people",    "my",        "made",      "over",    "did",
    "down",    "only",    "way",      "find",      "use",       "may",       "water",   "long",
    "little",  "very",    "after",    "words",     "called",    "just",      "where",   "most",
    "know",    "get",     "through",  "back",      "much",      "before",    "go",      "good",
    "new",     "write",   "our",      "used",      "me",        "man",       "too",     "any",
    "day",     "same",    "right",    "look",      "think",     "also",      "around",  "another",
    "came",    "come",    "work",     "three",     "word",      "must",      "because", "does",
    "part",    "even",    "place",    "well",      "such",      "here",      "take",    "why",
    "things",  "help",    "put",      "years",     "different", "away",      "again",   "off",
    "went",    "old",     "number",   "great",     "tell",      "men",       "say",     "small",
    "every",   "found",   "still",    "between",   "name",      "should",    "home",    "big",
    "give",    "air",     "line",     "set",       "own",       "under",     "read",    "last",
    "never",   "us",      "left",     "end",       "along",     "while",     "might",   "next",
    "sound",   "below",   "saw",      "something", "thought",   "both",      "few",     "those",
    "always",  "looked",  "show",     "large",     "often",     "together",  "asked",   "house",
    "don't",   "world",   "going",    "want",      "school",    "important", "until",   "form",
    "food",    "keep",    "children", "feet",      "land",      "side",      "without", "boy",
    "once",    "animals", "life",     "enough",    "took",      "sometimes", "four",    "head",
    "above",   "kind",    "began",    "almost",    "live",      "page",      "got",     "earth",
    "need",    "far",     "hand",     "high",      "year",      "mother",    "light",   "parts",
    "country", "father",  "let",      "night",     "following", "picture",   "being",   "study",
    "second",  "eyes",    "soon",     "times",     "story",     "boys",      "since",   "white",
    "days",    "ever",    "paper",    "hard",      "near",      "sentence",  "better",  "best",
    "across",  "during",  "today",    "others",    "however",   "sure",      "means",   "knew",
    "it's",    "try",     "told",     "young",     "miles",     "sun",       "ways",    "thing",
    "whole",   "hear",    "example",  "heard",     "several",   "change",    "answer",  "room",
    "sea",     "against", "top",      "turned",    "learn",     "point",     "city",    "play",
    "toward",  "five",    "using",    "himself",   "usually",   "money",     "seen",    "didn't",
    "car",     "morning", "given",    "trees",     "orchard",   "gardener",  "harvest", "ladder",
    "basket",  "blossom",
};

// Builds the text by drawing one word at a time: 92% from kCommonWords and 8% from a made-up rare
// list. A word follows each piece of punctuation. A line is cut once it passes a random length.
// Lines are added until the text reaches targetBytes, so the result can be one line longer than
// asked. The line still being built when the loop stops is dropped.
QByteArray makeProse(qsizetype targetBytes)
{
    constexpr int kVocabulary = int(sizeof(kCommonWords) / sizeof(kCommonWords[0]));
    // A fixed seed gives the same text on every call and every run, so timings and word counts can
    // be compared between runs.
    std::mt19937 rng(20240611);
    // Rare words made up from syllables give the long tail of distinct words.
    const char* const syllables[] = {"ba",  "ker", "lo",  "mi", "tan", "ver", "sto", "ri",
                                     "qua", "den", "pel", "or", "ing", "ly",  "ent", "ous"};
    std::vector<QByteArray> rare;
    // Each rare word joins 2 to 4 random syllables. Duplicates are not removed, and only 256
    // two-syllable words exist, so fewer than 20000 of them are distinct.
    for (int i = 0; i < 20000; ++i) {
        QByteArray w;
        const int parts = 2 + int(rng() % 3);
        for (int k = 0; k < parts; ++k)
            w += syllables[rng() % 16];
        rare.push_back(w);
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    QByteArray text;
    text.reserve(targetBytes + 200);
    QByteArray line;
    bool sentenceStart = true;
    while (text.size() < targetBytes) {
        QByteArray word;
        const double u = unit(rng);
        if (u < 0.92) {
            // Zipf-like over the common words.
            const int i = int(std::pow(double(kVocabulary), unit(rng))) - 1;
            word = kCommonWords[std::clamp(i, 0, kVocabulary - 1)];
        } else {
            word = rare[rng() % rare.size()];
        }
        // A capital after each sentence end gives the lower-casing step real work.
        if (sentenceStart)
            word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
        sentenceStart = false;
        line += word;
        // 6% of words end a sentence with ". ", 6% take ", ", 1% take "; ", and the rest are
        // followed by one space.
        const unsigned r = rng() % 100;
        if (r < 6) {
            line += ". ";
            sentenceStart = true;
        } else if (r < 12) {
            line += ", ";
        } else if (r < 13) {
            line += "; ";
        } else {
            line += ' ';
        }
        // The threshold is 60 to 79 characters, drawn anew each word. chop(1) removes the trailing
        // space, so the line ends in a word or in its "." "," or ";", followed by CR LF.
        if (line.size() > 60 + int(rng() % 20)) {
            line.chop(1);
            text += line;
            text += "\r\n";
            line.clear();
        }
    }
    return text;
}

// CPU time of this thread: steadier than the clock on a busy machine.
double threadSeconds()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the CPU time this thread used, so time spent waiting for
    // other processes is left out.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// seconds and cpuSeconds hold wall time and thread CPU time for the reading loop only. occurrences
// is the number of words the scanner met, and distinct is the table's entry count.
struct Result {
    double seconds = 0;
    double cpuSeconds = 0;
    qint32 occurrences = 0;
    qint32 distinct = 0;
};

// Stop is a flag the scanner reads at every word, as a run on a worker thread has it.
class FlagFeedback final : public CountingFeedback {
public:
    // Nothing in this file sets the flag. The scanner still pays for loading it at each word,
    // which is the cost being measured.
    bool stopRequested() const override { return m_stop.load(); }
    // The scanner is handed the atomic's address, so it can poll the flag without a virtual call
    // per word.
    const std::atomic<bool>* stopFlag() const override { return &m_stop; }

private:
    std::atomic<bool> m_stop{false};
};

// A fresh Settings, scanner and table are built on each call, so rounds share no table state.
// Their setup happens before the timer starts and is not timed.
Result countText(const QByteArray& text, bool utf8)
{
    Settings settings;
    WordScanner scanner;
    scanner.setRules(WordRules::forCounting(settings, QString(), QStringList(), true));
    scanner.setRegions(plainTextRegions(settings));
    WordTable table;
    FlagFeedback feedback;

    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    LineReader reader(device);
    QByteArray raw;
    QString line;

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadSeconds();
    while (reader.readLine(raw)) {
        // Empty lines are skipped before decoding; the generated text has none, since each line
        // holds at least one word.
        if (raw.isEmpty())
            continue;
        // As the file counting loop does it.
        line.reserve(raw.size() + 16);
        if (utf8) {
            // The UTF-8 path decodes and lowers in two passes. The ANSI path does both in one
            // call, with lowering asked for exactly when case is not significant.
            DecodeUtf8LenientInto(raw, line);
            if (!settings.CaseSignificant)
                LowerCaseExtInPlace(line);
        } else {
            DecodeAnsiLineInto(raw, line, !settings.CaseSignificant);
        }
        line += u' ';
        scanner.scanLine(line, table, feedback);
        // The loop breaks only if the flag was set, which never happens here, so every line is
        // read.
        if (feedback.stopRequested())
            break;
    }
    Result result;
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.cpuSeconds = threadSeconds() - cpuStart;
    result.occurrences = scanner.wordsMet();
    result.distinct = table.wordCount();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // The size is taken in units of 1024 * 1024 bytes but reported in units of 1e6. The default of
    // 40 asks for 41,943,040 bytes and prints about 41.9 MB.
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 40.0;
    const QByteArray text = makeProse(qsizetype(megabytes * 1024 * 1024));
    // The optional second argument saves the text so that an outside word counter can be run on
    // the same bytes.
    if (argc > 2) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
    }
    const double mb = double(text.size()) / 1e6;
    std::printf("text: %.1f MB of generated prose\n", mb);
    // Both passes read the same bytes. The text is all ASCII, so ANSI and UTF-8 decoding should
    // give the same occurrence and distinct counts.
    for (bool utf8 : {false, true}) {
        Result best;
        // Of three rounds, the one with the lowest wall time is kept. Its CPU time is printed with
        // it, which is not necessarily the lowest CPU time of the three.
        for (int round = 0; round < 3; ++round) {
            const Result r = countText(text, utf8);
            if (round == 0 || r.seconds < best.seconds)
                best = r;
        }
        std::printf("%-5s line -> decode -> lower -> extract -> table: %.3f s, %.1f MB/s "
                    "(CPU %.3f s, %.1f MB/s; %d occurrences, %d distinct words)\n",
                    utf8 ? "UTF-8" : "ANSI", best.seconds, mb / best.seconds, best.cpuSeconds,
                    mb / best.cpuSeconds, best.occurrences, best.distinct);
    }
    return 0;
}
