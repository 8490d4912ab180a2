/*
 * Checks the wording of run error messages from ErrorReportMessage, then checks that
 * ReportRunError produces the same message through a ListingFixture. Each case gives the error
 * number, its description, the activity under way, the output path, the Disable flag and whether
 * the output file was written, and fixes the expected prompt and title. Every message must use the
 * Ok button and the exclamation icon.
 */
#include "listing_fixture.h"
#include "results/run_error_report.h"
#include "support/program_text.h"

#include <gtest/gtest.h>

TEST(ErrorReport, Wording)
{
    const QString t27 = GetProgramText(TextId::ListTooLong);
    struct Case {
        const char* name;
        qint32 number;
        QString description;
        RunActivity activity;
        QString outputFile;
        bool disabled, written;
        QString prompt, title;
    };
    // For number -6 the prompt is the list-too-long text, two spaces and a tail chosen in this
    // order: an empty output path asks for a file name, a disabled output says so, a written file
    // adds CR LF and the written notice, otherwise nothing follows. Any other number reads Error
    // #n while <activity>, with the description on a second line.
    const Case cases[] = {
        {"box full, no output file", -6, "", RunActivity::ListingByFrequency, "", true, true,
         t27 + "  " + GetProgramText(TextId::NameAnOutputFile), t27},
        {"box full, output disabled", -6, "", RunActivity::ListingByFrequency, "/tmp/o.txt", true,
         true, t27 + "  " + GetProgramText(TextId::OutputFileDisabled), t27},
        {"box full, file written", -6, "", RunActivity::ListingAlphabetically, "/tmp/o.txt", false,
         true, t27 + "  \r\n" + GetProgramText(TextId::ListWrittenToFile), t27},
        {"box full, file not written", -6, "", RunActivity::ListingAlphabetically, "/tmp/o.txt",
         false, false, t27 + "  ", t27},
        {"error 70 while counting", 70, "Permission denied", RunActivity::Counting, "", false,
         false, "Error #70 while counting the words.\r\nDescription: Permission denied",
         GetProgramText(TextId::Error)},
        {"empty description", 5, "", RunActivity::WritingOutputFile, "/tmp/o.txt", false, false,
         "Error #5 while writing the output file.\r\nDescription: ", GetProgramText(TextId::Error)},
        {"after the file was written", 7, "Out of memory", RunActivity::ListingByFrequency,
         "/tmp/o.txt", false, true,
         "Error #7 while listing the words by frequency.\r\nDescription: Out of memory\r\n" +
             GetProgramText(TextId::ListWrittenToFile),
         GetProgramText(TextId::Error)},
        {"other negative number", -7, "Read error", RunActivity::ReadingInputFile, "", false, false,
         "Error #-7 while reading the input file.\r\nDescription: Read error",
         GetProgramText(TextId::Error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Message m = ErrorReportMessage(c.number, c.description, c.activity, c.outputFile,
                                             c.disabled, c.written);
        EXPECT_EQ(m.prompt, c.prompt);
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.buttons, Buttons::Ok);
        EXPECT_EQ(m.icon, Icon::Exclamation);

        // Through the window's state: the output path, the Disable box and the written flag.
        ListingFixture f;
        f.settings.OutputFile = c.outputFile;
        f.settings.DisableOutputToFile = c.disabled ? 1 : 0;
        f.job.outputFileWritten = c.written;
        ReportRunError(f.job.errorReport(), c.number, c.description, c.activity);
        ASSERT_EQ(f.prompter.messages.size(), 1);
        EXPECT_EQ(f.prompter.messages[0].prompt, c.prompt);
        EXPECT_EQ(f.prompter.messages[0].title, c.title);
        EXPECT_EQ(f.host.elapsedTimeStops, 1);
    }
}
