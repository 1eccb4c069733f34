#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
/** What a drag between the buttons of a row carries: the kind of the
    dragged item, named by its description text, and the drop action, in the
    operation numbering of the copy, move or swap message. */
class DragKinds
{
public:
    enum Kind
    {
        noKind = -1,
        pattern = 0,
        bank = 1,
        instrument = 2,
        sequencerPart = 3,
        effectPosition = 4,
        trackPosition = 5,
        step = 6,
        kindCount = 7
    };

    enum Action
    {
        noAction = 0,
        move = 1,
        copy = 2,
        swap = 3
    };

    /** "PatternButton", "BankButton", ...; empty for a kind outside the table. */
    static juce::String GetDescription (int kind);
    /** The kind whose description is `description`, else -1. */
    static int GetDragKindFromDescription (const juce::String& description);
    /** Swap with the Ctrl key held, else copy. */
    static int GetDragActionFromModifiers (const juce::ModifierKeys& modifiers) noexcept;
    static int GetDragActionFromModifiers (const juce::MouseEvent& event) noexcept
    {
        return GetDragActionFromModifiers (event.mods);
    }
};

} // namespace NORVELL_VEXEL
