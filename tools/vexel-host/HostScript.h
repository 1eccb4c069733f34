#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** One event of a run, from a script line

        at BLOCK[:FRAME] [slot N] COMMAND [ARGUMENTS]

    The commands, their arguments and the thread they run on come from one
    table in HostScript.cpp, which also writes their part of --help. Lines
    starting with # and empty lines are ignored; slot 0 or no slot means
    every slot. */
struct ScriptEvent
{
    enum class Command
    {
        tempo,
        timeSignature,
        play,
        stop,
        locate,
        hardwareBuffer,
        midi,
        control,
        bypass,
        saveState,
        loadState,
        openView,
        closeView,
        pump,
        status,
        controls,
        openSlot,
        closeSlot,
        pad,
        parameter,
        exportAudio,
        exportProject,
        importProject,
        saveProject,
        loadProject,
        effect
    };

    int64_t block = 0;
    int32_t frame = 0;
    int slot = 0;
    Command command = Command::status;
    bool onMainThread = false;
    double number = 0.0;
    /** Also the slot of close-slot, the size of hardware-buffer, the id of
        parameter (noId when `text` names it) and the kind parameter of effect. */
    int32_t first = 0;
    int32_t second = 0;
    uint8_t bytes[4] {};
    int byteCount = 0;
    std::string text;
    int line = 0;

    static constexpr int32_t noId = -1;

    bool IsTransport() const noexcept;
    bool IsMidi() const noexcept { return command == Command::midi; }
};

class HostScript
{
public:
    /** False with a message naming the line. */
    bool ParseLine (const std::string& line, int lineNumber, std::string& error);
    bool ParseFile (const std::string& path, std::string& error);

    /** The events in block order, lines of one block in the order given. */
    std::vector<ScriptEvent> GetSortedEvents() const;

    /** How many open-slot lines the script has. */
    int CountOpenedSlots() const noexcept;

    /** The commands' part of --help, written from the command table. */
    static std::string HelpText();

private:
    std::vector<ScriptEvent> events;
};

} // namespace vexel_host
