/*
 * Checks UiCommand as a two-way translation between a line of words and a command. Words splits a
 * line, Parse turns the words into a kind, a path of points, a button and modifiers, and ToLine
 * writes the command back in one canonical spelling. Good lines go round twice to show that this
 * spelling is stable. Bad lines must be refused with a telling reason and without touching the
 * command passed in.
 */
#include "platform/uidriver/UiCommand.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::UiCommand;
using platform::UiPoint;

namespace
{
// Splits at runs of white space and knows no quoting, so an argument with a space in it cannot be
// written in these tables.
std::vector<std::string> Words (const std::string& line)
{
    std::istringstream stream (line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back (word);
    return words;
}
} // namespace

TEST (UiCommandTest, EveryCommandReadsItsArgumentsAndWritesBackTheSameLine)
{
    using Kind = UiCommand::Kind;
    using Button = UiCommand::Button;
    const struct
    {
        const char* line;
        Kind kind;
        // The points in the order the pointer visits them, not as the line gives them: "drag 1 2 3
        // 4 via 5 6" names the end before the via point but yields 1,2 then 5,6 then 3,4.
        std::vector<UiPoint> path;
        Button button;
        // A set of bits, so the order in which a line names its modifiers is lost; ToLine puts
        // shift before ctrl and ctrl before alt.
        unsigned modifiers;
        const char* canonical; // as ToLine writes it; null: the line itself
    } cases[] = {
        { "click 120 80", Kind::click, { { 120, 80 } }, Button::left, 0, nullptr },
        { "click 5 6 right", Kind::click, { { 5, 6 } }, Button::right, 0, nullptr },
        { "click 5 6 left shift", Kind::click, { { 5, 6 } }, Button::left, UiCommand::shift, "click 5 6 shift" },
        { "click 5 6 middle ctrl alt", Kind::click, { { 5, 6 } }, Button::middle, UiCommand::ctrl | UiCommand::alt,
          "click 5 6 middle ctrl+alt" },
        { "click 0 0 ctrl+shift", Kind::click, { { 0, 0 } }, Button::left, UiCommand::ctrl | UiCommand::shift, "click 0 0 shift+ctrl" },
        { "double-click 10 -3", Kind::doubleClick, { { 10, -3 } }, Button::left, 0, nullptr },
        { "drag 10 20 30 40", Kind::drag, { { 10, 20 }, { 30, 40 } }, Button::left, 0, nullptr },
        { "drag 10 20 30 40 via 15 25 20 30", Kind::drag, { { 10, 20 }, { 15, 25 }, { 20, 30 }, { 30, 40 } }, Button::left, 0, nullptr },
        { "drag 1 2 3 4 via 5 6 ctrl", Kind::drag, { { 1, 2 }, { 5, 6 }, { 3, 4 } }, Button::left, UiCommand::ctrl, nullptr },
        { "drag 1 2 3 4 shift", Kind::drag, { { 1, 2 }, { 3, 4 } }, Button::left, UiCommand::shift, nullptr },
        { "wheel 50 60 -3", Kind::wheel, { { 50, 60 } }, Button::left, 0, nullptr },
        { "key Return", Kind::key, {}, Button::left, 0, nullptr },
        { "key a ctrl+alt", Kind::key, {}, Button::left, UiCommand::ctrl | UiCommand::alt, nullptr },
        { "screenshot shots/editor.png", Kind::screenshot, {}, Button::left, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        UiCommand command;
        std::string error;
        ASSERT_TRUE (UiCommand::Parse (Words (c.line), command, error)) << error;
        EXPECT_EQ (command.kind, c.kind);
        EXPECT_EQ (command.path, c.path);
        EXPECT_EQ (command.button, c.button);
        EXPECT_EQ (command.modifiers, c.modifiers);
        const std::string line = command.ToLine();
        EXPECT_EQ (line, c.canonical != nullptr ? c.canonical : c.line);
        UiCommand again;
        ASSERT_TRUE (UiCommand::Parse (Words (line), again, error)) << error;
        // The canonical line must map to itself: "click 5 6 left shift" becomes "click 5 6 shift",
        // since left is the default button, and that line must come back unchanged.
        EXPECT_EQ (again.ToLine(), line);
    }

    // The table has no columns for the wheel steps, the key name and the file, so one command of
    // each kind checks them here.
    UiCommand wheel, key, shot;
    std::string error;
    ASSERT_TRUE (UiCommand::Parse (Words ("wheel 1 2 4"), wheel, error));
    EXPECT_EQ (wheel.wheelSteps, 4);
    ASSERT_TRUE (UiCommand::Parse (Words ("key F1"), key, error));
    EXPECT_EQ (key.key, "F1");
    ASSERT_TRUE (UiCommand::Parse (Words ("screenshot a.png"), shot, error));
    EXPECT_EQ (shot.file, "a.png");
}

TEST (UiCommandTest, BadLinesAreRefusedWithTheirReason)
{
    const struct
    {
        const char* line;
        // A piece of the message that must occur somewhere in the error. It is chosen to tell the
        // causes apart: a wheel turn of 0 has a reason of its own, while 1000 gets the general
        // synopsis.
        const char* reason;
    } cases[] = {
        { "tap 1 2", "no UI command" },
        { "click", "click takes X Y" },
        { "click 1", "click takes X Y" },
        { "click x 2", "click takes X Y" },
        { "click 1 2 sideways", "'sideways' is no modifier" },
        { "click 1 2 ctrl ctrl", "ctrl is given twice" },
        { "click 1 2 ctrl+ctrl", "ctrl is given twice" },
        { "click 99999 2", "click takes X Y" },
        { "double-click 1 2 3", "double-click takes X Y" },
        { "drag 1 2 3", "drag takes X1 Y1 X2 Y2" },
        { "drag 1 2 3 4 via", "via takes X Y pairs" },
        { "drag 1 2 3 4 via 5", "via takes X Y pairs" },
        { "drag 1 2 3 4 via 5 ctrl", "via takes X Y pairs" },
        { "drag 1 2 3 4 left", "'left' is no modifier" },
        { "wheel 1 2", "wheel takes X Y DY" },
        { "wheel 1 2 0", "not 0" },
        { "wheel 1 2 1000", "wheel takes X Y DY" },
        { "key", "key takes NAME" },
        { "key NoSuchKeyName", "names no X key" },
        { "key a meta", "'meta' is no modifier" },
        { "screenshot", "screenshot takes a file" },
        { "screenshot a.png b.png", "screenshot takes a file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        UiCommand command;
        // A marker that a good click would have no use for; if Parse filled or reset the command
        // before it found the fault, the marker would be gone.
        command.file = "untouched";
        std::string error;
        EXPECT_FALSE (UiCommand::Parse (Words (c.line), command, error));
        EXPECT_NE (error.find (c.reason), std::string::npos) << error;
        EXPECT_EQ (command.file, "untouched") << "a refused line changes nothing";
    }
}

TEST (UiCommandTest, TheSynopsesNameEveryCommandOnce)
{
    const auto synopses = UiCommand::Synopses();
    std::vector<std::string> names;
    for (const auto& s : synopses)
    {
        EXPECT_TRUE (UiCommand::IsCommandName (s.name)) << s.name;
        names.push_back (s.name);
    }
    // Comparing whole vectors fixes the order as well as the names, so a new command has to be
    // added here at its place.
    EXPECT_EQ (names, (std::vector<std::string> { "click", "double-click", "drag", "wheel", "key", "screenshot" }));
    EXPECT_FALSE (UiCommand::IsCommandName ("play"));
}
