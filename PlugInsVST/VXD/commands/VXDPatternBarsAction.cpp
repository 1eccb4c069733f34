/*
 * Lengthens a pattern by copying its existing bars over the steps after them, and takes that back
 * on undo. The constructor fixes the range of steps to be written. The first perform saves that
 * range and the old length before copying, and undo needs both, so it refuses until a perform has
 * run. Each direction marks the pattern header as changed and then sends the length.
 */
#include "VXDPatternBarsAction.h"

#include "VXDUIEventManager.h"

#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
VXDPatternBarsAction::VXDPatternBarsAction (VXDPatternRecallInfoReader& r, VXDUIEventManager& manager, int b, int p, int from, int to,
                                            int perBar, int length)
    : VXDUndoableAction (manager), reader (r), bank (b), pattern (p), oldBars (std::max (1, from)), newBars (to), stepsPerBar (perBar),
      newLength (length)
{
    // With 3 old bars, 5 new bars and 16 steps per bar the range is 48 to 64, as 80 is cut to the
    // step count. Using firstStep as the lower bound keeps the range from going negative.
    firstStep = std::clamp (oldBars * stepsPerBar, 0, stepCount);
    endStep = std::clamp (newBars * stepsPerBar, firstStep, stepCount);
}

bool VXDPatternBarsAction::IsValid() const noexcept
{
    return bank >= 0 && bank < PatternStore::bankCount && pattern >= 0 && pattern < PatternStore::patternsPerBank && stepsPerBar > 0
           && newBars > oldBars && newLength >= PatternHeader::minLength && newLength <= PatternHeader::maxLength;
}

void VXDPatternBarsAction::WriteLength (int length)
{
    reader.SetPatternLength ((uint8_t) bank, (uint8_t) pattern, (uint8_t) length);
    // As an editor write: stored and sent, so the sequencer takes the new length at once.
    eventManager.SetParameter (ParameterIds::patternLength, (float) length, true, true, true, true, false, true, true);
}

bool VXDPatternBarsAction::perform()
{
    if (! IsValid())
        return false;
    PatternStore& store = reader.GetPatternStore();
    if (! performed)
    {
        oldLength = reader.GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
        overwritten.clear();
        overwritten.reserve ((size_t) (trackCount * (endStep - firstStep)));
        for (int t = 0; t < trackCount; ++t)
            for (int s = firstStep; s < endStep; ++s)
                overwritten.push_back (store.GetStep (bank, pattern, t, s));
    }
    for (int k = oldBars; k < newBars; ++k)
    {
        // The modulo needs the constructor's minimum of 1 for oldBars, which IsValid does not
        // check. Going from 2 bars to 4, bar 2 copies bar 0 and bar 3 copies bar 1, so a source is
        // never a bar written here.
        const int source = oldBars == 1 ? 0 : k % oldBars;
        for (int i = 0; i < stepsPerBar; ++i)
        {
            const int to = k * stepsPerBar + i, from = source * stepsPerBar + i;
            if (to >= stepCount)
                break;
            for (int t = 0; t < trackCount; ++t)
                store.GetStep (bank, pattern, t, to) = store.GetStep (bank, pattern, t, from);
        }
    }
    store.GetPattern (bank, pattern).header.changed = 1;
    WriteLength (newLength);
    ShowStatus (performed ? "Redo " + GetName() : juce::String(), true);
    performed = true;
    return true;
}

bool VXDPatternBarsAction::undo()
{
    if (! IsValid() || ! performed)
        return false;
    PatternStore& store = reader.GetPatternStore();
    // The saved steps lie track by track, so these loops must nest in the same order as the saving
    // loops in perform.
    size_t i = 0;
    for (int t = 0; t < trackCount; ++t)
        for (int s = firstStep; s < endStep && i < overwritten.size(); ++s)
            store.GetStep (bank, pattern, t, s) = overwritten[i++];
    store.GetPattern (bank, pattern).header.changed = 1;
    WriteLength (oldLength);
    eventManager.SendLaneCommand (trackCount, ParameterIds::laneCount);
    ShowStatus ("Undo " + GetName(), true);
    return true;
}

} // namespace NORVELL_VEXEL
