/*
 * Keeps the process-wide choice of port system in one atomic pointer, where null means the
 * toolkit's devices, and opens outputs by name through their index.
 */
#include "MidiPortSystem.h"

#include "ToolkitMidiPortSystem.h"

#include <atomic>

namespace NORVELL_VEXEL
{
namespace
{
std::atomic<MidiPortSystem*> installed { nullptr };
} // namespace

std::unique_ptr<MidiOutputPort> MidiPortSystem::OpenOutput (const juce::String& name)
{
    const int index = GetOutputNames().indexOf (name);
    return index >= 0 ? OpenOutput (index) : nullptr;
}

MidiPortSystem& MidiPortSystem::GetDefault()
{
    if (auto* ports = installed.load())
        return *ports;
    static ToolkitMidiPortSystem toolkitPorts;
    return toolkitPorts;
}

void MidiPortSystem::SetDefault (MidiPortSystem* ports) noexcept
{
    installed.store (ports);
}

ScopedMidiPortSystem::ScopedMidiPortSystem (MidiPortSystem& ports) : previous (installed.exchange (&ports)) {}

ScopedMidiPortSystem::~ScopedMidiPortSystem()
{
    // Nested scopes must end in reverse order, or an older choice is put back too early.
    installed.store (previous);
}

} // namespace NORVELL_VEXEL
