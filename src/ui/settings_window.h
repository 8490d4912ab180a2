#pragma once

#include "engine/context.h"

#include <QDialog>
#include <QScopedPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class LanguageChooser;
namespace Ui {
class SettingsWindow;
}

// The settings window (frmParams). Every control shows one field of the Settings record and
// writes a change straight back to it; there is no OK or Cancel. Created once, only hidden
// afterwards. Changes made to Settings by other code are shown with showValues().
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // mainWindow places the window and gives its caption; it may be null (tests).
    SettingsWindow(const Context& ctx, QWidget* mainWindow);
    ~SettingsWindow() override;

    // The main window's procedures this window calls. Unset hooks do nothing.
    struct MainWindowProcedures {
        std::function<void()> Initialize;
        std::function<void()> InitializeVariables;
        std::function<void()> cmdQuit_Click;
        // A settings file was loaded: the main window shows its fields anew.
        std::function<void()> settingsLoaded;
    };
    MainWindowProcedures mainWindow;

    // --- public operations ---
    void SetDefaultValues();
    bool ConfirmReread();
    bool CheckAllowedExtraChars();
    void txbWordsToIgnore_LostFocus();
    // Shows the current Settings in the controls; runs no change handling.
    void showValues();

    // --- buttons ---
    void cmdClose_Click();
    void cmdSaveLoadState_Click(int index);
    void cmdInitialize_Click();
    void cmdQuit_Click();
    void cmdSetOrClearCheckboxes_Click(int index);
    void cmdSelectCommonWordsFile_Click(int index);
    void cmdClearCommonWordsFile_Click();
    void cmdClearWordsToIgnore_Click();

    // --- change handling ---
    void chkIgnoreCommonWords_Click();
    void txbCommonWordsFile_LostFocus();
    void txbComment_LostFocus(QLineEdit* box);

    // The language chooser, created on first use.
    LanguageChooser& languageChooser();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CheckField {
        QCheckBox* box;
        int Settings::*field;
        void (SettingsWindow::*onChange)(QCheckBox* box);
    };

    void wordRuleChanged(QCheckBox* box);
    void extraCharRuleChanged(QCheckBox* box);
    void exclusionRuleChanged(QCheckBox* box);
    void ignoreCommonWordsChanged(QCheckBox* box);
    void checkToggled(const CheckField& check);
    // Sets a box as a user's click would: the field changes and its change handling runs.
    void setCheck(QCheckBox* box, int value);
    const CheckField& checkField(QCheckBox* box) const;
    void focusHideSettings();
    void updateClearButtons();
    void placeBesideMainWindow();

    const QScopedPointer<Ui::SettingsWindow> m_ui;
    const Context m_ctx;
    QWidget* m_mainWidget;
    QList<CheckField> m_checks;
    QLineEdit* m_commentBoxes[4] = {};
    LanguageChooser* m_chooser = nullptr;
    // True while showValues() puts values into the controls.
    bool m_showingValues = false;
};
