/*
 * Builds and tears down the objects that the plug-in instances of a process share, step by step in
 * a fixed order, and reports each step once it is done. The replaceable parts (observer, server
 * configuration, editor objects) sit in function-local statics behind accessors, and the setters
 * write through the returned references. A setter affects only the steps that run after it, so the
 * editor objects and the configuration must be set before Create. Create fills the library before
 * the preset manager exists, and the stream server is made and deleted under a named mutex.
 */
#include "VXDProcessWideObjects.h"

#include "controller/VXDHWMapper.h"
#include "controller/VXDMidiInputs.h"
#include "VXD/formats/NorvellFindFolder.h"
#include "VXD/storage/FactoryLibraryInstaller.h"
#include "VXD/storage/VXDPresetManager.h"
#include "VXD/storage/ZlibBlock.h"

#include "resources/EmbeddedDefaultProject.h"
#include "resources/EmbeddedFactory.h"

#include "platform/win/NamedMutex.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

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
    // The environment is read once, at the first report without an observer; changing the variable
    // later has no effect.
    static const bool requested = std::getenv (VXDProcessWideObjects::traceVariable) != nullptr;
    return requested;
}

EditorObjectsInterface*& EditorObjects() noexcept
{
    // Not owned here: whoever sets the pointer must keep the object alive until the destroy steps
    // have run.
    static EditorObjectsInterface* objects = nullptr;
    return objects;
}

void CreateEditorObject (EditorObjectsInterface::Object object)
{
    // Without editor objects nothing is made, yet the caller still reports the step, so the trace
    // reads the same with or without an editor.
    if (EditorObjectsInterface* objects = EditorObjects())
        objects->Create (object);
}

void DestroyEditorObject (EditorObjectsInterface::Object object)
{
    if (EditorObjectsInterface* objects = EditorObjects())
        objects->Destroy (object);
}

juce::LookAndFeel* DialogLookAndFeel() noexcept
{
    const EditorObjectsInterface* objects = EditorObjects();
    return objects != nullptr ? objects->GetDialogLookAndFeel() : nullptr;
}

using EditorObject = EditorObjectsInterface::Object;

/** A library folder that lacks the factory projects gets them, so a fresh
    machine has projects to play; whatever lies there already is kept. */
void InstallFactoryLibrary()
{
    const juce::File library = FactoryLibraryInstaller::FolderForInstall (*NorvellFindFolder::GetInstance());
    // A default-constructed File means there is no folder to install into; the installation is
    // then skipped without a message.
    if (library == juce::File())
        return;
    std::vector<FactoryLibraryInstaller::File> files;
    for (const EmbeddedFactory::File& file : EmbeddedFactory::GetFiles())
        files.push_back ({ file.path, file.data, file.size });
    const FactoryLibraryInstaller::Result result = FactoryLibraryInstaller::InstallMissing (library, files);
    // Failures are printed but do not stop the start: the preset manager is still created
    // afterwards.
    if (result.failed + result.refused > 0)
        std::fprintf (stderr, "Vexel: %d files of the factory library could not be installed in %s\n",
                      result.failed + result.refused, library.getFullPathName().toRawUTF8());
}
/** The default project's data part as the build compressed it, for the preset
    manager to write the default project with. */
void HandOverDefaultProjectPieces()
{
    std::vector<ZlibPieceCache::KnownPiece> pieces;
    for (const EmbeddedDefaultProject::Piece& piece : EmbeddedDefaultProject::GetPieces())
        pieces.push_back ({ { piece.size, piece.adler, piece.crc }, piece.data, piece.compressedSize });
    VXDPresetManager::SetDefaultProjectPieces (pieces);
}
} // namespace

void VXDProcessWideObjects::Report (Step step, const char* object)
{
    // A set observer replaces the printed trace, even when the environment variable is set.
    if (auto& observer = CurrentObserver())
        observer (step, object);
    else if (TraceRequested())
        std::printf ("process-object %s %s\n", step == Step::create ? "create" : "delete", object), std::fflush (stdout);
}

void VXDProcessWideObjects::SetEditorObjects (EditorObjectsInterface* objects) noexcept
{
    EditorObjects() = objects;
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
    VXDMidiInputs::AddReference();
    Report (Step::create, "midi-inputs");
    CreateHWMapper();
    Report (Step::create, "controller-mapper");
    CreateEditorObject (EditorObject::lookAndFeel);
    Report (Step::create, "look-and-feel");
    CreateEditorObject (EditorObject::mixerLookAndFeel);
    Report (Step::create, "mixer-look-and-feel");
    CreateEditorObject (EditorObject::dialogLookAndFeel);
    Report (Step::create, "dialog-look-and-feel");
    // Must follow the creation of the dialog look-and-feel, since it hands the finder that object;
    // without editor objects it hands over null.
    NorvellFindFolder::GetInstance()->SetDialogLookAndFeel (DialogLookAndFeel());
    Report (Step::create, "folder-finder-look-and-feel");
    CreateEditorObject (EditorObject::sharedEmptyObject);
    Report (Step::create, "shared-empty-object");
    // Before the preset manager scans the library.
    InstallFactoryLibrary();
    // Handed over before CreateInstance, so the pieces are already there when the manager comes
    // into being.
    HandOverDefaultProjectPieces();
    VXDPresetManager::CreateInstance();
    Report (Step::create, "preset-manager");
    CreateEditorObject (EditorObject::imageRegistry);
    Report (Step::create, "image-registry");
    {
        // Other instances and the server's worker may look at the server
        // meanwhile (the mutex is recursive; CreateInstance takes it too).
        platform::NamedMutex mutex (StreamingService::StreamServer::creationMutexName);
        // Held over both the check and the creation, so two instances cannot both find no server
        // and each build one. A failed creation is printed and Create goes on.
        platform::ScopedNamedLock lock (mutex);
        if (StreamingService::StreamServer::GetInstance() == nullptr
            && StreamingService::StreamServer::CreateInstance (ServerConfig()) == nullptr)
            std::fprintf (stderr, "Vexel: the stream server could not be created; samples will not play\n");
    }
    Report (Step::create, "stream-server");
}

void VXDProcessWideObjects::Destroy()
{
    // Gives back the reference that Create took; the two calls must stay paired.
    VXDMidiInputs::ReleaseReference();
    Report (Step::destroy, "midi-inputs");
    DeleteHWMapper();
    Report (Step::destroy, "controller-mapper");
    DestroyEditorObject (EditorObject::sharedEmptyObject);
    Report (Step::destroy, "shared-empty-object");
    DestroyEditorObject (EditorObject::lookAndFeel);
    Report (Step::destroy, "look-and-feel");
    DestroyEditorObject (EditorObject::mixerLookAndFeel);
    Report (Step::destroy, "mixer-look-and-feel");
    // Create uses the finder without a check, but here it may be absent, so it is only looked up
    // and null is tolerated.
    if (auto* folders = NorvellFindFolder::GetExistingInstance())
        folders->SetDialogLookAndFeel (nullptr);
    Report (Step::destroy, "folder-finder-look-and-feel");
    DestroyEditorObject (EditorObject::dialogLookAndFeel);
    Report (Step::destroy, "dialog-look-and-feel");
    VXDPresetManager::DeleteInstance();
    Report (Step::destroy, "preset-manager");
    // The pages kept for the next project read go with the last instance.
    ZlibBlock::ReleaseRoom();
    DestroyEditorObject (EditorObject::imageRegistry);
    Report (Step::destroy, "image-registry");
    {
        // The same mutex name as in Create, so the deletion cannot overlap another holder's check
        // or creation of the server.
        platform::NamedMutex mutex (StreamingService::StreamServer::creationMutexName);
        platform::ScopedNamedLock lock (mutex);
        StreamingService::StreamServer::DeleteInstance();
    }
    Report (Step::destroy, "stream-server");
}

} // namespace NORVELL_VEXEL
