#pragma once

#include <span>

namespace NORVELL_VEXEL
{
/** Which effect kinds each slot offers, and the parameter ids that address a
    slot's knobs. Channels 0 to 15 are the tracks (two slots each), 16 and 17
    the returns, 18 the master (two slots). All queries take any integer. */
struct EffectSlotTable
{
    static constexpr int trackChannels = 16;
    static constexpr int firstReturnChannel = 16;
    static constexpr int secondReturnChannel = 17;
    static constexpr int masterChannel = 18;

    /** The class of slots a channel belongs to. */
    enum class SlotClass
    {
        none,
        track,
        returns,
        master
    };

    static SlotClass GetSlotClass (int channel) noexcept;

    /** The kinds a channel's slots offer, in menu order (empty for a channel without slots). */
    static std::span<const int> GetOfferedKinds (int channel) noexcept;

    /** The channel whose slots an Effect container record belongs to, from its
        level and number: a track's insert (level 1, numbers 0 and 1) counts as
        channel 0, the project's effects 0 and 1 are the master's, 2 and 3 the
        returns'. -1 for any other container. */
    static int GetChannelOfContainer (int level, int number) noexcept;

    EffectSlotTable() = delete;
};

/** True when the kind is not among the kinds the channel's slots offer. */
bool IsEffectTypeUnavailableForSlot (int kind, int channel) noexcept;

/** First parameter id of a slot's knobs: the main page's 12 ids per slot
    (`knobSpace` set) or the second page's 16. A channel and slot that name no
    slot (16 or 18 with a slot other than 0 and 1, 17 with slot 1, a track slot
    other than 0 and 1, any channel outside 0..18) give the channel unchanged.
    Return 1's second slot and return 2's first share one block of ids. */
int GetFxSlotParamBase (int channel, int slot, bool knobSpace) noexcept;

/** First id of a track slot's automation values: 3379 + 12 t for slot 0,
    3571 + 12 t for slot 1; any other channel or slot is returned unchanged. */
int GetFxControlParamBase (int channel, int slot) noexcept;

} // namespace NORVELL_VEXEL
