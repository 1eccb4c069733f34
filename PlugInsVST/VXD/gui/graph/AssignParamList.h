#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
class ConnectionManager;
class PresetChunkManager;

/** What the "Param" box of an assignment unit lists for a module: the
    amounts of the modulation connections into it, its own parameters, and
    the amounts of the modulation connections out of it, each section under
    a heading. A connection item's id is its connection key with bits 28 to
    30 set; a parameter item's id is its parameter index. */
class AssignParamList
{
public:
    static constexpr int noneId = -1;
    static constexpr uint32_t connectionBits = 0x70000000u;

    struct Item
    {
        juce::String text;
        int id = 0;
        bool heading = false;
    };

    /** The list for module `instance` (-1: only "None"); `knownKind` turns
        false for a kind with a parameter section whose parameters are not
        known, the list then ending after its inputs. */
    static std::vector<Item> Build (int instance, const ConnectionManager* connections, const PresetChunkManager* names,
                                    bool& knownKind);

    static bool IsConnectionItem (int id) noexcept { return id > 0 && ((uint32_t) id & connectionBits) == connectionBits; }
    static int ConnectionItemId (uint32_t key) noexcept { return (int) (key | connectionBits); }
    static uint32_t KeyOf (int id) noexcept { return (uint32_t) id & ~connectionBits; }

    AssignParamList() = delete;
};

} // namespace NORVELL_VEXEL
