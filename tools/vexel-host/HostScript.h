#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** What happens during a run, block by block. One event a line:

        at BLOCK[:FRAME] [slot N] COMMAND [ARGUMENTS]

    Transport (render thread, before the block): tempo BPM, timesig NUM DEN,
    play, stop, locate QUARTER_NOTES.
    MIDI to the plug-in, at FRAME of the block: note-on CH NOTE VEL,
    note-off CH NOTE [VEL], cc CH NUMBER VALUE, midi BYTE [BYTE [BYTE [BYTE]]].
    Controls, from the render thread (audio, the default) or the main thread
    (main): control INDEX VALUE_0_TO_1 [audio|main], control-raw INDEX INT32
    [audio|main], bypass on|off [audio|main].
    Main thread, while the render thread waits before the block:
    save-state FILE, load-state FILE, open-view, close-view, pump MS, status,
    controls (every control's value and text).
    Slots, on the main thread while the render thread waits before the block:
    open-slot (a new slot, numbered after the last one made, rendered from this
    block on), close-slot N (slot N leaves the render thread, then is
    destroyed). Neither takes a slot prefix.
    Test commands of the plug-in, on the main thread: pad TRACK VELOCITY (a pad
    pressed, or released with 0, as the controller does it), parameter ID VALUE
    (a value written as the editor writes it).
    Lines starting with # and empty lines are ignored; slot 0 or no slot means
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
        parameter
    };

    int64_t block = 0;
    int32_t frame = 0;
    int slot = 0;
    Command command = Command::status;
    bool onMainThread = false;
    double number = 0.0;
    int32_t first = 0; // also the slot of close-slot
    int32_t second = 0;
    uint8_t bytes[4] {};
    int byteCount = 0;
    std::string text;
    int line = 0;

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

private:
    std::vector<ScriptEvent> events;
};

} // namespace vexel_host
