#pragma once

#include "results/word_list_export.h"
#include "settings/settings.h"

#include <QString>
#include <QStringList>

// The command line of kvtcount-cli, parsed. Settings changes are kept in the order given so that
// they can be applied after a settings file.
struct CliOptions {
    enum class Encoding { Auto, Ansi, Utf8 };

    // Files, folders and "-" for standard input, in the order given.
    QStringList inputs;
    QString output;
    QString settingsFile;
    QString commonWordsFile;
    QList<QPair<QString, QString>> sets; // NAME=VALUE, in order
    Encoding encoding = Encoding::Auto;
    bool quiet = false;
    // --format tsv|csv|json: a machine-readable list in place of the layouts 0..9.
    std::optional<ExportFormat> exportFormat;
    // --top N: only the first N words of the list; 0 lists them all.
    qint32 top = 0;
    // --map: the partial counts of the inputs go to the -o file (a part) in place of a listing.
    bool map = false;
    // --merge: the inputs are parts, added up and listed as one count of all their inputs
    // would be (with --map: written as one part).
    bool merge = false;
    // --jobs N: threads that count side by side (chunks of a big file, several inputs); 0 for one
    // per core.
    int jobs = 0;
    // --concordance WORD [--context N]: every occurrence of WORD in its context, in place of
    // the list.
    QString concordance;
    int context = 40;
    // --stats: the statistics of the run in place of the list.
    bool stats = false;
    // --phrases N: phrases of N words (2..5) listed in place of words; 0 lists words.
    int phrases = 0;
};

// Parses the arguments (without the program name). Returns "" on success, else the error text,
// which names the bad option or value.
QString ParseCliArguments(const QStringList& arguments, CliOptions& options);

// Sets one field of the settings by its name, as --set NAME=VALUE does (the fields of
// settings/settings_fields.h that the command line may change). Returns "" on success, else
// the error text.
QString SetFieldByName(Settings& settings, const QString& name, const QString& value);

QString CliUsage();
// What --version prints: the program's name and version, and its licence.
QString CliVersion();
