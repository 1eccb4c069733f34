#pragma once

#include "ModuleStateWords.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** What a SET handler hands back: the value to show with its unit code, and up
    to four state words it changed, each with its contents after the handler
    ran. A word number of 0 ends the list (word 0 is never reported). The
    caller copies the listed words into every other copy of the module. */
struct ParameterReport
{
    static constexpr int maxWords = 4;

    float displayValue = 0.0f;
    int unit = 0;
    int words[maxWords] {};
    uint32_t values[maxWords] {};

    void Clear() noexcept { *this = ParameterReport(); }

    void Show (float value, int unitCode) noexcept
    {
        displayValue = value;
        unit = unitCode;
    }

    /** Lists `word` with its current contents in `state`; a word listed already
        gets its contents refreshed. Word 0 and a fifth word are dropped. */
    void Add (const ModuleStateWords& state, int word) noexcept
    {
        if (word <= 0)
            return;
        for (int i = 0; i < maxWords; ++i)
        {
            if (words[i] == word || words[i] == 0)
            {
                words[i] = word;
                values[i] = state.GetBits (word);
                return;
            }
        }
    }

    /** What a column handler reported for `word` becomes this report: its
        shown value, and the word with its contents. Word 0 (the column changed
        nothing) leaves this report as it was. */
    void TakeWord (const ParameterReport& handled, const ModuleStateWords& state, int word) noexcept
    {
        if (word == 0)
            return;
        Show (handled.displayValue, handled.unit);
        Add (state, word);
    }

    int GetCount() const noexcept
    {
        int count = 0;
        while (count < maxWords && words[count] != 0)
            ++count;
        return count;
    }

    bool Lists (int word) const noexcept
    {
        for (int i = 0; i < maxWords && words[i] != 0; ++i)
            if (words[i] == word)
                return true;
        return false;
    }
};

} // namespace NORVELL_VEXEL
