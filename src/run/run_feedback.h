#pragma once

#include "engine/counting_feedback.h"

class CountingRun;

// What the counting steps report during a run, passed on to the run's host: stop points, new
// words for the box while words are shown, the number of distinct words, and the closing steps.
class RunFeedback final : public CountingFeedback {
public:
    explicit RunFeedback(CountingRun& run) : m_run(run) {}

    bool stopRequested() const override;
    const std::atomic<bool>* stopFlag() const override;
    bool wantsNewWords() const override;
    void newWord(QStringView word) override;
    void distinctWords(qint32 count) override;
    void closingStep() override;

private:
    CountingRun& m_run;
};

// Shows a word found for the first time in the run's box while words are shown, and stops
// showing them once the box is full. firstWord: the first word of the run's table, which takes
// the place of what the box held.
void ShowFoundWord(CountingRun& run, QStringView word, bool firstWord);
