/*
 * Keeps a parameter array, logs events and writes with the current block number, and turns certain
 * writes into calls on the attached SequencerEngine. Control enters mainly through SetParameter,
 * which stores, logs and then reacts; the query methods copy matching log entries out for a test
 * to check. Reactions need an engine set through Attach and the reactions switch on.
 */
#include "FakeSequencerKernel.h"

#include "VXD/kernel/SequencerEngine.h"
#include "VXD/kernel/SequencerFeedback.h"

namespace NORVELL_VEXEL
{
namespace
{
    constexpr size_t capacity = 1 << 18;
}

FakeSequencerKernel::FakeSequencerKernel()
{
    events.reserve (capacity);
    writes.reserve (capacity);
    clockBytes.reserve (capacity);
    // A fresh project: every lane enabled, no nudge, roller off, straight feel.
    for (int t = 0; t < ParameterIds::trackCount; ++t)
        for (int lane = 0; lane < ParameterIds::laneCount; ++lane)
            parameters[(size_t) (ParameterIds::laneEnable + ParameterIds::laneCount * t + lane)] = 1.0f;
    parameters[ParameterIds::tempoNudge] = 1.0f;
    parameters[ParameterIds::rollerOff] = 1.0f;
    parameters[ParameterIds::rollerRate] = 4.0f;
    parameters[ParameterIds::rollerFeel] = 1.0f;
    // Negative means that nothing is selected: SetParameter only calls SelectPattern for a value
    // of 0 or more.
    parameters[ParameterIds::nextBankSelection] = -1.0f;
    parameters[ParameterIds::nextPatternSelection] = -1.0f;
}

void FakeSequencerKernel::PostInternalEvent (uint32_t word, float value) noexcept
{
    // A full log drops further entries instead of growing, so nothing is allocated here. The
    // parameter below is stored all the same.
    if (events.size() < events.capacity())
        events.push_back ({ block, word, value });
    if ((word & 0xFF) == setParameterEvent)
    {
        // Bits 8 to 23 hold the id, so 0x0C2D there means 3117. This store bypasses SetParameter:
        // no write is logged and no reaction runs.
        const int id = (int) ((word >> 8) & 0xFFFF);
        if (id < ParameterIds::count)
            parameters[(size_t) id] = value;
    }
}

void FakeSequencerKernel::SetParameter (int id, float value) noexcept
{
    if (id < 0 || id >= ParameterIds::count)
        return;
    // Stored ahead of the reactions because they read parameters back from this array.
    parameters[(size_t) id] = value;
    if (writes.size() < writes.capacity())
        writes.push_back ({ block, id, value });
    if (! reactions || engine == nullptr)
        return;

    // The kernel's reactions that the sequencer's features run through.
    if (id == ParameterIds::play)
    {
        const int request = (int) value;
        if (request == 1)
            engine->Play();
        else if (request == 2)
            engine->Pause();
        else
            engine->Stop();
        if (GetParameter (ParameterIds::songMode) >= 0.5f)
        {
            const int position = (int) GetParameter (ParameterIds::songPosition);
            // The nested call logs a write of its own and applies the position through the
            // songPosition branch. Request 0 returns to the start, while 1 and 2 move on from the
            // current position.
            SetParameter (ParameterIds::songPosition,
                          request == 0 ? 0.0f : (float) SequencerFeedback::NextSongPosition (engine->GetPatternView(), position));
        }
    }
    else if (id == ParameterIds::nextPatternSelection && value >= 0.0f)
    {
        // The pattern write is the trigger and the bank is read at that moment, so the bank has to
        // be written first.
        engine->SelectPattern ((int) value, (int) GetParameter (ParameterIds::nextBankSelection));
    }
    else if (id == ParameterIds::songMode && value >= 0.5f)
    {
        SequencerFeedback::ApplySongPosition (engine->GetPatternView(), *this, (int) GetParameter (ParameterIds::songPosition));
    }
    else if (id == ParameterIds::songPosition)
    {
        SequencerFeedback::ApplySongPosition (engine->GetPatternView(), *this, (int) value);
    }
}

float FakeSequencerKernel::GetParameter (int id) const noexcept
{
    return id >= 0 && id < ParameterIds::count ? parameters[(size_t) id] : 0.0f;
}

bool FakeSequencerKernel::SendClockByte (uint8_t realTimeByte) noexcept
{
    return clockQueue.Push (realTimeByte);
}

void FakeSequencerKernel::DrainClockQueue()
{
    // Bytes are stamped with the block in which they are drained, not the one in which they were
    // sent, so exact stamps need a drain in each block.
    uint8_t byte = 0;
    while (clockQueue.Pop (byte))
        clockBytes.push_back ({ block, byte });
}

std::vector<FakeSequencerKernel::Event> FakeSequencerKernel::NoteOns (int track) const
{
    std::vector<Event> found;
    // Track t is recognised by note 60 + t, so track 3 matches note 63. A negative track matches
    // every note.
    for (const auto& e : events)
        if (e.IsNoteOn() && (track < 0 || e.Note() == 60 + track))
            found.push_back (e);
    return found;
}

std::vector<FakeSequencerKernel::Event> FakeSequencerKernel::NoteOffs (int track) const
{
    std::vector<Event> found;
    for (const auto& e : events)
        if (e.IsNoteOff() && (track < 0 || e.Note() == 60 + track))
            found.push_back (e);
    return found;
}

std::vector<FakeSequencerKernel::Write> FakeSequencerKernel::WritesOf (int id) const
{
    std::vector<Write> found;
    for (const auto& w : writes)
        if (w.id == id)
            found.push_back (w);
    return found;
}
} // namespace NORVELL_VEXEL
