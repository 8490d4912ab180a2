#pragma once

#include <QString>
#include <filesystem>
#include <functional>

class Prompter;

// Paths, files and folders shared by the input side, the output file, the settings and the
// windows. Paths use the platform's separators ("/", and "\" too on Windows). A path that is
// used to open, create or test a file is never lower-cased; only extensions are compared in
// lower case.

// The extension after the last "." of the last path element, lower-cased; "" when none.
QString GetFileExtension(const QString& path);
// The part after the last separator, lower-cased (LowerCaseExt); "" when there is no separator.
QString GetFileName(const QString& path);
// The path up to and including its last separator; "" when it has none.
QString GetFolderOfPath(const QString& path);
// Everything up to and including the last "." followed by ext, or path + "." + ext.
QString ChangeExtension(const QString& path, const QString& ext);

// True when path names an existing entry that is not a folder.
bool FileExists(const QString& path);
// True when path, trimmed of spaces, names an existing folder.
bool FolderExists(const QString& path);
// Whether the two paths name the same file on the file system (false when either is missing).
bool IsSameFile(const QString& a, const QString& b);
std::filesystem::path ToFsPath(const QString& path);

// Reads up to lineLimit non-empty lines (ends CR, LF or CR LF), decoded as ANSI, and joins them
// with CR LF; never more than 4 MiB of the file, however long its lines. On an error returns ""
// and hands back the error's description and number.
QString ReadFirstLines(const QString& path, int lineLimit, QString& errDescription, int& errNumber,
                       int& lineCount);

// The folder of a shell special-folder number; 26 (application data) is the XDG config folder.
QString GetSpecialFolderPath(int csidl);
// The path of file in folder of the user's application-data folder, creating that folder.
// Raises RunError when the folder cannot be created.
QString GetUserFilePath(const QString& file, const QString& folder);
// The folder of the program's data files (kvt.dat, cwds_*.txt): the executable's folder when it
// holds kvt.dat, else the installed data folder. No trailing separator.
QString ProgramFolder();

// Opens an address or a document with the desktop's handler; reports a failure itself.
void OpenLink(Prompter& prompter, const std::function<bool(const QString&)>& open,
              const QString& s);
