/*
 * Converts raw parameter columns into the envelope's DSP words and reports the result for display.
 * Set handles one edited column and Load a whole record; both go through Apply, which scales the
 * raw value and returns the word it wrote. The mode word in the state selects the scaling of later
 * time and pre-decay writes, so the order of writes matters.
 */
#include "EnvelopeParameters.h"

#include "EnvelopeWords.h"

#include "VXD/modules/curves/ParameterCurves.h"
#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
namespace Column
{
    constexpr int mode = 3;
    constexpr int attackTime = 8;
    constexpr int decayTime = 9;
    constexpr int releaseTime = 10;
    constexpr int sustainLevel = 11;
    constexpr int attackSlope = 12;
    constexpr int preDecayLevel = 13;
    constexpr int preDecayTime = 14;
    constexpr int invert = 15;
    constexpr int releaseSlope = 16;
    constexpr int delayTime = 17;
    constexpr int noSustain = 18;
    constexpr int decaySlope = 19;
} // namespace Column

/** Records of version 1 have no release slope and no delay; below version 4 no decay slope. */
constexpr int releaseSlopeVersion = 2;
constexpr int decaySlopeVersion = 4;

constexpr int longTimesMode = 3;
constexpr float defaultTimeScale = 13800.0f;
constexpr float delayTimeScale = 1500.0f;

// Mode 3 stretches attack, decay and release; other modes and columns get the default. A curve
// value of 1 gives 20000 ms of attack in mode 3 and 13800 ms elsewhere.
float TimeScale (int mode, int column) noexcept
{
    if (mode == longTimesMode)
    {
        if (column == Column::attackTime)
            return 20000.0f;
        if (column == Column::decayTime)
            return 41000.0f;
        if (column == Column::releaseTime)
            return 20500.0f;
    }
    return defaultTimeScale;
}

// An x of 0.5 gives a curve of 5, and anything below 0.01 gives 0.1. The floor keeps
// EnvelopeSegment::SetRate from dividing by 1 - e^0, which is zero.
float Curve (float x) noexcept
{
    const float curve = 10.0f * x;
    return curve < 0.1f ? 0.1f : (curve > 10.0f ? 10.0f : curve);
}

/** Stores one column; returns the state word it wrote and the unit of its display, or 0. */
int Apply (ModuleStateWords& state, int column, int raw, int& unit) noexcept
{
    using namespace EnvelopeWords;
    const float x = ParameterWord::Normalise (raw);
    // A mode change rescales nothing: times already stored keep the scale of the mode they were
    // written in.
    const int currentMode = state.GetInt (mode);
    unit = DisplayUnit::milliseconds;
    switch (column)
    {
        case Column::mode:
            state.SetInt (mode, raw);
            unit = DisplayUnit::choice;
            return mode;
        case Column::attackTime:
        case Column::decayTime:
        case Column::releaseTime:
        {
            // Relies on the three time columns and the three time words running in the same order:
            // decayTime is column 9, so 7 + (9 - 8) gives word 8.
            const int word = attackTime + (column - Column::attackTime);
            state.SetFloat (word, TimeScale (currentMode, column) * CurveGeometric15 (x));
            return word;
        }
        case Column::sustainLevel:
            state.SetFloat (sustainLevel, x);
            unit = DisplayUnit::number;
            return sustainLevel;
        case Column::attackSlope:
            state.SetFloat (attackCurve, Curve (x));
            return attackCurve;
        case Column::releaseSlope:
            state.SetFloat (releaseCurve, Curve (x));
            return releaseCurve;
        case Column::decaySlope:
            state.SetFloat (decayCurve, Curve (x));
            return decayCurve;
        case Column::preDecayLevel:
            state.SetFloat (preDecayLevel, currentMode == bipolarMode ? 2.0f * x - 1.0f : x);
            unit = DisplayUnit::number;
            return preDecayLevel;
        case Column::preDecayTime:
            // In bipolar mode this column is a signed amount instead of a time: x = 0.25 is stored
            // as -0.5.
            if (currentMode == bipolarMode)
            {
                state.SetFloat (preDecayTime, 2.0f * x - 1.0f);
                unit = DisplayUnit::number;
            }
            else
            {
                state.SetFloat (preDecayTime, defaultTimeScale * CurveGeometric15 (x));
            }
            return preDecayTime;
        case Column::invert:
            state.SetInt (invert, raw);
            unit = DisplayUnit::onOff;
            return invert;
        case Column::delayTime:
            state.SetFloat (delayTime, delayTimeScale * CurveGeometric15 (x));
            return delayTime;
        case Column::noSustain:
            state.SetInt (noSustain, raw);
            unit = DisplayUnit::index;
            return noSustain;
        default:
            // Zero can stand for no word, because the value words start at 6.
            return 0;
    }
}

bool IsIntegerWord (int word) noexcept
{
    // Must list the words Apply writes with SetInt, so that Set reads them back with the matching
    // accessor.
    return word == EnvelopeWords::mode || word == EnvelopeWords::invert || word == EnvelopeWords::noSustain;
}
} // namespace

void EnvelopeParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                              const ModuleHandlerContext&) noexcept
{
    int unit = 0;
    const int word = Apply (state, column, raw, unit);
    if (word == 0)
        return;
    report.Show (IsIntegerWord (word) ? (float) state.GetInt (word) : state.GetFloat (word), unit);
    report.Add (state, word);
}

bool EnvelopeParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                               const ModuleHandlerContext&) noexcept
{
    using namespace EnvelopeWords;
    const ModuleRecordColumns columns (record, lengthWords);
    if (! columns.HasShortHeader())
        return false;

    // The mode first: the time and pre-decay laws depend on it.
    int unit = 0;
    Apply (state, Column::mode, columns.Raw (Column::mode), unit);
    // Columns 8 to 19 are contiguous, and each has a case in Apply.
    for (int column = Column::attackTime; column <= Column::decaySlope; ++column)
        Apply (state, column, columns.Raw (column), unit);

    const int version = columns.GetVersion();
    // Replaces what the loop stored for columns the older layouts lack. The release curve comes
    // first because the decay curve is copied from it: a version 1 record ends with its attack
    // curve in all three.
    if (version < releaseSlopeVersion)
    {
        state.SetFloat (releaseCurve, state.GetFloat (attackCurve));
        state.SetFloat (delayTime, 0.0f);
    }
    if (version < decaySlopeVersion)
        state.SetFloat (decayCurve, state.GetFloat (releaseCurve));
    return true;
}

} // namespace NORVELL_VEXEL
