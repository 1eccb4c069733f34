/*
 * Checks how export file names are built from a project name, a bank, a pattern and a track.
 * Indices count from zero and appear as a bank letter and numbers from one, and an index out of
 * range gives an empty name. Project names are cleaned so that the result is one plain file name
 * in the export folder.
 */
#include "VXD/gui/shell/PatternExportName.h"

#include <gtest/gtest.h>

using namespace NORVELL_VEXEL;

TEST (PatternExportName, PatternsAndTracksAreNamedByBankLetterAndNumber)
{
    // Bank 2 is the third letter, C, and pattern 0 is number 1, which gives "C1".
    EXPECT_EQ (PatternExportName::ForPattern ("Kit", 2, 0), "Kit_C1.mid");
    EXPECT_EQ (PatternExportName::ForPattern ("Kit", 3, 15), "Kit_D16.mid");
    EXPECT_EQ (PatternExportName::ForTrack ("Kit", 0, 9, 0), "Kit_A10_T1.mid");
    EXPECT_EQ (PatternExportName::ForTrack ("Kit", 1, 0, 15), "Kit_B1_T16.mid");
}

TEST (PatternExportName, ABankPatternOrTrackOutOfRangeNamesNoFile)
{
    const struct
    {
        // Each row has one index just outside 0 to 3 for banks or 0 to 15 for patterns and tracks;
        // 255 is a bank far outside.
        int bank, pattern, track;
    } cases[] = { { 4, 0, 0 }, { -1, 0, 0 }, { 255, 0, 0 }, { 0, 16, 0 }, { 0, -1, 0 }, { 0, 0, 16 }, { 0, 0, -1 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (PatternExportName::ForTrack ("Kit", c.bank, c.pattern, c.track), "")
            << c.bank << " " << c.pattern << " " << c.track;
        // Rows with a bad track are left out here, since their bank and pattern are valid and do
        // name a pattern file.
        if (c.track == 0)
        {
            EXPECT_EQ (PatternExportName::ForPattern ("Kit", c.bank, c.pattern), "") << c.bank << " " << c.pattern;
        }
    }
    EXPECT_EQ (PatternExportName::BankLetter (4), "");
    EXPECT_EQ (PatternExportName::BankLetter (0), "A");
}

TEST (PatternExportName, AProjectNameBecomesOneFileNameInTheExportFolder)
{
    const struct
    {
        const char* name;
        const char* clean;
    } cases[] = {
        { "Kit", "Kit" },
        { "Analog Heat", "Analog Heat" },
        { "../../etc/passwd", "____etc_passwd" },
        { "..", "_" },
        { "a/b\\c", "a_b_c" },
        { "C:\\Users\\x", "C__Users_x" },
        { "My.Kit", "My.Kit" },
        { "...", "_." },
        { ".hidden", "hidden" },
        { "tab\there", "tab_here" },
        { "   ", "Pattern" },
        { "", "Pattern" },
        { "Caf\xc3\xa9", "Caf\xc3\xa9" },
    };
    for (const auto& c : cases)
    {
        // In "../../etc/passwd" each ".." and each slash becomes one underscore, giving
        // "____etc_passwd". In "..." the first two dots become "_" and the third stays.
        const juce::String clean = PatternExportName::CleanPrefix (juce::String::fromUTF8 (c.name));
        EXPECT_EQ (clean, juce::String::fromUTF8 (c.clean)) << c.name;
        EXPECT_FALSE (clean.containsAnyOf ("/\\")) << c.name;
        EXPECT_FALSE (clean.contains ("..")) << c.name;
        // Whatever the name, the file lies directly in the export folder.
        const juce::File folder ("/tmp/export-folder");
        const juce::File file = folder.getChildFile (PatternExportName::ForPattern (juce::String::fromUTF8 (c.name), 0, 0));
        EXPECT_EQ (file.getParentDirectory(), folder) << c.name;
    }
}
