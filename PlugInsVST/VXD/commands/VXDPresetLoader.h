#pragma once

#include "VXD/streaming/SampleLoaderListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;
class VXDPresetLoadService;
class VXDUIEventManager;
class VXDUndoableAction;

/** The thread ("Vexel Project Loader") that takes a library preset into the
    current project, so that the editor stays responsive: a whole project
    (load kind 1), a kit (2) or the patterns (4). Its purpose work runs
    first; then it waits, checking every 200 ms, until the track sends that
    follow have ended (the UI event manager marks them) or it is asked to
    stop. Its progress goes to the editor as GUI messages of type 40 (the
    status text, the fraction's float bits; -1 ends). On the normal path its
    undoable action then goes to the processor and OnFinished runs.

    A load whose work changes nothing the kernel must be sent (a pattern
    read, a failed read) tells the manager at once, so the manager is free
    for the next load. The object is deleted only after its thread ended. */
class VXDPresetLoader : public juce::Thread, public SampleLoaderListener
{
public:
    static constexpr const char* threadName = "Vexel Project Loader";
    static constexpr int checkMs = 200;
    /** The old toolkit's level 5: normal. */
    static constexpr juce::Thread::Priority threadPriority = juce::Thread::Priority::normal;

    enum LoadKind
    {
        saveKind = 0,
        projectKind = 1,
        kitKind = 2,
        instrumentKind = 3,
        patternsKind = 4
    };

    /** `presetIndex` as VXDPresetLoadService::FindPreset takes it, from `source`. */
    VXDPresetLoader (VXDUIEventManager& eventManager, VXDPresetLoadService& service, VXDPresetFilterManager* source,
                     int presetIndex, int loadKind, bool clearPatterns);
    /** A loader of a preset it is given (none: the work needs none). */
    VXDPresetLoader (VXDUIEventManager& eventManager, VXDPresetLoadService& service, NorvellPreset* preset, int loadKind,
                     const juce::String& statusText);
    /** Asks the thread to stop and waits for it, however long it takes. */
    ~VXDPresetLoader() override;

    VXDPresetLoader (const VXDPresetLoader&) = delete;
    VXDPresetLoader& operator= (const VXDPresetLoader&) = delete;

    void run() override;

    /** Any thread: the track sends that follow the work have ended. */
    void MarkSendsDone() noexcept;
    /** Message thread: a track send of `sampleCount` samples begins. */
    void AddSendSteps (int sampleCount) noexcept;
    /** Counts one outstanding step down (a stop drains the count this way). */
    void CountDownStep() noexcept;

    // SampleLoaderListener: one sample opened, all samples open.
    void SampleLoaded() override;
    void LoadingStopped() override;

    int GetLoadKind() const noexcept { return loadKind; }
    NorvellPreset* GetPreset() const noexcept { return preset; }
    juce::String GetStatusText() const;
    bool IsWorkDone() const noexcept { return workDone.load(); }
    double GetStepsLeft() const noexcept { return stepsLeft.load(); }
    /** Once the purpose work returned: whether it did what it was asked. */
    bool WorkSucceeded() const noexcept { return workSucceeded.load(); }
    /** Any thread: the purpose work has returned (the sends that follow may still run). */
    bool HasWorkReturned() const noexcept { return workReturned.load(); }

protected:
    /** The purpose work, on the loader thread; false when nothing was loaded. */
    virtual bool DoWork();
    /** After the final report, on the normal path. */
    virtual void OnFinished() {}

    /** Sends a type 40 report of `fraction` (-1: the last); at 1 or more the kernel also hears that the load ended. */
    void ReportProgress (double fraction);
    void SetStatusText (const juce::String& text);
    void SetAction (std::unique_ptr<VXDUndoableAction> newAction);
    /** The work ended without a send to wait for. */
    void WorkEndsHere() noexcept;
    /** Ends the loader thread: each loader's destructor calls it first, since
        the thread runs that loader's work, which must end before its members go. */
    void StopLoaderThread();
    /** A bank's or patterns' load: `read` writes the pattern store, kept as
        one undoable action named `actionName`; false when nothing was loaded. */
    bool LoadIntoPatternStore (const char* actionName, const std::function<bool()>& read);

    VXDUIEventManager& eventManager;
    VXDPresetLoadService& service;
    NorvellPreset* const preset;
    /** A library record stays alive while its load runs, whatever a rescan does meanwhile. */
    const std::shared_ptr<NorvellPreset> keepPreset;
    const int loadKind;
    bool clearPatterns = false;
    std::atomic<double> stepsTotal { 16.0 };
    std::atomic<double> stepsLeft { 0.0 };
    double stepsPerSend = 16.0;

private:
    std::atomic<bool> workDone { false };
    std::atomic<bool> workSucceeded { false };
    std::atomic<bool> workReturned { false };
    juce::CriticalSection textLock;
    juce::String statusText;
    std::unique_ptr<VXDUndoableAction> action;
};

} // namespace NORVELL_VEXEL
