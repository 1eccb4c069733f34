/*
 * Runs one script command on one plug-in slot, prints a key=value line for it and, on failure,
 * returns false with the reason in error. Run picks the handler by command; parameter ids,
 * parameter names and effect names all end in WriteParameter, which checks the range before it
 * sends a value. Commands that carry text go through CommandWithText, which packs it into the
 * words of a test command. The test commands sent here count as done only on result 1, a control
 * change only on kPlugInOk. Nothing is kept between calls: parameters, effects and projects are
 * asked from the plug-in afresh each time.
 */
#include "SlotCommands.h"

#include "ConnectionsCommand.h"
#include "EditHistoryCommands.h"
#include "HostSlot.h"
#include "HostText.h"
#include "ParameterNames.h"
#include "PlugInQueries.h"
#include "StateChunkFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace vexel_host
{
namespace
{
using C = ScriptEvent::Command;

/** A value as a script writes it. */
std::string Number (double value)
{
    // %g keeps six significant digits, so 0.1234567 reads 0.123457. The text serves messages only;
    // the value sent to the plug-in is not rounded this way.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}

bool SameName (const std::string& a, const std::string& b)
{
    return ParameterNames::Normalised (a) == ParameterNames::Normalised (b);
}

/** The rule a project's name is found by: the same letters, of either case. */
bool SameLetters (const std::string& a, const std::string& b)
{
    // The sizes are compared first, because std::equal reads as many characters of b as a has. The
    // casts keep bytes above 127 from reaching tolower as negative numbers, which it does not
    // allow.
    return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) {
        return std::tolower ((unsigned char) x) == std::tolower ((unsigned char) y);
    });
}
} // namespace

// Appends the text behind the command's own words and sends the lot as one test command. The words
// are taken by value, so the caller's list is not changed.
int32_t SlotCommands::CommandWithText (HostSlot& slot, std::vector<int32_t> words, const std::string& text) const
{
    const auto first = words.size();
    // The extra word guarantees a terminating zero byte even when the length is a multiple of
    // four: "abc" takes one word, 0x00636261, while "abcd" takes two, 0x64636261 and 0. The new
    // words must start at zero, as the loop only ORs bytes in.
    words.resize (first + text.size() / 4 + 1, 0);
    // The cast through uint8_t stops a character above 127 from being sign-extended, which would
    // set the bytes of its neighbours in the word.
    for (size_t i = 0; i < text.size(); ++i)
        words[first + i / 4] |= (int32_t) ((uint32_t) (uint8_t) text[i] << (8 * (i % 4)));
    return R().TestCommand (slot.process, words.data(), (int32_t) words.size());
}

// Dispatches by command. The pad and menu-answer cases print their result before judging it, so a
// refused command leaves its line in the output too.
bool SlotCommands::Run (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    const auto n = slot.GetNumber();
    switch (event.command)
    {
        case C::control:
        case C::bypass: return SetControl (event, slot, error);
        case C::pad:
        {
            // The script counts tracks from 1 and the plug-in's command from 0: track 3 goes out
            // as 2, while the printed line still says 3.
            const int32_t words[3] = { kPlugInTestPad, event.first - 1, event.second };
            const auto result = R().TestCommand (slot.process, words, 3);
            std::cout << "pad slot=" << n << " track=" << event.first << " velocity=" << event.second << " result=" << result << std::endl;
            if (result == 1)
                return true;
            error = "pad " + std::to_string (event.first) + ": the plug-in refused it (result " + std::to_string (result) + ")";
            return false;
        }
        case C::parameter: return SetParameter (event, slot, error);
        case C::effect: return ChooseEffect (event, slot, error);
        case C::exportAudio: return ExportAudio (event, slot, error);
        case C::exportProject:
        case C::importProject: return ExchangeProject (event, slot, error);
        case C::saveProject: return SaveProject (slot, event.text, error);
        case C::loadProject: return LoadProject (slot, event.text, error);
        case C::loadLayerSample: return LoadLayerSample (event, slot, error);
        case C::undo:
        case C::redo: return EditHistoryCommands (loader).Undo (slot, event.command == C::redo, error);
        case C::undoDepth: return EditHistoryCommands (loader).PrintUndoDepth (slot, "undo", error);
        case C::parameterValue: return EditHistoryCommands (loader).PrintValue (slot, event.first, error);
        case C::menuAnswer:
        {
            const auto result = CommandWithText (slot, { kPlugInTestMenuAnswer }, event.text);
            std::cout << "menu-answer slot=" << n << " item=" << HostText::Quote (event.text) << " result=" << result << std::endl;
            if (result == 1)
                return true;
            error = "menu-answer: the plug-in refused it (result " + std::to_string (result) + ")";
            return false;
        }
        case C::connections: return ConnectionsCommand::Print (R(), slot, event.first, error);
        case C::saveState: return SaveState (slot, event.text, error);
        case C::loadState: return LoadState (slot, event.text, error);
        case C::openView:
        {
            int32_t width = 0, height = 0;
            // The result is only printed: a view that does not open does not end the run. The
            // sizes stay 0 unless the call fills them in.
            const auto result = R().OpenView (slot.process, 0, &width, &height);
            std::cout << "view slot=" << n << " open result=" << result << " width=" << width << " height=" << height << std::endl;
            return true;
        }
        case C::closeView: std::cout << "view slot=" << n << " close result=" << R().CloseView (slot.process) << std::endl; return true;
        case C::status: printer.Status (slot, "status"); return true;
        case C::controls: printer.Controls (slot); return true;
        // A command without a case here counts as success, so a newly added one does nothing until
        // it gets its own case.
        default: return true;
    }
}

// Serves both control and bypass. They differ only in where the index comes from; the value is
// event.second in either case.
bool SlotCommands::SetControl (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    // The plug-in names its own bypass control, so a script need not know the index.
    const auto index = event.command == C::bypass ? R().GetMasterBypassControlIndex (slot.process) : event.first;
    const auto result = R().SetControlValue (slot.process, index, event.second);
    std::cout << "control-set slot=" << slot.GetNumber() << " index=" << index << " value=" << event.second
              << " thread=main result=" << result << std::endl;
    if (result == kPlugInOk)
        return true;
    error = "control " + std::to_string (index) + ": the plug-in refused it (code " + std::to_string (result)
          + "); its controls are 1 to " + std::to_string (R().GetControlCount (slot.process));
    return false;
}

// With 17 controls there are 16 parameters. The lower limit of 0 covers a plug-in that reports no
// controls, where the subtraction would give -1.
int SlotCommands::HostParameterCount (HostSlot& slot) const
{
    // Control 1 is the master bypass; control 2 + i is parameter i.
    return std::max (0, R().GetControlCount (slot.process) - 1);
}

// Takes the parameter by id or by name. An id skips the name lookup, so it also works with a
// plug-in that does not list its parameters.
bool SlotCommands::SetParameter (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    if (event.first != ScriptEvent::noId)
        return WriteParameter (slot, event.first, event.number, {}, error);

    std::vector<PlugInQueries::Parameter> parameters;
    if (! PlugInQueries (R(), slot.process).Parameters (parameters))
    {
        error = "parameter \"" + event.text + "\": the plug-in does not name its parameters; give the id";
        return false;
    }
    // The names object must stay in scope until WriteParameter returns, because found is a pointer
    // obtained from it and its fields are still read there.
    const ParameterNames names (std::move (parameters), HostParameterCount (slot));
    const auto* found = names.Find (event.text, error);
    if (found == nullptr)
    {
        error = "parameter: " + error;
        return false;
    }
    return WriteParameter (slot, found->id, event.number, found->name, error);
}

// The one path by which this class sets a parameter. The name is only for the printed line and is
// empty when the script gave an id or chose an effect.
bool SlotCommands::WriteParameter (HostSlot& slot, int id, double value, const std::string& name, std::string& error) const
{
    // The plug-in's range, when it tells it: a value outside is a mistake of the script, not one to clamp.
    std::vector<PlugInQueries::Parameter> found;
    // A plug-in that does not answer the query is no error: the range check is skipped and the
    // plug-in's own result decides.
    if (PlugInQueries (R(), slot.process).Parameters (found, id))
    {
        // An answer without a record means the id is unknown. Comparing the id as well keeps the
        // range of some other parameter from being applied.
        if (found.size() != 1 || found.front().id != id)
        {
            error = "parameter " + std::to_string (id) + ": the plug-in has no parameter of that id";
            return false;
        }
        const auto* parameter = &found.front();
        // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
        // refused too. Both limits themselves are allowed.
        if (! (value >= parameter->lowest && value <= parameter->highest))
        {
            error = "parameter " + std::to_string (id) + (parameter->name.empty() ? "" : " (" + HostText::Quote (parameter->name) + ")")
                  + ": " + Number (value) + " is outside its range " + Number (parameter->lowest) + " to " + Number (parameter->highest);
            return false;
        }
    }

    // The command takes 32-bit integer words, so the float travels as its bit pattern, not as a
    // converted number: 0.5 goes out as 0x3F000000, where a plain cast would send 0. The copy
    // through memcpy avoids reading a float through an int pointer.
    const auto single = (float) value;
    int32_t bits = 0;
    std::memcpy (&bits, &single, sizeof (bits));
    const int32_t words[3] = { kPlugInTestSetParameter, id, bits };
    const auto result = R().TestCommand (slot.process, words, 3);
    std::cout << "parameter slot=" << slot.GetNumber() << " id=" << id << " value=" << single << " result=" << result;
    if (! name.empty())
        std::cout << " name=" << HostText::Quote (name);
    std::cout << std::endl;
    if (result == 1)
        return true;
    error = "parameter " + std::to_string (id) + ": the plug-in refused " + Number (value) + " (result " + std::to_string (result) + ")";
    return false;
}

// Turns an effect's name into the value of the slot's kind parameter, event.first, and writes that
// value like any other parameter, range check included.
bool SlotCommands::ChooseEffect (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    std::vector<PlugInQueries::Effect> effects;
    if (! PlugInQueries (R(), slot.process).Effects (event.first, effects))
    {
        error = "effect: the plug-in does not name the effects of parameter " + std::to_string (event.first);
        return false;
    }
    // "none" is the empty slot, which the menus show as "-".
    const auto wanted = SameName (event.text, "none") ? std::string ("-") : event.text;
    // The first match wins if the slot offers two effects whose names normalise to the same text.
    const auto found = std::find_if (effects.begin(), effects.end(), [&wanted] (const auto& e) { return SameName (e.name, wanted); });
    if (found == effects.end())
    {
        error = "effect \"" + event.text + "\": the slot offers none of that name; it offers";
        // The offered names are listed as a script has to write them, so the menus' "-" appears as
        // "none".
        for (const auto& e : effects)
            error += " \"" + (e.name == "-" ? std::string ("none") : e.name) + "\"";
        return false;
    }
    return WriteParameter (slot, event.first, found->value, {}, error);
}

// Bank and pattern go out just as the script event holds them, ahead of the path. A relative path
// is resolved against the host's current directory.
bool SlotCommands::ExportAudio (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    // The path goes packed into the command's words, absolute.
    const std::string path = std::filesystem::absolute (event.text).string();
    const auto result = CommandWithText (slot, { kPlugInTestExportAudio, event.first, event.second }, path);
    std::cout << "export-audio slot=" << slot.GetNumber() << " bank=" << event.first << " pattern=" << event.second << " file=" << path
              << " result=" << result << std::endl;
    if (result == 1)
        return true;
    error = "the audio export to " + path + " failed (result " + std::to_string (result) + ")";
    return false;
}

// Export and import differ only in the command word and the wording of the line and the error, so
// one flag selects all of them.
bool SlotCommands::ExchangeProject (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    const bool exporting = event.command == C::exportProject;
    const std::string path = std::filesystem::absolute (event.text).string();
    const auto result = CommandWithText (slot, { exporting ? kPlugInTestExportProject : kPlugInTestImportProject }, path);
    std::cout << (exporting ? "export-project" : "import-project") << " slot=" << slot.GetNumber() << " file=" << path
              << " result=" << result << std::endl;
    if (result == 1)
        return true;
    error = std::string (exporting ? "the project export to " : "the project import of ") + path + " failed (result "
          + std::to_string (result) + ")";
    return false;
}

// With an empty name the command still carries one zero word after its code, which reads as an
// empty string.
bool SlotCommands::SaveProject (HostSlot& slot, const std::string& name, std::string& error) const
{
    // No name: the project's own.
    const auto result = CommandWithText (slot, { kPlugInTestSaveProject }, name);
    std::cout << "save-project slot=" << slot.GetNumber() << " name=" << HostText::Quote (name) << " result=" << result << std::endl;
    if (result == 1)
        return true;
    error = "save-project " + HostText::Quote (name) + ": the project was not saved (result " + std::to_string (result) + ")";
    return false;
}

bool SlotCommands::LoadLayerSample (const ScriptEvent& event, HostSlot& slot, std::string& error) const
{
    const std::string path = std::filesystem::absolute (event.text).string();
    const auto result = CommandWithText (slot, { kPlugInTestLoadLayerSample, event.first, event.second }, path);
    // Unlike the pad command, this event already holds track and layer counted from 0. They are
    // sent unchanged and raised by 1 only for the line: 0 and 2 print as track=1 layer=3.
    std::cout << "load-layer-sample slot=" << slot.GetNumber() << " track=" << event.first + 1 << " layer=" << event.second + 1
              << " file=" << path << " result=" << result << std::endl;
    if (result == 1)
        return true;
    error = "load-layer-sample: " + path + " was not loaded (result " + std::to_string (result) + ")";
    return false;
}

// Tries the load first and asks for the project list only after a failure, so the list serves the
// error message and never decides whether a project may load.
bool SlotCommands::LoadProject (HostSlot& slot, const std::string& name, std::string& error) const
{
    const auto result = CommandWithText (slot, { kPlugInTestLoadProject }, name);
    std::cout << "load-project slot=" << slot.GetNumber() << " name=" << HostText::Quote (name) << " result=" << result << std::endl;
    if (result == 1)
        return true;

    // A name the library lacks, told apart from a project that could not be read.
    std::vector<PlugInQueries::Project> projects;
    // When the query goes unanswered, listed is false and the message falls back to the general
    // one, since an empty list then proves nothing about the name.
    const bool listed = PlugInQueries (R(), slot.process).Projects (projects);
    const bool known = std::any_of (projects.begin(), projects.end(), [&name] (const auto& p) {
        // An id has to match exactly, a name in either case.
        return p.id == name || SameLetters (p.name, name);
    });
    error = listed && ! known ? "the library holds no project '" + name + "' (--list-projects lists them)"
                              : "the project '" + name + "' could not be loaded (result " + std::to_string (result) + ")";
    return false;
}

// The pattern and the slot's number together give the file's path. A failed save prints no line;
// the reason comes from StateChunkFiles.
bool SlotCommands::SaveState (HostSlot& slot, const std::string& pattern, std::string& error) const
{
    StateChunkFiles::Written written;
    if (! StateChunkFiles::Save (R(), slot.process, StateChunkFiles::SlotPath (pattern, slot.GetNumber()), written, error))
        return false;
    std::cout << "state saved slot=" << slot.GetNumber() << " file=" << HostText::Quote (written.path) << " bytes=" << written.bytes
              << " type=" << HostText::FourChars (written.type) << std::endl;
    return true;
}

bool SlotCommands::LoadState (HostSlot& slot, const std::string& pattern, std::string& error) const
{
    // The record type of a save is reused here to receive the path and byte count of what was
    // loaded.
    StateChunkFiles::Written read;
    if (! StateChunkFiles::Load (R(), slot.process, StateChunkFiles::SlotPath (pattern, slot.GetNumber()), read, error))
        return false;
    std::cout << "state loaded slot=" << slot.GetNumber() << " file=" << HostText::Quote (read.path) << " bytes=" << read.bytes << std::endl;
    return true;
}

// A library that is listed but empty prints nothing and still succeeds; only an unanswered query
// is an error.
bool SlotCommands::PrintProjects (HostSlot& slot, std::string& error) const
{
    std::vector<PlugInQueries::Project> projects;
    if (! PlugInQueries (R(), slot.process).Projects (projects))
    {
        error = "the plug-in does not list its projects";
        return false;
    }
    for (const auto& p : projects)
        std::cout << "project slot=" << slot.GetNumber() << " kind=" << (p.user ? "user" : "factory") << " id=" << HostText::Quote (p.id)
                  << " name=" << HostText::Quote (p.name) << std::endl;
    return true;
}

// Prints the length in quarter notes and in seconds, using the project's own tempo even when the
// song follows the host's.
bool SlotCommands::PrintSongLength (HostSlot& slot, std::string& error) const
{
    PlugInQueries::Song song;
    if (! PlugInQueries (R(), slot.process).SongOfProject (song))
    {
        error = "the plug-in does not tell its song's length";
        return false;
    }
    char text[160];
    // 32 quarter notes at 120 bpm give 32 * 60 / 120 = 16.000 seconds. A tempo of 0 or less prints
    // 0.000 instead of dividing by it.
    std::snprintf (text, sizeof (text), "entries=%d quarter-notes=%g bpm=%g seconds=%.3f follows-host-tempo=%d", song.entries,
                   song.quarterNotes, song.projectBpm, song.projectBpm > 0.0 ? song.quarterNotes * 60.0 / song.projectBpm : 0.0,
                   song.followsHostTempo ? 1 : 0);
    std::cout << "song-length slot=" << slot.GetNumber() << " " << text << std::endl;
    return true;
}

} // namespace vexel_host
