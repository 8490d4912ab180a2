// The entity and numeric-reference decoders of HTML and docx text: the HTML entity table, the
// length of an entity, the characters a numeric reference runs over, and the escapes of a docx
// text run. Each only ever shortens a text, and the table-driven pass over numeric reference
// characters agrees with the general one.

#include "fuzzed_input.h"
#include "input/docx_extraction.h"
#include "input/markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const bool alphabet = in.flag();
    const bool utf8 = in.flag();
    const QString text = alphabet ? alphabetText(in.rest()) : textOf(in.rest(), utf8);

    const QString replaced = ReplaceCharacterEntities(text);
    FUZZ_CHECK(replaced.size() <= text.size());
    const QString decoded = DecodeXmlEscapes(text);
    FUZZ_CHECK(decoded.size() <= text.size());
    if (!text.contains(u'&')) {
        FUZZ_CHECK(replaced == text);
        FUZZ_CHECK(decoded == text);
    }

    const QStringView view(text);
    for (qsizetype at = view.indexOf(u'&'); at >= 0; at = view.indexOf(u'&', at + 1)) {
        const int length = EntityLength(view.sliced(at));
        FUZZ_CHECK(length >= 0 && length <= 20 && length <= view.size() - at);
        if (view.sliced(at).startsWith(u"&#")) {
            const qsizetype end = SkipNumericReferenceChars(view, at + 2);
            FUZZ_CHECK(end >= at + 2 && end <= view.size());
            FUZZ_CHECK(end == SkipWhileIn(view, qint32(at + 3), NumericReferenceChars()) - 1);
        }
    }
    return 0;
}
