#include "PatternStep.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace NORVELL_VEXEL
{
namespace
{
// Built at compile time so that resetting a step on the audio thread needs no guarded static.
constexpr PatternStep MakeDefaultStep() noexcept
{
    PatternStep step {};
    step.shift = PatternStep::gridShift;
    const auto unsetBytes = std::bit_cast<std::array<uint8_t, 4>> (PatternStep::unsetValue);
    for (auto& lane : step.lanes)
        for (auto& value : lane)
            for (size_t i = 0; i < unsetBytes.size(); ++i)
                value[i] = unsetBytes[i];
    return step;
}

constexpr PatternStep defaultStep = MakeDefaultStep();

const PatternStep& DefaultStep() noexcept { return defaultStep; }
} // namespace

bool PatternStep::IsLaneUnset (int lane) const noexcept
{
    for (int subStep = 0; subStep < subStepCount; ++subStep)
        if (GetValue (lane, subStep) != unsetValue)
            return false;
    return true;
}

void PatternStep::Reset() noexcept
{
    std::memcpy (this, &DefaultStep(), sizeof (PatternStep));
}

void PatternStep::ResetAutomation() noexcept
{
    const PatternStep& defaults = DefaultStep();
    shift = gridShift;
    repeat = 0;
    std::memcpy (laneMask, defaults.laneMask, sizeof (laneMask));
    std::memcpy (lanes, defaults.lanes, sizeof (lanes));
}

void PatternStep::ClearLane (int laneCode) noexcept
{
    if (laneCode >= 0 && laneCode < laneCount)
    {
        for (int subStep = 0; subStep < subStepCount; ++subStep)
            SetValue (laneCode, subStep, unsetValue);
        SetLaneMask (GetLaneMask() & ~(uint64_t (1) << laneCode));
    }
    else if (laneCode == repeatLane)
    {
        repeat = 0;
    }
    else if (laneCode == shiftLane)
    {
        shift = gridShift;
    }
}

void PatternStep::Validate (bool firstSubStepOnlyForLane6) noexcept
{
    // Lane by lane, in the order the values are stored (a whole project's
    // steps are validated at every load), and only changed values written.
    // Most steps of a project hold nothing: nothing to mend.
    if (std::memcmp (lanes, DefaultStep().lanes, sizeof (lanes)) == 0)
    {
        SetLaneMask (0);
        return;
    }
    uint64_t mask = 0;
    for (int lane = 0; lane < laneCount; ++lane)
    {
        const int subSteps = firstSubStepOnlyForLane6 && lane == firstInstrumentLane ? 1 : subStepCount;
        bool holdsData = false;
        for (int subStep = 0; subStep < subSteps; ++subStep)
        {
            const float stored = GetValue (lane, subStep);
            float value = stored;
            ValidateLaneValue (value);
            if (value != stored) // NaN included: it compares unequal
                SetValue (lane, subStep, value);
            holdsData = holdsData || value != unsetValue;
        }
        if (holdsData)
            mask |= uint64_t (1) << lane;
    }
    SetLaneMask (mask);
}

void PatternStep::RepairStoredFields() noexcept
{
    repeat = std::min (repeat, maxRepeat);
    SetLaneMask (GetLaneMask() & laneMaskBits);
}

void PatternStep::ValidateLaneValue (float& value) noexcept
{
    // Written as the set of values that stay, so that NaN falls out as well.
    const bool keep = value == unsetValue || value == 0.0f || (value >= smallestLaneValue && value <= 1.0f);
    if (! keep)
        value = unsetValue;
}
} // namespace NORVELL_VEXEL
