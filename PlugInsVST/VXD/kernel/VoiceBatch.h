#pragma once

#include "Voice.h"

#include "VXD/modules/filters/StereoFilterModule.h"
#include "VXD/modules/runtime/KernelGlobals.h"
#include "VXD/modules/voice/VcaBlockJob.h"

namespace NORVELL_VEXEL
{
class Program;
struct ModuleSlot;
struct PortBuffer;

/** One block of the sounding voices, side by side. Each voice runs its
    modules in its own order; where it meets a stereo filter it leaves the
    filter's ladder work here and waits, and its amplifiers leave theirs. The
    waiting ladders run in vector lanes together, then the voices go on; at
    the end the amplifiers' glides run in lanes and the amplifiers mix into
    their pairs in the order the voices were added. A voice's modules only read
    buffers of the voice and of its program, which no voice writes, and the
    mix keeps its order, so every sample is what the voices give one after
    the other. */
class VoiceBatch
{
public:
    static constexpr int voiceCapacity = KernelGlobals::voiceCount;
    /** A voice has two amplifiers (instances 20 and 21). */
    static constexpr int amplifiersPerVoice = 2;

    /** Forgets the voices of the last block. */
    void Clear() noexcept { count = 0; }
    /** Adds a voice that renders into `pairs` (its four buffers, pair 0 then
        pair 1; may be null). False when the batch is full. */
    bool Add (Voice& voice, PortBuffer* const* pairs) noexcept;
    /** One block of every voice added; then each voice's result is what Voice::Process gives. */
    void Run() noexcept;
    int GetResult (int index) const noexcept { return index >= 0 && index < count ? entries[index].result : 0; }

    // For the voice that runs now (Voice::ContinueBlock).
    /** Prepares a stereo filter's block and keeps its ladder work for the next
        lane run (or, when its channels must run in turn, runs it at once). True
        when the work waits. */
    bool QueueStereoFilter (const Program& program, ModuleSlot& filter, int instance, PortBuffer* const* sources) noexcept;
    /** Prepares an amplifier's block, whose glides run and which mixes at the
        end of the block (an amplifier past the voice's two processes at once). */
    void QueueAmplifier (const Program& program, ModuleSlot& amplifier, int instance, PortBuffer* const* sources) noexcept;

private:
    struct Entry
    {
        Voice* voice = nullptr;
        PortBuffer* pairs[4] {};
        bool hasPairs = false;
        Voice::BlockCursor cursor;
        bool running = false;
        int result = 0;
        int amplifierCount = 0;
    };

    void RunQueuedFilters() noexcept;

    Entry entries[voiceCapacity];
    int count = 0;
    int current = -1;
    VcaBlockJob amplifierJobs[voiceCapacity][amplifiersPerVoice];
    StereoLadderJob filterJobs[2 * voiceCapacity];
    int filterJobCount = 0;
};

} // namespace NORVELL_VEXEL
