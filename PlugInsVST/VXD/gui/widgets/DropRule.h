#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** Whether a dragged button may be dropped on another: the same kind (the
    same description), another item (values compared as bytes) and the same
    row (the same parent component). A source that is no button of the row's
    class, from this window or another, is named by the caller as null and
    refused. */
class DropRule
{
public:
    struct Party
    {
        juce::String description;
        int value = 0;
        const juce::Component* parent = nullptr;
    };

    static bool Accepts (const Party* source, const Party& target) noexcept;
};

} // namespace NORVELL_VEXEL
