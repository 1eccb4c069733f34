/*
 * Keeps parameter values in one flat array of words, addressed through WordOf, which turns an id's
 * storage class into a word index. SetValue is the full path: store, flag a project value, then
 * copy between the selected drum's mirrors and the track entries. StoreValue, the resets,
 * SetGlobalValues and RestoreFrom write words without the mirror rules, so refreshing the mirrors
 * afterwards takes a SetValue of the selected drum. Whole copies go word by word, so another
 * thread may change later words while one runs.
 */
#include "VXDParameterImage.h"

#include "ParameterIdTable.h"

#include <bit>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr float defaultTempo = 0.3793103f; // 120 bpm

/** The per-track groups that 3117-3122 mirror for the selected drum, in mirror order. */
constexpr ParameterId mirroredGroups[] = {
    P::channelVolume, P::trackPan, P::trackFilterCutoff, P::trackFilterResonance, P::trackSend1, P::trackSend2,
};
constexpr int mirrorCount = (int) (sizeof (mirroredGroups) / sizeof (mirroredGroups[0]));
// The mirror code indexes the table with id - 3117, so its order must follow the ids: 3119 picks
// entry 2, the filter cutoff.
static_assert (P::selectedDrumSend2 - P::selectedDrumVolume + 1 == mirrorCount, "one mirror per group");

bool InTrackGroup (ParameterId id, ParameterId first) noexcept
{
    return id >= first && id < first + P::trackCount;
}
} // namespace

VXDParameterImage::VXDParameterImage() noexcept
{
    // Zero bits are also 0.0f, so values read as 0 and the changed flag starts clear.
    for (auto& w : words)
        w.store (0, std::memory_order_relaxed);
}

int VXDParameterImage::WordOf (ParameterId id) noexcept
{
    using S = ParameterStorageClass;
    switch (ParameterIdTable::GetStorageClass (id))
    {
        case S::preset:
            return presetWord + id;
        case S::global:
            return globalWord + (id - P::firstGlobalSetting);
        case S::projectValue:
            // Tempo (3114) lies above the generator codes, so it must be tested first: the next
            // test would give 3114 - 3096 = 18, the icon word of track 3.
            if (id == P::tempo)
                return tempoWord;
            if (id >= P::generatorCode)
                return generatorWord + (id - P::generatorCode);
            return drumIconWord + (id - P::drumIcon);
        case S::perInstance:
            return perInstanceWord + (id - P::selectedDrum);
        case S::invalid:
        case S::notStored:
        case S::momentary:
        case S::unplaced:
            break;
    }
    return -1;
}

float VXDParameterImage::LoadWord (int w) const noexcept
{
    // The bits are reinterpreted, not converted, so a value comes back exactly as it was stored
    // and floats can share the array with the integer flag.
    return std::bit_cast<float> (words[(size_t) w].load (std::memory_order_relaxed));
}

void VXDParameterImage::StoreWord (int w, float value) noexcept
{
    words[(size_t) w].store (std::bit_cast<uint32_t> (value), std::memory_order_relaxed);
}

float VXDParameterImage::GetValue (ParameterId id) const noexcept
{
    const int w = WordOf (id);
    if (w >= 0)
        return LoadWord (w);
    // A second class lookup tells 3112, 3113 and 3115, which read as -1, from the other ids
    // without a word, which read as 0.
    return ParameterIdTable::GetStorageClass (id) == ParameterStorageClass::unplaced ? unplacedValue : noPlaceValue;
}

void VXDParameterImage::StoreValue (ParameterId id, float value) noexcept
{
    const int w = WordOf (id);
    if (w >= 0)
        StoreWord (w, value);
}

void VXDParameterImage::SetValue (ParameterId id, float value) noexcept
{
    const int w = WordOf (id);
    if (w < 0)
        return;

    StoreWord (w, value);
    // The flag goes up on every write of a project value, even one that stores the value already
    // there.
    if (ParameterIdTable::GetStorageClass (id) == ParameterStorageClass::projectValue)
        SetProjectValuesChanged (true);
    ApplySelectedDrumMirror (id, value);
}

void VXDParameterImage::ApplySelectedDrumMirror (ParameterId id, float value) noexcept
{
    // Written without recursion: the three rules only ever copy the same
    // value between a track's entry and its mirror, so one pass is enough.
    if (id == P::selectedDrum)
    {
        const int drum = ParameterIdTable::ValueToChoice (value, P::trackCount);
        if (drum < 0)
            return; // not a drum: leave the mirrors alone
        // Choosing a drum pulls its six values into the mirrors: for drum 4, 3117 takes the value
        // of channelVolume + 4.
        for (int m = 0; m < mirrorCount; ++m)
            StoreWord (WordOf (P::selectedDrumVolume + m), LoadWord (WordOf (mirroredGroups[m] + drum)));
        return;
    }

    if (id >= P::selectedDrumVolume && id <= P::selectedDrumSend2)
    {
        // Writing a mirror pushes the value to the drum selected now. With no valid drum only the
        // mirror changes, since SetValue has already stored it.
        const int drum = ParameterIdTable::ValueToChoice (GetValue (P::selectedDrum), P::trackCount);
        if (drum >= 0)
            StoreWord (WordOf (mirroredGroups[id - P::selectedDrumVolume] + drum), value);
        return;
    }

    // A track's own value reaches the mirror whichever track it belongs to.
    for (int m = 0; m < mirrorCount; ++m)
        if (InTrackGroup (id, mirroredGroups[m]))
        {
            StoreWord (WordOf (P::selectedDrumVolume + m), value);
            return;
        }
}

void VXDParameterImage::ResetProjectValues() noexcept
{
    for (int t = 0; t < P::trackCount; ++t)
    {
        StoreWord (generatorWord + t, 0.0f);
        StoreWord (drumIconWord + t, 0.0f);
    }
    StoreWord (tempoWord, defaultTempo);
    // StoreWord does not touch the flag, so the defaults written above do not count as a change.
    SetProjectValuesChanged (false);
}

float VXDParameterImage::GetKernelStateDefault (ParameterId id, int instanceNumber) noexcept
{
    // Ids named neither here nor in the range below start at 0, the selected drum among them.
    switch (id)
    {
        case 3135: case 3136: case 3797:
            return -1.0f;
        case 3150: case 3801:
            return 2.0f;
        case 3152: case 3824: case 3832: case 3851: case 3858: case 3859: case 3870:
            return 1.0f;
        case P::instanceNumber:
            return (float) instanceNumber;
        case P::sampleRate:
            return 44100.0f;
        default:
            break;
    }
    if (id >= 3872 && id <= 3887)
        return -1.0f;
    return 0.0f;
}

void VXDParameterImage::ResetKernelState (int instanceNumber) noexcept
{
    // The loop starts at 3116, so the selected drum and its mirrors become 0 together, without a
    // look at the track values.
    for (ParameterId id = P::selectedDrum; id < P::count; ++id)
        StoreWord (perInstanceWord + (id - P::selectedDrum), GetKernelStateDefault (id, instanceNumber));
}

float VXDParameterImage::GetPresetDefault (ParameterId id) noexcept
{
    auto inTracks = [id] (ParameterId first) { return InTrackGroup (id, first); };
    auto inLayers = [id] (ParameterId first) { return id >= first && id < first + P::trackCount * P::layerCount; };

    // Ids outside the preset block get 0 here, before the group tests below.
    if (! ParameterIdTable::IsPresetParameter (id))
        return 0.0f;
    if (id == P::mainVolume)
        return 0.88f;
    if (id == P::masterFilterBypass || id == P::slicerBypass)
        return 1.0f;
    if (inTracks (P::channelVolume))
        return 0.78947f;
    if (inTracks (P::trackPan) || inTracks (P::assignableKnob1))
        return 0.5f;
    // Each assignable knob has a block of 16 ids, so two blocks on is knob 3. Knob 2 is not listed
    // and falls through to 0.
    if (inTracks (P::assignableKnob1 + 2 * P::trackCount) || inTracks (P::trackFilterCutoff))
        return 1.0f;
    // The second set of assignable slots starts out naming the first set's ids.
    if (inTracks (P::secondAssignSlot1))
        return (float) P::assignableKnob1;
    // Every track gets the same number, the first id of the knob's group with no track offset. A
    // float holds ids of this size exactly.
    if (inTracks (P::secondAssignSlot1 + P::trackCount))
        return (float) (P::assignableKnob1 + P::trackCount);
    if (inTracks (P::secondAssignSlot1 + 2 * P::trackCount))
        return (float) (P::assignableKnob1 + 2 * P::trackCount);
    if (inTracks (818))
        return 6.0f;
    if (inLayers (P::layerReleaseStart) || inLayers (P::layerReleaseEnd))
        return 1.0f;
    if (inLayers (P::layerGain))
        return 0.5f;
    if (id == 1634 || id == 1635)
        return 1.0f;
    // Covers 16 x 39 = 624 ids, 1751 to 2374, so all lane enables start at 1.
    if (id >= P::laneEnable && id < P::laneEnable + P::trackCount * P::laneCount)
        return 1.0f;
    return 0.0f;
}

void VXDParameterImage::ResetPresetParameters() noexcept
{
    for (ParameterId id = 0; id < P::presetCount; ++id)
        StoreWord (presetWord + id, GetPresetDefault (id));
}

void VXDParameterImage::GetGlobalValues (GlobalValues& values) const noexcept
{
    for (size_t n = 0; n < values.size(); ++n)
        values[n] = LoadWord (globalWord + (int) n);
}

void VXDParameterImage::SetGlobalValues (const GlobalValues& values) noexcept
{
    for (size_t n = 0; n < values.size(); ++n)
        StoreWord (globalWord + (int) n, values[n]);
}

bool VXDParameterImage::IsProjectValuesChanged() const noexcept
{
    return words[projectChangedWord].load (std::memory_order_relaxed) != 0;
}

void VXDParameterImage::SetProjectValuesChanged (bool changed) noexcept
{
    words[projectChangedWord].store (changed ? 1u : 0u, std::memory_order_relaxed);
}

bool VXDParameterImage::CopyTo (void* destination, size_t size) const noexcept
{
    if (destination == nullptr || size != byteCount)
        return false;
    auto* bytes = static_cast<unsigned char*> (destination);
    for (int w = 0; w < wordCount; ++w)
    {
        // The word is loaded once and copied with memcpy, so the destination needs no alignment.
        // The bytes keep the host's order.
        const uint32_t word = words[(size_t) w].load (std::memory_order_relaxed);
        std::memcpy (bytes + (size_t) w * 4, &word, 4);
    }
    return true;
}

bool VXDParameterImage::RestoreFrom (const void* source, size_t size) noexcept
{
    if (source == nullptr || size != byteCount)
        return false;
    const auto* bytes = static_cast<const unsigned char*> (source);
    for (int w = 0; w < wordCount; ++w)
    {
        // Skipping the slot whatever the source holds keeps it at the constructor's 0. The changed
        // flag in word 33 is restored like the rest.
        if (w == settingsFileWord)
            continue;
        uint32_t word;
        std::memcpy (&word, bytes + (size_t) w * 4, 4);
        words[(size_t) w].store (word, std::memory_order_relaxed);
    }
    return true;
}

uint32_t VXDParameterImage::GetWord (int w) const noexcept
{
    // The result is the raw bits: a float word holding 1.0 returns 0x3F800000, not 1.
    if (w < 0 || w >= wordCount)
        return 0;
    return words[(size_t) w].load (std::memory_order_relaxed);
}

} // namespace NORVELL_VEXEL
