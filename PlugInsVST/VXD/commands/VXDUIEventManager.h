#pragma once

#include "ParameterReaderInterface.h"

#include "VXD/storage/NorvellPresetFilterManagerListener.h"
#include "VXD/streaming/Listener.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace NORVELL_VEXEL
{
class AudioKernelProxy;
class NorvellMidiManager;
class UIToUICmdSender;
class VXDAudioProcessor;
class VXDKernelGlobals;
class VXDParameterHandler;
class VXDParameterMapper;
class VXDPresetChunkManager;
class VXDPresetFilterManager;
class VXDPresetManager;

/** The per-instance service through which the editor, the views and the
    controller link change the sound: the only producer of the kernel's
    queue B, and the kernel's parameter reader.

    What is here so far: parameter reads and writes (stored, and sent to the
    kernel when asked), the small kernel commands (status text, pad notes,
    load finished, lane refresh, parameter settled), the reaction to a
    replaced current project, the two track-handshake reports and the
    stream-server registration. Not here yet: module, effect and connection
    edits (they need the programs and the parameter model), loads and saves
    on loader threads, the hold-and-release sends of track programs, sample
    editing, previews, the browser window and the audio export. */
class VXDUIEventManager : public ParameterReaderInterface,
                          public NorvellPresetFilterManagerListener,
                          public StreamingService::Listener
{
public:
    static constexpr uint8_t drumMachineCommand = 83;
    static constexpr uint8_t longDrumMachineCommand = 211;
    static constexpr int maxStatusTextBytes = 244;

    VXDUIEventManager (VXDAudioProcessor& processor, AudioKernelProxy& kernelProxy, VXDParameterMapper* mapper,
                       VXDPresetChunkManager& chunkManager, VXDPresetManager* presetManager,
                       VXDPresetFilterManager& currentProject, VXDPresetFilterManager& libraryContext,
                       UIToUICmdSender& commandSender, NorvellMidiManager& midiManager,
                       VXDParameterHandler& parameterHandler, VXDKernelGlobals& engineData);
    ~VXDUIEventManager() override;

    VXDUIEventManager (const VXDUIEventManager&) = delete;
    VXDUIEventManager& operator= (const VXDUIEventManager&) = delete;

    // ParameterReaderInterface.
    juce::String GetParameterName (int id) override;
    float GetParameter (int id) override;

    /** Stores the value (when `store` is set or it is not sent) and, with
        `toKernel`, sends it to the kernel with the five kernel flags; false
        when the kernel command could not be queued. */
    bool SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4);

    /** A text for the controller's screen (command 211, sub-kind 3); texts are
        cut to 244 bytes. */
    bool ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD);
    bool SendParameterSettled (int id, float value);
    bool SendLoadFinished (int kind);
    bool TriggerPad (int pad, int velocity);
    bool ReleasePadNote (int pad, int value);
    bool SendKernelCommand33();
    bool SendLaneCommand (int track, int lane);

    // The track handshake reports (kernel events 93 and 90).
    void OnTracksHeld (uint32_t mask) noexcept { allTracksHeld = (mask & 0xffffu) == 0xffffu; }
    void OnTracksReady (uint32_t mask) noexcept;
    void AbandonTrackSends() noexcept { abandonSend = true; }
    void ReloadProject() noexcept {}
    bool AreAllTracksHeld() const noexcept { return allTracksHeld; }

    /** Stops a running audio export (none can run yet). */
    void StopAudioExporter() {}

    int GetStreamClient() const noexcept { return streamClient; }

    // NorvellPresetFilterManagerListener.
    void HandleFilterManagerEvent (int type, int a, int b, NorvellPreset* preset) override;

private:
    bool PostShortCommand (int subKind, int b2, int b3);

    VXDAudioProcessor& processor;
    AudioKernelProxy& kernelProxy;
    VXDParameterMapper* parameterMapper; // resolves ids into engine targets once the parameter model exists
    VXDPresetChunkManager& chunkManager;
    VXDPresetManager* presetManager;
    VXDPresetFilterManager& currentProject;
    VXDPresetFilterManager& libraryContext;
    UIToUICmdSender& commandSender;
    NorvellMidiManager& midiManager;
    VXDParameterHandler& parameterHandler;
    VXDKernelGlobals& engineData;

    bool trackReady[16] {};
    bool allTracksHeld = false;
    bool abandonSend = false;
    int streamClient = -1;
};

} // namespace NORVELL_VEXEL
