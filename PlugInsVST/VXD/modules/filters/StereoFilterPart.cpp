/*
 * Turns one raw parameter value into a stored state word and the value to display. Set picks the
 * word by column offset, stores it, shows it in its unit and finally adds the word to the report.
 */
#include "StereoFilterPart.h"

#include "FilterCutoffLaws.h"
#include "StereoFilterWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ParameterWord.h"

namespace NORVELL_VEXEL
{
namespace
{
// Columns and words differ in order: drive is column 3 but word 4, bypass column 4 but word 3.
// Each case therefore names its word.
enum PartColumn { frequencyColumn = 0, resonanceColumn, typeColumn, driveColumn, bypassColumn };
constexpr int typeTable[] = { 0, 2, 4 };
} // namespace

int StereoFilterPart::TypeOfChoice (int raw) noexcept
{
    return typeTable[ParameterWord::Clamp (raw, 0, 2)];
}

void StereoFilterPart::Set (int raw, int columnOffset, int partWord, ParameterReport& report, ModuleStateWords& state) noexcept
{
    using namespace StereoFilterPartWords;
    const float x = ParameterWord::Normalise (raw);
    int word = 0;
    switch (columnOffset)
    {
        case frequencyColumn:
            word = partWord + frequency;
            state.SetFloat (word, x);
            report.Show (FilterCutoffLaws::StereoFilterCutoff (x), DisplayUnit::frequency);
            break;
        case resonanceColumn:
            word = partWord + resonance;
            state.SetFloat (word, x);
            // The value shown depends on the type already stored, so the type should be set first.
            report.Show (FilterCutoffLaws::StereoFilterResonance (state.GetInt (partWord + type), x), DisplayUnit::number);
            break;
        case typeColumn:
            word = partWord + type;
            state.SetInt (word, TypeOfChoice (raw));
            // Shows the choice, not the stored type: raw 2 stores 4 and shows 2.
            report.Show ((float) ParameterWord::Clamp (raw, 0, 2), DisplayUnit::choice);
            break;
        case driveColumn:
            word = partWord + drive;
            state.SetFloat (word, x);
            report.Show (x, DisplayUnit::number);
            break;
        case bypassColumn:
            word = partWord + bypass;
            state.SetInt (word, ParameterWord::Clamp (raw, 0, 1));
            report.Show ((float) state.GetInt (word), DisplayUnit::onOff);
            break;
        default:
            return;
    }
    // Unknown offsets return before this, so the word is a real one here.
    report.Add (state, word);
}

} // namespace NORVELL_VEXEL
