#pragma once

#include "UiCommand.h"

#include <optional>
#include <string>
#include <vector>

namespace platform
{
/** One line of a program's UI script: "TIME COMMAND ARGUMENTS", TIME in
    milliseconds after the script starts. The command is one of the UI
    driver's (click, drag, key, screenshot, ...; see UiCommand), a wait
    the player itself knows ("wait-modal", "wait-idle"), or a word of the
    program's own. A # starts a comment. */
struct UiScriptLine
{
    /** A day: later than any script needs, small enough for any sum of times. */
    static constexpr int maxTimeMs = 86'400'000;

    int timeMs = 0;
    /** The command's words; words[0] names it. */
    std::vector<std::string> words;
    /** The UI driver's command, when words[0] names one. */
    std::optional<UiCommand> ui;

    /** The command as written, without its time. */
    std::string Describe() const;

    /** Reads one line; a blank line or a comment gives a line without words.
        False with the reason for a line that is no script line. */
    static bool Parse (const std::string& text, UiScriptLine& line, std::string& error);
    /** Reads every line and orders them by time (lines of one time keep
        their order); blank lines and comments are left out. False with the
        first bad line's reason. */
    static bool ParseAll (const std::vector<std::string>& texts, std::vector<UiScriptLine>& lines, std::string& error);
};

} // namespace platform
