#pragma once

#include <string>
#include <vector>

namespace platform
{
/** A place in a window, in pixels from its top-left corner. */
struct UiPoint
{
    int x = 0;
    int y = 0;

    bool operator== (const UiPoint&) const = default;
};

/** One thing a user does to a window, read from a command line:

        click X Y [left|middle|right] [MODIFIERS]
        double-click X Y
        drag X1 Y1 X2 Y2 [via X Y ...] [MODIFIERS]
        wheel X Y DY
        key NAME [MODIFIERS]
        screenshot FILE

    MODIFIERS are shift, ctrl and alt, as words or joined by "+". The names,
    arguments and help of the commands come from one table in UiCommand.cpp,
    which also parses them. */
struct UiCommand
{
    enum class Kind
    {
        click,
        doubleClick,
        drag,
        wheel,
        key,
        screenshot
    };

    enum Modifier : unsigned
    {
        shift = 1u,
        ctrl = 2u,
        alt = 4u
    };

    /** The X pointer buttons. */
    enum class Button
    {
        left = 1,
        middle = 2,
        right = 3
    };

    static constexpr int coordinateLimit = 32767;
    static constexpr int wheelStepLimit = 100;

    Kind kind = Kind::click;
    /** click, double-click and wheel: one point; drag: its start, the points
        it passes and its end. */
    std::vector<UiPoint> path;
    Button button = Button::left;
    unsigned modifiers = 0;
    /** Wheel notches: positive turns the wheel away from the user (up). */
    int wheelSteps = 0;
    /** The key's X name: "a", "Return", "Escape", "F1", "Left", ... */
    std::string key;
    std::string file;

    /** `words[0]` names the command; false with the reason for a line that is no command. */
    static bool Parse (const std::vector<std::string>& words, UiCommand& command, std::string& error);
    static bool IsCommandName (const std::string& word);

    /** How a command is written and what it does, for a program's help. */
    struct Synopsis
    {
        const char* name;
        const char* arguments;
        const char* help; // or null
    };
    static std::vector<Synopsis> Synopses();

    /** The command as a line that parses back to it. */
    std::string ToLine() const;
};

} // namespace platform
