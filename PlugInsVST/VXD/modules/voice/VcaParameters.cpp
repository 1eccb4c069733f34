/*
 * Converts the amplifier's settings into the words its DSP block is read from. Set changes one
 * column and reports the shown value and the changed word, while Load fills the four words from a
 * whole record. Both apply the same pan offset and gain curve, so a change to one conversion must
 * be made in both or a loaded sound will differ from an edited one.
 */
#include "VcaParameters.h"

#include "VcaWords.h"

#include "VXD/modules/handlers/DisplayUnit.h"
#include "VXD/modules/handlers/ModuleRecordColumns.h"
#include "VXD/modules/handlers/ParameterWord.h"

#include <cmath>

namespace NORVELL_VEXEL
{
namespace
{
constexpr int panColumn = 7;
constexpr int levelColumn = 8;
constexpr int outputGainColumn = 9;
/** Not a record column: the editor switches the amplifier on and off through it. */
constexpr int enableColumn = 224;

float OutputGainDecibels (float x) noexcept { return 96.0f * x - 48.0f; }
// x = 0 gives -48 dB or about 0.004, 0.5 gives 0 dB or exactly unity, and 1 gives 48 dB or about
// 251.
float OutputGain (float x) noexcept { return std::pow (10.0f, OutputGainDecibels (x) / 20.0f); }
} // namespace

void VcaParameters::Set (int raw, int column, ParameterReport& report, ModuleStateWords state,
                         const ModuleHandlerContext&) noexcept
{
    const float x = ParameterWord::Normalise (raw);
    int word = 0;
    switch (column)
    {
        case panColumn:
            state.SetFloat (VcaWords::pan, x - 0.5f);
            report.Show (x - 0.5f, DisplayUnit::pan);
            word = VcaWords::pan;
            break;
        case levelColumn:
            state.SetFloat (VcaWords::level, x);
            report.Show (x, DisplayUnit::number);
            word = VcaWords::level;
            break;
        case outputGainColumn:
            state.SetFloat (VcaWords::outputGain, OutputGain (x));
            report.Show (OutputGainDecibels (x), DisplayUnit::decibels);
            word = VcaWords::outputGain;
            break;
        case enableColumn:
            // Stored as the raw integer, not as x, because VcaModule::Prepare compares this word
            // with integer zero.
            state.SetInt (VcaWords::enable, raw);
            report.Show ((float) raw, DisplayUnit::onOff);
            word = VcaWords::enable;
            break;
        default:
            // Leaves before report.Add, so an unknown column neither writes nor reports a word.
            return;
    }
    report.Add (state, word);
}

bool VcaParameters::Load (const int16_t* record, int lengthWords, ModuleStateWords state,
                          const ModuleHandlerContext&) noexcept
{
    const ModuleRecordColumns columns (record, lengthWords);
    // Tested before the first write, so a refused record leaves the state untouched.
    if (! columns.HasShortHeader())
        return false;
    state.SetFloat (VcaWords::pan, columns.X (panColumn) - 0.5f);
    state.SetFloat (VcaWords::level, columns.X (levelColumn));
    state.SetFloat (VcaWords::outputGain, OutputGain (columns.X (outputGainColumn)));
    // No record column holds this switch, so a load turns the amplifier on; at 0 Prepare would
    // keep it silent.
    state.SetInt (VcaWords::enable, 1);
    return true;
}

} // namespace NORVELL_VEXEL
