/*
 * Checks that FindHtmlDoctypeLine gives the zero-based number of the first line holding both
 * "DOCTYPE" and "html" in any letter case. It gives no value when no single line holds both, and
 * the result must be the same however the reader's blocks cut the text.
 */
#include "input/doctype_line.h"

#include "input/line_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace {

TEST(FindHtmlDoctypeLine, TheFirstLineHoldingBothWordsInParts)
{
    struct Case {
        const char* name;
        QByteArray data;
        std::optional<qint64> line;
    };
    const Case cases[] = {
        {"first line", "<!DOCTYPE html>\r\n<p>", 0},
        {"letter case ignored", "a\r\nb\n<!doctype HtMl>", 2},
        {"words far apart on one line", "<!DOCTYPE x" + QByteArray(300, ' ') + "html", 0},
        {"words on two lines", "<!DOCTYPE x\r\nhtml\r\n", std::nullopt},
        {"no doctype", "<html>\n<p>text</p>\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blocks that cut the words across parts.
        for (qsizetype block : {1, 3, 7, 65536}) {
            SCOPED_TRACE(block);
            QBuffer device;
            device.setData(c.data);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            // With blocks of 1, 3 or 7 bytes a line reaches the search in several parts, while
            // 65536 holds each case whole.
            LineReader reader(device, block);
            EXPECT_EQ(FindHtmlDoctypeLine(reader), c.line);
        }
    }
}

} // namespace
