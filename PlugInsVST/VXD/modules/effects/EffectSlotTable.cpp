/*
 * Maps channel numbers to slot classes, and those to the effect kinds on offer and to parameter
 * ids. The kind queries go through GetSlotClass, so a channel without slots gets an empty list and
 * finds every kind unavailable. The id functions test the channel and slot themselves and hand the
 * channel back when they name no slot. Nothing here holds state, so calls may come in any order.
 */
#include "EffectSlotTable.h"

#include "VXD/modules/ModuleKind.h"
#include "VXD/parameters/ParameterId.h"

#include <algorithm>

namespace NORVELL_VEXEL
{
namespace
{
namespace K = ModuleKinds;
namespace P = ParameterIds;

// The order of each list is the order of its menu, with the empty slot's kind first. Menu ids come
// from the kind codes, so reordering a list moves items without changing what they choose.
constexpr int trackKinds[] { K::bypass,      K::bitCrusher,           K::chorus,      K::compressor, K::delay,
                             K::distortion,  K::paramEq,              K::analogDualPhaser, K::mdaDegrade, K::mdaFlanger,
                             K::mdaRoundPanner, K::mdaSubBass,        K::mdaLimiter,  K::kestrelModularChorus,
                             K::mdaDubDelay, K::mdaDetune,            K::mdaLeslie,   K::vocalFilter, K::paramEq10 };
constexpr int returnKinds[] { K::bypass,     K::delay,       K::plateReverb, K::reverb2,    K::mdaDegrade,
                              K::mdaFlanger, K::mdaRoundPanner, K::mdaSubBass, K::mdaLimiter, K::kestrelModularChorus,
                              K::mdaDubDelay, K::mdaDetune,  K::mdaLeslie,   K::vocalFilter, K::paramEq10 };
constexpr int masterKinds[] { K::bypass,      K::bitCrusher,     K::compressor, K::distortion, K::paramEq,
                              K::plateReverb, K::reverb2,        K::mdaDegrade, K::mdaFlanger, K::mdaRoundPanner,
                              K::mdaSubBass,  K::mdaLimiter,     K::kestrelModularChorus, K::mdaDubDelay, K::mdaDetune,
                              K::mdaLeslie,   K::vocalFilter,    K::paramEq10 };

constexpr int slotsPerChannel = 2;
constexpr int masterEffects = 2;     // the project's effects 0 and 1; 2 and 3 are the returns
constexpr int projectEffects = 4;
} // namespace

EffectSlotTable::SlotClass EffectSlotTable::GetSlotClass (int channel) noexcept
{
    if (channel >= 0 && channel < trackChannels)
        return SlotClass::track;
    if (channel == firstReturnChannel || channel == secondReturnChannel)
        return SlotClass::returns;
    return channel == masterChannel ? SlotClass::master : SlotClass::none;
}

std::span<const int> EffectSlotTable::GetOfferedKinds (int channel) noexcept
{
    switch (GetSlotClass (channel))
    {
        case SlotClass::track: return trackKinds;
        case SlotClass::returns: return returnKinds;
        case SlotClass::master: return masterKinds;
        case SlotClass::none: break;
    }
    return {};
}

// Both returns offer the same list, so global numbers 2 and 3 can share the first return's
// channel. If the returns ever offered different kinds, number 3 would need the second return's
// channel.
int EffectSlotTable::GetChannelOfContainer (int level, int number) noexcept
{
    if (level == programLevel && number >= 0 && number < slotsPerChannel)
        return 0;
    if (level == globalLevel && number >= 0 && number < projectEffects)
        return number < masterEffects ? masterChannel : firstReturnChannel;
    return -1;
}

bool IsEffectTypeUnavailableForSlot (int kind, int channel) noexcept
{
    const std::span<const int> offered = EffectSlotTable::GetOfferedKinds (channel);
    return std::find (offered.begin(), offered.end(), kind) == offered.end();
}

// Track ids lie in one run per slot number, a stride apart from channel to channel. Channel 3 with
// slot 1 gives insertEffect2Knob + 36 on the main page, or insertEffect2SecondPage + 48 on the
// second. The returns and the master have a fixed base per slot instead.
int GetFxSlotParamBase (int channel, int slot, bool knobSpace) noexcept
{
    const int stride = knobSpace ? P::effectKnobCount : P::secondPageKnobCount;
    if (channel >= 0 && channel < EffectSlotTable::trackChannels)
    {
        if (slot == 0)
            return (knobSpace ? P::insertEffect1Knob : P::insertEffect1SecondPage) + stride * channel;
        if (slot == 1)
            return (knobSpace ? P::insertEffect2Knob : P::insertEffect2SecondPage) + stride * channel;
        return channel;
    }
    // The returns count their slots on from return 1: its slot 1 is return 2's slot 0.
    if (channel == EffectSlotTable::firstReturnChannel && slot == 0)
        return knobSpace ? P::returnEffect1Knob : P::returnEffect1SecondPage;
    if ((channel == EffectSlotTable::firstReturnChannel && slot == 1)
        || (channel == EffectSlotTable::secondReturnChannel && slot == 0))
        return knobSpace ? P::returnEffect2Knob : P::returnEffect2SecondPage;
    if (channel == EffectSlotTable::masterChannel && slot == 0)
        return knobSpace ? P::masterEffect1Knob : P::masterEffect1SecondPage;
    if (channel == EffectSlotTable::masterChannel && slot == 1)
        return knobSpace ? P::masterEffect2Knob : P::masterEffect2SecondPage;
    return channel;
}

// Only track channels get automation ids here. Channel 2 with slot 1 gives 3571 + 24 = 3595.
// Sixteen channels of 12 ids fill 192, so slot 1's run starts right where slot 0's ends.
int GetFxControlParamBase (int channel, int slot) noexcept
{
    if (channel < 0 || channel >= EffectSlotTable::trackChannels)
        return channel;
    if (slot == 0)
        return P::insertEffect1Automation + P::effectKnobCount * channel;
    if (slot == 1)
        return P::insertEffect2Automation + P::effectKnobCount * channel;
    return channel;
}

} // namespace NORVELL_VEXEL
