#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The lower screen's pages (sequencer, song, preferences) as the content
    component drives them; the sequencer views implement it. */
class LowerScreenView : public juce::Component
{
public:
    /** The pages, in the order the sliding screen names them (0 keeps the page shown). */
    enum Page
    {
        keepPage = 0,
        sequencer = 1,
        song = 2,
        preferences = 3
    };

    virtual void ShowSequencer() = 0;
    virtual void ShowSong() = 0;
    virtual void ShowPreferences() = 0;
    virtual void SetKitPreset (NorvellPreset* preset) = 0;
};

} // namespace NORVELL_VEXEL
