#include "support/program_text.h"

#include "support/files.h"
#include "support/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace {

QHash<int, QString>& table()
{
    static QHash<int, QString> texts;
    return texts;
}

// The number before the tab of a line, or -1 when the line does not begin with one.
int lineNumber(QStringView line, qsizetype& tab)
{
    tab = line.indexOf(u'\t');
    if (tab <= 0 || tab > 9)
        return -1;
    int n = 0;
    for (QChar c : line.first(tab)) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

qsizetype codePoints(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!(s[i].isLowSurrogate() && i > 0 && s[i - 1].isHighSurrogate()))
            ++n;
    return n;
}

// Where the first line of text ends (its CR or LF), or -1.
qsizetype lineEnd(QStringView text)
{
    const auto end =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return end == text.end() ? -1 : end - text.begin();
}

// Of a line longer than this only the start is kept: past it the text would be longer than
// kMaxProgramTextLength characters whatever it holds.
constexpr qsizetype kMaxLineUnits = 4 * kMaxProgramTextLength;

// One line of the table into loaded (cut: only its start is in line); 0, or the failure code.
int takeLine(QStringView line, bool cut, int lineNo, QHash<int, QString>& loaded)
{
    using namespace TextTableError;
    qsizetype tab = 0;
    const int n = lineNumber(line, tab);
    if (n < 0)
        return MissingStringBase - lineNo;
    const QStringView value = line.sliced(tab + 1);
    if (cut || codePoints(value) > kMaxProgramTextLength)
        return StringTooLongBase - lineNo;
    if (loaded.contains(n))
        return DuplicateBase - lineNo;
    loaded.insert(n, value.toString());
    return 0;
}

bool hasScheme(const QString& address)
{
    return address.contains(QLatin1String("://")) ||
           address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

} // namespace

const QStringList& LanguageNames()
{
    static const QStringList names = {
        QStringLiteral("English"),          QStringLiteral("German"),  QStringLiteral("Spanish"),
        QStringLiteral("Portuguese"),       QStringLiteral("Italian"), QStringLiteral("French"),
        QStringLiteral("all six languages")};
    return names;
}

const QStringList& CommonWordsFileNames()
{
    static const QStringList names = {QStringLiteral("cwds_en.txt"),
                                      QStringLiteral("cwds_de.txt"),
                                      QStringLiteral("cwds_es.txt"),
                                      QStringLiteral("cwds_pt.txt"),
                                      QStringLiteral("cwds_it.txt"),
                                      QStringLiteral("cwds_fr.txt"),
                                      QStringLiteral("cwds_en_de_es_pt_it_fr.txt")};
    return names;
}

int LoadTextTable(const QString& fullPath)
{
    using namespace TextTableError;
    QHash<int, QString>& texts = table();
    texts.clear();

    QFile file(fullPath);
    if (!QFileInfo(fullPath).isFile() || !file.open(QIODevice::ReadOnly))
        return CannotOpen;
    // The file is read in blocks and its lines taken as they end; of a line longer than any the
    // table may hold only the start is kept. Every byte is decoded, so that a file that is not
    // UTF-8 is refused as such wherever that shows; then the first bad line is reported.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QHash<int, QString> loaded;
    int failure = 0;
    int lineNo = 0;
    QString line;
    bool lineCut = false; // line holds the start of a longer line
    bool atStart = true;  // no character decoded yet
    bool anyText = false; // a character after the byte-order mark
    bool afterCr = false; // an LF now ends no line
    const auto endLine = [&] {
        ++lineNo;
        if (failure == 0)
            failure = takeLine(line, lineCut, lineNo, loaded);
        line.resize(0);
        lineCut = false;
    };
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            return ReadError;
        if (got == 0)
            break;
        const QString text = decoder(QByteArrayView(block.constData(), got));
        QStringView rest(text);
        if (atStart && !rest.isEmpty()) {
            atStart = false;
            if (rest.front() == QChar(0xFEFF))
                rest = rest.sliced(1);
        }
        if (!rest.isEmpty())
            anyText = true;
        // Whole pieces between line ends, not one character at a time: the table is read at
        // every start.
        while (!rest.isEmpty()) {
            if (afterCr) {
                afterCr = false;
                if (rest.front() == u'\n') {
                    rest = rest.sliced(1);
                    continue;
                }
            }
            const qsizetype end = lineEnd(rest);
            const QStringView piece = end < 0 ? rest : rest.first(end);
            const qsizetype room = kMaxLineUnits - line.size();
            line.append(piece.first(std::min(room, piece.size())));
            if (piece.size() > room)
                lineCut = true;
            if (end < 0)
                break;
            afterCr = rest[end] == u'\r';
            endLine();
            rest = rest.sliced(end + 1);
        }
    }
    if (file.error() != QFileDevice::NoError || decoder.hasError())
        return ReadError;
    if (!anyText)
        return EmptyFile;
    if (!line.isEmpty() || lineCut)
        endLine();
    if (failure != 0)
        return failure;
    if (loaded.isEmpty())
        return NoText;
    texts = std::move(loaded);
    return int(texts.size());
}

QString ProgramTextLoadMessage(int n, const QString& fullPath)
{
    switch (n) {
    case 0:
        return QStringLiteral("No program text was read.");
    case -1:
        return QStringLiteral("Cannot open file containing program text.\r\n") + fullPath;
    case -2:
        return QStringLiteral("Particular memory allocation error.");
    case -3:
        return QStringLiteral("Too much program text.");
    case -4:
        return QStringLiteral("Text not recovered.");
    case -6:
        return QStringLiteral("File is empty.");
    case -7:
        return QStringLiteral("Error reading file.");
    case -8:
        return QStringLiteral("General memory allocation error.");
    default:
        break;
    }
    if (n >= -500)
        return QStringLiteral("Error ") + QString::number(n);
    if (n >= -1000)
        return QStringLiteral("Missing string at line %1.").arg(-n - 500);
    if (n >= -1500)
        return QStringLiteral("String too long at line %1.").arg(-n - 1000);
    return QStringLiteral("Duplicate in program text at line %1.").arg(qint64(-qint64(n) - 1500));
}

QString ProgramFilePath(const QString& folder, const QString& file)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + file;
    return folder + QDir::separator() + file;
}

bool LoadProgramText(Prompter& prompter, const QString& fileName)
{
    return LoadProgramText(prompter, ProgramFolder(), fileName);
}

bool LoadProgramText(Prompter& prompter, const QString& folder, const QString& fileName)
{
    const QString path = ProgramFilePath(folder, fileName);
    const int n = LoadTextTable(path);
    if (n > 0)
        return true;
    prompter.tell(ProgramTextLoadMessage(n, path), Icon::Critical, QString());
    return false;
}

QString GetProgramText(int textNumber)
{
    const QString text = table().value(textNumber);
    if (text == QLatin1String("~"))
        return QString();
    return text;
}

QString ResolveProgramAddress(const QString& address)
{
    return ResolveProgramAddress(address, ProgramFolder());
}

QString ResolveProgramAddress(const QString& address, const QString& programFolder)
{
    const QString name = address.trimmed();
    if (name.isEmpty() || hasScheme(name))
        return name;
    const QString installedDocs =
        QDir::cleanPath(QStringLiteral(KVT_INSTALL_DATA_DIR "/../doc/kvtcount"));
    const QStringList candidates = {
        ProgramFilePath(programFolder, name),
        QDir::cleanPath(programFolder + QStringLiteral("/../") + name),
        QDir::cleanPath(programFolder + QStringLiteral("/../../") + name),
        QDir::cleanPath(programFolder + QStringLiteral("/../doc/kvtcount/") + name),
        ProgramFilePath(installedDocs, name)};
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QUrl::fromLocalFile(QFileInfo(candidate).absoluteFilePath()).toString();
    return QUrl::fromLocalFile(QFileInfo(candidates.first()).absoluteFilePath()).toString();
}
