/*
 * Carries a preset load from the worker thread's first step to its undoable action. run calls
 * DoWork, then waits until the work is marked done and no send steps are left. Other code drives
 * that wait through the atomic counters: AddSendSteps raises them, SampleLoaded and CountDownStep
 * lower them, and MarkSendsDone or WorkEndsHere ends it. Only after the wait, and only if no stop
 * was requested, is the action handed to the event manager.
 */
#include "VXDPresetLoader.h"

#include "VXDLoadKitAction.h"
#include "VXDMemoryBlockAction.h"
#include "VXDPresetLoadService.h"
#include "VXDProgressMessages.h"
#include "VXDUIEventManager.h"
#include "VXDUndoableAction.h"

#include "VXD/formats/PatternStore.h"
#include "VXD/storage/NorvellPreset.h"
#include "VXD/storage/VXDPresetChunkManager.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
VXDPresetLoader::VXDPresetLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads, VXDPresetFilterManager* source,
                                  int presetIndex, int kind, bool clear)
    : VXDPresetLoader (manager, loads, loads.FindPreset (source, presetIndex), kind, "Loading...")
{
    // A delegating constructor cannot initialise members itself, so the flag is set here. DoWork
    // reads it for kit loads only.
    clearPatterns = clear;
}

VXDPresetLoader::VXDPresetLoader (VXDUIEventManager& manager, VXDPresetLoadService& loads, NorvellPreset* given, int kind,
                                  const juce::String& text)
    : juce::Thread (threadName), eventManager (manager), service (loads), preset (given),
      keepPreset (given != nullptr ? given->Share() : nullptr), loadKind (kind), statusText (text)
{
    ReportProgress (0.0);
}

VXDPresetLoader::~VXDPresetLoader()
{
    StopLoaderThread();
}

void VXDPresetLoader::StopLoaderThread()
{
    // The exit flag is set before notify so that run, once woken from its timed wait, sees it and
    // leaves.
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

bool VXDPresetLoader::LoadIntoPatternStore (const char* actionName, const std::function<bool()>& read)
{
    bool loaded = false;
    if (preset != nullptr)
    {
        uint8_t* store = eventManager.GetChunkManager().GetPatternReader().GetData();
        // Must be created before read overwrites the store. If the read fails it is dropped and no
        // action is left to perform.
        auto snapshot = std::make_unique<VXDMemoryBlockAction> (eventManager, store, PatternStore::byteCount, store,
                                                                 PatternStore::byteCount, actionName, true);
        loaded = read();
        if (loaded)
        {
            SetAction (std::move (snapshot));
            ReportProgress (1.0);
        }
    }
    WorkEndsHere();
    return loaded;
}

juce::String VXDPresetLoader::GetStatusText() const
{
    const juce::ScopedLock scope (textLock);
    return statusText;
}

void VXDPresetLoader::SetStatusText (const juce::String& text)
{
    const juce::ScopedLock scope (textLock);
    statusText = text;
}

void VXDPresetLoader::SetAction (std::unique_ptr<VXDUndoableAction> newAction) { action = std::move (newAction); }

void VXDPresetLoader::ReportProgress (double fraction)
{
    VXDProgressMessages (eventManager.GetGuiMessageRelay()).ShowProgress (GetStatusText(), fraction);
    if (fraction >= 1.0)
        eventManager.SendLoadFinished (loadKind);
}

void VXDPresetLoader::MarkSendsDone() noexcept
{
    stepsLeft.store (0.0);
    workDone.store (true);
    notify();
}

void VXDPresetLoader::AddSendSteps (int sampleCount) noexcept
{
    // stepsLeft is replaced while stepsTotal grows. With the defaults and 10 samples, 26 steps are
    // left of 42; after one SampleLoaded 25 are left and the progress is 17/42, about 0.40. A
    // negative sample count adds nothing.
    const double steps = stepsPerSend + std::max (sampleCount, 0);
    stepsLeft.store (steps);
    stepsTotal.store (stepsTotal.load() + steps);
}

void VXDPresetLoader::CountDownStep() noexcept
{
    stepsLeft.store (std::max (0.0, stepsLeft.load() - 1.0));
    notify();
}

void VXDPresetLoader::SampleLoaded()
{
    CountDownStep();
    const double total = stepsTotal.load();
    ReportProgress (total > 0.0 ? std::min (1.0, (total - stepsLeft.load()) / total) : 1.0);
}

void VXDPresetLoader::LoadingStopped()
{
    // Clearing the steps does not end run by itself, since workDone must also be set.
    stepsLeft.store (0.0);
    ReportProgress (1.0);
    notify();
}

void VXDPresetLoader::WorkEndsHere() noexcept
{
    MarkSendsDone();
    eventManager.LoaderWorkEnded();
}

bool VXDPresetLoader::DoWork()
{
    if (preset == nullptr)
        return false;
    // A record that was never named carries the library's stand-in name.
    const juce::String& given = preset->GetName();
    const juce::String name = given.isEmpty() || given == NorvellPreset::untitledName ? juce::String ("New Project") : given;
    switch (loadKind)
    {
        case projectKind:
            SetStatusText ("Loading Preset " + name);
            return service.MakeCurrentPreset (*preset);
        case kitKind:
        {
            SetStatusText ("Loading Kit from " + name);
            // The snapshot is of the kit the load replaces.
            auto snapshot = std::make_unique<VXDLoadKitAction> (eventManager);
            if (! service.LoadKit (*preset, clearPatterns))
                return false;
            SetAction (std::move (snapshot));
            return true;
        }
        case patternsKind:
            SetStatusText ("Loading Patterns from " + name);
            // Only pattern memory changes: no track is sent, so the load ends with its work.
        {
            const bool loaded = service.LoadPresetData (*preset);
            if (loaded)
                ReportProgress (1.0);
            WorkEndsHere();
            return loaded;
        }
        default:
            return false;
    }
}

void VXDPresetLoader::run()
{
    const bool done = DoWork();
    // Stored before workReturned, so a thread that sees HasWorkReturned as true reads the final
    // result.
    workSucceeded.store (done);
    workReturned.store (true);
    // Failed work has no send to end the wait. LoadIntoPatternStore has already called
    // WorkEndsHere when it fails, so workDone is checked to avoid telling the manager twice.
    if (! done && ! workDone.load())
        WorkEndsHere();

    while (! threadShouldExit() && ! (workDone.load() && stepsLeft.load() <= 0.0))
        wait (checkMs);

    // The closing report also goes out when the loader was stopped, but the action and OnFinished
    // are then skipped.
    ReportProgress (-1.0);
    if (threadShouldExit())
        return;
    workDone.store (false);
    if (action != nullptr)
        eventManager.PerformUndoableAction (std::move (action));
    OnFinished();
}

} // namespace NORVELL_VEXEL
