#pragma once

#include "VXDUndoableAction.h"

#include "VXD/formats/PatternStep.h"

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
class VXDPatternRecallInfoReader;

/** A pattern lengthened to more bars, each new bar a copy of one of the bars
    it had (bar k takes bar k mod the old bar count), all 16 tracks with
    every byte of their steps. The new bars may lie over steps the pattern
    held past its old length: the action keeps what it overwrites and its
    undo puts those steps and the old length back. Bars past 64 steps are
    not written. */
class VXDPatternBarsAction : public VXDUndoableAction
{
public:
    static constexpr int trackCount = 16;
    static constexpr int stepCount = 64;

    VXDPatternBarsAction (VXDPatternRecallInfoReader& reader, VXDUIEventManager& eventManager, int bank, int pattern, int oldBars,
                          int newBars, int stepsPerBar, int newLength);

    bool perform() override;
    bool undo() override;
    juce::String GetName() const override { return "Set pattern bars"; }
    int getSizeInUnits() override { return 10; }

    /** The first step the new bars write and the step after the last. */
    int GetFirstWrittenStep() const noexcept { return firstStep; }
    int GetEndStep() const noexcept { return endStep; }

private:
    bool IsValid() const noexcept;
    void WriteLength (int length);

    VXDPatternRecallInfoReader& reader;
    int bank, pattern, oldBars, newBars, stepsPerBar, newLength;
    int oldLength = 0;
    int firstStep = 0, endStep = 0;
    std::vector<PatternStep> overwritten;
    bool performed = false;
};

} // namespace NORVELL_VEXEL
