/*
 * Lets the held steps of the step editor be heard by writing their stored lane values to the
 * track's live parameters. Apply first saves the current parameter values, then overwrites them
 * from the pattern; a later call with a negative value writes the saved ones back and empties the
 * snapshot. An entry equal to emptySnapshot means nothing is saved for that lane.
 */
#include "VXDLanePreview.h"

#include "KernelParameterMath.h"
#include "SequencerEngine.h"
#include "VXDKernelBindings.h"

#include "VXD/formats/VXDPatternRecallInfoReader.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>
#include <iterator>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
using KernelParameterMath::ToInt;

constexpr int velocityLaneCode = 38;
constexpr int laneCodeCount = 39;

/** The parameter a lane automates for track t; -1 for codes above 35. */
int LaneParameterId (int lane, int t) noexcept
{
    const ParameterId id = VXDAutomationLanes::GetLaneParameterId (lane, t);
    return id == P::invalid ? -1 : id;
}

} // namespace

VXDLanePreview::VXDLanePreview (VXDKernelBindings& kernelBindings, const SequencerEngine& engine) noexcept
    : bindings (kernelBindings), sequencer (engine)
{
    for (auto& row : laneSnapshot)
        std::fill (std::begin (row), std::end (row), emptySnapshot);
}

float VXDLanePreview::GetSnapshot (int track, int lane) const noexcept
{
    return track >= 0 && track < trackCount && lane >= 0 && lane < snapshotLaneCount ? laneSnapshot[track][lane] : emptySnapshot;
}

// The track indexes the snapshot directly, so it must lie between 0 and trackCount - 1.
void VXDLanePreview::Apply (int track, float value) noexcept
{
    if (bindings.patternReader == nullptr)
        return;
    float (&snapshot)[snapshotLaneCount] = laneSnapshot[track];
    // Written as a negated comparison so that a NaN also ends the preview.
    if (! (value >= 0.0f))
    {
        for (int lane = 0; lane < snapshotLaneCount; ++lane)
            if (snapshot[lane] != emptySnapshot)
            {
                bindings.SetKernelParameter (LaneParameterId (lane, track), snapshot[lane]);
                // Emptying the entry lets the next preview save fresh values.
                snapshot[lane] = emptySnapshot;
            }
        return;
    }

    const int code = ToInt (value);
    // Stops at the first lane already saved: a repeated call during a preview must not save
    // previewed values over the original ones.
    for (int lane = 0; lane < snapshotLaneCount && snapshot[lane] == emptySnapshot; ++lane)
        snapshot[lane] = bindings.ReadParameter (LaneParameterId (lane, track));

    const int bank = bindings.CurrentBank();
    const int pattern = bindings.CurrentPattern();
    // Page 2 starts at step 32, so held bit 5 there means step 37.
    const int pageBase = 16 * std::clamp (ToInt (bindings.ReadParameter (P::shownStepPage)), 0, 3);
    const uint32_t held = (uint32_t) std::max (0, ToInt (bindings.ReadParameter (P::heldSteps)));
    const bool playing = sequencer.IsPlaying();
    // Steps run upwards, so where several held steps have a value for a lane, the highest one is
    // written last.
    for (int i = 0; i < 16; ++i)
    {
        if ((held & (1u << i)) == 0)
            continue;
        const uint8_t step = (uint8_t) (pageBase + i);
        for (int lane = 0; lane < laneCodeCount; ++lane)
        {
            // While the sequencer plays, just the chosen lane is previewed; when it is stopped,
            // every lane of the step is.
            if (playing && lane != code)
                continue;
            if (lane == velocityLaneCode)
            {
                const uint8_t velocity = bindings.patternReader->GetStepVelocity ((uint8_t) bank, (uint8_t) pattern, step, (uint8_t) track);
                bindings.SetKernelParameter (P::trackVelocity + track, (float) velocity / 127.0f);
                continue;
            }
            if (lane >= snapshotLaneCount)
                continue;
            const float laneValue = bindings.patternReader->GetLaneValue ((uint8_t) lane, (uint8_t) bank, (uint8_t) pattern, (uint8_t) track, step, 0);
            // A negative lane value leaves the parameter as it is.
            if (laneValue >= 0.0f)
                bindings.SetKernelParameter (LaneParameterId (lane, track), laneValue);
        }
    }
}

} // namespace NORVELL_VEXEL
