/*
 * Handles a released page button, which either moves the shown page of 16 steps or, in the bank
 * mode, changes the pattern length by one bar. Bar changes come first, and their outcome decides
 * how the page is then chosen. Added bars are filled by copying steps within the pattern store,
 * using the bar count that the pad modes took on entering the bank mode. Without a pattern reader
 * nothing happens.
 */
#include "VXDPageButtons.h"

#include "KernelParameterMath.h"
#include "VXDKernelBindings.h"
#include "VXDPadModes.h"

#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/PatternStore.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using KernelParameterMath::ToInt;
} // namespace

void VXDPageButtons::Apply (int direction) noexcept
{
    if (bindings.patternReader == nullptr)
        return;
    const int bank = bindings.CurrentBank();
    const int pattern = bindings.CurrentPattern();
    int length = bindings.patternReader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
    bool lengthChanged = false;

    if (ToInt (bindings.ReadParameter (P::shift)) == VXDPadModes::padModeBanks)
    {
        uint8_t numerator = 4, denominator = 4;
        bindings.patternReader->GetTimeSignature ((uint8_t) bank, (uint8_t) pattern, numerator, denominator);
        const int resolution = std::min<int> (bindings.patternReader->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern),
                                              PatternHeader::maxResolution);
        const int stepsPerBar = std::max (1, (int) ((double) std::max<int> (numerator, 1) * 4.0
                                                    / (double) std::max<int> (denominator, 1) * (double) StepsPerQuarterTable[resolution]));
        // A started bar is not counted: 40 steps at 16 per bar are 2 bars, so right gives 48 steps
        // and left gives 16.
        const int bars = std::max (1, length / stepsPerBar);
        const int newBars = bars + direction;
        const int newLength = stepsPerBar * newBars;
        // A refused change, such as taking away the only bar, leaves the length alone, and the
        // button then acts as a plain page step below.
        if (newBars != 0 && newLength >= PatternHeader::minLength && newLength <= PatternHeader::maxLength)
        {
            bindings.patternReader->SetPatternLength ((uint8_t) bank, (uint8_t) pattern, (uint8_t) newLength);
            if (newBars > bars)
            {
                PatternStore& store = bindings.patternReader->GetPatternStore();
                const int sourceBars = std::max (1, bars == 1 ? 1 : padModes.GetBarsOnEntry());
                for (int bar = bars; bar < newBars; ++bar)
                {
                    // The new bar repeats the bars present on entry in turn. With 2 bars on entry,
                    // growing from 3 to 4 fills bar index 3 from 3 % 2 = 1, the second bar. A
                    // pattern of one bar is copied from that bar whatever the entry count was.
                    const int from = bars == 1 ? 0 : bar % sourceBars;
                    for (int t = 0; t < trackCount; ++t)
                        for (int i = 0; i < stepsPerBar; ++i)
                        {
                            const int target = bar * stepsPerBar + i;
                            const int source = from * stepsPerBar + i;
                            if (target < PatternHeader::maxLength && source < PatternHeader::maxLength)
                                std::memcpy (&store.GetStep (bank, pattern, t, target), &store.GetStep (bank, pattern, t, source),
                                             sizeof (PatternStep));
                        }
                }
            }
            // The length and the copied steps are in the pattern before this parameter is set,
            // because the parameter's own reaction recomputes the loop.
            bindings.SetKernelParameter (P::patternLength, (float) newLength);
            length = newLength;
            lengthChanged = true;
        }
    }

    int page = ToInt (bindings.ReadParameter (P::shownStepPage));
    // Rounded up, so a partly filled page counts: 40 steps make 3 pages, left from page 0 goes to
    // (40 - 1) / 16 = 2, and right from page 2 goes to 0. After a length change the page with the
    // last step is shown.
    const int pages = std::max (1, (length + 15) / 16);
    if (lengthChanged || page + direction < 0)
        page = (length - 1) / 16;
    else if (page + direction >= pages)
        page = 0;
    else
        page += direction;
    if (page >= 0 && page <= 3)
        bindings.SetStoredParameter (P::shownStepPage, (float) page);
}

} // namespace NORVELL_VEXEL
