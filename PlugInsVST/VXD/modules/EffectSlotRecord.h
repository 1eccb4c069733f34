#pragma once

#include "VXD/modules/ModuleKind.h"

#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** The stored record of an effect slot (kind `Effect`, 40 words): the
    container's own words 3 to 9 (word 7 the bypass switch, word 9 the dry/wet
    mix), then from word 10 a 30-word area holding the whole record of the
    chosen effect kind, header included, at the nesting level 3. */
struct EffectSlotRecord
{
    static constexpr int lengthWords = 40;
    static constexpr int validWord = 3;
    static constexpr int bypassWord = 7;
    static constexpr int mixWord = 9;
    static constexpr int nestedFirstWord = 10;
    static constexpr int nestedWords = lengthWords - nestedFirstWord;
    static constexpr int nestedLevel = 3;
    /** The kind of an empty slot. */
    static constexpr int emptyKind = ModuleKinds::bypass;

    /** True for the effect kinds whose default record goes into the nested area. */
    static bool HasNestedDefault (int effectKind) noexcept;

    /** Writes the container numbered `number` on `level`: word 3 = 1, words 4 to
        7 = 0 (bypass off), word 8 = -1, word 9 = 0 (mix), the nested area
        zeroed and, for a kind with a nested default, that kind's default record
        at level 3 with the same number. Any other kind leaves the nested area
        zero. False, with nothing written, when `record` holds fewer than 40
        words or the number or level does not fit the header (0 to 255). */
    static bool Init (std::span<int16_t> record, int number, int effectKind, int level) noexcept;
};

/** A container record for a slot that changes to `kind`: the kind's default
    record nested at level 3 (the container at level 1 on a track's channel
    0..15, level 2 on the returns and the master), the kind's extra default
    words, then the kind's default mix in column 9. False, with nothing
    written, for a kind the channel's slots do not offer and for the refusals
    of EffectSlotRecord::Init. */
bool InitEffectRecordForType (int kind, int channel, int number, std::span<int16_t> record) noexcept;

/** The defaults written after InitEffectRecordForType when the user picks a
    kind: the ParamEQ's band switches (low shelf, peak 1 and high shelf on,
    peak 2 off) and the KestrelModularChorus's rate and delay. Other kinds, and
    a record too short for the kind's words, are left as they are. */
void ApplyEffectTypeExtraDefaults (int kind, std::span<int16_t> record) noexcept;

/** The dry/wet mix a slot starts with for a kind: 0.3 for the reverbs and the
    delay, 0.5 for the chorus, phaser, A.Chorus and A.Delay, 1 otherwise. */
float GetEffectDefaultMix (int kind) noexcept;

} // namespace NORVELL_VEXEL
