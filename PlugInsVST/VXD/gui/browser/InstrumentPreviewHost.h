#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the instrument page's preview asks of the instance: its settings,
    a note on the current slot, the audition load of a listed instrument
    into a slot and the restore of what that load replaced. */
class InstrumentPreviewHost
{
public:
    virtual ~InstrumentPreviewHost() = default;

    /** Stored, heard by the wheel handler and sent to the engine (3864, 3868). */
    virtual void SetPreviewSetting (int id, float value) = 0;
    /** A note on the current slot at the instrument preview velocity, ended 50 ms later. */
    virtual void PlayInstrumentPreviewNote() = 0;
    /** The listed instrument `item` into `slot` (0 to 15), the current
        project's preview copy kept first so the slot can be restored. */
    virtual void AuditionInstrument (int item, int slot) = 0;
    /** Waits for a running load, then brings back the slot an audition replaced. */
    virtual void RestoreAuditionedInstrument() = 0;
};

} // namespace NORVELL_VEXEL
