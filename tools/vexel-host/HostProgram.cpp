#include "HostProgram.h"

#include "BlockTimeline.h"
#include "HostEventLog.h"
#include "HostOptions.h"
#include "HostSlot.h"
#include "HostTransport.h"
#include "InputSignal.h"
#include "MidiSchedule.h"
#include "PlugInLibraryLoader.h"
#include "ProcessUsage.h"
#include "XErrorPolicy.h"

#include "platform/win/PlatformThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace vexel_host
{
namespace
{
constexpr int exitUsage = 2;
constexpr int exitRuntime = 3;
constexpr int64_t maxStateFileBytes = int64_t (64) << 20;
constexpr auto prepareTimeout = std::chrono::seconds (10);

std::string Quote (const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string ("\\") + c;
        else if ((unsigned char) c < 32)
            out += '?';
        else
            out += c;
    }
    return out + "\"";
}

std::string FourChars (uint32_t value)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = char ((value >> shift) & 0xFF);
        if (c < 32 || c > 126)
            return std::to_string (value);
        text += c;
    }
    return "'" + text + "'";
}

std::string Hex (uint32_t value)
{
    char text[16];
    std::snprintf (text, sizeof (text), "0x%x", value);
    return text;
}

template <typename T>
std::string Join (const T* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i > 0 ? "," : "") + std::to_string (values[i]);
    return text;
}

std::string SlotPath (const std::string& pattern, int slot)
{
    auto path = pattern;
    if (const auto at = path.find ("%d"); at != std::string::npos)
        path.replace (at, 2, std::to_string (slot));
    return path;
}

/** The render thread's requests to the main thread, and the slots the main
    thread opened for the render thread to take on. */
struct Handshake
{
    enum class Request { none, mainEvents, waitPrepared, settle };

    std::mutex lock;
    std::condition_variable changed;
    Request request = Request::none;
    int64_t block = 0;
    bool renderFinished = false;
    /** The main thread's answer to a settle request: every slot is ready. */
    bool settled = false;
    /** Filled by the main thread while the render thread waits; room for
        every open-slot is reserved before rendering starts. */
    std::vector<HostSlot*> opened;
};

class HostRun
{
public:
    HostRun (HostOptions& hostOptions, RenderProbe* renderProbe) : options (hostOptions), probe (renderProbe) {}

    int Run();

private:
    bool Setup();
    bool CreateSlots();
    HostSlot* MakeSlot (int64_t firstBlock);
    void DestroySlot (HostSlot& slot);
    void OpenSlotDuringRun (int64_t block);
    void CloseSlotDuringRun (int number, int64_t block);
    void PrepareRenderList();
    void ReleaseClosingSlots (int64_t block);
    bool TakeOnOpenedSlots();
    void PrintIdentity();
    void PrintSlot (HostSlot& slot);
    void PrintControls (HostSlot& slot);
    void PrintStems (HostSlot& slot);
    void RenderThread();
    void Settle();
    /** Renders `count` uncaptured blocks of the first size from `time` on, with zero inputs. */
    void RenderSettleBlocks (int count, int64_t& time);
    bool AllSettled();
    void MainLoop();
    void RunMainEvents (int64_t block);
    void ApplyRenderEvents (int64_t block);
    bool AllPrepared();
    void DrainOutput();
    void PrintStatus (HostSlot& slot, const char* what);
    bool SaveState (HostSlot& slot, const std::string& pattern);
    bool LoadState (HostSlot& slot, const std::string& pattern);
    /** The library's project of that name made current in the slot's plug-in; false when it has none. */
    bool LoadProject (HostSlot& slot, const std::string& name);
    bool SaveProject (HostSlot& slot, const std::string& name);
    void Finish();
    void PrintLevels (HostSlot& slot);
    bool AppliesTo (const ScriptEvent& event, const HostSlot& slot) const { return event.slot == 0 || event.slot == slot.GetNumber(); }
    void Fail (const std::string& message);

    const PlugInRoutines& R() const { return loader.Routines(); }

    HostOptions& options;
    RenderProbe* probe;
    /** With --usage: the process at the library's opening, before block 0 and after the last block. */
    ProcessUsage atOpen, atFirstBlock, atLastBlock;
    PlugInLibraryLoader loader;
    std::unique_ptr<HostTransport> transport;
    HostEventLog log;
    InputSignal input;
    /** The MIDI file's events, shared by every slot. */
    std::shared_ptr<const MidiSchedule::Events> fileEvents;
    /** The live slots; the main thread's alone once rendering has started. */
    std::vector<std::unique_ptr<HostSlot>> slots;
    /** The slots the render thread renders, in order; the render thread's
        alone once it has started. Its room is reserved beforehand, so taking
        slots on and letting them go never allocates there. */
    std::vector<HostSlot*> renderSlots;
    int nextSlotNumber = 1;
    BlockTimeline timeline;
    std::vector<ScriptEvent> events;
    int hardwareBuffer = 0;
    /** The hardware buffer size the slots are told now; the script's hardware-buffer changes it. */
    std::atomic<int32_t> hardwareBufferNow { 0 };
    int maxBlock = 0;
    Handshake handshake;
    int status = 0;
};

void HostRun::Fail (const std::string& message)
{
    std::cerr << "vexel-host: error: " << message << std::endl;
    if (status == 0)
        status = exitRuntime;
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
    events = options.script.GetSortedEvents();
    std::vector<int64_t> marked;
    for (const auto& event : events)
        marked.push_back (event.block);
    const auto wanted = options.blocks >= 0 ? 0 : (int64_t) (options.seconds * options.sampleRate + 0.5);
    timeline.Measure (options.blockSizes, options.blocks, wanted, std::move (marked));

    transport = std::make_unique<HostTransport> (options.sampleRate);

    if (options.usage)
        atOpen = ProcessUsage::Now();
    if (! loader.Load (options.library, error))
    {
        std::cerr << "vexel-host: error: " << error << std::endl;
        return false;
    }
    std::cout << "lifecycle library-open file=" << Quote (options.library) << std::endl;
    return true;
}

void HostRun::PrintIdentity()
{
    PlugInIdentity identity;
    if (R().GetIdentity (&identity) != kPlugInOk)
        return;
    std::cout << "identity manufacturer-names=" << Quote (identity.manufacturerNames)
              << " manufacturer-id=" << FourChars (identity.manufacturerId)
              << " plug-in-names=" << Quote (identity.plugInNames)
              << " version=" << Hex (identity.version)
              << " group-flag=" << identity.groupFlag
              << " gestalts=" << Join (identity.gestalts, identity.gestaltCount)
              << " effect-types=" << identity.effectTypeCount << std::endl;

    for (int t = 0; t < identity.effectTypeCount; ++t)
    {
        PlugInEffectTypeInfo type;
        if (R().GetEffectTypeInfo (t, &type) != kPlugInOk)
            continue;
        std::cout << "effect-type index=" << t << " type-id=" << FourChars (type.typeId)
                  << " product-id=" << FourChars (type.productId) << " category=" << Hex (type.category)
                  << " category-variant=" << type.categoryVariant << " names=" << Quote (type.names)
                  << " sample-rate-support=" << type.sampleRateSupport
                  << " stem-formats=" << Join (type.stemFormats, 3)
                  << " gestalts=" << Join (type.gestalts, type.gestaltCount) << std::endl;
    }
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
    PrintSlot (*slot);

    if (! options.outputDir.empty())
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
        std::lock_guard<std::mutex> guard (handshake.lock);
        handshake.opened.push_back (slot);
    }
}

/** Main thread, while the render thread waits before `block`: a plug-in taken
    out during the run. The render thread let the slot go before it began to
    wait (ReleaseClosingSlots), so nothing of it is destroyed while rendered. */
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
    DrainOutput(); // what the slot had still to say
    PrintStatus (slot, "summary");
    if (neverRendered)
        slot.capture.Finish();
    std::string error;
    if (! slot.capture.Close (error))
        Fail (error);
    DestroySlot (slot);
    slots.erase (found);
}

/** Before the render thread starts: it renders the slots made so far. */
void HostRun::PrepareRenderList()
{
    const auto opens = (size_t) options.script.CountOpenedSlots();
    renderSlots.reserve (slots.size() + opens);
    handshake.opened.reserve (opens);
    for (auto& slot : slots)
    {
        renderSlots.push_back (slot.get());
        slot->SetRendered (true);
    }
}

/** Render thread, before `block` and before it waits for the main thread:
    the slots that close at this block stop being rendered. */
void HostRun::ReleaseClosingSlots (int64_t block)
{
    for (const auto& event : events)
    {
        if (event.block != block || event.command != ScriptEvent::Command::closeSlot)
            continue;
        const auto found = std::find_if (renderSlots.begin(), renderSlots.end(), [&event] (const HostSlot* s) {
            return s->GetNumber() == event.first;
        });
        if (found == renderSlots.end())
            continue;
        auto* slot = *found;
        renderSlots.erase (found);
        slot->capture.Finish();
        slot->SetRendered (false);
    }
}

/** Render thread, with the handshake lock held: takes on the slots the main
    thread opened while it waited. True when there were any. */
bool HostRun::TakeOnOpenedSlots()
{
    if (handshake.opened.empty())
        return false;
    for (auto* slot : handshake.opened)
    {
        slot->SetRendered (true);
        renderSlots.push_back (slot);
    }
    handshake.opened.clear();
    return true;
}

void HostRun::PrintSlot (HostSlot& slot)
{
    const auto n = slot.GetNumber();
    const auto controls = R().GetControlCount (slot.process);
    std::cout << "controls slot=" << n << " count=" << controls
              << " bypass-index=" << R().GetMasterBypassControlIndex (slot.process) << std::endl;
    if (options.listControls)
        PrintControls (slot);
    PrintStems (slot);
}

void HostRun::PrintControls (HostSlot& slot)
{
    const auto n = slot.GetNumber();
    const auto controls = R().GetControlCount (slot.process);
    for (int index = 1; index <= controls; ++index)
    {
        PlugInControlInfo info;
        if (R().GetControlInfo (slot.process, index, options.controlNameLength, &info) != kPlugInOk)
            continue;
        char text[PLUGIN_TEXT_SIZE] = {};
        R().GetControlValueText (slot.process, index, info.value, text, sizeof (text));
        std::cout << "control slot=" << n << " index=" << index << " id=" << FourChars (info.id)
                  << " name=" << Quote (info.name) << " value=" << info.value << " text=" << Quote (text)
                  << " default=" << info.defaultValue << " steps=" << info.numSteps << " type=" << info.controlType
                  << " priority=" << info.priority << " orientation=" << info.orientation
                  << " automatable=" << info.automatable << std::endl;
    }
}

/** Output stems, MIDI nodes and chunk types of a slot. */
void HostRun::PrintStems (HostSlot& slot)
{
    const auto n = slot.GetNumber();
    for (int s = 0; s < R().GetStemCount (slot.process); ++s)
    {
        PlugInStemInfo stem;
        if (R().GetStemInfo (slot.process, s, &stem) == kPlugInOk)
            std::cout << "stem slot=" << n << " index=" << s + 1 << " name=" << Quote (stem.name) << " format=" << stem.format
                      << " first-channel=" << stem.firstChannel << " channels=" << stem.channelCount << " flag=" << stem.flag << std::endl;
    }

    for (int which : { kPlugInMidiInputNode, kPlugInMidiOutputNode })
    {
        PlugInMidiNodeInfo node;
        if (R().GetMidiNodeInfo (slot.process, which, &node) != kPlugInOk || node.present == 0)
            continue;
        std::cout << "midi-node slot=" << n << " kind=" << (which == kPlugInMidiInputNode ? "input" : "output")
                  << " name=" << Quote (node.name) << " packets=" << node.bufferPackets;
        if (which == kPlugInMidiInputNode)
            std::cout << " node-kind=" << node.nodeKind << " init-mode=" << node.initMode;
        std::cout << " enabled=" << node.initEnabled << std::endl;
    }

    for (int c = 0; c < R().GetChunkTypeCount (slot.process); ++c)
    {
        PlugInChunkTypeInfo chunk;
        if (R().GetChunkTypeInfo (slot.process, c, &chunk) == kPlugInOk)
            std::cout << "chunk-type slot=" << n << " type=" << FourChars (chunk.type) << " name=" << Quote (chunk.name)
                      << " value=" << chunk.value << std::endl;
    }
}

void HostRun::PrintStatus (HostSlot& slot, const char* what)
{
    PlugInProcessStatus s;
    if (R().GetProcessStatus (slot.process, &s) != kPlugInOk)
        return;
    std::cout << what << " slot=" << slot.GetNumber() << " prepared=" << s.prepared << " rate=" << s.sampleRate
              << " block=" << s.blockSize << " bypassed=" << s.bypassed << " renders=" << s.renderCalls
              << " processor-renders=" << s.processorRenders << " bypass-renders=" << s.bypassRenders
              << " suspended-renders=" << s.suspendedRenders << " instance-number=" << s.instanceNumber
              << " audio-path=" << s.audioPathEnabled << " view=" << s.viewOpen << " view-width=" << s.viewWidth
              << " view-height=" << s.viewHeight << " window-size-tokens=" << s.windowSizeTokens
              << " midi-reads=" << slot.GetMidiReads() << " midi-in=" << slot.midi.GetDelivered() << "/"
              << slot.midi.GetEventCount() << " midi-out=" << slot.GetMidiWrites() << std::endl;
}

bool HostRun::SaveState (HostSlot& slot, const std::string& pattern)
{
    const auto path = SlotPath (pattern, slot.GetNumber());
    PlugInChunkTypeInfo chunk;
    if (R().GetChunkTypeCount (slot.process) < 1 || R().GetChunkTypeInfo (slot.process, 0, &chunk) != kPlugInOk)
    {
        Fail ("slot " + std::to_string (slot.GetNumber()) + " has no state chunk to save");
        return false;
    }

    int32_t size = 0;
    auto result = R().GetChunkSize (slot.process, chunk.type, &size);
    if (result != kPlugInOk || size < PLUGIN_CHUNK_HEADER_SIZE)
    {
        Fail ("slot " + std::to_string (slot.GetNumber()) + ": chunk size refused (code " + std::to_string (result) + ")");
        return false;
    }
    std::vector<uint32_t> buffer ((size_t (size) + 3) / 4);
    result = R().GetChunk (slot.process, chunk.type, buffer.data(), size);
    PlugInChunkHeader header;
    std::memcpy (&header, buffer.data(), sizeof (header));
    if (result != kPlugInOk)
    {
        Fail ("slot " + std::to_string (slot.GetNumber()) + ": chunk refused (code " + std::to_string (result) + ")");
        return false;
    }

    const auto temporary = path + ".part";
    {
        std::ofstream file (temporary, std::ios::binary | std::ios::trunc);
        file.write (reinterpret_cast<const char*> (buffer.data()), header.size);
        file.flush();
        if (! file)
        {
            std::remove (temporary.c_str());
            Fail ("cannot write state file '" + path + "'");
            return false;
        }
    }
    if (std::rename (temporary.c_str(), path.c_str()) != 0)
    {
        std::remove (temporary.c_str());
        Fail ("cannot put state file '" + path + "' in place");
        return false;
    }
    std::cout << "state saved slot=" << slot.GetNumber() << " file=" << Quote (path) << " bytes=" << header.size
              << " type=" << FourChars (header.chunkType) << std::endl;
    return true;
}

bool HostRun::LoadProject (HostSlot& slot, const std::string& name)
{
    // The name goes packed into the command's words, zero-terminated, as a path does.
    std::vector<int32_t> words ((size_t) 1 + name.size() / 4 + 1, 0);
    words[0] = kPlugInTestLoadProject;
    for (size_t i = 0; i < name.size(); ++i)
        words[1 + i / 4] |= (int32_t) ((uint32_t) (uint8_t) name[i] << (8 * (i % 4)));
    const auto result = R().TestCommand (slot.process, words.data(), (int32_t) words.size());
    std::cout << "load-project slot=" << slot.GetNumber() << " name=" << Quote (name) << " result=" << result << std::endl;
    return result == 1;
}

bool HostRun::SaveProject (HostSlot& slot, const std::string& name)
{
    // The name (none: the project's own) goes packed as a path does.
    std::vector<int32_t> words ((size_t) 1 + name.size() / 4 + 1, 0);
    words[0] = kPlugInTestSaveProject;
    for (size_t i = 0; i < name.size(); ++i)
        words[1 + i / 4] |= (int32_t) ((uint32_t) (uint8_t) name[i] << (8 * (i % 4)));
    const auto result = R().TestCommand (slot.process, words.data(), (int32_t) words.size());
    std::cout << "save-project slot=" << slot.GetNumber() << " name=" << Quote (name) << " result=" << result << std::endl;
    return result == 1;
}

bool HostRun::LoadState (HostSlot& slot, const std::string& pattern)
{
    const auto path = SlotPath (pattern, slot.GetNumber());
    std::ifstream file (path, std::ios::binary);
    if (! file)
    {
        Fail ("cannot read state file '" + path + "'");
        return false;
    }
    file.seekg (0, std::ios::end);
    const auto length = (int64_t) file.tellg();
    file.seekg (0);
    if (length < PLUGIN_CHUNK_HEADER_SIZE || length > maxStateFileBytes)
    {
        Fail ("state file '" + path + "' is not a state chunk (" + std::to_string (length) + " bytes)");
        return false;
    }
    std::vector<uint32_t> buffer ((size_t (length) + 3) / 4);
    file.read (reinterpret_cast<char*> (buffer.data()), length);
    if (! file)
    {
        Fail ("cannot read state file '" + path + "'");
        return false;
    }
    PlugInChunkHeader header;
    std::memcpy (&header, buffer.data(), sizeof (header));
    const auto result = R().SetChunk (slot.process, header.chunkType, buffer.data(), (int32_t) length);
    if (result != kPlugInOk)
    {
        Fail ("state file '" + path + "' refused by the plug-in (code " + std::to_string (result) + ")");
        return false;
    }
    std::cout << "state loaded slot=" << slot.GetNumber() << " file=" << Quote (path) << " bytes=" << length << std::endl;
    return true;
}

void HostRun::ApplyRenderEvents (int64_t block)
{
    for (const auto& event : events)
    {
        if (event.block != block || event.onMainThread)
            continue;
        using C = ScriptEvent::Command;
        switch (event.command)
        {
            case C::tempo: transport->SetTempo (event.number); break;
            case C::timeSignature: transport->SetTimeSignature (event.first, event.second); break;
            case C::play: transport->Play(); break;
            case C::stop: transport->Stop(); break;
            case C::locate: transport->Locate (event.number); break;
            case C::hardwareBuffer: hardwareBufferNow.store (event.first); break;
            case C::control:
            case C::bypass:
                for (auto* slot : renderSlots)
                    if (AppliesTo (event, *slot))
                    {
                        const auto index = event.command == C::bypass ? R().GetMasterBypassControlIndex (slot->process) : event.first;
                        R().SetControlValue (slot->process, index, event.second);
                    }
                break;
            default: break;
        }
    }
}

void HostRun::RunMainEvents (int64_t block)
{
    for (const auto& event : events)
    {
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
            if (! AppliesTo (event, *slot))
                continue;
            const auto n = slot->GetNumber();
            switch (event.command)
            {
                case C::control:
                case C::bypass:
                {
                    const auto index = event.command == C::bypass ? R().GetMasterBypassControlIndex (slot->process) : event.first;
                    const auto result = R().SetControlValue (slot->process, index, event.second);
                    std::cout << "control-set slot=" << n << " index=" << index << " value=" << event.second
                              << " thread=main result=" << result << std::endl;
                    break;
                }
                case C::pad:
                {
                    const int32_t words[3] = { kPlugInTestPad, event.first - 1, event.second };
                    std::cout << "pad slot=" << n << " track=" << event.first << " velocity=" << event.second
                              << " result=" << R().TestCommand (slot->process, words, 3) << std::endl;
                    break;
                }
                case C::parameter:
                {
                    const auto value = (float) event.number;
                    int32_t bits = 0;
                    std::memcpy (&bits, &value, sizeof (bits));
                    const int32_t words[3] = { kPlugInTestSetParameter, event.first, bits };
                    std::cout << "parameter slot=" << n << " id=" << event.first << " value=" << value
                              << " result=" << R().TestCommand (slot->process, words, 3) << std::endl;
                    break;
                }
                case C::exportAudio:
                {
                    // The path goes packed into the command's words, absolute, zero-terminated.
                    const std::string path = std::filesystem::absolute (event.text).string();
                    std::vector<int32_t> words ((size_t) 3 + path.size() / 4 + 1, 0);
                    words[0] = kPlugInTestExportAudio;
                    words[1] = event.first;
                    words[2] = event.second;
                    for (size_t i = 0; i < path.size(); ++i)
                        words[3 + i / 4] |= (int32_t) ((uint32_t) (uint8_t) path[i] << (8 * (i % 4)));
                    const auto result = R().TestCommand (slot->process, words.data(), (int32_t) words.size());
                    std::cout << "export-audio slot=" << n << " bank=" << event.first << " pattern=" << event.second
                              << " file=" << path << " result=" << result << std::endl;
                    break;
                }
                case C::exportProject:
                case C::importProject:
                {
                    const std::string path = std::filesystem::absolute (event.text).string();
                    std::vector<int32_t> words ((size_t) 1 + path.size() / 4 + 1, 0);
                    words[0] = event.command == C::exportProject ? kPlugInTestExportProject : kPlugInTestImportProject;
                    for (size_t i = 0; i < path.size(); ++i)
                        words[1 + i / 4] |= (int32_t) ((uint32_t) (uint8_t) path[i] << (8 * (i % 4)));
                    const auto result = R().TestCommand (slot->process, words.data(), (int32_t) words.size());
                    std::cout << (event.command == C::exportProject ? "export-project" : "import-project") << " slot=" << n
                              << " file=" << path << " result=" << result << std::endl;
                    break;
                }
                case C::saveProject: SaveProject (*slot, event.text); break;
                case C::loadProject: LoadProject (*slot, event.text); break;
                case C::saveState: SaveState (*slot, event.text); break;
                case C::loadState: LoadState (*slot, event.text); break;
                case C::openView:
                {
                    int32_t width = 0, height = 0;
                    XErrorPolicy::Install();
                    const auto result = R().OpenView (slot->process, 0, &width, &height);
                    std::cout << "view slot=" << n << " open result=" << result << " width=" << width << " height=" << height << std::endl;
                    break;
                }
                case C::closeView:
                    std::cout << "view slot=" << n << " close result=" << R().CloseView (slot->process) << std::endl;
                    break;
                case C::status: PrintStatus (*slot, "status"); break;
                case C::controls: PrintControls (*slot); break;
                default: break;
            }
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

void HostRun::DrainOutput()
{
    log.Drain ([this] (const HostEventLog::Record& record) {
        using K = HostEventLog::Kind;
        switch (record.kind)
        {
            case K::controlChanged:
                if (! options.quietControls)
                    std::cout << "host-control slot=" << record.slot << " index=" << record.b << " value=" << record.c
                              << " parameter=" << (double (record.c) + 2147483648.0) / 4294967296.0 << std::endl;
                break;
            case K::gestureBegin:
            case K::gestureEnd:
                if (! options.quietControls)
                    std::cout << "host-gesture slot=" << record.slot << " index=" << record.b
                              << (record.kind == K::gestureBegin ? " begin" : " end") << std::endl;
                break;
            case K::midiOut:
            {
                std::cout << "midi-out slot=" << record.slot << " time=" << record.a << " length=" << record.b << " bytes=";
                const auto shown = std::clamp (record.b, 0, 4);
                for (int i = 0; i < shown; ++i)
                {
                    char hex[4];
                    std::snprintf (hex, sizeof (hex), "%02x", record.data[i]);
                    std::cout << (i > 0 ? " " : "") << hex;
                }
                std::cout << std::endl;
                break;
            }
            case K::windowSize:
                std::cout << "window-size slot=" << record.slot << " width=" << record.b << " height=" << record.c << std::endl;
                break;
        }
    });

    for (auto& slot : slots)
    {
        uint32_t words[80];
        for (int count; (count = R().PopTestEvent (slot->process, words, 80)) > 0;)
            std::cout << "event slot=" << slot->GetNumber() << " words=" << Join (words, count) << std::endl;

        std::string error;
        if (! slot->capture.WriteReady (error))
            Fail (error);
    }

    for (auto& slot : slots)
        if (! slot->preparedPrinted)
        {
            PlugInProcessStatus s;
            if (R().GetProcessStatus (slot->process, &s) == kPlugInOk && s.prepared == 1)
            {
                slot->preparedPrinted = true;
                std::cout << "lifecycle slot=" << slot->GetNumber() << " prepared rate=" << s.sampleRate
                          << " block=" << s.blockSize << " after-renders=" << s.renderCalls << std::endl;
            }
        }
}

bool HostRun::AllSettled()
{
    const int32_t query[1] = { kPlugInTestSendsPending };
    for (auto& slot : slots)
        if (R().TestCommand (slot->process, query, 1) == 1)
            return false;
    return AllPrepared();
}

/** Render thread, before block 0: renders uncaptured blocks, with the
    transport held and no MIDI due, until every plug-in says it has sent all
    it had to its engine (a project loads through the engine's own blocks). */
void HostRun::Settle()
{
    int64_t time = INT64_MIN / 2;
    for (int n = 0; n < options.settleBlocks; ++n)
    {
        RenderSettleBlocks (1, time);

        std::unique_lock<std::mutex> guard (handshake.lock);
        handshake.request = Handshake::Request::settle;
        handshake.changed.wait (guard, [this] { return handshake.request == Handshake::Request::none; });
        if (handshake.settled)
        {
            std::cout << "settled blocks=" << n + 1 << std::endl;
            if (options.settleExactly)
                RenderSettleBlocks (options.settleBlocks - n - 1, time);
            return;
        }
    }
    std::cerr << "vexel-host: warning: the plug-in did not settle in " << options.settleBlocks << " blocks; rendering on" << std::endl;
}

void HostRun::RenderSettleBlocks (int count, int64_t& time)
{
    const int frames = timeline.GetFirstSize();
    for (int n = 0; n < count; ++n)
    {
        for (auto* slot : renderSlots)
        {
            slot->SetRunningTime (time);
            auto* const* inputs = slot->GetInputBuffers();
            std::fill (inputs[0], inputs[0] + frames, 0.0f);
            std::fill (inputs[1], inputs[1] + frames, 0.0f);
            if (probe != nullptr)
                probe->BeginRender();
            R().RenderAudio (slot->process, slot->GetInputs(), slot->GetOutputs(), frames);
            if (probe != nullptr)
                probe->EndRender();
        }
        time += frames;
    }
}

void HostRun::RenderThread()
{
    if (options.settleBlocks > 0)
        Settle();
    if (options.usage)
        atFirstBlock = ProcessUsage::Now();

    // The same walk of the plan as the timeline's, a block at a time.
    BlockSizePlan plan = options.blockSizes;
    int64_t start = 0;
    for (int64_t block = 0; block < timeline.GetBlockCount(); ++block)
    {
        const auto frames = plan.Next();

        const bool mainEvents = std::any_of (events.begin(), events.end(), [block] (const ScriptEvent& e) {
            return e.block == block && e.onMainThread;
        });
        // Slot closes are main-thread events: the slots are let go here,
        // before the main thread is asked to destroy them.
        ReleaseClosingSlots (block);
        bool tookOn = false;
        if (mainEvents)
        {
            std::unique_lock<std::mutex> guard (handshake.lock);
            handshake.request = Handshake::Request::mainEvents;
            handshake.block = block;
            handshake.changed.wait (guard, [this] { return handshake.request == Handshake::Request::none; });
            tookOn = TakeOnOpenedSlots();
        }

        ApplyRenderEvents (block);

        for (auto* slot : renderSlots)
        {
            slot->SetRunningTime (start);
            auto* const* inputs = slot->GetInputBuffers();
            input.Fill (start, frames, inputs[0], inputs[1]);
            auto* const* outputs = slot->GetOutputs();

            if (probe != nullptr)
                probe->BeginRender();
            R().RenderAudio (slot->process, slot->GetInputs(), outputs, frames);
            if (probe != nullptr)
                probe->EndRender();

            slot->capture.Append (outputs, frames);
        }
        transport->Advance (frames);
        start += frames;

        // The first render of a slot asks for its prepare, as at the start.
        if ((block == 0 || tookOn) && options.waitForPrepare)
        {
            std::unique_lock<std::mutex> guard (handshake.lock);
            handshake.request = Handshake::Request::waitPrepared;
            handshake.changed.wait (guard, [this] { return handshake.request == Handshake::Request::none; });
        }
    }

    if (options.usage)
        atLastBlock = ProcessUsage::Now();
    for (auto* slot : renderSlots)
        slot->capture.Finish();

    std::lock_guard<std::mutex> guard (handshake.lock);
    handshake.renderFinished = true;
    handshake.changed.notify_all();
}

void HostRun::MainLoop()
{
    auto prepareDeadline = std::chrono::steady_clock::time_point::max();
    for (;;)
    {
        R().PumpMessages (options.pumpMs);
        DrainOutput();

        std::unique_lock<std::mutex> guard (handshake.lock);
        if (handshake.request == Handshake::Request::mainEvents)
        {
            const auto block = handshake.block;
            guard.unlock();
            RunMainEvents (block);
            DrainOutput();
            guard.lock();
            handshake.request = Handshake::Request::none;
            handshake.changed.notify_all();
        }
        else if (handshake.request == Handshake::Request::settle)
        {
            guard.unlock();
            R().PumpMessages (options.pumpMs);
            DrainOutput();
            const bool settled = AllSettled();
            guard.lock();
            handshake.settled = settled;
            handshake.request = Handshake::Request::none;
            handshake.changed.notify_all();
        }
        else if (handshake.request == Handshake::Request::waitPrepared)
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
                handshake.request = Handshake::Request::none;
                handshake.changed.notify_all();
                prepareDeadline = std::chrono::steady_clock::time_point::max();
            }
        }
        if (handshake.renderFinished)
            break;
    }
    DrainOutput();
}

void HostRun::PrintLevels (HostSlot& slot)
{
    const auto decibels = [] (double x) { return x > 0.0 ? 20.0 * std::log10 (x) : -999.0; };
    for (const auto& levels : slot.capture.GetLevels())
    {
        char text[160];
        std::snprintf (text, sizeof (text), "seconds=%.3f frames=%lld peak-dbfs=%.2f rms-dbfs=%.2f",
                       (double) levels.frames / options.sampleRate, (long long) levels.frames, decibels (levels.peak),
                       decibels (levels.rms));
        std::cout << "levels slot=" << slot.GetNumber() << " file=" << Quote (levels.path) << " " << text << std::endl;
    }
}

void HostRun::Finish()
{
    for (auto& slot : slots)
        if (slot->process != nullptr)
        {
            PrintStatus (*slot, "summary");
            std::string error;
            if (! slot->capture.Close (error))
                Fail (error);
            else if (options.levels)
                PrintLevels (*slot);
        }
    if (log.GetDropped() > 0)
        std::cout << "warning host-events-dropped=" << log.GetDropped() << std::endl;

    if (probe != nullptr)
        probe->Report (std::cout);

    if (! options.saveState.empty() && status == 0)
        for (auto& slot : slots)
            SaveState (*slot, options.saveState);

    for (auto& slot : slots)
        DestroySlot (*slot);
    slots.clear();
    loader.Close();
    std::cout << "lifecycle library-closed" << std::endl;
    if (options.usage)
    {
        atOpen.Print (std::cout, "library-open");
        if (atFirstBlock.taken)
            atFirstBlock.Print (std::cout, "first-block");
        if (atLastBlock.taken)
            atLastBlock.Print (std::cout, "last-block");
        ProcessUsage::Now().Print (std::cout, "library-closed");
    }
}

int HostRun::Run()
{
    if (! Setup())
        return exitUsage;

    PrintIdentity();
    const auto loadEach = [this] (auto&& load) { return std::all_of (slots.begin(), slots.end(), load); };
    if (CreateSlots() && (options.loadState.empty() || loadEach ([this] (auto& slot) { return LoadState (*slot, options.loadState); }))
        && (options.project.empty() || loadEach ([this] (auto& slot) {
                if (LoadProject (*slot, options.project))
                    return true;
                Fail ("the library holds no project '" + options.project + "'");
                return false;
            })))
    {
        PrepareRenderList();
        platform::PlatformThread renderThread ("vexel-host render");
        if (! renderThread.Start ([this] { RenderThread(); }, platform::ThreadPriority::highest))
            Fail ("cannot start the render thread");
        else
        {
            std::cout << "render blocks=" << timeline.GetBlockCount() << " frames=" << timeline.GetFrameCount()
                      << " hardware-buffer=" << hardwareBuffer
                      << " largest-block=" << maxBlock << std::endl;
            MainLoop();
            renderThread.Join();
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
