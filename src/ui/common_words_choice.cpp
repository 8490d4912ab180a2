#include "ui/common_words_choice.h"
#include "ui/host.h"

#include "engine/context.h"
#include "engine/word_lists.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/strings.h"
#include "ui/settings_changes.h"

#include <utility>

namespace {

const QString kCommonWordsLoaded = QStringLiteral("Common words loaded");
const QString kLanguageCodes = QStringLiteral("en_de_es_pt_it_fr");
const QString kAllLanguagesFile = QStringLiteral("cwds_en_de_es_pt_it_fr.txt");
const QString kHideSettings = QStringLiteral("cmdClose");

QString inProgramFolder(const QString& file)
{
    return ProgramFilePath(ProgramFolder(), file);
}

void setCommonWordsFile(const Context& ctx, const QString& path)
{
    ctx.state.strCommonWordsFile = path;
    ctx.settings.CommonWordsFile = path;
    WindowHost(ctx).settingChanged("CommonWordsFile");
}

// Ticks or unticks the common-words box without its change handling.
void setIgnoreCommonWordsByCode(const Context& ctx, int value)
{
    const bool settingByCode = std::exchange(ctx.state.blnSettingByCode, true);
    SetSettingsField(ctx, "IgnoreCommonWords", value);
    ctx.state.blnSettingByCode = settingByCode;
}

} // namespace

bool ReadCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    Host& host = WindowHost(ctx);
    // Only spaces are trimmed: the letter case of a path names the file here.
    state.strCommonWordsFile = TrimSpaces(state.strCommonWordsFile).toString();
    const QString path = state.strCommonWordsFile;
    if (path.isEmpty())
        return false;
    if (!FileExists(path)) {
        if (state.blnStartUpCompleted) {
            ctx.prompter.tell(QStringLiteral("File for common words not found."), Icon::Exclamation,
                              QStringLiteral("File not found"));
        } else {
            SetDefaultCommonWordsFile(ctx);
            SetSettingsField(ctx, "IgnoreCommonWords", 0);
        }
        return false;
    }
    // Set until AttemptToReadCommonWords is done: the box it ticks runs no handling meanwhile.
    state.blnReadingWords = true;
    // The files are small: read at once, with a word while it lasts.
    host.concealNumWords(true);
    host.setOutputText(QStringLiteral("Now reading common words ..."));
    host.repaintOutput();
    const CommonWordsReading reading = readCommonWordsFile(path, ctx.settings, ctx.prompter);
    host.clearOutput();
    if (reading.outcome != CommonWordsReading::Read)
        return false;
    state.strCommonWords = reading.words;
    return true;
}

void AttemptToReadCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    WindowHost(ctx).enableDisableButtons(false);
    const bool ok = ReadCommonWords(ctx);
    state.blnCommonWordsLoaded = ok;
    WindowHost(ctx).enableDisableButtons(true);
    if (ok) {
        WindowHost(ctx).setCaption(QStringLiteral("lblNumberOfWords"), QString());
        ctx.prompter.tell(
            commonWordsLoadedText(state.strCommonWords.size(), state.strCommonWordsFile),
            Icon::Information, kCommonWordsLoaded);
        ctx.settings.CommonWordsFile = state.strCommonWordsFile;
        WindowHost(ctx).settingChanged("CommonWordsFile");
        SetSettingsField(ctx, "IgnoreCommonWords", 1);
    } else {
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
    }
    state.blnReadingWords = false;
    state.blnWordsGot = false;
}

bool LoadCommonWordsFile(const Context& ctx, const QString& path)
{
    setCommonWordsFile(ctx, path);
    AttemptToReadCommonWords(ctx);
    return ctx.state.blnCommonWordsLoaded;
}

void SetDefaultCommonWordsFile(const Context& ctx)
{
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(0)));
}

void OfferCommonWordsForInputFile(const Context& ctx)
{
    CountingState& state = ctx.state;
    Settings& settings = ctx.settings;
    state.strCommonWordsFile = TrimSpaces(state.strCommonWordsFile).toString();
    const QString input = TrimSpaces(settings.InputFile).toString();
    if (input != settings.InputFile) {
        settings.InputFile = input;
        WindowHost(ctx).settingChanged("InputFile");
    }

    if (!input.isEmpty()) {
        const QString g = guessLanguage(input, kLanguageCodes, QStringLiteral("en"));
        const qsizetype k = kLanguageCodes.indexOf(g);
        if (k >= 0)
            state.strCommonWordsFile = inProgramFolder(CommonWordsFileNames().at(k / 3));
    }
    if (!FileExists(state.strCommonWordsFile)) {
        setCommonWordsFile(ctx, QString());
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
        return;
    }
    if (state.blnCommonWordsLoaded && (GetFileName(settings.CommonWordsFile) == kAllLanguagesFile ||
                                       settings.CommonWordsFile == state.strCommonWordsFile))
        return;
    if (settings.IgnoreCommonWords != 0) {
        AttemptToReadCommonWords(ctx);
        return;
    }
    const Answer answer = ctx.prompter.ask(Message{
        GetProgramText(TextId::LeaveOutCommonWords) + QStringLiteral("\r\n") +
            state.strCommonWordsFile,
        Buttons::YesNo, Icon::None, GetProgramText(TextId::CommonWordsTitle), std::nullopt});
    if (answer == Answer::Yes)
        AttemptToReadCommonWords(ctx);
}

void chkIgnoreCommonWords_Click(const Context& ctx)
{
    CountingState& state = ctx.state;
    if (!state.blnStartUpCompleted || state.blnReadingWords || state.blnSettingByCode)
        return;
    if (ctx.settings.IgnoreCommonWords != 0) {
        if (!state.strCommonWordsFile.isEmpty()) {
            if (state.blnCommonWordsLoaded) {
                ctx.prompter.tell(
                    QStringLiteral("This file has already been loaded.  Click on 'Clear' "
                                   "and re-select the file if it has been changed on disk."),
                    Icon::None, kCommonWordsLoaded);
            } else {
                AttemptToReadCommonWords(ctx);
                WindowHost(ctx).concealNumWords(true);
            }
        } else {
            ctx.prompter.tell(QStringLiteral("Please specify the file containing common words."),
                              Icon::None, QStringLiteral("Ignore common words in file:"));
            setIgnoreCommonWordsByCode(ctx, 0);
        }
    }
    WindowHost(ctx).setFocusTo(kHideSettings);
}

void cmdClearCommonWordsFile_Click(const Context& ctx)
{
    setCommonWordsFile(ctx, QString());
    SetSettingsField(ctx, "IgnoreCommonWords", 0);
    ctx.state.blnCommonWordsLoaded = false;
}

void txbCommonWordsFile_LostFocus(const Context& ctx)
{
    Settings& settings = ctx.settings;
    CountingState& state = ctx.state;
    if (settings.IgnoreCommonWords == 0)
        return;
    settings.CommonWordsFile = TrimSpaces(settings.CommonWordsFile).toString();
    WindowHost(ctx).settingChanged("CommonWordsFile");
    if (settings.CommonWordsFile == state.strCommonWordsFile)
        return;
    state.strCommonWordsFile = settings.CommonWordsFile;
    state.blnCommonWordsLoaded = false;
    state.blnWordsGot = false;
    chkIgnoreCommonWords_Click(ctx);
}

void CommonWordsLanguageSelected(const Context& ctx)
{
    const int index = ctx.state.intLanguageSelected;
    if (index < 0 || index >= CommonWordsFileNames().size())
        return;
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(index)));
    AttemptToReadCommonWords(ctx);
    WindowHost(ctx).concealNumWords(true);
    if (ctx.state.blnCommonWordsLoaded)
        setIgnoreCommonWordsByCode(ctx, 1);
}

void SelectOtherCommonWordsFile(const Context& ctx)
{
    FileRequest request;
    request.kind = FileRequest::Open;
    request.title = QStringLiteral("Specify file of common words to ignore");
    // Any file at all: on this platform a file need not have an extension.
    request.filter = QStringLiteral("Any file containing only text (*)");
    request.fileMustExist = true;
    const std::optional<QString> chosen = ctx.prompter.chooseFile(request);
    if (chosen && !chosen->isEmpty()) {
        setCommonWordsFile(ctx, normalizePathCase(*chosen));
        AttemptToReadCommonWords(ctx);
        WindowHost(ctx).concealNumWords(true);
        if (ctx.state.blnCommonWordsLoaded)
            setIgnoreCommonWordsByCode(ctx, 1);
    }
    WindowHost(ctx).setFocusTo(kHideSettings);
    WindowHost(ctx).showSettingsWindow();
}
