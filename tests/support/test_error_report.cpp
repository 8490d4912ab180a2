#include "listing_fixture.h"
#include "settings/program_text.h"
#include "support/error_report.h"

#include <gtest/gtest.h>

TEST(ErrorReport, Wording)
{
    const QString t27 = GetProgramText(27);
    struct Case {
        const char* name;
        qint32 number;
        QString description, place, outputFile;
        bool disabled, written;
        QString prompt, title;
    };
    const Case cases[] = {
        {"box full, no output file", -6, "", "ListWordsByFrequency A", "", true, true,
         t27 + "  " + GetProgramText(31), t27},
        {"box full, output disabled", -6, "", "ListWordsByFrequency B", "/tmp/o.txt", true, true,
         t27 + "  " + GetProgramText(32), t27},
        {"box full, file written", -6, "", "ListWordsAlphabetically A", "/tmp/o.txt", false, true,
         t27 + "  \r\n" + GetProgramText(33), t27},
        {"box full, file not written", -6, "", "ListWordsAlphabetically B", "/tmp/o.txt", false,
         false, t27 + "  ", t27},
        {"error 70 in DoIt", 70, "Permission denied", "DoIt", "", false, false,
         "At DoIt error #70.\r\nDescription: Permission denied", GetProgramText(34)},
        {"empty description", 5, "", "ListWords", "/tmp/o.txt", false, false,
         "At ListWords error #5.\r\nDescription: ", GetProgramText(34)},
        {"after the file was written", 7, "Out of memory", "ListWordsByFrequency C", "/tmp/o.txt",
         false, true,
         "At ListWordsByFrequency C error #7.\r\nDescription: Out of memory\r\n" +
             GetProgramText(33),
         GetProgramText(34)},
        {"other negative number", -7, "Read error", "DoIt", "", false, false,
         "At DoIt error #-7.\r\nDescription: Read error", GetProgramText(34)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Message m = ErrorReportMessage(c.number, c.description, c.place, c.outputFile,
                                             c.disabled, c.written);
        EXPECT_EQ(m.prompt, c.prompt);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.buttons, Buttons::Ok);
        EXPECT_EQ(m.icon, Icon::Exclamation);

        // Through the window's state: the output path, the Disable box and the written flag.
        ListingFixture f;
        f.settings.OutputFile = c.outputFile;
        f.settings.DisableOutputToFile = c.disabled ? 1 : 0;
        f.state.blnOutputFileWritten = c.written;
        DisplayErrorMessageKVT(f.ctx, c.number, c.description, c.place);
        ASSERT_EQ(f.prompter.messages.size(), 1);
        EXPECT_EQ(f.prompter.messages[0].prompt, c.prompt);
        EXPECT_EQ(f.prompter.messages[0].title, c.title);
        EXPECT_EQ(f.host.elapsedTimeStops, 1);
    }
}
