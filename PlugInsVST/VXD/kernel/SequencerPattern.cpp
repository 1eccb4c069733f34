/*
 * Gives checked access to the bound pattern reader. Each method that takes a bank and pattern
 * tests them, and the reader pointer, before narrowing them to bytes; reads then fall back to
 * defaults or null, and writes return without effect. Steps are wrapped at the store's 64 steps
 * and not at the pattern's own length. Timing queries build on each other, from resolution to
 * steps per beat to steps per bar, and chain entries are split into bank and pattern here.
 */
#include "SequencerPattern.h"

#include "VXD/formats/PatternHeader.h"
#include "VXD/formats/SongChain.h"
#include "VXD/formats/VXDPatternRecallInfoReader.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
int SequencerPattern::GetLength (int bank, int pattern) const noexcept
{
    if (reader == nullptr || ! IsValidBank (bank) || ! IsValidPattern (pattern))
        return PatternHeader::defaultLength;
    const int length = reader->GetPatternLength ((uint8_t) bank, (uint8_t) pattern);
    return std::clamp (length, (int) PatternHeader::minLength, (int) PatternHeader::maxLength);
}

int SequencerPattern::GetResolution (int bank, int pattern) const noexcept
{
    if (reader == nullptr || ! IsValidBank (bank) || ! IsValidPattern (pattern))
        return PatternHeader::defaultResolution;
    // GetStepsPerBeat indexes its table with this result and makes no check of its own, so the cap
    // has to stay.
    return std::min ((int) reader->GetPatternResolution ((uint8_t) bank, (uint8_t) pattern), (int) PatternHeader::maxResolution);
}

double SequencerPattern::GetStepsPerBeat (int bank, int pattern) const noexcept
{
    return (double) StepsPerQuarterTable[GetResolution (bank, pattern)];
}

int SequencerPattern::GetStepsPerBar (int bank, int pattern) const noexcept
{
    int numerator = PatternHeader::defaultNumerator;
    int denominator = PatternHeader::defaultDenominator;
    if (reader != nullptr && IsValidBank (bank) && IsValidPattern (pattern))
    {
        uint8_t n = 0, d = 0;
        reader->GetTimeSignature ((uint8_t) bank, (uint8_t) pattern, n, d);
        // A zero denominator byte would divide by zero below. At 4 steps per beat, 3/4 gives 3 * 4
        // / 4 * 4 = 12 steps and 7/8 gives 14.
        numerator = std::max (1, (int) n);
        denominator = std::max (1, (int) d);
    }
    const double steps = numerator * 4.0 / denominator * GetStepsPerBeat (bank, pattern);
    return std::clamp ((int) steps, 1, maxSteps);
}

const PatternStep* SequencerPattern::GetStep (int bank, int pattern, int track, int step) const noexcept
{
    if (reader == nullptr || ! IsValidBank (bank) || ! IsValidPattern (pattern) || track < 0 || track >= trackCount)
        return nullptr;
    // Step -1 reads step 63, and step 64 reads step 0.
    return &reader->GetPatternStore().GetStep (bank, pattern, track, Wrap (step, maxSteps));
}

int SequencerPattern::GetRepeat (const PatternStep& step) const noexcept
{
    // The scheduler writes one trigger per repeat plus the note itself into an array of maxRepeat
    // + 1, so a larger count would run past its end.
    return std::min ((int) step.repeat, maxRepeat);
}

void SequencerPattern::ClearStep (int bank, int pattern, int track, int step) noexcept
{
    // The range tests must precede the casts: bank 256 would otherwise become bank 0 and erase a
    // real step.
    if (reader == nullptr || ! IsValidBank (bank) || ! IsValidPattern (pattern) || track < 0 || track >= trackCount)
        return;
    reader->ClearStep ((uint8_t) bank, (uint8_t) pattern, (uint8_t) track, (uint8_t) Wrap (step, maxSteps));
}

void SequencerPattern::SetStepTrig (int bank, int pattern, int track, int step, uint8_t velocity, uint8_t shift) noexcept
{
    if (reader == nullptr || ! IsValidBank (bank) || ! IsValidPattern (pattern) || track < 0 || track >= trackCount)
        return;
    // This reader call takes the step before the track, the reverse of ClearStep.
    reader->SetStepTrig ((uint8_t) bank, (uint8_t) pattern, (uint8_t) Wrap (step, maxSteps), (uint8_t) track, velocity, shift);
}

void SequencerPattern::SetLaneValue (int bank, int pattern, int track, int step, int lane, int subStep, float value) noexcept
{
    if (reader == nullptr || ! IsValidBank (bank) || ! IsValidPattern (pattern) || track < 0 || track >= trackCount
        || lane < 0 || lane >= PatternStep::laneCount || subStep < 0 || subStep >= PatternStep::subStepCount)
        return;
    const auto b = (uint8_t) bank, p = (uint8_t) pattern, t = (uint8_t) track, s = (uint8_t) Wrap (step, maxSteps);
    reader->SetLaneValue ((uint8_t) lane, b, p, t, s, (uint8_t) subStep, value);
    // The bit is widened to 64 bits before the shift, so lane numbers above 31 stay valid.
    reader->UpdateLaneMask (b, p, t, s, uint64_t (1) << lane, value);
}

int SequencerPattern::GetChainLength() const noexcept
{
    if (reader == nullptr)
        return 0;
    const int length = reader->GetSongChainLength();
    // An overlong length counts as no chain at all; it is not cut down to the maximum.
    return length > SongChain::maxLength ? 0 : length;
}

bool SequencerPattern::GetChainEntry (int index, int& bank, int& pattern) const noexcept
{
    // Also covers the unbound case, since the chain length is then 0 and the reader is not
    // touched.
    if (index < 0 || index >= GetChainLength())
        return false;
    const int entry = reader->GetSongChainEntry ((uint8_t) index);
    if (entry == SongChain::emptyEntry || entry >= bankCount * patternsPerBank)
        return false;
    // Entry 37 is bank 2, pattern 5. On the false returns above, both outputs keep the caller's
    // values.
    bank = entry / patternsPerBank;
    pattern = entry % patternsPerBank;
    return true;
}
} // namespace NORVELL_VEXEL
