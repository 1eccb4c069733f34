#include "PluginSoftwareKernel.h"

#include "VXD/modules/effects/EffectSlot.h"
#include "VXD/modules/physical/KarplusStrongModule.h"
#include "VXD/modules/runtime/ModuleCatalogue.h"
#include "Program.h"

#include "platform/win/PerformanceCounter.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
constexpr double startSampleRate = 44100.0;
constexpr float startTempo = 120.0f;

KernelGlobals* Prepare (std::unique_ptr<KernelGlobals>& globals)
{
    if (globals == nullptr)
        globals = std::make_unique<KernelGlobals>();
    return globals.get();
}

bool HoldsMarker (const KernelMessage& message) noexcept
{
    for (uint32_t word : message.words)
        if (word == KernelMessageQueue::emptyMarker)
            return true;
    return false;
}
} // namespace

PluginSoftwareKernel::PluginSoftwareKernel (std::unique_ptr<KernelGlobals> kernelGlobals, const ModuleCatalogue* catalogue)
    : KernelBase (plugInKernelId, Prepare (kernelGlobals), &ports),
      ownedGlobals (std::move (kernelGlobals)),
      staging (std::make_unique<KernelMessage[]> (maxStagedMessages)),
      proxy (std::make_unique<AudioKernelProxy> (AudioKernelProxy::defaultQueueASlots,
                                                 AudioKernelProxy::defaultQueueBSlots,
                                                 AudioKernelProxy::defaultQueueCSlots))
{
    globals->catalogue = catalogue != nullptr ? catalogue : &EmptyModuleCatalogue::Get();
    globals->dispatch = &dispatchTable;
    globals->portPool = &portPool;
    globals->blockAllocator = &blockAllocator;
    portPool.SetFatalErrors (globals->fatalError);
    statePools.Create (globals);
    globals->statePools = &statePools;
    slotList.Init (globals);
    BindVoices (voiceRecords, &slotList);
    ports.Init();
    EffectSlot::Register (dispatchTable, globals->catalogue);
}

PluginSoftwareKernel::~PluginSoftwareKernel() = default;

//==============================================================================
KernelMessage* PluginSoftwareKernel::AllocOutgoing (int bytes)
{
    if (bytes < 0 || bytes > KernelMessage::byteCount || stagedCount >= maxStagedMessages)
        return nullptr;
    KernelMessage& message = staging[stagedCount++];
    std::memset (message.words, 0, sizeof (message.words));
    return &message;
}

void PluginSoftwareKernel::FlushOutgoing()
{
    int kept = 0;
    bool queueFull = false;
    for (int i = 0; i < stagedCount; ++i)
    {
        if (! queueFull)
        {
            if (proxy->PostStagedMessage (staging[i]))
                continue;
            // A message that holds the ring's marker can never be taken: it is dropped
            // rather than blocking every message behind it.
            if (HoldsMarker (staging[i]))
                continue;
            queueFull = true;
        }
        if (kept != i)
            std::memcpy (&staging[kept], &staging[i], sizeof (KernelMessage));
        ++kept;
    }
    stagedCount = kept;
}

void PluginSoftwareKernel::Start()
{
    if (IsStarted())
        return;
    globals->ResetVoiceTracks();
    delayMemory.Init (globals);
    globals->kernel = this;
    globals->portTable = &ports;
    globals->portPool = &portPool;
    globals->voiceSlotList = &slotList;
    globals->voiceTable = voiceRecords;
    globals->SetPressureTables (currentPressure, targetPressure);
    globals->registeredVoiceCount = voiceCount;
    globals->statePools = &statePools;
    globals->delayMemory = &delayMemory;
    globals->blockAllocator = &blockAllocator;
    globals->effectFlag = 1;
    globals->blockClock = 0;

    SetSampleRateConstants (*globals, startSampleRate);
    globals->PrefaultStringRegions (KarplusStrongModule::LineLengthFor (startSampleRate));
    globals->tempo = startTempo;
    proxy->SetIdleUpkeep (&delayRingUpkeep);

    KernelBase::Start();
}

void PluginSoftwareKernel::SetSampleRate (double rate)
{
    globals->portPool = &portPool;
    SetSampleRateConstants (*globals, rate);
    globals->PrefaultStringRegions (KarplusStrongModule::LineLengthFor (globals->sampleRate));
}

//==============================================================================
void PluginSoftwareKernel::ZeroOutputs (int channelCount, float* const* outputs, int frameCount) noexcept
{
    if (outputs == nullptr || frameCount <= 0)
        return;
    for (int channel = 0; channel < channelCount; ++channel)
        if (outputs[channel] != nullptr)
            std::memset (outputs[channel], 0, (size_t) frameCount * sizeof (float));
}

void PluginSoftwareKernel::DrainQueue (KernelMessageQueue& queue, CommandSource source) noexcept
{
    for (;;)
    {
        std::memset (scratchMessage.words, 0, sizeof (scratchMessage.words));
        if (! queue.Pop (scratchMessage.words))
            return;
        const int bytes = (int) std::min<uint32_t> (scratchMessage.GetBodyByteCount(), (uint32_t) KernelMessage::maxBodyBytes);
        const int result = ParseCommandBytes (scratchMessage.GetBodyBytes(), bytes, source);
        if (result == KernelCommandParser::resultStreamFull || IsStopped())
            return;
    }
}

void PluginSoftwareKernel::Process (const float* const*, int, int outputChannelCount, float* const* outputs, int frameCount)
{
    auto stopped = [&]
    {
        if (! IsStopped())
            return false;
        ZeroOutputs (outputChannelCount, outputs, frameCount);
        return true;
    };

    if (! IsStarted())
    {
        ZeroOutputs (outputChannelCount, outputs, frameCount);
        return;
    }
    if (stopped())
        return;

    // The engine clock.
    globals->performanceCounter = platform::PerformanceCounter::QueryCounter();
    ++globals->blockCount;
    globals->blockMicroseconds = (int64_t) (blockFrames * 1000.0 * (double) globals->millisecondsPerFrame);

    // Note-offs held back while a track's note hold was on.
    ReplayHeldNotes();

    // The command queues: notes reach the tracks now, the rest goes to the event stream.
    DrainQueue (proxy->GetQueueA(), CommandSource::audioQueue);
    if (stopped())
        return;
    DrainQueue (proxy->GetQueueB(), CommandSource::guiQueue);
    if (stopped())
        return;

    // Pending notes to voices, started at once: a note sounds in the block that carried it.
    for (int s = 0; s < trackCount; ++s)
        if (Program* program = GetTrackProgram (s); program != nullptr && IsTrackPlayable (s))
        {
            // An empty list with no key change has nothing to start, re-trigger, release or report.
            const NoteList& notes = program->GetNoteList();
            if (notes.GetCount() == 0 && notes.GetKeyTransition() == 0)
                continue;
            const uint32_t mode = program->GetModeWord();
            ProcessNoteLists ((int) ((mode >> 16) & 7u), (int) (mode & 7u), s);
        }
    ExecuteVoiceEvents();
    if (stopped())
        return;

    // The track programs.
    BeforeProgramsHook();
    for (int s = 0; s < trackCount; ++s)
        if (GetTrackProgram (s) != nullptr && IsTrackPlayable (s))
            ProcessTrackProgram (s);
    if (stopped())
        return;

    // The render stages.
    RenderFilterInputs();
    ProcessTrackFilters();
    ProcessBusesAndMaster();
    WriteOutputs (outputChannelCount, outputs, frameCount);
    if (stopped())
        return;

    // Everything but the notes takes effect after this block's render.
    AdvanceTrackStates();
    ExecuteEvents();
    UpdateVoiceSlots();
    RetireVoices();
    if (stopped())
        return;

    // The free resources for the next block, the delay memory and the messages out.
    FillFreeResources();
    delayMemory.Transfer();
    FlushOutgoing();
}

void PluginSoftwareKernel::ProcessTrackProgram (int s)
{
    if (Program* program = GetTrackProgram (s))
        program->Process (1, GetSlot (s).outputArea, GetTrackSends (s));
}

bool PluginSoftwareKernel::IsRenderingVoice (const Voice& voice) noexcept
{
    const int state = voice.GetState();
    const Program* program = voice.GetProgram();
    return state >= Voice::stateGateOn && state <= Voice::stateReleasing && program != nullptr
           && (program->GetFlagWord() & Program::runningBit) != 0 && voice.GetTrack() < trackCount;
}

void PluginSoftwareKernel::RenderFilterInputs()
{
    // The voices mix into the send buffers, which start every block silent (the
    // shared silent buffer is never written). A kernel that renders its voices
    // into buffers of its own leaves the sends alone and need not clear them.
    for (int s = 0; s < trackCount; ++s)
        for (PortBuffer* send : GetSlot (s).sends)
            if (send != nullptr && send->IsFromPool())
                std::fill (std::begin (send->values), std::end (send->values), 0.0f);

    voiceBatch.Clear();
    int v = slotList.GetHead();
    for (int steps = 0; v >= 0 && v < voiceCount && steps < voiceCount; ++steps)
    {
        Voice& voice = voiceRecords[v];
        const int track = voice.GetTrack();
        if (IsRenderingVoice (voice))
        {
            // The fade of this block ends the old note; the waiting one starts after it.
            if (voice.GetState() == Voice::stateFastReleaseRequested)
                PostFastReleaseRestart (v);
            voiceBatch.Add (voice, GetTrackSends (track));
        }
        const VoiceSlotList::Entry* entry = slotList.GetEntry (v);
        v = entry != nullptr ? entry->next : -1;
    }
    voiceBatch.Run();
}

} // namespace NORVELL_VEXEL
