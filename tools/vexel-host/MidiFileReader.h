#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexel_host
{
/** A Standard MIDI File read in one pass, in time linear in its size: the
    channel messages of every track, timed in seconds by the file's own tempo
    map, as the file has them (no note is added or taken away). Every length
    and count is checked against the bytes there are. */
class MidiFileReader
{
public:
    struct Message
    {
        double seconds = 0.0;
        uint8_t bytes[3] {};
        int length = 0;
    };

    /** Larger files are refused: what is read is held in memory. */
    static constexpr int64_t maxFileBytes = int64_t (16) << 20;

    /** False with the reason for a file that cannot be read whole. */
    bool ReadFile (const std::string& path, std::string& why);
    bool Read (const std::vector<uint8_t>& bytes, std::string& why);

    /** Track by track, each track's messages in time order. */
    const std::vector<Message>& GetMessages() const noexcept { return messages; }
    /** System exclusive events, which a host's packet does not hold. */
    int GetSkipped() const noexcept { return skipped; }

private:
    struct Tempo
    {
        int64_t tick = 0;
        uint32_t microsecondsPerQuarter = 0;
    };

    bool ReadTrack (const uint8_t* data, size_t length, int track, std::string& why);
    void TimeMessages();

    std::vector<Message> messages;
    std::vector<int64_t> ticks;        // of each message
    std::vector<size_t> trackStarts;   // first message of each track
    std::vector<Tempo> tempos;
    uint16_t division = 0;
    int skipped = 0;
};

} // namespace vexel_host
