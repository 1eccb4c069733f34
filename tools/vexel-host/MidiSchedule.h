#pragma once

#include "platform/rtas/PlugInHostInterface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexel_host
{
/** The host MIDI one slot receives, by timeline sample, read window by
    window from the render thread without allocation: the events of the MIDI
    file, shared by every slot, and the slot's own script events. */
class MidiSchedule
{
public:
    struct Event
    {
        int64_t time = 0;
        uint8_t bytes[4] {};
        int length = 0;
    };
    using Events = std::vector<Event>;

    /** Every channel message of a Standard MIDI File, timed by its own tempo
        map, in time order. False with a message for a file that cannot be
        read whole. */
    static bool ReadMidiFile (const std::string& path, double sampleRate, Events& events, int& skipped, std::string& error);

    /** The file's events (in time order) from `from` on. */
    void SetFileEvents (std::shared_ptr<const Events> events, int64_t from);
    void Add (const Event& event) { own.push_back (event); }
    /** Orders the slot's own events; call once before rendering. */
    void Finish();

    /** Events in [start, start + frames), stamped from start; at one time the
        file's come first. Events before `start` that were never read (a
        window the plug-in skipped) are dropped. Returns the count written. */
    int32_t Read (int64_t start, int32_t frames, PlugInMidiPacket* packets, int32_t capacity) noexcept;

    size_t GetEventCount() const noexcept { return (file != nullptr ? file->size() - fileFirst : 0) + own.size(); }
    size_t GetDelivered() const noexcept { return delivered; }

private:
    std::shared_ptr<const Events> file;
    size_t fileFirst = 0, fileCursor = 0;
    Events own;
    size_t ownCursor = 0;
    size_t delivered = 0;
};

} // namespace vexel_host
