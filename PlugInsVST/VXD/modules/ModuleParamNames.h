#pragma once

namespace NORVELL_VEXEL
{
/** Parameter-name lists of the module kinds. Entry i of a kind's list names
    record column i + 3 (the first word behind a short header); the `Sample`
    list names the typed fields 1 to 10 of its payload instead. */
struct ModuleParamNames
{
    static constexpr int firstColumn = 3;

    /** Length of the kind's list; 0 for kinds without one or codes outside 0 to 104. */
    static int GetCount (int kind) noexcept;
    /** Entry `index` of the kind's list, or null. */
    static const char* GetEntry (int kind, int index) noexcept;
};

/** Name of record column `column` (3 or above) of a kind that has a name list;
    null when the kind has no list or the column is outside it. */
inline const char* GetModuleParamName (int kind, int column) noexcept
{
    return ModuleParamNames::GetEntry (kind, column - ModuleParamNames::firstColumn);
}

} // namespace NORVELL_VEXEL
