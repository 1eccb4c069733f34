#include "HostScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vexel_host
{
bool ScriptEvent::IsTransport() const noexcept
{
    return command == Command::tempo || command == Command::timeSignature || command == Command::play
        || command == Command::stop || command == Command::locate;
}

namespace
{
bool ToInteger (const std::string& text, int64_t low, int64_t high, int64_t& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const auto parsed = std::strtoll (text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ToNumber (const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod (text.c_str(), &end);
    return end != text.c_str() && *end == 0 && std::isfinite (value);
}

/** v = x × 4294967295 − 2147483648, rounded: the host's side of the control scale. */
int32_t ToControlValue (double x)
{
    const auto v = std::nearbyint (std::clamp (x, 0.0, 1.0) * 4294967295.0 - 2147483648.0);
    return (int32_t) std::clamp (v, -2147483648.0, 2147483647.0);
}
} // namespace

bool HostScript::ParseLine (const std::string& rawLine, int lineNumber, std::string& error)
{
    auto line = rawLine.substr (0, rawLine.find ('#'));
    std::istringstream stream (line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back (word);
    if (words.empty())
        return true;

    const auto fail = [&] (const std::string& why) {
        error = "script line " + std::to_string (lineNumber) + ": " + why + " (\"" + rawLine + "\")";
        return false;
    };

    if (words[0] != "at" || words.size() < 3)
        return fail ("expected: at BLOCK[:FRAME] [slot N] COMMAND ...");

    ScriptEvent event;
    event.line = lineNumber;

    const auto colon = words[1].find (':');
    int64_t value = 0;
    if (! ToInteger (words[1].substr (0, colon), 0, INT64_C (1) << 40, value))
        return fail ("bad block number");
    event.block = value;
    if (colon != std::string::npos)
    {
        if (! ToInteger (words[1].substr (colon + 1), 0, 1 << 16, value))
            return fail ("bad frame");
        event.frame = (int32_t) value;
    }

    size_t at = 2;
    if (words[at] == "slot")
    {
        if (words.size() < at + 3 || ! ToInteger (words[at + 1], 0, 4096, value))
            return fail ("bad slot");
        event.slot = (int) value;
        at += 2;
    }

    const auto command = words[at];
    std::vector<std::string> args (words.begin() + (long) at + 1, words.end());

    // A trailing audio|main picks the thread of a control change.
    const auto takeThread = [&]() -> bool {
        if (! args.empty() && (args.back() == "main" || args.back() == "audio"))
        {
            event.onMainThread = args.back() == "main";
            args.pop_back();
        }
        return true;
    };

    const auto needArgs = [&] (size_t low, size_t high) { return args.size() >= low && args.size() <= high; };

    using C = ScriptEvent::Command;
    if (command == "tempo")
    {
        if (! needArgs (1, 1) || ! ToNumber (args[0], event.number) || event.number <= 0.0 || event.number > 999.0)
            return fail ("tempo takes one BPM above 0");
        event.command = C::tempo;
    }
    else if (command == "timesig")
    {
        int64_t num = 0, den = 0;
        if (! needArgs (2, 2) || ! ToInteger (args[0], 1, 64, num) || ! ToInteger (args[1], 1, 64, den))
            return fail ("timesig takes NUMERATOR DENOMINATOR");
        event.command = C::timeSignature;
        event.first = (int32_t) num;
        event.second = (int32_t) den;
    }
    else if (command == "play" || command == "stop")
    {
        if (! needArgs (0, 0))
            return fail (command + " takes no argument");
        event.command = command == "play" ? C::play : C::stop;
    }
    else if (command == "locate")
    {
        if (! needArgs (1, 1) || ! ToNumber (args[0], event.number))
            return fail ("locate takes a position in quarter notes");
        event.command = C::locate;
    }
    else if (command == "note-on" || command == "note-off" || command == "cc")
    {
        int64_t channel = 0, a = 0, b = 0;
        const bool noteOff = command == "note-off";
        if (! needArgs (noteOff ? 2 : 3, 3) || ! ToInteger (args[0], 1, 16, channel) || ! ToInteger (args[1], 0, 127, a)
            || (args.size() == 3 && ! ToInteger (args[2], 0, 127, b)))
            return fail (command + " takes CHANNEL(1-16) NUMBER(0-127) VALUE(0-127)");
        const int status = command == "note-on" ? 0x90 : noteOff ? 0x80 : 0xB0;
        event.command = C::midi;
        event.bytes[0] = uint8_t (status | (channel - 1));
        event.bytes[1] = uint8_t (a);
        event.bytes[2] = uint8_t (b);
        event.byteCount = 3;
    }
    else if (command == "midi")
    {
        if (! needArgs (1, 4))
            return fail ("midi takes one to four bytes");
        event.command = C::midi;
        for (const auto& arg : args)
        {
            if (! ToInteger (arg, 0, 255, value))
                return fail ("bad MIDI byte '" + arg + "'");
            event.bytes[event.byteCount++] = uint8_t (value);
        }
    }
    else if (command == "control" || command == "control-raw")
    {
        takeThread();
        int64_t index = 0;
        if (! needArgs (2, 2) || ! ToInteger (args[0], 1, 1 << 20, index))
            return fail (command + " takes INDEX VALUE [audio|main]");
        event.command = C::control;
        event.first = (int32_t) index;
        if (command == "control")
        {
            double x = 0.0;
            if (! ToNumber (args[1], x) || x < 0.0 || x > 1.0)
                return fail ("control values run from 0 to 1");
            event.second = ToControlValue (x);
        }
        else
        {
            if (! ToInteger (args[1], INT32_MIN, INT32_MAX, value))
                return fail ("control-raw takes a signed 32-bit value");
            event.second = (int32_t) value;
        }
    }
    else if (command == "bypass")
    {
        takeThread();
        if (! needArgs (1, 1) || (args[0] != "on" && args[0] != "off"))
            return fail ("bypass takes on or off");
        event.command = C::bypass;
        event.second = args[0] == "on" ? 1 : 0;
    }
    else if (command == "save-state" || command == "load-state")
    {
        if (! needArgs (1, 1))
            return fail (command + " takes a file");
        event.command = command == "save-state" ? C::saveState : C::loadState;
        event.text = args[0];
        event.onMainThread = true;
    }
    else if (command == "open-view" || command == "close-view" || command == "status" || command == "controls")
    {
        if (! needArgs (0, 0))
            return fail (command + " takes no argument");
        event.command = command == "open-view" ? C::openView
                      : command == "close-view" ? C::closeView
                      : command == "status" ? C::status : C::controls;
        event.onMainThread = true;
    }
    else if (command == "pump")
    {
        if (! needArgs (1, 1) || ! ToInteger (args[0], 0, 600000, value))
            return fail ("pump takes milliseconds");
        event.command = C::pump;
        event.first = (int32_t) value;
        event.onMainThread = true;
    }
    else if (command == "pad")
    {
        int64_t track = 0, velocity = 0;
        if (! needArgs (2, 2) || ! ToInteger (args[0], 1, 16, track) || ! ToInteger (args[1], 0, 127, velocity))
            return fail ("pad takes TRACK(1-16) VELOCITY(0-127)");
        event.command = C::pad;
        event.first = (int32_t) track;
        event.second = (int32_t) velocity;
        event.onMainThread = true;
    }
    else if (command == "parameter")
    {
        int64_t id = 0;
        if (! needArgs (2, 2) || ! ToInteger (args[0], 0, 65535, id) || ! ToNumber (args[1], event.number))
            return fail ("parameter takes ID VALUE");
        event.command = C::parameter;
        event.first = (int32_t) id;
        event.onMainThread = true;
    }
    else if (command == "open-slot" || command == "close-slot")
    {
        // The slot is the command's own object, not a slot it is sent to.
        if (event.slot != 0)
            return fail (command + " takes no slot prefix");
        if (command == "open-slot" ? ! needArgs (0, 0) : ! needArgs (1, 1) || ! ToInteger (args[0], 1, 4096, value))
            return fail (command == "open-slot" ? std::string ("open-slot takes no argument") : std::string ("close-slot takes a slot number"));
        event.command = command == "open-slot" ? C::openSlot : C::closeSlot;
        event.first = command == "open-slot" ? 0 : (int32_t) value;
        event.onMainThread = true;
    }
    else
    {
        return fail ("unknown command '" + command + "'");
    }

    events.push_back (event);
    return true;
}

bool HostScript::ParseFile (const std::string& path, std::string& error)
{
    std::ifstream file (path);
    if (! file)
    {
        error = "cannot read script '" + path + "'";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline (file, line))
        if (! ParseLine (line, ++number, error))
            return false;
    return true;
}

std::vector<ScriptEvent> HostScript::GetSortedEvents() const
{
    auto sorted = events;
    std::stable_sort (sorted.begin(), sorted.end(), [] (const ScriptEvent& a, const ScriptEvent& b) { return a.block < b.block; });
    return sorted;
}

int HostScript::CountOpenedSlots() const noexcept
{
    return (int) std::count_if (events.begin(), events.end(), [] (const ScriptEvent& e) { return e.command == ScriptEvent::Command::openSlot; });
}

} // namespace vexel_host
