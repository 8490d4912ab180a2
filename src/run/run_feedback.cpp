#include "run/run_feedback.h"

#include "run/counting_run.h"

bool RunFeedback::stopRequested() const
{
    m_run.count.totalOccurrences = m_run.scanner().wordsMet();
    m_run.host.stopPoint();
    return m_run.stopRequested;
}

const std::atomic<bool>* RunFeedback::stopFlag() const
{
    // Without stop points to report, nothing can change the table or the count while a line is
    // scanned: the scanner reads the flag itself.
    return m_run.stopPointsWhileScanning ? nullptr : &m_run.stopRequested;
}

bool RunFeedback::wantsNewWords() const
{
    return !m_run.host.suppressWords();
}

void RunFeedback::newWord(QStringView word)
{
    ShowFoundWord(m_run, word, m_run.count.table.wordCount() == 1);
}

void ShowFoundWord(CountingRun& run, QStringView word, bool firstWord)
{
    RunHost& host = run.host;
    const LiveWordsText::Step step = run.liveWords.nextWord(word, firstWord, host.outputLength());
    if (step.replacesBox)
        host.setOutputText(step.text);
    else if (!step.text.isEmpty())
        host.appendOutput(step.text);
    if (step.stopShowing)
        host.setSuppressWords(true);
}

void RunFeedback::distinctWords(qint32 count)
{
    m_run.host.distinctWordsFound(count);
}

void RunFeedback::closingStep()
{
    m_run.host.appendOutput(QStringLiteral(" ."));
    m_run.host.repaintOutput();
    m_run.host.stopPoint();
}
