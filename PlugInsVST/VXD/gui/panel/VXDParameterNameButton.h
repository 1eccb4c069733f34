#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "VXD/commands/NJParameterListener.h"
#include "VXD/gui/views/common/ViewRegistrations.h"

namespace NORVELL_VEXEL
{
class NJGuiInterface;

/** The name under an assignable knob: what the knob controls, in the
    section's label colour (brighter for the selected drum's column); its
    plate shows while it is pressed, while its menu is open and with the
    help overlay. A click opens the assignment menu (its owner listens). */
class VXDParameterNameButton : public juce::TextButton, private NJParameterListener
{
public:
    static constexpr int firstPlate = 335, overlayPlate = 338;

    VXDParameterNameButton (NJGuiInterface* gui, int track, int knob);

    void SetSelected (bool on);
    void SetMenuOpen (bool on);
    bool IsSelected() const noexcept { return selected; }
    int GetKnob() const noexcept { return knob; }
    void SetTrack (int track);

    void paintButton (juce::Graphics&, bool over, bool down) override;

private:
    void parameterChanged (int id, float value) override;
    void LoadPlates();
    /** Lays the text out again when it or the size changed, so painting allocates nothing. */
    void LayOut();

    NJGuiInterface* gui;
    int knob;
    bool selected;
    bool menuOpen = false;
    juce::Image plate, overlay;
    juce::GlyphArrangement glyphs;
    juce::String laidOutText;
    juce::Rectangle<int> laidOutBounds;
    ViewRegistrations registrations;
};

} // namespace NORVELL_VEXEL
