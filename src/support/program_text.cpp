#include "support/program_text.h"

#include "support/files.h"
#include "support/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QUrl>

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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadError;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return ReadError;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return EmptyFile;

    QHash<int, QString> loaded;
    int lineNo = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = QStringView(text).sliced(at, end - at);
        at = end;
        if (at < text.size() && text[at] == u'\r') {
            ++at;
            if (at < text.size() && text[at] == u'\n')
                ++at;
        } else if (at < text.size()) {
            ++at; // LF
        }
        ++lineNo;

        qsizetype tab = 0;
        const int n = lineNumber(line, tab);
        if (n < 0)
            return MissingStringBase - lineNo;
        const QStringView value = line.sliced(tab + 1);
        if (codePoints(value) > kMaxProgramTextLength)
            return StringTooLongBase - lineNo;
        if (loaded.contains(n))
            return DuplicateBase - lineNo;
        loaded.insert(n, value.toString());
    }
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
