#include "VXDPreset.h"

#include "NorvellPresetManagerInterface.h"

namespace NORVELL_VEXEL
{
namespace
{
juce::String TrackElementName (int track)
{
    return "Instrument" + juce::String (track) + "Attributes";
}

const NorvellPreset::AttributeTable emptyTable;
} // namespace

VXDPreset::VXDPreset (NorvellPresetManagerInterface* presetOwner, const juce::File& libraryRoot)
    : NorvellPreset (presetOwner, projectType, presetExtension, libraryRoot)
{
    SetFile (libraryRoot.getChildFile (userValue).getChildFile ("Untitled").getChildFile (juce::String ("Untitled") + presetExtension));
}

VXDPreset::VXDPreset (NorvellPresetManagerInterface* presetOwner, const juce::File& presetFile, bool)
    : NorvellPreset (presetOwner, projectType, presetFile)
{
}

VXDPreset::VXDPreset (const VXDPreset& other) = default;
VXDPreset::~VXDPreset() = default;

std::unique_ptr<NorvellPreset> VXDPreset::Clone() const
{
    return std::make_unique<VXDPreset> (*this);
}

void VXDPreset::CopyRecordFrom (const NorvellPreset& other)
{
    NorvellPreset::CopyRecordFrom (other);
    if (const auto* project = dynamic_cast<const VXDPreset*> (&other))
        tracks = project->tracks;
}

juce::String VXDPreset::GetTrackAttribute (int track, const juce::String& key) const
{
    if (track < 0 || track >= trackCount)
        return {};
    const auto it = tracks[(size_t) track].find (key);
    return it != tracks[(size_t) track].end() ? it->second : juce::String();
}

void VXDPreset::SetTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify)
{
    if (track < 0 || track >= trackCount)
        return;
    auto& table = tracks[(size_t) track];
    if (owner != nullptr && owner->IsMultiValued (key))
        table.emplace (key, value);
    else if (auto it = table.find (key); it != table.end())
    {
        if (it->second == value)
            return;
        it->second = value;
    }
    else
        table.emplace (key, value);
    if (notify)
    {
        SetModified (true);
        if (owner != nullptr)
            owner->OnPresetModified (this);
    }
}

void VXDPreset::RemoveTrackAttribute (int track, const juce::String& key, const juce::String& value, bool notify)
{
    if (track < 0 || track >= trackCount)
        return;
    auto& table = tracks[(size_t) track];
    if (value.isEmpty())
        table.erase (key);
    else
    {
        auto [first, last] = table.equal_range (key);
        auto it = std::find_if (first, last, [&] (const auto& entry) { return entry.second == value; });
        if (it == last)
            return;
        table.erase (it);
    }
    SetModified (true);
    if (notify && owner != nullptr)
        owner->OnPresetModified (this);
}

const NorvellPreset::AttributeTable& VXDPreset::GetTrackAttributes (int track) const
{
    return track >= 0 && track < trackCount ? tracks[(size_t) track] : emptyTable;
}

void VXDPreset::WriteXml (juce::String& out) const
{
    NorvellPreset::WriteXml (out);
    for (int t = 0; t < trackCount; ++t)
        WriteAttributeElement (out, TrackElementName (t), tracks[(size_t) t], true, owner);
}

void VXDPreset::ReadXml (const juce::XmlElement& root)
{
    NorvellPreset::ReadXml (root);
    if (! root.getTagName().equalsIgnoreCase (GetType()))
        return;
    for (int t = 0; t < trackCount; ++t)
    {
        auto& table = tracks[(size_t) t];
        table.clear();
        const juce::String element = TrackElementName (t);
        for (auto* child : root.getChildIterator())
            if (child->getTagName() == element)
                for (int i = 0; i < child->getNumAttributes(); ++i)
                    table.emplace (child->getAttributeName (i), child->getAttributeValue (i));
    }
}

} // namespace NORVELL_VEXEL
