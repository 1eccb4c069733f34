/*
 * Copies the instance's state into compressed images and later writes those images back. Take and
 * Restore both go through the event manager to the same three places: the parameter store, the
 * snapshot source and the current project. The source and the project may each be absent, and then
 * their part is skipped on either side. Restore does nothing until Take has run to its end.
 */
#include "VXDKitSnapshot.h"

#include "VXDUIEventManager.h"

#include "VXD/storage/VXDKitSnapshotSource.h"
#include "VXD/storage/VXDParameterHandler.h"
#include "VXD/storage/VXDPreset.h"
#include "VXD/storage/VXDPresetFilterManager.h"

#include <vector>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int xmlLineWrap = 60;

// Null when there is no current preset or it is not a VXDPreset, so callers must check the result.
VXDPreset* CurrentProject (VXDUIEventManager& manager)
{
    return dynamic_cast<VXDPreset*> (manager.GetCurrentProject().GetCurrentPreset());
}
} // namespace

void VXDKitSnapshot::Take (VXDUIEventManager& manager, const std::vector<int>& trackList, bool withGlobalRecords,
                           const juce::String& attributesElement)
{
    const VXDParameterStore& store = manager.GetParameterHandler().GetStore();
    std::vector<uint8_t> image (VXDParameterStore::imageSize);
    if (store.CopyImageTo (image.data(), image.size()))
        parameters.WriteBytes (image.data(), image.size());

    VXDKitSnapshotSource* source = manager.GetKitSnapshotSource();
    withGlobals = withGlobalRecords;
    if (withGlobals && source != nullptr)
        globalRecords.Write ([&] (juce::OutputStream& out) { return source->WriteGlobalRecords (out); });

    const VXDPreset* project = CurrentProject (manager);
    // A repeated Take replaces the track list instead of adding to it.
    tracks.clear();
    for (const int track : trackList)
    {
        TrackImages& images = tracks.emplace_back();
        images.track = track;
        if (source != nullptr)
        {
            images.program.Write ([&] (juce::OutputStream& out) { return source->WriteTrackProgram (track, out); });
            images.samplePaths.Write ([&] (juce::OutputStream& out) { return source->WriteSamplePaths (track, out); });
        }
        if (project != nullptr)
        {
            juce::XmlElement element (attributesElement);
            project->WriteTrackAttributesXml (track, element);
            juce::XmlElement::TextFormat format;
            format.lineWrapLength = xmlLineWrap;
            const juce::String text = element.toString (format);
            // Written as UTF-8 without a byte order mark, line endings unchanged; Restore parses
            // this same text.
            images.attributes.Write ([&] (juce::OutputStream& out) { return out.writeText (text, false, false, nullptr); });
        }
    }
    taken = true;
}

void VXDKitSnapshot::Restore (VXDUIEventManager& manager) const
{
    if (! taken)
        return;
    std::vector<uint8_t> image (VXDParameterStore::imageSize);
    if (parameters.ReadBytes (image.data(), image.size()))
        manager.GetParameterHandler().GetStore().RestoreImageFrom (image.data(), image.size());

    VXDKitSnapshotSource* source = manager.GetKitSnapshotSource();
    if (source != nullptr)
    {
        if (withGlobals)
            globalRecords.Read ([&] (juce::InputStream& in) { return source->ReadGlobalRecords (in); });
        // Every program goes back before the first sample path: for tracks 2 and 5 the order is
        // programs 2 and 5, then paths and attributes of 2, then those of 5.
        for (const TrackImages& images : tracks)
            images.program.Read ([&] (juce::InputStream& in) { return source->ReadTrackProgram (images.track, in); });
    }
    VXDPreset* project = CurrentProject (manager);
    for (const TrackImages& images : tracks)
    {
        if (source != nullptr)
            images.samplePaths.Read ([&] (juce::InputStream& in) { return source->ReadSamplePaths (images.track, in); });
        if (project == nullptr)
            continue;
        images.attributes.Read ([&] (juce::InputStream& in) {
            const auto xml = juce::parseXML (in.readEntireStreamAsString());
            // The root is only the wrapper element made in Take, so the table is its first child;
            // text that does not parse or an empty wrapper makes the read report false.
            const juce::XmlElement* table = xml != nullptr ? xml->getFirstChildElement() : nullptr;
            return table != nullptr && project->ReadTrackAttributesXml (images.track, *table);
        });
    }
}

} // namespace NORVELL_VEXEL
