#include "MidiSchedule.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexel_host
{
bool MidiSchedule::ReadMidiFile (const std::string& path, double sampleRate, std::vector<Event>& out, int& skipped,
                                 std::string& error)
{
    skipped = 0;
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path)));
    juce::FileInputStream stream (file);
    juce::MidiFile midi;
    if (! stream.openedOk() || ! midi.readFrom (stream, true))
    {
        error = "cannot read MIDI file '" + path + "'";
        return false;
    }
    midi.convertTimestampTicksToSeconds();

    for (int t = 0; t < midi.getNumTracks(); ++t)
    {
        const auto* track = midi.getTrack (t);
        for (int i = 0; i < track->getNumEvents(); ++i)
        {
            const auto& message = track->getEventPointer (i)->message;
            if (message.isMetaEvent())
                continue;
            const auto size = message.getRawDataSize();
            const auto seconds = message.getTimeStamp();
            if (size < 1 || size > 4 || ! std::isfinite (seconds) || seconds < 0.0)
            {
                ++skipped; // system exclusive does not fit a packet
                continue;
            }
            Event event;
            event.time = (int64_t) std::llround (seconds * sampleRate);
            event.length = size;
            std::memcpy (event.bytes, message.getRawData(), (size_t) size);
            out.push_back (event);
        }
    }
    return true;
}

void MidiSchedule::Finish()
{
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.time < b.time; });
    cursor = 0;
}

int32_t MidiSchedule::Read (int64_t start, int32_t frames, PlugInMidiPacket* packets, int32_t capacity) noexcept
{
    while (cursor < events.size() && events[cursor].time < start)
        ++cursor;

    int32_t count = 0;
    const auto end = start + frames;
    while (cursor < events.size() && events[cursor].time < end && count < capacity)
    {
        const auto& event = events[cursor++];
        auto& packet = packets[count++];
        packet.timeStamp = (int32_t) (event.time - start);
        packet.length = event.length;
        std::memcpy (packet.data, event.bytes, sizeof (packet.data));
    }
    delivered += size_t (count);
    return count;
}

} // namespace vexel_host
