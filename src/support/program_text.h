#pragma once

#include <QString>
#include <QStringList>

class Prompter;

// The numbered user-interface texts of the program, read from the text table kvt.dat in the
// program's folder. The table is a UTF-8 file of lines "number<TAB>text"; a text of exactly "~"
// stands for "no text". Every lookup is made with the table in memory: a table that cannot be
// loaded ends the program at start-up.
//
// Texts 14 and 15 (the home page and the user manual) are addresses. One with a scheme
// ("https://…", "file:///…") is opened as it stands; a bare file name such as "README.md" names a
// document shipped with the program and is resolved by ResolveProgramAddress.

// Result codes of LoadTextTable besides the count of texts (> 0).
namespace TextTableError {
constexpr int NoText = 0;
constexpr int CannotOpen = -1;
constexpr int EmptyFile = -6;
constexpr int ReadError = -7;
constexpr int MissingStringBase = -500;  // - (500 + line): no number and tab
constexpr int StringTooLongBase = -1000; // - (1000 + line): text over 1024 characters
constexpr int DuplicateBase = -1500;     // - (1500 + line): number given before
} // namespace TextTableError

// The numbers of the program's own texts in kvt.dat, by what they say.
namespace TextId {
constexpr int CopyButton = 9;
constexpr int MakerAddress = 14;
constexpr int ManualAddress = 15;
constexpr int ListTooLong = 27;
constexpr int NameAnOutputFile = 31;
constexpr int OutputFileDisabled = 32;
constexpr int ListWrittenToFile = 33;
constexpr int Error = 34;
constexpr int LeaveOutCommonWords = 40;
constexpr int CommonWordsTitle = 42;
constexpr int SettingsSaved = 50;
constexpr int CountWords = 73;
constexpr int Stop = 74;
constexpr int StopQuestion = 75;
constexpr int ListPlaceholder = 76;
constexpr int SelectingWords = 77;
constexpr int CountingWordsToList = 78;
constexpr int OrderingByFrequency = 79;
constexpr int ProgramName = 310;
constexpr int DoYouWantToStop = 363;
// The paragraphs of the main window's introduction, in the order they are shown.
inline constexpr int IntroParagraphs[] = {19, 20, 21, 30, 22, 23};
} // namespace TextId

// The longest text the table may hold, in characters.
constexpr int kMaxProgramTextLength = 1024;

// The languages of the common-words files and the files' names; entry i of one belongs to entry
// i of the other, and entry 6 stands for all six languages together.
const QStringList& LanguageNames();
const QStringList& CommonWordsFileNames();

// Replaces the table in memory by the file fullPath. Returns the number of texts (> 0), or one
// of the codes above; on failure the table is left empty.
int LoadTextTable(const QString& fullPath);
// What the user is told when LoadTextTable returned n (0 or below).
QString ProgramTextLoadMessage(int n, const QString& fullPath);
// folder, a separator unless folder already ends with one, and file.
QString ProgramFilePath(const QString& folder, const QString& file);

// Start-up: loads the table fileName from the program's folder (or from folder). On failure the
// user is told (critical icon, OK, no title) and the result is false: the caller ends the
// program at once, saving nothing.
bool LoadProgramText(Prompter& prompter, const QString& fileName);
bool LoadProgramText(Prompter& prompter, const QString& folder, const QString& fileName);

// Text number textNumber, or "" when the table has none (or holds "~" for it).
QString GetProgramText(int textNumber);

// The address to open for a text such as 14 or 15. An address with a scheme is returned as it
// stands. A bare file name is looked for in the program's folder, then in the two folders above
// it (a build inside the source tree), then in the installed documentation folder
// <prefix>/share/doc/kvtcount; the first that exists is returned as a file:// URL (the program
// folder's when none does, so that opening it reports the failure).
QString ResolveProgramAddress(const QString& address);
QString ResolveProgramAddress(const QString& address, const QString& programFolder);
