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
    pendingOutput.store (output);
    thread.SetPendingOutput (output);
}

bool VXDMidiClockOutManager::Send (uint8_t byte) noexcept
{
    if (currentOutput.load() == nullptr && pendingOutput.load() == nullptr)
        return false;
    if (resetRequested.exchange (false))
    {
        currentOutput.store (nullptr);
        pendingOutput.store (nullptr);
        return false;
    }
    if (auto* pending = pendingOutput.exchange (nullptr))
    {
        currentOutput.store (pending);
        if (processor != nullptr)
            processor->SetClockOutputFlag (true);
    }
    if (currentOutput.load() == nullptr || processor == nullptr || ! processor->GetClockOutputFlag())
        return false;
    const uint32_t record[4] = { byte, 0, 0, 0 };
    if (! requests.Push (record))
        return false;
    queued = true;
    return true;
}

} // namespace NORVELL_VEXEL
