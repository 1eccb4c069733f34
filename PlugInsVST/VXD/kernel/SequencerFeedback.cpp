/*
 * Turns what the engine reports for a block into kernel parameters, so that the shown position and
 * the song chain follow the transport. Report reads the engine's flags, writes the parameters and
 * only then clears the flags, so a step is not passed on twice. At a bar start in song mode it
 * also moves the song position on by one chain entry. ApplySongPosition turns such a position into
 * the queued bank and pattern.
 */
#include "SequencerFeedback.h"

#include "SequencerEngine.h"
#include "SequencerKernel.h"
#include "SequencerMath.h"
#include "SequencerPattern.h"

namespace NORVELL_VEXEL
{
namespace
{
    using namespace ParameterIds;
    constexpr float noSelection = -1.0f;
} // namespace

SequencerFeedback::BlockReport SequencerFeedback::Report (SequencerEngine& engine, SequencerKernel& kernel) noexcept
{
    BlockReport report;
    report.stepReport = engine.PositionReport (report.previousStep, report.currentStep, report.barStart);
    report.beat = engine.BeatCheck (report.downbeat);

    if (report.stepReport)
    {
        kernel.SetParameter (playPosition, (float) report.currentStep);
        if (report.barStart)
        {
            kernel.SetParameter (currentBank, (float) engine.GetBank());
            kernel.SetParameter (currentPattern, (float) engine.GetPattern());
            // Cleared before the song position is set: the kernel's reaction to that calls
            // ApplySongPosition, which fills both selections again, and clearing them afterwards
            // would drop the queued pattern.
            kernel.SetParameter (nextPatternSelection, noSelection);
            kernel.SetParameter (nextBankSelection, noSelection);
            if (SequencerMath::IsOn (kernel.GetParameter (songMode)) && SequencerMath::ToInt (kernel.GetParameter (play)) == 1)
            {
                const int position = SequencerMath::ToInt (kernel.GetParameter (songPosition));
                kernel.SetParameter (songPosition, (float) NextSongPosition (engine.GetPatternView(), position));
            }
            engine.ClearBarStart();
        }
    }
    engine.ClearStepChanged();
    return report;
}

int SequencerFeedback::NextSongPosition (const SequencerPattern& pattern, int position) noexcept
{
    const int length = pattern.GetChainLength();
    // In a chain of 4, position 2 gives 3 and position 3 gives 0.
    if (position < 0 || position + 1 >= length)
        return 0;
    return position + 1;
}

bool SequencerFeedback::ApplySongPosition (const SequencerPattern& pattern, SequencerKernel& kernel, int position) noexcept
{
    if (! SequencerMath::IsOn (kernel.GetParameter (songMode)))
        return false;
    int bank = 0, patternIndex = 0;
    // Nothing is written until the lookup succeeds, so a bad entry leaves the present selections
    // alone.
    if (! pattern.GetChainEntry (position, bank, patternIndex))
        return false;
    kernel.SetParameter (nextBankSelection, (float) bank);
    kernel.SetParameter (nextPatternSelection, (float) patternIndex);
    return true;
}
} // namespace NORVELL_VEXEL
