/*
 * Parses a Standard MIDI File into channel messages timed in seconds. Read checks the header,
 * walks the chunks and hands each track to ReadTrack, which collects messages, their ticks and the
 * tempo changes. TimeMessages runs last, because a tempo change in one track also times the
 * messages of the others. `messages` and `ticks` run in parallel by index, and `trackStarts` holds
 * the index where each track begins. A failure returns false with the reason in `why`.
 */
#include "MidiFileReader.h"

#include "platform/files/RegularFile.h"

#include <algorithm>

namespace vexel_host
{
namespace
{
constexpr uint32_t defaultTempo = 500000; // microseconds per quarter note: 120 BPM
constexpr int maxQuantityBytes = 4;

// The caller must have checked that the bytes are there; more than four would push the first ones
// out of the result.
uint32_t BigEndian (const uint8_t* p, int bytes) noexcept
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

/** A variable-length quantity at `p` (at most four bytes, before `end`). */
bool ReadQuantity (const uint8_t*& p, const uint8_t* end, uint32_t& value) noexcept
{
    // Each byte adds seven bits, and its top bit says that another follows: 0x81 0x48 gives 1 *
    // 128 + 72 = 200. A fourth byte that still announces another makes the read fail. `p` moves on
    // even when it does.
    value = 0;
    for (int i = 0; i < maxQuantityBytes; ++i)
    {
        if (p >= end)
            return false;
        const auto byte = *p++;
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}
} // namespace

bool MidiFileReader::ReadFile (const std::string& path, std::string& why)
{
    // Only a regular file, never opened by an open that can wait (a pipe in its place).
    std::string content;
    if (! platform::RegularFile::ReadAll (path, (size_t) maxFileBytes, content, why))
    {
        // Rewords the size error in megabytes; other reasons reach the caller as they came.
        if (why.find ("larger than") != std::string::npos)
            why = "larger than " + std::to_string (maxFileBytes >> 20) + " MB";
        return false;
    }
    const std::vector<uint8_t> bytes (content.begin(), content.end());
    return Read (bytes, why);
}

bool MidiFileReader::Read (const std::vector<uint8_t>& bytes, std::string& why)
{
    // Clearing everything first lets one reader be used for several files, with nothing left over
    // from the one before.
    messages.clear();
    ticks.clear();
    trackStarts.clear();
    tempos.clear();
    skipped = 0;

    const auto* data = bytes.data();
    const size_t size = bytes.size();
    // 14 bytes are the 8-byte chunk head and the three 2-byte header fields. The size is tested
    // first, so the reads after it stay inside the data.
    if (size < 14 || std::string (reinterpret_cast<const char*> (data), 4) != "MThd" || BigEndian (data + 4, 4) < 6)
    {
        why = "not a Standard MIDI File";
        return false;
    }
    const auto headerLength = BigEndian (data + 4, 4);
    const auto format = BigEndian (data + 8, 2);
    const auto trackCount = BigEndian (data + 10, 2);
    division = (uint16_t) BigEndian (data + 12, 2);
    // The size is at least 14 here, so the subtraction cannot wrap. A header longer than 6 bytes
    // is accepted and its extra bytes are passed over.
    if (format > 2 || headerLength > size - 8)
    {
        why = "its header is not a Standard MIDI File's";
        return false;
    }
    // The top bit chooses the meaning. When it is clear, the value is ticks per quarter note; when
    // set, the low byte is ticks per frame and the high byte a negative frame rate.
    if ((division & 0x8000) == 0 ? division == 0 : (division & 0xFF) == 0)
    {
        why = "its time division is 0";
        return false;
    }
    if ((division & 0x8000) != 0)
    {
        // For a division of 0xE728, the high byte 0xE7 is -25 as a signed byte, so this gives 25
        // frames a second with 40 ticks each.
        const auto framesPerSecond = -(int) (int8_t) (division >> 8);
        if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
        {
            why = "its time code rate is not 24, 25, 29.97 or 30 frames a second";
            return false;
        }
    }

    size_t at = 8 + headerLength;
    int found = 0;
    // The count in the header ends the loop, and only MTrk chunks count towards it; bytes after
    // the last of them are not looked at.
    while (found < (int) trackCount)
    {
        // `at` never exceeds `size`: the header check ensures it at first and the length check
        // below for each later chunk. The unsigned subtractions rely on that.
        if (size - at < 8)
        {
            why = "it holds " + std::to_string (found) + " of its " + std::to_string (trackCount) + " tracks (cut short?)";
            return false;
        }
        const auto length = BigEndian (data + at + 4, 4);
        if (length > size - at - 8)
        {
            why = "chunk " + std::to_string (found + 1) + " runs past the end of the file (cut short?)";
            return false;
        }
        if (std::string (reinterpret_cast<const char*> (data + at), 4) == "MTrk")
        {
            if (! ReadTrack (data + at + 8, length, found + 1, why))
                return false;
            ++found;
        }
        at += 8 + (size_t) length; // chunks of other kinds are passed over
    }
    TimeMessages();
    return true;
}

bool MidiFileReader::ReadTrack (const uint8_t* data, size_t length, int track, std::string& why)
{
    // Recorded even for a track that turns out to have no messages; it then shares its start with
    // the next one, and its range in TimeMessages is empty.
    trackStarts.push_back (messages.size());
    const auto fail = [&] (const std::string& reason) {
        why = "track " + std::to_string (track) + ": " + reason;
        return false;
    };

    const uint8_t* p = data;
    const uint8_t* const end = data + length;
    int64_t tick = 0;
    // 0 means no channel status yet. Each track starts afresh, so running status does not carry
    // over from the track before.
    uint8_t running = 0;
    while (p < end)
    {
        uint32_t delta = 0;
        if (! ReadQuantity (p, end, delta))
            return fail ("an event's time is cut short or longer than four bytes");
        // Times in the file are distances from the previous event, so they are summed for skipped
        // events too.
        tick += delta;
        if (p >= end)
            return fail ("it ends after an event's time");

        // Only looks at the byte. With its top bit set it is a status and is consumed; otherwise
        // it stays as the first data byte of a message that repeats the last status. After 90 3C
        // 40, the bytes 00 3E 40 are a time of 0 and another note-on, for note 62.
        uint8_t status = *p;
        if ((status & 0x80) != 0)
            ++p;
        else if (running == 0)
            return fail ("a data byte comes before any status");
        else
            status = running;

        if (status == 0xFF || status == 0xF0 || status == 0xF7)
        {
            uint8_t type = 0;
            if (status == 0xFF)
            {
                if (p >= end)
                    return fail ("it ends inside a meta event");
                type = *p++;
            }
            uint32_t size = 0;
            // Checking the length against what is left of the track keeps both the tempo read and
            // the jump over the event inside it.
            if (! ReadQuantity (p, end, size) || size > (size_t) (end - p))
                return fail ("an event's length runs past the end of the track");
            // Of the meta events, a three-byte tempo is kept and the end-of-track mark leaves the
            // track at once, ignoring bytes after it. The rest are jumped over by their length.
            if (status != 0xFF)
                ++skipped; // system exclusive does not fit a packet
            else if (type == 0x51 && size == 3)
                tempos.push_back ({ tick, BigEndian (p, 3) });
            else if (type == 0x2F)
                return true; // the end of the track
            p += size;
            continue;
        }
        if (status >= 0xF0)
            return fail ("it holds a system message that a file cannot carry");

        running = status;
        // The mask 0xE0 drops the bit that tells 0xC0 from 0xD0, so one comparison covers both
        // kinds on all channels.
        const int dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2; // program change and channel pressure carry one
        if (end - p < dataBytes)
            return fail ("it ends inside a message");
        Message message;
        message.bytes[0] = status;
        for (int i = 0; i < dataBytes; ++i)
        {
            // A set top bit here means the message was cut off by another status, so the track is
            // refused instead of read out of step.
            if ((p[i] & 0x80) != 0)
                return fail ("a message's data byte is a status byte");
            message.bytes[1 + i] = p[i];
        }
        message.length = 1 + dataBytes;
        p += dataBytes;
        // Both lists must grow together, as TimeMessages pairs them by index.
        messages.push_back (message);
        ticks.push_back (tick);
    }
    return true;
}

void MidiFileReader::TimeMessages()
{
    if ((division & 0x8000) != 0)
    {
        // Time code: the tempo map plays no part.
        const auto code = -(int) (int8_t) (division >> 8);
        // A rate byte of 29 stands for 29.97 frames a second; the others are exact.
        const double framesPerSecond = code == 29 ? 29.97 : (double) code;
        // 25 frames of 40 ticks make 1000 ticks a second, so each tick lasts 1 ms.
        const double secondsPerTick = 1.0 / (framesPerSecond * (double) (division & 0xFF));
        for (size_t i = 0; i < messages.size(); ++i)
            messages[i].seconds = (double) ticks[i] * secondsPerTick;
        return;
    }

    // One tempo map from the tempo events of every track; each change holds
    // from its tick on. The seconds at each change are summed once.
    std::stable_sort (tempos.begin(), tempos.end(), [] (const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    const double ticksPerQuarter = (double) division;
    std::vector<double> secondsAtChange (tempos.size());
    int64_t previousTick = 0;
    uint32_t previousTempo = defaultTempo;
    double seconds = 0.0;
    for (size_t k = 0; k < tempos.size(); ++k)
    {
        // Adds the stretch since the last change at the tempo that held during it. With 480 ticks
        // a quarter and the first change at tick 960, that is 960 * 500000 / 1e6 / 480 = 1 second.
        seconds += (double) (tempos[k].tick - previousTick) * previousTempo / 1.0e6 / ticksPerQuarter;
        secondsAtChange[k] = seconds;
        previousTick = tempos[k].tick;
        previousTempo = tempos[k].microsecondsPerQuarter;
    }

    for (size_t t = 0; t < trackStarts.size(); ++t)
    {
        const auto first = trackStarts[t];
        const auto last = t + 1 < trackStarts.size() ? trackStarts[t + 1] : messages.size();
        // Ticks never fall within a track, so the count only moves forward there; it restarts for
        // each track because the ticks do.
        size_t change = 0; // the tempo changes at or before the message, counted
        for (size_t i = first; i < last; ++i)
        {
            // Changes on the message's own tick already apply. Of several on one tick the last in
            // file order wins, since the stable sort kept their order.
            while (change < tempos.size() && tempos[change].tick <= ticks[i])
                ++change;
            const auto fromTick = change == 0 ? 0 : tempos[change - 1].tick;
            const auto fromSeconds = change == 0 ? 0.0 : secondsAtChange[change - 1];
            const auto tempo = change == 0 ? defaultTempo : tempos[change - 1].microsecondsPerQuarter;
            // Measures from the latest change, not from the start. If that change at tick 960 (1
            // second) set 250000, a message at tick 1440 falls at 1 + 480 * 250000 / 1e6 / 480 =
            // 1.25 seconds.
            messages[i].seconds = fromSeconds + (double) (ticks[i] - fromTick) * tempo / 1.0e6 / ticksPerQuarter;
        }
    }
}

} // namespace vexel_host
