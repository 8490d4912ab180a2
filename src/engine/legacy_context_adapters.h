#pragma once

// The counting steps as the run layer and the command line call them today, through the Context
// they share: thin adapters that build the scanner's rules and regions from the settings and the
// counting state and report through the run host. They go when the run layer owns its scanner,
// table and feedback.

#include <QString>
#include <QStringList>
#include <QStringView>

struct Context;
struct CountingState;
class WordTable;

// Scans ctx.state.scanLine (a space appended, lower-cased unless case is significant) into
// ctx.state.table with the rules of ctx.settings and the marker table of ctx.state; the open
// region is carried in state.openCommentRegion and the count in state.totalOccurrences.
// While a common-words file is read (state.readingWords) the words go to the table as they
// are.
void ExtractWordsFromLine(const Context& ctx);
// The candidate at ctx.state.scanPos (1-based); scanPos moves past its run.
QString GetCandidateWord(const Context& ctx);
// The region whose start marker begins at state.scanPos in state.scanLine, the CDATA code, or -1.
int FindCommentStart(const CountingState& state);
// Moves state.scanPos past the end of the region state.openCommentRegion.
void SkipComment(CountingState& state, bool regionStartsHere);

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
