#pragma once

#include "VXD/parameters/ParameterId.h"
#include "VXD/formats/PatternStep.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** The sequencer's view of the project's pattern store. The store is written by
    GUI actions, loaders and direct byte edits while the audio thread plays, so
    every header byte, repeat count and chain entry is brought into range here
    before it divides or indexes anything. Without a bound reader every read
    gives the defaults of an empty pattern and every write does nothing. */
class SequencerPattern
{
public:
    static constexpr int bankCount = 4;
    static constexpr int patternsPerBank = 16;
    static constexpr int trackCount = ParameterIds::trackCount;
    static constexpr int maxSteps = 64;
    static constexpr int maxRepeat = PatternStep::maxRepeat;

    void Bind (VXDPatternRecallInfoReader* patternReader) noexcept { reader = patternReader; }
    bool IsBound() const noexcept { return reader != nullptr; }
    VXDPatternRecallInfoReader* GetReader() const noexcept { return reader; }

    /** 1 to 64. */
    int GetLength (int bank, int pattern) const noexcept;
    /** Resolution index 0 to 10. */
    int GetResolution (int bank, int pattern) const noexcept;
    /** Steps per quarter note of the pattern's resolution. */
    double GetStepsPerBeat (int bank, int pattern) const noexcept;
    /** Steps in one bar of the pattern's time signature, at least 1. */
    int GetStepsPerBar (int bank, int pattern) const noexcept;

    /** The step record, or null when unbound; the step is wrapped into 0..63. */
    const PatternStep* GetStep (int bank, int pattern, int track, int step) const noexcept;
    /** The step's repeat count, at most the number of repeats the sequencer keeps. */
    int GetRepeat (const PatternStep& step) const noexcept;

    // Writes (each marks the pattern changed).
    void ClearStep (int bank, int pattern, int track, int step) noexcept;
    void SetStepTrig (int bank, int pattern, int track, int step, uint8_t velocity, uint8_t shift) noexcept;
    void SetLaneValue (int bank, int pattern, int track, int step, int lane, int subStep, float value) noexcept;

    /** 0 to 64. */
    int GetChainLength() const noexcept;
    /** Bank and pattern of chain entry `index`; false for an empty entry, an
        entry naming no pattern, or an index outside the chain. */
    bool GetChainEntry (int index, int& bank, int& pattern) const noexcept;

    static bool IsValidBank (int bank) noexcept { return bank >= 0 && bank < bankCount; }
    static bool IsValidPattern (int pattern) noexcept { return pattern >= 0 && pattern < patternsPerBank; }

private:
    static int Wrap (int value, int count) noexcept { return ((value % count) + count) % count; }

    VXDPatternRecallInfoReader* reader = nullptr;
};
} // namespace NORVELL_VEXEL
