#pragma once

#include <QString>

#include <optional>

class Prompter;

// What CheckInputFile found.
struct InputFileCheck {
    bool ok = false;
    // The file does not exist.
    bool missing = false;
    // The new text of the file-size label ("Filesize: …", or empty); none: the label stays.
    std::optional<QString> sizeCaption;
    // The file's folder, when that exists: the next file dialog opens there. Empty: no change.
    QString folder;
};

// The first check of an input file: it exists and is not empty. Tells the user of a refusal
// (of a missing file only once start-up is complete).
InputFileCheck CheckInputFile(Prompter& prompter, const QString& path, bool startUpCompleted);
