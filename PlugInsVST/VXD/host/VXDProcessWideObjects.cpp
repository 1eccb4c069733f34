#include "VXDProcessWideObjects.h"

#include "controller/VXDHWMapper.h"
#include "controller/VXDMidiInputs.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/SharedEmptyObject.h"
#include "VXD/gui/shell/VXDDialogLookAndFeel.h"
#include "VXD/gui/shell/VXDLookAndFeel.h"
#include "VXD/gui/shell/VXDMixerLookAndFeel.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/VXDPresetManager.h"

#include "platform/win/NamedMutex.h"

#include <cstdio>
#include <cstdlib>

namespace NORVELL_VEXEL
{
namespace
{
VXDProcessWideObjects::Observer& CurrentObserver()
{
    static VXDProcessWideObjects::Observer observer;
    return observer;
}

StreamingService::StreamServerConfig& ServerConfig()
{
    static StreamingService::StreamServerConfig config;
    return config;
}

bool TraceRequested()
{
    static const bool requested = std::getenv (VXDProcessWideObjects::traceVariable) != nullptr;
    return requested;
}
} // namespace

void VXDProcessWideObjects::Report (Step step, const char* object)
{
    if (auto& observer = CurrentObserver())
        observer (step, object);
    else if (TraceRequested())
        std::printf ("process-object %s %s\n", step == Step::create ? "create" : "delete", object), std::fflush (stdout);
}

void VXDProcessWideObjects::SetObserver (Observer observer)
{
    CurrentObserver() = std::move (observer);
}

void VXDProcessWideObjects::SetStreamServerConfig (const StreamingService::StreamServerConfig& config)
{
    ServerConfig() = config;
}

StreamingService::StreamServerConfig VXDProcessWideObjects::GetStreamServerConfig()
{
    return ServerConfig();
}

void VXDProcessWideObjects::CreateFolderFinder()
{
    NorvellFindFolder::CreateInstance();
    Report (Step::create, "folder-finder");
}

void VXDProcessWideObjects::DestroyFolderFinder()
{
    NorvellFindFolder::DeleteInstance();
    Report (Step::destroy, "folder-finder");
}

void VXDProcessWideObjects::Create()
{
    VXDMidiInputs::AcquireMidiInputs();
    Report (Step::create, "midi-inputs");
    CreateHWMapper();
    Report (Step::create, "controller-mapper");
    VXDLookAndFeel::CreateInstance();
    Report (Step::create, "look-and-feel");
    VXDMixerLookAndFeel::CreateInstance();
    Report (Step::create, "mixer-look-and-feel");
    VXDDialogLookAndFeel::CreateInstance();
    Report (Step::create, "dialog-look-and-feel");
    NorvellFindFolder::GetInstance()->SetDialogLookAndFeel (VXDDialogLookAndFeel::GetInstance());
    Report (Step::create, "folder-finder-look-and-feel");
    CreateSharedEmptyObject();
    Report (Step::create, "shared-empty-object");
    VXDPresetManager::CreateInstance();
    Report (Step::create, "preset-manager");
    ImageRegistry::GetInstance();
    Report (Step::create, "image-registry");
    {
        // Other instances and the server's worker may look at the server
        // meanwhile (the mutex is recursive; CreateInstance takes it too).
        platform::NamedMutex mutex (StreamingService::StreamServer::creationMutexName);
        platform::ScopedNamedLock lock (mutex);
        if (StreamingService::StreamServer::GetInstance() == nullptr
            && StreamingService::StreamServer::CreateInstance (ServerConfig()) == nullptr)
            std::fprintf (stderr, "Vexel: the stream server could not be created; samples will not play\n");
    }
    Report (Step::create, "stream-server");
}

void VXDProcessWideObjects::Destroy()
{
    VXDMidiInputs::ReleaseMidiInputs();
    Report (Step::destroy, "midi-inputs");
    DeleteHWMapper();
    Report (Step::destroy, "controller-mapper");
    DeleteSharedEmptyObject();
    Report (Step::destroy, "shared-empty-object");
    VXDLookAndFeel::DeleteInstance();
    Report (Step::destroy, "look-and-feel");
    VXDMixerLookAndFeel::DeleteInstance();
    Report (Step::destroy, "mixer-look-and-feel");
    if (auto* folders = NorvellFindFolder::GetExistingInstance())
        folders->SetDialogLookAndFeel (nullptr);
    Report (Step::destroy, "folder-finder-look-and-feel");
    VXDDialogLookAndFeel::DeleteInstance();
    Report (Step::destroy, "dialog-look-and-feel");
    VXDPresetManager::DeleteInstance();
    Report (Step::destroy, "preset-manager");
    ImageRegistry::ReleaseInstance();
    Report (Step::destroy, "image-registry");
    {
        platform::NamedMutex mutex (StreamingService::StreamServer::creationMutexName);
        platform::ScopedNamedLock lock (mutex);
        StreamingService::StreamServer::DeleteInstance();
    }
    Report (Step::destroy, "stream-server");
}

} // namespace NORVELL_VEXEL
