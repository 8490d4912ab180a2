#include "settings/settings_file.h"

#include "engine/context.h"
#include "input/line_reader.h"
#include "settings/program_text.h"
#include "settings/settings_defaults.h"
#include "settings/words_to_ignore.h"
#include "support/ansi.h"
#include "support/files.h"
#include "support/run_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <optional>
#include <utility>

namespace {

const QString kSaveError = QStringLiteral("Error when attempting to save settings: ");
const QString kRestoreError = QStringLiteral("Error when attempting to restore settings: ");
const QString kInvalidComboIndex = QStringLiteral("Invalid combo box index");
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// A line longer than this cannot belong to a settings file; the file is refused rather than
// decoded whole.
constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;

constexpr int kTypeMismatch = 13;
constexpr int kInputPastEndOfFile = 62;
constexpr int kBadFileNameOrNumber = 52;
constexpr int kInvalidFileFormat = 321;
constexpr int kInvalidPropertyValue = 380;

[[noreturn]] void raise(int number, const char* description)
{
    throw RunError{number, QString::fromLatin1(description)};
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// A text value: between its opening quote and the last quote of the line, so that a value
// holding a double quote comes back whole; an unquoted value runs to the first comma.
QString textValue(QStringView line)
{
    const QStringView s = trimBlanks(line);
    if (s.startsWith(u'"')) {
        const qsizetype close = s.lastIndexOf(u'"');
        if (close > 0)
            return s.sliced(1, close - 1).toString();
        return s.sliced(1).toString();
    }
    const qsizetype comma = s.indexOf(u',');
    return trimBlanks(comma < 0 ? s : s.first(comma)).toString();
}

// The length of the decimal number s begins with ([+-]digits[.digits][e[+-]digits]), 0 if none.
qsizetype numberPrefix(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    bool digits = i > digitsFrom;
    if (i < s.size() && s[i] == u'.') {
        qsizetype j = i + 1;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        if (j > i + 1 || digits) {
            digits = digits || j > i + 1;
            i = j;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        const qsizetype expFrom = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        if (j > expFrom)
            i = j;
    }
    return i;
}

// Rounds half to even, into the range of a 16-bit number.
int roundToInteger(double value)
{
    const double r = std::nearbyint(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        raiseOverflow();
    return int(r);
}

// A number line: the text up to the first comma must be a number (empty counts as 0).
int wholeNumber(QStringView line)
{
    const qsizetype comma = line.indexOf(u',');
    const QStringView field = trimBlanks(comma < 0 ? line : line.first(comma));
    if (field.isEmpty())
        return 0;
    const qsizetype length = numberPrefix(field);
    if (length != field.size())
        raise(kTypeMismatch, "Type mismatch");
    return roundToInteger(field.toString().toDouble());
}

// A check line: read as text, worth the number it begins with (0 when none); only 0 and 1 are
// values of a check box.
int checkValue(QStringView line)
{
    const QString text = textValue(line);
    const QStringView s = trimBlanks(text);
    const qsizetype length = numberPrefix(s);
    const int value = length == 0 ? 0 : roundToInteger(s.first(length).toString().toDouble());
    if (value != 0 && value != 1)
        raise(kInvalidPropertyValue, "Invalid property value");
    return value;
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Reads the lines of a settings file, decoded as Windows-1252 (or UTF-8 after a byte-order
// mark).
class SettingsLines {
public:
    explicit SettingsLines(QFile& file) : m_reader(file) {}

    // The next line, or nullopt at the end of the file.
    std::optional<QString> next()
    {
        QByteArray bytes;
        if (!m_reader.readLine(bytes)) {
            if (m_reader.hasError())
                throw RunError{ErrorNumber::PathFileAccessError, m_reader.errorString()};
            return std::nullopt;
        }
        if (bytes.size() > kMaxLineBytes)
            raise(kInvalidFileFormat, "Invalid file format");
        if (m_first) {
            m_first = false;
            if (bytes.startsWith(kUtf8Bom)) {
                m_utf8 = true;
                bytes.remove(0, kUtf8Bom.size());
            }
        }
        return m_utf8 ? DecodeUtf8Lenient(bytes) : DecodeAnsi(bytes);
    }

    // Line n (1-based) of a file that must have it.
    QString line()
    {
        std::optional<QString> s = next();
        if (!s)
            raise(kInputPastEndOfFile, "Input past end of file");
        return *s;
    }

private:
    LineReader m_reader;
    bool m_first = true;
    bool m_utf8 = false;
};

// Why a file could not be opened, in the words the user is shown.
QString openErrorDescription(const QString& path, const QFileDevice& file)
{
    if (path.trimmed().isEmpty())
        return QStringLiteral("Bad file name or number");
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QStringLiteral("Path not found");
    if (info.isDir())
        return QStringLiteral("Path/File access error");
    if (file.error() == QFileDevice::PermissionsError)
        return QStringLiteral("Permission denied");
    return file.errorString();
}

void setText(const Context& ctx, QString Settings::*member, const char* field, QString value)
{
    ctx.settings.*member = std::move(value);
    ctx.host.settingChanged(field);
}

// A list position stored for a list of count items: -1 leaves the list without a choice.
bool setListPosition(const Context& ctx, const char* field, int position, int count, int offset)
{
    if (position == -1)
        return false;
    if (position < -1 || position >= count)
        raise(kInvalidPropertyValue, "Invalid property value");
    SetSettingsField(ctx, field, position + offset);
    return true;
}

void updateDisableOutputOption(const Context& ctx)
{
    if (!ctx.settings.OutputFile.isEmpty())
        return;
    SetSettingsField(ctx, "DisableOutputToFile", 0);
    ctx.host.setEnabled(QStringLiteral("chkDisableOutputToFile"), false);
}

QString settingsFileText(const Context& ctx)
{
    const Settings& s = ctx.settings;
    QStringList lines;
    lines.reserve(kSettingsFileLines);
    lines << quoted(s.InputFile) << quoted(s.OutputFile) << quoted(s.WordsToIgnore)
          << quoted(s.StartComment[0]) << quoted(s.EndComment[0]) << quoted(s.StartComment[1])
          << quoted(s.EndComment[1]);
    const auto n = [&lines](int value) { lines << QString::number(value); };
    n(s.ShortWordSize - 2);
    n(0);
    n(s.ThresholdFrequency - 2);
    n(0);
    n(s.IgnoreInfrequentWords);
    n(s.IgnoreCommonWords);
    n(s.IgnoreShortWords);
    n(0);
    n(0);
    n(s.CaseSignificant);
    n(s.DropFinalS);
    n(s.AllowWordsWithHyphens);
    n(s.AllowWordsWithApostrophes);
    for (int i = 21; i <= 26; ++i)
        n(0);
    n(s.AllowWordsWithNumerals);
    n(s.OutputWithCommas);
    n(0);
    n(s.AllowCommentMarkers);
    n(s.WarnOnOverwrite);
    n(s.SaveStateOnQuit);
    n(s.SuppressWords);
    n(s.DisableOutputToFile);
    n(s.WordOrder);
    n(s.DisplayFormat);
    lines << quoted(ctx.state.strCommonWordsFile);
    n(s.Only7bitASCII);
    n(s.IgnoreNoVowel);
    n(s.ShowPerCent);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

QString GetUserSettingsFilePath()
{
    return GetUserFilePath(QStringLiteral("kvt.usr"), GetProgramText(310));
}

QString SaveState(const Context& ctx, const QString& strParameterFile)
{
    const QString path =
        strParameterFile.isEmpty() ? ctx.state.strUserSettingsFile : strParameterFile;
    const QString text = settingsFileText(ctx);
    const QByteArray bytes = HasAnsiForm(text) ? EncodeAnsi(text) : kUtf8Bom + text.toUtf8();

    if (path.trimmed().isEmpty())
        return kSaveError + QStringLiteral("Bad file name or number");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return kSaveError + openErrorDescription(path, file);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return kSaveError + reason;
    }
    if (!file.commit())
        return kSaveError + file.errorString();
    return QString();
}

QString RestoreSavedState(const Context& ctx, const QString& strParameterFile)
{
    const QString path =
        strParameterFile.isEmpty() ? ctx.state.strUserSettingsFile : strParameterFile;
    Settings& s = ctx.settings;
    bool listsChosen = true;
    try {
        if (path.trimmed().isEmpty())
            raise(kBadFileNameOrNumber, "Bad file name or number");
        if (!QFileInfo::exists(path))
            raise(ErrorNumber::FileNotFound, "File not found");
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
            throw RunError{ErrorNumber::PathFileAccessError, openErrorDescription(path, file)};
        SettingsLines in(file);

        setText(ctx, &Settings::InputFile, "InputFile", textValue(in.line()));
        setText(ctx, &Settings::OutputFile, "OutputFile", textValue(in.line()));
        setText(ctx, &Settings::WordsToIgnore, "WordsToIgnore", textValue(in.line()));
        txbWordsToIgnore_LostFocus(ctx);
        s.StartComment[0] = textValue(in.line());
        s.EndComment[0] = textValue(in.line());
        s.StartComment[1] = textValue(in.line());
        s.EndComment[1] = textValue(in.line());
        ctx.host.settingChanged("StartComment");
        ctx.host.settingChanged("EndComment");

        listsChosen &= setListPosition(ctx, "ShortWordSize", wholeNumber(in.line()), 8, 2); // 8
        wholeNumber(in.line());                                                             // 9
        listsChosen &= setListPosition(ctx, "ThresholdFrequency", wholeNumber(in.line()), 8, 2);
        wholeNumber(in.line()); // 11
        SetSettingsField(ctx, "IgnoreInfrequentWords", checkValue(in.line()));
        SetSettingsField(ctx, "IgnoreCommonWords", checkValue(in.line()));
        SetSettingsField(ctx, "IgnoreShortWords", checkValue(in.line()));
        wholeNumber(in.line()); // 15
        wholeNumber(in.line()); // 16
        SetSettingsField(ctx, "CaseSignificant", checkValue(in.line()));
        SetSettingsField(ctx, "DropFinalS", checkValue(in.line()));
        SetSettingsField(ctx, "AllowWordsWithHyphens", checkValue(in.line()));
        SetSettingsField(ctx, "AllowWordsWithApostrophes", checkValue(in.line()));
        for (int line = 21; line <= 26; ++line)
            wholeNumber(in.line());
        SetSettingsField(ctx, "AllowWordsWithNumerals", checkValue(in.line()));
        SetSettingsField(ctx, "OutputWithCommas", checkValue(in.line()));
        wholeNumber(in.line()); // 29
        checkValue(in.line());  // 30: comment markers are always allowed after a load
        SetSettingsField(ctx, "AllowCommentMarkers", 1);
        SetSettingsField(ctx, "WarnOnOverwrite", checkValue(in.line()));
        SetSettingsField(ctx, "SaveStateOnQuit", checkValue(in.line()));
        SetSettingsField(ctx, "SuppressWords", checkValue(in.line()));
        SetSettingsField(ctx, "DisableOutputToFile", checkValue(in.line()));
        listsChosen &= setListPosition(ctx, "WordOrder", wholeNumber(in.line()), 2, 0); // 35
        listsChosen &= setListPosition(ctx, "DisplayFormat", wholeNumber(in.line()), 10, 0);
        ctx.state.strCommonWordsFile = textValue(in.line()); // 37
        setText(ctx, &Settings::CommonWordsFile, "CommonWordsFile", ctx.state.strCommonWordsFile);
        SetSettingsField(ctx, "Only7bitASCII", checkValue(in.line()));
        SetSettingsField(ctx, "IgnoreNoVowel", checkValue(in.line()));
        const std::optional<QString> line40 = in.next();
        SetSettingsField(ctx, "ShowPerCent", line40 ? checkValue(*line40) : 0);
    } catch (const RunError& error) {
        return kRestoreError + error.description;
    }
    updateDisableOutputOption(ctx);
    if (!listsChosen)
        return kInvalidComboIndex;
    return QString();
}

QString LoadSettingsFile(const Context& ctx, const QString& path)
{
    const bool settingByCode = std::exchange(ctx.state.blnSettingByCode, true);
    const QString r = RestoreSavedState(ctx, path);
    ctx.state.blnSettingByCode = settingByCode;
    return r;
}

void cmdSaveState_Click(const Context& ctx)
{
    const QString r = SaveState(ctx, QString());
    if (r.isEmpty()) {
        // 2400 by 300 twips, 6500 from the top and 5200 from the left of the screen.
        ctx.prompter.popUp(GetProgramText(50), 2400 / 15, 300 / 15, 2000, 6500 / 15, 5200 / 15);
    } else {
        ctx.prompter.tell(r, Icon::Exclamation, GetProgramText(34));
    }
    ctx.host.setTheFocus();
}

void cmdSaveLoadState_Click(const Context& ctx, int index)
{
    const bool save = index == 0;
    FileRequest request;
    request.kind = save ? FileRequest::Save : FileRequest::Open;
    request.title = save ? QStringLiteral("Specify file to save settings to")
                         : QStringLiteral("Specify file to load settings from.");
    request.filter = QStringLiteral("Settings files (*.kvt)");
    request.overwritePrompt = save;
    request.fileMustExist = !save;
    const std::optional<QString> chosen = ctx.prompter.chooseFile(request);
    if (!chosen || chosen->isEmpty())
        return;

    const QString label = QStringLiteral("lblParameters");
    ctx.host.setCaption(label, QString());
    ctx.host.setCaption(QStringLiteral("txbParametersFile"), *chosen);
    ctx.host.setVisible(QStringLiteral("txbParametersFile"), true);

    if (save) {
        const QString r = SaveState(ctx, *chosen);
        if (r.isEmpty()) {
            ctx.host.setCaption(label, QStringLiteral("Settings saved to"));
            return;
        }
        ctx.prompter.tell(r, Icon::Exclamation, QStringLiteral("Save settings"));
        ctx.host.setCaption(label, QStringLiteral("Error saving to"));
        return;
    }

    const QString r = LoadSettingsFile(ctx, *chosen);
    if (r.isEmpty()) {
        ctx.host.setCaption(label, QStringLiteral("Settings loaded from"));
        return;
    }
    ctx.prompter.tell(r, Icon::Exclamation, QStringLiteral("Load settings"));
    ctx.host.setCaption(label, QStringLiteral("Error loading from"));
    ctx.host.initializeVariables();
}
