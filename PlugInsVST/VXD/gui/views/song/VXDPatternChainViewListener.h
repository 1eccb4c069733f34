#pragma once

#include <juce_core/juce_core.h>

namespace NORVELL_VEXEL
{
/** What the song chain tells the song page. */
class VXDPatternChainViewListener
{
public:
    virtual ~VXDPatternChainViewListener() = default;
    virtual void SelectionChanged (bool selectionIsEmpty) = 0;
    virtual void ShowHint (const juce::String& text) = 0;
    virtual void ShowClipboardText (const juce::String& text) = 0;
    virtual void ChainChanged() = 0;
    /** The playing song reached a new step of its pattern (on), or stopped. */
    virtual void Pulse (bool on) = 0;
    virtual void BlinkPattern (bool on, int entry, bool exclusive) = 0;
};

} // namespace NORVELL_VEXEL
