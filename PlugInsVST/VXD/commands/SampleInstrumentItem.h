#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** One node of a track's sample instrument as the sample-instrument editor
    window shows it: the instrument (level 1), a zone group (2), a zone (3) or
    a sample (4). It names the track and the instances on its way down from
    the instrument, and its place among its parent's children. Every number
    comes from the window, so the editing commands check each before use. */
struct SampleInstrumentItem
{
    int track = 0;       ///< 0 to 15
    int group = -1;      ///< instance 1144 to 1151, -1 none
    int zone = -1;       ///< instance 1080 to 1143, -1 none
    int sample = -1;     ///< instance 56 to 1079, -1 none
    int childNumber = 0; ///< the item's slot in its parent
    juce::File file;     ///< a sample's file
};

} // namespace NORVELL_VEXEL
