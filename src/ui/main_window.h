#pragma once

#include "input/text_file_type.h"
#include "run/run_worker.h"
#include "settings/settings.h"
#include "ui/recent_files.h"
#include "ui/window_context.h"

#include <QMainWindow>
#include <QPointer>
#include <QScopedPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
class QAbstractButton;
class QLineEdit;
class Host;
class WidgetHost;
class QtPrompter;
class ResultsTablePanel;
class QMenu;
class QTabBar;
class WordChartPane;
class ConcordancePane;
class StatisticsPanel;

// The program's working window (mainWindow): the source, the file rows, the count button, the
// output box, the counters and the buttons. It owns the settings, the session, the host that
// shows them and the prompter that asks through dialogs; the other windows are built over
// context().
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Dialogs go through prompter when one is given (the tests answer by script), else through
    // real message boxes and file dialogs.
    explicit MainWindow(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; shows the window. False when the program cannot run (the text table
    // could not be loaded; the user has been told).
    bool start();

    WindowContext context();
    Settings& settings() { return m_settings; }
    WindowSession& session() { return m_session; }
    Host& host();
    Prompter& prompter() { return *m_prompter; }
    Ui::MainWindow& form() { return *m_ui; }

    // A control of this window by its name ("countButton", "outputPathEdit"); null when none.
    QWidget* control(const QString& name) const;

    // --- procedures the other windows and the run call ---
    void InitializeVariables();
    void Initialize();
    // Gives the focus to the input file's button (or the count button) unless a usable control
    // holds it.
    void SetTheFocus();
    // At the end of a run: the focus goes back to the control that had it when the run began.
    void restoreFocusAfterRun();
    // Empties the result box and hides the counters that went with it.
    void clearResults();
    void EnableDisableButtons(bool enable);
    void EnableDisableRadioButtons(bool enable);
    void onClearResultsClicked();
    void onSaveStateClicked();
    void onQuitClicked();
    void onHelpClicked();
    void onBrowseClicked(int i);
    void onClearPathClicked(int i);
    void onPathEditLeft(int i);
    void CheckOutputFileExtension();
    void UpdateDisableOutputOption();
    void SetFileToolTip(int i);
    void refreshControls();
    void UpdateCopyButton();
    void CopyOutputToClipboard();
    // Makes path the input file and checks it, as typing it into the input box does.
    void openInputFile(const QString& path);
    // Several files, or folders, counted into one list; the input box shows shown ("3 files",
    // the folder).
    void takeInputs(const QStringList& paths, const QString& shown);
    void onInputFolderClicked();
    // The inputs the next count reads when there are several (or a folder); empty: the box's.
    const QStringList& inputs() const { return m_inputs; }
    // Shows the settings fields of this window in its controls.
    void showSettings();
    // Re-lists the counted words in the chosen order and format (a change of either list).
    void reListWords();

    // The settings window and the help window (not modal).
    void openSettingsWindow();
    void openHelpWindow();
    // Shows the settings the logic changed in the settings window, when it exists.
    void showSettingsWindowValues();

    // The concordance pane of a word (a window of its own) and the statistics panel of the last
    // count, read again from the count's source; openConcordance asks for the word (the word
    // selected in the list, or under its caret, is offered).
    void showConcordance(const QString& word);
    void openConcordance();
    void openStatistics();

    // A note that needs no answer, in the status bar for a few seconds.
    void showNotice(const QString& text);
    // The same, once a session for each text.
    void showNoticeOnce(const QString& text);

    // The elapsed-time tick of a run.
    void startElapsedTime();
    void stopElapsedTime();
    // totalOccurrencesLabel as the progress bar of a file run, and back.
    void setTotalNumOccurrencesForFileProgressBar();
    void eraseProgressBar();

    // The count button (also the stop button during a run).
    void onCountClicked();
    // True while a run or a listing is going on.
    bool isBusy() const { return m_busy > 0; }
    // True while a count runs on its worker thread.
    bool isCounting() const { return m_run != nullptr; }
    // Asks whether to stop the running count (as its stop button does); true when it was asked
    // to stop.
    bool askToStopCount();
    // The state a running count reported last.
    void runStateChanged(RunState state) { m_runState = state; }
    // The once-a-second tick of a running count: elapsed time, words so far, progress bar.
    void showProgressTick();
    // The elapsed time shown while a count runs.
    struct ElapsedTime {
        bool running = false;
        qint32 seconds = 0;
    };
    ElapsedTime& elapsedTime() { return m_elapsed; }

    // --- the results table, a tab beside the output box ---
    // Which of the two the window shows; kept between runs by the window's state.
    enum class ResultsView { List, Table, Chart };
    ResultsView resultsView() const;
    void setResultsView(ResultsView view);
    ResultsTablePanel& resultsTable() const;
    // --- the chart, the recent files, the kept geometry, the shortcuts (main_window_desktop.cpp)
    WordChartPane& chartPane() { return *m_chartPane; }
    const RecentFiles& recentFiles() const { return m_recentFiles; }
    // A recent input taken again: a file as if chosen, a folder as the Folder button takes it.
    void openRecentInput(const QString& path);
    // Writes the window's geometry and the recent files to the state file beside the settings.
    void saveWindowState();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files and folders dropped onto the window become the input.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void fillLists();
    void locateUserSettingsFile();
    // Makes the window fit the screen's free area before it is first shown.
    void fitToScreen();
    void applyFonts();
    void onFileSourceClicked();
    void onClipboardSourceClicked();
    void onIntroClicked();
    void onHideWordsClicked();
    void onListOptionChanged();
    void EnableDisableComboBoxes(bool enable);
    bool SetFocusIfPossible(QAbstractButton* button);
    QLineEdit* fileBox(int i) const;
    QAbstractButton* fileButton(int i) const;
    QAbstractButton* clearFileButton(int i) const;
    // Closes the window once a run that was asked to stop for closing has ended.
    void finishPendingClose();
    // Takes over what the count produced, once its worker has ended.
    void finishCount();
    // Takes over a setting a running count decided on (the encoding, the output file, …).
    void adoptRunSetting(RunSetting setting, const Settings& run);
    // Runs work on the count's worker thread in a run of its own, against copies of the
    // settings and the word lists (with the counted words themselves when they are listed
    // again); done follows on this thread. The caller has marked the window busy; finishCount
    // ends that.
    void startCount(std::function<void(CountingRun&)> work, std::function<void()> done);
    // Asks once before a count replaces an existing output file the user typed; false when
    // they would rather not.
    bool confirmReplacingOutputFile();
    // The first check of an input file, its size shown and its folder made the current one.
    bool checkInputFile(const QString& path);
    // Empties the output box and checks that path is a text file that may be counted.
    TextFileCheck checkTextFile(const QString& path);
    // Makes path (typed or chosen) the input file: the results, sizes and encoding shown for the
    // one before are cleared, and the new one is checked.
    void takeInputFile(const QString& path);
    // The table's shortcut and its words: it reads the session's counted words while they are
    // closed and lets go of them before a count changes them.
    void connectResultsTable();
    void showCountedWordsInTable();

    const QScopedPointer<Ui::MainWindow> m_ui;
    Settings m_settings;
    WindowSession m_session;
    std::unique_ptr<WidgetHost> m_host;
    std::unique_ptr<QtPrompter> m_ownPrompter;
    Prompter* m_prompter = nullptr;
    class RunPrompter;
    std::unique_ptr<RunPrompter> m_runPrompter;
    QSet<QString> m_noticesShown;
    QTimer m_timer1;
    QTimer m_timer2;
    int m_busy = 0;
    struct Count;
    std::unique_ptr<Count> m_run;
    RunWorker m_worker;
    RunState m_runState = RunState::Idle;
    ElapsedTime m_elapsed;
    bool m_relisting = false;   // the count is a listing of the counts again
    bool m_relistAgain = false; // the order or format changed while it went on
    bool m_showingSettings = false;
    bool m_quitting = false;
    // The window was asked to close during a run: it closes when the run has ended.
    bool m_closeRequested = false;
    QPointer<QWidget> m_settingsWindow;
    QPointer<QWidget> m_helpWindow;
    QPointer<QWidget> m_focusBeforeRun;
    QString m_pastedClipboardText; // what the introduction box last pasted into the output box
    bool m_displayWordsHintShown = false;
    QString m_confirmedOutputFile; // an existing output file the user agreed to replace
    QStringList m_inputs;

    // --- the chart, the recent files, the kept geometry, the shortcuts (main_window_desktop.cpp)
    void setUpDesktopConventions();
    void addShortcuts();
    void addRecentInputsMenu();
    void addChartTab();
    // Restores the geometry and the recent files kept from the last run, before the window shows.
    void restoreWindowState();
    QString windowStateFile() const;
    void rememberInput(const QString& path);
    void fillRecentInputsMenu();
    // Ctrl+C: the control with the focus copies what it selected; otherwise the list is copied.
    void copyShortcut();
    RecentFiles m_recentFiles;
    QMenu* m_recentMenu = nullptr;
    WordChartPane* m_chartPane = nullptr;
    // List, Table, Chart: the views of the results, pages of the results stack.
    QTabBar* m_resultsViewTabs = nullptr;
    // The concordance pane and the statistics panel (main_window_results.cpp).
    void setUpResultWindows();
    QPointer<ConcordancePane> m_concordancePane;
    QPointer<StatisticsPanel> m_statisticsPanel;
};
