/*
 * Checks how a line of a timed script becomes a UiScriptLine: a time in milliseconds, the words
 * after it and, if the first word is a driver command, the parsed UiCommand. Other words are kept
 * unjudged for the program to interpret. Parse handles one line, and ParseAll a whole script,
 * which it puts in order of time.
 */
#include "platform/uidriver/UiScriptLine.h"

#include <gtest/gtest.h>

using platform::UiCommand;
using platform::UiScriptLine;

TEST (UiScriptLineTest, ALineIsItsTimeAndADriversCommandOrAProgramsWords)
{
    const struct
    {
        const char* text;
        // From 0 up to 86400000, which is 24 * 60 * 60 * 1000, one day; the last row uses the
        // highest time allowed.
        int timeMs;
        std::vector<std::string> words;
        bool isUi;
        // The command without its time, spacing or comment.
        const char* described;
    } cases[] = {
        { "1200 click 100 200", 1200, { "click", "100", "200" }, true, "click 100 200" },
        { "  0\tdrag 1 2 3 4 via 5 6 ctrl  ", 0, { "drag", "1", "2", "3", "4", "via", "5", "6", "ctrl" }, true, "drag 1 2 3 4 via 5 6 ctrl" },
        { "300 key Escape # closes the box", 300, { "key", "Escape" }, true, "key Escape" },
        { "400 screenshot shots/main.png", 400, { "screenshot", "shots/main.png" }, true, "screenshot shots/main.png" },
        { "500 wait-modal", 500, { "wait-modal" }, false, "wait-modal" },
        { "86400000 hit-pad 0 100", 86'400'000, { "hit-pad", "0", "100" }, false, "hit-pad 0 100" },
    };
    for (const auto& c : cases)
    {
        UiScriptLine line;
        std::string error;
        ASSERT_TRUE (UiScriptLine::Parse (c.text, line, error)) << c.text << ": " << error;
        EXPECT_EQ (line.timeMs, c.timeMs) << c.text;
        EXPECT_EQ (line.words, c.words) << c.text;
        EXPECT_EQ (line.ui.has_value(), c.isUi) << c.text;
        EXPECT_EQ (line.Describe(), c.described) << c.text;
    }

    UiScriptLine blank;
    std::string error;
    // Such lines are no error but parse to no words, so a caller of Parse must look at words
    // before it uses the first one.
    for (const char* text : { "", "   ", "# a comment", "  # 100 click 1 2" })
    {
        ASSERT_TRUE (UiScriptLine::Parse (text, blank, error)) << text;
        EXPECT_TRUE (blank.words.empty()) << text;
    }
}

TEST (UiScriptLineTest, BadLinesAreRefusedWithTheirReason)
{
    const struct
    {
        const char* text;
        // "100 click 1" shows that a driver command with bad arguments is refused, not passed on
        // as a program's words.
        const char* reason;
    } cases[] = {
        { "click 100 200", "starts with its time" },        // no time
        { "100", "starts with its time" },                  // no command
        { "-5 quit", "starts with its time" },              // before the start
        { "1.5 quit", "starts with its time" },             // milliseconds only
        { "86400001 quit", "starts with its time" },        // past a day
        { "99999999999999999999 quit", "starts with its time" },
        { "100 click 1", "click takes" },                   // the driver's own reason
        { "100 wheel 1 2 1000", "wheel" },
        { "100 key", "key" },
    };
    for (const auto& c : cases)
    {
        UiScriptLine line;
        std::string error;
        EXPECT_FALSE (UiScriptLine::Parse (c.text, line, error)) << c.text;
        EXPECT_NE (error.find (c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_NE (error.find (c.text), std::string::npos) << "the line is named: " << error;
    }
}

TEST (UiScriptLineTest, AScriptIsOrderedByTimeKeepingTheOrderOfLinesOfOneTime)
{
    std::vector<UiScriptLine> lines;
    std::string error;
    // Six lines give four entries, as the comment and the empty line are left out. Of the two
    // lines at 100, a stays before d, and of those at 500, b stays before c, though d was written
    // after both.
    ASSERT_TRUE (UiScriptLine::ParseAll ({ "500 b", "# later", "100 a", "", "500 c", "100 d" }, lines, error)) << error;
    std::vector<std::string> order;
    for (const auto& line : lines)
        order.push_back (line.words[0]);
    EXPECT_EQ (order, (std::vector<std::string> { "a", "d", "b", "c" }));

    // One bad line refuses the whole script, even after a good one, and the error quotes it.
    EXPECT_FALSE (UiScriptLine::ParseAll ({ "100 a", "oops" }, lines, error));
    EXPECT_NE (error.find ("oops"), std::string::npos) << error;
}
