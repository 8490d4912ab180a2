#pragma once

#include "support/prompter.h"
#include "support/run_host.h"

#include <functional>
#include <vector>

class CountingRun;
struct Settings;

// The checks of an input made ahead of its turn, while the inputs before it are still counted:
// what they tell the user and report to the host is recorded here, in order, and played back to
// the run's own host and prompter when the input's turn comes, so that the user hears of every
// input in the order one thread gives. A check that needs an answer cannot be made ahead: the
// recording prompter throws AnswerNeeded and the input is checked again, for real, at its turn.

// Thrown by the recording prompter at a question, or a dialog that needs an answer.
struct AnswerNeeded {};

// What the checks of one input told the user and reported, in order.
class RecordedCalls {
public:
    using Call = std::function<void(CountingRun&)>;
    // Plays the calls back, in order, to run's host and prompter. A setting the checks changed
    // is set in run's settings as it stood at each report of it.
    void replay(CountingRun& run) const;

private:
    friend class PreparationRecorder;
    std::vector<Call> m_calls;
};

// A host and a prompter that record what they are told.
class PreparationRecorder {
public:
    // What the recording host cannot record (the clipboard, the time) it reads from real, which
    // stays untouched; settings is the copy the checks change.
    PreparationRecorder(RunHost& real, const Settings& settings);
    PreparationRecorder(const PreparationRecorder&) = delete;
    PreparationRecorder& operator=(const PreparationRecorder&) = delete;

    RunHost& host() { return m_host; }
    Prompter& prompter() { return m_prompter; }
    // The calls recorded since the last take.
    RecordedCalls take();

private:
    using Call = RecordedCalls::Call;

    class Host final : public RunHost {
    public:
        Host(RunHost& real, const Settings& settings, std::vector<Call>& calls);
        QString outputText() const override { return m_text; }
        qsizetype outputLength() const override { return m_text.size(); }
        void setOutputText(const QString& text) override;
        void appendOutput(const QString& text) override;
        void repaintOutput() override;
        void setOutputCaret(qsizetype position) override;
        bool suppressWords() const override { return m_real.suppressWords(); }
        void setSuppressWords(bool suppress) override;
        QString clipboardText() const override { return m_real.clipboardText(); }
        qint32 secondsElapsed() const override { return m_real.secondsElapsed(); }

        void textReplaced(const QString& text) override;
        void textAppended(const QString& text) override;
        void textScrolled(bool toStart) override;
        void stateChanged(RunState state) override;
        void progress(const RunProgress& progress) override;
        void elapsedTimePaused(bool paused) override;
        void elapsedTimeStopped() override;
        void distinctWordsFound(qint32 count) override;
        void listingLine(qint32 n) override;
        void countersHidden() override;
        void summaryReady(const RunSummary& summary) override;
        void inputSizeShown(InputSizeKind kind, const QString& text) override;
        void settingChanged(RunSetting setting) override;
        void settingsNeedAttention() override;
        void wordsAsFoundStopped() override;

    private:
        void record(std::function<void(RunHost&)> call);
        RunHost& m_real;
        const Settings& m_settings;
        std::vector<Call>& m_calls;
        // The box as the checks left it (they do not read it back).
        QString m_text;
    };

    class RecordingPrompter final : public Prompter {
    public:
        explicit RecordingPrompter(std::vector<Call>& calls) : m_calls(calls) {}
        Answer ask(const Message& message) override;
        std::optional<QString> input(const InputRequest& request) override;
        std::optional<QString> chooseFile(const FileRequest& request) override;
        QStringList chooseFiles(const FileRequest& request) override;
        void popUp(const QString& text, int width, int height, int milliseconds, int top,
                   int left) override;

    private:
        std::vector<Call>& m_calls;
    };

    std::vector<Call> m_calls;
    Host m_host;
    RecordingPrompter m_prompter;
};
