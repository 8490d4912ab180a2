// Runs a fuzz target on the files given (and on every file in the folders given), as libFuzzer
// would run them, for builds without libFuzzer: the target's corpus and its past crash inputs
// become a regression test. A missing folder is passed over.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QStringList inFolder;
            QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                inFolder << it.next();
            inFolder.sort();
            files << inFolder;
        } else if (QFileInfo(arg).isFile()) {
            files << arg;
        }
    }
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray data = file.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()),
                               size_t(data.size()));
    }
    std::printf("%lld inputs run\n", static_cast<long long>(files.size()));
    return files.isEmpty() ? 1 : 0;
}
