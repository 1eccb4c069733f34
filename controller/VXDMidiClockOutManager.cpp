#include "VXDMidiClockOutManager.h"

#include "VXDHWClient.h"

namespace NORVELL_VEXEL
{
VXDMidiClockOutManager::VXDMidiClockOutManager() = default;
VXDMidiClockOutManager::~VXDMidiClockOutManager() = default;

void VXDMidiClockOutManager::Init (VXDHWClient* owner, KernelGlobals* data) noexcept
{
    processor = owner;
    engineData = data;
}

void VXDMidiClockOutManager::OutputSelected (MidiOutputPort* output)
{
    // The thread lets go of the old output first: its owner may close it as soon as this returns.
    thread.SetOutput (output);
    chosenOutput.store (output);
    choices.fetch_add (1);
}

bool VXDMidiClockOutManager::Send (uint8_t byte) noexcept
{
    // A new choice: an output switches the instance's clock output on; none refuses from now on.
    if (const uint32_t choice = choices.load(); choice != choiceTaken)
    {
        choiceTaken = choice;
        hasOutput = chosenOutput.load() != nullptr;
        if (hasOutput && processor != nullptr)
            processor->SetClockOutputFlag (true);
    }
    if (! hasOutput || processor == nullptr || ! processor->GetClockOutputFlag())
        return false;
    const uint32_t record[4] = { byte, 0, 0, 0 };
    if (! requests.Push (record))
        return false;
    queued = true;
    return true;
}

} // namespace NORVELL_VEXEL
