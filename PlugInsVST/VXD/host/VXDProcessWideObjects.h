#pragma once

#include "EditorObjectsInterface.h"

#include "VXD/streaming/StreamServer.h"

#include <functional>

namespace NORVELL_VEXEL
{
/** The objects all plug-in instances of a process share, created by the
    first live instance and deleted by the last, always in the same order
    (the folder finder apart: the processor base makes and deletes it).

    Each step is reported to an observer: the host stand-in's lifecycle trace
    (printed when VEXEL_TRACE_PROCESS_OBJECTS is set) and tests. */
class VXDProcessWideObjects
{
public:
    static constexpr const char* traceVariable = "VEXEL_TRACE_PROCESS_OBJECTS";

    enum class Step
    {
        create,
        destroy
    };

    using Observer = std::function<void (Step step, const char* object)>;

    /** In the order of the table: MIDI inputs, controller mapper, the three
        look-and-feels, the folder finder's dialog look-and-feel, the shared
        empty object, the preset manager, the image registry and, under the
        named mutex "StreamServer Creation Mutex", the stream server. */
    static void Create();
    /** MIDI inputs, mapper, shared object, look-and-feels (the folder
        finder's reference cleared before the dialog one goes), preset
        manager, image registry and last the stream server under the mutex. */
    static void Destroy();

    static void CreateFolderFinder();
    static void DestroyFolderFinder();

    /** The editor's objects, made and deleted in their places of the order
        (the plug-in sets them before its first instance opens); without them
        those steps make nothing. */
    static void SetEditorObjects (EditorObjectsInterface* objects) noexcept;

    /** Null restores the default observer (the environment trace). */
    static void SetObserver (Observer observer);
    /** How the stream server is built (tests use a small one). */
    static void SetStreamServerConfig (const StreamingService::StreamServerConfig& config);
    static StreamingService::StreamServerConfig GetStreamServerConfig();

private:
    static void Report (Step step, const char* object);
};

} // namespace NORVELL_VEXEL
