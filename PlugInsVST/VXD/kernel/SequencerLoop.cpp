/*
 * Maps the running step into a repeating window of the pattern and keeps the loop parameters in
 * line with the pattern length. ComputeLoopStep only reads the parameters. Recompute writes a new
 * division count and size, then lets UpdatePosition derive the position from them, so that order
 * matters. Both sides count halvings with the same function.
 */
#include "SequencerLoop.h"

#include "SequencerKernel.h"
#include "SequencerMath.h"

#include <algorithm>
#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
    using namespace ParameterIds;

    // Single precision on purpose: a stored third of three divisions is one halving.
    int HalvingCount (float halvings) noexcept
    {
        // The negated test makes NaN count as no halvings too.
        if (! (halvings > 0.0))
            return 0;
        return std::min (SequencerMath::ToInt (std::ceil (halvings)), SequencerLoop::maxHalvings);
    }
} // namespace

bool SequencerLoop::ComputeLoopStep (const SequencerKernel& kernel, int length, int currentStep, int& loopStep, int& loopStart) noexcept
{
    if (! SequencerMath::IsOn (kernel.GetParameter (loopMode)))
    {
        loopStep = currentStep;
        return false;
    }
    length = std::max (length, 1);

    const float size = kernel.GetParameter (loopDivide);
    const int divisions = std::max (1, SequencerMath::ToInt (kernel.GetParameter (loopDivisions)));
    int h = length / 2;
    for (int n = HalvingCount (size * (float) divisions); n > 0; --n)
        h /= 2;
    // Length 16, size 0.5 and 3 divisions give 1.5, rounded up to 2 halvings: 8, 4, 2. A half that
    // reaches 0 still leaves a window of one step, so the divisions below never divide by zero.
    const int window = std::max (1, h);

    int range;
    if (kernel.GetParameter (loopMoveMode) > 0.0f)
        range = length - h;
    else
        range = length / window > 1 ? (length / window - 1) * window : (length / window) * window;

    loopStart = SequencerMath::Wrap (SequencerMath::ToInt (kernel.GetParameter (loopPosition) * (double) range), length);
    // With length 16, start 4 and window 4, step 13 is 9 past the start, 9 % 4 = 1, so step 5
    // plays. Step 1 wraps to 13 past the start and also plays step 5.
    const int offset = SequencerMath::Wrap (currentStep - loopStart, length) % window;
    loopStep = SequencerMath::Wrap (loopStart + offset, length);
    return true;
}

void SequencerLoop::Recompute (SequencerKernel& kernel, int length, bool keepSize, int reportedStep, int loopStart) noexcept
{
    const int i = length >= 2 ? SequencerMath::ToInt (std::floor (std::log2 (length / 2.0))) : -1;
    const double divisions = kernel.GetParameter (loopDivisions);
    double size = 0.0;
    if (i > 0)
    {
        // Going from length 16 to 32 with size 1/3 of 3 divisions: (1 + 4 - 3) / 4 = 0.5, so 2
        // halvings of 16 give the same 4 steps as 1 halving of 8. A negative result means the old
        // window no longer fits, and the size becomes 0.
        const double kept = (SequencerMath::ToInt (kernel.GetParameter (loopDivide) * divisions) + i - divisions) / i;
        if (kept >= 0.0)
            size = std::min (kept, 1.0);
    }
    kernel.SetParameter (loopDivisions, (float) std::max (i, 0));
    if (! keepSize)
        kernel.SetParameter (loopDivide, (float) size);
    UpdatePosition (kernel, length, false, reportedStep, loopStart);
}

void SequencerLoop::UpdatePosition (SequencerKernel& kernel, int length, bool useCurrent, int reportedStep, int loopStart) noexcept
{
    length = std::max (length, 1);
    double h = std::max (1, length / 2);
    for (int n = HalvingCount (kernel.GetParameter (loopDivide) * kernel.GetParameter (loopDivisions)); n > 0; --n)
        h *= 0.5;

    const int window = SequencerMath::ToInt (h);
    const double snapped = window < 1 ? 0.0 : (double) ((std::max (reportedStep, 0) / window) * window);
    double start = (kernel.GetParameter (loopMoveMode) <= 0.0f || useCurrent) ? snapped : (double) loopStart;
    double units = length / h;
    // The last window start should map to 1: with length 16 and h 2, units is 7 and start 14 gives
    // 14 / 7 / 2 = 1.
    if (units > 1.0)
        units -= 1.0;
    start = SequencerMath::WrapDouble (start, length);
    kernel.SetParameter (loopPosition, (float) (start / units / h));
}
} // namespace NORVELL_VEXEL
