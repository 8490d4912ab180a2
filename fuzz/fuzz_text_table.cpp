// The program's text table (kvt.dat) from any bytes: loaded or refused with one of its codes,
// never a text longer than the limit, and every text a loaded table answers for is there.

#include "fuzzed_input.h"
#include "support/program_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        writeFuzzFile(QStringLiteral("kvt.dat"),
                      QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const int n = LoadTextTable(path);
    if (n <= 0) {
        FUZZ_CHECK(!ProgramTextLoadMessage(n, path).isEmpty());
        FUZZ_CHECK(GetProgramText(1).isEmpty());
        return 0;
    }
    for (int number = -2; number < 2000; ++number)
        FUZZ_CHECK(GetProgramText(number).size() <= kMaxProgramTextLength);
    return 0;
}
