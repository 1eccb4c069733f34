#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class NorvellPreset;

/** The upper screen's pages (studio, mixer, library) as the content
    component drives them; the studio views implement it. */
class TopScreenView : public juce::Component
{
public:
    /** The pages, in the order the sliding screen names them. */
    enum Page
    {
        studioEditLayout = 0,
        mixer = 1,
        library = 2,
        studio = 3
    };

    virtual void ShowStudio() = 0;
    virtual void ShowMixer() = 0;
    virtual void ShowLibrary() = 0;
    virtual void ShowStudioEditLayout() = 0;
    virtual void SetKitPreset (NorvellPreset* preset) = 0;
};

} // namespace NORVELL_VEXEL
