#pragma once

class CountingRun;
class DocumentLines;

// Counting a document (docx, OpenDocument text, EPUB book, PDF): the lines of its text into
// word extraction, with the progress bar (when drawBar) following the document; a stop asked for
// ends the reading after the line, as for a file.
void countDocumentLines(CountingRun& run, DocumentLines& lines, bool drawBar);
