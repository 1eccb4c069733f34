#pragma once

#include <cstdint>
#include <span>

namespace NORVELL_VEXEL
{
/** Converts a stored module record written with an older record format
    version into the current layout of its kind. The program and project
    readers call it for every record whose version differs from its kind's.

    The destination holds the instance's current record (its defaults before
    a read) and keeps every word a rule does not set. Both records come with
    their sizes: the source is the record as read, however short, and a word
    a rule would take from beyond it is left as the destination had it; the
    destination must hold the new length, or nothing is written. */
struct ModuleRecordUpgrade
{
    /** True when a rule converted the record; kinds outside 2 to 85, kinds
        without a rule and versions a rule does not name change nothing. */
    static bool Upgrade (int kind, int level, int number, int storedVersion, int currentVersion,
                         std::span<const int16_t> source, std::span<int16_t> destination) noexcept;

    ModuleRecordUpgrade() = delete;
};

/** The record upgrade; see ModuleRecordUpgrade::Upgrade. */
inline bool UpgradeModuleRecord (int kind, int level, int number, int storedVersion, int currentVersion,
                                 std::span<const int16_t> source, std::span<int16_t> destination) noexcept
{
    return ModuleRecordUpgrade::Upgrade (kind, level, number, storedVersion, currentVersion, source, destination);
}

} // namespace NORVELL_VEXEL
