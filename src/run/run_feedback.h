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
