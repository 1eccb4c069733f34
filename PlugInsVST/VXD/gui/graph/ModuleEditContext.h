#pragma once

namespace NORVELL_VEXEL
{
class NJGuiInterface;
class VXDPresetChunkManager;
class VXDProgramPreset;
class VXDUIEventManager;

/** What the module editors reach the instance through: its editor
    interface, its stored programs and its UI event manager, and the track
    (1 to 16) whose program they show. Any pointer may be null in a test;
    the editors then change nothing through it. */
struct ModuleEditContext
{
    NJGuiInterface* gui = nullptr;
    VXDPresetChunkManager* chunks = nullptr;
    VXDUIEventManager* events = nullptr;
    int track = 1;

    VXDProgramPreset* GetProgram() const noexcept;
};

} // namespace NORVELL_VEXEL
