#pragma once

#include "VXDPatternSongButtonListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace NORVELL_VEXEL
{
class VXDPatternSongButton;

/** The pattern name on a bar button; the mouse over it is the button's. */
class VXDPatternSongLabel : public juce::Label
{
public:
    explicit VXDPatternSongLabel (VXDPatternSongButton& owner, int bar);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    VXDPatternSongButton& owner;
};

/** One bar of the song chain: the pattern it plays ("B12"), lit while it
    plays, shown empty past the chain's end or where a paste would land, and
    selected with the chain's selection. Its mouse goes to the chain view. */
class VXDPatternSongButton : public juce::Component
{
public:
    VXDPatternSongButton (int bar, VXDPatternSongButtonListener* listener);

    /** Bank x 16 + pattern; negative for an empty bar. */
    void SetPattern (int entry);
    void SetLit (bool on);
    void SetPlaceholder (bool on);
    void SetSelected (bool on);

    int GetBar() const noexcept { return bar; }
    int GetBank() const noexcept { return bank; }
    int GetPatternIndex() const noexcept { return pattern; }
    bool IsLit() const noexcept { return lit; }
    bool IsPlaceholder() const noexcept { return placeholder; }
    bool IsSelected() const noexcept { return selected; }
    bool IsMouseOverButton() const noexcept { return mouseOver; }
    juce::String GetShownText() const { return label.getText(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void UpdateLabel();

    int bar;
    VXDPatternSongButtonListener* listener;
    int bank = -1, pattern = 0;
    bool lit = false, placeholder = false, mouseOver = false, pressed = false, selected = false;
    juce::Image normalPicture, litPicture, overPicture, placeholderPicture;
    VXDPatternSongLabel label;
};

} // namespace NORVELL_VEXEL
