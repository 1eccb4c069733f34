#include "MidiPatternImporter.h"

#include "MidiDrumMaps.h"
#include "VXD/formats/Pattern.h"

#include "platform/folders/RegularFileInputStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace NORVELL_VEXEL
{
namespace
{

struct TimeSignature
{
    int numerator = 0;
    int denominator = 0;
    bool found = false;
    bool valid = true;
};

/** Numerator and denominator straight from the meta event's bytes: the
    denominator byte is a power of two, read here before any shift is made. */
TimeSignature ReadTimeSignature (const juce::MidiMessage& message)
{
    TimeSignature signature;
    signature.found = true;
    const int size = message.getMetaEventLength();
    const juce::uint8* data = message.getMetaEventData();
    if (size < 2 || data == nullptr)
    {
        signature.valid = false;
        return signature;
    }
    signature.numerator = data[0];
    const int power = data[1];
    signature.valid = signature.numerator > 0 && power >= 0 && (1 << std::min (power, 16)) <= MidiPatternImporter::maxDenominator;
    signature.denominator = signature.valid ? 1 << power : 0;
    return signature;
}

bool HasNotes (const juce::MidiMessageSequence& track)
{
    for (const auto* event : track)
        if (event->message.isNoteOn())
            return true;
    return false;
}

/** A note-on of the file with the track the drum map gave it. */
struct ImportedNote
{
    double quarters = 0.0;
    int track = -1;
    int velocity = 0;
};

/** The pattern length in steps of a file `quarters` long at `resolution`. */
int LengthAt (double quarters, int resolution) noexcept
{
    const double steps = std::round (quarters) * StepsPerQuarterTable[resolution];
    return std::clamp ((int) std::min (steps, 1.0e6), 1, (int) Pattern::stepCount);
}

/** The step a note lands on at `resolution`, or -1 when it lies past `length`. */
int StepAt (const ImportedNote& note, int resolution, int length) noexcept
{
    const double position = note.quarters * StepsPerQuarterTable[resolution];
    if (! (position >= 0.0) || position >= length)
        return -1;
    const int step = (int) std::lround (position);
    return step < length ? step : -1;
}

/** How many of the notes get a trig of their own at `resolution`: a note past
    the pattern's end, or on a step its track already has, is lost. */
int NotesKept (const std::vector<ImportedNote>& notes, int resolution, int length)
{
    std::vector<bool> taken ((size_t) MidiDrumMaps::trackCount * Pattern::stepCount, false);
    int kept = 0;
    for (const auto& note : notes)
        if (const int step = StepAt (note, resolution, length); step >= 0)
        {
            const size_t at = (size_t) note.track * Pattern::stepCount + (size_t) step;
            kept += taken[at] ? 0 : 1;
            taken[at] = true;
        }
    return kept;
}

/** The grid that keeps the most of the notes in a file `quarters` long: sixteenths
    first, then the finer grids, then the coarser ones, so that a finer or a coarser
    grid is taken only where it keeps notes the sixteenths lose. */
int ChooseResolution (const std::vector<ImportedNote>& notes, double quarters)
{
    constexpr int preferred[] = { 5, 7, 9, 3, 1 };
    int best = preferred[0], bestKept = -1;
    for (const int resolution : preferred)
        if (const int kept = NotesKept (notes, resolution, LengthAt (quarters, resolution)); kept > bestKept)
        {
            best = resolution;
            bestKept = kept;
        }
    return best;
}
} // namespace

bool MidiPatternImporter::Fail (const juce::String& why)
{
    error = why;
    return false;
}

bool MidiPatternImporter::Import (Pattern& pattern, const juce::File& file, int mapType)
{
    platform::RegularFileInputStream stream (file);
    if (! stream.openedOk())
        return Fail ("The file cannot be opened: " + file.getFullPathName());
    return Import (pattern, stream, mapType);
}

bool MidiPatternImporter::Import (Pattern& pattern, juce::InputStream& stream, int mapType)
{
    juce::MidiFile file;
    int format = 0;
    if (! file.readFrom (stream, true, &format))
        return Fail ("The file is not a MIDI file");
    return Import (pattern, file, mapType);
}

bool MidiPatternImporter::Import (Pattern& pattern, const juce::MidiFile& file, int mapType)
{
    error.clear();
    const int timeFormat = file.getTimeFormat();
    if (timeFormat < 0)
        return Fail ("The file is timed in SMPTE frames, not in beats");
    if (timeFormat == 0)
        return Fail ("The file has no ticks per quarter note");
    const double ticksPerQuarter = timeFormat;

    // The notes come from the first track that has any (a conductor track of
    // tempo and time signature only is passed over); a track without a time
    // signature of its own takes the first one of the file.
    const juce::MidiMessageSequence* notes = nullptr;
    const juce::MidiMessageSequence* conductor = nullptr;
    for (int i = 0; i < file.getNumTracks(); ++i)
    {
        const auto* track = file.getTrack (i);
        if (track == nullptr)
            continue;
        if (conductor == nullptr)
            for (const auto* event : *track)
                if (event->message.isTimeSignatureMetaEvent())
                {
                    conductor = track;
                    break;
                }
        if (notes == nullptr && track->getEndTime() != 0.0 && HasNotes (*track))
            notes = track;
    }

    // Every time signature that could be used is checked before the pattern changes.
    for (const auto* track : { notes, conductor })
        if (track != nullptr)
            for (const auto* event : *track)
                if (event->message.isTimeSignatureMetaEvent() && ! ReadTimeSignature (event->message).valid)
                    return Fail ("The file has a time signature with no beats or a beat finer than 1/64");

    auto scratch = std::make_unique<Pattern>();
    for (auto& track : scratch->steps)
        for (auto& step : track)
            step.Reset();
    scratch->header.SetDefaults();
    Results found;

    if (notes != nullptr)
    {
        // The first time signature: the note track's own, else the conductor's.
        TimeSignature signature;
        for (const auto* track : { notes, conductor })
            if (track != nullptr && ! signature.found)
                for (const auto* event : *track)
                    if (event->message.isTimeSignatureMetaEvent())
                    {
                        signature = ReadTimeSignature (event->message);
                        break;
                    }

        // Each note takes its track in the file's order, even one past the pattern's end.
        std::vector<ImportedNote> imported;
        int trackNotes[MidiDrumMaps::trackCount];
        std::fill (std::begin (trackNotes), std::end (trackNotes), -1);
        for (const auto* event : *notes)
        {
            const auto& message = event->message;
            if (! message.isNoteOn())
                continue;
            const int track = MidiDrumMaps::FindTrackForImportedNote (message.getNoteNumber(), trackNotes, mapType);
            if (track >= 0)
                imported.push_back ({ message.getTimeStamp() / ticksPerQuarter, track, message.getVelocity() });
        }

        if (signature.found)
        {
            const int n = signature.numerator, d = signature.denominator;
            const double endQuarters = std::max (0.0, notes->getEndTime() / ticksPerQuarter);
            double units = std::ceil (std::min (endQuarters * d / 4.0, 1.0e9) / n) * n;
            units = std::max (units, (double) n);
            found = { d, n, (int) (units / n) };
            const double quarters = units / (d / 4.0);
            // The grid that holds the notes the pattern can, not the one the closest repeat asks for:
            // a grid finer than the file's length allows throws whole bars away.
            const int resolution = ChooseResolution (imported, quarters);
            scratch->header.resolution = (uint8_t) resolution;
            scratch->header.length = (uint8_t) LengthAt (quarters, resolution);
            scratch->header.numerator = (uint8_t) std::min (n, 255);
            scratch->header.denominator = (uint8_t) d;
        }
        else if (! imported.empty())
        {
            scratch->header.resolution = PatternHeader::defaultResolution;
            scratch->header.length = Pattern::stepCount;
        }

        for (const auto& note : imported)
        {
            const int resolution = scratch->header.resolution;
            const int step = StepAt (note, resolution, scratch->header.length);
            if (step < 0)
                continue;
            const double position = note.quarters * StepsPerQuarterTable[resolution];
            const double fraction = position - std::floor (position);
            PatternStep& target = scratch->steps[note.track][step];
            target.velocity = (uint8_t) note.velocity;
            target.shift = (uint8_t) ((int) (fraction * 255.0 - 128.0) & 0xff);
        }
    }

    std::memcpy (&pattern, scratch.get(), sizeof (Pattern));
    results = found;
    return true;
}

} // namespace NORVELL_VEXEL
