/*
 * Builds the title and message of the boxes shown before a copy, move, swap or reset.
 * ForCopyMoveSwap joins a verb, the kind's plural and two names from ItemName, while ForReset
 * picks a fixed title and repeats it inside the message. Both leave the caller's box untouched
 * when they return false, and nothing is kept between calls.
 */
#include "ConfirmationTexts.h"

#include "PatternItemTransfer.h"

namespace NORVELL_VEXEL
{
namespace
{
using T = PatternItemTransfer;

// The spaces at both ends belong to the text, since the verb is put straight in front and the item
// name straight behind. The empty string for an unknown kind makes ForCopyMoveSwap refuse.
juce::String KindText (int kind)
{
    switch (kind)
    {
        case T::patterns:
        case T::patternsOfView: return " patterns ";
        case T::banks: return " banks ";
        case T::instruments: return " instruments ";
        case T::sequencerParts: return " sequencer parts ";
        case T::insertEffects: return " insert FXs ";
        case T::sequencerTracks: return " sequencer tracks ";
        default: return {};
    }
}
} // namespace

juce::String ConfirmationTexts::ItemName (int kind, int item, int currentBank, const InstrumentName& instrumentName)
{
    switch (kind)
    {
        case T::patterns:
        // Items count from 0: bank 1 and item 4 give "B5".
        case T::patternsOfView: return juce::String::charToString ((juce::juce_wchar) ('A' + currentBank)) + juce::String (item + 1);
        case T::banks: return juce::String::charToString ((juce::juce_wchar) ('A' + item));
        // Calling an empty std::function would throw, so a missing lookup gives an empty name.
        case T::instruments: return instrumentName ? instrumentName (item) : juce::String();
        // Item 1 gives "17-32".
        case T::sequencerParts: return juce::String (16 * item + 1) + "-" + juce::String (16 * item + 16);
        default: return juce::String (item + 1);
    }
}

bool ConfirmationTexts::ForCopyMoveSwap (int operation, int kind, int first, int second, int currentBank,
                                         const InstrumentName& instrumentName, Box& box)
{
    juce::String verb, joiner;
    switch (operation)
    {
        case T::move: verb = "Move"; joiner = " to "; break;
        case T::copy: verb = "Copy"; joiner = " to "; break;
        case T::swap: verb = "Swap"; joiner = " and "; break;
        default: return false;
    }
    const juce::String kindText = KindText (kind);
    if (kindText.isEmpty() || ! T::ChangesAnything (kind, first, second))
        return false;
    box.title = verb + kindText;
    box.message = "Are you sure you want to\n" + box.title.toLowerCase() + ItemName (kind, first, currentBank, instrumentName)
                  + joiner + ItemName (kind, second, currentBank, instrumentName) + " ?\n";
    return true;
}

bool ConfirmationTexts::ForReset (int resetKind, Box& box)
{
    switch (resetKind)
    {
        case 2: box.title = "Reset track"; break;
        case 3: box.title = "Reset track automations"; break;
        case 4: box.title = "Reset current automation"; break;
        default: return false;
    }
    // Added before the message is built, so both texts end in the question mark.
    box.title << " ?\n";
    box.message = "Are you sure you want to " + box.title;
    return true;
}

} // namespace NORVELL_VEXEL
