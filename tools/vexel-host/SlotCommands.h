#pragma once

#include "HostPrinter.h"
#include "HostScript.h"
#include "PlugInLibraryLoader.h"

#include <string>

namespace vexel_host
{
class HostSlot;
struct HostOptions;

/** The script's commands that the main thread runs on one slot while the
    render thread waits (controls from the main thread, the plug-in's
    settings and test commands, states, projects, views), and the queries
    run before rendering. Each prints its line; one that fails returns false
    with the reason, so the run can end there. Main thread. */
class SlotCommands
{
public:
    SlotCommands (const PlugInLibraryLoader& loader, const HostPrinter& printer) noexcept : loader (loader), printer (printer) {}

    bool Run (const ScriptEvent& event, HostSlot& slot, std::string& error) const;

    /** The library's project of that id or name made current in the slot. */
    bool LoadProject (HostSlot& slot, const std::string& name, std::string& error) const;
    bool LoadLayerSample (const ScriptEvent& event, HostSlot& slot, std::string& error) const;
    bool SaveState (HostSlot& slot, const std::string& pattern, std::string& error) const;
    bool LoadState (HostSlot& slot, const std::string& pattern, std::string& error) const;

    /** One "project" line per project of the slot's library. */
    bool PrintProjects (HostSlot& slot, std::string& error) const;
    /** The "song-length" line of the slot's current project. */
    bool PrintSongLength (HostSlot& slot, std::string& error) const;

private:
    const PlugInRoutines& R() const { return loader.Routines(); }

    int HostParameterCount (HostSlot& slot) const;
    bool SetControl (const ScriptEvent& event, HostSlot& slot, std::string& error) const;
    bool SetParameter (const ScriptEvent& event, HostSlot& slot, std::string& error) const;
    bool ChooseEffect (const ScriptEvent& event, HostSlot& slot, std::string& error) const;
    /** Writes `value` to `id` as the editor does, after checking it against the plug-in's range. */
    bool WriteParameter (HostSlot& slot, int id, double value, const std::string& name, std::string& error) const;
    bool ExportAudio (const ScriptEvent& event, HostSlot& slot, std::string& error) const;
    bool ExchangeProject (const ScriptEvent& event, HostSlot& slot, std::string& error) const;
    bool SaveProject (HostSlot& slot, const std::string& name, std::string& error) const;
    /** A test command whose words end with `text` packed four bytes a word, low byte first, zero-terminated. */
    int32_t CommandWithText (HostSlot& slot, std::vector<int32_t> words, const std::string& text) const;

    const PlugInLibraryLoader& loader;
    const HostPrinter& printer;
};

} // namespace vexel_host
