#pragma once

#include "support/run_host.h"
#include "ui/window_context.h"

#include <QString>

// The windows' run host: besides what a count needs, the captions, check state, visibility and
// enabled state of controls named as in the main window (wordCountLabel, countButton,
// hideWordsWhileCountingCheck, …) and the window's own procedures, for the windows' code. The main
// window maps control names to its widgets; the tests keep them in memory.
// What the windows keep while the user works with them.
struct WindowState {
    bool settingByCode = false;      // the settings window sets its own boxes: no handling
    bool clearingCheckboxes = false; // "Clear checkboxes" runs: no character check
    QString userSettingsFile;        // the user settings file kvt.usr
    QString
        settingsFolder; // where a settings file was last saved or loaded; empty: the home folder
};

class Host : public RunHost {
public:
    // The windows' state; every host of the program's windows shares the main window's.
    virtual WindowState& windowState() { return m_windowState; }

    virtual ~Host() = default;

    // A setting the run decided on: shown as the field of that name would be.
    using RunObserver::settingChanged;
    void settingChanged(RunSetting setting) override
    {
        static const char* const names[] = {
            "UTF8", "Only7bitASCII", "OutputFile", "DisableOutputToFile", "InputFile", "Source"};
        settingChanged(names[int(setting)]);
    }

    // --- controls by name ---
    virtual void setCaption(const QString& control, const QString& text) = 0;
    virtual QString caption(const QString& control) const = 0;
    virtual void setVisible(const QString& control, bool visible) = 0;
    virtual bool isVisible(const QString& control) const = 0;
    virtual void setEnabled(const QString& control, bool enabled) = 0;
    virtual bool isEnabled(const QString& control) const = 0;
    // Shows a control's new state at once (the label counters during a run).
    virtual void repaint(const QString& control) { (void)control; }

    // A settings field was changed by the logic (name as in Settings, e.g. "UTF8"); the window
    // shows the new value.
    virtual void settingChanged(const char* field) { (void)field; }

    // --- platform services the core library cannot reach itself ---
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
    // Hides the four counters; with concealTime also empties the elapsed time.
    virtual void concealNumWords(bool concealTime)
    {
        for (const char* name :
             {"wordCountLabel", "ignoredCountLabel", "occurrencesLabel", "totalOccurrencesLabel"})
            setVisible(QLatin1String(name), false);
        if (concealTime)
            setCaption(QStringLiteral("elapsedTimeLabel"), QString());
    }
    virtual void setTheFocus() {}
    // Gives the focus to a control of either window by name (settings window: "closeButton").
    virtual void setFocusTo(const QString& control) { (void)control; }
    virtual void clearOutput() { setOutputText(QString()); }
    virtual void showSettingsWindow() {}
    // The main window's resets: InitializeVariables (run state and defaults) and Initialize
    // (both file rows emptied, every setting at its default).
    virtual void initializeVariables() {}
    virtual void initialize() {}

private:
    WindowState m_windowState;
};

// The windows' code gets its host through a context: there, every run host is a Host.
inline Host& WindowHost(const WindowContext& ctx)
{
    return static_cast<Host&>(ctx.host);
}
