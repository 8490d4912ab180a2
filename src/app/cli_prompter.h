#pragma once

#include "cli_options.h"
#include "support/prompter.h"

#include <QTextStream>

// Answers the program's questions without asking anybody: every message goes to standard error
// as "title: prompt", and each question takes the answer that lets the work go on (decode as
// detected or as --encoding says, go on with a large file, overwrite the output file).
// Quiet (-q), it prints only errors and refusals: not the questions it answers, nor notes and
// advice after which the work goes on.
class ConsolePrompter : public Prompter {
public:
    explicit ConsolePrompter(CliOptions::Encoding encoding, bool quiet = false)
        : m_encoding(encoding), m_quiet(quiet)
    {
    }

    Answer ask(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    void popUp(const QString& text, int, int, int, int, int) override;
    // Prints nothing at all: for a second reading of inputs whose messages were printed.
    bool silent = false;

private:
    void print(const QString& title, const QString& prompt);
    bool printed(const Message& message) const;

    CliOptions::Encoding m_encoding;
    bool m_quiet;
};
