#pragma once

#include "KeyPainter.h"

namespace vexel_tools
{
/** Which key an image id of the controller picture shows and in which state.
    Most keys come in groups of consecutive ids, one id per state; the order
    of the states within a group is the one the button classes use. */
class RegistryKeyTable
{
public:
    struct Entry
    {
        KeyLook look;
        KeyState state = KeyState::normal;
        /** Drawn with the editor chrome's palette whatever the skin (the browser's buttons). */
        bool chrome = false;
    };

    /** The key shown by (model, id); false when the id is not a key of a group. */
    static bool Find (int model, int id, Entry& entry);

    RegistryKeyTable() = delete;
};

} // namespace vexel_tools
