#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace NORVELL_VEXEL
{
/** The questions the editor asks before a destructive edit: a copy, move or
    swap of patterns, banks, instruments, sequencer parts or tracks, and the
    resets of a track or its automations. */
class ConfirmationTexts
{
public:
    struct Box
    {
        juce::String title;
        juce::String message;
    };

    /** Item names the texts need: the instrument name of a track. */
    using InstrumentName = std::function<juce::String (int track)>;

    /** The question of a copy, move or swap; false when the operation or the
        item kind is unknown, or when the edit would change nothing (so no
        box is offered): an item onto itself, and the insert effects, for
        which no such edit exists. `currentBank` names the patterns. */
    static bool ForCopyMoveSwap (int operation, int kind, int first, int second, int currentBank,
                                 const InstrumentName& instrumentName, Box& box);
    /** The question of a reset; false for an unknown reset kind. */
    static bool ForReset (int resetKind, Box& box);

    /** An item's name in the question. */
    static juce::String ItemName (int kind, int item, int currentBank, const InstrumentName& instrumentName);

    ConfirmationTexts() = delete;
};

} // namespace NORVELL_VEXEL
