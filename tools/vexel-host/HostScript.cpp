/*
 * Turns the text of a host script into a list of events and prints the help for its commands.
 * ParseFile hands each line to ParseLine, which reads the time and an optional slot, then finds
 * the command. Names known to platform::UiCommand are parsed there; the others are looked up in
 * commandRows, whose row supplies the thread and the parser that fills the event. HelpText is
 * built from the same table, so grammar and help stay together. Accepted events collect in
 * `events`. Those given in seconds have no real block until PlaceTimes has run, so it has to come
 * before GetSortedEvents.
 */
#include "HostScript.h"

#include "HostOptions.h"

#include "PlugInsVST/VXD/parameters/ParameterId.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vexel_host
{
// The hardware-buffer command is listed under Group::transport in the help but does not count as
// transport here.
bool ScriptEvent::IsTransport() const noexcept
{
    return command == Command::tempo || command == Command::timeSignature || command == Command::play
        || command == Command::stop || command == Command::locate;
}

namespace
{
using C = ScriptEvent::Command;

// 65536 frames, itself allowed. The hardware-buffer parser uses it for both the check and the
// error text.
constexpr int maxHardwareBuffer = 1 << 16;

// Reads a whole word as an integer within low..high, both ends included. `value` is written on
// success alone, so a caller's default survives a failure.
bool ToInteger (const std::string& text, int64_t low, int64_t high, int64_t& value)
{
    if (text.empty())
        return false;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // left there would make a good number fail.
    errno = 0;
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "0x90" is 144, and "010" is octal, so 8 and not 10.
    const auto parsed = std::strtoll (text.c_str(), &end, 0);
    // The test of *end refuses trailing characters, as in "12x" or "1.5", where strtoll stops
    // early without an error.
    if (errno != 0 || end == text.c_str() || *end != 0 || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// Reads a whole word as a finite double. Unlike ToInteger it may change `value` even when it
// returns false, so callers must not use the value after a failure.
bool ToNumber (const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod (text.c_str(), &end);
    // strtod accepts "nan" and "inf" and turns "1e999" into infinity; isfinite refuses all three.
    return end != text.c_str() && *end == 0 && std::isfinite (value);
}

/** v = x × 4294967295 − 2147483648, rounded: the host's side of the control scale. */
int32_t ToControlValue (double x)
{
    // 0 gives -2147483648 and 1 gives 2147483647. 0.5 gives -0.5 before rounding, which becomes 0
    // in the default rounding mode (ties go to the even number).
    const auto v = std::nearbyint (std::clamp (x, 0.0, 1.0) * 4294967295.0 - 2147483648.0);
    // Converting a double outside the int32 range is undefined behaviour, so the bounds are held
    // once more before the cast.
    return (int32_t) std::clamp (v, -2147483648.0, 2147483647.0);
}

/** What a command's parser gets: its name and arguments; it fills the event
    or says why it cannot. */
struct Line
{
    // A reference, as `event` is: a Line must not outlive the ParseLine call whose words and event
    // it points to.
    const std::string& command;
    // A copy of the words after the command, so TakeThread can remove one without touching
    // ParseLine's own list.
    std::vector<std::string> args;
    ScriptEvent& event;
    std::string why;

    bool Count (size_t low, size_t high) const { return args.size() >= low && args.size() <= high; }
    // Returns false so that a parser can end with `return check || line.Fail (...)`, setting the
    // reason just when the check fails.
    bool Fail (const std::string& reason)
    {
        why = reason;
        return false;
    }
    /** A trailing audio|main picks the thread of a control change. */
    void TakeThread()
    {
        // Has to run before the parser counts its arguments: "control 3 0.5 main" has three, and
        // passes the check for two once "main" is taken off. Without a thread word, the event
        // keeps the thread ParseLine copied from the command's row.
        if (! args.empty() && (args.back() == "main" || args.back() == "audio"))
        {
            event.onMainThread = args.back() == "main";
            args.pop_back();
        }
    }
};

/** The groups --help lists the commands in, each under its own heading. */
enum class Group { transport, midi, controls, mainThread, settings, testCommands };

struct GroupText
{
    Group group;
    const char* heading;
};

// The order here is the order of the help. A group without an entry would have its commands left
// out of the help, though they would still parse.
const GroupText groupTexts[] = {
    { Group::transport, "The host, on the render thread before the block:" },
    { Group::midi, "MIDI to the plug-in, at FRAME of the block:" },
    { Group::controls, "Controls, from the render thread (audio, the default) or the main thread (main):" },
    { Group::mainThread, "Main thread, while the render thread waits before the block:" },
    { Group::settings, "The plug-in's settings, written as the editor writes them, on the main thread:" },
    { Group::testCommands, "The plug-in's test commands, on the main thread: a pad pressed (or released with 0) "
                           "as the controller does it, the plug-in's own audio export, its projects:" },
};

// One command of the script language: what the help shows, how ParseLine may call it and which
// parser fills the event.
struct CommandRow
{
    const char* name;
    const char* arguments; // as --help shows them; [..] is optional
    // Used by HelpText alone; it has no effect on how the command is parsed or on which thread it
    // runs.
    Group group;
    bool slotPrefix;       // false: the command is the host's or a slot's own, not sent to a slot
    // The default for the event. ParseLine copies it before calling `parse`, so a trailing audio
    // or main can still replace it.
    bool onMainThread;
    // Several names may share one command: note-on, note-off, cc and midi all become C::midi and
    // differ just in the bytes they store.
    C command;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing. It returns false after setting the reason with Fail.
    bool (*parse) (Line& line);
    const char* help;      // more than the synopsis says, or null
};

bool NoArgument (Line& line)
{
    return line.Count (0, 0) || line.Fail (line.command + " takes no argument");
}

bool ChannelMessage (Line& line)
{
    // `b` stays 0 when note-off is given without a velocity, so the message still has three bytes.
    int64_t channel = 0, a = 0, b = 0;
    const bool noteOff = line.command == "note-off";
    const auto& args = line.args;
    // The count is tested first, which is what makes args[0] and args[1] valid in the tests after
    // it.
    if (! line.Count (noteOff ? 2 : 3, 3) || ! ToInteger (args[0], 1, 16, channel) || ! ToInteger (args[1], 0, 127, a)
        || (args.size() == 3 && ! ToInteger (args[2], 0, 127, b)))
        return line.Fail (line.command + " takes CHANNEL(1-16) NUMBER(0-127) VALUE(0-127)");
    // Whatever is neither note-on nor note-off is sent as a control change, so a new row using
    // this parser needs its own status here.
    const int status = line.command == "note-on" ? 0x90 : noteOff ? 0x80 : 0xB0;
    auto& event = line.event;
    // Channels are 1 to 16 in the script and 0 to 15 in the low four bits: "note-on 10 36 100"
    // gives 0x99, 36, 100.
    event.bytes[0] = uint8_t (status | (channel - 1));
    event.bytes[1] = uint8_t (a);
    event.bytes[2] = uint8_t (b);
    event.byteCount = 3;
    return true;
}

/** The words of `args` from `first` on, one space between each. */
std::string Words (const std::vector<std::string>& args, size_t first, size_t end)
{
    // `end` is exclusive. The line was split at white space, so several spaces inside a name come
    // back as one. An empty range gives an empty string, which save-project relies on when no name
    // is given.
    std::string text;
    for (size_t i = first; i < end; ++i)
        text += (i > first ? " " : "") + args[i];
    return text;
}

/** A setting by the job it does: one of two words, written as the value of one parameter. */
template <int id, const char* const* words>
bool NamedSetting (Line& line)
{
    // args[0] is a std::string, so this compares the text and not the pointers in `words`.
    if (! line.Count (1, 1) || (line.args[0] != words[0] && line.args[0] != words[1]))
        return line.Fail (line.command + " takes " + words[0] + " or " + words[1]);
    line.event.first = id;
    // The first word of the pair means 1 and the second 0, so the order within onOff and
    // hostOrProject carries the meaning: "follow-tempo host" writes 1.
    line.event.number = line.args[0] == words[0] ? 1.0 : 0.0;
    return true;
}

// At namespace scope because NamedSetting takes the array's address as a template argument, which
// needs static storage.
constexpr const char* onOff[] = { "on", "off" };
// The host's tempo followed (1), or the project's own (0).
constexpr const char* hostOrProject[] = { "host", "project" };

namespace P = NORVELL_VEXEL::ParameterIds;

bool StateFile (Line& line)
{
    // A path with a space in it has been split into two arguments and is refused here.
    if (! line.Count (1, 1))
        return line.Fail (line.command + " takes a file");
    line.event.text = line.args[0];
    return true;
}

// The grammar and the help in one table; a new command needs a row here. Rows of a group appear in
// the help in this order. ParseLine tries the UI command names first, so a row with the same name
// as one of those would not be reached.
const CommandRow commandRows[] = {
    { "tempo", "BPM", Group::transport, true, false, C::tempo,
      [] (Line& line) {
          auto& number = line.event.number;
          return (line.Count (1, 1) && ToNumber (line.args[0], number) && number > 0.0 && number <= 999.0)
              || line.Fail ("tempo takes one BPM above 0");
      },
      nullptr },
    { "timesig", "NUM DEN", Group::transport, true, false, C::timeSignature,
      [] (Line& line) {
          int64_t num = 0, den = 0;
          if (! line.Count (2, 2) || ! ToInteger (line.args[0], 1, 64, num) || ! ToInteger (line.args[1], 1, 64, den))
              return line.Fail ("timesig takes NUMERATOR DENOMINATOR");
          line.event.first = (int32_t) num;
          line.event.second = (int32_t) den;
          return true;
      },
      nullptr },
    { "play", "", Group::transport, true, false, C::play, NoArgument, nullptr },
    { "stop", "", Group::transport, true, false, C::stop, NoArgument, nullptr },
    { "locate", "QUARTER_NOTES", Group::transport, true, false, C::locate,
      [] (Line& line) {
          // Any finite position is accepted, negative ones included.
          return (line.Count (1, 1) && ToNumber (line.args[0], line.event.number))
              || line.Fail ("locate takes a position in quarter notes");
      },
      nullptr },
    { "hardware-buffer", "N", Group::transport, false, false, C::hardwareBuffer,
      [] (Line& line) {
          int64_t size = 0;
          if (! line.Count (1, 1) || ! ToInteger (line.args[0], 1, maxHardwareBuffer, size))
              return line.Fail ("hardware-buffer takes a size from 1 to " + std::to_string (maxHardwareBuffer));
          line.event.first = (int32_t) size;
          return true;
      },
      "the host's hardware buffer is N frames from this block on, as when its "
      "user changes it while the host runs: the plug-ins are told, and render "
      "calls longer than N frames are cut to N; a plug-in prepared for a smaller "
      "buffer gets longer calls than it was prepared for" },

    { "note-on", "CH NOTE VEL", Group::midi, true, false, C::midi, ChannelMessage, nullptr },
    { "note-off", "CH NOTE [VEL]", Group::midi, true, false, C::midi, ChannelMessage, nullptr },
    { "cc", "CH NUM VAL", Group::midi, true, false, C::midi, ChannelMessage, nullptr },
    { "midi", "B [B [B [B]]]", Group::midi, true, false, C::midi,
      [] (Line& line) {
          // The upper limit also bounds the index into event.bytes below.
          if (! line.Count (1, 4))
              return line.Fail ("midi takes one to four bytes");
          for (const auto& arg : line.args)
          {
              int64_t value = 0;
              if (! ToInteger (arg, 0, 255, value))
                  return line.Fail ("bad MIDI byte '" + arg + "'");
              // byteCount is both the length and the place of the next byte. The bytes are stored
              // as written, without a check that they form a MIDI message; "midi 0x90 60 100"
              // stores 144, 60, 100.
              line.event.bytes[line.event.byteCount++] = uint8_t (value);
          }
          return true;
      },
      nullptr },

    { "control", "INDEX VALUE_0_TO_1 [audio|main]", Group::controls, true, false, C::control,
      [] (Line& line) {
          // Taken off first, or the thread word would be counted as a third argument.
          line.TakeThread();
          int64_t index = 0;
          double x = 0.0;
          if (! line.Count (2, 2) || ! ToInteger (line.args[0], 1, 1 << 20, index))
              return line.Fail ("control takes INDEX VALUE [audio|main]");
          if (! ToNumber (line.args[1], x) || x < 0.0 || x > 1.0)
              return line.Fail ("control values run from 0 to 1");
          line.event.first = (int32_t) index;
          // Stored on the same signed 32-bit scale that control-raw takes, so "control 3 0" and
          // "control-raw 3 -2147483648" make the same event apart from the line number.
          line.event.second = ToControlValue (x);
          return true;
      },
      nullptr },
    { "control-raw", "INDEX INT32 [audio|main]", Group::controls, true, false, C::control,
      [] (Line& line) {
          line.TakeThread();
          int64_t index = 0, value = 0;
          if (! line.Count (2, 2) || ! ToInteger (line.args[0], 1, 1 << 20, index))
              return line.Fail ("control-raw takes INDEX VALUE [audio|main]");
          if (! ToInteger (line.args[1], INT32_MIN, INT32_MAX, value))
              return line.Fail ("control-raw takes a signed 32-bit value");
          line.event.first = (int32_t) index;
          line.event.second = (int32_t) value;
          return true;
      },
      nullptr },
    { "bypass", "on|off [audio|main]", Group::controls, true, false, C::bypass,
      [] (Line& line) {
          line.TakeThread();
          if (! line.Count (1, 1) || (line.args[0] != "on" && line.args[0] != "off"))
              return line.Fail ("bypass takes on or off");
          // The state goes into `second`, where the control commands put their value; `first` is
          // left alone, as bypass has no index.
          line.event.second = line.args[0] == "on" ? 1 : 0;
          return true;
      },
      nullptr },

    { "save-state", "FILE", Group::mainThread, true, true, C::saveState, StateFile, nullptr },
    { "load-state", "FILE", Group::mainThread, true, true, C::loadState, StateFile, nullptr },
    { "open-view", "", Group::mainThread, true, true, C::openView, NoArgument, nullptr },
    { "close-view", "", Group::mainThread, true, true, C::closeView, NoArgument, nullptr },
    { "pump", "MS", Group::mainThread, true, true, C::pump,
      [] (Line& line) {
          int64_t ms = 0;
          if (! line.Count (1, 1) || ! ToInteger (line.args[0], 0, 600000, ms))
              return line.Fail ("pump takes milliseconds");
          line.event.first = (int32_t) ms;
          return true;
      },
      nullptr },
    { "status", "", Group::mainThread, true, true, C::status, NoArgument, nullptr },
    { "controls", "", Group::mainThread, true, true, C::controls, NoArgument, "every control's value and text" },
    { "open-slot", "", Group::mainThread, false, true, C::openSlot,
      [] (Line& line) { return line.Count (0, 0) || line.Fail ("open-slot takes no argument"); },
      "makes a new slot as a host does when a plug-in is inserted: it is "
      "created, initialised and rendered from that block on (prepared as at the "
      "start), numbered after the last slot made; it takes no --load-state and "
      "hears the MIDI due from that block on" },
    { "close-slot", "N", Group::mainThread, false, true, C::closeSlot,
      [] (Line& line) {
          int64_t number = 0;
          // 0 is refused: it means all slots in a prefix, but here one slot has to be named. The
          // number goes into `first` and not into event.slot, since this row takes no slot prefix.
          if (! line.Count (1, 1) || ! ToInteger (line.args[0], 1, 4096, number))
              return line.Fail ("close-slot takes a slot number");
          line.event.first = (int32_t) number;
          return true;
      },
      "removes slot N as a host does when a plug-in is taken out: the render "
      "thread stops rendering it before the block, then the main thread prints "
      "its summary and destroys it. Slot numbers are never reused" },

    { "parameter", "ID|NAME VALUE", Group::settings, true, true, C::parameter,
      [] (Line& line) {
          const auto& args = line.args;
          int64_t id = 0;
          // The value is the last word, so it is read from the back; everything before it is the
          // id or the name.
          if (args.size() < 2 || ! ToNumber (args.back(), line.event.number))
              return line.Fail ("parameter takes ID VALUE or NAME VALUE");
          // One number before the value is an id; anything else is a name, which may hold spaces.
          if (args.size() == 2 && ToInteger (args[0], INT32_MIN, INT32_MAX, id))
              line.event.first = (int32_t) id;
          else
          {
              // noId tells whoever runs the event that the parameter has to be found by the name
              // in `text`.
              line.event.first = ScriptEvent::noId;
              line.event.text = Words (args, 0, args.size() - 1);
          }
          return true;
      },
      "writes a parameter's value, the parameter given by its id or by the name the "
      "plug-in gives it now (as --list-controls shows the host's ones, spaces and case aside: "
      "\"1 BD Vol\"); the value must lie in the parameter's range" },
    { "song-mode", "on|off", Group::settings, true, true, C::parameter, NamedSetting<P::songMode, onOff>,
      "the sequencer plays the project's song chain, or the pattern chosen" },
    { "follow-tempo", "host|project", Group::settings, true, true, C::parameter, NamedSetting<P::followHostTempo, hostOrProject>,
      "the project plays at the host's tempo (the script's tempo), or at its own" },
    { "metronome", "on|off", Group::settings, true, true, C::parameter, NamedSetting<P::metronome, onOff>, nullptr },
    { "effect", "SLOT NAME", Group::settings, true, true, C::effect,
      [] (Line& line) {
          const auto& args = line.args;
          int64_t track = 1, slot = 0;
          const bool insert = ! args.empty() && args[0] == "insert";
          // Position of the effect name's first word; the slot number stands just before it. In
          // "insert 5 2 NAME" that is index 3, in "master 2 NAME" index 2.
          const size_t nameAt = insert ? 3 : 2;
          // Requiring more than nameAt words guarantees at least one word of the name, and makes
          // the indexed reads that follow valid.
          const bool slotOk = args.size() > nameAt && ToInteger (args[nameAt - 1], 1, 2, slot)
                           && (! insert || ToInteger (args[1], 1, 16, track))
                           && (insert || args[0] == "master" || args[0] == "return");
          if (! slotOk)
              return line.Fail ("effect takes SLOT NAME, SLOT master N, return N or insert TRACK(1-16) N, N 1 or 2");
          // Insert ids run by track within each insert number: "insert 5 2" gives
          // insertEffect2Kind + 4. This depends on the 16 track ids of each kind being
          // consecutive.
          const int first = insert ? (slot == 1 ? P::insertEffect1Kind : P::insertEffect2Kind) + (int) track - 1
                          : args[0] == "master" ? P::masterEffect1Kind : P::returnEffect1Kind;
          // Master and return ids run by slot instead, so "master 2" is masterEffect1Kind + 1. For
          // an insert, the slot was already used to choose the base id.
          line.event.first = insert ? first : first + (int) slot - 1;
          line.event.text = Words (args, nameAt, args.size());
          return true;
      },
      "puts the effect of that name (as the slot's menu names it, case aside; \"none\" empties the slot) "
      "into SLOT: master N or return N (N 1 or 2), or insert TRACK N, a track's (1 to 16) insert 1 or 2" },

    { "pad", "TRACK(1-16) VELOCITY(0-127)", Group::testCommands, true, true, C::pad,
      [] (Line& line) {
          int64_t track = 0, velocity = 0;
          if (! line.Count (2, 2) || ! ToInteger (line.args[0], 1, 16, track) || ! ToInteger (line.args[1], 0, 127, velocity))
              return line.Fail ("pad takes TRACK(1-16) VELOCITY(0-127)");
          // The track stays 1-based here and in connections, while load-layer-sample stores it
          // 0-based. Code that runs these events has to keep them apart.
          line.event.first = (int32_t) track;
          line.event.second = (int32_t) velocity;
          return true;
      },
      nullptr },
    { "export-audio", "BANK(A-D) PATTERN(1-16|all) FILE", Group::testCommands, true, true, C::exportAudio,
      [] (Line& line) {
          const auto& args = line.args;
          int64_t pattern = 0;
          // The bank is a single capital letter; "a" is refused.
          const bool bankOk = args.size() == 3 && args[0].size() == 1 && args[0][0] >= 'A' && args[0][0] <= 'D';
          if (! bankOk || (args[1] != "all" && ! ToInteger (args[1], 1, 16, pattern)))
              return line.Fail ("export-audio takes BANK(A-D) PATTERN(1-16|all) FILE");
          line.event.first = args[0][0] - 'A';
          // "B 16" gives first = 1 and second = 15; "B all" gives second = -1, which no single
          // pattern can produce.
          line.event.second = args[1] == "all" ? -1 : (int32_t) pattern - 1;
          line.event.text = args[2];
          return true;
      },
      "renders one pattern or a whole bank into a 16-bit stereo WAV file through "
      "the plug-in's export (the render thread waits meanwhile) and prints whether "
      "the file was written" },
    { "export-song", "FILE", Group::testCommands, true, true, C::exportAudio,
      [] (Line& line) {
          if (! line.Count (1, 1))
              return line.Fail ("export-song takes a file");
          // Shares C::exportAudio with export-audio, whose banks are 0 to 3, so a negative value
          // here cannot be mistaken for a bank.
          line.event.first = -2; // the song chain
          line.event.second = 0;
          line.event.text = line.args[0];
          return true;
      },
      "the same for the song chain's patterns in order" },
    { "export-project", "FILE", Group::testCommands, true, true, C::exportProject, StateFile,
      "exports the current project with its samples and author image into one "
      "file (\".vxk\") and prints whether it was written" },
    { "load-project", "NAME", Group::testCommands, true, true, C::loadProject,
      [] (Line& line) {
          if (line.args.empty())
              return line.Fail ("load-project takes a project's name");
          // A name may hold spaces.
          line.event.text = Words (line.args, 0, line.args.size());
          return true;
      },
      "makes the library's project of that id or name (a factory one before a user one) the "
      "current project through the plug-in's loader, and prints whether it was read; its "
      "programs reach the engine over the next blocks" },
    { "load-layer-sample", "TRACK(1-16) LAYER(1-6) FILE", Group::testCommands, true, true, C::loadLayerSample,
      [] (Line& line) {
          int64_t track = 0, layer = 0;
          if (line.args.size() != 3 || ! ToInteger (line.args[0], 1, 16, track) || ! ToInteger (line.args[1], 1, 6, layer))
              return line.Fail ("load-layer-sample takes TRACK(1-16) LAYER(1-6) FILE");
          // Track and layer are both stored from 0: "load-layer-sample 16 6 FILE" gives 15 and 5.
          line.event.first = (int32_t) track - 1;
          line.event.second = (int32_t) layer - 1;
          line.event.text = line.args[2];
          return true;
      },
      "loads a WAV or AIFF file into a sample layer of a track, as a file dropped on the "
      "instrument editor's layer does (the track becomes a sample instrument), and prints "
      "whether it was loaded" },
    { "import-project", "FILE", Group::testCommands, true, true, C::importProject, StateFile,
      "imports an exported project into the library, as a new project under "
      "\"User\" named after the file, and prints whether it was imported" },
    { "save-project", "[NAME]", Group::testCommands, true, true, C::saveProject,
      [] (Line& line) {
          // No argument count is checked, because the name is optional; an empty `text` stands for
          // saving without a name.
          line.event.text = Words (line.args, 0, line.args.size());
          return true;
      },
      "saves the current project through the plug-in's saver: without a name a "
      "user project where it is and a factory one as a user copy; with a name "
      "as a new user project of that name, which becomes the current one; "
      "prints whether it was written" },
    { "undo", "", Group::testCommands, true, true, C::undo, NoArgument,
      "takes the last edit back as the controller's undo key (shift with it) does, and prints the "
      "undo history after, as undo-depth does" },
    { "redo", "", Group::testCommands, true, true, C::redo, NoArgument, "the same with the redo key" },
    { "undo-depth", "", Group::testCommands, true, true, C::undoDepth, NoArgument,
      "prints how many steps the undo history can undo and redo, and the name of the next undo" },
    { "parameter-value", "ID", Group::testCommands, true, true, C::parameterValue,
      [] (Line& line) {
          int64_t id = 0;
          // Negative ids are refused here, though the parameter command accepts them.
          if (! line.Count (1, 1) || ! ToInteger (line.args[0], 0, INT32_MAX, id))
              return line.Fail ("parameter-value takes a parameter's id");
          line.event.first = (int32_t) id;
          return true;
      },
      "prints the value the plug-in holds for the parameter of that id" },
    { "menu-answer", "NAME", Group::testCommands, true, true, C::menuAnswer,
      [] (Line& line) {
          if (line.args.empty())
              return line.Fail ("menu-answer takes an item's text");
          line.event.text = Words (line.args, 0, line.args.size());
          return true;
      },
      "the next popup menu the plug-in opens is answered with its item of that name (or the first "
      "that starts with it, case aside; submenus too), as a user picks it; a menu opened with no "
      "answer waiting is dismissed" },
    { "connections", "TRACK(1-16)", Group::testCommands, true, true, C::connections,
      [] (Line& line) {
          int64_t track = 0;
          if (! line.Count (1, 1) || ! ToInteger (line.args[0], 1, 16, track))
              return line.Fail ("connections takes TRACK(1-16)");
          line.event.first = (int32_t) track;
          return true;
      },
      "prints the connections of the track's program as the plug-in keeps them (what its "
      "engine follows), one \"connection\" line each, and a \"connections\" line with their count" },
};

// Kept apart from groupTexts because the commands under it come from platform::UiCommand and not
// from commandRows.
constexpr const char* uiHeading = "The editor's window (with --gui), on the main thread while the render thread goes on, "
                                  "once the block is reached; X Y count from the editor's top-left corner, and a FILE with "
                                  "%d in it is named for the slot:";

/** `text` wrapped to lines of at most `width` columns, each after `indent`. */
std::string Wrapped (const std::string& text, const std::string& indent, size_t width = 78)
{
    // Reading word by word turns any run of white space into one space, so line breaks in `text`
    // are lost.
    std::istringstream words (text);
    std::string out, line;
    for (std::string word; words >> word;)
    {
        // The 1 is the space before the word. With an indent of 4 and a width of 78, a line holds
        // up to 74 characters of text. A single longer word is not cut but gets a line of its own
        // that runs past the width.
        if (! line.empty() && indent.size() + line.size() + 1 + word.size() > width)
        {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (! line.empty())
        out += indent + line + "\n";
    return out;
}
} // namespace

std::string HostScript::HelpText()
{
    std::string text = Wrapped ("Script lines (\"at BLOCK[:FRAME] [slot N] COMMAND ...\", or \"at SECONDSs ...\" for the "
                                "block that holds that time; slot 0 or none = all); a command that fails says why and ends "
                                "the run before its block is rendered:", "");
    for (const auto& group : groupTexts)
    {
        text += Wrapped (group.heading, " ");
        std::string line;
        // Collected while the synopses are laid out and added after them, so that a group shows
        // its commands first and the explanations below.
        std::string notes;
        for (const auto& row : commandRows)
        {
            if (row.group != group.group)
                continue;
            const std::string synopsis = std::string (row.name) + (*row.arguments != 0 ? " " : "") + row.arguments;
            // 2 is the indent and 3 the " | " between synopses: after a line of 60 characters, a
            // synopsis of 13 still fits (78) and one of 14 starts a new line.
            if (! line.empty() && 2 + line.size() + 3 + synopsis.size() > 78)
            {
                text += "  " + line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " | ") + synopsis;
            if (row.help != nullptr)
                notes += Wrapped (std::string (row.name) + ": " + row.help + (row.slotPrefix ? "" : "; no slot prefix"), "    ");
        }
        if (! line.empty())
            text += "  " + line + "\n";
        text += notes;
    }

    // The UI commands are the driver's own: their synopses come from it.
    text += Wrapped (uiHeading, " ");
    std::string line, notes;
    for (const auto& synopsis : platform::UiCommand::Synopses())
    {
        const std::string written = std::string (synopsis.name) + " " + synopsis.arguments;
        if (! line.empty() && 2 + line.size() + 3 + written.size() > 78)
        {
            text += "  " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " | ") + written;
        if (synopsis.help != nullptr)
            notes += Wrapped (std::string (synopsis.name) + ": " + synopsis.help, "    ");
    }
    return text + "  " + line + "\n" + notes;
}

// Reads one line and, if it holds a command, adds one event. Blank and comment lines succeed
// without adding anything. On failure `error` is set and `events` is unchanged.
bool HostScript::ParseLine (const std::string& rawLine, int lineNumber, std::string& error)
{
    // Without a '#', find returns npos and the whole line is kept. A '#' starts a comment
    // anywhere, so names and file paths cannot contain one.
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

    int64_t value = 0;
    // The size test sends a lone "s" to the block branch, where it is refused as a block number.
    if (words[1].size() > 1 && words[1].back() == 's')
    {
        // A time: the block that holds it is found once the run's block sizes are known.
        if (! ToNumber (words[1].substr (0, words[1].size() - 1), event.seconds) || event.seconds < 0.0
            || event.seconds > HostOptions::maxRunSeconds)
            return fail ("bad time (seconds from 0 to " + std::to_string ((int) HostOptions::maxRunSeconds) + ", as 1.5s)");
    }
    else
    {
        const auto colon = words[1].find (':');
        // With no colon, substr takes the whole word. "12:64" means block 12, frame 64.
        if (! ToInteger (words[1].substr (0, colon), 0, INT64_C (1) << 40, value))
            return fail ("bad block number");
        event.block = value;
        if (colon != std::string::npos)
        {
            // The frame is checked against a fixed limit of 65536, not against the size of the
            // block, which is not known while parsing.
            if (! ToInteger (words[1].substr (colon + 1), 0, 1 << 16, value))
                return fail ("bad frame");
            event.frame = (int32_t) value;
        }
    }

    size_t at = 2;
    if (words[at] == "slot")
    {
        // "at 4 slot 2 play" is the shortest form, five words. Asking for at + 3 words ensures
        // that a command follows the slot number, so words[at] below is valid after the step of
        // two.
        if (words.size() < at + 3 || ! ToInteger (words[at + 1], 0, 4096, value))
            return fail ("bad slot");
        event.slot = (int) value;
        at += 2;
    }

    const auto& command = words[at];
    if (platform::UiCommand::IsCommandName (command))
    {
        std::string why;
        // The words handed over begin with the command's name, unlike the arguments for the
        // table's parsers, which begin one word later.
        if (! platform::UiCommand::Parse (std::vector<std::string> (words.begin() + (long) at, words.end()), event.ui, why))
            return fail (why);
        event.command = ScriptEvent::Command::ui;
        // Not the main thread's blocking kind: the render thread goes on.
        event.onMainThread = false;
        events.push_back (event);
        return true;
    }
    const auto row = std::find_if (std::begin (commandRows), std::end (commandRows),
                                   [&command] (const CommandRow& r) { return command == r.name; });
    if (row == std::end (commandRows))
        return fail ("unknown command '" + command + "'");
    // The slot is the command's own object (or the host's), not a slot it is sent to.
    if (! row->slotPrefix && event.slot != 0)
        return fail (command + " takes no slot prefix");

    event.command = row->command;
    // Has to be set before the parser runs, as TakeThread may replace it.
    event.onMainThread = row->onMainThread;
    Line parsed { command, std::vector<std::string> (words.begin() + (long) at + 1, words.end()), event, {} };
    // The parser writes straight into `event` through the reference in `parsed`. The event joins
    // the list after success, so a half-filled one is dropped with the failure.
    if (! row->parse (parsed))
        return fail (parsed.why);

    events.push_back (event);
    return true;
}

bool HostScript::ParseFile (const std::string& path, std::string& error)
{
    // Only a regular file, never opened by an open that can wait (a pipe in its place).
    constexpr size_t maxScriptBytes = 64 << 20;
    std::string content, why;
    if (! platform::RegularFile::ReadAll (path, maxScriptBytes, content, why))
    {
        error = "cannot read script '" + path + "': " + why;
        return false;
    }
    // Stops at the first bad line. Events from the lines before it stay in `events`, so after a
    // false result the list is incomplete.
    std::istringstream file (content);
    std::string line;
    int number = 0;
    while (std::getline (file, line))
        if (! ParseLine (line, ++number, error))
            return false;
    return true;
}

std::vector<ScriptEvent> HostScript::GetSortedEvents() const
{
    // Sorts a copy and leaves `events` in script order. Events of the same block keep that order
    // too: frames are not compared, so "at 4:100" written before "at 4:0" stays first.
    auto sorted = events;
    std::stable_sort (sorted.begin(), sorted.end(), [] (const ScriptEvent& a, const ScriptEvent& b) { return a.block < b.block; });
    return sorted;
}

// Gives each event timed in seconds its block and frame, by walking through the block sizes of the
// run. The sizes have to be above 0, or the walk does not end.
void HostScript::PlaceTimes (const BlockSizePlan& sizes, int sampleRate)
{
    // Pointers into `events`, valid because nothing is added to or removed from the vector while
    // they are used. Sorting them leaves the script order of `events` as it is.
    std::vector<ScriptEvent*> timed;
    for (auto& event : events)
        if (event.seconds >= 0.0)
            timed.push_back (&event);
    // In order of time, one pass through the plan serves all events, since `block` and `start`
    // just move forward.
    std::stable_sort (timed.begin(), timed.end(), [] (const ScriptEvent* a, const ScriptEvent* b) { return a->seconds < b->seconds; });

    // Next() moves the plan on, so the walk uses its own copy and not the caller's.
    BlockSizePlan plan = sizes;
    int64_t block = 0, start = 0;
    int size = plan.Next();
    for (auto* event : timed)
    {
        const auto frame = (int64_t) std::llround (event->seconds * sampleRate);
        // A frame equal to start + size is the first of the next block, hence <=. At 48000 Hz with
        // blocks of 512, 1.5 s is frame 72000: block 140 starts at 71680, so the event lands at
        // frame 320 of it.
        while (start + size <= frame)
        {
            start += size;
            size = plan.Next();
            ++block;
        }
        event->block = block;
        event->frame = (int32_t) (frame - start);
        // A negative time marks the event as placed, so a second call leaves it alone.
        event->seconds = -1.0;
    }
}

bool HostScript::HasUiCommands() const noexcept
{
    return std::any_of (events.begin(), events.end(), [] (const ScriptEvent& e) { return e.IsUi(); });
}

int HostScript::CountOpenedSlots() const noexcept
{
    // Counts the open-slot lines of the whole script, whatever their block; close-slot lines are
    // not subtracted, so this is not the number of slots open at one time.
    return (int) std::count_if (events.begin(), events.end(), [] (const ScriptEvent& e) { return e.command == ScriptEvent::Command::openSlot; });
}

} // namespace vexel_host
