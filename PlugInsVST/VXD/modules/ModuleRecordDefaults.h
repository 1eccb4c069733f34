#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** The default stored record of every module kind that a track program or the
    project keeps. Program and project resets, the built-in templates and the
    record upgrade all start a record from these words. For most kinds the first
    parameter word is -1, so a fresh record is an instance that is not present;
    the long-header kinds start with the present bit clear.

    Writers take the record buffer as a span and never write past it: a call is
    refused, and nothing is written, when the buffer is shorter than the record,
    the kind has no default, or the number or level does not fit the header
    (0 to 255 each; 0 to 32767 for the number of a long-header kind). Words of
    the buffer behind the record are left as they were. */
struct ModuleRecordDefaults
{
    // Keyboard: four outputs of eight words from word 8 on.
    static constexpr int keyboardFirstOutputWord = 8;
    static constexpr int keyboardOutputWords = 8;
    static constexpr int keyboardOutputCount = 4;

    // VXDProgSpec: 6 assignable parameters x 4 slots of 15 words from word 4 on.
    static constexpr int progSpecFirstSlotWord = 4;
    static constexpr int progSpecSlotWords = 15;
    static constexpr int progSpecSlotCount = 24;

    static bool HasDefault (int kind) noexcept;
    /** Words of the kind's default record, header included; 0 when it has none. */
    static int GetRecordWords (int kind) noexcept;

    /** The kinds that have a default, in kind order (the order names are matched in). */
    static int GetKindCount() noexcept;
    /** Kind `index` of that list, or -1 outside it. */
    static int GetKindAt (int index) noexcept;

    /** Writes the default record of `kind`, numbered `number` within the kind on
        `level`. The `Effect` kind gets a container holding an empty slot.
        Returns the words written, or 0 when the call is refused. */
    static int Write (int kind, int number, int level, std::span<int16_t> record) noexcept;

    /** The default record of a module instance 0 to 1174, with the instance's
        kind, number and level; 0 for instances without a record default
        (connections, graph positions) and numbers outside the list. */
    static int WriteForInstance (int instance, std::span<int16_t> record) noexcept;

    /** Compares `kindName` with the names of the kinds that have a default, in
        kind order, and writes the first match's default. False, with the record
        unchanged, when no name matches or the write is refused. */
    static bool InitByKindName (std::span<int16_t> record, const char* kindName, int number, int level) noexcept;

    /** One Keyboard output: min note 0, max note 127, pivot 60, slope 16256,
        bend on, bend range 0, low slope 60, mode 0. False when `output` is too short. */
    static bool InitKeyboardOutput (std::span<int16_t> output) noexcept;
    /** One free assignment slot: eight zero words, End 16256, six zero words.
        False when `slot` is too short. */
    static bool InitAssignmentSlot (std::span<int16_t> slot) noexcept;
};

/** The record initialisation by kind name; see ModuleRecordDefaults::InitByKindName. */
inline bool InitRecordByKindName (std::span<int16_t> record, const char* kindName, int number, int level) noexcept
{
    return ModuleRecordDefaults::InitByKindName (record, kindName, number, level);
}

} // namespace NORVELL_VEXEL
