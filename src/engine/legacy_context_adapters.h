#pragma once

// The counting steps as the run layer and the command line call them today, through the Context
// they share: thin adapters that build the scanner's rules from the settings and the counting
// state and report through the run host. They go when the run layer owns its scanner,
// table and feedback.

#include <QString>
#include <QStringList>
#include <QStringView>

struct Context;
struct CountingState;
class WordTable;

// Scans line (a space appended, lower-cased unless case is significant; cleaned in place) into
// ctx.state.table with the rules of ctx.settings and the regions of the text its scanner began
// last (LegacyScanner::startText); the count goes to state.totalOccurrences. While a common-words
// file is read (state.readingWords) the words go to the table as they are, by
// state.wordListScanner; otherwise state.countingScanner scans.
void ExtractWordsFromLine(const Context& ctx, QString& line);

// The 7-bit and list rules of the settings, then the table.
void addUnlessIgnored(const Context& ctx, const QString& word);
void addUnlessIgnored(const Context& ctx, QStringView word);
// Counts one occurrence in ctx.state.table, shown in the window as it is found.
void AddWordToList(const Context& ctx, const QString& word);
void AddWordToList(const Context& ctx, QStringView word);
void RecreateWordTable(WordTable& table);
void FinishReading(WordTable& table);
QStringList WordsInWordOrder(WordTable& table);
bool FindWord(const WordTable& table, QStringView w, qint32 n, qint32& pos);
void QuickSortWordTable(WordTable& table, qint32 lo, qint32 hi, qint32 start);
// The closing passes over ctx.state.table with the settings' rules; a dot in the output box
// every thousand ranks.
void MarkIncludedWords(const Context& ctx);
void TallyIncludedWords(const Context& ctx);
void LinkByFrequency(const Context& ctx);
void CloseWordTable(const Context& ctx);
