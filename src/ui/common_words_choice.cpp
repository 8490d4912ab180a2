/*
 * Handles the common-words list for the window: choosing its file, reading it, and keeping the
 * path in session.lists and in the settings in step. Each handler here that reads a file goes
 * through AttemptToReadCommonWords. It greys the buttons around ReadCommonWords, records whether
 * the words loaded, sets IgnoreCommonWords to match and marks the counted words stale. Settings
 * written by code are kept away from toggleIgnoreCommonWords either by session.readingCommonWords
 * during a reading or by the window state's settingByCode flag, so the box's handler does not
 * start a second reading.
 */
#include "ui/common_words_choice.h"
#include "ui/host.h"

#include "engine/word_lists.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/strings.h"
#include "ui/settings_changes.h"
#include "ui/window_context.h"

#include <utility>

namespace {

const QString kCommonWordsLoaded = QStringLiteral("Common words loaded");
// Two-letter codes joined by underscores take three characters each, so a code's index divided by
// 3 gives the index used in CommonWordsFileNames.
const QString kLanguageCodes = QStringLiteral("en_de_es_pt_it_fr");
// When the loaded file has this name it counts as covering every language, and no other list is
// offered.
const QString kAllLanguagesFile = QStringLiteral("cwds_en_de_es_pt_it_fr.txt");
const QString kHideSettings = QStringLiteral("closeButton");

QString inProgramFolder(const QString& file)
{
    return ProgramFilePath(ProgramFolder(), file);
}

// Writes the path to both the session and the settings and reports the setting change; the file is
// not read here.
void setCommonWordsFile(const WindowContext& ctx, const QString& path)
{
    ctx.session.lists.commonWordsFile = path;
    ctx.settings.CommonWordsFile = path;
    WindowHost(ctx).settingChanged("CommonWordsFile");
}

// Ticks or unticks the common-words box without its change handling.
void setIgnoreCommonWordsByCode(const WindowContext& ctx, int value)
{
    // std::exchange keeps the earlier flag, so a nested use restores it rather than clearing it.
    const bool settingByCode = std::exchange(WindowHost(ctx).windowState().settingByCode, true);
    SetSettingsField(ctx, "IgnoreCommonWords", value);
    WindowHost(ctx).windowState().settingByCode = settingByCode;
}

} // namespace

bool ReadCommonWords(const WindowContext& ctx)
{
    WindowSession& session = ctx.session;
    Host& host = WindowHost(ctx);
    // Only spaces are trimmed: the letter case of a path names the file here.
    session.lists.commonWordsFile = TrimSpaces(session.lists.commonWordsFile).toString();
    const QString path = session.lists.commonWordsFile;
    if (path.isEmpty())
        return false;
    // During start-up a missing file falls back without a prompt to the default file and unticks
    // the box.
    if (!FileExists(path)) {
        if (session.startUpCompleted) {
            ctx.prompter.ask(CommonWordsFileNotFoundMessage());
        } else {
            SetDefaultCommonWordsFile(ctx);
            SetSettingsField(ctx, "IgnoreCommonWords", 0);
        }
        return false;
    }
    // Set until AttemptToReadCommonWords is done: the box it ticks runs no handling meanwhile.
    session.readingCommonWords = true;
    // The files are small: read at once, with a word while it lasts.
    host.concealNumWords(true);
    host.setOutputText(QStringLiteral("Now reading common words ..."));
    host.repaintOutput();
    const CommonWordsReading reading = readCommonWordsFile(path, ctx.settings, ctx.prompter);
    host.clearOutput();
    // Any outcome other than Read leaves the earlier words in session.lists.commonWords.
    if (reading.outcome != CommonWordsReading::Read)
        return false;
    session.lists.commonWords = reading.words;
    return true;
}

void AttemptToReadCommonWords(const WindowContext& ctx)
{
    WindowSession& session = ctx.session;
    WindowHost(ctx).enableDisableButtons(false);
    // The buttons stay disabled while the reading runs, since it runs on this thread before
    // returning.
    const bool ok = ReadCommonWords(ctx);
    session.lists.commonWordsLoaded = ok;
    WindowHost(ctx).enableDisableButtons(true);
    if (ok) {
        // The word-count caption is emptied because counts made with the old list no longer apply.
        WindowHost(ctx).setCaption(QStringLiteral("wordCountLabel"), QString());
        ctx.prompter.tell(
            commonWordsLoadedText(session.lists.commonWords.size(), session.lists.commonWordsFile),
            Icon::Information, kCommonWordsLoaded);
        ctx.settings.CommonWordsFile = session.lists.commonWordsFile;
        WindowHost(ctx).settingChanged("CommonWordsFile");
        SetSettingsField(ctx, "IgnoreCommonWords", 1);
    } else {
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
    }
    // Cleared only after IgnoreCommonWords has been written, so the box's change handler stays
    // quiet for those writes.
    session.readingCommonWords = false;
    // Counts made with the old list must be redone.
    session.wordsCounted = false;
}

bool LoadCommonWordsFile(const WindowContext& ctx, const QString& path)
{
    setCommonWordsFile(ctx, path);
    AttemptToReadCommonWords(ctx);
    // The flag that AttemptToReadCommonWords has just set.
    return ctx.session.lists.commonWordsLoaded;
}

void SetDefaultCommonWordsFile(const WindowContext& ctx)
{
    // The first of CommonWordsFileNames is the default list.
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(0)));
}

void OfferCommonWordsForInputFile(const WindowContext& ctx)
{
    WindowSession& session = ctx.session;
    Settings& settings = ctx.settings;
    session.lists.commonWordsFile = TrimSpaces(session.lists.commonWordsFile).toString();
    const QString input = TrimSpaces(settings.InputFile).toString();
    // The trimmed input path is stored back and reported only when trimming changed it.
    if (input != settings.InputFile) {
        settings.InputFile = input;
        WindowHost(ctx).settingChanged("InputFile");
    }

    if (!input.isEmpty()) {
        // Example: a guess of "pt" is found at 9 in kLanguageCodes, and 9 / 3 picks file 3; a
        // guess not in the codes leaves the current file in place.
        const QString g = guessLanguage(input, kLanguageCodes, QStringLiteral("en"));
        const qsizetype k = kLanguageCodes.indexOf(g);
        if (k >= 0)
            session.lists.commonWordsFile = inProgramFolder(CommonWordsFileNames().at(k / 3));
    }
    // A missing file, guessed or kept, clears the choice and unticks the box.
    if (!FileExists(session.lists.commonWordsFile)) {
        setCommonWordsFile(ctx, QString());
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
        return;
    }
    // Nothing is offered when the loaded list is the all-languages file or is already the file
    // picked.
    if (session.lists.commonWordsLoaded &&
        (GetFileName(settings.CommonWordsFile) == kAllLanguagesFile ||
         settings.CommonWordsFile == session.lists.commonWordsFile))
        return;
    // A ticked box already asks for common words to be left out, so the picked file is read
    // without asking.
    if (settings.IgnoreCommonWords != 0) {
        AttemptToReadCommonWords(ctx);
        return;
    }
    const Answer answer = ctx.prompter.ask(Message{
        GetProgramText(TextId::LeaveOutCommonWords) + QStringLiteral("\r\n") +
            session.lists.commonWordsFile,
        Buttons::YesNo, Icon::None, GetProgramText(TextId::CommonWordsTitle), std::nullopt});
    if (answer == Answer::Yes)
        AttemptToReadCommonWords(ctx);
}

void toggleIgnoreCommonWords(const WindowContext& ctx)
{
    WindowSession& session = ctx.session;
    // Only the user's own tick acts here: before start-up ends, during a reading, or while code
    // sets the box, the change is ignored.
    if (!session.startUpCompleted || session.readingCommonWords ||
        WindowHost(ctx).windowState().settingByCode)
        return;
    // Unticking does nothing beyond moving the focus; the loaded list stays loaded.
    if (ctx.settings.IgnoreCommonWords != 0) {
        if (!session.lists.commonWordsFile.isEmpty()) {
            if (session.lists.commonWordsLoaded) {
                ctx.prompter.tell(
                    QStringLiteral("This file has already been loaded.  Click on 'Clear' "
                                   "and re-select the file if it has been changed on disk."),
                    Icon::None, kCommonWordsLoaded);
            } else {
                AttemptToReadCommonWords(ctx);
                WindowHost(ctx).concealNumWords(true);
            }
        } else {
            ctx.prompter.ask(NoCommonWordsFileMessage());
            // The tick is taken back under settingByCode, so this handler does not run again for
            // it.
            setIgnoreCommonWordsByCode(ctx, 0);
        }
    }
    WindowHost(ctx).setFocusTo(kHideSettings);
}

void clearCommonWordsFile(const WindowContext& ctx)
{
    setCommonWordsFile(ctx, QString());
    SetSettingsField(ctx, "IgnoreCommonWords", 0);
    ctx.session.lists.commonWordsLoaded = false;
}

void applyCommonWordsFile(const WindowContext& ctx)
{
    Settings& settings = ctx.settings;
    WindowSession& session = ctx.session;
    // While the box is unticked the typed path is not applied.
    if (settings.IgnoreCommonWords == 0)
        return;
    settings.CommonWordsFile = TrimSpaces(settings.CommonWordsFile).toString();
    WindowHost(ctx).settingChanged("CommonWordsFile");
    // An unchanged path keeps the loaded list and is not read again.
    if (settings.CommonWordsFile == session.lists.commonWordsFile)
        return;
    session.lists.commonWordsFile = settings.CommonWordsFile;
    session.lists.commonWordsLoaded = false;
    session.wordsCounted = false;
    // Marking the list unloaded first makes toggleIgnoreCommonWords read the new file rather than
    // report it as already loaded.
    toggleIgnoreCommonWords(ctx);
}

void CommonWordsLanguageSelected(const WindowContext& ctx)
{
    const int index = ctx.session.lists.languageIndex;
    // -1 from a cancelled chooser, or any index past the file names, does nothing.
    if (index < 0 || index >= CommonWordsFileNames().size())
        return;
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(index)));
    AttemptToReadCommonWords(ctx);
    WindowHost(ctx).concealNumWords(true);
    // On success the box is ticked under settingByCode, so toggleIgnoreCommonWords does not start
    // another reading.
    if (ctx.session.lists.commonWordsLoaded)
        setIgnoreCommonWordsByCode(ctx, 1);
}

void SelectOtherCommonWordsFile(const WindowContext& ctx)
{
    FileRequest request;
    request.kind = FileRequest::Open;
    request.title = QStringLiteral("Specify file of common words to ignore");
    // Any file at all: on this platform a file need not have an extension.
    request.filter = QStringLiteral("Any file containing only text (*)");
    request.fileMustExist = true;
    const std::optional<QString> chosen = ctx.prompter.chooseFile(request);
    // A cancelled dialog or an empty choice skips the reading but still reopens the settings
    // window below.
    if (chosen && !chosen->isEmpty()) {
        setCommonWordsFile(ctx, normalizePathCase(*chosen));
        AttemptToReadCommonWords(ctx);
        WindowHost(ctx).concealNumWords(true);
        if (ctx.session.lists.commonWordsLoaded)
            setIgnoreCommonWordsByCode(ctx, 1);
    }
    WindowHost(ctx).setFocusTo(kHideSettings);
    // The settings window is shown again whether or not a file was chosen.
    WindowHost(ctx).showSettingsWindow();
}
