#pragma once

#include "PlugInHostInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{
class CEffectGroupMIDI;
class CEffectProcess;

/** The library's process-wide state behind the entry points: whether a host
    has opened it, the plug-in's group, and the live processes. Message
    thread only. */
class PlugInLibrary
{
public:
    static PlugInLibrary& Get();

    PlugInResult Open (const PlugInHostInfo* host);
    /** Destroys what the host left alive, then the group. */
    PlugInResult Close();
    bool IsOpen() const noexcept { return open; }
    const std::string& GetHostName() const noexcept { return hostName; }

    using GroupFactory = CEffectGroupMIDI* (*)();

    /** Makes the group once, through the plug-in's factory. */
    PlugInResult CreateGroup (GroupFactory factory);
    /** Installs a group made elsewhere (tests); takes ownership. */
    void SetGroup (CEffectGroupMIDI* group);
    CEffectGroupMIDI* GetGroup() const noexcept { return group.get(); }

    /** Makes, attaches and registers a process of the group's effect type; null when refused. */
    CEffectProcess* CreateProcess (int32_t typeIndex, const PlugInHostServices& services);
    /** Closes the view first, so the plug-in's own teardown never outlives its editor. */
    void DestroyProcess (CEffectProcess* process);

    /** Idle for every process, then the plug-in's message loop for `milliseconds`. */
    PlugInResult PumpMessages (int32_t milliseconds);

    // Process registry, kept by the process base class.
    uint32_t RegisterProcess (CEffectProcess* process);
    void UnregisterProcess (CEffectProcess* process);
    CEffectProcess* FindProcess (uint32_t rootNameId) const;
    int GetNumProcesses() const noexcept { return (int) processes.size(); }

private:
    PlugInLibrary();
    ~PlugInLibrary();

    bool open = false;
    std::string hostName;
    std::unique_ptr<CEffectGroupMIDI> group;
    std::vector<CEffectProcess*> processes;
    uint32_t nextRootNameId = 1;
};

/** The routine table handed out by _PI_GetRoutineDescriptor. */
const PlugInRoutines& GetPlugInRoutines();

} // namespace platform
