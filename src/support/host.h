#pragma once

#include "support/run_observer.h"

#include <QString>

// What the counting logic sees of the window that runs it: the output box, the captions,
// check state, visibility and enabled state of controls named as in the main window
// (lblNumberOfWords, cmdListWords, chkSuppressWords, …), the window's own procedures that the
// logic calls, and the event pump. The desktop program maps control names to its widgets; the
// command line and the tests keep them in memory.
class Host : public RunObserver {
public:
    virtual ~Host() = default;

    // A setting the run decided on: shown as the field of that name would be.
    using RunObserver::settingChanged;
    void settingChanged(RunSetting setting) override
    {
        static const char* const names[] = {
            "UTF8", "Only7bitASCII", "OutputFile", "DisableOutputToFile", "InputFile", "Source"};
        settingChanged(names[int(setting)]);
    }

    // The run's text is the output box.
    void textReplaced(const QString& text) override { setOutputText(text); }
    void textAppended(const QString& text) override { appendOutput(text); }
    void textScrolled(bool toStart) override { setOutputCaret(toStart ? 0 : outputLength()); }

    // --- the output box txbOutput ---
    virtual QString outputText() const = 0;
    virtual qsizetype outputLength() const = 0;
    // Replaces the whole text and repaints.
    virtual void setOutputText(const QString& text) = 0;
    // Appends and puts the caret at the end.
    virtual void appendOutput(const QString& text) = 0;
    virtual void repaintOutput() {}
    // Puts the caret of the output box at a position (0 shows the top of the text).
    virtual void setOutputCaret(qsizetype position) { (void)position; }

    // --- controls by name ---
    virtual void setCaption(const QString& control, const QString& text) = 0;
    virtual QString caption(const QString& control) const = 0;
    virtual void setVisible(const QString& control, bool visible) = 0;
    virtual bool isVisible(const QString& control) const = 0;
    virtual void setEnabled(const QString& control, bool enabled) = 0;
    virtual bool isEnabled(const QString& control) const = 0;
    // Shows a control's new state at once (the label counters during a run).
    virtual void repaint(const QString& control) { (void)control; }

    // The "Don't display words as found" box. Setting it runs the box's own change handling,
    // as a user's click would.
    virtual bool suppressWords() const = 0;
    virtual void setSuppressWords(bool checked) = 0;

    // A settings field was changed by the logic (name as in Settings, e.g. "UTF8"); the window
    // shows the new value.
    virtual void settingChanged(const char* field) { (void)field; }

    // --- the event pump ---
    // Lets pending user-interface events run; a click on the stop button sets the run's
    // blnStop from here.
    virtual void processEvents() = 0;

    // --- platform services the core library cannot reach itself ---
    virtual QString clipboardText() const { return {}; }
    virtual bool clipboardHasText() const { return false; }
    virtual void setClipboardText(const QString& text) { (void)text; }
    // Opens an address or a document with the desktop's handler; false when that failed.
    virtual bool openUrl(const QString& address)
    {
        (void)address;
        return false;
    }

    // --- main-window procedures the run calls (no-ops where a host has no window) ---
    virtual void enableDisableButtons(bool enable) { (void)enable; }
    virtual void concealNumWords(bool conceal) { (void)conceal; }
    virtual void setTheFocus() {}
    // Gives the focus to a control of either window by name (settings window: "cmdClose").
    virtual void setFocusTo(const QString& control) { (void)control; }
    virtual void clearOutput() { setOutputText(QString()); }
    // Runs the output-file selection (the output file's "…" button).
    virtual void selectOutputFile() {}
    virtual void startElapsedTime() {}
    virtual void stopElapsedTime() {}
    virtual void setTotalNumOccurrencesForFileProgressBar() {}
    virtual void eraseProgressBar() {}
    virtual void showSettingsWindow() {}
    // The main window's resets: InitializeVariables (run state and defaults) and Initialize
    // (both file rows emptied, every setting at its default).
    virtual void initializeVariables() {}
    virtual void initialize() {}
    // blnElapsedTimeRunning: pauses or resumes the elapsed-time count without resetting it.
    virtual void setElapsedTimeRunning(bool running) { (void)running; }
    // lngSecondsElapsed: seconds counted since the run started.
    virtual qint32 secondsElapsed() const { return 0; }
};
