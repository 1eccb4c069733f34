/*
 * Decides whether a dragged item may drop on a target, which takes equal descriptions, one shared
 * parent that is not null, and values differing in their low eight bits.
 */
#include "DropRule.h"

#include <cstdint>

namespace NORVELL_VEXEL
{
bool DropRule::Accepts (const Party* source, const Party& target) noexcept
{
    if (source == nullptr || target.description.isEmpty())
        return false;
    return source->description == target.description && (uint8_t) source->value != (uint8_t) target.value
           && source->parent != nullptr && source->parent == target.parent;
}

} // namespace NORVELL_VEXEL
