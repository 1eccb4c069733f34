#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** The host MIDI one slot receives, by timeline sample, read window by
    window from the render thread without allocation. */
class MidiSchedule
{
public:
    struct Event
    {
        int64_t time = 0;
        uint8_t bytes[4] {};
        int length = 0;
    };

    /** Adds every channel message of a Standard MIDI File, timed by its own
        tempo map. False with a message for a file that cannot be read. */
    static bool ReadMidiFile (const std::string& path, double sampleRate, std::vector<Event>& events,
                              int& skipped, std::string& error);

    void Add (const Event& event) { events.push_back (event); }
    /** Orders the events; call once before rendering. */
    void Finish();

    /** Events in [start, start + frames), stamped from start. Events before
        `start` that were never read (a window the plug-in skipped) are
        dropped. Returns the count written. */
    int32_t Read (int64_t start, int32_t frames, PlugInMidiPacket* packets, int32_t capacity) noexcept;

    size_t GetEventCount() const noexcept { return events.size(); }
    size_t GetDelivered() const noexcept { return delivered; }

private:
    std::vector<Event> events;
    size_t cursor = 0;
    size_t delivered = 0;
};

} // namespace vexel_host
