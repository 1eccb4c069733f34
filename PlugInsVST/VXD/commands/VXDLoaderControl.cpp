#include "VXDLoaderControl.h"
#include "VXDBankLoader.h"
#include "VXDDrumMachineCommands.h"
#include "VXDFilterManagerLoadService.h"
#include "VXDGuiMessageRelay.h"
#include "VXDInstrumentLoader.h"
#include "VXDPatternLoader.h"
#include "VXDPresetLoader.h"
#include "VXDPresetSaver.h"
#include "VXDProjectRecordSender.h"
#include "VXDUIEventHost.h"
#include "VXDUIEventManager.h"
#include "VXDUIEventParts.h"
#include "VXDUndoRedoPresetLoader.h"

#include "VXD/parameters/ParameterId.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPresetChunkManager.h"
#include "VXD/storage/VXDPresetFilterManager.h"
#include "platform/dialogs/MessageThreadDialogs.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace P = ParameterIds;

VXDLoaderControl::VXDLoaderControl (VXDUIEventManager& owner, NorvellPresetFilterManagerListener& loadListener,
                                    VXDUIEventParts& instanceParts, VXDTrackSendHandshake& sends, VXDDrumMachineCommands& drumCommands,
                                    VXDGuiMessageRelay& guiRelay)
    : manager (owner), listener (loadListener), parts (instanceParts), handshake (sends), commands (drumCommands), relay (guiRelay),
      filterManagerLoads (std::make_unique<VXDFilterManagerLoadService> (
          instanceParts.currentProject, instanceParts.chunkManager, &instanceParts.chunkManager.GetPatternReader(),
          &instanceParts.chunkManager.GetSamples(), &instanceParts.parameterHandler.GetStore()))
{
    loads = filterManagerLoads.get();
}

VXDLoaderControl::~VXDLoaderControl() = default;

void VXDLoaderControl::Shutdown()
{
    StopRunningLoader();
    loaderThread.reset();
    if (loadListenedManager != nullptr && loadListenedManager != &parts.currentProject)
        loadListenedManager->RemoveListener (&listener);
    loadListenedManager = nullptr;
}

float VXDLoaderControl::GetParameter (int id) const { return parts.parameterHandler.GetValue (id); }

void VXDLoaderControl::SetLoadService (VXDPresetLoadService* service) noexcept
{
    loads = service != nullptr ? service : filterManagerLoads.get();
}

void VXDLoaderControl::StopRunningLoader()
{
    if (loaderThread == nullptr)
        return;
    // Its wait ends at the first check once its work has returned and nothing is left to count.
    loaderThread->MarkSendsDone();
    while (loaderThread->isThreadRunning())
    {
        loaderThread->CountDownStep();
        juce::Thread::sleep (loaderStopStepMs);
    }
}

void VXDLoaderControl::MarkLoaderSendsDone() noexcept
{
    if (loaderThread != nullptr)
        loaderThread->MarkSendsDone();
}

void VXDLoaderControl::StartLoader (std::unique_ptr<VXDPresetLoader> loader, VXDPresetFilterManager* filterManager)
{
    // Writes the audio thread made before the load belong to the project it is leaving.
    parts.processor.ApplyPendingParameterWrites();
    StopRunningLoader();
    loaderThread.reset();
    // The manager hears the events of the filter manager this load reads from, and of the last one no longer.
    VXDPresetFilterManager* const heard = filterManager != nullptr ? filterManager : &parts.libraryContext;
    if (loadListenedManager != heard)
    {
        if (loadListenedManager != nullptr && loadListenedManager != &parts.currentProject)
            loadListenedManager->RemoveListener (&listener);
        if (heard != &parts.currentProject)
            heard->AddListener (&listener);
        loadListenedManager = heard;
    }
    loaderThread = std::move (loader);
    loaderThread->startThread (VXDPresetLoader::threadPriority);
}

bool VXDLoaderControl::RefuseWhileBusy (const char* what) const
{
    if (! handshake.IsLoadBusy())
        return false;
    platform::MessageThreadDialogs::Warn ("Busy", juce::String (what)
                                                      + " is refused: a load or a save is still under way. Try again once it has finished.");
    return true;
}

bool VXDLoaderControl::LoadPreset (int kind, int presetIndex, VXDPresetFilterManager* filterManager, bool clearPatterns)
{
    if (RefuseWhileBusy ("The load"))
        return false;
    if (kind != VXDPresetLoader::projectKind && kind != VXDPresetLoader::kitKind && kind != VXDPresetLoader::patternsKind)
        return false;
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &parts.libraryContext;
    if (loads->FindPreset (source, presetIndex) == nullptr)
        return false;
    // The completion comes with the project the work makes current (its
    // event starts the send); filled now, a retry could send the old one.
    handshake.BeginLoad();
    StartLoader (std::make_unique<VXDPresetLoader> (manager, *loads, source, presetIndex, kind, clearPatterns), source);
    return true;
}

bool VXDLoaderControl::StartInstrumentLoader (int presetIndex, int trackA, int trackB, int mode, const PendingLoad& completion,
                                              VXDPresetFilterManager* listSource, bool preview)
{
    if (RefuseWhileBusy ("The instrument change") || trackA < 0 || trackA >= P::trackCount || trackB < 0 || trackB >= P::trackCount)
        return false;
    // The preview copy is the current project's own; other presets come from the library's list.
    const bool fromPreview = mode == VXDInstrumentLoader::loadMode && presetIndex == VXDPresetLoadService::previewCopyIndex;
    VXDPresetFilterManager* const source = fromPreview ? &parts.currentProject : listSource != nullptr ? listSource : &parts.libraryContext;
    if (mode == VXDInstrumentLoader::loadMode && loads->FindPreset (source, presetIndex) == nullptr)
        return false;
    if (mode != VXDInstrumentLoader::loadMode && trackA == trackB)
        return false;
    // The completion is filled when the current project reports the tracks
    // changed: filled now, a retry could send a track before it is read.
    handshake.BeginLoad();
    loaderCompletion = completion;
    restoringPreview = fromPreview;
    const int generator = (int) GetParameter (P::generatorCode + trackA);
    StartLoader (std::make_unique<VXDInstrumentLoader> (manager, *loads, source, presetIndex, trackA, trackB, mode, preview, generator),
                 &parts.libraryContext);
    return true;
}

bool VXDLoaderControl::LoadInstrumentFromLibrary (int item, int toTrack, VXDPresetFilterManager* filterManager, bool preview)
{
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &parts.libraryContext;
    // The list names the instrument's track in its project; a list of projects names none.
    const int fromTrack = source->GetResultTrack (item);
    if (fromTrack < 0)
        return false;
    PendingLoad completion;
    completion.kind = PendingLoad::oneTrack;
    completion.presetIndex = item;
    completion.trackA = fromTrack;
    completion.trackB = toTrack;
    completion.fromLibrary = 0;
    return StartInstrumentLoader (item, fromTrack, toTrack, VXDInstrumentLoader::loadMode, completion, source, preview);
}

bool VXDLoaderControl::LoadInstrumentIntoCurrentSlot (int item)
{
    return LoadInstrumentIntoSlot (item, std::clamp ((int) std::lround (GetParameter (P::selectedDrum) * 15.0f), 0, P::trackCount - 1));
}

bool VXDLoaderControl::LoadInstrumentIntoSlot (int item, int track)
{
    if (track < 0 || track >= P::trackCount || RefuseWhileBusy ("The instrument load"))
        return false;
    browserItem = item;
    browserInstrument = track;
    parts.currentProject.CreatePreviewCopy();
    return LoadInstrumentFromLibrary (item, track, nullptr, GetParameter (P::instrumentAutoPreview) != 0.0f);
}

bool VXDLoaderControl::MoveInstrument (int from, int to)
{
    const PendingLoad completion { .kind = PendingLoad::twoTracks, .trackA = from, .trackB = to, .swap = 0 };
    return StartInstrumentLoader (VXDPresetLoadService::currentPresetIndex, from, to, VXDInstrumentLoader::moveMode, completion);
}

bool VXDLoaderControl::SavePreset (NorvellPreset* preset, bool copySamples, bool saveAsNew)
{
    if (preset == nullptr || RefuseWhileBusy ("The save"))
        return false;
    handshake.BeginLoad();
    StartLoader (std::make_unique<VXDPresetSaver> (manager, *loads, preset, copySamples, saveAsNew), &parts.currentProject);
    return true;
}

bool VXDLoaderControl::KeepPreviewCopy() { return parts.currentProject.CreatePreviewCopy(); }

bool VXDLoaderControl::WaitAndRestoreTrack (int track)
{
    const int auditioned = browserInstrument;
    browserInstrument = track;
    const bool restored = WaitAndRestoreInstrument();
    browserInstrument = auditioned;
    // What follows (the file chosen, another track's restore) must not be
    // refused by this load, nor overwritten when it lands.
    WaitWhileLoading();
    return restored;
}

void VXDLoaderControl::WaitWhileLoading()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    // The kernel's answers arrive through the message loop; a kernel that
    // never answers must not hold the caller for ever.
    for (int step = 0; handshake.IsLoadBusy() && step < restoreWaitSteps; ++step)
    {
        if (messages != nullptr && messages->isThisTheMessageThread())
            messages->runDispatchLoopUntil (loaderWaitMs);
        else
            juce::Thread::sleep (loaderWaitMs);
    }
}

bool VXDLoaderControl::WaitAndRestoreInstrument()
{
    WaitWhileLoading();
    if (handshake.IsLoadBusy() || parts.currentProject.GetPreviewCopy() == nullptr || browserInstrument < 0
        || browserInstrument >= P::trackCount)
        return false;
    return LoadInstrument (VXDPresetLoadService::previewCopyIndex, browserInstrument, browserInstrument);
}

bool VXDLoaderControl::LoadInstrument (int presetIndex, int fromTrack, int toTrack)
{
    const PendingLoad completion { .kind = PendingLoad::oneTrack, .presetIndex = presetIndex, .trackA = fromTrack, .trackB = toTrack };
    return StartInstrumentLoader (presetIndex, fromTrack, toTrack, VXDInstrumentLoader::loadMode, completion);
}

bool VXDLoaderControl::CopyInstrument (int from, int to)
{
    const PendingLoad completion { .kind = PendingLoad::oneTrack, .trackA = from, .trackB = to, .fromLibrary = 1 }; // from the current project itself
    return StartInstrumentLoader (VXDPresetLoadService::currentPresetIndex, from, to, VXDInstrumentLoader::copyMode, completion);
}

bool VXDLoaderControl::SwapInstruments (int trackA, int trackB)
{
    const PendingLoad completion { .kind = PendingLoad::twoTracks, .trackA = trackA, .trackB = trackB, .swap = 1 };
    return StartInstrumentLoader (VXDPresetLoadService::currentPresetIndex, trackA, trackB, VXDInstrumentLoader::swapMode, completion);
}

bool VXDLoaderControl::RunAwaitedLoader (std::unique_ptr<VXDPresetLoader> loader)
{
    StopRunningLoader();
    loaderThread.reset();
    loaderThread = std::move (loader);
    loaderThread->startThread (VXDPresetLoader::threadPriority);
    // No message pumping here: what the loader posts is handled after the caller returns.
    while (loaderThread->isThreadRunning())
        juce::Thread::sleep (loaderWaitMs);
    return loaderThread->WorkSucceeded();
}

bool VXDLoaderControl::LoadBank (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank)
{
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &parts.libraryContext;
    const bool loaded = RunAwaitedLoader (std::make_unique<VXDBankLoader> (manager, *loads, source, presetIndex, sourceBank, destinationBank));
    if (loaded && destinationBank == (int) GetParameter (P::currentBank))
        commands.SendLaneCommand (P::trackCount, VXDProjectRecordSender::allLanes);
    return loaded;
}

bool VXDLoaderControl::LoadPatterns (int presetIndex, VXDPresetFilterManager* filterManager, int sourceBank, int destinationBank,
                                     int sourcePattern, int destinationPattern)
{
    VXDPresetFilterManager* const source = filterManager != nullptr ? filterManager : &parts.libraryContext;
    const bool loaded = RunAwaitedLoader (std::make_unique<VXDPatternLoader> (manager, *loads, source, presetIndex, sourceBank,
                                                                            destinationBank, sourcePattern, destinationPattern));
    if (loaded && destinationBank == (int) GetParameter (P::currentBank) && destinationPattern == (int) GetParameter (P::currentPattern))
        commands.SendLaneCommand (P::trackCount, VXDProjectRecordSender::allLanes);
    return loaded;
}

void VXDLoaderControl::LoaderWorkEnded()
{
    // A load whose work sends nothing ends here; one whose work started a
    // send (a project made current) ends with that send.
    loaderCompletion = PendingLoad();
    handshake.EndLoadWithoutSend();
}

bool VXDLoaderControl::RequestUndoRedoReload (int trackA, int trackB)
{
    // Every loader whose work is under way holds the manager busy; one that
    // only waits for its ended sends is stopped by the next start.
    if (handshake.IsLoadBusy())
        return false;
    const bool project = trackA < 0 || trackA >= P::trackCount;
    const bool pair = ! project && trackB >= 0 && trackB < P::trackCount && trackB != trackA;
    handshake.BeginLoad();
    PendingLoad reload;
    reload.kind = project ? PendingLoad::project : pair ? PendingLoad::twoTracks : PendingLoad::oneTrack;
    if (! project)
    {
        reload.trackA = trackA;
        reload.trackB = pair ? trackB : trackA;
        reload.fromLibrary = 1; // the track comes from the current project itself
    }
    handshake.SetPendingLoad (reload);
    // Its thread holds the manager busy until the sends that follow have ended.
    StartLoader (std::make_unique<VXDUndoRedoPresetLoader> (manager, *loads), &parts.currentProject);
    handshake.SetPendingLoad (reload);
    handshake.FinishPendingLoad();
    relay.RefreshCurrentPreset (project ? -1 : trackA);
    if (pair)
        relay.RefreshCurrentPreset (trackB);
    return true;
}

void VXDLoaderControl::OnInstrumentsChanged (int a, int b)
{
    // The track has been read back from the preview copy: the copy's work is done.
    if (restoringPreview)
    {
        restoringPreview = false;
        parts.currentProject.DeletePreviewCopy();
    }
    if (loaderCompletion.kind != PendingLoad::none && handshake.GetPendingLoad().kind == PendingLoad::none)
    {
        handshake.SetPendingLoad (loaderCompletion);
        loaderCompletion = PendingLoad();
    }
    handshake.FinishPendingLoadWhenFree();
    relay.RefreshCurrentPreset (a);
    if (b >= 0)
        relay.RefreshCurrentPreset (b);
}

} // namespace NORVELL_VEXEL
