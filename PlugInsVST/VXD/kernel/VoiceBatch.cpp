/*
 * Runs one block of several voices in rounds. Each round resumes every voice still running until
 * it waits, finishes or fails, then runs the collected ladder jobs so that waiting voices can go
 * on. A running voice hands in work through the two Queue methods, and the shared index current
 * tells whose amplifier work it is. Amplifier jobs stay until no voice waits. Voices are added
 * before Run, and Clear comes before the next block's voices.
 */
#include "VoiceBatch.h"

#include "ModuleGraph.h"
#include "Program.h"

#include <iterator>

#include "VXD/modules/filters/StereoLadderLanes.h"
#include "VXD/modules/voice/VcaGlideLanes.h"
#include "VXD/modules/voice/VcaModule.h"

namespace NORVELL_VEXEL
{
bool VoiceBatch::Add (Voice& voice, PortBuffer* const* pairs) noexcept
{
    if (count >= voiceCapacity)
        return false;
    Entry& entry = entries[count++];
    // Clear only resets the count, so the last block's cursor, result and amplifier count are
    // wiped here.
    entry = Entry();
    entry.voice = &voice;
    entry.hasPairs = pairs != nullptr;
    if (pairs != nullptr)
        for (int k = 0; k < 4; ++k)
            entry.pairs[k] = pairs[k];
    return true;
}

bool VoiceBatch::QueueStereoFilter (const Program& program, ModuleSlot& filter, int instance, PortBuffer* const* sources) noexcept
{
    const ModuleGraph::ConnectionView view = ModuleGraph::GetModuleConnections (program, instance);
    StereoFilterBlockJobs work;
    if (view.first < 0)
        StereoFilterModule::PrepareVoiceBlock (filter, nullptr, nullptr, nullptr, work);
    else
        StereoFilterModule::PrepareVoiceBlock (filter, view.entry, sources + view.first, view.counts, work);
    if (work.inTurn || work.count == 0)
    {
        // Jobs that must run in turn cannot share lanes. False tells the voice that nothing is
        // left to wait for.
        StereoFilterModule::RunJobs (work);
        return false;
    }
    // Flushing first keeps the append inside the array. Voices whose jobs run early simply stay
    // waiting until the next round.
    if (filterJobCount + work.count > (int) std::size (filterJobs))
        RunQueuedFilters();
    for (int c = 0; c < work.count; ++c)
        filterJobs[filterJobCount++] = work.jobs[c];
    return true;
}

void VoiceBatch::QueueAmplifier (const Program& program, ModuleSlot& amplifier, int instance, PortBuffer* const* sources) noexcept
{
    if (current < 0 || current >= count || entries[current].amplifierCount >= amplifiersPerVoice)
    {
        ModuleGraph::ProcessModule (program, amplifier, instance, sources);
        return;
    }
    Entry& entry = entries[current];
    const ModuleGraph::ConnectionView view = ModuleGraph::GetModuleConnections (program, instance);
    VcaBlockJob& job = amplifierJobs[current][entry.amplifierCount];
    const bool sounds = view.first >= 0 && VcaModule::Prepare (amplifier, view.entry, sources + view.first, view.counts, job);
    // The slot is claimed only when Prepare reports sound; otherwise the next amplifier of this
    // voice reuses it.
    if (sounds)
        ++entry.amplifierCount;
}

void VoiceBatch::RunQueuedFilters() noexcept
{
    StereoLadderLanes::Run (filterJobs, filterJobCount);
    filterJobCount = 0;
}

void VoiceBatch::Run() noexcept
{
    for (int i = 0; i < count; ++i)
        entries[i].running = entries[i].voice->BeginBlock (entries[i].cursor);

    for (bool waiting = true; waiting;)
    {
        waiting = false;
        for (current = 0; current < count; ++current)
        {
            Entry& entry = entries[current];
            if (! entry.running)
                continue;
            switch (entry.voice->ContinueBlock (entry.cursor, entry.hasPairs ? entry.pairs : nullptr, *this))
            {
                case Voice::BlockStep::waiting: waiting = true; break;
                case Voice::BlockStep::done:    entry.running = false; break;
                case Voice::BlockStep::failed:  entry.running = false; entry.result = -1; break;
            }
        }
        current = -1;
        // Must finish before the next round, in which the waiting voices go on past their filters.
        RunQueuedFilters();
    }

    // Gathered by voice, then by amplifier, so the mix adds in a fixed order whatever round each
    // job was queued in.
    VcaBlockJob* amplifiers[voiceCapacity * amplifiersPerVoice];
    int amplifierCount = 0;
    for (int i = 0; i < count; ++i)
        for (int a = 0; a < entries[i].amplifierCount; ++a)
            amplifiers[amplifierCount++] = &amplifierJobs[i][a];
    VcaGlideLanes::Run (amplifiers, amplifierCount);
    for (int a = 0; a < amplifierCount; ++a)
        VcaModule::Mix (*amplifiers[a]);
}

} // namespace NORVELL_VEXEL
