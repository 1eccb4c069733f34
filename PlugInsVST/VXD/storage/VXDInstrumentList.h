#pragma once

#include "VXDPresetManager.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The list a filter manager shows in instrument mode: single instruments,
    (project, track) pairs of the library. Either those the criteria select,
    sorted by their instrument names; or (a manager of kind 2) every
    instrument of a known drum kind and generator; or (kind 3) those of one
    drum kind (by default the chosen track's) first, then the other kinds. */
class VXDInstrumentList
{
public:
    using Entry = std::pair<std::shared_ptr<NorvellPreset>, int>;
    using Entries = std::vector<Entry>;

    void Clear() noexcept { entries.clear(); }

    /** Kind 2: every instrument of a known drum kind and generator. */
    void BuildKnownInstruments (NorvellPresetManager& library);
    /** Kind 3: the drum kind's (below 1: the one of the track's instrument in `current`), then the others. */
    void BuildDrumKindList (NorvellPresetManager& library, const NorvellPreset* current);
    /** The selected pairs, sorted by instrument name. */
    void BuildSelected (const VXDPresetManager::InstrumentSet& selected, VXDPresetManager& library, bool ascending);

    // What a kind-3 list starts from: the drum kind (below 1: the one of the
    // track's instrument in the current project) and the generator (1
    // "Analog", 2 "Physical Model", 3 "Sample"; below 1: any).
    void SetInstrumentTrack (int track);
    void SetDrumFilter (int drumKind) noexcept { drumFilter = drumKind; }
    void SetGeneratorFilter (int generator) noexcept { generatorFilter = generator; }

    int GetCount() const noexcept { return (int) entries.size(); }
    /** The position of the project's track; -1 when it is not listed. */
    int IndexOf (const NorvellPreset& preset, int track) const;
    /** The track (0 to 15) of the listed instrument; -1 out of range. */
    int GetTrack (int index) const;
    /** The project of the listed instrument; null out of range. */
    NorvellPreset* GetPreset (int index) const;
    /** Each instrument's name, with its project's in brackets when it does
        not start with it; the default project's are left out. */
    void GetNames (juce::StringArray& names, const NorvellPreset* defaultProject) const;

private:
    /** The library's instruments of the drum kind (with the next one for Perc
        and Fx) and of the generator filter, sorted by instrument name. */
    Entries CollectDrumKind (NorvellPresetManager& library, int drumKind, bool withGeneratorFilter) const;
    /** By instrument name ("Drum_name"), then project name, then track. */
    static void Sort (Entries& instruments, bool ascending);

    Entries entries;
    int instrumentTrack = 0;
    int drumFilter = 0;
    int generatorFilter = -1;
};

} // namespace NORVELL_VEXEL
