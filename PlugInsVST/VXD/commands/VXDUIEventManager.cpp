#include "VXDUIEventManager.h"

#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDParameterHandler.h"
#include "VXD/kernel/AudioKernelProxy.h"
#include "VXD/kernel/KernelMessage.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "VXD/streaming/StreamFacade.h"

#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Sub-kinds of the drum-machine command.
constexpr int padNoteOn = 31;
constexpr int padNoteOff = 32;
constexpr int command33 = 33;
constexpr int loadFinished = 17;
constexpr int laneRefresh = 44;
constexpr int statusText = 3;
constexpr int parameterSettled = 36;
constexpr int padNoteBase = 60;

uint32_t Bits (float value) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
} // namespace

VXDUIEventManager::VXDUIEventManager (VXDAudioProcessor& owner, AudioKernelProxy& proxy, VXDParameterMapper* mapper,
                                      VXDPresetChunkManager& chunks, VXDPresetManager* presets,
                                      VXDPresetFilterManager& project, VXDPresetFilterManager& library,
                                      UIToUICmdSender& sender, NorvellMidiManager& midi, VXDParameterHandler& handler,
                                      VXDKernelGlobals& data)
    : processor (owner), kernelProxy (proxy), parameterMapper (mapper), chunkManager (chunks), presetManager (presets),
      currentProject (project), libraryContext (library), commandSender (sender), midiManager (midi),
      parameterHandler (handler), engineData (data)
{
    currentProject.AddListener (this);
    // The parameter mapper takes the chunk manager here once it exists.
    parameterHandler.SetFilterManager (&currentProject);
    streamClient = StreamingService::StreamRegisterClient (this);
    chunkManager.SetStreamClient (streamClient);
}

VXDUIEventManager::~VXDUIEventManager()
{
    if (streamClient >= 0)
        StreamingService::StreamUnregisterClient (streamClient);
    currentProject.RemoveListener (this);
    parameterHandler.SetFilterManager (nullptr);
}

juce::String VXDUIEventManager::GetParameterName (int id)
{
    return parameterHandler.GetParameterNameString (id);
}

float VXDUIEventManager::GetParameter (int id)
{
    return parameterHandler.GetValue (id);
}

bool VXDUIEventManager::SetParameter (int id, float value, bool toKernel, bool store, bool f0, bool f1, bool f2, bool f3, bool f4)
{
    if (store || ! toKernel)
    {
        parameterHandler.SetValue (id, value);
        // The parameter model resolves the id into the stored module records,
        // typed fields and connection amounts here once it exists.
    }
    if (! toKernel)
        return true;
    return kernelProxy.SendParameter (id, value, f0, f1, f2, f3, f4);
}

//==============================================================================
bool VXDUIEventManager::PostShortCommand (int subKind, int b2, int b3)
{
    KernelMessage message;
    message.words[0] = 4;
    message.words[1] = (uint32_t) drumMachineCommand | ((uint32_t) subKind & 0xff) << 8 | ((uint32_t) b2 & 0xff) << 16
                       | ((uint32_t) b3 & 0xff) << 24;
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::TriggerPad (int pad, int velocity) { return PostShortCommand (padNoteOn, padNoteBase + pad, velocity); }
bool VXDUIEventManager::ReleasePadNote (int pad, int value) { return PostShortCommand (padNoteOff, padNoteBase + pad, value); }
bool VXDUIEventManager::SendKernelCommand33() { return PostShortCommand (command33, 0, 0); }
bool VXDUIEventManager::SendLaneCommand (int track, int lane) { return PostShortCommand (laneRefresh, track, lane); }
bool VXDUIEventManager::SendLoadFinished (int kind) { return PostShortCommand (loadFinished, kind, 0); }

bool VXDUIEventManager::ShowStatus (const juce::String& text, bool flagA, bool flagB, int byteC, int byteD)
{
    uint8_t padded[maxStatusTextBytes] {};
    const char* utf8 = text.toRawUTF8();
    const size_t length = std::min (std::strlen (utf8), (size_t) maxStatusTextBytes);
    std::memcpy (padded, utf8, length);
    const int paddedLength = (int) ((length + 3) / 4 * 4);

    KernelMessage message;
    const auto byteCount = (uint32_t) (paddedLength + 8);
    message.words[0] = byteCount;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) statusText << 8 | byteCount << 16;
    message.words[2] = (uint32_t) (flagA ? 1 : 0) | (uint32_t) (flagB ? 1 : 0) << 8 | ((uint32_t) byteC & 0xff) << 16
                       | ((uint32_t) byteD & 0xff) << 24;
    std::memcpy (&message.words[3], padded, (size_t) paddedLength);
    return kernelProxy.PostPreparedCommand (message);
}

bool VXDUIEventManager::SendParameterSettled (int id, float value)
{
    KernelMessage message;
    message.words[0] = 12;
    message.words[1] = (uint32_t) longDrumMachineCommand | (uint32_t) parameterSettled << 8 | 12u << 16;
    message.words[2] = (uint32_t) id;
    message.words[3] = Bits (value);
    return kernelProxy.PostPreparedCommand (message);
}

void VXDUIEventManager::OnTracksReady (uint32_t mask) noexcept
{
    for (int t = 0; t < 16; ++t)
        if ((mask >> t) & 1u)
            trackReady[t] = true;
    // The track programs are sent here once they exist.
}

//==============================================================================
void VXDUIEventManager::HandleFilterManagerEvent (int type, int, int, NorvellPreset*)
{
    if (type != currentProjectReplaced)
        return;

    libraryContext.SetCurrentPreset (currentProject.GetCurrentPreset());
    ReloadProject();
    // The new project starts with its live states off.
    SetParameter (105, 0.0f, false, true, false, false, false, true, true);
    SetParameter (3146, 0.0f, false, true, false, false, false, true, true);
    if (GetParameter (3143) == 1.0f)
        SetParameter (3143, 0.0f, true, true, false, false, false, true, true);
    if (GetParameter (3781) != 0.0f)
        SetParameter (3781, 0.0f, true, true, true, false, false, true, true);
    SetParameter (3124, 0.0f, false, true, false, false, false, true, true);
    SetParameter (3840, -1.0f, false, true, false, false, false, true, true);
    SetParameter (3798, 0.0f, false, true, false, false, false, true, true);
    processor.ClearUndoHistory();
}

} // namespace NORVELL_VEXEL
