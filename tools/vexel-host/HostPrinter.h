#pragma once

#include "HostEventLog.h"
#include "PlugInLibraryLoader.h"

namespace vexel_host
{
class HostSlot;
struct HostOptions;

/** What the host prints about the library, its slots and what they tell it,
    one "what key=value ..." line each. Main thread. */
class HostPrinter
{
public:
    HostPrinter (const PlugInLibraryLoader& loader, const HostOptions& options) noexcept : loader (loader), options (options) {}

    /** The library's identity and effect types. */
    void Identity() const;
    /** A new slot: its control count (every control with --list-controls), stems, MIDI nodes and chunk types. */
    void Slot (HostSlot& slot) const;
    void Controls (HostSlot& slot) const;
    /** Its process status, under the line's first word `what`. */
    void Status (HostSlot& slot, const char* what) const;
    /** Once, when the slot's prepare has run. */
    void PreparedOnce (HostSlot& slot) const;
    /** Its files' lengths and levels. */
    void Levels (HostSlot& slot) const;
    /** One record the plug-in's callbacks left (control changes only without --quiet-controls). */
    void Record (const HostEventLog::Record& record) const;
    /** The kernel events waiting in the slot, shown with --events and let go without. */
    void Events (HostSlot& slot) const;

private:
    const PlugInRoutines& R() const { return loader.Routines(); }
    void Stems (HostSlot& slot) const;

    const PlugInLibraryLoader& loader;
    const HostOptions& options;
};

} // namespace vexel_host
