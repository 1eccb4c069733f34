#pragma once

#include "VXD/modules/handlers/ModuleStateWords.h"
#include "VXD/modules/handlers/ParameterReport.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What an effect SET handler does with one column: stores a word, says what
    to show and lists the word it changed, in one call. */
class EffectWordWriter
{
public:
    EffectWordWriter (ModuleStateWords& values, ParameterReport& changes) noexcept : state (values), report (changes) {}

    /** Stores a float word, shows `shown` with `unit` and reports the word. */
    void Float (int word, float value, float shown, int unit) noexcept
    {
        state.SetFloat (word, value);
        report.Show (shown, unit);
        report.Add (state, word);
    }
    /** Stores a float word and shows it. */
    void Float (int word, float value, int unit) noexcept { Float (word, value, value, unit); }

    /** Stores an integer word, shows `shown` with `unit` and reports the word. */
    void Int (int word, int32_t value, float shown, int unit) noexcept
    {
        state.SetInt (word, value);
        report.Show (shown, unit);
        report.Add (state, word);
    }
    /** Stores an integer word and shows it. */
    void Int (int word, int32_t value, int unit) noexcept { Int (word, value, (float) value, unit); }

    /** Stores a float word without showing or reporting it (a word listed later, or a derived one). */
    void Put (int word, float value) noexcept { state.SetFloat (word, value); }
    /** Lists a word with its current contents. */
    void Report (int word) noexcept { report.Add (state, word); }
    void Show (float shown, int unit) noexcept { report.Show (shown, unit); }

    ModuleStateWords& State() noexcept { return state; }

private:
    ModuleStateWords& state;
    ParameterReport& report;
};

} // namespace NORVELL_VEXEL
