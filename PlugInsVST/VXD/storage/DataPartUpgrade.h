#pragma once

#include "VXD/formats/PatternStore.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>

namespace NORVELL_VEXEL
{
class NorvellPreset;
class VXDParameterHandler;
class VXDProgramPreset;
class VXDProjectPreset;
class VXDProjectSamples;

/** What follows the reading of a data part, a kit or an instrument: the
    parameters that mirror the project and the programs are derived again
    (effect kinds, pitch modes, assignment targets, drum and generator kinds,
    choke pairs, tempo), the automation lanes of old pattern stores are
    brought to their current form, and the sample instrument of a program
    written before data parts held their sample paths is built from the old
    sample oscillator and the track's old attributes. */
class DataPartUpgrade
{
public:
    using Programs = std::array<std::unique_ptr<VXDProgramPreset>, 16>;

    static constexpr int trackCount = 16;
    static constexpr int pitchLane = 6;
    static constexpr float unsetLaneValue = -2.0f;
    /** The nested kind an effect slot reports: kind codes are stored as kind - 22. */
    static constexpr int effectKindBase = 22;

    DataPartUpgrade (VXDParameterHandler& handler, VXDProjectPreset& project, Programs& programs, VXDProjectSamples& samples);

    /** After a whole data part or a kit of data part version `version`; the
        pattern steps are validated unless they were as they were read. */
    void ApplyLoadedProject (int version, NorvellPreset* preset, bool stepsValidated = false);
    /** The parameters of track index 0 to 15 that follow its program and its
        attributes, and (unless already done) its pattern steps validated. */
    void SyncTrackParameters (int trackIndex, NorvellPreset* preset, bool validateSteps = true);
    /** Per track, how its steps are validated: the first assignable
        parameter of its program drives a pitch. */
    PatternStore::TrackValidation GetStepValidation() const noexcept;
    /** Old pattern stores' pitch lanes: -1 selects every bank, pattern or track. */
    void UpgradePatternLanes (int version, int bank, int pattern, int track);
    /** Every pitch lane value and pitch parameter to whole semitones. */
    void QuantizePitchLanes();
    /** The sample instrument of track index `trackIndex` from its old sample
        oscillator and the attributes of source track `sourceTrack` of
        `source` (or of the target's own track when there is none). */
    void UpgradeLegacySampleProgram (int trackIndex, NorvellPreset* target, int sourceTrack, NorvellPreset* source);

    /** A normalised pitch moved to whole semitones of a +-24 semitone range. */
    static float QuantizePitch (float x) noexcept;
    /** The kind of the effect an effect slot's stored record holds (the empty
        slot's kind for a slot without one); -1 for no effect record. */
    static int EffectKindOf (const int16_t* record, int lengthWords) noexcept;
    /** The id of assignable parameter 0 to 5 of track index 0 to 15. */
    static int AssignableParameterId (int parameter, int trackIndex) noexcept;
    /** Programs of this blob version stored three of a track's values in
        each other's places: 770 + t with 335 + t, 786 + t with 351 + t and
        802 + t with 367 + t, which the load exchanges again. */
    static constexpr int exchangingProgramVersion = 4;
    /** The id `id`'s value goes to when the program of the track `trackIndex`
        gives is of the exchanging version; -1 for an id no exchange moves. */
    static int ExchangePartner (int id, int& trackIndex) noexcept;

private:
    void PairHiHats();
    /** A track's insert knob keeps what the load gave it: its slot's record
        takes the value as the knob writes it (the slot's values are shown
        from its record). A knob the slot's effect lacks has no word to keep it in. */
    void StoreInsertKnobInRecord (int id);
    void RetargetLegacyConnections (VXDProgramPreset& program);
    void RetargetLegacyAssignments (VXDProgramPreset& program);
    /** The samples of the old layers; their number. */
    int LegacySampleLayers (int trackIndex, int zone, const NorvellPreset& attributes, int attributeTrack,
                             const juce::File& library, const juce::String& projectName);
    void LegacyMultiSamples (int trackIndex, int zone, const NorvellPreset& attributes, int attributeTrack,
                             const NorvellPreset& target, const juce::File& library, const juce::String& projectName);

    VXDParameterHandler& parameterHandler;
    VXDProjectPreset& project;
    Programs& programs;
    VXDProjectSamples& samples;
};

} // namespace NORVELL_VEXEL
