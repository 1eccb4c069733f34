/*
 * Copies the play settings of a program record into the ProgramHeader state. Switches and small
 * numbers are packed into one flags word, three values are stored as floats, and the note limits
 * and polyphony share a second packed word. A record without a short header is refused before
 * anything is written.
 */
#include "ProgramHeaderModule.h"

#include "ProgramHeaderWords.h"

#include "VXD/modules/handlers/ModuleRecordColumns.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int playMode = 4;
    constexpr int enableBend = 6;
    constexpr int bendRange = 7;
    constexpr int enableVelocity = 8;
    constexpr int enableLegato = 9;
    constexpr int enableAftertouch = 10;
    constexpr int enablePortamento = 11;
    constexpr int portamentoValue = 12;
    constexpr int enableDecay = 13;
    constexpr int enableExpression = 14;
    constexpr int voiceDetune = 15;
    constexpr int unison = 16;
    constexpr int unisonDetune = 17;
    constexpr int polyphony = 18;
    constexpr int lowNote = 25;
    constexpr int highNote = 26;
} // namespace Column
} // namespace

bool ProgramHeaderModule::LoadParameters (const int16_t* record, int lengthWords, ModuleStateWords state,
                                          const ModuleHandlerContext&) noexcept
{
    using namespace ProgramHeaderWords;
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;

    // Pairs a record column with its place in the flags word. A bend range of 12 goes into five
    // bits from bit 4, adding 12 x 16 = 192.
    struct Packing { int column; uint16_t field; };
    static constexpr Packing packings[] = {
        { Column::playMode, playModeField },
        { Column::enableBend, enableBendField },
        { Column::bendRange, bendRangeField },
        { Column::enableVelocity, enableVelocityField },
        { Column::enableLegato, enableLegatoField },
        { Column::enableAftertouch, enableAftertouchField },
        { Column::enablePortamento, portamentoModeField },
        { Column::enableDecay, enableDecayField },
        { Column::enableExpression, enableExpressionField },
        { Column::unison, unisonField },
    };
    // Starts from the current word, not from 0, so the bits outside the fields above keep their
    // values.
    uint32_t packed = state.GetBits (flags);
    for (const Packing& packing : packings)
        packed = BitSetField (packed, (uint32_t) columns.Raw (packing.column), packing.field);
    state.SetBits (flags, packed);

    state.SetFloat (portamentoTime, columns.X (Column::portamentoValue));
    state.SetFloat (voiceDetune, columns.X (Column::voiceDetune));
    state.SetFloat (unisonDetune, columns.X (Column::unisonDetune));

    // Starts from 0, so the top byte ends up clear. Low note 36, high note 96 and polyphony 8 give
    // 0x00086024; each value is cut to its low 8 bits.
    uint32_t range = BitSetField (0, (uint32_t) columns.Raw (Column::lowNote), lowNoteField);
    range = BitSetField (range, (uint32_t) columns.Raw (Column::highNote), highNoteField);
    range = BitSetField (range, (uint32_t) columns.Raw (Column::polyphony), polyphonyField);
    state.SetBits (noteRange, range);
    return true;
}

} // namespace NORVELL_VEXEL
