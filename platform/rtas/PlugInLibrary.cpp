/*
 * Keeps the single object through which a host opens the plug-in library, gets its effect group
 * and makes or destroys processes. The working order is Open, CreateGroup, CreateProcess, then
 * Close; SetGroup can supply a group without the open check. A new process is made by the group's
 * effect type and handed the host services, the type and a plain pointer to the group, so the
 * group has to outlive it. The process list changes through RegisterProcess and UnregisterProcess
 * alone, while PumpMessages, Close and FindProcess walk it.
 */
#include "PlugInLibrary.h"

#include "CEffectGroupMIDI.h"
#include "CEffectProcess.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace platform
{
PlugInLibrary& PlugInLibrary::Get()
{
    static PlugInLibrary library;
    return library;
}

PlugInLibrary::PlugInLibrary() = default;
PlugInLibrary::~PlugInLibrary() = default;

PlugInResult PlugInLibrary::Open (const PlugInHostInfo* host)
{
    if (host == nullptr || host->structSize < sizeof (PlugInHostInfo) || host->abiVersion != PLUGIN_ABI_VERSION)
        return kPlugInBadArgument;
    if (open)
        return kPlugInAlreadyOpen;
    hostName = host->hostName != nullptr ? host->hostName : "";
    open = true;
    return kPlugInOk;
}

PlugInResult PlugInLibrary::Close()
{
    if (! open)
        return kPlugInNotOpen;
    // The loop relies on the delete inside DestroyProcess to take the process out of the list;
    // without that it would never end. The group goes last because the processes hold a pointer to
    // it.
    while (! processes.empty())
        DestroyProcess (processes.back());
    group.reset();
    open = false;
    return kPlugInOk;
}

PlugInResult PlugInLibrary::CreateGroup (GroupFactory factory)
{
    if (! open)
        return kPlugInNotOpen;
    if (group == nullptr)
    {
        group.reset (factory != nullptr ? factory() : nullptr);
        if (group == nullptr)
            return kPlugInNoGroup;
        group->Initialize();
    }
    return kPlugInOk;
}

void PlugInLibrary::SetGroup (CEffectGroupMIDI* newGroup)
{
    group.reset (newGroup);
    if (group != nullptr)
        group->Initialize();
}

CEffectProcess* PlugInLibrary::CreateProcess (int32_t typeIndex, const PlugInHostServices& services)
{
    if (group == nullptr || services.structSize < sizeof (PlugInHostServices))
        return nullptr;
    auto* type = group->GetEffectType (typeIndex);
    if (type == nullptr)
        return nullptr;
    auto* process = type->CreateProcess();
    if (process != nullptr)
        process->AttachHost (services, type, group.get());
    return process;
}

void PlugInLibrary::DestroyProcess (CEffectProcess* process)
{
    if (process == nullptr)
        return;
    process->CloseView();
    delete process;
}

PlugInResult PlugInLibrary::PumpMessages (int32_t milliseconds)
{
    // Walking a copy, and looking the pointer up in the real list first, keeps the loop valid if
    // an Idle call destroys or adds processes.
    const auto live = processes;
    for (auto* process : live)
        if (std::find (processes.begin(), processes.end(), process) != processes.end())
            process->Idle();

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return kPlugInOk;
    if (! messageManager->isThisTheMessageThread())
        return kPlugInError;
    messageManager->runDispatchLoopUntil (std::max (1, milliseconds));
    return kPlugInOk;
}

uint32_t PlugInLibrary::RegisterProcess (CEffectProcess* process)
{
    processes.push_back (process);
    return nextRootNameId++;
}

void PlugInLibrary::UnregisterProcess (CEffectProcess* process)
{
    processes.erase (std::remove (processes.begin(), processes.end(), process), processes.end());
}

CEffectProcess* PlugInLibrary::FindProcess (uint32_t rootNameId) const
{
    for (auto* process : processes)
        if (process->GetRootNameID() == rootNameId)
            return process;
    return nullptr;
}

} // namespace platform
