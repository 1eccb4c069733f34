/*
 * Writes the keyboard's slide time and key ranges into its DSP words. Set changes a single column,
 * while Load fills the ranges from a whole record in either the eight-column or the older
 * six-column layout. Each range packs its note limits, pivot and switches into one word, which
 * both paths edit through SetNoteField, and keeps its slopes as separate floats.
 */
#include "KeyboardParameters.h"

#include "KeyboardWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
constexpr int trigStateColumn = 5;
constexpr int slideTimeColumn = 7;
constexpr int firstRangeColumn = 8;
constexpr int lastRangeColumn = 39;
constexpr int wideRangeColumns = 8;
constexpr int narrowRangeColumns = 6;

// Column offsets within one key range's group.
enum RangeField { minNote = 0, maxNote, pivot, slope, enableBend, bendRange, lowSlope, mode };

void SetSlideTime (ModuleStateWords& state, float x) noexcept
{
    const float time = CurveOctave15 (x);
    float coefficient = 1.0f;
    if (time != 0.0f)
    {
        // Approximates 1 - e^(-1/time) with the first four terms of the exponential series: a time
        // of 10 gives c = -0.1 and a coefficient of about 0.0952. A time of 0 skips the division
        // and keeps 1.
        const float c = -1.0f / time;
        coefficient = 1.0f - (1.0f + c + c * c / 2.0f + c * c * c / 6.0f);
    }
    state.SetFloat (KeyboardWords::slideTime, time);
    state.SetFloat (KeyboardWords::glideCoefficient, coefficient);
}

void SetNoteField (ModuleStateWords& state, int range, uint16_t field, int raw) noexcept
{
    const int word = KeyboardWords::RangeNotes (range);
    // Reads the whole word and puts it back with one field replaced, so the range's other fields
    // survive.
    state.SetBits (word, BitSetField (state.GetBits (word), (uint32_t) raw, field));
}

bool IsTwoSlope (const ModuleStateWords& state, int range) noexcept
{
    return GetBitField (state.GetBits (KeyboardWords::RangeNotes (range)), KeyboardWords::modeField) != 0;
}
} // namespace

void KeyboardParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                              const ModuleHandlerContext&) noexcept
{
    const float x = ParameterWord::Normalise (raw);
    if (column == trigStateColumn)
    {
        state.SetFloat (KeyboardWords::trigState, x);
        return;
    }
    if (column == slideTimeColumn)
    {
        SetSlideTime (state, x);
        report.Show (x, DisplayUnit::milliseconds);
        report.Add (state, KeyboardWords::slideTime);
        return;
    }
    if (column < firstRangeColumn || column > lastRangeColumn)
        return;

    // Edits count in the eight-column layout whatever the record version: column 27 is 19 past the
    // first, so it is range 2, field 3, its slope.
    const int range = (column - firstRangeColumn) / wideRangeColumns;
    const int notesWord = KeyboardWords::RangeNotes (range);
    switch ((column - firstRangeColumn) % wideRangeColumns)
    {
        case minNote:    SetNoteField (state, range, KeyboardWords::minNoteField, raw); break;
        case maxNote:    SetNoteField (state, range, KeyboardWords::maxNoteField, raw); break;
        case pivot:      SetNoteField (state, range, KeyboardWords::pivotField, raw); break;
        case enableBend: SetNoteField (state, range, KeyboardWords::enableBendField, raw); break;
        case mode:       SetNoteField (state, range, KeyboardWords::modeField, raw); break;

        case slope:
            // The word keeps 0 to 1 in both modes; only the display follows the mode. With two
            // slopes, 0.75 shows as 0.5, the same conversion RangePitch applies.
            state.SetFloat (KeyboardWords::RangeSlope (range), x);
            report.Show (IsTwoSlope (state, range) ? 2.0f * x - 1.0f : x, DisplayUnit::number);
            report.Add (state, KeyboardWords::RangeSlope (range));
            return;

        case lowSlope:
            state.SetFloat (KeyboardWords::RangeLowSlope (range), x);
            report.Show (2.0f * x - 1.0f, DisplayUnit::number);
            report.Add (state, KeyboardWords::RangeLowSlope (range));
            return;

        default: // the bend range comes from the program header
            return;
    }
    // The note fields show no value of their own.
    report.unit = DisplayUnit::index;
    // These fields share one word, so an edit of any of them reports the whole packed word.
    report.Add (state, notesWord);
}

bool KeyboardParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                               const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;

    SetSlideTime (state, columns.X (slideTimeColumn));
    const bool wide = columns.GetVersion() >= wideRangeVersion;
    for (int range = 0; range < KeyboardWords::rangeCount; ++range)
    {
        // Range 2 starts at column 24 in the wide layout and at 20 in the narrow one.
        const int first = firstRangeColumn + range * (wide ? wideRangeColumns : narrowRangeColumns);
        SetNoteField (state, range, KeyboardWords::minNoteField, columns.Raw (first + minNote));
        SetNoteField (state, range, KeyboardWords::maxNoteField, columns.Raw (first + maxNote));
        SetNoteField (state, range, KeyboardWords::pivotField, columns.Raw (first + pivot));
        SetNoteField (state, range, KeyboardWords::enableBendField, columns.Raw (first + enableBend));
        // Narrow records have no mode column, and this offset would land in the next range's
        // group, so they get 1, two slopes.
        SetNoteField (state, range, KeyboardWords::modeField, wide ? columns.Raw (first + mode) : 1);
        state.SetFloat (KeyboardWords::RangeSlope (range), columns.X (first + slope));
        state.SetFloat (KeyboardWords::RangeLowSlope (range), wide ? columns.X (first + lowSlope) : 0.0f);
    }
    return true;
}

} // namespace NORVELL_VEXEL
