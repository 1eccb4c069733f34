#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** The text attributes of a project preset as the parameter store and the
    host parameter names use them: the project's own table and one table per
    track (0..15). A missing key reads as an empty text. The preset classes
    implement it; tests use a fake. */
class VXDProjectAttributes
{
public:
    static constexpr const char* projectBpmKey = "ProjectBPM";
    static constexpr const char* generatorKey = "Generator";       // per track
    static constexpr const char* drumKey = "Drum";                 // per track
    static constexpr const char* assignParameterKey = "AssignParameter_"; // + 0..5, per track

    static constexpr const char* analogGenerator = "Analog";
    static constexpr const char* physicalModelGenerator = "Physical Model";
    static constexpr const char* sampleGenerator = "Sample";

    virtual ~VXDProjectAttributes() = default;

    virtual juce::String GetAttribute (const juce::String& key) const = 0;
    virtual void SetAttribute (const juce::String& key, const juce::String& value) = 0;

    /** Tracks outside 0..15 read empty and ignore writes. */
    virtual juce::String GetTrackAttribute (int track, const juce::String& key) const = 0;
    virtual void SetTrackAttribute (int track, const juce::String& key, const juce::String& value) = 0;
};

} // namespace NORVELL_VEXEL
