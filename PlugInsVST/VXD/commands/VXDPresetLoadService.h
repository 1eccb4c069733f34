#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDPresetFilterManager;

/** What a loader thread asks of the project library: the preset a load names
    and the reads that take it, or a part of it, into the current project.
    Called on the loader thread. A read that changes the current project's
    programs reports it to the current project's listeners (event 9), so the
    tracks are sent; the pattern reads report nothing, the kernel reads the
    pattern memory itself; an instrument read reports its track (event 13).
    Each read is false, nothing changed, when the
    preset cannot be read. */
class VXDPresetLoadService
{
public:
    /** Preset indexes with a meaning of their own. */
    static constexpr int currentPresetIndex = -1;
    static constexpr int previewCopyIndex = -2;

    virtual ~VXDPresetLoadService() = default;

    /** 0 or more: the source's preset at that index of its filtered list;
        -1 its current preset; -2 its preview copy. Null when there is none. */
    virtual NorvellPreset* FindPreset (VXDPresetFilterManager* source, int presetIndex) = 0;
    virtual bool MakeCurrentPreset (NorvellPreset& preset) = 0;
    virtual bool LoadKit (NorvellPreset& preset, bool clearPatterns) = 0;
    virtual bool LoadPresetData (NorvellPreset& preset) = 0;
    virtual bool LoadBankData (NorvellPreset& preset, int sourceBank, int destinationBank) = 0;
    virtual bool LoadPatternData (NorvellPreset& preset, int sourceBank, int destinationBank, int sourcePattern,
                                  int destinationPattern) = 0;
    /** Track `sourceTrack` (0 to 15) of the preset replaces track
        `destinationTrack` of the current project; the current project's
        listeners hear it (event 13 with the track). */
    virtual bool CopyInstrumentFromPreset (NorvellPreset& preset, int sourceTrack, int destinationTrack) = 0;
    /** Within the current project: track A's instrument over track B's
        (event 13 with B), or the two exchanged (event 13 with A and B). */
    virtual bool CopyInstrument (int trackA, int trackB) = 0;
    virtual bool SwapInstruments (int trackA, int trackB) = 0;
    /** Track A's instrument over track B's, and track A emptied to a new
        program of `generatorKind` (event 13 with A and B). */
    virtual bool MoveInstrument (int trackA, int trackB, int generatorKind) = 0;

    // Saving a project, in two steps so the saver reports between them.
    /** The project's attributes take the instance's values; with
        `copySamples` the samples of its sample tracks that lie outside its
        folder are copied into it (the paths follow, kept relative to it);
        with `tagAsLibrary` it gets the factory library's tag. */
    virtual bool PrepareSave (NorvellPreset& preset, bool copySamples, bool tagAsLibrary) = 0;
    /** Writes the project's header and file (a new file renamed over the
        old); with notify the library hears of it. False when it failed. */
    virtual bool WriteProject (NorvellPreset& preset, bool notify) = 0;
    /** The save of `preset` is over. When it did not finish, what it did is
        taken back (the samples it copied, the entries it pointed at them, a
        project copied for it alone) and the user is told why. */
    virtual void EndSave (NorvellPreset& preset, bool finished) { juce::ignoreUnused (preset, finished); }
};

} // namespace NORVELL_VEXEL
