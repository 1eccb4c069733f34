// The editor as a host opens it: the time from the open call to its first
// painted frame, and what an open editor costs while the transport stands,
// measured as the process's CPU time beside the same instance without it.

#include "VXD/commands/VXDUIEventManager.h"
#include "VXD/gui/shell/ImageRegistry.h"
#include "VXD/gui/shell/VXDEditorComponent.h"
#include "VXD/gui/shell/VXDEditorObjects.h"
#include "VXD/gui/shell/VXDPluginEditorFactory.h"
#include "VXD/host/VXDAudioProcessor.h"
#include "VXD/host/VXDEditorFactory.h"
#include "VXD/host/VXDProcessWideObjects.h"
#include "VXD/parameters/ParameterId.h"
#include "tests/support/TestDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>

using namespace NORVELL_VEXEL;

namespace
{
/** An instance with its own data folders, its project sent to its engine,
    and the plug-in's editor factory. */
class EditorInstance
{
public:
    EditorInstance()
    {
        folder.getChildFile ("data").createDirectory();
        folder.getChildFile ("config").createDirectory();
        setenv ("VEXEL_DATA_DIR", folder.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
        setenv ("VEXEL_CONFIG_DIR", folder.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        VXDProcessWideObjects::SetEditorObjects (&VXDEditorObjects::Get());
        VXDEditorFactory::Set (&VXDPluginEditorFactory::Get());
        processor = std::make_unique<VXDAudioProcessor>();
        ready = processor->Initialise();
        if (! ready)
            return;
        // No controller is looked for: the popup would spin through the measurement.
        processor->GetUIEventManager()->SetParameter (ParameterIds::controllerDetection, 0.0f, false, true, false, false, false, true, true);
        processor->prepareToPlay (44100.0, 512);
        for (int step = 0; step < 4000 && processor->GetUIEventManager()->IsSendPending(); ++step)
        {
            Block();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    }

    ~EditorInstance() { processor.reset(); }

    void Block()
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    std::unique_ptr<VXDEditorComponent> Open()
    {
        return std::unique_ptr<VXDEditorComponent> (dynamic_cast<VXDEditorComponent*> (processor->createEditorIfNeeded()));
    }

    juce::ScopedJuceInitialiser_GUI toolkit;
    juce::File folder { juce::File::createTempFile ("vexel-editor-bench") };
    juce::TemporaryFile cleanup { folder };
    std::unique_ptr<VXDAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 34, 512 };
    bool ready = false;
};

double CpuSeconds (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1e-6 + (double) usage.ru_stime.tv_sec
           + (double) usage.ru_stime.tv_usec * 1e-6;
}

/** The host's audio thread: a block every 11.6 ms (512 frames at 44.1 kHz), the transport stopped. */
class AudioThread : public juce::Thread
{
public:
    explicit AudioThread (EditorInstance& instance) : juce::Thread ("bench audio"), instance (instance) { startThread(); }
    ~AudioThread() override
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }
    void run() override
    {
        while (! threadShouldExit())
        {
            instance.Block();
            wait (11);
        }
    }

private:
    EditorInstance& instance;
};

struct CpuShare
{
    double messageThread = 0.0; // percent of one core
    double process = 0.0;
};

/** The message thread's and the process's CPU time, in percent of one core,
    while the message loop runs for `seconds`. */
CpuShare CpuOver (double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double threadStart = CpuSeconds (RUSAGE_THREAD), processStart = CpuSeconds (RUSAGE_SELF);
    while (Clock::now() - start < std::chrono::duration<double> (seconds))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    const double wall = std::chrono::duration<double> (Clock::now() - start).count();
    return { 100.0 * (CpuSeconds (RUSAGE_THREAD) - threadStart) / wall, 100.0 * (CpuSeconds (RUSAGE_SELF) - processStart) / wall };
}

/** On the desktop when there is a display, so its repaints are really painted. */
void ShowOnDesktop (juce::Component& editor)
{
    if (vexel_test::PrepareTestDisplay() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        editor.addToDesktop (0);
        editor.setVisible (true);
    }
}
} // namespace

// The time from the host's open call to the editor's first painted frame,
// its pictures decoded afresh as for the first editor of a process.
static void EditorOpenToFirstPaint (benchmark::State& state)
{
    EditorInstance instance;
    if (! instance.ready)
    {
        state.SkipWithError ("the instance could not start");
        return;
    }
    juce::Image frame;
    for (auto _ : state)
    {
        state.PauseTiming();
        frame = {};
        ImageRegistry::ReleaseInstance();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();

        auto editor = instance.Open();
        frame = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (frame);

        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    ImageRegistry::GetInstance();
}
BENCHMARK (EditorOpenToFirstPaint)->Unit (benchmark::kMillisecond)->Iterations (5);

// The cost of an open editor while the transport stands: the message
// thread's CPU (where the editor lives) with the editor open less without
// it, over five seconds each, while a host's audio thread renders blocks.
static void EditorIdleCpu (benchmark::State& state)
{
    EditorInstance instance;
    if (! instance.ready)
    {
        state.SkipWithError ("the instance could not start");
        return;
    }
    AudioThread audio (instance);
    // Without and with the editor in turn, so the machine's own drift falls on both alike.
    CpuShare without, with;
    for (auto _ : state)
    {
        for (int round = 0; round < 2; ++round)
        {
            const CpuShare before = CpuOver (2.5);
            auto editor = instance.Open();
            ShowOnDesktop (*editor);
            // The opening's own work settles first.
            CpuOver (0.5);
            const CpuShare open = CpuOver (2.5);
            editor.reset();
            without.messageThread += before.messageThread / 2.0;
            without.process += before.process / 2.0;
            with.messageThread += open.messageThread / 2.0;
            with.process += open.process / 2.0;
        }
    }
    state.counters["editorCpuPercent"] = with.messageThread - without.messageThread;
    state.counters["processWithEditorCpuPercent"] = with.process;
    state.counters["processWithoutEditorCpuPercent"] = without.process;
}
BENCHMARK (EditorIdleCpu)->Unit (benchmark::kMillisecond)->Iterations (1);
