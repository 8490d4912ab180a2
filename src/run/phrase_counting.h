#pragma once

#include "engine/counting_feedback.h"
#include "engine/phrase_counter.h"
#include "run/occurrence_run.h"

#include <QString>
#include <optional>

class CountingRun;

// A count that lists phrases in place of words (settings.CountPhrases): while the input is read,
// each word the run counts goes on, in order and with the sentences' ends, to a phrase counter
// too, so that the input is read once; finish() then puts the phrases in the run's table in place
// of the words. Does nothing when the setting is off.
class PhraseCounting {
public:
    explicit PhraseCounting(CountingRun& run);
    PhraseCounting(const PhraseCounting&) = delete;
    PhraseCounting& operator=(const PhraseCounting&) = delete;

    bool active() const { return m_counter.has_value(); }
    // The clipboard's text as a count of phrases reads it (see OccurrenceReporting).
    QString takeClipboardText(QString text);
    // The input is read (or the reading stopped): the run's table becomes the table of
    // phrases, and the user is told when the cap left phrases out.
    void finish();

private:
    CountingRun& m_run;
    CountingFeedback m_quiet; // the phrases are not shown as they are found
    std::optional<PhraseCounter> m_counter;
    std::optional<OccurrenceReporting> m_reporting;
};

// The note that the cap on distinct phrases left occurrences out.
QString PhrasesLeftOutText(qint32 maxPhrases, qint32 occurrencesLeftOut);
