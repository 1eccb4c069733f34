#pragma once

#include "RepeatPattern.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
/** The beat repeater's patterns (up to 10; one of resolution 16 after Init)
    and its five effect groups of six repeat events each. */
class RepeatTables
{
public:
    static constexpr int maxPatterns = 10;
    static constexpr int groupCount = 5;
    static constexpr int actionCount = 6;

    /** One pattern of resolution 16, and the five groups. */
    void Init() noexcept;

    /** The group's event for an action 0 to 5 of an effect number (its whole
        value picks the group: 0 or 8 group 2, 4 group 3, 16 group 4, 32 group 5,
        any other group 1); null for any other action. */
    const RepeatEvent* GetEffect (int action, int effect) const noexcept;

    RepeatPattern& GetPattern (int index) noexcept { return patterns[index >= 0 && index < patternCount ? index : 0]; }
    int GetPatternCount() const noexcept { return patternCount; }

    /** Empties a pattern, first growing it to resolution `atLeast` when it is coarser. */
    void ClearPattern (int index, int atLeast = RepeatPattern::finestResolution) noexcept;

    /** True when any pattern holds a stretch event. */
    bool AnyHeldEvent() const noexcept;

private:
    RepeatPattern patterns[maxPatterns];
    int32_t patternCount = 1;
    RepeatEvent groups[groupCount][actionCount];
};

} // namespace NORVELL_VEXEL
