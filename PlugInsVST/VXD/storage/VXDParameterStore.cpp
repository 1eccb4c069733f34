/*
 * Fills the parameter image at start, carries its settings to and from a file, and translates its
 * project values to and from preset attributes. ReadProjectAttributes stores the track codes and
 * the tempo, with 0 standing for no usable tempo; ApplyLoadedTempoFallback has to run after it to
 * replace that 0. WriteProjectAttributes goes the other way. The two generator conversions must
 * stay each other's inverse, or a saved project would read back with another generator.
 */
#include "VXDParameterStore.h"

#include "VXDPresetAttributes.h"

#include "VXD/parameters/ParameterIdTable.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;

constexpr float defaultBpm = 120.0f;

juce::String FormatBpm (float bpm)
{
    // Three decimals are more than any tempo needs; 120.00001 is written "120".
    auto text = juce::String ((double) bpm, 3);
    // Only a text with a decimal point is trimmed, or "120" would lose its own zero. Zeros go
    // before the point: "120.500" becomes "120.5", and "120.000" becomes "120." and then "120".
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text;
}
} // namespace

VXDParameterStore::VXDParameterStore (int instanceNumber)
    : VXDParameterStore (instanceNumber, VXDGlobalSettings::GetDefaultFile())
{
}

VXDParameterStore::VXDParameterStore (int instanceNumber, const juce::File& settingsFile)
{
    image.ResetProjectValues();
    image.ResetKernelState (instanceNumber);

    // Value-initialised, so that an entry Load leaves alone still reaches the image with a defined
    // value.
    VXDGlobalSettings::Values values {};
    settings.Load (settingsFile, values);
    image.SetGlobalValues (values);

    image.ResetPresetParameters();
}

VXDGlobalSettings::SaveResult VXDParameterStore::Release()
{
    if (! settings.IsOpen())
        return VXDGlobalSettings::SaveResult::notOpen;

    VXDGlobalSettings::Values values {};
    image.GetGlobalValues (values);
    return settings.Save (values);
}

int VXDParameterStore::GeneratorCodeFromText (const juce::String& text, int current)
{
    if (text.isEmpty())
        return 0;
    if (text == VXDProjectAttributes::analogGenerator)
        return 1;
    if (text == VXDProjectAttributes::physicalModelGenerator)
        return 2;
    if (text == VXDProjectAttributes::sampleGenerator)
        return 3;
    return current;
}

bool VXDParameterStore::GeneratorTextFromCode (int code, juce::String& text)
{
    switch (code)
    {
        case 0: text = {}; return true;
        case 1: text = VXDProjectAttributes::analogGenerator; return true;
        case 2: text = VXDProjectAttributes::physicalModelGenerator; return true;
        case 3: text = VXDProjectAttributes::sampleGenerator; return true;
        default: return false;
    }
}

void VXDParameterStore::ReadTrackAttributes (const VXDProjectAttributes& preset, int sourceTrack, int targetTrack)
{
    // Both indices are checked because the target is added to a base id: one past the last track
    // would land on another parameter.
    if (sourceTrack < 0 || sourceTrack >= P::trackCount || targetTrack < 0 || targetTrack >= P::trackCount)
        return;

    const ParameterId generatorId = P::generatorCode + targetTrack;
    // Up to 2^24 a float holds every whole number exactly, so a code in that range survives the
    // way through int and back. It is what an unknown generator text falls back to.
    const int current = ParameterIdTable::TruncateToIndex (image.GetValue (generatorId), 1 << 24);
    const int code = GeneratorCodeFromText (preset.GetTrackAttribute (sourceTrack, VXDProjectAttributes::generatorKey), current);
    if (code >= 0)
        image.StoreValue (generatorId, (float) code);

    const int drum = VXDPresetAttributes::DrumIndexOfAttribute (preset.GetTrackAttribute (sourceTrack, VXDProjectAttributes::drumKey));
    image.StoreValue (P::drumIcon + targetTrack, (float) drum);
}

void VXDParameterStore::ReadTrackAttributes (const VXDProjectAttributes& preset, int track)
{
    ReadTrackAttributes (preset, track, track);
}

void VXDParameterStore::ReadProjectAttributes (const VXDProjectAttributes& preset)
{
    for (int t = 0; t < P::trackCount; ++t)
        ReadTrackAttributes (preset, t, t);

    const double bpm = preset.GetAttribute (VXDProjectAttributes::projectBpmKey).getDoubleValue();
    // A project without a usable tempo keeps 0 here; the load's tempo fallback fills it in.
    const float value = bpm != 0.0 && std::isfinite (bpm) ? ParameterIdTable::BpmToValue ((float) bpm) : 0.0f;
    // Checked again because the narrowing to float and the conversion come after the first test.
    image.StoreValue (P::tempo, std::isfinite (value) ? value : 0.0f);
}

void VXDParameterStore::WriteProjectAttributes (VXDProjectAttributes& preset) const
{
    // Unchanged values leave the preset's own texts alone, including a generator text that has no
    // code here.
    if (! image.IsProjectValuesChanged())
        return;

    preset.SetAttribute (VXDProjectAttributes::projectBpmKey, FormatBpm (ParameterIdTable::ValueToBpm (image.GetValue (P::tempo))));

    for (int t = 0; t < P::trackCount; ++t)
    {
        juce::String text;
        const float code = image.GetValue (P::generatorCode + t);
        // A fraction such as 1.5, or a NaN, differs from its floor, and a code without a text
        // gives false; either way the track's stored text stays. Code 0 does write, as an empty
        // text.
        if (code == std::floor (code) && GeneratorTextFromCode (ParameterIdTable::TruncateToIndex (code, 4), text))
            preset.SetTrackAttribute (t, VXDProjectAttributes::generatorKey, text);
    }
}

void VXDParameterStore::ApplyLoadedTempoFallback() noexcept
{
    if (image.GetValue (P::tempo) != 0.0f)
        return;
    // The spare is copied as a stored value, while the default is in bpm and has to be converted
    // first.
    const float spare = image.GetValue (P::spareTempo);
    image.StoreValue (P::tempo, spare != 0.0f ? spare : ParameterIdTable::BpmToValue (defaultBpm));
}

} // namespace NORVELL_VEXEL
