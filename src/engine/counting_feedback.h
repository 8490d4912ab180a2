#pragma once

#include <QString>

#include <atomic>

// What the counting steps (the scanner, the word table and its closing passes) report while they
// work, in their own words, and how they learn that the user asked to stop. The run hands one in
// and forwards what it hears to its observer; the tests record it. Every call comes from the
// thread that counts.
class CountingFeedback {
public:
    virtual ~CountingFeedback() = default;

    // True once a stop was asked for; the steps look at it at their stopping points.
    virtual bool stopRequested() const { return false; }
    // The flag that stopRequested() answers from, when it is one that may be read at every word
    // without a call (the scanner reads it between two words); nullptr when stopRequested()
    // must be asked each time.
    virtual const std::atomic<bool>* stopFlag() const { return nullptr; }

    // Whether newWord is wanted: the words are shown as they are found.
    virtual bool wantsNewWords() const { return false; }
    // A word entered the table for the first time (as the table keeps it).
    virtual void newWord(QStringView word) { (void)word; }

    // The table holds this many distinct words; told every ten new words.
    virtual void distinctWords(qint32 count) { (void)count; }

    // The closing passes linked another thousand ranks of the frequency order.
    virtual void closingStep() {}
};

// Feedback that tells of a stop and nothing else: for a count on a worker thread (a chunk of a
// text, or inputs counted ahead of their turn), whose new words are shown when its table is
// added to the run's, once it is known which of them are new to the run.
class StopOnlyFeedback final : public CountingFeedback {
public:
    explicit StopOnlyFeedback(const std::atomic<bool>& stop) : m_stop(stop) {}
    bool stopRequested() const override { return m_stop; }
    const std::atomic<bool>* stopFlag() const override { return &m_stop; }

private:
    const std::atomic<bool>& m_stop;
};
