/*
 * Parses the words of a UI command line into a UiCommand and writes one back as text. Parse looks
 * up the first word in commandRows and hands all the words to that row's parser, which fills in
 * points, button, modifiers or other arguments through the shared readers above the table.
 * IsCommandName, Synopses and ToLine use the same table, so names and help cannot drift from what
 * is parsed. Word 0 is the command name throughout, so arguments start at index 1.
 */
#include "UiCommand.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace platform
{
namespace
{
using Kind = UiCommand::Kind;

// Accepts a decimal number only when the whole text is used up and it lies from low to high;
// `value` is left alone otherwise. "12x" fails because `end` stops at the x. An empty text is
// refused beforehand, since strtol would give 0 for it with `end` at the terminator.
bool ToInteger (const std::string& text, long low, long high, int& value)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol (text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || parsed < low || parsed > high)
        return false;
    value = (int) parsed;
    return true;
}

bool ToCoordinate (const std::string& text, int& value)
{
    return ToInteger (text, -UiCommand::coordinateLimit, UiCommand::coordinateLimit, value);
}

// ToLine also walks this table, so its order is the order in which modifiers are written out.
const struct
{
    const char* name;
    UiCommand::Modifier modifier;
} modifierNames[] = { { "shift", UiCommand::shift }, { "ctrl", UiCommand::ctrl }, { "alt", UiCommand::alt } };

const struct
{
    const char* name;
    UiCommand::Button button;
} buttonNames[] = { { "left", UiCommand::Button::left }, { "middle", UiCommand::Button::middle }, { "right", UiCommand::Button::right } };

/** The words from `first` on as modifiers ("ctrl", "shift+alt", ...), each at most once. */
bool ReadModifiers (const std::vector<std::string>& words, size_t first, unsigned& modifiers, std::string& error)
{
    // Bits collect across words as well as within one: "shift alt" and "shift+alt" both give 1 | 4
    // = 5, and "ctrl shift+ctrl" is refused as a repeat. When `first` is past the last word there
    // are no modifiers, which is fine.
    for (size_t i = first; i < words.size(); ++i)
    {
        std::istringstream parts (words[i]);
        for (std::string part; std::getline (parts, part, '+');)
        {
            const auto found = std::find_if (std::begin (modifierNames), std::end (modifierNames),
                                             [&part] (const auto& m) { return part == m.name; });
            if (found == std::end (modifierNames))
            {
                error = "'" + words[i] + "' is no modifier (shift, ctrl or alt)";
                return false;
            }
            if ((modifiers & found->modifier) != 0)
            {
                error = std::string (found->name) + " is given twice";
                return false;
            }
            modifiers |= found->modifier;
        }
    }
    return true;
}

/** Reads `count` coordinate pairs from `words[first]` on into the path. */
bool ReadPoints (const std::vector<std::string>& words, size_t first, size_t count, UiCommand& command)
{
    // This is the only guard on the number of words, and the parsers rely on it before they index
    // further. A bad coordinate in a later pair leaves the earlier points in the path; Parse then
    // throws the whole command away.
    if (words.size() < first + 2 * count)
        return false;
    for (size_t k = 0; k < count; ++k)
    {
        UiPoint point;
        if (! ToCoordinate (words[first + 2 * k], point.x) || ! ToCoordinate (words[first + 2 * k + 1], point.y))
            return false;
        command.path.push_back (point);
    }
    return true;
}

bool ParseClick (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    if (! ReadPoints (words, 1, 1, command))
    {
        error = "click takes X Y [left|middle|right] [MODIFIERS]";
        return false;
    }
    size_t next = 3;
    if (words.size() > next)
    {
        // The button is optional, so a word that names none is not an error yet: it stays at
        // `next` for ReadModifiers to accept or refuse. In "click 10 20 right ctrl" word 3 sets
        // the button and word 4 the modifier.
        const auto found = std::find_if (std::begin (buttonNames), std::end (buttonNames),
                                         [&words, next] (const auto& b) { return words[next] == b.name; });
        if (found != std::end (buttonNames))
        {
            command.button = found->button;
            ++next;
        }
    }
    return ReadModifiers (words, next, command.modifiers, error);
}

bool ParseDoubleClick (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    // The exact count refuses trailing words, so this command takes neither a button nor
    // modifiers.
    if (words.size() == 3 && ReadPoints (words, 1, 1, command))
        return true;
    error = "double-click takes X Y";
    return false;
}

bool ParseDrag (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    const std::string usage = "drag takes X1 Y1 X2 Y2 [via X Y ...] [MODIFIERS]";
    if (! ReadPoints (words, 1, 2, command))
    {
        error = usage;
        return false;
    }
    // The line gives the end before the via points, but the path holds them in the order
    // travelled, so the end is taken off here and put back last. "drag 0 0 90 40 via 30 5 60 20
    // shift" becomes 0,0 then 30,5 then 60,20 then 90,40.
    const UiPoint end = command.path.back();
    command.path.pop_back();
    size_t next = 5;
    if (words.size() > next && words[next] == "via")
    {
        ++next;
        int x = 0;
        const auto before = command.path.size();
        // `x` only serves to see whether another pair begins; ReadPoints reads the number again.
        // The first word that is no coordinate ends the list and goes to ReadModifiers, while a
        // number without a partner is an error.
        while (words.size() > next && ToCoordinate (words[next], x))
        {
            if (! ReadPoints (words, next, 1, command))
            {
                error = "via takes X Y pairs";
                return false;
            }
            next += 2;
        }
        // Catches "via" with no number after it, as in "via shift".
        if (command.path.size() == before)
        {
            error = "via takes X Y pairs";
            return false;
        }
    }
    command.path.push_back (end);
    return ReadModifiers (words, next, command.modifiers, error);
}

bool ParseWheel (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    // The word count is tested first, which makes words[3] valid to read. Zero notches are refused
    // because they would turn nothing.
    if (words.size() == 4 && ReadPoints (words, 1, 1, command)
        && ToInteger (words[3], -UiCommand::wheelStepLimit, UiCommand::wheelStepLimit, command.wheelSteps) && command.wheelSteps != 0)
        return true;
    error = "wheel takes X Y DY, DY the notches from -" + std::to_string (UiCommand::wheelStepLimit) + " to "
          + std::to_string (UiCommand::wheelStepLimit) + " (up positive), not 0";
    return false;
}

bool ParseKey (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    if (words.size() < 2)
    {
        error = "key takes NAME [MODIFIERS]";
        return false;
    }
    // The X key names need no display: the name is checked as the line is read.
    if (XStringToKeysym (words[1].c_str()) == NoSymbol)
    {
        error = "'" + words[1] + "' names no X key (a, Return, Escape, space, F1, Left, ...)";
        return false;
    }
    // The name is kept rather than the key symbol, so ToLine can write it back unchanged.
    command.key = words[1];
    return ReadModifiers (words, 2, command.modifiers, error);
}

bool ParseScreenshot (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    if (words.size() == 2 && ! words[1].empty())
    {
        command.file = words[1];
        return true;
    }
    error = "screenshot takes a file";
    return false;
}

// Ties a command word to its Kind, its parser and its help texts. A parser gets all the words, the
// name included, and a command with defaults whose kind is already set.
struct CommandRow
{
    const char* name;
    Kind kind;
    const char* arguments;
    bool (*parse) (const std::vector<std::string>&, UiCommand&, std::string&);
    const char* help;
};

// Synopses lists the commands in this order. A null help is passed on as it is, so whoever prints
// it must test for that. A new Kind needs a row here and, if it has arguments, a case in ToLine.
const CommandRow commandRows[] = {
    { "click", Kind::click, "X Y [BUTTON] [MODIFIERS]", ParseClick,
      "presses and lets go of a button (left, middle or right; left unless given) at X Y, the modifiers held "
      "around it (shift, ctrl, alt, as words or joined by +)" },
    { "double-click", Kind::doubleClick, "X Y", ParseDoubleClick, nullptr },
    { "drag", Kind::drag, "X1 Y1 X2 Y2 [via X Y ...] [MODIFIERS]", ParseDrag,
      "presses the left button at X1 Y1, moves through the via points to X2 Y2 a few pixels at a time and "
      "lets go there; the modifiers go down after the press, with the first move, so a modifier changes the "
      "drag, not the press" },
    { "wheel", Kind::wheel, "X Y DY", ParseWheel, "turns the wheel DY notches at X Y, up for DY above 0" },
    { "key", Kind::key, "KEY [MODIFIERS]", ParseKey,
      "presses and lets go of the key of that X name (a, Return, Escape, space, F1, Left, ...) with the modifiers "
      "held; it goes where the keyboard focus is" },
    { "screenshot", Kind::screenshot, "FILE", ParseScreenshot,
      "writes the window as the X server shows it to a PNG file (RGB, 8 bits a channel)" },
};
} // namespace

bool UiCommand::IsCommandName (const std::string& word)
{
    return std::any_of (std::begin (commandRows), std::end (commandRows), [&word] (const CommandRow& r) { return word == r.name; });
}

bool UiCommand::Parse (const std::vector<std::string>& words, UiCommand& command, std::string& error)
{
    if (words.empty())
    {
        error = "no command";
        return false;
    }
    const auto row = std::find_if (std::begin (commandRows), std::end (commandRows),
                                   [&words] (const CommandRow& r) { return words[0] == r.name; });
    if (row == std::end (commandRows))
    {
        error = "'" + words[0] + "' is no UI command";
        return false;
    }
    // Parsers work on a fresh command, so nothing from an earlier line carries over, and a refused
    // line leaves the caller's command untouched.
    UiCommand parsed;
    parsed.kind = row->kind;
    if (! row->parse (words, parsed, error))
        return false;
    command = std::move (parsed);
    return true;
}

std::vector<UiCommand::Synopsis> UiCommand::Synopses()
{
    std::vector<Synopsis> synopses;
    for (const auto& row : commandRows)
        synopses.push_back ({ row.name, row.arguments, row.help });
    return synopses;
}

// Needs a command filled as Parse leaves it: the pointer kinds read the first point of the path
// without testing that there is one.
std::string UiCommand::ToLine() const
{
    // Each Kind has a row in the table, so the result is used without a test for the end.
    const auto row = std::find_if (std::begin (commandRows), std::end (commandRows), [this] (const CommandRow& r) { return r.kind == kind; });
    std::string line = row->name;
    const auto point = [&line] (const UiPoint& p) { line += " " + std::to_string (p.x) + " " + std::to_string (p.y); };
    switch (kind)
    {
        case Kind::click:
        case Kind::doubleClick:
            point (path.front());
            // The left button is the default when parsing, so it is left out.
            if (kind == Kind::click && button != Button::left)
                for (const auto& b : buttonNames)
                    if (b.button == button)
                        line += std::string (" ") + b.name;
            break;
        case Kind::drag:
            point (path.front());
            point (path.back());
            // The points between the first and the last are the via points. With only two points
            // the word "via" must be left out, since ParseDrag refuses it without a pair.
            if (path.size() > 2)
            {
                line += " via";
                for (size_t i = 1; i + 1 < path.size(); ++i)
                    point (path[i]);
            }
            break;
        case Kind::wheel:
            point (path.front());
            line += " " + std::to_string (wheelSteps);
            break;
        case Kind::key: line += " " + key; break;
        case Kind::screenshot: line += " " + file; break;
    }
    // Modifiers come out as one word in table order, whatever way they were typed: "alt ctrl" is
    // written as "ctrl+alt".
    std::string joined;
    for (const auto& m : modifierNames)
        if ((modifiers & m.modifier) != 0)
            joined += (joined.empty() ? "" : "+") + std::string (m.name);
    if (! joined.empty())
        line += " " + joined;
    return line;
}

} // namespace platform
