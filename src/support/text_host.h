#pragma once

#include "support/run_host.h"

// A run host without a window: keeps the box in memory. The command line counts through it, and
// parts of a run that need a box of their own (the listing as text, reading a word list) use one.
class TextHost : public RunHost {
public:
    QString outputText() const override { return m_text; }
    qsizetype outputLength() const override { return m_text.size(); }
    void setOutputText(const QString& text) override { m_text = text; }
    void appendOutput(const QString& text) override { m_text += text; }
    bool suppressWords() const override { return m_suppressWords; }
    void setSuppressWords(bool suppress) override { m_suppressWords = suppress; }

private:
    QString m_text;
    bool m_suppressWords = true;
};
