// Telling a text file from any bytes: the head's encoding, the share of control characters, the
// line ends, and the check before counting with its questions and refusals. Codes stay among
// those the callers know.

#include "fuzzed_input.h"
#include "input/text_file_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool charsetTest = in.flag();
    const bool askToContinue = in.flag();
    const QString path = writeFuzzFile(QStringLiteral("input.txt"), in.rest());

    const int head = GetFileHeadType(path, charsetTest);
    FUZZ_CHECK(head == 0 || head == 1 || head == 2 || head == 3 || head == 5 || head == 6 ||
               head < 0);
    double controlPercent = 0;
    bool utf8 = false;
    const int type = IsTextFile(path, kTextScanBytes, 5, controlPercent, utf8, charsetTest);
    FUZZ_CHECK(type >= CannotOpen && type <= UnicodeNotUtf8);
    FUZZ_CHECK(controlPercent >= 0 && controlPercent <= 100);

    EnterPrompter prompter;
    bool macAdvice = false;
    const TextFileCheck check = CheckTextFile(prompter, path, false, askToContinue, macAdvice);
    if (!check.accepted)
        FUZZ_CHECK(prompter.messages > 0 || check.type == ZeroLength);
    return 0;
}
