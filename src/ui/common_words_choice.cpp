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
const QString kHideSettings = QStringLiteral("closeButton");

QString inProgramFolder(const QString& file)
{
    return ProgramFilePath(ProgramFolder(), file);
}

void setCommonWordsFile(const Context& ctx, const QString& path)
{
    ctx.state.commonWordsFile = path;
    ctx.settings.CommonWordsFile = path;
    WindowHost(ctx).settingChanged("CommonWordsFile");
}

// Ticks or unticks the common-words box without its change handling.
void setIgnoreCommonWordsByCode(const Context& ctx, int value)
{
    const bool settingByCode = std::exchange(WindowHost(ctx).windowState().settingByCode, true);
    SetSettingsField(ctx, "IgnoreCommonWords", value);
    WindowHost(ctx).windowState().settingByCode = settingByCode;
}

} // namespace

bool ReadCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    Host& host = WindowHost(ctx);
    // Only spaces are trimmed: the letter case of a path names the file here.
    state.commonWordsFile = TrimSpaces(state.commonWordsFile).toString();
    const QString path = state.commonWordsFile;
    if (path.isEmpty())
        return false;
    if (!FileExists(path)) {
        if (state.startUpCompleted) {
            ctx.prompter.tell(QStringLiteral("File for common words not found."), Icon::Exclamation,
                              QStringLiteral("File not found"));
        } else {
            SetDefaultCommonWordsFile(ctx);
            SetSettingsField(ctx, "IgnoreCommonWords", 0);
        }
        return false;
    }
    // Set until AttemptToReadCommonWords is done: the box it ticks runs no handling meanwhile.
    state.readingWords = true;
    // The files are small: read at once, with a word while it lasts.
    host.concealNumWords(true);
    host.setOutputText(QStringLiteral("Now reading common words ..."));
    host.repaintOutput();
    const CommonWordsReading reading = readCommonWordsFile(path, ctx.settings, ctx.prompter);
    host.clearOutput();
    if (reading.outcome != CommonWordsReading::Read)
        return false;
    state.commonWords = reading.words;
    return true;
}

void AttemptToReadCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    WindowHost(ctx).enableDisableButtons(false);
    const bool ok = ReadCommonWords(ctx);
    state.commonWordsLoaded = ok;
    WindowHost(ctx).enableDisableButtons(true);
    if (ok) {
        WindowHost(ctx).setCaption(QStringLiteral("wordCountLabel"), QString());
        ctx.prompter.tell(commonWordsLoadedText(state.commonWords.size(), state.commonWordsFile),
                          Icon::Information, kCommonWordsLoaded);
        ctx.settings.CommonWordsFile = state.commonWordsFile;
        WindowHost(ctx).settingChanged("CommonWordsFile");
        SetSettingsField(ctx, "IgnoreCommonWords", 1);
    } else {
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
    }
    state.readingWords = false;
    state.wordsCounted = false;
}

bool LoadCommonWordsFile(const Context& ctx, const QString& path)
{
    setCommonWordsFile(ctx, path);
    AttemptToReadCommonWords(ctx);
    return ctx.state.commonWordsLoaded;
}

void SetDefaultCommonWordsFile(const Context& ctx)
{
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(0)));
}

void OfferCommonWordsForInputFile(const Context& ctx)
{
    CountingState& state = ctx.state;
    Settings& settings = ctx.settings;
    state.commonWordsFile = TrimSpaces(state.commonWordsFile).toString();
    const QString input = TrimSpaces(settings.InputFile).toString();
    if (input != settings.InputFile) {
        settings.InputFile = input;
        WindowHost(ctx).settingChanged("InputFile");
    }

    if (!input.isEmpty()) {
        const QString g = guessLanguage(input, kLanguageCodes, QStringLiteral("en"));
        const qsizetype k = kLanguageCodes.indexOf(g);
        if (k >= 0)
            state.commonWordsFile = inProgramFolder(CommonWordsFileNames().at(k / 3));
    }
    if (!FileExists(state.commonWordsFile)) {
        setCommonWordsFile(ctx, QString());
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
        return;
    }
    if (state.commonWordsLoaded && (GetFileName(settings.CommonWordsFile) == kAllLanguagesFile ||
                                    settings.CommonWordsFile == state.commonWordsFile))
        return;
    if (settings.IgnoreCommonWords != 0) {
        AttemptToReadCommonWords(ctx);
        return;
    }
    const Answer answer = ctx.prompter.ask(Message{
        GetProgramText(TextId::LeaveOutCommonWords) + QStringLiteral("\r\n") +
            state.commonWordsFile,
        Buttons::YesNo, Icon::None, GetProgramText(TextId::CommonWordsTitle), std::nullopt});
    if (answer == Answer::Yes)
        AttemptToReadCommonWords(ctx);
}

void toggleIgnoreCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    if (!state.startUpCompleted || state.readingWords ||
        WindowHost(ctx).windowState().settingByCode)
        return;
    if (ctx.settings.IgnoreCommonWords != 0) {
        if (!state.commonWordsFile.isEmpty()) {
            if (state.commonWordsLoaded) {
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
            setIgnoreCommonWordsByCode(ctx, 0);
        }
    }
    WindowHost(ctx).setFocusTo(kHideSettings);
}

void clearCommonWordsFile(const Context& ctx)
{
    setCommonWordsFile(ctx, QString());
    SetSettingsField(ctx, "IgnoreCommonWords", 0);
    ctx.state.commonWordsLoaded = false;
}

void applyCommonWordsFile(const Context& ctx)
{
    Settings& settings = ctx.settings;
    CountingState& state = ctx.state;
    if (settings.IgnoreCommonWords == 0)
        return;
    settings.CommonWordsFile = TrimSpaces(settings.CommonWordsFile).toString();
    WindowHost(ctx).settingChanged("CommonWordsFile");
    if (settings.CommonWordsFile == state.commonWordsFile)
        return;
    state.commonWordsFile = settings.CommonWordsFile;
    state.commonWordsLoaded = false;
    state.wordsCounted = false;
    toggleIgnoreCommonWords(ctx);
}

void CommonWordsLanguageSelected(const Context& ctx)
{
    const int index = ctx.state.languageIndex;
    if (index < 0 || index >= CommonWordsFileNames().size())
        return;
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(index)));
    AttemptToReadCommonWords(ctx);
    WindowHost(ctx).concealNumWords(true);
    if (ctx.state.commonWordsLoaded)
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
        if (ctx.state.commonWordsLoaded)
            setIgnoreCommonWordsByCode(ctx, 1);
    }
    WindowHost(ctx).setFocusTo(kHideSettings);
    WindowHost(ctx).showSettingsWindow();
}
