#pragma once

#include "engine/word_occurrences.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class WordTable;

// The statistics of a text's listed words (the whole run, or one of its inputs).
struct TextStatistics {
    QString input; // empty for the whole run
    qint64 tokens = 0;
    qint64 types = 0;
    // Words seen once.
    qint64 hapaxLegomena = 0;
    // The mean type/token ratio of the consecutive segments of kSegment tokens; a last segment
    // that is shorter is left out. A text shorter than one segment has its own ratio here, and
    // segments 0.
    double standardisedRatio = 0;
    qint64 segments = 0;
    // Characters per token.
    double meanWordLength = 0;
    // The longest words, longest first (ties in word order), at most kLongest.
    QStringList longestWords;

    static constexpr qint64 kSegment = 1000;
    static constexpr int kLongest = 5;
    double typeTokenRatio() const { return tokens > 0 ? double(types) / double(tokens) : 0; }
    // The share of the types that are hapax legomena.
    double hapaxShare() const { return types > 0 ? double(hapaxLegomena) / double(types) : 0; }
};

// Gathers the statistics of a run from the occurrences of a second reading, in the order of the
// text, counting the words that the finished table lists (so the tokens and types are those of
// the list); for the whole run and for each input.
class StatisticsBuilder : public OccurrenceListener {
public:
    explicit StatisticsBuilder(const WordTable& table);
    void occurrence(const WordOccurrence& occurrence) override;
    // Ends the reading: the whole run's statistics, and each input's that held a listed word.
    TextStatistics total();
    const std::vector<TextStatistics>& inputs();

private:
    // What one text (the run, or an input) has gathered.
    struct Gathered {
        std::vector<qint32> counts;   // by type
        std::vector<qint64> segments; // the segment in which a type was last seen, by type
        std::vector<qint32> seen;     // the types seen, in order of first occurrence
        qint64 tokens = 0;
        qint64 characters = 0;
        qint64 segmentTypes = 0;
        double ratioSum = 0;
        void start(size_t types);
        void add(qint32 type, qint64 length);
        TextStatistics finish(const QStringList& words);
    };
    void endInput();

    QHash<QString, qint32> m_types;
    QStringList m_words;
    std::vector<qint64> m_lengths;
    Gathered m_total;
    Gathered m_input;
    QString m_inputName;
    bool m_inputOpen = false;
    std::vector<TextStatistics> m_inputs;
    bool m_finished = false;
};

// The statistics as text, one "name: value" line each, the inputs' after the whole run's (when
// there are several).
QString FormatStatistics(const TextStatistics& total, const std::vector<TextStatistics>& inputs);
