#pragma once

#include <QStringView>

// Told by the scanner, while one is set, of each word it counts and of what lies between them, so
// that a second reading of the input can report every occurrence of a word where it stands. The
// positions are those of the text as the scan reads it (cleaned, lower-cased unless case is
// significant), which is valid for the length of the scan of that line.
class OccurrenceSink {
public:
    virtual ~OccurrenceSink() = default;
    // A line, or a piece of a longer line that the next one goes on with (goesOn), is about to
    // be scanned: its text as the scan reads it.
    virtual void lineScanned(QStringView text, bool goesOn) = 0;
    // A word was counted: word as the table keeps it (case and plural rules applied), from its
    // run of word characters text[start, end).
    virtual void wordCounted(QStringView word, qsizetype start, qsizetype end) = 0;
    // A region of the text (a tag, comment, script, entity or comment-marked part) was passed
    // over: text[from, to), or from the start of the line when a region open before it ends.
    virtual void regionSkipped(qsizetype from, qsizetype to) = 0;
    // The scan of the line told by lineScanned has ended (or stopped): its text is the caller's
    // again.
    virtual void lineEnded() = 0;
};

// One counted occurrence of a word, as a second reading of the input reports it. The views are
// valid for the length of the call that reports it.
struct WordOccurrence {
    // As the table keeps it: its frequency is the number of its occurrences reported.
    QStringView word;
    // The input: its path, "standard input" or "clipboard".
    QStringView input;
    // The line of the input (from 1; a document's paragraph).
    qint64 line = 0;
    // The text of that line as the count read it, its markup taken out (each region a space),
    // lower-cased unless case is significant (the clipboard's text keeps its case), and where
    // the word's characters stand in it.
    QStringView lineText;
    qsizetype start = 0;
    qsizetype end = 0;
    // A sentence ends before this word: at . ! ? ; or :, at an empty line (or a document's
    // paragraph), at a region of markup, and where an input begins.
    bool sentenceStart = false;
};

// Takes the occurrences of a second reading, in the order of the text.
class OccurrenceListener {
public:
    virtual ~OccurrenceListener() = default;
    virtual void occurrence(const WordOccurrence& occurrence) = 0;
};
