/*
 * Maps drag kinds to description texts and back through one table, and picks the drop action from
 * the modifier keys.
 */
#include "DragKinds.h"

namespace NORVELL_VEXEL
{
namespace
{
// Indexed by Kind, so the order must follow the enum; the texts must also stay distinct, since the
// reverse lookup returns the first match.
constexpr const char* descriptions[DragKinds::kindCount] = { "PatternButton", "BankButton",     "InstrButton", "SeqPosButton",
                                                             "FxPosButton",   "TrackPosButton", "StepButton" };
}

juce::String DragKinds::GetDescription (int kind)
{
    return kind >= 0 && kind < kindCount ? juce::String (descriptions[kind]) : juce::String();
}

int DragKinds::GetDragKindFromDescription (const juce::String& description)
{
    for (int kind = 0; kind < kindCount; ++kind)
        if (description == descriptions[kind])
            return kind;
    return noKind;
}

int DragKinds::GetDragActionFromModifiers (const juce::ModifierKeys& modifiers) noexcept
{
    return modifiers.isCtrlDown() ? swap : copy;
}

} // namespace NORVELL_VEXEL
