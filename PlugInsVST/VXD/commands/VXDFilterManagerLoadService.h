#pragma once

#include "VXDPresetLoadService.h"
#include "VXDSaveRollback.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;
class VXDParameterStore;
class VXDPresetChunkInterface;
class VXDProjectSamples;

/** The loads over the instance's filter managers: a preset's file is read
    whole and checked, then its data part goes through the chunk interface
    into the current project while the current project's lock is held.
    Presets are found in the source filter manager's filtered list, as its
    current preset (-1) or as its preview copy (-2). A load from a file that
    cannot be read tells the user why (a warning box) and changes nothing. */
class VXDFilterManagerLoadService : public VXDPresetLoadService
{
public:
    /** How long a read waits for the current project's lock before it gives up. */
    static constexpr int maxLockWaitMs = 5000;

    /** `patternReader` (may be null) is the current project's, cleared by a kit
        load that asks for it. */
    VXDFilterManagerLoadService (VXDPresetFilterManager& currentProject, VXDPresetChunkInterface& chunkInterface,
                                 VXDPatternRecallInfoReader* patternReader, VXDProjectSamples* samples = nullptr,
                                 const VXDParameterStore* store = nullptr);

    NorvellPreset* FindPreset (VXDPresetFilterManager* source, int presetIndex) override;
    bool MakeCurrentPreset (NorvellPreset& preset) override;
    bool LoadKit (NorvellPreset& preset, bool clearPatterns) override;
    bool LoadPresetData (NorvellPreset& preset) override;
    bool LoadBankData (NorvellPreset& preset, int sourceBank, int destinationBank) override;
    bool LoadPatternData (NorvellPreset& preset, int sourceBank, int destinationBank, int sourcePattern,
                          int destinationPattern) override;
    bool CopyInstrumentFromPreset (NorvellPreset& preset, int sourceTrack, int destinationTrack) override;
    bool CopyInstrument (int trackA, int trackB) override;
    bool SwapInstruments (int trackA, int trackB) override;
    bool MoveInstrument (int trackA, int trackB, int generatorKind) override;
    bool PrepareSave (NorvellPreset& preset, bool copySamples, bool tagAsLibrary) override;
    bool WriteProject (NorvellPreset& preset, bool notify) override;
    void EndSave (NorvellPreset& preset, bool finished) override;

    /** A sample map holds at most this many entries a save copies. */
    static constexpr int maxCopiedLayers = 6;

private:
    /** Reads the preset's data part and hands it to `read` under the lock;
        a file that cannot be read, or a read that refuses it, is told as
        `what` of the preset that was not loaded. */
    bool ReadDataPart (NorvellPreset& preset, const char* what, const std::function<bool (juce::InputStream&)>& read);
    /** The warning of a load that failed: of `what` of the project, or of the project itself for null. */
    static void TellNotLoaded (const NorvellPreset& preset, const char* what, const juce::String& why);
    /** Under the lock: the current project as it is now (its data part and a
        copy of its record), handed to `read` for each of the reads it makes. */
    bool ReadFromCurrent (const std::function<bool (const juce::MemoryBlock&, NorvellPreset&, NorvellPreset*)>& read);
    bool Lock();

    VXDPresetFilterManager& currentProject;
    VXDPresetChunkInterface& chunkInterface;
    VXDPatternRecallInfoReader* patterns;
    VXDProjectSamples* samples;
    const VXDParameterStore* store;
    VXDSaveRollback rollback;  // what the save under way did so far
    juce::String saveError;    // why it could not finish
};

} // namespace NORVELL_VEXEL
