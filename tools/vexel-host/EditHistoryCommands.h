#pragma once

#include "PlugInLibraryLoader.h"

#include <string>

namespace vexel_host
{
class HostSlot;

/** The script's look at what an editor's gestures left behind: the
    controller's undo and redo keys as they reach the plug-in, the depth of
    its undo history, and a parameter's stored value, each printed on a line
    of its own. Main thread. */
class EditHistoryCommands
{
public:
    explicit EditHistoryCommands (const PlugInLibraryLoader& loader) noexcept : loader (loader) {}

    /** Undo (or redo), then the history's line. */
    bool Undo (HostSlot& slot, bool redo, std::string& error) const;
    /** "undo slot=N undoable=U redoable=R next=\"NAME\"". */
    bool PrintUndoDepth (HostSlot& slot, const char* what, std::string& error) const;
    /** "parameter-value slot=N id=ID value=V". */
    bool PrintValue (HostSlot& slot, int id, std::string& error) const;

private:
    const PlugInRoutines& R() const { return loader.Routines(); }

    const PlugInLibraryLoader& loader;
};

} // namespace vexel_host
