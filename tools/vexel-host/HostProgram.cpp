#include "HostProgram.h"

#include "AudioDevice.h"
#include "BlockRenderer.h"
#include "BlockTimeline.h"
#include "EditorWindows.h"
#include "HostEventLog.h"
#include "HostOptions.h"
#include "HostPrinter.h"
#include "HostSlot.h"
#include "HostText.h"
#include "HostTransport.h"
#include "InputSignal.h"
#include "MidiSchedule.h"
#include "PlugInLibraryLoader.h"
#include "ProcessUsage.h"
#include "RenderHandshake.h"
#include "RenderProgress.h"
#include "SlotCommands.h"
#include "XErrorPolicy.h"

#include "platform/win/PlatformThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vexel_host
{
namespace
{
constexpr int exitUsage = 2;
constexpr int exitRuntime = 3;
constexpr auto prepareTimeout = std::chrono::seconds (10);
/** Longer than the plug-in's retry of a send that had to wait (50 ms). */
constexpr auto sendTurn = std::chrono::milliseconds (60);

class HostRun
{
public:
    HostRun (HostOptions& hostOptions, RenderProbe* renderProbe) : options (hostOptions), probe (renderProbe) {}

    int Run();

private:
    bool Setup();
    /** Every script event falls inside the run; false, said why, for one past its end. */
    bool CheckEventsInRun();
    bool CreateSlots();
    HostSlot* MakeSlot (int64_t firstBlock);
    void DestroySlot (HostSlot& slot);
    void OpenSlotDuringRun (int64_t block);
    void CloseSlotDuringRun (int number, int64_t block);
    /** --load-state and --project in every slot; false when one failed. */
    bool LoadStartState();
    /** --list-projects and --song-length; false when one failed. */
    bool RunQueries();
    void Render();
    void MainLoop();
    void RunMainEvents (int64_t block);
    /** With --gui: a window for each slot's editor (a slot whose plug-in shows none runs without). */
    void OpenEditors();
    /** The UI commands whose block the render thread has reached, in order, each at its slot's editor. */
    void RunDueUiEvents();
    /** With --gui: the display's news of the windows; a run that lasts until they are closed ends with the last. */
    void FollowWindows();
    std::string WindowTitle (const HostSlot& slot) const;
    bool AllPrepared();
    bool AllSettled();
    void DrainOutput();
    void Finish();
    bool AppliesTo (const ScriptEvent& event, const HostSlot& slot) const { return event.slot == 0 || event.slot == slot.GetNumber(); }
    /** Says what failed and ends the run, with the runtime failure's exit status. */
    void Fail (const std::string& message);

    const PlugInRoutines& R() const { return loader.Routines(); }

    HostOptions& options;
    RenderProbe* probe;
    /** With --usage: the process at the library's opening. */
    ProcessUsage atOpen;
    PlugInLibraryLoader loader;
    HostPrinter printer { loader, options };
    SlotCommands commands { loader, printer };
    std::unique_ptr<HostTransport> transport;
    HostEventLog log;
    InputSignal input;
    /** The MIDI file's events, shared by every slot. */
    std::shared_ptr<const MidiSchedule::Events> fileEvents;
    /** The live slots; the main thread's alone once rendering has started. */
    std::vector<std::unique_ptr<HostSlot>> slots;
    int nextSlotNumber = 1;
    BlockTimeline timeline;
    std::vector<ScriptEvent> events;
    /** The UI commands of `events`, in order, and the next one due. */
    std::vector<const ScriptEvent*> uiEvents;
    size_t nextUiEvent = 0;
    /** With --gui. */
    std::unique_ptr<EditorWindows> windows;
    /** A run that lasted until its windows were closed has seen the last one close. */
    bool windowsClosed = false;
    /** A real-time run's pace and sound. */
    std::unique_ptr<AudioDevice> device;
    int hardwareBuffer = 0;
    /** The hardware buffer size the slots are told now; the script's hardware-buffer changes it. */
    std::atomic<int32_t> hardwareBufferNow { 0 };
    int maxBlock = 0;
    RenderHandshake handshake;
    std::unique_ptr<BlockRenderer> renderer;
    std::optional<RenderProgress> progress;
    int status = 0;
};

void HostRun::Fail (const std::string& message)
{
    std::cerr << "vexel-host: error: " << message << std::endl;
    if (status == 0)
        status = exitRuntime;
    handshake.stop.store (true);
}

bool HostRun::Setup()
{
    std::string error;

    hardwareBuffer = options.hardwareBuffer > 0 ? options.hardwareBuffer : options.blockSizes.GetLargest();
    hardwareBufferNow.store (hardwareBuffer);
    maxBlock = options.blockSizes.GetLargest();

    if (! input.Configure (options.input, options.sampleRate, error))
    {
        std::cerr << "vexel-host: error: " << error << std::endl;
        return false;
    }
    if (! options.midiFile.empty())
    {
        int skipped = 0;
        auto read = std::make_shared<MidiSchedule::Events>();
        if (! MidiSchedule::ReadMidiFile (options.midiFile, options.sampleRate, *read, skipped, error))
        {
            std::cerr << "vexel-host: error: " << error << std::endl;
            return false;
        }
        std::cout << "midi-file events=" << read->size() << " skipped=" << skipped << std::endl;
        fileEvents = std::move (read);
    }

    // Only the blocks that script events name are remembered; the render
    // thread walks the same plan again, block by block.
    options.script.PlaceTimes (options.blockSizes, options.sampleRate);
    events = options.script.GetSortedEvents();
    for (const auto& event : events)
        if (event.IsUi())
            uiEvents.push_back (&event);
    std::vector<int64_t> marked;
    for (const auto& event : events)
        marked.push_back (event.block);
    const auto wanted = options.blocks >= 0 ? 0 : (int64_t) (options.seconds * options.sampleRate + 0.5);
    timeline.Measure (options.blockSizes, options.blocks, wanted, std::move (marked));
    if (! CheckEventsInRun())
        return false;

    transport = std::make_unique<HostTransport> (options.sampleRate);

    // Before the plug-in can open its first window or message box.
    XErrorPolicy::Install();
    if (options.gui && (windows = EditorWindows::Open (loader, error)) == nullptr)
    {
        std::cerr << "vexel-host: error: " << error << std::endl;
        return false;
    }
    if (options.IsRealTime() && (device = AudioDevice::Open (options.audioDevice, options.sampleRate, maxBlock, error)) == nullptr)
    {
        std::cerr << "vexel-host: error: " << error << std::endl;
        return false;
    }
    if (options.usage)
        atOpen = ProcessUsage::Now();
    if (! loader.Load (options.library, error))
    {
        std::cerr << "vexel-host: error: " << error << std::endl;
        return false;
    }
    std::cout << "lifecycle library-open file=" << HostText::Quote (options.library) << std::endl;
    return true;
}

bool HostRun::CheckEventsInRun()
{
    // The queries render nothing: their runs have no blocks to check against.
    if (options.listProjects || options.songLength)
        return true;
    for (const auto& event : events)
        if (event.block >= timeline.GetBlockCount())
        {
            std::cerr << "vexel-host: error: script line " << event.line << ": block " << event.block
                      << " is past the run's last block, " << timeline.GetBlockCount() - 1
                      << " (the run has " << timeline.GetBlockCount() << " blocks: see --blocks and --seconds)" << std::endl;
            return false;
        }
    return true;
}

bool HostRun::CreateSlots()
{
    for (int k = 0; k < options.instances; ++k)
        if (MakeSlot (0) == nullptr)
            return false;
    return status == 0;
}

/** Makes, initialises and lists the next slot, which renders from `firstBlock`
    on and hears the MIDI due from there; null, with the failure reported, when
    the plug-in refuses it. */
HostSlot* HostRun::MakeSlot (int64_t firstBlock)
{
    const int number = nextSlotNumber++;
    HostSlot::Settings settings;
    settings.number = number;
    settings.sampleRate = options.sampleRate;
    settings.hardwareBufferSize = hardwareBuffer;
    settings.hardwareBufferNow = &hardwareBufferNow;
    settings.maxBlockSize = maxBlock;
    settings.midi = options.midi;
    settings.frameRateCode = options.frameRateCode;
    settings.frameOffset = options.frameOffset;
    settings.realTime = options.IsRealTime();
    auto slot = std::make_unique<HostSlot> (settings, *transport, log);

    // A slot opened during the run does so at a block a script event names.
    int64_t from = firstBlock == 0 ? 0 : INT64_MAX;
    int size = 0;
    if (firstBlock > 0)
        timeline.Find (firstBlock, from, size);
    slot->midi.SetFileEvents (fileEvents, from);
    int64_t start = 0;
    for (const auto& event : events)
        if (event.IsMidi() && AppliesTo (event, *slot) && event.block >= firstBlock && timeline.Find (event.block, start, size))
        {
            MidiSchedule::Event midi;
            midi.time = start + std::min<int64_t> (event.frame, size - 1);
            midi.length = event.byteCount;
            std::memcpy (midi.bytes, event.bytes, sizeof (midi.bytes));
            slot->midi.Add (midi);
        }
    slot->midi.Finish();

    slot->process = R().CreateProcess (0, &slot->GetServices());
    if (slot->process == nullptr)
    {
        Fail ("slot " + std::to_string (number) + ": the plug-in refused to make a process");
        return nullptr;
    }
    std::cout << "lifecycle slot=" << number << " created" << std::endl;

    if (const auto result = R().InitializeProcess (slot->process); result != kPlugInOk)
    {
        Fail ("slot " + std::to_string (number) + ": initialisation failed (code " + std::to_string (result) + ")");
        DestroySlot (*slot);
        return nullptr;
    }

    PlugInProcessStatus processStatus;
    R().GetProcessStatus (slot->process, &processStatus);
    slot->numOutputs = std::min (processStatus.outputChannels, HostSlot::maxOutputs);
    std::cout << "lifecycle slot=" << number << " initialised instance-number=" << processStatus.instanceNumber
              << " audio-path=" << processStatus.audioPathEnabled << " inputs=" << processStatus.inputChannels
              << " outputs=" << processStatus.outputChannels << " latency=" << processStatus.latency
              << " midi=" << processStatus.midiLoggedIn << std::endl;
    printer.Slot (*slot);

    if (! options.outputDir.empty() && ! options.listProjects && ! options.songLength)
    {
        std::string error;
        if (slot->numOutputs < (options.allOutputs ? 34 : 2))
            Fail ("slot " + std::to_string (number) + " has too few outputs to capture");
        else if (! slot->capture.Open (options.outputDir, number, options.allOutputs, options.sampleRate, error))
            Fail (error);
    }
    slots.push_back (std::move (slot));
    return slots.back().get();
}

/** Closes a slot's process through the library, as at the end of a run. */
void HostRun::DestroySlot (HostSlot& slot)
{
    if (slot.process == nullptr)
        return;
    R().DestroyProcess (slot.process);
    slot.process = nullptr;
    std::cout << "lifecycle slot=" << slot.GetNumber() << " destroyed" << std::endl;
}

/** Main thread, while the render thread waits before `block`: a plug-in
    inserted during the run. The render thread takes it on when it goes on. */
void HostRun::OpenSlotDuringRun (int64_t block)
{
    std::cout << "lifecycle slot=" << nextSlotNumber << " opening block=" << block << std::endl;
    if (auto* slot = MakeSlot (block))
    {
        if (windows != nullptr)
            windows->OpenEditor (*slot, WindowTitle (*slot));
        std::lock_guard<std::mutex> guard (handshake.lock);
        handshake.opened.push_back (slot);
    }
}

/** Main thread, while the render thread waits before `block`: a plug-in taken
    out during the run. The render thread let the slot go before it began to
    wait, so nothing of it is destroyed while rendered. */
void HostRun::CloseSlotDuringRun (int number, int64_t block)
{
    const auto found = std::find_if (slots.begin(), slots.end(), [number] (const auto& s) { return s->GetNumber() == number; });
    if (found == slots.end())
    {
        Fail ("close-slot " + std::to_string (number) + " at block " + std::to_string (block) + ": no open slot has that number");
        return;
    }
    auto& slot = **found;

    bool neverRendered = false;
    {
        // Opened earlier in this block: the render thread has not taken it on yet.
        std::lock_guard<std::mutex> guard (handshake.lock);
        auto& opened = handshake.opened;
        const auto pending = std::find (opened.begin(), opened.end(), &slot);
        if (pending != opened.end())
        {
            opened.erase (pending);
            neverRendered = true;
        }
    }
    if (slot.IsRendered())
    {
        Fail ("slot " + std::to_string (number) + " is still rendered; it is left open");
        return;
    }

    std::cout << "lifecycle slot=" << number << " closing block=" << block << std::endl;
    if (windows != nullptr)
        windows->CloseEditor (slot);
    DrainOutput(); // what the slot had still to say
    printer.Status (slot, "summary");
    if (neverRendered)
        slot.capture.Finish();
    std::string error;
    if (! slot.capture.Close (error))
        Fail (error);
    DestroySlot (slot);
    slots.erase (found);
}

void HostRun::RunMainEvents (int64_t block)
{
    for (const auto& event : events)
    {
        // A failure ends the run before the block is rendered; the block's other commands still run.
        if (event.block != block || ! event.onMainThread)
            continue;
        using C = ScriptEvent::Command;
        if (event.command == C::openSlot)
        {
            OpenSlotDuringRun (block);
            continue;
        }
        if (event.command == C::closeSlot)
        {
            CloseSlotDuringRun (event.first, block);
            continue;
        }
        if (windows != nullptr && (event.command == C::openView || event.command == C::closeView))
        {
            // With --gui a slot's view lives in the host's window for it.
            for (auto& slot : slots)
                if (AppliesTo (event, *slot))
                {
                    if (event.command == C::openView)
                        windows->OpenEditor (*slot, WindowTitle (*slot));
                    else
                        windows->CloseEditor (*slot);
                }
            continue;
        }
        if (event.command == C::pump)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (event.first);
            while (std::chrono::steady_clock::now() < until)
            {
                R().PumpMessages (options.pumpMs);
                DrainOutput();
            }
            continue;
        }
        for (auto& slot : slots)
        {
            std::string error;
            if (AppliesTo (event, *slot) && ! commands.Run (event, *slot, error))
                Fail ("script line " + std::to_string (event.line) + ", slot " + std::to_string (slot->GetNumber()) + ": " + error);
        }
    }
}

bool HostRun::AllPrepared()
{
    for (auto& slot : slots)
    {
        PlugInProcessStatus s;
        if (R().GetProcessStatus (slot->process, &s) != kPlugInOk || s.prepared == 0)
            return false;
    }
    return true;
}

bool HostRun::AllSettled()
{
    const int32_t query[1] = { kPlugInTestSendsPending };
    for (auto& slot : slots)
        if (R().TestCommand (slot->process, query, 1) == 1)
            return false;
    return AllPrepared();
}

void HostRun::DrainOutput()
{
    log.Drain ([this] (const HostEventLog::Record& record) {
        if (record.kind == HostEventLog::Kind::controlRefused)
        {
            const auto found = std::find_if (slots.begin(), slots.end(), [&record] (const auto& s) { return s->GetNumber() == record.slot; });
            const auto count = found != slots.end() ? R().GetControlCount ((*found)->process) : 0;
            Fail ("script line " + std::to_string (record.a) + ", slot " + std::to_string (record.slot) + ": control "
                  + std::to_string (record.b) + ": the plug-in refused it (code " + std::to_string (record.c) + "); its controls are 1 to "
                  + std::to_string (count));
        }
        else
        {
            if (record.kind == HostEventLog::Kind::windowSize && windows != nullptr)
                windows->ViewResized (record.slot, record.b, record.c);
            printer.Record (record);
        }
    });

    for (auto& slot : slots)
    {
        printer.Events (*slot);
        std::string error;
        if (! slot->capture.WriteReady (error))
            Fail (error);
    }

    for (auto& slot : slots)
        printer.PreparedOnce (*slot);

    if (progress && renderer)
        progress->Update (renderer->GetFramesRendered(), std::cerr);
}

void HostRun::MainLoop()
{
    auto prepareDeadline = std::chrono::steady_clock::time_point::max();
    for (;;)
    {
        R().PumpMessages (options.pumpMs);
        DrainOutput();
        if (windows != nullptr)
        {
            FollowWindows();
            RunDueUiEvents();
        }

        std::unique_lock<std::mutex> guard (handshake.lock);
        if (handshake.request == RenderHandshake::Request::mainEvents)
        {
            const auto block = handshake.block;
            guard.unlock();
            RunMainEvents (block);
            DrainOutput();
            guard.lock();
            handshake.request = RenderHandshake::Request::none;
            handshake.changed.notify_all();
        }
        else if (handshake.request == RenderHandshake::Request::settle)
        {
            guard.unlock();
            R().PumpMessages (options.pumpMs);
            DrainOutput();
            const bool settled = AllSettled();
            guard.lock();
            handshake.settled = settled;
            handshake.request = RenderHandshake::Request::none;
            handshake.changed.notify_all();
        }
        else if (handshake.request == RenderHandshake::Request::awaitSends)
        {
            // One turn of the plug-in's send: its retry timer has had its time, or it is done.
            guard.unlock();
            const auto until = std::chrono::steady_clock::now() + sendTurn;
            bool settled = AllSettled();
            while (! settled && std::chrono::steady_clock::now() < until)
            {
                R().PumpMessages (options.pumpMs);
                settled = AllSettled();
            }
            DrainOutput();
            guard.lock();
            handshake.settled = settled;
            handshake.request = RenderHandshake::Request::none;
            handshake.changed.notify_all();
        }
        else if (handshake.request == RenderHandshake::Request::waitPrepared)
        {
            if (prepareDeadline == std::chrono::steady_clock::time_point::max())
                prepareDeadline = std::chrono::steady_clock::now() + prepareTimeout;
            guard.unlock();
            const auto prepared = AllPrepared();
            const auto late = std::chrono::steady_clock::now() > prepareDeadline;
            if (late && ! prepared)
                std::cerr << "vexel-host: warning: the plug-in did not prepare in time; rendering on" << std::endl;
            guard.lock();
            if (prepared || late)
            {
                handshake.request = RenderHandshake::Request::none;
                handshake.changed.notify_all();
                prepareDeadline = std::chrono::steady_clock::time_point::max();
            }
        }
        if (handshake.renderFinished)
            break;
    }
    DrainOutput();
}

std::string HostRun::WindowTitle (const HostSlot& slot) const
{
    PlugInIdentity identity;
    std::string name = "plug-in";
    if (R().GetIdentity (&identity) == kPlugInOk)
        name = std::string (identity.plugInNames).substr (0, std::string (identity.plugInNames).find ('\n'));
    return name + " (slot " + std::to_string (slot.GetNumber()) + ")";
}

void HostRun::OpenEditors()
{
    for (auto& slot : slots)
        windows->OpenEditor (*slot, WindowTitle (*slot));
    if (windows->GetOpenCount() == 0)
        std::cerr << "vexel-host: warning: --gui: no slot shows an editor, so no window opened" << std::endl;
}

void HostRun::FollowWindows()
{
    windows->HandleEvents();
    if (options.untilClosed && ! windowsClosed && windows->GetOpenCount() == 0)
    {
        // The user closed the last window: the run ends as if its time were up.
        windowsClosed = true;
        std::cout << "gui windows=0: the run ends" << std::endl;
        handshake.stop.store (true);
    }
}

void HostRun::RunDueUiEvents()
{
    const auto reached = renderer != nullptr ? renderer->GetCurrentBlock() : -1;
    while (status == 0 && ! windowsClosed && nextUiEvent < uiEvents.size() && uiEvents[nextUiEvent]->block <= reached)
    {
        const auto& event = *uiEvents[nextUiEvent++];
        const auto where = "script line " + std::to_string (event.line);
        std::vector<HostSlot*> targets;
        for (auto& slot : slots)
            if (AppliesTo (event, *slot) && (event.slot != 0 || windows->HasEditor (slot->GetNumber())))
                targets.push_back (slot.get());
        if (targets.empty())
        {
            Fail (where + ": " + (event.slot != 0 ? "no open slot " + std::to_string (event.slot) : std::string ("no slot has an editor window")));
            return;
        }
        if (event.ui.kind == platform::UiCommand::Kind::screenshot && targets.size() > 1 && event.ui.file.find ("%d") == std::string::npos)
        {
            Fail (where + ": a screenshot of several slots needs %d in the file name");
            return;
        }
        for (auto* slot : targets)
        {
            std::string error;
            if (! windows->Perform (event.ui, *slot, error))
            {
                Fail (where + ", slot " + std::to_string (slot->GetNumber()) + ": " + error);
                return;
            }
            // What the plug-in tells the host on its idle time (its controls' new values) lands before the next command.
            R().PumpMessages (1);
            DrainOutput();
        }
    }
}

bool HostRun::LoadStartState()
{
    for (auto& slot : slots)
    {
        std::string error;
        if (! options.loadState.empty() && ! commands.LoadState (*slot, options.loadState, error))
        {
            Fail (error);
            return false;
        }
        if (! options.project.empty() && ! commands.LoadProject (*slot, options.project, error))
        {
            Fail (error);
            return false;
        }
    }
    return true;
}

bool HostRun::RunQueries()
{
    for (auto& slot : slots)
    {
        std::string error;
        // One library serves every slot: its projects are listed once.
        if (options.listProjects && slot == slots.front() && ! commands.PrintProjects (*slot, error))
            Fail (error);
        if (options.songLength && ! commands.PrintSongLength (*slot, error))
            Fail (error);
    }
    return status == 0;
}

void HostRun::Render()
{
    BlockRenderer::Context context { options, R(), timeline, events, handshake, *transport, input, hardwareBufferNow, log, probe,
                                     device.get() };
    renderer = std::make_unique<BlockRenderer> (context);
    renderer->TakeSlots (slots, (size_t) options.script.CountOpenedSlots());
    // A real-time run is as long as it sounds: its user needs no count.
    if (device == nullptr)
        progress.emplace (timeline.GetFrameCount(), options.sampleRate);
    else
        std::cout << "real-time device=" << device->Describe() << " rate=" << options.sampleRate
                  << (options.untilClosed ? " until=windows-closed" : "") << std::endl;

    platform::PlatformThread renderThread ("vexel-host render");
    if (! renderThread.Start ([this] { renderer->Run(); }, platform::ThreadPriority::highest))
    {
        Fail ("cannot start the render thread");
        return;
    }
    std::cout << "render blocks=" << timeline.GetBlockCount() << " frames=" << timeline.GetFrameCount()
              << " hardware-buffer=" << hardwareBuffer << " largest-block=" << maxBlock << std::endl;
    MainLoop();
    renderThread.Join();
    if (renderer->DeviceFailed())
        Fail ("the audio device " + device->Describe() + " failed while playing; the run ends there");
    // The commands of the last blocks, which the render thread reached after the main thread last looked.
    if (windows != nullptr)
        RunDueUiEvents();
}

void HostRun::Finish()
{
    for (auto& slot : slots)
        if (slot->process != nullptr)
        {
            printer.Status (*slot, "summary");
            std::string error;
            if (! slot->capture.Close (error))
                Fail (error);
            else if (options.levels)
                printer.Levels (*slot);
        }
    if (log.GetDropped() > 0)
        std::cout << "warning host-events-dropped=" << log.GetDropped() << std::endl;

    if (probe != nullptr)
        probe->Report (std::cout);
    if (device != nullptr)
        std::cout << "real-time device=" << device->Describe() << " late-blocks=" << device->GetLateBlocks() << std::endl;

    if (! options.saveState.empty() && status == 0)
        for (auto& slot : slots)
            if (std::string error; ! commands.SaveState (*slot, options.saveState, error))
                Fail ("slot " + std::to_string (slot->GetNumber()) + ": " + error);

    if (windows != nullptr)
        for (auto& slot : slots)
            windows->CloseEditor (*slot);
    for (auto& slot : slots)
        DestroySlot (*slot);
    slots.clear();
    windows.reset();
    loader.Close();
    std::cout << "lifecycle library-closed" << std::endl;
    if (options.usage)
    {
        atOpen.Print (std::cout, "library-open");
        if (renderer && renderer->atFirstBlock.taken)
            renderer->atFirstBlock.Print (std::cout, "first-block");
        if (renderer && renderer->atLastBlock.taken)
            renderer->atLastBlock.Print (std::cout, "last-block");
        ProcessUsage::Now().Print (std::cout, "library-closed");
    }
}

int HostRun::Run()
{
    if (! Setup())
        return exitUsage;

    printer.Identity();
    if (CreateSlots() && LoadStartState())
    {
        if (options.listProjects || options.songLength)
            RunQueries();
        else
        {
            if (windows != nullptr)
                OpenEditors();
            Render();
        }
    }
    Finish();
    return status;
}
} // namespace

int RunHost (int argc, const char* const* argv, RenderProbe* probe)
{
    HostOptions options;
    std::string error;
    if (! options.Parse (argc, argv, error))
    {
        std::cerr << "vexel-host: error: " << error << std::endl;
        return exitUsage;
    }
    if (options.help)
    {
        std::cout << HostOptions::HelpText();
        return 0;
    }
    HostRun run (options, probe);
    return run.Run();
}

} // namespace vexel_host
