// Script lines placed at a time ("at 1.5s"): each lands in the block of the
// run that holds that time, at its frame in the block, whatever the block
// sizes; and the UI commands are read by the UI driver's own grammar.

#include "tools/vexel-host/HostScript.h"

#include <gtest/gtest.h>

namespace
{
using vexel_host::BlockSizePlan;
using vexel_host::HostScript;
using vexel_host::ScriptEvent;

// Reads the comma-separated sizes into a plan. A function that returns a value cannot use
// ASSERT_TRUE, so a parse failure is recorded here and the calling test carries on with whatever
// the plan then holds.
BlockSizePlan Plan (const std::string& text)
{
    BlockSizePlan plan;
    std::string error;
    EXPECT_TRUE (plan.Parse (text, error)) << error;
    return plan;
}
} // namespace

TEST (HostScriptTimeTest, ATimeFallsInTheBlockThatHoldsIt)
{
    const struct
    {
        // Block sizes in frames, used in turn and begun again after the last.
        const char* sizes;
        int rate;
        const char* at;
        int64_t block;
        // The offset from the start of the block, not of the run: 1 s at 44100 is frame 44100,
        // block 86 starts at 86 * 512 = 44032, so 68 is expected. For 0.0499 s at 8000 the product
        // 399.2 counts as frame 399, still in block 1 (100 to 399), at 299.
        int32_t frame;
    } cases[] = {
        { "512", 44100, "0s", 0, 0 },
        { "512", 44100, "1s", 86, 44100 - 86 * 512 },
        { "512", 48000, "0.5s", 46, 24000 - 46 * 512 },
        // Exactly at a block's start: that block, frame 0.
        { "100", 1000 * 100, "0.02s", 20, 0 },
        // Sizes used in turn: 100, 300, 100, 300, ... frames 0, 100, 400, 500, 800.
        { "100,300", 8000, "0.05s", 2, 0 },
        { "100,300", 8000, "0.0499s", 1, 399 - 100 },
        { "100,300", 8000, "0.09s", 3, 720 - 500 },
        { "100,300", 8000, "0.1s", 4, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.sizes) + " at " + c.at);
        HostScript script;
        std::string error;
        ASSERT_TRUE (script.ParseLine (std::string ("at ") + c.at + " play", 1, error)) << error;
        // A time becomes a block and frame only here, where sizes and rate are known, so this
        // comes after parsing and before the events are read.
        script.PlaceTimes (Plan (c.sizes), c.rate);
        const auto events = script.GetSortedEvents();
        // Fatal, since the next lines index the first event.
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].block, c.block);
        EXPECT_EQ (events[0].frame, c.frame);
    }
}

TEST (HostScriptTimeTest, TimesAndBlocksMixAndSortTogether)
{
    HostScript script;
    std::string error;
    // The lines stand out of order, times among block numbers, so the order checked below cannot
    // be that of parsing.
    for (const auto* line : { "at 2s stop", "at 10 play", "at 0.5s slot 2 click 10 20 ctrl", "at 100 screenshot a%d.png" })
        ASSERT_TRUE (script.ParseLine (line, 1, error)) << error;
    EXPECT_TRUE (script.HasUiCommands());
    script.PlaceTimes (Plan ("512"), 44100);
    const auto events = script.GetSortedEvents();
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0].block, 10);
    EXPECT_EQ (events[1].block, 43); // 0.5 s: frame 22050
    EXPECT_TRUE (events[1].IsUi());
    EXPECT_EQ (events[1].slot, 2);
    EXPECT_FALSE (events[1].onMainThread) << "the render thread goes on while a UI command is made";
    EXPECT_EQ (events[1].ui.ToLine(), "click 10 20 ctrl");
    EXPECT_EQ (events[2].block, 100);
    // The %d is still in the name after parsing and placing.
    EXPECT_EQ (events[2].ui.file, "a%d.png");
    EXPECT_EQ (events[3].block, 172); // 2 s: frame 88200
    EXPECT_EQ (events[3].command, ScriptEvent::Command::stop);
}

TEST (HostScriptTimeTest, BadTimesAndUiLinesAreRefusedWithTheLine)
{
    const struct
    {
        const char* line;
        // A part of the message that must appear, not the whole of it.
        const char* reason;
    } cases[] = {
        { "at -1s play", "bad time" },
        { "at 1.5ss play", "bad time" },
        { "at s play", "bad block number" },
        { "at 100000s play", "bad time" },
        { "at 1s click 10", "click takes X Y" },
        { "at 1s drag 1 2 3 4 via 5", "via takes X Y pairs" },
        { "at 0 key NotAKey", "names no X key" },
    };
    for (const auto& c : cases)
    {
        HostScript script;
        std::string error;
        // The 7 is the caller's line number, which the message must repeat.
        EXPECT_FALSE (script.ParseLine (c.line, 7, error)) << c.line;
        EXPECT_NE (error.find (c.reason), std::string::npos) << error;
        EXPECT_NE (error.find ("script line 7"), std::string::npos) << error;
    }
}
