#include "HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vexel_host
{
const char* HostOptions::HelpText()
{
    return R"(usage: vexel-host [options] PLUGIN_LIBRARY

Loads a plug-in shared library through its entry points (WinPlugInOpen,
NewPlugIn, _PI_GetRoutineDescriptor, WinPlugInClose) and drives it as a host
does: creates the slots, initialises them, renders on a real-time thread of
its own while the main thread runs the plug-in's message loop, and prints what
happens. Output lines are "what key=value ...".

Run:
  --instances N            plug-in slots in this process (default 1)
  --sample-rate HZ         host sample rate (default 44100)
  --block-size SPEC        N, a list N,M,... used in turn, or random:MIN:MAX
                           (default 512)
  --seed N                 seed of random block sizes (default 1)
  --hardware-buffer N      hardware buffer size told to the plug-in
                           (default: the largest block size)
  --blocks N               render calls per slot (default 100)
  --seconds S              render this long instead of --blocks
  --input KIND             what the two inputs carry: silence, sine:HZ, ramp,
                           noise, or wav:FILE (default sine:440)
  --settle N               before block 0, render up to N blocks (not
                           captured, transport held, no MIDI) until every
                           slot's plug-in reports it has nothing left to send
                           to its engine
  --no-prepare-wait        render on while the plug-in prepares; by default
                           the render thread waits, after a render the plug-in
                           answered unprepared, until the prepare has run
  --pump-ms N              length of one message-loop slice (default 5)

MIDI and events:
  --midi-file FILE         Standard MIDI File played to every slot from the start
  --no-midi                refuse the plug-in's MIDI log-in
  --script FILE            event script, one event a line (see below)
  --at "LINE"              one script line, its leading "at" optional; may
                           be repeated

State and output:
  --load-state FILE        state chunk loaded into each slot before rendering
  --save-state FILE        state chunk saved from each slot after rendering
                           (%d in FILE is replaced by the slot number; needed
                           for saving with more than one slot, slots made by
                           open-slot included)
  --output-dir DIR         writes slotN-main.wav (32-bit float) per slot, from
                           the block the slot opens to the one it closes at
  --all-outputs            also writes slotN-auxKK.wav for the 16 aux pairs
  --levels                 after writing, each file's path, length in seconds
                           and frames, and peak and RMS in dBFS of its pair

Printing:
  --list-controls          every control's id, name, value and text
  --control-name-length N  longest control name asked for (default 31)
  --quiet-controls         do not print the plug-in's control changes
  --frame-rate-code N      host time-code frame-rate code (default 0: none)
  --frame-offset N         host time-code offset in frames (default 0)
  --help                   this text

Script lines ("at BLOCK[:FRAME] [slot N] COMMAND ..."; slot 0 or none = all):
  tempo BPM | timesig NUM DEN | play | stop | locate QUARTER_NOTES
  note-on CH NOTE VEL | note-off CH NOTE [VEL] | cc CH NUM VAL | midi B [B [B [B]]]
  control INDEX VALUE_0_TO_1 [audio|main] | control-raw INDEX INT32 [audio|main]
  bypass on|off [audio|main]
  save-state FILE | load-state FILE | open-view | close-view | pump MS | status
  controls | open-slot | close-slot N
  pad TRACK(1-16) VELOCITY(0-127) | parameter ID VALUE  (main thread, through
  the plug-in's test commands: a pad pressed as the controller does, a value
  written as the editor does)
Transport and MIDI events and audio-thread controls happen on the render
thread before the block; main-thread events happen on the main thread while
the render thread waits before the block.
open-slot makes a new slot as a host does when a plug-in is inserted: it is
created, initialised and rendered from that block on (prepared as at the
start), numbered after the last slot made; it takes no --load-state and hears
the MIDI due from that block on. close-slot N removes slot N as a host does
when a plug-in is taken out: the render thread stops rendering it before the
block, then the main thread prints its summary and destroys it. Slot numbers
are never reused. Neither command takes a slot prefix.

Exit status: 0 success, 2 bad command line or a library that cannot be loaded,
3 a failure while running (a slot refused, a state file that cannot be used).
)";
}

namespace
{
bool ToInt (const char* text, int64_t low, int64_t high, int64_t& value)
{
    if (text == nullptr || *text == 0)
        return false;
    errno = 0;
    char* end = nullptr;
    const auto parsed = std::strtoll (text, &end, 10);
    if (errno != 0 || *end != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}
} // namespace

bool HostOptions::Parse (int argc, const char* const* argv, std::string& error)
{
    int scriptLine = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const auto intOption = [&] (int64_t low, int64_t high, int64_t& value) {
            const char* text = next();
            if (ToInt (text, low, high, value))
                return true;
            error = option + " takes a whole number from " + std::to_string (low) + " to " + std::to_string (high);
            return false;
        };
        const auto textOption = [&] (std::string& value) {
            const char* text = next();
            if (text == nullptr)
            {
                error = option + " takes a value";
                return false;
            }
            value = text;
            return true;
        };

        int64_t value = 0;
        if (option == "--help" || option == "-h")
            help = true;
        else if (option == "--instances")
        {
            if (! intOption (1, 256, value))
                return false;
            instances = (int) value;
        }
        else if (option == "--sample-rate")
        {
            if (! intOption (8000, 384000, value))
                return false;
            sampleRate = (int) value;
        }
        else if (option == "--block-size")
        {
            std::string spec;
            if (! textOption (spec) || ! blockSizes.Parse (spec, error))
                return false;
        }
        else if (option == "--seed")
        {
            if (! intOption (0, UINT32_MAX, value))
                return false;
            blockSizes.SetSeed ((uint32_t) value);
        }
        else if (option == "--hardware-buffer")
        {
            if (! intOption (1, 1 << 16, value))
                return false;
            hardwareBuffer = (int) value;
        }
        else if (option == "--blocks")
        {
            if (! intOption (0, INT64_C (1) << 32, value))
                return false;
            blocks = value;
        }
        else if (option == "--seconds")
        {
            const char* text = next();
            char* end = nullptr;
            seconds = text != nullptr ? std::strtod (text, &end) : -1.0;
            if (text == nullptr || *end != 0 || ! std::isfinite (seconds) || seconds < 0.0 || seconds > 86400.0)
            {
                error = "--seconds takes a length from 0 to 86400";
                return false;
            }
        }
        else if (option == "--input")
        {
            if (! textOption (input))
                return false;
        }
        else if (option == "--midi-file")
        {
            if (! textOption (midiFile))
                return false;
        }
        else if (option == "--script")
        {
            std::string path;
            if (! textOption (path) || ! script.ParseFile (path, error))
                return false;
        }
        else if (option == "--at")
        {
            std::string line;
            if (! textOption (line))
                return false;
            if (line.rfind ("at ", 0) != 0)
                line = "at " + line;
            if (! script.ParseLine (line, ++scriptLine, error))
                return false;
        }
        else if (option == "--load-state")
        {
            if (! textOption (loadState))
                return false;
        }
        else if (option == "--save-state")
        {
            if (! textOption (saveState))
                return false;
        }
        else if (option == "--output-dir")
        {
            if (! textOption (outputDir))
                return false;
        }
        else if (option == "--all-outputs")
            allOutputs = true;
        else if (option == "--levels")
            levels = true;
        else if (option == "--settle")
        {
            if (! intOption (1, 1 << 20, value))
                return false;
            settleBlocks = (int) value;
        }
        else if (option == "--no-midi")
            midi = false;
        else if (option == "--frame-rate-code")
        {
            if (! intOption (0, 255, value))
                return false;
            frameRateCode = (int) value;
        }
        else if (option == "--frame-offset")
        {
            if (! intOption (INT32_MIN, INT32_MAX, value))
                return false;
            frameOffset = value;
        }
        else if (option == "--no-prepare-wait")
            waitForPrepare = false;
        else if (option == "--list-controls")
            listControls = true;
        else if (option == "--control-name-length")
        {
            if (! intOption (0, 127, value))
                return false;
            controlNameLength = (int) value;
        }
        else if (option == "--quiet-controls")
            quietControls = true;
        else if (option == "--pump-ms")
        {
            if (! intOption (1, 1000, value))
                return false;
            pumpMs = (int) value;
        }
        else if (! option.empty() && option[0] == '-')
        {
            error = "unknown option " + option + " (see --help)";
            return false;
        }
        else if (library.empty())
            library = option;
        else
        {
            error = "more than one plug-in library given";
            return false;
        }
    }

    if (! help && library.empty())
    {
        error = "no plug-in library given (see --help)";
        return false;
    }
    if (! saveState.empty() && instances + script.CountOpenedSlots() > 1 && saveState.find ("%d") == std::string::npos)
    {
        error = "--save-state with several slots needs %d in the file name";
        return false;
    }
    if (seconds >= 0.0)
    {
        // Blocks of the plan's largest size are not assumed: the run stops
        // once this many frames have been rendered.
        blocks = -1;
    }
    return true;
}

} // namespace vexel_host
