#pragma once

#include "NorvellPreset.h"
#include "VXDProjectAttributes.h"

#include <array>

namespace NORVELL_VEXEL
{
/** A project preset: the preset record plus one attribute table per track
    (0 to 15). Its header stores the sixteen track tables as the elements
    Instrument0Attributes to Instrument15Attributes. */
class VXDPreset : public NorvellPreset, public VXDProjectAttributes
{
public:
    static constexpr int trackCount = 16;
    static constexpr const char* projectType = "VXDProject";
    static constexpr const char* presetExtension = ".dat";

    VXDPreset (NorvellPresetManagerInterface* owner, const juce::File& libraryRoot);
    VXDPreset (NorvellPresetManagerInterface* owner, const juce::File& file, bool fromFile);
    VXDPreset (const VXDPreset& other);
    ~VXDPreset() override;

    std::unique_ptr<NorvellPreset> Clone() const override;
    juce::String GetFileName() const override { return GetName() + GetExtension(); }

    juce::String GetTrackAttribute (int track, const juce::String& key) const override;
    void SetTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify);
    void RemoveTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify);
    const AttributeTable& GetTrackAttributes (int track) const;

    // VXDProjectAttributes.
    juce::String GetAttribute (const juce::String& key) const override { return NorvellPreset::GetAttribute (key); }
    void SetAttribute (const juce::String& key, const juce::String& value) override { NorvellPreset::SetAttribute (key, value, false); }
    void SetTrackAttribute (int track, const juce::String& key, const juce::String& value) override
    {
        SetTrackAttribute (track, key, value, false);
    }
    using NorvellPreset::SetAttribute;

protected:
    void CopyRecordFrom (const NorvellPreset& other) override;
    void WriteXml (juce::String& out) const override;
    void ReadXml (const juce::XmlElement& root) override;

private:
    std::array<AttributeTable, trackCount> tracks;
};

} // namespace NORVELL_VEXEL
