/*
 * Turns an effect slot's container record into the parameter values a project stores for it.
 * ParametersOf maps a track and slot to the first ids of the kind and the two knob pages;
 * FromRecord uses those ids to label the values it reads from the record's words. The result is
 * either empty or complete, with every knob of both pages present.
 */
#include "EffectSlotValues.h"

#include "VXD/modules/EffectSlotRecord.h"
#include "VXD/modules/ModuleKind.h"
#include "VXD/modules/ModuleRecordHeader.h"
#include "VXD/modules/effects/EffectKnobTable.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace P = ParameterIds;
namespace K = ModuleKinds;

constexpr int trackCount = 16;
constexpr int insertSlots = 2;
constexpr int globalSlots = 4;
constexpr float fullScale = (float) EffectKnobTable::fullScale;
constexpr int notPresent = -1;
} // namespace

EffectSlotValues::Ids EffectSlotValues::ParametersOf (int track, int slot) noexcept
{
    if (track >= 1 && track <= trackCount && slot >= 0 && slot < insertSlots)
    {
        // The ids of a page lie track after track, so each track skips one page of knobs. Track 3
        // has t = 2, and its full page starts 2 * 16 = 32 ids after that of track 1.
        const int t = track - 1;
        return slot == 0 ? Ids { P::insertEffect1Kind + t, P::insertEffect1Knob + P::effectKnobCount * t, P::insertEffect1SecondPage + fullPageKnobs * t }
                         : Ids { P::insertEffect2Kind + t, P::insertEffect2Knob + P::effectKnobCount * t, P::insertEffect2SecondPage + fullPageKnobs * t };
    }
    static constexpr Ids global[globalSlots] = {
        { P::masterEffect1Kind, P::masterEffect1Knob, P::masterEffect1SecondPage },
        { P::masterEffect2Kind, P::masterEffect2Knob, P::masterEffect2SecondPage },
        { P::returnEffect1Kind, P::returnEffect1Knob, P::returnEffect1SecondPage },
        { P::returnEffect2Kind, P::returnEffect2Knob, P::returnEffect2SecondPage },
    };
    if (track == 0 && slot >= 0 && slot < globalSlots)
        return global[slot];
    // The default ids are all -1, which FromRecord takes as an unknown slot.
    return {};
}

std::vector<std::pair<int, float>> EffectSlotValues::FromRecord (int track, int slot, std::span<const int16_t> record)
{
    std::vector<std::pair<int, float>> values;
    const Ids ids = ParametersOf (track, slot);
    // A slot the program does not use keeps its stored values.
    if (ids.kind < 0 || record.size() < (size_t) EffectSlotRecord::lengthWords
        || record[(size_t) ModuleRecordHeader::shortHeaderWords] == notPresent)
        return values;
    const int length = (int) record.size();
    const int effectKind = ModuleRecordHeader::GetKind (record.data() + EffectSlotRecord::nestedFirstWord);
    // The stored kind counts from bypass, so an empty effect is stored as 0.
    values.emplace_back (ids.kind, (float) (effectKind - K::bypass));

    auto knobValue = [&] (int knob, bool mainPage) {
        const int column = GetEffectKnobColumn (effectKind, knob, mainPage);
        // The full page's knobs span the whole word, as the mapper reads them back.
        const int max = mainPage ? GetEffectKnobMax (effectKind, knob) : EffectKnobTable::fullScale;
        // Knob columns count within the nested effect record and need the offset to become
        // container words. A knob without a column or a range, or one whose word lies past the
        // record's end, reads as 0.
        if (column < 0 || max <= 0 || column + EffectKnobTable::containerColumnOffset >= length)
            return 0.0f;
        return (float) record[(size_t) (column + EffectKnobTable::containerColumnOffset)] / (float) max;
    };
    // Knobs 10 and 11 of either page are the slot's bypass and mix: a page
    // that stored 0 there would switch the slot to dry when its values are
    // played back into the kernel.
    const float bypass = record[(size_t) EffectSlotRecord::bypassWord] != 0 ? 1.0f : 0.0f;
    const float mix = (float) record[(size_t) EffectSlotRecord::mixWord] / fullScale;
    const int mainCount = std::min (GetEffectKnobCount (effectKind, true), mainPageKnobs);
    // Knobs the effect does not have are still written, as 0, so that values of an earlier effect
    // do not remain under their ids.
    for (int knob = 0; knob < mainPageKnobs; ++knob)
        values.emplace_back (ids.mainKnobs + knob, knob < mainCount ? knobValue (knob, true) : 0.0f);
    values.emplace_back (ids.mainKnobs + EffectKnobTable::bypassKnob, bypass);
    values.emplace_back (ids.mainKnobs + EffectKnobTable::dryWetKnob, mix);
    const int fullCount = std::min (GetEffectKnobCount (effectKind, false), fullPageKnobs);
    for (int knob = 0; knob < fullPageKnobs; ++knob)
    {
        // Bypass and mix are tested before the knob count, since their positions lie inside the
        // page and an effect with many knobs would otherwise overwrite them.
        const float value = knob == EffectKnobTable::bypassKnob   ? bypass
                            : knob == EffectKnobTable::dryWetKnob ? mix
                            : knob < fullCount                    ? knobValue (knob, false)
                                                                  : 0.0f;
        values.emplace_back (ids.fullKnobs + knob, value);
    }
    return values;
}

} // namespace NORVELL_VEXEL
