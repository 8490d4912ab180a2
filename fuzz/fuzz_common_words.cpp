// A common-words file from any bytes, read by the word rules of fuzzed settings: refused (the
// user told why) or read into words in lower case, ascending and each once.

#include "engine/word_lists.h"
#include "fuzzed_input.h"
#include "support/word_normalization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    Settings settings;
    settings.CaseSignificant = in.flag();
    settings.IgnoreNoVowel = in.flag();
    settings.AllowCommentMarkers = in.flag();
    const QString path = writeFuzzFile(QStringLiteral("cwds_xx.txt"), in.rest());
    EnterPrompter prompter;
    const CommonWordsReading reading = readCommonWordsFile(path, settings, prompter);
    if (reading.outcome != CommonWordsReading::Read) {
        FUZZ_CHECK(reading.outcome == CommonWordsReading::Refused);
        FUZZ_CHECK(prompter.messages > 0);
        return 0;
    }
    for (qsizetype i = 0; i < reading.words.size(); ++i) {
        FUZZ_CHECK(!reading.words[i].isEmpty());
        FUZZ_CHECK(LowerCaseExt(reading.words[i]) == reading.words[i]);
        if (i > 0)
            FUZZ_CHECK(QStringView(reading.words[i - 1]).compare(reading.words[i]) < 0);
    }
    return 0;
}
