/*
 * Gathers (project, track) pairs out of the preset library and answers questions about them by
 * position. A build call walks the library's ids, reads each track's drum and generator
 * attributes, and stores a shared hold on the project with the track number. BuildKnownInstruments
 * and BuildSelected append to what is already there, so Clear comes first when a fresh list is
 * wanted; BuildDrumKindList replaces the list. The track, drum and generator choices have to be
 * set before BuildDrumKindList, which reads them once while building.
 */
#include "VXDInstrumentList.h"

#include "VXDPreset.h"
#include "VXDPresetAttributes.h"

#include <algorithm>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int firstDrumKind = 1, lastDrumKind = 18, percKind = 13, fxKind = 15;
const char* const generatorNames[] = { VXDProjectAttributes::analogGenerator, VXDProjectAttributes::physicalModelGenerator,
                                       VXDProjectAttributes::sampleGenerator };
bool IsKnownGenerator (const juce::String& name)
{
    // The comparison is by text and case-sensitive, so a generator attribute has to match one of
    // the three names exactly.
    return std::any_of (std::begin (generatorNames), std::end (generatorNames), [&name] (const char* known) { return name == known; });
}
} // namespace

void VXDInstrumentList::SetInstrumentTrack (int track)
{
    // Clamped because the number is later used to read a track's attribute: -1 becomes 0 and 20
    // becomes 15.
    instrumentTrack = juce::jlimit (0, VXDPreset::trackCount - 1, track);
}

void VXDInstrumentList::BuildKnownInstruments (NorvellPresetManager& library)
{
    // Entries stay in library order, then track order, since nothing here sorts them. Ids that
    // resolve to no VXDPreset are passed over.
    for (const auto& id : library.GetIds())
        if (auto* project = dynamic_cast<VXDPreset*> (library.FindInLibrary (id)))
            for (int track = 0; track < VXDPreset::trackCount; ++track)
            {
                const int drum = VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (track, VXDProjectAttributes::drumKey));
                if (drum >= firstDrumKind && drum <= lastDrumKind
                    && IsKnownGenerator (project->GetTrackAttribute (track, VXDProjectAttributes::generatorKey)))
                    if (auto held = project->Share())
                        entries.emplace_back (std::move (held), track);
            }
}

// Returns a list of its own and leaves entries alone, so BuildDrumKindList can join several
// results, each sorted by itself.
VXDInstrumentList::Entries VXDInstrumentList::CollectDrumKind (NorvellPresetManager& library, int drumKind, bool withGenerator) const
{
    Entries found;
    const bool takesNext = drumKind == percKind || drumKind == fxKind;
    // Filters 1 to 3 pick names 0 to 2 of the table. Any other value, such as the initial -1,
    // gives an empty text, which switches the generator test below off.
    const juce::String generator = withGenerator && generatorFilter >= 1 && generatorFilter <= 3 ? generatorNames[generatorFilter - 1] : "";
    for (const auto& id : library.GetIds())
        if (auto* project = dynamic_cast<VXDPreset*> (library.FindInLibrary (id)))
            for (int track = 0; track < VXDPreset::trackCount; ++track)
            {
                const int drum = VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (track, VXDProjectAttributes::drumKey));
                // Perc (13) also takes tracks of kind 14, and Fx (15) those of kind 16; other
                // kinds need an exact match.
                if (drum != drumKind && ! (takesNext && drum == drumKind + 1))
                    continue;
                if (generator.isNotEmpty() && project->GetTrackAttribute (track, VXDProjectAttributes::generatorKey) != generator)
                    continue;
                if (auto held = project->Share())
                    found.emplace_back (std::move (held), track);
            }
    Sort (found, true); // these lists are always by ascending name
    return found;
}

void VXDInstrumentList::BuildDrumKindList (NorvellPresetManager& library, const NorvellPreset* current)
{
    // A filter of 1 or more fixes the kind. Otherwise it comes from the chosen track of the
    // current project, or is 0 when that project is null or not a VXDPreset.
    int drum = drumFilter;
    if (drum < 1)
    {
        const auto* project = dynamic_cast<const VXDPreset*> (current);
        drum = project != nullptr ? VXDPresetAttributes::DrumIndexOfAttribute (project->GetTrackAttribute (instrumentTrack, VXDProjectAttributes::drumKey))
                                  : 0;
    }
    entries = CollectDrumKind (library, drum, true);
    if (drumFilter >= 1)
        return;
    // Then every other kind; the kinds that come with Perc and Fx are not listed twice.
    for (int other = firstDrumKind; other <= lastDrumKind; ++other)
    {
        // With Perc on the chosen track, 13 and 14 come first as one sorted group, then 1 to 12,
        // then 15 together with 16, then 17 and 18.
        if (other == drum || other == percKind + 1 || other == fxKind + 1)
            continue;
        auto more = CollectDrumKind (library, other, true);
        entries.insert (entries.end(), more.begin(), more.end());
    }
}

// Pairs whose project is no longer found in the library are dropped without notice, so the list
// can be shorter than the selection. The final sort covers the whole list, including entries that
// were there before the call.
void VXDInstrumentList::BuildSelected (const VXDPresetManager::InstrumentSet& selected, VXDPresetManager& library, bool ascending)
{
    for (const auto& [id, track] : selected)
        if (NorvellPreset* record = library.FindInLibrary (id))
            if (auto held = record->Share())
                entries.emplace_back (std::move (held), track);
    Sort (entries, ascending);
}

void VXDInstrumentList::Sort (Entries& instruments, bool ascending)
{
    auto value = [] (const NorvellPreset& preset, int track) {
        const auto* project = dynamic_cast<const VXDPreset*> (&preset);
        // Lower case and no leading blanks, so " Kick" and "kick" count as the same name and fall
        // through to the tie-break.
        return project != nullptr ? project->GetTrackAttribute (track, VXDPresetAttributes::drumNameKey).toLowerCase().trimStart()
                                  : juce::String();
    };
    std::sort (instruments.begin(), instruments.end(), [&] (const auto& a, const auto& b) {
        const juce::String va = value (*a.first, a.second), vb = value (*b.first, b.second);
        if (va == vb)
        {
            const int byName = a.first->GetName().compareIgnoreCase (b.first->GetName());
            // Ties are broken upwards by project name and then track in both directions; a
            // descending sort reverses just the instrument names.
            return byName != 0 ? byName < 0 : a.second < b.second;
        }
        // Descending swaps the operands instead of negating the result, because std::sort needs a
        // comparison that is false for equal items.
        return ascending ? va < vb : vb < va;
    });
}

int VXDInstrumentList::IndexOf (const NorvellPreset& preset, int track) const
{
    // Projects are matched by id, not by address, so another object carrying the same id is found
    // too.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first->GetId() == preset.GetId() && entries[i].second == track)
            return (int) i;
    return -1;
}

int VXDInstrumentList::GetTrack (int index) const
{
    return index >= 0 && index < (int) entries.size() ? entries[(size_t) index].second : -1;
}

NorvellPreset* VXDInstrumentList::GetPreset (int index) const
{
    return index >= 0 && index < (int) entries.size() ? entries[(size_t) index].first.get() : nullptr;
}

void VXDInstrumentList::GetNames (juce::StringArray& names, const NorvellPreset* defaultProject) const
{
    names.clear();
    for (const auto& [record, track] : entries)
    {
        const auto* project = dynamic_cast<const VXDPreset*> (record.get());
        if (project == nullptr || record.get() == defaultProject)
            continue;
        const juce::String instrument = VXDPresetAttributes::GetTrackInstrumentName (*project, track);
        // An instrument "Kick" of project "Foo" is shown as "Kick (Foo)", while "Foo Kick" stays
        // as it is. Entries skipped above add no name, so a position in names matches a list index
        // only while nothing before it was skipped.
        names.add (instrument.startsWith (project->GetName()) ? instrument : instrument + " (" + project->GetName() + ")");
    }
}

} // namespace NORVELL_VEXEL
