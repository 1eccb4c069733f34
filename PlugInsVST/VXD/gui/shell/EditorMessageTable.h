#pragma once

#include <cstdint>
#include <vector>

namespace NORVELL_VEXEL
{
/** The GUI message types the editor carries out, each with the family of
    handler it goes to and the integer arguments it needs at least. A
    message with fewer integers than its type needs does nothing. */
class EditorMessageTable
{
public:
    enum class Family
    {
        none,      // not the editor's
        ignored,   // registered and ignored
        screens,   // screens, windows and the browser
        sound,     // pads, effects and module parameters
        loads,     // loads, samples and exports
        patterns   // pattern selection, copies, resets and lanes
    };

    struct Entry
    {
        int type;
        Family family;
        uint32_t minimumInts;
    };

    static const std::vector<Entry>& Entries();
    /** The types in the order the editor registers for them. */
    static std::vector<int> RegisteredTypes();
    /** The entry of a type, or null when the editor does not handle it. */
    static const Entry* Find (int type);

    EditorMessageTable() = delete;
};

} // namespace NORVELL_VEXEL
