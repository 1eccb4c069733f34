/*
 * Takes each track slot through hold, unload, rebuild and playback. A hold starts a countdown;
 * AdvanceTrackStates then releases the slot's voices, waits for silence and queues the unload
 * event, whose handler drops the program and clears awaitingUnload. A release builds the program
 * at once, or sets releaseDeferred for AdvanceTrackStates to pick up if that unload is still to
 * come. The loaded flag ties these paths together: PerformRelease sets it, ExecuteUnload clears
 * it, and the state machine waits for it, or for a requested unload, before a rebuilt slot may
 * play.
 */
#include "KernelTrackLifecycle.h"

#include "KernelBase.h"
#include "KernelCommands.h"
#include "KernelEventWord.h"
#include "Program.h"
#include "Voice.h"
#include "VoiceSlotList.h"

#include "VXD/formats/KernelMessage.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/runtime/PortBuffer.h"
#include "VXD/modules/runtime/PortBufferPool.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
using namespace KernelEventWord;

constexpr uint32_t trackReadyEvent = KernelEvent::programReady;
constexpr uint32_t playableTracksEvent = KernelEvent::playableTracks;
} // namespace

// Replaces only the low byte of the program's flag word with the masked slot number, plus one
// extra bit for each of the first four slots. Slot 2 also sets bit 6, for example, while slot 4
// and up add no bit.
void KernelTrackLifecycle::MarkHeldProgram (int s) noexcept
{
    if (Program* program = kernel.programs[s])
    {
        uint32_t low = (uint32_t) s & Program::trackMask;
        if (s < 4)
            low |= 1u << (4 + s);
        program->SetFlagWord ((program->GetFlagWord() & ~0xffu) | low);
    }
}

void KernelTrackLifecycle::ExecuteTrackHold (uint32_t word) noexcept
{
    const int b1 = B1 (word);
    const int track = b1 & 0x7f;
    const int flag = (b1 >> 7) & 1;
    const int argument = (int) (word >> 16);
    if (track > KernelBase::trackCount)
        return;

    // Track 0 addresses every slot and any other number a single one, so track 3 gives first =
    // last = 2.
    const int first = track == 0 ? 0 : track - 1;
    const int last = track == 0 ? KernelBase::trackCount - 1 : track - 1;
    for (int s = first; s <= last; ++s)
    {
        KernelBase::TrackSlot& slot = kernel.slots[s];
        slot.enabled = 0;
        slot.unloadRequested = 0;
        slot.noteHold = 0;
        slot.holdReleasePending = 0;
        slot.heldNotes.Clear();
        if (kernel.programs[s] != nullptr)
            kernel.programs[s]->RequestFadeOut();
        // A hold may start only from playable or idle. A slot still on its way through an earlier
        // hold raises the fatal error, and the return also skips the remaining slots, the held
        // flags and the notice.
        if (slot.state != KernelBase::trackPlayable && slot.state != KernelBase::trackIdle)
        {
            kernel.fatalError.Raise (EngineFatalCode::holdInWrongState);
            return;
        }
        slot.state = KernelBase::trackHoldCountdown;
        slot.countdown = KernelBase::holdCountdownBlocks;
        // From here until ExecuteUnload clears it, a release of this track is put off instead of
        // run.
        slot.awaitingUnload = 1;
        slot.releaseDeferred = 0;
        MarkHeldProgram (s);
    }
    if (track == 0)
        kernel.allTracksHeld = 1;
    else
        kernel.oneTrackHeld = 1;
    kernel.TrackHoldNotice (track, flag, argument);
}

void KernelTrackLifecycle::ExecuteTrackRelease (uint32_t word) noexcept
{
    const int track = B1 (word) & 0x7f;
    // Releasing track 0 only lifts the held flags and reports it; no program is built on this
    // path.
    if (track == 0)
    {
        kernel.allTracksHeld = 0;
        kernel.oneTrackHeld = 0;
        kernel.WriteEvent ((uint32_t) eventAllReleased);
        return;
    }
    const int s = SlotOfTrack (track);
    if (s < 0)
        return;
    kernel.oneTrackHeld = 0;
    KernelBase::TrackSlot& slot = kernel.slots[s];
    if (slot.awaitingUnload != 0)
    {
        // The hold's unload has not run yet and would take the new program
        // down again: the build waits until the slot is ready for it.
        slot.releaseDeferred = 1;
        return;
    }
    PerformRelease (s);
}

void KernelTrackLifecycle::PerformRelease (int s) noexcept
{
    KernelBase::TrackSlot& slot = kernel.slots[s];
    std::fill (std::begin (slot.outputArea), std::end (slot.outputArea), 0.0f);
    Program* program = kernel.programs[s];
    if (program != nullptr && program->IsRunning())
        return;  // built already: a release without a hold changes nothing
    // A missing program or a failed build leaves loaded unset, so the slot waits in
    // trackProgramReady unless an unload was requested.
    if (program == nullptr || program->SetUp() < 0)
    {
        kernel.globals->errorFlag = -1;
        return;
    }
    if (kernel.kernelId == 1)
        UpdateSendBuffers (s, program->GetRoutingBits());
    // UpdateSendBuffers raises the fatal error when it gets no buffer. Leaving before loaded and
    // enabled are set keeps the slot from counting as built.
    if (kernel.fatalError.IsStopped())
        return;
    slot.loaded = 1;
    slot.enabled = 1;
    slot.unloadRequested = 0;
}

void KernelTrackLifecycle::StopTrackVoices (int s) noexcept
{
    if (kernel.voices == nullptr)
        return;
    // A voice matches by its own track or by its slot list entry, so one that only one of the two
    // places on this track is killed too. The kill word carries the kernel id from bit 8 and the
    // voice number from bit 16.
    for (int v = 0; v < KernelBase::voiceCount; ++v)
        if (kernel.voices[v].GetTrack() == s || (kernel.voiceSlotList != nullptr && kernel.voiceSlotList->GetEntry (v)->track == s))
            kernel.ExecuteKillVoice ((uint32_t) eventKillVoice | ((uint32_t) kernel.kernelId << 8) | ((uint32_t) v << 16), true);
}

void KernelTrackLifecycle::ExecuteUnload (uint32_t word, bool requested) noexcept
{
    const int s = SlotOfTrack (B1 (word));
    if (s < 0)
        return;
    KernelBase::TrackSlot& slot = kernel.slots[s];
    // Lets the slot leave trackProgramReady even when no program gets loaded.
    if (requested)
        slot.unloadRequested = 1;
    slot.awaitingUnload = 0;
    // Voices must not outlive the graph they play.
    StopTrackVoices (s);
    if (kernel.programs[s] != nullptr)
        kernel.programs[s]->Unload (1);
    // Routing bits of 0 give back both send pairs.
    if (kernel.kernelId == 1)
        UpdateSendBuffers (s, 0);
    MarkHeldProgram (s);
    slot.loaded = 0;
}

void KernelTrackLifecycle::UpdateSendBuffers (int s, int routingBits) noexcept
{
    KernelBase::TrackSlot& slot = kernel.slots[s];
    PortBufferPool* pool = kernel.globals->portPool;
    // Only differences between the held and the wanted bits act. With bits 1 held and 2 wanted,
    // the first pass returns sends[0] and sends[1] to the pool and the second allocates sends[2]
    // and sends[3].
    for (int bit = 0; bit < 2; ++bit)
    {
        const bool had = (slot.routingBits & (1 << bit)) != 0;
        const bool wants = (routingBits & (1 << bit)) != 0;
        PortBuffer** pair = &slot.sends[2 * bit];
        if (! had && wants)
        {
            PortBuffer* left = pool != nullptr ? pool->Allocate (true) : nullptr;
            PortBuffer* right = pool != nullptr ? pool->Allocate (true) : nullptr;
            // A pair is taken whole or not at all. The routing bit is still clear here, so a later
            // call does not take the failed pair for one it holds.
            if (left == nullptr || right == nullptr)
            {
                if (pool != nullptr)
                {
                    pool->Release (left);
                    pool->Release (right);
                }
                kernel.fatalError.Raise (EngineFatalCode::noBufferForSend);
                return;
            }
            left->AddReference();
            right->AddReference();
            pair[0] = left;
            pair[1] = right;
            slot.routingBits = (uint8_t) (slot.routingBits | (1 << bit));
        }
        else if (had && ! wants)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                if (pool != nullptr)
                    pool->Release (pair[channel]);
                // The entry must not keep pointing at a buffer the pool may hand out again.
                pair[channel] = SilentAudioBuffer();
            }
            slot.routingBits = (uint8_t) (slot.routingBits & ~(1 << bit));
        }
    }
}


// Each slot runs one case per call, so every state lasts at least until the next block. At most
// one message is returned, and the ready report goes before the playable one.
KernelMessage* KernelTrackLifecycle::AdvanceTrackStates() noexcept
{
    uint32_t readyMask = 0;
    uint32_t playableMask = 0;
    for (int s = 0; s < KernelBase::trackCount; ++s)
    {
        KernelBase::TrackSlot& slot = kernel.slots[s];
        switch (slot.state)
        {
            case KernelBase::trackHoldCountdown:
                // Set to N by the hold, the counter releases the voices on the Nth call.
                if (--slot.countdown <= 0)
                {
                    slot.state = KernelBase::trackWaitingForSilence;
                    kernel.ReleaseTrackVoices (s);
                }
                break;

            case KernelBase::trackWaitingForSilence:
            case KernelBase::trackSilenceThenPlayable:
                // A missing slot list counts as silence.
                if (kernel.voiceSlotList == nullptr || kernel.voiceSlotList->GetTrackMask (s) == 0)
                {
                    // Without its unload the program would never report itself idle: try again next block.
                    if (! kernel.WriteEvent ((uint32_t) eventUnload | ((uint32_t) (s + 1) << 8) | (1u << 16)))
                        break;
                    // After a hold the slot has to wait for a new program;
                    // trackSilenceThenPlayable skips that wait.
                    slot.state = slot.state == KernelBase::trackWaitingForSilence ? KernelBase::trackWaitingForProgram
                                                                                  : KernelBase::trackPlayable;
                }
                break;

            case KernelBase::trackWaitingForProgram:
                // A release that ran right after the unload has built the new program already.
                if (kernel.programs[s] != nullptr && (kernel.programs[s]->IsIdle() || slot.loaded != 0))
                {
                    slot.state = KernelBase::trackProgramReady;
                    readyMask |= 1u << s;
                }
                break;

            case KernelBase::trackProgramReady:
                // The unload has run by now, so the deferred build can no longer be taken down by
                // it. If it succeeds, the test below moves the slot on in the same call.
                if (slot.releaseDeferred != 0)
                {
                    slot.releaseDeferred = 0;
                    PerformRelease (s);
                }
                if (slot.loaded != 0 || slot.unloadRequested != 0)
                    slot.state = KernelBase::trackAboutToPlay;
                break;

            case KernelBase::trackAboutToPlay:
                slot.state = KernelBase::trackPlayable;
                break;

            case KernelBase::trackPlayable:
                playableMask |= 1u << s;
                break;

            default:
                break;
        }
    }

    auto stage = [this] (uint32_t eventId) -> KernelMessage*
    {
        KernelMessage* message = kernel.AllocOutgoing (8);
        if (message != nullptr)
        {
            message->words[0] = 8;
            message->words[1] = eventId;
        }
        return message;
    };

    // The slot mask sits above the event id's byte: slots 0 and 2 give mask 5, so 0x500 is
    // combined with the id. A playable change in the same block stays unreported, and since
    // lastPlayableMask is untouched a later call can still send it.
    if (readyMask != 0)
        return stage ((readyMask << 8) | trackReadyEvent);
    if (playableMask != 0 && playableMask != kernel.lastPlayableMask)
    {
        KernelMessage* message = stage ((playableMask << 8) | playableTracksEvent);
        if (message != nullptr)
            kernel.lastPlayableMask = (uint16_t) playableMask;  // a report that found no room is tried again
        return message;
    }
    return nullptr;
}

} // namespace NORVELL_VEXEL
