// A settings file from any bytes: read into settings (whatever it holds, the values read stay
// in their ranges), then written and read back: a file the program writes reads back without an
// error, and as the very same settings when the first file was read whole (a file refused
// halfway leaves the values read before the error, comment markers as it said).

#include "fuzzed_input.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        writeFuzzFile(QStringLiteral("fuzzed.kvt"),
                      QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    Settings settings;
    const bool readWhole = readSettingsFile(path, settings).isEmpty();
    FUZZ_CHECK(settings.ShortWordSize >= 2 && settings.ShortWordSize <= 9);
    FUZZ_CHECK(settings.ThresholdFrequency >= 2 && settings.ThresholdFrequency <= 9);
    FUZZ_CHECK(settings.DisplayFormat >= 0 && settings.DisplayFormat <= 9);

    const QByteArray written = settingsFileBytes(settings);
    const QString again = writeFuzzFile(QStringLiteral("written.kvt"), written);
    Settings reread;
    FUZZ_CHECK(readSettingsFile(again, reread).isEmpty());
    if (readWhole)
        FUZZ_CHECK(settingsFileBytes(reread) == written);
    return 0;
}
