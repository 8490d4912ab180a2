/*
 * Reacts to changes of the settings, whether the user makes them or the program does.
 * SetSettingsField stores a tick-box or list value, tells the window through the host's
 * settingChanged, and then runs SettingsFieldChanged. That function looks the field up in a table
 * and chooses a reaction: it may ask about rereading and put the box back, move the focus, run the
 * common-words handling, or hand the value to the host. All of these share ctx.settings and
 * ctx.session (startUpCompleted, wordsCounted, the lists) with the window state's settingByCode
 * and clearingCheckboxes flags, which silence the questions and character checks while the program
 * sets values itself. Saving writes a copy of the settings. Loading compares the settings before
 * and after the read and replays the change handling of each field that differs.
 */
#include "ui/settings_changes.h"
#include "ui/host.h"

#include "engine/word_lists.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "support/program_text.h"
#include "support/strings.h"
#include "ui/common_words_choice.h"
#include "ui/window_context.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <utility>

namespace {

// WordRuleChecked does what WordRule does and then also checks the words to ignore against the new
// rule.
enum class Handling { None, WordRule, WordRuleChecked, Exclusion, CommonWords, SuppressWords };

// What a change of a field sets off in the windows; fields not named here set off nothing.
Handling handlingOf(const char* field)
{
    // A linear search by exact name, case included; a name that is absent gives None, so renaming
    // a field here silently drops its reaction.
    static const std::pair<const char*, Handling> kHandling[] = {
        {"CaseSignificant", Handling::WordRule},
        {"AllowWordsWithHyphens", Handling::WordRuleChecked},
        {"AllowWordsWithApostrophes", Handling::WordRuleChecked},
        {"AllowWordsWithNumerals", Handling::WordRuleChecked},
        {"DropFinalS", Handling::WordRule},
        {"IgnoreShortWords", Handling::Exclusion},
        {"ShortWordSize", Handling::Exclusion},
        {"IgnoreInfrequentWords", Handling::Exclusion},
        {"ThresholdFrequency", Handling::Exclusion},
        {"IgnoreCommonWords", Handling::CommonWords},
        {"SuppressWords", Handling::SuppressWords},
    };
    for (const auto& [name, handling] : kHandling)
        if (std::strcmp(name, field) == 0)
            return handling;
    return Handling::None;
}

// A field that holds a number (tick boxes, lists and choices), or nullptr.
const SettingsField* valueField(const char* name)
{
    const SettingsField* field = findSettingsField(name);
    // Text fields and unknown names give nullptr, so SetSettingsField and SettingsFieldChanged
    // ignore them.
    return field && field->type != FieldType::Text ? field : nullptr;
}

// The name of the settings window's Close button, where the exclusion rules move the focus.
const QString kHideSettings = QStringLiteral("closeButton");

void wordRuleChanged(const WindowContext& ctx, const SettingsField& field, Handling handling)
{
    WindowSession& session = ctx.session;
    // Before start-up, or while settingByCode is set (a file being loaded, or the revert below),
    // the change is taken without a question.
    if (!session.startUpCompleted || WindowHost(ctx).windowState().settingByCode)
        return;
    // On No the field is put back: 1 becomes 0 and any other value becomes 1, which suits tick
    // boxes; settingByCode is held around settingChanged so that any handling the shown revert
    // sets off asks nothing.
    if (session.wordsCounted && !ConfirmReread(ctx)) {
        WindowHost(ctx).windowState().settingByCode = true;
        field.setValue(ctx.settings, field.value(ctx.settings) == 1 ? 0 : 1);
        WindowHost(ctx).settingChanged(field.name);
        WindowHost(ctx).windowState().settingByCode = false;
    }
    // This runs whether the change was kept or undone, because settingByCode is already cleared
    // again by this point.
    if (handling == Handling::WordRuleChecked)
        CheckAllowedExtraChars(ctx);
}

} // namespace

void SetSettingsField(const WindowContext& ctx, const char* field, int value)
{
    const SettingsField* f = valueField(field);
    // A value equal to the stored one does nothing, so neither settingChanged nor the change
    // handling runs twice for the same value.
    if (!f || f->value(ctx.settings) == value)
        return;
    f->setValue(ctx.settings, value);
    // The value is stored and shown before the handling runs, so the handling reads the new value
    // and, if it reverts, reverts what is shown.
    WindowHost(ctx).settingChanged(f->name);
    SettingsFieldChanged(ctx, f->name);
}

void SettingsFieldChanged(const WindowContext& ctx, const char* field)
{
    const SettingsField* f = valueField(field);
    if (!f)
        return;
    const Handling handling = handlingOf(f->name);
    switch (handling) {
    case Handling::WordRule:
    case Handling::WordRuleChecked:
        wordRuleChanged(ctx, *f, handling);
        break;
    case Handling::Exclusion:
        if (ctx.session.startUpCompleted)
            WindowHost(ctx).setFocusTo(kHideSettings);
        break;
    case Handling::CommonWords:
        toggleIgnoreCommonWords(ctx);
        break;
    case Handling::SuppressWords:
        // The value is handed over only when the host's box differs from it.
        if (ctx.host.suppressWords() != ctx.settings.SuppressWords)
            ctx.host.setSuppressWords(ctx.settings.SuppressWords);
        break;
    case Handling::None:
        break;
    }
}

bool ConfirmReread(const WindowContext& ctx)
{
    const Answer answer = ctx.prompter.ask(
        Message{QStringLiteral("Changing this entails reading the file anew.  Is this OK?"),
                Buttons::YesNo, Icon::None, QString(), std::nullopt});
    // Any answer other than Yes leaves wordsCounted as it was.
    if (answer != Answer::Yes)
        return false;
    ctx.session.wordsCounted = false;
    return true;
}

void SetDefaultValues(const WindowContext& ctx)
{
    // Clearing wordsCounted first lets the word-rule fields below change without ConfirmReread's
    // question.
    ctx.session.wordsCounted = false;
    for (const SettingsField& field : settingsFields()) {
        // SetSettingsField skips fields that are already at their default, so only the real
        // changes run their handling.
        if (field.window == FieldWindow::Settings && field.type != FieldType::Text &&
            std::strcmp(field.name, "IgnoreCommonWords") != 0)
            SetSettingsField(ctx, field.name, field.defaultValue);
    }
}

void ClearCheckboxes(const WindowContext& ctx)
{
    // The flag keeps CheckAllowedExtraChars quiet while several word-rule boxes change one after
    // another; it is dropped after the loop.
    WindowHost(ctx).windowState().clearingCheckboxes = true;
    for (const SettingsField& field : settingsFields()) {
        // Only tick boxes are cleared; lists and text keep their values.
        if (field.window == FieldWindow::Settings && field.type == FieldType::Check &&
            std::strcmp(field.name, "IgnoreCommonWords") != 0 &&
            std::strcmp(field.name, "AllowCommentMarkers") != 0)
            SetSettingsField(ctx, field.name, 0);
    }
    WindowHost(ctx).windowState().clearingCheckboxes = false;
    WindowHost(ctx).setCaption(QStringLiteral("settingsStatusLabel"), QString());
}

void resetSettings(const WindowContext& ctx)
{
    // Initialize runs first so that the values set below override whatever it sets.
    WindowHost(ctx).initialize();
    // Reinitialize lists by frequency and hides the words as found, unlike a first start.
    SetSettingsField(ctx, "WordOrder", 0);
    SetSettingsField(ctx, "DisplayFormat", 0);
    SetSettingsField(ctx, "ShowPerCent", 0);
    SetSettingsField(ctx, "SuppressWords", 1);
    // SetDefaultValues skips IgnoreCommonWords, so that field is set on its own afterwards; its
    // handling runs only if it was not already 0.
    SetDefaultValues(ctx);
    SetSettingsField(ctx, "IgnoreCommonWords", 0);
    WindowHost(ctx).setCaption(QStringLiteral("settingsStatusLabel"),
                               QStringLiteral("Program reinitialized."));
    WindowHost(ctx).setVisible(QStringLiteral("settingsFileEdit"), false);
    WindowHost(ctx).showSettingsWindow();
}

void applyCommentMarker(const WindowContext& ctx, bool startMarker, int index)
{
    // Only the two marker pairs, 0 and 1, exist; any other index is ignored.
    if (index < 0 || index > 1)
        return;
    QString& text = startMarker ? ctx.settings.StartComment[index] : ctx.settings.EndComment[index];
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    text = text.sliced(from, to - from);
    WindowHost(ctx).settingChanged(startMarker ? "StartComment" : "EndComment");
    // The counted words are marked stale even when trimming changed nothing.
    ctx.session.wordsCounted = false;
}

// --- the words to ignore ---

void applyWordsToIgnore(const WindowContext& ctx)
{
    Settings& settings = ctx.settings;
    // Text made only of spaces empties the list, but the box keeps the text as typed; no
    // settingChanged call and no check follow.
    if (TrimSpaces(settings.WordsToIgnore).isEmpty()) {
        ctx.session.lists.wordsToIgnore.clear();
        return;
    }
    // The normalised text is written back and shown first, and the list is then built from it.
    settings.WordsToIgnore = normalizeWordsToIgnore(settings.WordsToIgnore);
    WindowHost(ctx).settingChanged("WordsToIgnore");
    ctx.session.lists.wordsToIgnore = wordsToIgnoreList(settings.WordsToIgnore);
    // The result is not used here; the user has already been told of any problem.
    CheckAllowedExtraChars(ctx);
}

bool CheckAllowedExtraChars(const WindowContext& ctx)
{
    const WindowSession& session = ctx.session;
    // The quiet cases report true, so callers see no problem.
    if (!session.startUpCompleted || WindowHost(ctx).windowState().settingByCode ||
        WindowHost(ctx).windowState().clearingCheckboxes)
        return true;
    const std::optional<Message> problem =
        wordsToIgnoreCharacterProblem(ctx.settings.WordsToIgnore, ctx.settings);
    if (!problem)
        return true;
    // The answer is ignored; the message only informs.
    ctx.prompter.ask(*problem);
    return false;
}

void clearWordsToIgnore(const WindowContext& ctx)
{
    ctx.settings.WordsToIgnore.clear();
    WindowHost(ctx).settingChanged("WordsToIgnore");
    ctx.session.lists.wordsToIgnore.clear();
    WindowHost(ctx).setFocusTo(QStringLiteral("closeButton"));
}

// --- settings files ---

namespace {

QString settingsFilePath(const WindowContext& ctx, const QString& path)
{
    // An empty path means the user settings file named in the window state.
    return path.isEmpty() ? WindowHost(ctx).windowState().userSettingsFile : path;
}

// A list's value may stay as it was; every other field the file holds is read.
void showLoadedSettings(const WindowContext& ctx, const Settings& before, bool readWhole)
{
    Settings& settings = ctx.settings;
    for (const SettingsField& field : settingsFields()) {
        if (field.type == FieldType::Text) {
            // Text fields are only shown again. Numeric fields also run their change handling, so
            // a word rule that differs may ask ConfirmReread unless settingByCode is set, as
            // LoadSettingsFile does.
            if (field.textIn(settings) != field.textIn(before))
                WindowHost(ctx).settingChanged(field.name);
        } else if (field.value(settings) != field.value(before)) {
            WindowHost(ctx).settingChanged(field.name);
            SettingsFieldChanged(ctx, field.name);
        }
    }
    // The words to ignore are normalised and the list rebuilt on every read, even a failed one.
    applyWordsToIgnore(ctx);
    // After an error the common-words file in use and the output settings stay as they were.
    if (!readWhole)
        return;
    ctx.session.lists.commonWordsFile = settings.CommonWordsFile;
    if (settings.OutputFile.isEmpty()) {
        // Without an output file, DisableOutputToFile is cleared and its tick box is disabled.
        SetSettingsField(ctx, "DisableOutputToFile", 0);
        WindowHost(ctx).setEnabled(QStringLiteral("noOutputFileCheck"), false);
    }
}

} // namespace

QString SaveState(const WindowContext& ctx, const QString& settingsFile)
{
    // The file names the common-words file in use, which the box may not show yet.
    Settings saved = ctx.settings;
    // Only the copy is changed, so ctx.settings keeps what the box shows.
    saved.CommonWordsFile = ctx.session.lists.commonWordsFile;
    return writeSettingsFile(settingsFilePath(ctx, settingsFile), saved);
}

QString RestoreSavedState(const WindowContext& ctx, const QString& settingsFile)
{
    const Settings before = ctx.settings;
    const QString r = readSettingsFile(settingsFilePath(ctx, settingsFile), ctx.settings);
    // The read counts as whole when the result is empty or does not begin with "Error"; any other
    // message is still returned to the caller.
    showLoadedSettings(ctx, before, r.isEmpty() || !r.startsWith(QLatin1String("Error")));
    return r;
}

QString LoadSettingsFile(const WindowContext& ctx, const QString& path)
{
    // The previous flag is kept and put back afterwards, so a load inside another change set by
    // the program keeps the outer flag set.
    const bool settingByCode = std::exchange(WindowHost(ctx).windowState().settingByCode, true);
    const QString r = RestoreSavedState(ctx, path);
    WindowHost(ctx).windowState().settingByCode = settingByCode;
    return r;
}

void saveState(const WindowContext& ctx)
{
    const QString r = SaveState(ctx, QString());
    if (r.isEmpty()) {
        // 2400 by 300 twips, 6500 from the top and 5200 from the left of the screen.
        ctx.prompter.popUp(GetProgramText(TextId::SettingsSaved), 2400 / 15, 300 / 15, 2000,
                           6500 / 15, 5200 / 15);
    } else {
        ctx.prompter.tell(r, Icon::Exclamation, GetProgramText(TextId::Error));
    }
    // The focus goes back whether the save worked or not.
    WindowHost(ctx).setTheFocus();
}

void saveOrLoadSettings(const WindowContext& ctx, int index)
{
    // Index 0 saves, and any other value loads.
    const bool save = index == 0;
    FileRequest request;
    request.kind = save ? FileRequest::Save : FileRequest::Open;
    request.title = save ? QStringLiteral("Specify file to save settings to")
                         : QStringLiteral("Specify file to load settings from.");
    request.filter = QStringLiteral("Settings files (*.kvt)");
    request.overwritePrompt = save;
    request.fileMustExist = !save;
    // The settings files are kept together, apart from the texts being counted.
    WindowState& windows = WindowHost(ctx).windowState();
    request.folder = windows.settingsFolder.isEmpty() ? QDir::homePath() : windows.settingsFolder;
    std::optional<QString> chosen = ctx.prompter.chooseFile(request);
    // A cancelled dialog or an empty name ends here with nothing changed.
    if (!chosen || chosen->isEmpty())
        return;
    // A name without an extension gets the one the Load dialog shows.
    if (save && QFileInfo(*chosen).suffix().isEmpty())
        *chosen += QStringLiteral(".kvt");
    // The next dialog opens in the folder that was last used.
    windows.settingsFolder = QFileInfo(*chosen).absolutePath();

    const QString label = QStringLiteral("settingsStatusLabel");
    WindowHost(ctx).setCaption(label, QString());
    // The file box shows the chosen path beside the status label, so the label reads for example
    // "Settings saved to" followed by the path.
    WindowHost(ctx).setCaption(QStringLiteral("settingsFileEdit"), *chosen);
    WindowHost(ctx).setVisible(QStringLiteral("settingsFileEdit"), true);

    if (save) {
        const QString r = SaveState(ctx, *chosen);
        if (r.isEmpty()) {
            WindowHost(ctx).setCaption(label, QStringLiteral("Settings saved to"));
            return;
        }
        ctx.prompter.tell(r, Icon::Exclamation, QStringLiteral("Save settings"));
        WindowHost(ctx).setCaption(label, QStringLiteral("Error saving to"));
        return;
    }

    // The load goes through LoadSettingsFile, so no questions or checks interrupt it.
    const QString r = LoadSettingsFile(ctx, *chosen);
    if (r.isEmpty()) {
        WindowHost(ctx).setCaption(label, QStringLiteral("Settings loaded from"));
        return;
    }
    ctx.prompter.tell(r, Icon::Exclamation, QStringLiteral("Load settings"));
    WindowHost(ctx).setCaption(label, QStringLiteral("Error loading from"));
    // After a failed load the variables are reset; in the settings window's host this also shows
    // the values again.
    WindowHost(ctx).initializeVariables();
}
