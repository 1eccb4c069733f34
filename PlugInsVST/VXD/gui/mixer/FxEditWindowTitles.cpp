/*
 * Builds panel titles from a strip index; tracks are numbered from one, so track strip 0 reads
 * "TRACK 1".
 */
#include "FxEditWindowTitles.h"

#include "MixerStripParameters.h"

namespace NORVELL_VEXEL
{
juce::String FxEditWindowTitles::Left (int strip)
{
    if (MixerStripParameters::IsTrack (strip))
        return "TRACK " + juce::String (strip + 1) + " - FX 1";
    // The return title ignores which return strip was given, and a strip of neither sort counts as
    // the master.
    return MixerStripParameters::IsReturn (strip) ? "RETURN 1 - FX" : "MASTER - FX 1";
}

juce::String FxEditWindowTitles::Right (int strip)
{
    if (MixerStripParameters::IsTrack (strip))
        return "TRACK " + juce::String (strip + 1) + " - FX 2";
    return MixerStripParameters::IsReturn (strip) ? "RETURN 2 - FX" : "MASTER - FX 2";
}

} // namespace NORVELL_VEXEL
