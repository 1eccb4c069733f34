#pragma once

#include <juce_core/juce_core.h>

namespace vexel_tools
{
/** The configuration programs' embedded sets: "common", the one both share
    (the about picture and the font bundle), and "full-size", the pictures of
    the full-size controller's program. A set is drawn, encoded, optionally
    checked by decoding, and written as a blob with its index; with a sheets
    folder also a review sheet of its pictures. */
class StudioSets
{
public:
    static constexpr const char* commonSet = "common";
    static constexpr const char* fullSizeSet = "full-size";
    /** The small controller's program: its controller picture. */
    static constexpr const char* miniSet = "mini";

    static bool Write (const juce::String& set, const juce::File& output, const juce::File& fonts, const juce::File& sheets,
                       bool verify);

    StudioSets() = delete;
};

} // namespace vexel_tools
