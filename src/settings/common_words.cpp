/*
 * Loads a file of common words into the word table and keeps the settings that name it in step.
 * ReadCommonWords feeds the file line by line to the shared word extractor with output suppressed
 * and a fresh table, then stores the table's words in strCommonWords. AttemptToReadCommonWords
 * wraps it and sets blnCommonWordsLoaded and the IgnoreCommonWords box from the outcome. The
 * settings-window handlers, the language choice and the input-file offer each set the path first
 * and then call AttemptToReadCommonWords. GuessLanguage picks a language code from a file's first
 * lines to choose which bundled list to offer.
 */
#include "settings/common_words.h"

#include "engine/context.h"
#include "engine/event_pump.h"
#include "engine/word_extraction.h"
#include "engine/word_normalization.h"
#include "engine/word_table.h"
#include "input/line_reader.h"
#include "input/markup.h"
#include "input/text_file_type.h"
#include "settings/program_text.h"
#include "settings/settings_defaults.h"
#include "support/ansi.h"
#include "support/files.h"
#include "support/run_error.h"
#include "support/strings.h"
#include "support/utf8_repair.h"

#include <QDir>
#include <QFile>
#include <new>
#include <utility>

namespace {

const QString kCommonWordsLoaded = QStringLiteral("Common words loaded");
// Two-letter codes joined by underscores; a code's index divided by 3 gives its position in
// CommonWordsFileNames.
const QString kLanguageCodes = QStringLiteral("en_de_es_pt_it_fr");
const QString kAllLanguagesFile = QStringLiteral("cwds_en_de_es_pt_it_fr.txt");
const QString kHideSettings = QStringLiteral("cmdClose");

QString inProgramFolder(const QString& file)
{
    return ProgramFilePath(ProgramFolder(), file);
}

// Keeps the state's path and the saved setting equal and reports the change to the host.
void setCommonWordsFile(const Context& ctx, const QString& path)
{
    ctx.state.strCommonWordsFile = path;
    ctx.settings.CommonWordsFile = path;
    ctx.host.settingChanged("CommonWordsFile");
}

// Ticks or unticks the common-words box without its change handling.
void setIgnoreCommonWordsByCode(const Context& ctx, int value)
{
    // std::exchange keeps the earlier flag, so a nested call restores it instead of clearing it;
    // chkIgnoreCommonWords_Click returns while the flag is set.
    const bool settingByCode = std::exchange(ctx.state.blnSettingByCode, true);
    SetSettingsField(ctx, "IgnoreCommonWords", value);
    ctx.state.blnSettingByCode = settingByCode;
}

// The first lines of a file for the language guess; a file that says it is UTF-8 is decoded
// as such.
QString firstLines(const QString& path, int limit)
{
    QString description;
    int number = 0;
    int count = 0;
    // description, number and count are filled by ReadFirstLines but not used here.
    QString t = ReadFirstLines(path, limit, description, number, count);
    // The lines were read as ANSI; when they mention utf-8 they are turned back into bytes,
    // decoded as UTF-8 and mapped to Latin.
    if (t.contains(QLatin1String("utf-8")))
        t = Utf8ToLatin(DecodeUtf8Lenient(EncodeAnsi(t)));
    return t;
}

// The two characters after the first occurrence of marker, when a double quote follows them.
QString quotedCode(const QString& t, const QString& marker)
{
    const qsizetype at = t.indexOf(marker);
    if (at < 0)
        return QString();
    const qsizetype from = at + marker.size();
    // Example: t = lang="de", marker lang=" found at 0, from = 6 and t[8] is the quote, so de is
    // returned; lang="en-us" gives nothing, since t[8] is a hyphen.
    if (from + 2 < t.size() && t[from + 2] == u'"')
        return t.mid(from, 2);
    return QString();
}

// Reads the lines of the open file into the word table in reading mode; false when stopped.
bool readWords(const Context& ctx, QFile& file, bool utf8)
{
    CountingState& state = ctx.state;
    LineReader reader(file);
    QByteArray bytes;
    QString line;
    while (reader.readLine(bytes)) {
        if (utf8) {
            DecodeUtf8LenientInto(bytes, line);
            Utf8ToLatinInPlace(line);
        } else {
            DecodeAnsiInto(bytes, line);
        }
        line = TrimSpaces(line).toString();
        if (!line.isEmpty()) {
            LowerCaseExtInPlace(line);
            line += QLatin1Char(' ');
            // The extractor takes its line from state.strLine rather than an argument, so the line
            // is stored there first.
            state.strLine = line;
            ExtractWordsFromLine(ctx);
        }
        // Events are handled only after startup, letting a Stop click set blnStop during a long
        // read; the stop is checked after each line.
        if (state.blnStartUpCompleted)
            ProcessPendingEvents(ctx);
        if (state.blnStop)
            return false;
    }
    // The loop also ends on a read error; it is told apart from end of file here and thrown, for
    // ReadCommonWords to report.
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
    return true;
}

} // namespace

bool ReadCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    Host& host = ctx.host;
    // Cleared at entry and again before returning, so a stop aimed at this read does not carry
    // over.
    state.blnStop = false;
    // Only spaces are trimmed: the letter case of a path names the file here.
    state.strCommonWordsFile = TrimSpaces(state.strCommonWordsFile).toString();
    const QString path = state.strCommonWordsFile;
    if (path.isEmpty())
        return false;
    // During startup a missing file falls back silently to the default path and unticks the box;
    // after startup the user is told instead.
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
    host.setOutputText(QString());
    host.repaintOutput();
    const TextFileCheck check =
        CheckTextFile(ctx.prompter, path, true, false, state.MacWarningShown);
    // A refused file leaves the output cleared and nothing else changed.
    if (!check.accepted)
        return false;
    const bool utf8 = check.utf8;

    // Suppression and the button caption are restored after the try block; blnReadingWords stays
    // set until AttemptToReadCommonWords clears it.
    state.blnReadingWords = true;
    const bool suppressWords = host.suppressWords();
    host.setSuppressWords(true);
    SetCommentMarkers(state, QStringLiteral("C"));
    state.strAllowedExtraChars = state.strAllPossibleExtraChars;
    // The table is emptied so that, once read, it holds only the common words that
    // WordsInWordOrder collects.
    RecreateWordTable(state.table);
    host.concealNumWords(true);
    host.setOutputText(QStringLiteral("Now reading common words ..."));
    host.repaintOutput();
    host.setCaption(QStringLiteral("cmdListWords"), QStringLiteral("Stop"));
    state.intWithinComment = -1;

    bool ok = false;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
        ok = readWords(ctx, file, utf8);
        if (ok) {
            // Set only after a full read; after a stop or an error strCommonWords keeps its
            // earlier value.
            state.strCommonWords = WordsInWordOrder(state.table);
        }
    } catch (const RunError& error) {
        ctx.prompter.tell(QStringLiteral("Error when reading the common words file:\r\n") + path +
                              QStringLiteral("\r\n") + error.description,
                          Icon::Exclamation, GetProgramText(34));
        ok = false;
    } catch (const std::bad_alloc&) {
        ctx.prompter.tell(QStringLiteral("Error when reading the common words file:\r\n") + path +
                              QStringLiteral("\r\nOut of memory"),
                          Icon::Exclamation, GetProgramText(34));
        ok = false;
    }

    // Reached after success, stop and both caught errors alike.
    host.setSuppressWords(suppressWords);
    host.setCaption(QStringLiteral("cmdListWords"), GetProgramText(73));
    host.clearOutput();
    state.blnStop = false;
    return ok;
}

void AttemptToReadCommonWords(const Context& ctx)
{
    CountingState& state = ctx.state;
    ctx.host.enableDisableButtons(false);
    const bool ok = ReadCommonWords(ctx);
    // The loaded flag and the box follow the outcome: ticked on success, unticked on failure or
    // stop.
    state.blnCommonWordsLoaded = ok;
    ctx.host.enableDisableButtons(true);
    if (ok) {
        const qint32 n = qint32(state.strCommonWords.size());
        // Example: 1 gives One common word; 250 gives NumberToWords(250) followed by common words.
        const QString count = n == 1 ? QStringLiteral("One common word")
                                     : NumberToWords(n) + QStringLiteral(" common words");
        ctx.host.setCaption(QStringLiteral("lblNumberOfWords"), QString());
        ctx.prompter.tell(count + QStringLiteral(" loaded from ") + state.strCommonWordsFile,
                          Icon::Information, kCommonWordsLoaded);
        // The saved setting follows the state's path only after a successful load;
        // OfferCommonWordsForInputFile sets just the state's path before calling here.
        ctx.settings.CommonWordsFile = state.strCommonWordsFile;
        ctx.host.settingChanged("CommonWordsFile");
        // blnReadingWords is still set, so if this change reaches chkIgnoreCommonWords_Click it
        // returns at once; the flag is cleared only below.
        SetSettingsField(ctx, "IgnoreCommonWords", 1);
    } else {
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
    }
    state.blnReadingWords = false;
    state.blnWordsGot = false;
}

bool LoadCommonWordsFile(const Context& ctx, const QString& path)
{
    // The path must be set first, since the read uses state.strCommonWordsFile; the result is the
    // loaded flag the attempt leaves.
    setCommonWordsFile(ctx, path);
    AttemptToReadCommonWords(ctx);
    return ctx.state.blnCommonWordsLoaded;
}

void SetDefaultCommonWordsFile(const Context& ctx)
{
    // Only points the path at the first bundled list; nothing is read.
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(0)));
}

QString GuessLanguage(const QString& path, const QString& codes, const QString& defaultCode)
{
    const QString t = LowerCaseExt(firstLines(path, 10));
    const QString c = LowerCaseExt(codes);

    // Three sources in turn: a quoted lang="xx", then the two characters after a bare lang= with
    // one character skipped (lang='fr' gives fr), then a quoted content="xx".
    QString g = quotedCode(t, QStringLiteral("lang=\""));
    if (g.isEmpty()) {
        const qsizetype at = t.indexOf(QLatin1String("lang="));
        if (at >= 0)
            g = t.mid(at + 6, 2);
    }
    if (g.isEmpty())
        g = quotedCode(t, QStringLiteral("content=\""));

    // Letter counts in the first 40 lines decide when no code was found or it is not in codes.
    // Three or more of ä ö ü ß give de even over a header code; the French and Spanish tests apply
    // only when nothing was found, and a header code outside codes that the German test leaves
    // alone is returned as it is.
    if (g.isEmpty() || !c.contains(g)) {
        QString text = firstLines(path, 40);
        // In HTML, entities are replaced first so that accents written as entities are counted.
        if (GetFileExtension(path).contains(QLatin1String("htm")))
            text = ReplaceCharacterEntities(text);
        if (CountCharsInSet(text, u"\u00E4\u00F6\u00FC\u00DF") >= 3)
            g = QStringLiteral("de");
        else if (g.isEmpty() &&
                 CountCharsInSet(
                     text, u"\u00E0\u00E7\u00E8\u00EA\u00EC\u00EE\u00F2\u00F4\u00F9\u00FB") >= 3)
            g = QStringLiteral("fr");
        else if (g.isEmpty() && CountCharsInSet(text, u"\u00E4\u00EB\u00EF\u00FC\u00F1") >= 3)
            g = QStringLiteral("es");
        if (g.isEmpty())
            g = defaultCode;
    }
    return g;
}

QString NormalizePathCase(const QString& path)
{
#ifdef Q_OS_WIN
    QString rest = path;
    QString drive;
    if (path.size() >= 2 && path[1] == u':') {
        drive = path.left(2).toUpper();
        rest = path.mid(2);
    }
    return drive + LowerCaseExt(rest);
#else
    return path;
#endif
}

void OfferCommonWordsForInputFile(const Context& ctx)
{
    CountingState& state = ctx.state;
    Settings& settings = ctx.settings;
    state.strCommonWordsFile = TrimSpaces(state.strCommonWordsFile).toString();
    const QString input = TrimSpaces(settings.InputFile).toString();
    // A path that changed in trimming is written back to the settings and reported.
    if (input != settings.InputFile) {
        settings.InputFile = input;
        ctx.host.settingChanged("InputFile");
    }

    if (!input.isEmpty()) {
        const QString g = GuessLanguage(input, kLanguageCodes, QStringLiteral("en"));
        // Example: de is found at 3, and 3 / 3 = 1 picks the second file name; a code not found
        // keeps the current path.
        const qsizetype k = kLanguageCodes.indexOf(g);
        if (k >= 0)
            state.strCommonWordsFile = inProgramFolder(CommonWordsFileNames().at(k / 3));
    }
    // With no file at the chosen path, the path is cleared, the box unticked and nothing read.
    if (!FileExists(state.strCommonWordsFile)) {
        setCommonWordsFile(ctx, QString());
        SetSettingsField(ctx, "IgnoreCommonWords", 0);
        return;
    }
    // Nothing is reloaded while the combined list is loaded or the chosen path is the one already
    // saved.
    if (state.blnCommonWordsLoaded && (GetFileName(settings.CommonWordsFile) == kAllLanguagesFile ||
                                       settings.CommonWordsFile == state.strCommonWordsFile))
        return;
    // With the box ticked the list is read without asking; otherwise only a Yes reads it.
    if (settings.IgnoreCommonWords != 0) {
        AttemptToReadCommonWords(ctx);
        return;
    }
    const Answer answer = ctx.prompter.ask(
        Message{GetProgramText(40) + QStringLiteral("\r\n") + state.strCommonWordsFile,
                Buttons::YesNo, Icon::None, GetProgramText(42), std::nullopt});
    if (answer == Answer::Yes)
        AttemptToReadCommonWords(ctx);
}

void chkIgnoreCommonWords_Click(const Context& ctx)
{
    CountingState& state = ctx.state;
    // Returns during startup, during a read, and while the box is being set by code, so only the
    // user's clicks act.
    if (!state.blnStartUpCompleted || state.blnReadingWords || state.blnSettingByCode)
        return;
    // Only ticking acts; unticking leaves the loaded list as it is.
    if (ctx.settings.IgnoreCommonWords != 0) {
        if (!state.strCommonWordsFile.isEmpty()) {
            if (state.blnCommonWordsLoaded) {
                ctx.prompter.tell(
                    QStringLiteral("This file has already been loaded.  Click on 'Clear' "
                                   "and re-select the file if it has been changed on disk."),
                    Icon::None, kCommonWordsLoaded);
            } else {
                AttemptToReadCommonWords(ctx);
                ctx.host.concealNumWords(true);
            }
        } else {
            ctx.prompter.tell(QStringLiteral("Please specify the file containing common words."),
                              Icon::None, QStringLiteral("Ignore common words in file:"));
            // Unticked through the by-code path, which this handler ignores.
            setIgnoreCommonWordsByCode(ctx, 0);
        }
    }
    ctx.host.setFocusTo(kHideSettings);
}

void cmdClearCommonWordsFile_Click(const Context& ctx)
{
    setCommonWordsFile(ctx, QString());
    SetSettingsField(ctx, "IgnoreCommonWords", 0);
    // Only the loaded flag is reset; strCommonWords keeps the words already read.
    ctx.state.blnCommonWordsLoaded = false;
}

void txbCommonWordsFile_LostFocus(const Context& ctx)
{
    Settings& settings = ctx.settings;
    CountingState& state = ctx.state;
    // Acts only while the box is ticked, and a path unchanged after trimming leaves the loaded
    // list alone.
    if (settings.IgnoreCommonWords == 0)
        return;
    settings.CommonWordsFile = TrimSpaces(settings.CommonWordsFile).toString();
    ctx.host.settingChanged("CommonWordsFile");
    if (settings.CommonWordsFile == state.strCommonWordsFile)
        return;
    state.strCommonWordsFile = settings.CommonWordsFile;
    state.blnCommonWordsLoaded = false;
    state.blnWordsGot = false;
    // A new path marks the list unloaded, so the click handler reads it, unless startup is
    // incomplete or a read is under way.
    chkIgnoreCommonWords_Click(ctx);
}

void CommonWordsLanguageSelected(const Context& ctx)
{
    const int index = ctx.state.intLanguageSelected;
    // An index outside the bundled names, negative ones included, does nothing.
    if (index < 0 || index >= CommonWordsFileNames().size())
        return;
    setCommonWordsFile(ctx, inProgramFolder(CommonWordsFileNames().at(index)));
    AttemptToReadCommonWords(ctx);
    ctx.host.concealNumWords(true);
    // Ticked through the by-code path only after a successful load.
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
    // A cancelled dialog or an empty choice changes nothing, but focus moves and the settings
    // window is shown again.
    if (chosen && !chosen->isEmpty()) {
        setCommonWordsFile(ctx, NormalizePathCase(*chosen));
        AttemptToReadCommonWords(ctx);
        ctx.host.concealNumWords(true);
        if (ctx.state.blnCommonWordsLoaded)
            setIgnoreCommonWordsByCode(ctx, 1);
    }
    ctx.host.setFocusTo(kHideSettings);
    ctx.host.showSettingsWindow();
}
