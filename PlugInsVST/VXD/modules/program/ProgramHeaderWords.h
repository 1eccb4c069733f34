#pragma once

#include "VXD/modules/runtime/BitField.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The ProgramHeader's (kind 45, instance 47) state: the settings of a track
    program, packed by its LOAD handler. */
namespace ProgramHeaderWords
{
    /** Packed flags; bits 19-31 are left as they are by LOAD. */
    constexpr int flags = 6;
    constexpr uint16_t playModeField = MakeFieldDescriptor (3, 0);      ///< voice mode 0..5
    constexpr uint16_t enableBendField = MakeFieldDescriptor (1, 3);
    constexpr uint16_t bendRangeField = MakeFieldDescriptor (5, 4);     ///< semitones 0..31
    constexpr uint16_t enableVelocityField = MakeFieldDescriptor (1, 9);
    constexpr uint16_t enableLegatoField = MakeFieldDescriptor (1, 10);
    constexpr uint16_t enableAftertouchField = MakeFieldDescriptor (1, 11);
    constexpr uint16_t portamentoModeField = MakeFieldDescriptor (2, 12); ///< 0, 1 exponential, 2 stepped
    constexpr uint16_t enableDecayField = MakeFieldDescriptor (1, 14);
    constexpr uint16_t enableExpressionField = MakeFieldDescriptor (1, 15);
    constexpr uint16_t unisonField = MakeFieldDescriptor (3, 16);       ///< voices per note

    constexpr int portamentoTime = 7;   ///< normalised "mPortamentoValue"
    /** Word 8 is not written by LOAD. */
    constexpr int voiceDetune = 9;      ///< normalised "mVoiceDetuneValue"
    constexpr int unisonDetune = 10;    ///< normalised "mUnisonDetune"
    /** Bytes: low note, high note, polyphony (low byte of the column), 0. */
    constexpr int noteRange = 11;
    constexpr uint16_t lowNoteField = MakeFieldDescriptor (8, 0);
    constexpr uint16_t highNoteField = MakeFieldDescriptor (8, 8);
    constexpr uint16_t polyphonyField = MakeFieldDescriptor (8, 16);

    constexpr int wordCount = 12;
} // namespace ProgramHeaderWords

} // namespace NORVELL_VEXEL
