#pragma once

#include "ui/window_context.h"

#include <QDialog>
#include <QScopedPointer>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class LanguageChooser;
class SettingsWindowHost;
struct SettingsField;
namespace Ui {
class SettingsWindow;
}

// The settings window (settingsWindow). Every control shows one field of the Settings record and
// writes a user's change straight back to it, then runs the field's change handling (the
// logic in settings_changes.h and common_words_choice.h); there is no OK or Cancel. The logic
// reaches this window's controls (settingsStatusLabel, settingsFileEdit, closeButton, ...) through
// the window's own host, which hands everything else on to the host it was given. Created once,
// only hidden afterwards.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // mainWindow places the window and gives its caption; it may be null (tests).
    SettingsWindow(const WindowContext& ctx, QWidget* mainWindow);
    ~SettingsWindow() override;

    // The main window's quit (after "Really quit?" was answered Yes). Unset: nothing happens.
    std::function<void()> quitProgram;

    // The context the window runs its logic with: the given one, with this window's host.
    WindowContext context() const;

    // --- public operations ---
    void SetDefaultValues();
    bool ConfirmReread();
    bool CheckAllowedExtraChars();
    void onWordsToIgnoreLeft();
    // Shows the current Settings in the controls; runs no change handling.
    void showValues();

    // --- buttons ---
    void onCloseClicked();
    void onQuitClicked();
    void onSelectCommonWordsClicked(int index);

    // The language chooser, created on first use.
    LanguageChooser& languageChooser();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void fieldChanged(const char* field);
    void placeBesideMainWindow();
    void updateClearButtons();

    const QScopedPointer<Ui::SettingsWindow> m_ui;
    const std::unique_ptr<SettingsWindowHost> m_host;
    const WindowContext m_ctx;
    QWidget* m_mainWidget;
    LanguageChooser* m_chooser = nullptr;
    // The controls that show a settings field.
    struct Binding {
        QWidget* control;
        const SettingsField* field;
    };
    std::vector<Binding> m_bindings;
    // True while showValues() puts values into the controls.
    bool m_showingValues = false;
};
