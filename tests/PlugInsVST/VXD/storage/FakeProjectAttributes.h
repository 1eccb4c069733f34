#pragma once

#include "VXD/storage/VXDProjectAttributes.h"

#include <map>

namespace vexel_test
{
/** A preset's attribute tables held in maps, for tests of the readers and
    writers of project and track attributes. */
class FakeProjectAttributes : public NORVELL_VEXEL::VXDProjectAttributes
{
public:
    static constexpr int trackCount = 16;

    juce::String GetAttribute (const juce::String& key) const override { return Find (project, key); }
    void SetAttribute (const juce::String& key, const juce::String& value) override { project[key] = value; }
    // An unknown key and a track outside 0 to 15 both read as an empty string; writes to such a
    // track are dropped.
    juce::String GetTrackAttribute (int track, const juce::String& key) const override
    {
        return track >= 0 && track < trackCount ? Find (tracks[track], key) : juce::String();
    }
    void SetTrackAttribute (int track, const juce::String& key, const juce::String& value) override
    {
        if (track >= 0 && track < trackCount)
            tracks[track][key] = value;
    }
    // Tells a key stored with an empty value from one never stored, which GetTrackAttribute
    // returns alike.
    bool HasTrackAttribute (int track, const juce::String& key) const
    {
        return track >= 0 && track < trackCount && tracks[track].count (key) != 0;
    }

private:
    using Table = std::map<juce::String, juce::String>;
    static juce::String Find (const Table& table, const juce::String& key)
    {
        const auto found = table.find (key);
        return found != table.end() ? found->second : juce::String();
    }
    Table project;
    Table tracks[trackCount];
};

} // namespace vexel_test
