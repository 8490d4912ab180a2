/*
 * Counts phrases beside the run's words when the phrase setting is on. The constructor builds a
 * PhraseCounter that reports to a silent feedback, and an OccurrenceReporting that ties it to the
 * run. finish() then moves the counter's table into the run and tells the user when the cap
 * dropped phrases. When the setting is off, both optionals stay empty and each method passes
 * through or returns.
 */
#include "run/phrase_counting.h"

#include "engine/word_lists.h"
#include "run/counting_run.h"

#include <QLocale>

PhraseCounting::PhraseCounting(CountingRun& run) : m_run(run)
{
    const Settings& settings = run.settings;
    if (!settings.CountPhrases)
        return;
    // The longest word comes from the same rules the run counts with, so phrases are built of
    // words the run itself would accept.
    m_counter.emplace(settings.PhraseLength, countingRules(settings, run.lists).maxWordLength,
                      m_quiet, run.maxPhrases);
    if (settings.IgnoreShortWords)
        m_counter->setShortWordSize(settings.ShortWordSize);
    m_reporting.emplace(run, *m_counter);
}

QString PhraseCounting::takeClipboardText(QString text)
{
    // With no count of phrases, the text comes back unchanged.
    return m_reporting ? m_reporting->takeClipboardText(std::move(text)) : text;
}

void PhraseCounting::finish()
{
    if (!m_counter)
        return;
    // The reporting holds a reference to *m_counter, so it is dropped before the counter is ended,
    // emptied and reset.
    m_reporting.reset();
    m_counter->endReading();
    m_run.count.table = std::move(m_counter->table());
    // Both numbers are read before reset() destroys the counter.
    const qint32 dropped = m_counter->phrasesDropped();
    const qint32 cap = m_counter->maxPhrases();
    m_counter.reset();
    // Nothing is shown when no occurrence was dropped; otherwise an OK-only information notice is
    // shown.
    if (dropped > 0) {
        Message note{PhrasesLeftOutText(cap, dropped), Buttons::Ok, Icon::Information,
                     QStringLiteral("Phrases"), std::nullopt};
        note.notice = true;
        m_run.prompter.ask(note);
    }
}

QString PhrasesLeftOutText(qint32 maxPhrases, qint32 occurrencesLeftOut)
{
    const QLocale locale = QLocale::system();
    return QStringLiteral("Only the first %1 distinct phrases were kept: %2 occurrences of "
                          "phrases met after that were not counted.")
        .arg(locale.toString(maxPhrases), locale.toString(occurrencesLeftOut));
}
