#pragma once

#include "input/document_kind.h"
#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "input/markup_skipper.h"
#include "input/stream_head.h"
#include "input/text_file_type.h"
#include "run/text_lines.h"
#include "support/run_error.h"

#include <QFile>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CountingRun;
struct Settings;

// The steps of counting one input file that the loop over one input (countFile) and the loops
// over several share: its checks, settled on the run's thread, and its reading.

// An input checked and opened, ready to be counted.
struct PreparedInput {
    QString path;
    DocumentKind kind = DocumentKind::Text;
    QString extension;
    bool decode = false;
    TextEncoding encoding = TextEncoding::Bytes;
    std::unique_ptr<DocxDocument> document;
    OpenedDocument otherDocument; // an OpenDocument text, an EPUB book or a PDF
    // Standard input, its head taken to tell its encoding.
    std::unique_ptr<QFile> standardInput;
    std::unique_ptr<StreamWithHead> stream;
    // The file's size, or a document's: of its XML for a docx. Unknown (0) for standard input.
    qint64 size = 0;
    // The file's own size, which decides whether a progress bar is drawn.
    qint64 fileSize = 0;
};

// The checks of one input file, and its opening; false when it was refused (the user was told
// why).
bool prepareFile(CountingRun& run, const QString& input, PreparedInput& prepared);

// Standard input, read as a text file is: its encoding told by its head, which is kept and read
// again with the rest. False when it was refused (the user was told why).
bool prepareStandardInput(CountingRun& run, PreparedInput& prepared);

// Counts the words of a prepared input into the run's table (started before). False when a
// document proved unreadable on the way (the user was told why). Read errors are thrown.
bool countPrepared(CountingRun& run, PreparedInput& input);

// Why f could not be opened.
RunError fileOpenError(const QFile& f);

// Reads an open text file's lines into counting (see CountTextLines), with the HTML head and the
// markup of its extension; a UTF-16 or UTF-32 text is transcoded on the way. inChunks may take a
// file read as stored over (true: it counted it). Read errors are thrown.
void readTextLines(QIODevice& file, TextEncoding encoding, bool decode, const QString& extension,
                   const Settings& settings, qsizetype longLineBytes, LineCounting& counting,
                   const std::function<bool(QFile&, const TextLineRules&)>& inChunks = {});

// The encoding choice a run of several inputs started with: each input settles its own from it.
struct EncodingOnEntry {
    bool utf8 = false;
    bool only7bit = false;
};

// One input of several at its turn, on the run's thread: checked from the choice the run started
// with, counted into the run's table and ended; refusals and read errors are reported, and the
// run's numbers of inputs counted and skipped go up. True when the input was ended (false: it was
// refused before it was read).
bool countInputInTurn(CountingRun& run, const QString& input, EncodingOnEntry onEntry);
