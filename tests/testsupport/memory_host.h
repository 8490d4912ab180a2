#pragma once

#include "ui/host.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

// A host without a window: keeps the output box and the controls' state in memory. Serves the
// command line and the tests; onStopPoint lets a test act in the middle of a run (press
// Stop, for example).
class MemoryHost : public Host {
public:
    QString outputText() const override { return m_output; }
    qsizetype outputLength() const override { return m_output.size(); }
    void setOutputText(const QString& text) override { m_output = text; }
    void appendOutput(const QString& text) override { m_output += text; }

    void setCaption(const QString& control, const QString& text) override
    {
        m_captions[control] = text;
    }
    QString caption(const QString& control) const override { return m_captions.value(control); }
    void setVisible(const QString& control, bool visible) override;
    bool isVisible(const QString& control) const override { return !m_hidden.contains(control); }
    void setEnabled(const QString& control, bool enabled) override;
    bool isEnabled(const QString& control) const override { return !m_disabled.contains(control); }

    bool suppressWords() const override { return m_suppressWords; }
    void setSuppressWords(bool checked) override { m_suppressWords = checked; }

    void stopPoint() override
    {
        ++stopPoints;
        if (onStopPoint)
            onStopPoint();
    }

    QString clipboardText() const override { return clipboard; }
    bool clipboardHasText() const override { return !clipboard.isEmpty(); }
    void setClipboardText(const QString& text) override { clipboard = text; }

    void summaryReady(const RunSummary& s) override
    {
        summary = s;
        ++summaries;
    }
    void stateChanged(RunState s) override
    {
        runState = s;
        states.append(s);
    }
    void progress(const RunProgress& p) override { lastProgress = p; }
    void elapsedTimePaused(bool paused) override { elapsedPaused = paused; }
    void elapsedTimeStopped() override { ++elapsedTimeStops; }
    void listingLine(qint32 n) override { lineShown = n; }
    void distinctWordsFound(qint32 count) override { distinctWordReports << count; }
    void countersHidden() override { ++countersHiddenCalls; }
    void inputSizeShown(InputSizeKind kind, const QString& text) override
    {
        inputSizes[int(kind)] = text;
    }
    void settingsNeedAttention() override { ++settingsAttention; }

    std::function<void()> onStopPoint;
    // What the run reported, as it reported it.
    RunSummary summary; // the last summary
    int summaries = 0;
    RunState runState = RunState::Idle;
    QList<RunState> states;
    RunProgress lastProgress;
    bool elapsedPaused = false;
    int elapsedTimeStops = 0;
    qint32 lineShown = -1; // the listing line shown beside the list; -1 before any
    int countersHiddenCalls = 0;
    QList<qint32> distinctWordReports;
    QString inputSizes[3]; // by InputSizeKind
    int settingsAttention = 0;
    qint64 stopPoints = 0;
    QString clipboard;

private:
    QString m_output;
    QHash<QString, QString> m_captions;
    QSet<QString> m_hidden;
    QSet<QString> m_disabled;
    bool m_suppressWords = false;
};
