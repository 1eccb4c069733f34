/*
 * Turns a MIDI file's messages into events stamped in samples and hands them out, merged with a
 * slot's own events, one render window at a time. ReadMidiFile builds the time-ordered list that
 * SetFileEvents takes; Finish orders the slot's own list. Read then walks one cursor through each
 * list and moves them only forward, so windows have to be asked for in rising order.
 */
#include "MidiSchedule.h"

#include "MidiFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexel_host
{
bool MidiSchedule::ReadMidiFile (const std::string& path, double sampleRate, Events& out, int& skipped, std::string& error)
{
    MidiFileReader reader;
    if (std::string why; ! reader.ReadFile (path, why))
    {
        error = "cannot read MIDI file '" + path + "': " + why;
        return false;
    }
    skipped = reader.GetSkipped();
    out.reserve (out.size() + reader.GetMessages().size());
    for (const auto& message : reader.GetMessages())
    {
        Event event;
        event.time = (int64_t) std::llround (message.seconds * sampleRate);
        event.length = message.length;
        std::memcpy (event.bytes, message.bytes, sizeof (message.bytes));
        out.push_back (event);
    }
    // The reader gives one whole track after another, so the tracks are merged by time here. The
    // sort must be stable: messages that fall on the same sample keep their order, which decides
    // whether a note sounds or stops.
    std::stable_sort (out.begin(), out.end(), [] (const Event& a, const Event& b) { return a.time < b.time; });
    return true;
}

void MidiSchedule::SetFileEvents (std::shared_ptr<const Events> events, int64_t from)
{
    file = std::move (events);
    fileFirst = 0;
    // A binary search, so the list must already be in time order. The index is kept because Finish
    // puts the cursor back to it and GetEventCount leaves out the events before it.
    if (file != nullptr)
        fileFirst = size_t (std::lower_bound (file->begin(), file->end(), from, [] (const Event& e, int64_t t) { return e.time < t; })
                            - file->begin());
    fileCursor = fileFirst;
}

void MidiSchedule::Finish()
{
    std::stable_sort (own.begin(), own.end(), [] (const Event& a, const Event& b) { return a.time < b.time; });
    ownCursor = 0;
    fileCursor = fileFirst;
}

int32_t MidiSchedule::Read (int64_t start, int32_t frames, PlugInMidiPacket* packets, int32_t capacity) noexcept
{
    const auto fileEnd = file != nullptr ? file->size() : 0;
    while (fileCursor < fileEnd && (*file)[fileCursor].time < start)
        ++fileCursor;
    while (ownCursor < own.size() && own[ownCursor].time < start)
        ++ownCursor;

    int32_t count = 0;
    const auto end = start + frames;
    while (count < capacity)
    {
        const Event* next = nullptr;
        // With both next events at sample 480, `<=` takes the file's first and the slot's own on
        // the next turn.
        const bool fromFile = fileCursor < fileEnd && (*file)[fileCursor].time < end
                           && (ownCursor >= own.size() || (*file)[fileCursor].time <= own[ownCursor].time);
        if (fromFile)
            next = &(*file)[fileCursor++];
        else if (ownCursor < own.size() && own[ownCursor].time < end)
            next = &own[ownCursor++];
        else
            break;

        auto& packet = packets[count++];
        // Relative to the window: an event at 1000 in a window from 960 is stamped 40.
        packet.timeStamp = (int32_t) (next->time - start);
        packet.length = next->length;
        std::memcpy (packet.data, next->bytes, sizeof (packet.data));
    }
    delivered += size_t (count);
    return count;
}

} // namespace vexel_host
