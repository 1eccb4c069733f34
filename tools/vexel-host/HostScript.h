#pragma once

#include "BlockSizePlan.h"

#include "platform/uidriver/UiCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** One event of a run, from a script line

        at BLOCK[:FRAME] [slot N] COMMAND [ARGUMENTS]
        at SECONDSs [slot N] COMMAND [ARGUMENTS]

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
        loadLayerSample,
        effect,
        undo,
        redo,
        undoDepth,
        parameterValue,
        menuAnswer,
        connections,
        /** A user's input at the slot's editor window, or its screenshot (`ui`). */
        ui
    };

    int64_t block = 0;
    int32_t frame = 0;
    /** A line's time in seconds ("at 1.5s"), until the block that holds it is found; else -1. */
    double seconds = -1.0;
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
    platform::UiCommand ui;
    int line = 0;

    static constexpr int32_t noId = -1;

    bool IsTransport() const noexcept;
    bool IsMidi() const noexcept { return command == Command::midi; }
    bool IsUi() const noexcept { return command == Command::ui; }
};

class HostScript
{
public:
    /** False with a message naming the line. */
    bool ParseLine (const std::string& line, int lineNumber, std::string& error);
    bool ParseFile (const std::string& path, std::string& error);

    /** Gives every line written at a time the block of the run that holds
        that time, and its frame in the block, walking the run's block sizes
        at its rate. */
    void PlaceTimes (const BlockSizePlan& plan, int sampleRate);

    /** The events in block order, lines of one block in the order given. */
    std::vector<ScriptEvent> GetSortedEvents() const;

    /** How many open-slot lines the script has. */
    int CountOpenedSlots() const noexcept;
    /** Whether any line is a UI command (they need the editor's window). */
    bool HasUiCommands() const noexcept;

    /** The commands' part of --help, written from the command table. */
    static std::string HelpText();

private:
    std::vector<ScriptEvent> events;
};

} // namespace vexel_host
