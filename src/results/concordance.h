#pragma once

#include "engine/word_occurrences.h"

#include <QString>
#include <functional>
#include <vector>

struct WordRules;

// One occurrence of a word in its context: the text before it (at most the context width, the
// characters nearest the word), the word as it stands in the text, the text after it, and where
// it is.
struct ConcordanceLine {
    QString left;
    QString word;
    QString right;
    QString input;
    qint64 line = 0;
    // The occurrence's place in the text's order (from 1).
    qint64 sequence = 0;
};

// The word a user asks for, as the table keeps words under rules: lower-cased unless case is
// significant, a plural as its singular when plurals are counted so.
QString ConcordanceWord(const QString& typed, const WordRules& rules);

// Collects the concordance of one word (as the table keeps it) from the occurrences of a second
// reading. Each line is handed to onLine when set, else kept.
class ConcordanceBuilder : public OccurrenceListener {
public:
    ConcordanceBuilder(QString word, int contextWidth);
    void occurrence(const WordOccurrence& occurrence) override;

    std::function<void(ConcordanceLine&&)> onLine;
    std::vector<ConcordanceLine>& lines() { return m_lines; }
    qint64 count() const { return m_count; }

private:
    QString m_word;
    int m_width;
    qint64 m_count = 0;
    std::vector<ConcordanceLine> m_lines;
};

// The orders of a concordance: as in the text, by the words just before the word (read from the
// word leftwards), or by the words after it; letter case ignored, ties in text order.
enum class ConcordanceOrder { Text, Left, Right };
void SortConcordance(std::vector<ConcordanceLine>& lines, ConcordanceOrder order);

// Tab-separated lines: the header "file, line, left, word, right", and one line of fields.
QString ConcordanceTsvHeader();
QString ConcordanceTsvLine(const ConcordanceLine& line);
