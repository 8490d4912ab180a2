#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

class Prompter;
class QIODevice;
class RunObserver;
class WordTable;
struct ListingJob;
struct Message;
struct Settings;

// The output file of a listing while it is written: the two hint lines, the empty line, the
// header and word lines with CR LF, or the comma-separated run of format 9. Text is gathered and
// written in large pieces. Windows-1252 (ANSI) unless a listed word has no Windows-1252 form;
// then UTF-8 with a byte-order mark, and the second hint line names that file origin.
// A failed write raises RunError (61 Disk full, 70 Permission denied, 57 Device I/O error).
class OutputFileWriter {
public:
    OutputFileWriter(QIODevice& device, bool utf8);

    // Lines 1 to 3, written through at once.
    void writeHead(bool withCommas);
    // A line and CR LF.
    void writeLine(QStringView line);
    // Text as it is, without a line end.
    void writeText(QStringView text);
    // A word of the comma-separated run: ", " before every word but the first, no line end.
    void writeRunWord(QStringView word);
    // Writes out what is gathered.
    void flush();

private:
    void encodeAndWrite(const QString& text);

    QIODevice& m_device;
    bool m_utf8;
    bool m_runStarted = false;
    QString m_pending;
    QByteArray m_bytes;
};

// True when the listed words (and the percentages' number format) need the UTF-8 form of the
// output file. threads may look through a large table side by side.
bool OutputFileNeedsUtf8(const Settings& settings, const WordTable& table, int threads = 1);

// Writes the whole file of the current listing to device: head, header and word lines in the
// chosen order. An error writing the head raises RunError; an error while the words are written
// is reported by the listing procedure and gives false. The device is left open.
bool WriteListingToDevice(ListingJob& job, QIODevice& device);

// Writes the output file of the current listing to path (already trimmed, its folder checked,
// the overwrite question answered). The file is written beside its target and takes its place
// only when the listing is complete; a symbolic link is written through to the file it leads to.
// An error making or completing the file or writing its head raises RunError (70 for a file that
// may not be written); an error while the words are written is reported and gives false, as
// does a stop. Whenever it gives no true, the earlier file of that name is left as it was and
// no temporary file remains.
bool WriteOutputFile(ListingJob& job, const QString& path);

// True when path names something that exists and is neither a file nor a folder: a pipe, a
// device or a socket, which would block the listing or swallow it.
bool IsSpecialFile(const QString& path);
Message SameAsInputMessage();
Message SpecialOutputFileMessage();
// Why the listing may not be written to path (as it is opened) when input is the file counted
// ("" for the clipboard): path leads to the input file by any name, or to no regular file.
std::optional<Message> OutputFileRefusal(const QString& path, const QString& input);

// The file pass of ListWords: decides whether a file is written, asks before overwriting,
// checks the folder and the file it names and writes the file. False when ListWords must end here
// (a missing folder, an output file that is the input or no regular file, an error opening or
// starting the file); the output box then shows what the user needs to see.
bool OutputFilePass(ListingJob& job);

// What the user is told when an output file's extension is not one the listing writes ("txt",
// or "csv" too when commas are allowed); empty when it is.
QString OutputFileExtensionAdvice(const QString& path, bool withCommas);

// Asks for an output file as the output file's button does, the dialog opening in folder; the
// chosen path becomes the output file of settings. False when the user cancelled.
bool ChooseOutputFile(Settings& settings, RunObserver& observer, Prompter& prompter,
                      const QString& folder);
