#include "settings/settings_file.h"

#include "settings/settings_fields.h"
#include "support/ansi.h"
#include "support/file_replacement.h"
#include "support/files.h"
#include "support/program_text.h"
#include "support/run_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <optional>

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
constexpr int kInvalidFileFormat = ErrorNumber::InvalidFileFormat;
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
    explicit SettingsLines(QFile& file) : m_file(file) {}

    // The next line, or nullopt at the end of the file. A line ends at CR, LF or CR LF.
    std::optional<QString> next()
    {
        char c = 0;
        if (!getChar(c))
            return std::nullopt;
        QByteArray bytes;
        for (;;) {
            if (c == '\n')
                break;
            if (c == '\r') {
                char after = 0;
                if (getChar(after) && after != '\n')
                    m_file.ungetChar(after);
                break;
            }
            if (bytes.size() == kMaxLineBytes)
                raise(kInvalidFileFormat, "Invalid file format");
            bytes.append(c);
            if (!getChar(c))
                break;
        }
        if (m_first) {
            m_first = false;
            if (bytes.startsWith(kUtf8Bom)) {
                m_utf8 = true;
                bytes.remove(0, kUtf8Bom.size());
            }
        }
        return m_utf8 ? DecodeUtf8Lenient(bytes) : DecodeAnsi(bytes);
    }

    // The next line of a file that must have it.
    QString line()
    {
        std::optional<QString> s = next();
        if (!s)
            raise(kInputPastEndOfFile, "Input past end of file");
        return *s;
    }

private:
    bool getChar(char& c)
    {
        if (m_file.getChar(&c))
            return true;
        if (m_file.error() != QFileDevice::NoError)
            throw RunError{ErrorNumber::PathFileAccessError, m_file.errorString()};
        return false;
    }

    QFile& m_file;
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

// The field stored at each line of a settings file (index 0 is line 1), nullptr for the lines
// of fields that no longer exist.
std::array<const SettingsField*, kSettingsFileLines> fieldsByLine()
{
    std::array<const SettingsField*, kSettingsFileLines> lines{};
    for (const SettingsField& field : settingsFields())
        if (field.fileLine > 0)
            lines[field.fileLine - 1] = &field;
    return lines;
}

QString storedValue(const SettingsField* field, const Settings& settings)
{
    if (!field)
        return QStringLiteral("0");
    switch (field->type) {
    case FieldType::Text:
        return quoted(field->textIn(settings));
    case FieldType::Number:
    case FieldType::Choice:
        return QString::number(field->value(settings) - field->low);
    case FieldType::Check:
        break;
    }
    return QString::number(field->value(settings));
}

// Reads one line into its field. False when a list was stored without a choice.
bool readLine(const QString& line, const SettingsField* field, Settings& settings)
{
    if (!field) {
        wholeNumber(line);
        return true;
    }
    switch (field->type) {
    case FieldType::Text:
        field->text(settings) = textValue(line);
        return true;
    case FieldType::Check:
        field->setValue(settings, checkValue(line));
        return true;
    case FieldType::Number:
    case FieldType::Choice:
        break;
    }
    // A list position; -1 leaves the list without a choice.
    const int position = wholeNumber(line);
    if (position == -1)
        return false;
    if (!field->accepts(position + field->low))
        raise(kInvalidPropertyValue, "Invalid property value");
    field->setValue(settings, position + field->low);
    return true;
}

} // namespace

QString GetUserSettingsFilePath()
{
    return GetUserFilePath(QStringLiteral("kvt.usr"), GetProgramText(TextId::ProgramName));
}

QByteArray settingsFileBytes(const Settings& settings)
{
    QStringList lines;
    lines.reserve(kSettingsFileLines);
    for (const SettingsField* field : fieldsByLine())
        lines << storedValue(field, settings);
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return HasAnsiForm(text) ? EncodeAnsi(text) : kUtf8Bom + text.toUtf8();
}

QString writeSettingsFile(const QString& path, const Settings& settings)
{
    const QByteArray bytes = settingsFileBytes(settings);
    if (path.trimmed().isEmpty())
        return kSaveError + QStringLiteral("Bad file name or number");
    // Never half-written, and a symbolic link stays a link.
    FileReplacement replacement(path);
    QSaveFile& file = replacement.file();
    if (!replacement.open())
        return kSaveError + openErrorDescription(path, file);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        replacement.cancel();
        return kSaveError + reason;
    }
    if (!replacement.commit())
        return kSaveError + file.errorString();
    return QString();
}

QString readSettingsFile(const QString& path, Settings& settings)
{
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
        const auto fields = fieldsByLine();
        for (int line = 1; line <= kSettingsFileLines; ++line) {
            // Files of older versions end before the last line.
            const std::optional<QString> text = line < kSettingsFileLines ? in.line() : in.next();
            if (!text) {
                fields[line - 1]->reset(settings);
                break;
            }
            listsChosen &= readLine(*text, fields[line - 1], settings);
        }
        // Comment markers are always allowed after a load, whatever the file says.
        settings.AllowCommentMarkers = true;
    } catch (const RunError& error) {
        return kRestoreError + error.description;
    }
    if (!listsChosen)
        return kInvalidComboIndex;
    return QString();
}
