/*
 * A plain reference scanner the fuzz target checks the fast one against: each line is cleaned,
 * double hyphens replaced, entities replaced when the regions ask for it, and then walked one
 * character at a time. Region starts and skips are left to m_steps, a WordScanner used for nothing
 * else, while m_open carries the open region from line to line. Every word run is cut out and
 * trimmed; one passing the rules counts in m_wordsMet, and one that also passes the lists counts
 * in m_words.
 */
#include "simple_scanner.h"

#include "engine/word_acceptance.h"
#include "engine/word_extraction.h"
#include "input/markup.h"
#include "support/word_normalization.h"

#include <algorithm>

namespace {

// A run longer than this is cut, and scanning goes on inside the rest of the run.
constexpr qint32 kLongestRun = 65000;

// The word character that begins at line[pos] may begin a word.
bool startsWord(const QString& line, qsizetype pos, const WordRules& rules)
{
    const QChar c = line[pos];
    // A surrogate pair starts a word only when the code point it makes is a letter.
    if (c.isHighSurrogate() && pos + 1 < line.size() && line[pos + 1].isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(c, line[pos + 1]));
    return IsWordChar(c, false, rules.extraChars) && !rules.prohibitedInitialChars.contains(c);
}

} // namespace

SimpleScanner::SimpleScanner(const WordRules& rules, const WordScanner::Regions& regions)
    : m_rules(rules), m_regions(regions)
{
    m_steps.setRules(rules);
    m_steps.setRegions(regions);
}

bool SimpleScanner::passesRules(QString& word) const
{
    // Trailing hyphens and double quotes are dropped before the rules, so "ab--" becomes "ab" and
    // then fails the length test.
    while (!word.isEmpty() && (word.back() == u'-' || word.back() == u'"'))
        word.chop(1);
    if (m_rules.appliesPluralRule())
        word = PluralToSingular(word, m_rules.caseSignificant);
    if (m_rules.checksContractions() && IsContractionStem(word))
        return false;
    if (m_rules.ignoreNoVowel && HasNoVowel(word))
        return false;
    if (word.size() > m_rules.maxWordLength || word.size() < 3)
        return false;
    return !IsSingleRepeatedChar(word) && !IsRomanNumeral(word);
}

bool SimpleScanner::passesLists(const QString& word) const
{
    // The lists are checked after the rules: a word they drop has already counted in m_wordsMet,
    // as the fast scanner's wordsMet must agree with that count.
    if (m_rules.only7bitAscii && !IsAll7bitAscii(word))
        return false;
    const QString lower = LowerCaseExt(QStringView(word));
    // The ignore list is one string of space-separated words, searched with the lower-cased word
    // padded by spaces.
    if (m_rules.wordsToIgnore.contains(u' ' + lower + u' '))
        return false;
    if (m_rules.ignoreCommonWords &&
        std::binary_search(m_rules.commonWords.begin(), m_rules.commonWords.end(), lower))
        return false;
    return true;
}

void SimpleScanner::scanLine(QString line)
{
    line = CleanLine(line, false);
    line = ReplaceDoubleHyphens(line);
    if (m_regions.characterEntities)
        line = ReplaceCharacterEntities(line);
    const qsizetype n = line.size();
    // False only while a region left open by the previous line is being skipped at the start of
    // this line.
    bool startsHere = m_open < 0;
    qsizetype pos = 0;
    // The last character, the line's ending space, never starts a word.
    while (pos < n - 1) {
        if (m_regions.count > 0) {
            if (m_open < 0)
                m_open = m_steps.regionStartAt(line, pos);
            while (m_open >= 0) {
                m_steps.setOpenRegion(m_open);
                m_steps.skipRegion(line, pos, startsHere);
                m_open = m_steps.openRegion();
                startsHere = true;
                if (pos >= n)
                    return;
                // When the skip stops on the final space, nothing is left to scan, and the line
                // ends with no region open.
                if (pos == n - 1 && line[pos] == u' ') {
                    m_open = -1;
                    return;
                }
                m_open = m_steps.regionStartAt(line, pos);
            }
        }
        startsHere = true;
        if (!startsWord(line, pos, m_rules)) {
            ++pos;
            continue;
        }
        // The word runs as far as WordCharRunLength reaches from pos + 1, capped at kLongestRun;
        // pos moves past the whole word even when the rules refuse it.
        const qint32 length = WordCharRunLength(line, qint32(pos + 1), m_rules.extraChars);
        QString word = line.mid(pos, std::min(length, kLongestRun));
        pos += word.size();
        if (!passesRules(word))
            continue;
        ++m_wordsMet;
        if (passesLists(word))
            ++m_words[word];
    }
}
