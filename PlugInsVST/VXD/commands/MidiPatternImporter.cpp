#include "MidiPatternImporter.h"

#include "MidiDrumMaps.h"
#include "VXD/formats/Pattern.h"

#include "platform/folders/RegularFileInputStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int slotCount = 16;
constexpr int heldOnsets = 3;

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

struct Slot
{
    int note = -1;
    int count = 0;
    int64_t onsets[heldOnsets] {};
};

/** The smallest spacing, in whole quarter notes, between repeats of one note;
    -1 when no note was repeated often enough to tell. */
int64_t MinimumSpacing (const juce::MidiMessageSequence& track, double ticksPerQuarter)
{
    Slot slots[slotCount];
    int64_t minimum = -1;
    for (const auto* event : track)
    {
        const auto& message = event->message;
        if (! message.isNoteOn())
            continue;
        const int note = message.getNoteNumber();
        int slot = -1;
        for (int s = 0; s < slotCount && slot < 0; ++s)
            if (slots[s].note == note)
                slot = s;
        for (int s = MidiPatternImporter::firstPreferredSlot; s < slotCount && slot < 0; ++s)
            if (slots[s].note < 0)
                slot = s;
        for (int s = 0; s < MidiPatternImporter::firstPreferredSlot && slot < 0; ++s)
            if (slots[s].note < 0)
                slot = s;
        if (slot < 0)
            continue;
        Slot& held = slots[slot];
        held.note = note;
        const double quarters = message.getTimeStamp() / ticksPerQuarter;
        const int64_t onset = (int64_t) std::clamp (quarters, -1.0e15, 1.0e15);
        if (held.count < heldOnsets)
        {
            held.onsets[held.count++] = onset;
            continue;
        }
        const int64_t spacing = held.onsets[1] - held.onsets[0];
        if (minimum < 0 || spacing < minimum)
            minimum = spacing;
        held.onsets[0] = held.onsets[1];
        held.onsets[1] = held.onsets[2];
        held.onsets[2] = onset;
    }
    return minimum;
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
        const int64_t minimumSpacing = MinimumSpacing (*notes, ticksPerQuarter);
        const double endQuarters = std::max (0.0, notes->getEndTime() / ticksPerQuarter);
        bool signatureSeen = false;
        auto applySignature = [&] (const TimeSignature& signature)
        {
            signatureSeen = true;
            const int n = signature.numerator, d = signature.denominator;
            double units = std::ceil (std::min (endQuarters * d / 4.0, 1.0e9) / n) * n;
            units = std::max (units, (double) n);
            found = { d, n, (int) (units / n) };
            const double quarters = units / (d / 4.0);
            int resolution = 5;
            if (quarters > 16.0 || (minimumSpacing >= 0 && minimumSpacing < 0.5))
                resolution = 7;
            if (resolution == 7 && (quarters > 32.0 || (minimumSpacing >= 0 && minimumSpacing < 0.25)))
                resolution = 9;
            const double steps = std::round (quarters) * StepsPerQuarterTable[resolution];
            scratch->header.resolution = (uint8_t) resolution;
            scratch->header.length = (uint8_t) std::clamp ((int) std::min (steps, 1.0e6), 1, (int) Pattern::stepCount);
            scratch->header.numerator = (uint8_t) std::min (n, 255);
            scratch->header.denominator = (uint8_t) d;
        };

        if (notes != conductor && conductor != nullptr)
            for (const auto* event : *notes)
                if (event->message.isTimeSignatureMetaEvent())
                {
                    conductor = nullptr; // the note track has its own
                    break;
                }
        if (notes != conductor && conductor != nullptr)
            for (const auto* event : *conductor)
                if (event->message.isTimeSignatureMetaEvent())
                {
                    applySignature (ReadTimeSignature (event->message));
                    break;
                }

        int trackNotes[MidiDrumMaps::trackCount];
        std::fill (std::begin (trackNotes), std::end (trackNotes), -1);
        for (const auto* event : *notes)
        {
            const auto& message = event->message;
            if (message.isTimeSignatureMetaEvent())
            {
                if (! signatureSeen)
                    applySignature (ReadTimeSignature (message));
                continue;
            }
            if (! message.isNoteOn())
                continue;
            if (! signatureSeen)
            {
                scratch->header.resolution = PatternHeader::defaultResolution;
                scratch->header.length = Pattern::stepCount;
            }
            // The note takes its track even when its step lies past the pattern's end.
            const int track = MidiDrumMaps::FindTrackForImportedNote (message.getNoteNumber(), trackNotes, mapType);
            const double stepsPerQuarter = StepsPerQuarterTable[scratch->header.resolution];
            const double position = message.getTimeStamp() / ticksPerQuarter * stepsPerQuarter;
            if (track < 0 || ! (position >= 0.0) || position >= scratch->header.length)
                continue;
            const int step = (int) std::lround (position);
            if (step >= scratch->header.length)
                continue;
            const double fraction = position - std::floor (position);
            PatternStep& target = scratch->steps[track][step];
            target.velocity = message.getVelocity();
            target.shift = (uint8_t) ((int) (fraction * 255.0 - 128.0) & 0xff);
        }
    }

    std::memcpy (&pattern, scratch.get(), sizeof (Pattern));
    results = found;
    return true;
}

} // namespace NORVELL_VEXEL
