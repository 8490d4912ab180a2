// kvtcount-cli on documents: the PDF module is found beside the program, a list is printed only
// when the document had text, and a refusal is an error whatever -q says.

#include "file_helpers.h"
#include "qstring_printer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

Result runCli(const QStringList& arguments, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVT_BIN_DIR "/kvtcount-cli"), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(CliDocuments, ListsOnlyWhatHasText)
{
    QTemporaryDir home;
    const Result pdf =
        runCli({QStringLiteral("-q"), DocumentFixturePath("same_text.pdf")}, home.path());
    EXPECT_EQ(pdf.exitCode, 0);
    EXPECT_EQ(pdf.err, QString());
    EXPECT_TRUE(pdf.out.contains(QStringLiteral("  orchard\n")));
    const Result odt =
        runCli({QStringLiteral("-q"), DocumentFixturePath("same_text.odt")}, home.path());
    EXPECT_EQ(odt.out, pdf.out);

    const QString scanned = DocumentFixturePath("scanned_image.pdf");
    const Result refused = runCli({QStringLiteral("-q"), scanned}, home.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, QString());
    EXPECT_EQ(refused.err, QStringLiteral("No text: ") + scanned +
                               QStringLiteral("\nThis PDF holds no text that can be read: it may "
                                              "be scanned images.\n"));
    // Nothing of the document was put in the cache folder.
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/cache/kvtcount")).exists() &&
                 !QDir(home.path() + QStringLiteral("/cache/kvtcount")).isEmpty());
}

} // namespace
