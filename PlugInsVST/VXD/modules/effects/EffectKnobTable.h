#pragma once

#include "VXD/modules/handlers/ParameterWord.h"
#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** What the user and the host see of an effect slot's knobs: for each effect
    kind its short name, how many knobs it offers, the nested record column
    each knob drives and the knob's maximum word. A nested column n is column
    n + 10 of the Effect container record. All queries take any integer and
    are allocation-free, so the parameter mapper uses them on the audio thread. */
struct EffectKnobTable
{
    static constexpr int bypassKnob = 10;
    static constexpr int dryWetKnob = 11;
    static constexpr int knobSlotCount = 12;     // knobs 0..11 of one slot's main page
    static constexpr int bypassColumn = -3;      // nested column of knob 10: container column 7
    static constexpr int dryWetColumn = -1;      // nested column of knob 11: container column 9
    static constexpr int noSuchKnob = -2;
    static constexpr int emptySlotColumn = 12;   // every other knob of an empty slot
    /** A nested column n is container column n + containerColumnOffset. */
    static constexpr int containerColumnOffset = 10;
    static constexpr int fullScale = ParameterWord::fullScale;

    EffectKnobTable() = delete;
};

/** "-" for the empty slot (kind 22) and for kinds that are not effects. */
const char* GetEffectShortName (int kind) noexcept;

/** Numbered knobs 0..n-1 of the main page, or of the second page with the
    flag clear (only the vocal filter has one). Knobs 10 and 11 come on top. */
int GetEffectKnobCount (int kind, bool mainPage) noexcept;

/** Columns of the kind's nested record, its 3 header words included. */
int GetEffectColumnCount (int kind) noexcept;

/** Nested column of a knob: bypassColumn for knob 10 and dryWetColumn for knob
    11 whatever the kind or page, emptySlotColumn for any other knob of kind
    22, the table's column for a knob the kind has, else noSuchKnob. */
int GetEffectKnobColumn (int kind, int knob, bool mainPage) noexcept;

/** The word a knob at full turn writes: 0 for kind 22, 15 and 9 for the bit
    crusher's knobs, 1 for switch knobs, fullScale for every other knob. */
int GetEffectKnobMax (int kind, int knob) noexcept;

/** A main-page knob's value from its nested column of a container record:
    word / 16256, or as the knob reads it (word / 15 and / 9 for the bit
    crusher, / 2 for the two three-way knobs, the word itself for switches, at
    most 2 for the distortion's function). With `mainPage` clear only the vocal
    filter's second page is read, as word / 16256. 0 for a kind without a
    table, a knob it lacks, or a record too short for the column. */
float GetEffectKnobValue (std::span<const int16_t> containerRecord, int kind, int knob, bool mainPage) noexcept;

/** Whether the host may automate a numbered knob (below the kind's knob count):
    every knob of the reverbs, bit crusher, plate, compressor and the kinds 88
    to 99; the knobs of the chorus, delay, distortion, EQ and phaser but their
    switches and the chorus's sync; nothing of any other kind. */
bool IsEffectKnobAutomatable (int kind, int knob) noexcept;

} // namespace NORVELL_VEXEL
