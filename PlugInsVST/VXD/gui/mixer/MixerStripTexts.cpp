/*
 * Builds the texts a mixer strip shows, from its index, its drum type or its routing value. Input
 * that comes from a kit or a parameter is checked before it is converted, so bad values end in an
 * empty text or a routing within the choices.
 */
#include "MixerStripTexts.h"

#include "MixerStripParameters.h"

#include <array>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
// Types can share a name, such as 11 and 12, so a name cannot be turned back into its type.
constexpr std::array<const char*, 18> drumShortNames { "",   "BD", "SD", "CH", "OH", "HT", "MT", "LT", "CR",
                                                      "CP", "RS", "RD", "RD", "PC", "PC", "FX", "FX", "SY" };
} // namespace

juce::String MixerStripTexts::DrumShortName (int drumType)
{
    if (drumType < 0 || drumType >= (int) drumShortNames.size())
        return {};
    return drumShortNames[(size_t) drumType];
}

juce::String MixerStripTexts::DrumShortNameOf (const juce::String& attribute)
{
    const juce::String trimmed = attribute.trim();
    // getIntValue would read "12x" as 12, so only pure digits go on.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789"))
        return {};
    // Limiting the length before parsing keeps a long run of digits from overflowing an int.
    return DrumShortName (trimmed.length() > 3 ? -1 : trimmed.getIntValue());
}

juce::String MixerStripTexts::NumberText (int strip)
{
    if (MixerStripParameters::IsTrack (strip))
        return juce::String (strip + 1);
    if (MixerStripParameters::IsReturn (strip))
        return "Return " + juce::String (strip - 15);
    return "Master";
}

juce::String MixerStripTexts::InitialNameText (int strip) { return MixerStripParameters::IsTrack (strip) ? juce::String() : NumberText (strip); }

juce::String MixerStripTexts::EffectButtonName (int slotCount, int slot)
{
    return slotCount == 1 ? juce::String ("FX") : "FX " + juce::String (slot + 1);
}

juce::String MixerStripTexts::RoutingText (int routing) { return routing <= 0 ? juce::String ("Master") : "Out " + juce::String (routing + 1); }

int MixerStripTexts::RoutingOf (float value) noexcept
{
    // The range is checked before the cast, which is undefined for a float too large for int: 3.7
    // gives 3, 40 gives 15.
    if (! std::isfinite (value) || value < 0.0f)
        return 0;
    return value >= (float) (routingChoices - 1) ? routingChoices - 1 : (int) value;
}

} // namespace NORVELL_VEXEL
