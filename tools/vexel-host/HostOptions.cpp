/*
 * Turns the command line into a HostOptions and prints the help, both from one table. Each row of
 * `optionRows` carries an option's name, help and range together with the function that stores its
 * value, so Parse only has to find the row, fetch the argument and call `apply`. Rules that
 * involve several options are checked after the last argument, which is why options may come in
 * any order. HelpText walks the same rows by section and wraps their text into a column. A failure
 * at any stage returns false with the reason in `error`.
 */
#include "HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vexel_host
{
namespace
{
// Accepts a decimal number only if the whole text is one and it lies in [low, high]; otherwise
// `value` is left as it was. "512" passes, while "512x", an empty text and a null pointer do not.
// A leading sign is allowed, which the negative range of --frame-offset needs.
bool ToInt (const char* text, int64_t low, int64_t high, int64_t& value)
{
    if (text == nullptr || *text == 0)
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const auto parsed = std::strtoll (text, &end, 10);
    // `*end` is the first character not taken as part of the number: for "12a" it is 'a', and the
    // text is refused rather than read as 12.
    if (errno != 0 || *end != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// A section only decides under which heading of the help an option is listed; parsing does not
// look at it.
enum class Section { queries, run, gui, midi, output, printing };

// The order here is the order of the help. A new Section needs a row here too, or HelpText would
// leave out its options without a word.
const struct { Section section; const char* heading; } sectionHeadings[] = {
    { Section::queries, "Queries (print the answer and render nothing):" },
    { Section::run, "Run:" },
    { Section::gui, "The editor and real time:" },
    { Section::midi, "MIDI and events:" },
    { Section::output, "State and output:" },
    { Section::printing, "Printing:" },
};

/** One option: how --help shows it and what it does to the options. */
struct OptionRow
{
    // Compared with the whole argument, so "--blocks=5" is an unknown option and the value has to
    // be an argument of its own.
    const char* name;
    const char* alias;    // or null
    // This also decides whether Parse takes the next argument from the command line, not just what
    // the help shows.
    const char* argument; // null: a flag
    Section section;
    const char* help;
    // Only Integer reads these. Rows whose `apply` does not call it carry 0, 0, which is no limit
    // on their values.
    int64_t low, high;    // the range of a whole-number argument
    // Stores the value, or returns false with `error` set, which ends the parse. `value` is null
    // for a flag and non-null for a row with an `argument`.
    bool (*apply) (HostOptions& options, const OptionRow& row, const char* value, std::string& error);

    /** The argument as a whole number in [low, high], else the error. */
    bool Integer (const char* value, int64_t& out, std::string& error) const
    {
        // `out` is written only on success, so a setter that returns early leaves the option at
        // its earlier value.
        if (ToInt (value, low, high, out))
            return true;
        error = std::string (name) + " takes a whole number from " + std::to_string (low) + " to " + std::to_string (high);
        return false;
    }
};

// The setter for whole numbers, with the target field as a template argument so that one function
// serves many rows. The cast to T comes after the range check, so a row's `low` and `high` must
// fit in T. "--instances 300" fails against 1 to 256 and leaves `instances` alone.
template <typename T, T HostOptions::*member>
bool SetInteger (HostOptions& options, const OptionRow& row, const char* value, std::string& error)
{
    int64_t number = 0;
    if (! row.Integer (value, number, error))
        return false;
    options.*member = (T) number;
    return true;
}

// Takes the text as it stands and cannot fail; whether a file or a name is usable is not looked at
// here. If the option is repeated, the last one wins.
template <std::string HostOptions::*member>
bool SetText (HostOptions& options, const OptionRow&, const char* value, std::string&)
{
    options.*member = value;
    return true;
}

// `on` is the value the flag stores, so switches that turn something off, such as --no-midi and
// --no-prepare-wait, share this setter with those that turn something on.
template <bool HostOptions::*member, bool on>
bool SetFlag (HostOptions& options, const OptionRow&, const char*, std::string&)
{
    options.*member = on;
    return true;
}

// The one list behind both parsing and help: an option added here is accepted and documented at
// once. Parse takes the first row that matches, so names and aliases must be unique. The lambdas
// capture nothing, which lets them convert to the plain function pointer in `apply`; what they
// need comes through their parameters.
const OptionRow optionRows[] = {
    { "--list-projects", nullptr, nullptr, Section::queries,
      "the projects of the plug-in's library, one \"project\" line each: its name (what --project and load-project "
      "take), its id and whether it is a factory or a user project",
      0, 0, SetFlag<&HostOptions::listProjects, true> },
    { "--song-length", nullptr, nullptr, Section::queries,
      "the song of each slot's project (after --load-state and --project): its chain entries, the quarter notes "
      "of one pass, the project's tempo, how many seconds the pass lasts at it, and whether the project follows the host's "
      "tempo instead",
      0, 0, SetFlag<&HostOptions::songLength, true> },

    { "--instances", nullptr, "N", Section::run, "plug-in slots in this process (default 1)", 1, 256,
      SetInteger<int, &HostOptions::instances> },
    { "--sample-rate", nullptr, "HZ", Section::run, "host sample rate (default 44100)", 8000, 384000,
      SetInteger<int, &HostOptions::sampleRate> },
    { "--block-size", nullptr, "SPEC", Section::run, "N, a list N,M,... used in turn, or random:MIN:MAX (default 512)", 0, 0,
      [] (HostOptions& options, const OptionRow&, const char* value, std::string& error) {
          // The plan reads its own syntax and words its own error, so this row's range is not
          // used.
          return options.blockSizes.Parse (value, error);
      } },
    { "--seed", nullptr, "N", Section::run, "seed of random block sizes (default 1)", 0, UINT32_MAX,
      [] (HostOptions& options, const OptionRow& row, const char* value, std::string& error) {
          int64_t seed = 0;
          if (! row.Integer (value, seed, error))
              return false;
          // The row's range ends at UINT32_MAX, so the cast loses nothing.
          options.blockSizes.SetSeed ((uint32_t) seed);
          return true;
      } },
    { "--hardware-buffer", nullptr, "N", Section::run,
      "hardware buffer size told to the plug-in (default: the largest block size); the script's "
      "hardware-buffer changes it during the run",
      1, 1 << 16, SetInteger<int, &HostOptions::hardwareBuffer> },
    { "--blocks", nullptr, "N", Section::run, "render calls per slot (default 100); a run is at most a day of audio", 0,
      INT64_C (1) << 40,
      [] (HostOptions& options, const OptionRow& row, const char* value, std::string& error) {
          // Records that a length was asked for, which `blocks` alone cannot show because it has a
          // default. With --gui this is what keeps Parse from making the run open-ended.
          options.lengthGiven = true;
          return SetInteger<int64_t, &HostOptions::blocks> (options, row, value, error);
      } },
    { "--seconds", nullptr, "S", Section::run, "render this long instead of --blocks", 0, 0,
      [] (HostOptions& options, const OptionRow&, const char* value, std::string& error) {
          char* end = nullptr;
          options.lengthGiven = true;
          // `end` shows where the number stopped; the checks below refuse "5s" because of the 's'
          // left over.
          options.seconds = std::strtod (value, &end);
          // The test of `*value` is needed because strtod reads an empty text as 0 and leaves
          // `end` on its terminator, which would pass as zero seconds. strtod also accepts "inf"
          // and "nan", hence isfinite. Negative lengths are refused because Parse reads a negative
          // `seconds` as not given.
          if (*value == 0 || *end != 0 || ! std::isfinite (options.seconds) || options.seconds < 0.0
              || options.seconds > HostOptions::maxRunSeconds)
          {
              error = "--seconds takes a length from 0 to " + std::to_string ((int) HostOptions::maxRunSeconds);
              return false;
          }
          return true;
      } },
    { "--input", nullptr, "KIND", Section::run,
      "what the two inputs carry: silence, sine:HZ, ramp, noise, or wav:FILE (default sine:440)", 0, 0,
      SetText<&HostOptions::input> },
    { "--settle", nullptr, "N", Section::run,
      "before block 0, render up to N blocks (not captured, transport held, no MIDI) until every slot's "
      "plug-in is prepared and reports it has nothing left to send to its engine, so block 0 starts with the "
      "project in place (default 4000)",
      1, 1 << 20, SetInteger<int, &HostOptions::settleBlocks> },
    { "--no-settle", nullptr, nullptr, Section::run,
      "render block 0 first: the render then starts with what the plug-in does before it is prepared and "
      "while its project still reaches its engine",
      0, 0,
      [] (HostOptions& options, const OptionRow&, const char*, std::string&) {
          // Both fields are cleared, so --no-settle also undoes a --settle-exactly that came
          // before it; one that comes after sets both again.
          options.settleBlocks = 0;
          options.settleExactly = false;
          return true;
      } },
    { "--settle-exactly", nullptr, "N", Section::run,
      "as --settle, then render on to N settle blocks in all, so that block 0 finds the engine in the same "
      "state however long the plug-in took to settle (the same bytes on a busy machine)",
      1, 1 << 20,
      [] (HostOptions& options, const OptionRow& row, const char* value, std::string& error) {
          // The count goes into the same field that --settle uses; this flag is what tells the two
          // apart.
          options.settleExactly = true;
          return SetInteger<int, &HostOptions::settleBlocks> (options, row, value, error);
      } },
    { "--no-prepare-wait", nullptr, nullptr, Section::run,
      "render on while the plug-in prepares; by default the render thread waits, after a render the "
      "plug-in answered unprepared, until the prepare has run",
      0, 0, SetFlag<&HostOptions::waitForPrepare, false> },
    { "--pump-ms", nullptr, "N", Section::run, "length of one message-loop slice (default 5)", 1, 1000,
      SetInteger<int, &HostOptions::pumpMs> },

    { "--gui", nullptr, nullptr, Section::gui,
      "gives each slot's editor a window of its own on the X display (DISPLAY), which follows the editor's size, "
      "and runs in real time: the render thread keeps to the audio device's clock while the main thread runs "
      "the plug-in's message loop and the script's UI commands (below). Without --blocks or --seconds the run "
      "lasts until the windows are closed. Without a display it fails at once",
      0, 0, SetFlag<&HostOptions::gui, true> },
    { "--audio-device", nullptr, "DEVICE", Section::gui,
      "plays every slot's main pair, summed, on the ALSA playback device of that name (default, hw:0, ...), whose "
      "clock paces the run; without it a real-time run keeps to a null device that plays nothing at the host's "
      "rate",
      0, 0, SetText<&HostOptions::audioDevice> },

    { "--midi-file", nullptr, "FILE", Section::midi, "Standard MIDI File played to every slot from the start", 0, 0,
      SetText<&HostOptions::midiFile> },
    { "--no-midi", nullptr, nullptr, Section::midi, "refuse the plug-in's MIDI log-in", 0, 0, SetFlag<&HostOptions::midi, false> },
    { "--script", nullptr, "FILE", Section::midi, "event script, one event a line (see below)", 0, 0,
      [] (HostOptions& options, const OptionRow&, const char* value, std::string& error) {
          // The script is read while the command line is parsed, so an error in it stops the parse
          // like a bad option. Its events share one HostScript with those of --at.
          return options.script.ParseFile (value, error);
      } },
    { "--at", nullptr, "\"LINE\"", Section::midi, "one script line, its leading \"at\" optional; may be repeated", 0, 0,
      [] (HostOptions& options, const OptionRow&, const char* value, std::string& error) {
          std::string line = value;
          // Looks for the prefix only at position 0. "0 play" becomes "at 0 play", and "at 0 play"
          // is left as it is.
          if (line.rfind ("at ", 0) != 0)
              line = "at " + line;
          // The counter goes up with each --at, so each of these lines is parsed under a number of
          // its own.
          return options.script.ParseLine (line, ++options.scriptLines, error);
      } },

    { "--load-state", nullptr, "FILE", Section::output, "state chunk loaded into each slot before rendering", 0, 0,
      SetText<&HostOptions::loadState> },
    { "--project", nullptr, "NAME", Section::output,
      "the library's project of that name (a factory one before a user one) made current in each slot through "
      "the plug-in's preset manager before rendering, after --load-state; --settle then waits for its sending",
      0, 0, SetText<&HostOptions::project> },
    { "--save-state", nullptr, "FILE", Section::output,
      "state chunk saved from each slot after rendering (%d in FILE is replaced by the slot number; needed for "
      "saving with more than one slot, slots made by open-slot included)",
      0, 0, SetText<&HostOptions::saveState> },
    { "--output-dir", nullptr, "DIR", Section::output,
      "writes slotN-main.wav (32-bit float) per slot, from the block the slot opens to the one it closes at", 0, 0,
      SetText<&HostOptions::outputDir> },
    { "--all-outputs", nullptr, nullptr, Section::output, "also writes slotN-auxKK.wav for the 16 aux pairs", 0, 0,
      SetFlag<&HostOptions::allOutputs, true> },
    { "--levels", nullptr, nullptr, Section::output,
      "after writing, each file's path, length in seconds and frames, and peak and RMS in dBFS of its pair", 0, 0,
      SetFlag<&HostOptions::levels, true> },

    { "--list-controls", nullptr, nullptr, Section::printing, "every control's id, name, value and text", 0, 0,
      SetFlag<&HostOptions::listControls, true> },
    { "--control-name-length", nullptr, "N", Section::printing, "longest control name asked for (default 31)", 0, 127,
      SetInteger<int, &HostOptions::controlNameLength> },
    { "--quiet-controls", nullptr, nullptr, Section::printing, "do not print the plug-in's control changes", 0, 0,
      SetFlag<&HostOptions::quietControls, true> },
    { "--events", nullptr, nullptr, Section::printing,
      "print the plug-in's kernel events (\"event\" lines: many thousands a minute)", 0, 0,
      SetFlag<&HostOptions::events, true> },
    { "--usage", nullptr, nullptr, Section::printing,
      "print the whole process's CPU seconds, peak resident bytes and context switches at the library's "
      "opening, before block 0 (after settling), after the last block and once the library is closed",
      0, 0, SetFlag<&HostOptions::usage, true> },
    { "--frame-rate-code", nullptr, "N", Section::printing, "host time-code frame-rate code (default 0: none)", 0, 255,
      SetInteger<int, &HostOptions::frameRateCode> },
    { "--frame-offset", nullptr, "N", Section::printing, "host time-code offset in frames (default 0)", INT32_MIN, INT32_MAX,
      SetInteger<int64_t, &HostOptions::frameOffset> },
    { "--help", "-h", nullptr, Section::printing, "this text", 0, 0, SetFlag<&HostOptions::help, true> },
};

// The text begins right after the opening delimiter, so the help starts with "usage:" and not with
// an empty line.
constexpr const char* helpIntroduction = R"(usage: vexel-host [options] PLUGIN_LIBRARY

Loads a plug-in shared library through its entry points (WinPlugInOpen,
NewPlugIn, _PI_GetRoutineDescriptor, WinPlugInClose) and drives it as a host
does: creates the slots, initialises them, renders on a real-time thread of
its own while the main thread runs the plug-in's message loop, and prints what
happens. Output lines are "what key=value ...".
)";

// The line break after the opening delimiter is wanted here: it sets this part off from the script
// help that HelpText puts before it.
constexpr const char* helpClosing = R"(
Exit status: 0 success, 2 bad command line or input (a script event past the
run's last block included), a library that cannot be loaded, or with --gui no
X display or audio device to run on, 3 a failure
while running: a slot refused, a state file that cannot be used, a command
that failed. The error says why, and the run ends there: the other commands
of its block still run, but no block is rendered after it, and the files
written so far are closed.

Examples (vexel-rtas.so is the plug-in, in build/release/PlugInsVST/ of a
build; a fresh data folder starts with the factory library in it):

The library's projects:
    vexel-host --list-projects vexel-rtas.so
A drum's level, pan and tune by their host names, on the project a fresh
library starts with (--list-controls lists the host names):
    vexel-host --seconds 2 --output-dir drum --levels \
      --at "0 parameter 1 BD Vol 0.6" --at "0 parameter 1 BD Pan 0.3" \
      --at "0 parameter 1 BD Pitch 0.7" --at "1 pad 1 100" vexel-rtas.so
A factory song at the project's own tempo, as long as one pass of it:
    vexel-host --project "Analog Heat" --song-length vexel-rtas.so
    vexel-host --project "Analog Heat" --seconds 40 --output-dir song --levels \
      --at "0 song-mode on" --at "0 follow-tempo project" --at "0 play" vexel-rtas.so
A MIDI file played through a factory kit (notes 36 to 51 are pads 1 to 16):
    vexel-host --project "Hand Drums" --midi-file groove.mid --seconds 6 \
      --output-dir midi --levels vexel-rtas.so
A plate reverb on return 1, and the snare sent to it:
    vexel-host --project "Analog Heat" --seconds 6 --output-dir reverb --levels \
      --at "0 effect return 1 Plate" --at "0 parameter 3 SD S1 0.8" --at "0 play" \
      vexel-rtas.so
The state saved at the end of a run, and the next run started from it:
    vexel-host --project "Neon Circuit" --at "0 metronome on" --blocks 10 \
      --save-state neon.state vexel-rtas.so
    vexel-host --load-state neon.state --seconds 6 --output-dir state --levels \
      --at "0 play" vexel-rtas.so
The editor in a window of its own on the X display, the project playing in
real time for ten seconds (without --seconds, until the window is closed),
its metronome button clicked and a picture of the window taken:
    vexel-host --gui --project "Analog Heat" --seconds 10 --at "0 play" \
      --at "2s click 345 15" --at "3s screenshot editor.png" vexel-rtas.so
Pattern 1 of bank A and the song written as WAV files by the plug-in's export:
    vexel-host --project "Analog Heat" --blocks 1 \
      --at "0 export-audio A 1 pattern.wav" --at "0 export-song song.wav" vexel-rtas.so
)";

/** `name`, then `text` wrapped to `width` columns from column `indent`; a
    name that reaches the column gets its text on the next line. */
std::string Wrapped (const std::string& name, const std::string& text, size_t indent, size_t width = 78)
{
    std::string out = name;
    // The + 1 keeps at least one space between name and text. With indent 27, "  --block-size
    // SPEC" has 19 characters and gets 8 spaces; a name of 26 still fits with one space, and one
    // of 27 sends its text to the next line.
    if (out.size() + 1 > indent)
        out += "\n" + std::string (indent, ' ');
    else
        out += std::string (indent - out.size(), ' ');

    // Reading by words turns any run of spaces or line breaks in `text` into a single break point,
    // so the help strings can be split anywhere in the source where a space remains.
    std::istringstream words (text);
    size_t column = indent;
    bool lineStart = true;
    for (std::string word; words >> word;)
    {
        // The 1 counts the space before the word. At column 70 with width 78, a word of 7
        // characters ends at 78 and stays, while one of 8 moves to the next line. A word too long
        // for any line is written whole past the width, since at the start of a line no further
        // break is made.
        if (! lineStart && column + 1 + word.size() > width)
        {
            out += "\n" + std::string (indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (! lineStart)
        {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    return out + "\n";
}
} // namespace

// Joins the introduction, the options by section, the script's own help and the closing text. It
// depends on no parsed option.
std::string HostOptions::HelpText()
{
    // The longest name cell in the table, "  --control-name-length N", has 25 characters, so each
    // name now shares a line with the start of its text.
    constexpr size_t nameColumn = 27;
    std::string text = helpIntroduction;
    for (const auto& heading : sectionHeadings)
    {
        text += std::string ("\n") + heading.heading + "\n";
        // The whole table is scanned for each heading, so rows of a section need not stand
        // together; they are listed in table order.
        for (const auto& row : optionRows)
            if (row.section == heading.section)
            {
                // Builds cells such as "  --help, -h" or "  --seconds S".
                std::string name = std::string ("  ") + row.name + (row.alias != nullptr ? std::string (", ") + row.alias : "")
                                 + (row.argument != nullptr ? std::string (" ") + row.argument : "");
                text += Wrapped (name, row.help, nameColumn);
            }
    }
    text += "\n" + HostScript::HelpText() + helpClosing;
    return text;
}

// Reads the arguments from left to right, skipping argv[0], and stops at the first error. Options
// before the error have already been stored, so after false the object is only partly filled. The
// plug-in library is the one argument that is not an option and may stand anywhere among them.
bool HostOptions::Parse (int argc, const char* const* argv, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const auto row = std::find_if (std::begin (optionRows), std::end (optionRows), [&option] (const OptionRow& r) {
            return option == r.name || (r.alias != nullptr && option == r.alias);
        });
        if (row != std::end (optionRows))
        {
            const char* value = nullptr;
            if (row->argument != nullptr)
            {
                if (i + 1 >= argc)
                {
                    error = option + " takes a value";
                    return false;
                }
                // The next argument is taken as the value whatever it looks like, so
                // "--frame-offset -5" works. The increment keeps the loop from reading the value
                // again as an option.
                value = argv[++i];
            }
            if (! row->apply (*this, *row, value, error))
                return false;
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

    // --help alone is a complete command line, so the missing library is excused for it.
    if (! help && library.empty())
    {
        error = "no plug-in library given (see --help)";
        return false;
    }
    // Counts the slots the script opens as well as those of --instances, since each saves a state:
    // one instance and one opened slot make 2, so "end.state" is refused and "end-%d.state"
    // passes. Without %d the slots would all write to the same file.
    if (! saveState.empty() && instances + script.CountOpenedSlots() > 1 && saveState.find ("%d") == std::string::npos)
    {
        error = "--save-state with several slots needs %d in the file name";
        return false;
    }
    // These commands are performed at a slot's editor window, and such windows are opened only
    // with --gui.
    if (script.HasUiCommands() && ! gui)
    {
        error = "the script's UI commands (click, drag, screenshot, ...) need --gui";
        return false;
    }
    // Must come before the test of `seconds` below, which then handles the open-ended run like one
    // given with --seconds.
    if (gui && ! lengthGiven)
    {
        // As long as a user keeps the windows open, up to a day.
        untilClosed = true;
        seconds = maxRunSeconds;
    }
    // A `seconds` of 0 or more means the length is given in time, and it wins over --blocks in
    // whatever order the two came. Otherwise the block count is held to a day: at 44100 Hz that is
    // 3810240000 frames, so with a smallest block of 512 at most 7441875 blocks pass. Dividing the
    // limit, instead of multiplying `blocks` by the size, avoids a product that could overflow,
    // but needs a smallest size above 0. The test stands after the loop because --sample-rate and
    // --block-size may follow --blocks.
    if (seconds >= 0.0)
    {
        // Blocks of the plan's largest size are not assumed: the run stops
        // once this many frames have been rendered.
        blocks = -1;
    }
    else if (const auto longest = (int64_t) (maxRunSeconds * sampleRate); blocks > longest / blockSizes.GetSmallest())
    {
        // Every block has at least the plan's smallest size.
        error = "--blocks " + std::to_string (blocks) + " of " + std::to_string (blockSizes.GetSmallest())
              + " frames or more is longer than a day at " + std::to_string (sampleRate) + " Hz";
        return false;
    }
    return true;
}

} // namespace vexel_host
