#pragma once

#include "engine/counting_feedback.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

// Records what the counting steps report; stop is asked for through a flag (read by the scanner
// at every word) or, with onStopQuestion set, answered by that function at every question.
class RecordingFeedback : public CountingFeedback {
public:
    bool stopRequested() const override
    {
        ++questions;
        if (onStopQuestion && onStopQuestion())
            stop = true;
        return stop.load();
    }
    const std::atomic<bool>* stopFlag() const override { return onStopQuestion ? nullptr : &stop; }
    bool wantsNewWords() const override { return showWords; }
    void newWord(QStringView word) override { newWords << word.toString(); }
    void distinctWords(qint32 count) override { distinct.push_back(count); }
    void closingStep() override { ++closingSteps; }

    mutable std::atomic<bool> stop{false};
    std::function<bool()> onStopQuestion;
    mutable int questions = 0;
    bool showWords = false;
    QStringList newWords;
    std::vector<qint32> distinct;
    int closingSteps = 0;
};
