#pragma once

#include "engine/word_rules.h"
#include "engine/word_scanner.h"

#include <QString>

#include <map>

// The word scan written plainly, one character after the other, as the reference the fast
// scanner (WordScanner) must agree with: no masks, no cache, no traits, each rule as the word
// functions state it, the lists looked up the simple way. Regions are found and passed by the
// scanner's own single steps.
class SimpleScanner {
public:
    SimpleScanner(const WordRules& rules, const WordScanner::Regions& regions);

    // A line as WordScanner::scanLine takes it (lower-cased unless case is significant, one
    // space appended).
    void scanLine(QString line);

    const std::map<QString, qint32>& words() const { return m_words; }
    qint32 wordsMet() const { return m_wordsMet; }
    int openRegion() const { return m_open; }

private:
    bool passesRules(QString& word) const;
    bool passesLists(const QString& word) const;

    WordRules m_rules;
    WordScanner::Regions m_regions;
    WordScanner m_steps; // for its region steps only
    int m_open = -1;
    std::map<QString, qint32> m_words;
    qint32 m_wordsMet = 0;
};
